// The program's side of the sealed view: the web module (web_modulu.hpp)
// is loaded with the first view of the run, not before. Linked into the
// program, WebKitGTK mapped some eighty libraries (GStreamer, ICU, libsoup,
// enchant, flite, the AV1 codecs) before the first frame, which none of
// them draws.
#include <cstring>
#include <string>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/ozgun_html.hpp"
#include "vardelin_masaustu/modul.hpp"
#include "vardelin_masaustu/paket_ayarlari.hpp"
#include "vardelin_masaustu/posta/muhurlu_gorunum.hpp"
#include "vardelin_masaustu/posta/web_modulu.hpp"
#include "vardelin_masaustu/store/dosya.hpp"

namespace vardelin::posta {
namespace {

bool uygun(const void* t) {
  const auto* w = static_cast<const WebIslevleri*>(t);
  return w->boyut == sizeof(WebIslevleri) && std::strcmp(w->surum, VARDELIN_SURUM) == 0;
}

// Set once the module is loaded: until a view is made, nothing asks for it.
const WebIslevleri* yuklu = nullptr;

const WebIslevleri* islevler() {
  static const auto* const w = static_cast<const WebIslevleri*>(
      modul_yukle(WEB_MODULU, WEB_SEMBOLU, uygun, "web görünümü (ileti özgün görünümsüz gösterilir)"));
  yuklu = w;
  return w;
}

// The folder the view's content filter is compiled into, the user's own.
std::string suzgec_yolu() {
  const std::string yol = std::string(g_get_user_cache_dir()) + "/vardelin/suzgec";
  try {
    store::sahip_klasoru(yol);
  } catch (...) {
    // The web view then reports the folder it could not write to.
  }
  return yol;
}

}  // namespace

std::size_t muhurlu_gorunum_sayisi() { return yuklu ? yuklu->gorunum_sayisi() : 0; }

GtkWidget* muhurlu_gorunum_yeni(std::string belge, ResimKaynagi resimler, BaglantiAcici baglanti,
                                std::function<void(bool)> bitti) {
  if (const WebIslevleri* w = islevler()) {
    static const std::string yol = suzgec_yolu();
    return w->gorunum_yeni(metin::muhurlu_html(belge), metin::ICERIK_POLITIKASI, yol, std::move(resimler),
                           std::move(baglanti), std::move(bitti));
  }
  // No module: an empty widget, and the failure its caller shows for a
  // view that could not lay its document out.
  if (bitti) gobj::bir_kez_sonra(0, [bitti] { bitti(false); });
  return gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
}

bool muhurlu_gorunum_mu(GtkWidget* w) { return yuklu && yuklu->gorunum_mu(w); }

void muhurlu_yazdir(GtkWidget* gorunum, GtkWindow* pencere, GtkPrintSettings* ayarlar,
                    std::function<void(bool)> bitti) {
  if (!muhurlu_gorunum_mu(gorunum)) {
    if (bitti) bitti(false);
    return;
  }
  yuklu->yazdir(gorunum, pencere, ayarlar, std::move(bitti));
}

}  // namespace vardelin::posta
