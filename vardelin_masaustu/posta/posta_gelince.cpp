// Work that waits for the mailbox: what a notification or a mailto address
// asked for while no mailbox was shown, and the message a notification
// opens once the inbox's listing holds it.
#include <map>
#include <string>
#include <utility>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"

namespace vardelin::posta {
namespace {

using GelinceIsler = std::map<std::string, std::function<void(PostaSayfasi*)>>;

constexpr const char* GELINCE_ISLER = "vardelin-posta-gelince-isler";
constexpr const char* ACILACAK = "vardelin-acilacak-ileti";

GelinceIsler& gelince_isler(AnaPencere* w) { return gobj::nesne_verisi<GelinceIsler>(w, GELINCE_ISLER); }

PostaSayfasi* gosterilen(AnaPencere* w) {
  GtkWidget* sayfa = app::gosterilen_sayfa(w);
  return sayfa && VARDELIN_IS_POSTA_SAYFASI(sayfa) ? VARDELIN_POSTA_SAYFASI(sayfa) : nullptr;
}

// The inbox message the page is to open, or null.
std::string* acilacak(PostaSayfasi* s) { return static_cast<std::string*>(g_object_get_data(G_OBJECT(s), ACILACAK)); }

}  // namespace

void posta_gelince(AnaPencere* win, const std::string& tur, std::function<void(PostaSayfasi*)> is) {
  if (PostaSayfasi* s = gosterilen(win)) {
    is(s);
    return;
  }
  gelince_isler(win)[tur] = std::move(is);
}

void posta_gelince_calistir(PostaSayfasi* s) {
  GelinceIsler b = std::exchange(gelince_isler(sayfa_penceresi(s)), {});
  for (auto& [_, is] : b) is(s);
}

void gelen_iletisini_ac(PostaSayfasi* s, const std::string& anahtar) {
  g_object_set_data_full(G_OBJECT(s), ACILACAK, new std::string(anahtar),
                         [](gpointer p) { delete static_cast<std::string*>(p); });
  if (liste_klasoru(s) != "INBOX") {
    _klasor_sec(s, "INBOX");  // its listing comes to _acilacak_geldi
    return;
  }
  // A search shows only part of the inbox: the whole listing is loaded.
  if (gtk_search_bar_get_search_mode(liste_paneli(s).arama_cubugu)) {
    gtk_search_bar_set_search_mode(liste_paneli(s).arama_cubugu, FALSE);
    yukle(s);
    return;
  }
  for (const Kayit& k : liste_ozetleri(s))
    if (api::kimlik_anahtari(*k) == anahtar) return _acilacak_geldi(s);
  yukle(s);
}

void _acilacak_geldi(PostaSayfasi* s) {
  const std::string* istenen = acilacak(s);
  if (!istenen) return;
  const std::string anahtar = *istenen;
  g_object_set_data(G_OBJECT(s), ACILACAK, nullptr);
  // Not in the listing: deleted or moved meanwhile; the inbox stays shown.
  for (const Kayit& k : liste_ozetleri(s))
    if (api::kimlik_anahtari(*k) == anahtar) {
      ac(s, k);
      liste_ciz(s);  // its row is selected
      return;
    }
}

}  // namespace vardelin::posta
