// The window's session flow: which page fills the window, and the session's Api.
#include "vardelin_masaustu/app/ana_pencere_ic.hpp"

namespace vardelin::app {

void baslat(AnaPencere* w) {
  // Until the sign-in screen exists the window shows an empty page.
  sayfa_koy(w, adw_bin_new());
}

void giris_goster(AnaPencere* w, std::string_view) {
  w->d->api.reset();
  sayfa_koy(w, adw_bin_new());
}

void giris_tamam(AnaPencere* w, std::shared_ptr<api::Api> a, Json b) {
  w->d->api = std::move(a);
  w->d->ben = std::move(b);
  posta_goster(w);
}

void posta_goster(AnaPencere* w) { sayfa_koy(w, adw_bin_new()); }

void oturum_bitti(AnaPencere* w) { giris_goster(w, "Oturumun sona erdi. Tekrar giriş yap."); }

void cikis(AnaPencere* w) { giris_goster(w); }

}  // namespace vardelin::app
