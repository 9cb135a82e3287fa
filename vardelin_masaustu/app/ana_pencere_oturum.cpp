// The window's session flow: which page fills the window, and the session's Api.
#include <chrono>
#include <exception>
#include <future>
#include <string>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/app/acilis.hpp"
#include "vardelin_masaustu/app/ana_pencere_ic.hpp"
#include "vardelin_masaustu/app/ilk_kare.hpp"
#include "vardelin_masaustu/giris/giris_sayfasi.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"
#include "vardelin_masaustu/posta/taslak.hpp"
#include "vardelin_masaustu/store/store.hpp"
#include "vardelin_masaustu/store/taslak.hpp"
#include "vardelin_masaustu/widgets/spinner.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

namespace vardelin::app {
namespace {

// Clearing the stored token can fail only on a token file that cannot be
// removed; the page switch must happen all the same, so the failure is shown.
void token_sil(AnaPencere* w) {
  try {
    store::clear_token(SUNUCU());
  } catch (const std::exception& e) {
    bildir(w, std::string("Oturum bilgisi silinemedi: ") + e.what());
  }
}

bool reddedildi(const api::Hata& h) { return h.api_hatasi && (h.status == 401 || h.status == 403); }

// The account answered: the mailbox takes the window. The inbox's listing
// goes out before the page is built rather than after, unless it went out
// already; the page then takes its answer.
void surdurme_tamam(AnaPencere* p, std::shared_ptr<api::Api> a, Json b, bool liste_istendi) {
  if (!liste_istendi) api::run_async([a, is = a->mesajlari_onden_iste("INBOX")] { is(); });
  p->d->api = std::move(a);
  p->d->ben = std::move(b);
  posta_goster(p);
  iz("mailbox built");
}

void surdur(AnaPencere* w, std::shared_ptr<api::Api> a, GirisSayfasi* bekleyen);

// The account did not answer. `bekleyen` is the sign-in page that offered to
// try again, or null for the attempt at start. A refusal ends the session;
// any other failure keeps the token and offers to try again.
void surdurme_hatasi(AnaPencere* p, std::shared_ptr<api::Api> a, const api::Hata& h, GirisSayfasi* bekleyen) {
  const bool red = reddedildi(h);
  if (red) token_sil(p);
  if (bekleyen) {
    giris::surdurme_basarisiz(bekleyen, red ? "Oturumun sona erdi. Tekrar giriş yap." : h.mesaj, red);
    return;
  }
  giris_goster(p, red ? std::string_view() : std::string_view(h.mesaj));
  if (red) return;
  auto* yeni = VARDELIN_GIRIS_SAYFASI(adw_toast_overlay_get_child(toasts(p)));
  // The window outlives its pages.
  giris::surdurmeyi_sun(yeni, [p, a, yeni] { surdur(p, a, yeni); });
}

// One attempt to resume the kept session with `a`; see surdurme_hatasi for
// `bekleyen`.
void surdur(AnaPencere* w, std::shared_ptr<api::Api> a, GirisSayfasi* bekleyen) {
  gobj::ZayifRef<AnaPencere> zayif(w);
  gobj::ZayifRef<GirisSayfasi> sayfa(bekleyen);
  const bool sayfadan = bekleyen != nullptr;
  // Whether the window still shows the page that asked; a password sign-in
  // may have replaced it meanwhile.
  auto gecerli = [sayfa, sayfadan](AnaPencere* p) {
    auto s = sayfa.al();
    return !sayfadan || (s && adw_toast_overlay_get_child(toasts(p)) == GTK_WIDGET(s.get()));
  };
  api::run_async([a] { return a->ben(); },
                 [zayif, a, gecerli](Json b) {
                   iz("account checked");
                   auto p = zayif.al();
                   if (p && gecerli(p.get())) surdurme_tamam(p.get(), a, std::move(b), false);
                 },
                 [zayif, a, sayfa, gecerli](const api::Hata& h) {
                   auto p = zayif.al();
                   if (p && gecerli(p.get())) surdurme_hatasi(p.get(), a, h, sayfa.al().get());
                 });
}

// The start begun ahead has come: the page it calls for.
void acilisi_uygula(AnaPencere* w, const Acilis& a) {
  if (!a.token || a.token->empty()) return giris_goster(w);
  if (!a.api) {
    // Not resumed ahead (a second instance, or no session bus): resume now.
    sayfa_koy(w, widgets::spinner(48));
    return surdur(w, oturum_api(a.token), nullptr);
  }
  if (a.ben) return surdurme_tamam(w, a.api, *a.ben, true);
  surdurme_hatasi(w, a.api, api::Hata::yakala(a.hata), nullptr);
}

}  // namespace

void baslat(AnaPencere* w) {
  if (auto onden = acilis_al()) {
    // Mostly in by now: the first frame shows the page it calls for.
    if (onden->wait_for(std::chrono::seconds(0)) == std::future_status::ready) return acilisi_uygula(w, onden->get());
    sayfa_koy(w, widgets::spinner(48));
    gobj::ZayifRef<AnaPencere> zayif(w);
    api::run_async([f = *onden] { return f.get(); },
                   [zayif](Acilis a) {
                     if (auto p = zayif.al()) acilisi_uygula(p.get(), a);
                   },
                   [zayif](const api::Hata&) {
                     if (auto p = zayif.al()) giris_goster(p.get());
                   });
    return;
  }
  // No start begun ahead (a window of the tests): the token read now, then
  // as a start that was not resumed ahead.
  acilisi_uygula(w, Acilis{.token = token_oku()});
}

void giris_goster(AnaPencere* w, std::string_view hata) {
  w->d->api.reset();
  // The unread count of the session that ended no longer applies.
  gtk_window_set_title(GTK_WINDOW(w), std::string(APP_NAME).c_str());
  sayfa_koy(w, GTK_WIDGET(giris::giris_sayfasi_yeni(w, hata)));
}

void giris_tamam(AnaPencere* w, std::shared_ptr<api::Api> a, Json b) {
  w->d->api = std::move(a);
  w->d->ben = std::move(b);
  if (const auto token = w->d->api->yenileme()) {
    try {
      store::save_token(SUNUCU(), *token);
    } catch (const std::exception& e) {
      // The session works; only the next start will ask for the password again.
      bildir(w, std::string("Oturum bu bilgisayara kaydedilemedi: ") + e.what());
    }
  }
  posta_goster(w);
}

void posta_goster(AnaPencere* w) {
  PostaSayfasi* s = posta::posta_sayfasi_yeni(w);
  sayfa_koy(w, GTK_WIDGET(s));
  posta::taslagi_getir(s);
  posta::bekleyenleri_calistir(s);
}

void oturum_bitti(AnaPencere* w) {
  token_sil(w);
  giris_goster(w, "Oturumun sona erdi. Tekrar giriş yap.");
}

void cikis(AnaPencere* w) {
  std::shared_ptr<api::Api> a = w->d->api;
  token_sil(w);
  // Whoever signs in next must not find this account's unsent text.
  store::taslak_sil(yaz::taslak_dosyasi(w));
  giris_goster(w);
  // The service hears of it last: signing out works at once and offline.
  if (a) api::run_async([a] { a->cikis(); });
}

}  // namespace vardelin::app
