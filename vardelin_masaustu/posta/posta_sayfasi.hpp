// PostaSayfasi: the mailbox page shown while a user is signed in. Folder
// pane, message list and reading pane in an adaptive layout; the page object
// coordinates them and owns the window actions while it is shown.
#pragma once

#include <adwaita.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/app/kayitli_kutu.hpp"

G_BEGIN_DECLS
#define VARDELIN_TYPE_POSTA_SAYFASI (posta_sayfasi_get_type())
G_DECLARE_FINAL_TYPE(PostaSayfasi, posta_sayfasi, VARDELIN, POSTA_SAYFASI, AdwBreakpointBin)
G_END_DECLS

namespace vardelin::metin {
struct Taslak;
}

namespace vardelin::posta {

// Seconds between two automatic refreshes.
inline constexpr unsigned YENILEME_SN = 60;

// The page's own least width; the window's (360) is what holds.
inline constexpr int SAYFA_EN_AZ_GENISLIK = 320;

// What the session gives the page when it is built: the service client and
// the account's store (null without one). The page never fetches them from
// the window.
struct SayfaOturumu {
  std::shared_ptr<api::Api> api;
  app::DepoRef depo;
};

// Builds the whole page for `win` and starts the first loads.
PostaSayfasi* posta_sayfasi_yeni(AnaPencere* win, SayfaOturumu oturum);
// The page built from the store: the inbox's stored rows, counters, title
// and quota in its first frame. It asks the service nothing until the
// resume's outcome comes (surduruldu, surdurulemedi) or baglanmayi_dene.
PostaSayfasi* posta_sayfasi_kayittan(AnaPencere* win, SayfaOturumu oturum, const app::KayitliKutu& kutu);

// The session check of every mailbox failure: a 401 ends the session (the
// window returns to the sign-in page) and answers true.
bool _oturum(PostaSayfasi* s, const api::Hata& h);

// Loads the current folder; `sessiz` keeps a failure off the screen.
// `sonra` runs once the listing's answer, or its failure, has been handled
// (not when the page has gone meanwhile).
void yukle(PostaSayfasi* s, bool sessiz = false, std::function<void()> sonra = {});

// The page takes its leave (sign-out, quit): the actions it still holds or
// has not sent yet, as one blocking work that sends them in order; empty
// when there are none. `toast_kalsin` while the window itself goes down.
std::function<void()> islemleri_devret(PostaSayfasi* s, bool toast_kalsin = false);
// How many messages the outbox holds that the service has not taken
// (giden_kutusu.cpp): signing out would lose them.
std::size_t gonderilmemis_sayisi(PostaSayfasi* s);

// Fetches counters and quota and shows them.
void yan_bilgi(PostaSayfasi* s);

std::shared_ptr<api::Api> oturum_api(PostaSayfasi* s);

// Runs `is` on the mailbox page of `win`: at once when it shows one, else
// once the next one shows (after a sign-in, or the start of a session). A
// later wish of the same `tur` replaces one still waiting.
void posta_gelince(AnaPencere* win, const std::string& tur, std::function<void(PostaSayfasi*)> is);
// Runs what waited for the page `s`, which has just become the window's.
void posta_gelince_calistir(PostaSayfasi* s);

// Opens the inbox's message whose id is `anahtar` (kimlik_anahtari), as a
// click on the new-mail notification asks: the inbox is shown and, once its
// listing holds the message, the message opens.
void gelen_iletisini_ac(PostaSayfasi* s, const std::string& anahtar);

// Opens the compose dialog with the fields of `taslak` (a mailto: address).
void yeni_ileti(PostaSayfasi* s, const metin::Taslak& taslak);

// Whether the list pane shows messages (not its loading or empty page).
bool liste_gorunuyor(PostaSayfasi* s);

}  // namespace vardelin::posta
