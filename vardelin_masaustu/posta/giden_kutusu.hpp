// The outbox: messages written while the service could not take them. They
// are kept in the account's store and sent one at a time, in order, when the
// service answers again. "Giden kutusu" shows under the folders only while it
// holds messages, with their number; there the user opens one to change it,
// deletes it, or sends again one that may already have gone.
#pragma once

#include <cstdint>
#include <future>
#include <vector>

#include "vardelin_masaustu/api/giden.hpp"
#include "vardelin_masaustu/posta/depo_satiri.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"

namespace vardelin::posta {

struct GidenKutusu {
  struct Oge {
    // Its row in the store, known once written (0: not kept). Waited for
    // only off the interface thread.
    DepoSatiri kimlik;
    api::Giden giden;
    // For a message put in during this run: the identities of its
    // attachments, taken on the store's thread as it is written (then also
    // copied into `giden` on the interface thread). Waited for only off it.
    std::shared_future<std::vector<api::EkKimligi>> ek_kimlikleri;
  };
  std::vector<std::shared_ptr<Oge>> ogeler;  // in the order written
  std::shared_ptr<Oge> yolda;                // the one being sent
  GtkListBoxRow* klasor_satiri = nullptr;    // in the folder pane
  GtkLabel* sayac = nullptr;
  GtkListBox* liste = nullptr;  // the list pane's page "giden"
};

// The folder pane's "Giden kutusu" is the list pane's page of this name.
inline constexpr const char* GIDEN_KUTUSU = "giden-kutusu";
inline constexpr const char* GIDEN_ETIKETI = "Giden kutusu";
// The question (the dialog's body) before sending again a message that may
// have gone.
inline constexpr const char* YINE_GONDER_SORUSU = "Bu ileti gitmiş olabilir; yine de gönderilsin mi?";

// Builds the folder row and the list page, and reads what the store kept.
void giden_kutusu_kur(PostaSayfasi* s);
// Takes a message from the compose dialog; false without a store.
bool giden_kutusuna_koy(PostaSayfasi* s, const store::YazTaslagi& ileti);
// The service answers (the page says so, _hizmete_gonder): the waiting
// messages go, one at a time.
void gidenleri_gonder(PostaSayfasi* s);
// Shows the outbox in the list pane.
void giden_kutusunu_goster(PostaSayfasi* s);

// Opens a message taken out of the outbox in the compose dialog (yanit.cpp).
void _giden_duzenle(PostaSayfasi* s, const store::YazTaslagi& ileti);

}  // namespace vardelin::posta
