// OkumaPaneli: the mailbox page's reading pane. It owns what it shows (an
// empty pane, a message loading, the message, its error page, the page of a
// message not kept offline, the count of several selected), the open
// message, its header's buttons and the bars of attachments being saved.
//
// How another pane asks the reading pane to show something: it calls
// okuma_goster(s, hal) with one of the OkumaHali states below, and nothing
// else. No other file sets the pane's content or its open message; the pane
// sets the window's message actions to match the state itself. A new kind of
// content (a picture's page, another view of the message, a fault's page) is
// a new state or a new member of `OkumaHali`, built in okuma_paneli.cpp, not
// a widget set into the pane from outside. What it shows is read back with
// acik_ileti and okuma_turu.
#pragma once

#include <adwaita.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "vardelin_masaustu/json.hpp"
#include "vardelin_masaustu/metin/govde_belgesi.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

G_BEGIN_DECLS
#define VARDELIN_TYPE_OKUMA_PANELI (okuma_paneli_get_type())
G_DECLARE_FINAL_TYPE(OkumaPaneli, okuma_paneli, VARDELIN, OKUMA_PANELI, AdwBin)
G_END_DECLS

namespace vardelin::posta {

// A summary as the list and the open message share it: edits made through
// one (read mark, star) are seen by the other.
using Kayit = std::shared_ptr<Json>;

// The open message: its summary (or the full message, once it came) and the
// folder that was current when it was opened.
struct Acik {
  std::string klasor;
  Kayit kayit;
};

// What the reading pane is to show.
struct OkumaHali {
  enum class Tur { bos, yukleniyor, ileti, hata, kayitli_degil, coklu };
  Tur tur = Tur::bos;
  std::optional<Acik> acik;                  // yukleniyor, ileti: the message it is about
  std::optional<metin::GovdeBelgesi> belge;  // ileti: the body as converted; none: the body shown stays
  std::string mesaj;                         // hata: the reason, as the service gave it
  std::size_t adet = 0;                      // coklu: how many are selected
  bool hepsi_yildizli = false;               // coklu: the star button takes the stars off

  // No message open: "Bir ileti seç".
  static OkumaHali bos() { return {}; }
  // `acik` is opened; its body is on its way.
  static OkumaHali yukleniyor(Acik acik) { return {Tur::yukleniyor, std::move(acik), {}, {}, 0, false}; }
  // The message with its body, converted off the main loop; without one
  // only the open message's record is newer and its body on screen stays.
  static OkumaHali ileti(Acik acik, std::optional<metin::GovdeBelgesi> belge) {
    return {Tur::ileti, std::move(acik), std::move(belge), {}, 0, false};
  }
  // The open message could not be fetched: "İleti açılamadı" with the reason.
  static OkumaHali hata(std::string mesaj) { return {Tur::hata, {}, {}, std::move(mesaj), 0, false}; }
  // The open message was never kept on this computer and the service does
  // not answer; it opens by itself once the service is back.
  static OkumaHali kayitli_degil() { return {Tur::kayitli_degil, {}, {}, {}, 0, false}; }
  // Several messages are selected: their count and the actions on them.
  static OkumaHali coklu(std::size_t adet, bool hepsi_yildizli) {
    return {Tur::coklu, {}, {}, {}, adet, hepsi_yildizli};
  }
};

// The page of a message never opened on this computer while the service
// does not answer.
inline constexpr const char* YOK_BASLIGI = "Çevrimdışıyken açılamıyor";
inline constexpr const char* YOK_ACIKLAMASI =
    "Bu ileti bu bilgisayarda daha önce açılmadığı için kayıtlı değil. Bağlantı gelince açılacak.";

// Builds the pane of page `s` (the page builds it once).
OkumaPaneli* okuma_paneli_yeni(PostaSayfasi* s);

// The one entry point: the pane shows `hal`. A state about a message
// (yukleniyor, ileti) makes it the open one; bos and coklu close it; hata
// and kayitli_degil keep it open.
void okuma_goster(PostaSayfasi* s, OkumaHali hal);

// The open message, or null.
const Acik* acik_ileti(PostaSayfasi* s);
// Whether the open message is the one with this id (kimlik_anahtari).
bool acik_mi(PostaSayfasi* s, const std::string& anahtar);
OkumaHali::Tur okuma_turu(PostaSayfasi* s);
// The open message when the pane shows it as not kept offline, else null:
// the service answered, so it can be opened now.
Kayit kayitli_olmayan(PostaSayfasi* s);

// The pane widget, its content as shown, and the strip of save bars.
GtkWidget* okuma_paneli(PostaSayfasi* s);
GtkWidget* okuma_icerigi(PostaSayfasi* s);
GtkBox* okuma_kayit_cubuklari(PostaSayfasi* s);
// A save's bar comes under the header; the strip hides with its last bar.
void kayit_cubugu_ekle(PostaSayfasi* s, GtkWidget* cubuk);
void kayit_cubugu_kaldir(PostaSayfasi* s, GtkWidget* cubuk);

// The one-column layout's breakpoint: the four message actions move from
// the header to a bar at the bottom.
void okuma_daralinca(PostaSayfasi* s, AdwBreakpoint* dar);

}  // namespace vardelin::posta
