// The window's session flow: which page fills the window, and the session's Api.
#include <chrono>
#include <exception>
#include <future>
#include <string>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/app/acilis.hpp"
#include "vardelin_masaustu/app/ana_pencere_ic.hpp"
#include "vardelin_masaustu/app/ilk_kare.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/giris/giris_sayfasi.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/posta/bildirim.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"
#include "vardelin_masaustu/posta/taslak.hpp"
#include "vardelin_masaustu/store/store.hpp"
#include "vardelin_masaustu/store/taslak.hpp"
#include "vardelin_masaustu/widgets/boyandiktan_sonra.hpp"
#include "vardelin_masaustu/widgets/spinner.hpp"
#include "vardelin_masaustu/widgets/yikici_soru.hpp"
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

// The window takes the account's store; a disk that refuses its writes is
// told once, and the client goes on without it.
void depo_kur(AnaPencere* w, DepoRef d) {
  w->d->depo = std::move(d);
  if (!w->d->depo) return;
  gobj::ZayifRef<AnaPencere> zayif(w);
  w->d->depo->yazamayinca([zayif] {
    if (auto p = zayif.al()) bildir(p.get(), "Yerel depoya yazılamadı; iletilerin bu bilgisayarda saklanmıyor.");
  });
}

// The account's store, opened on its own thread: the interface thread
// never waits on the disk, and what is written meanwhile waits for it.
void depo_hazirla(AnaPencere* w, const std::string& eposta) {
  depo_kur(w, eposta.empty() ? nullptr : depo::Depo::ac_arkada(eposta));
}

bool reddedildi(const api::Hata& h) { return h.api_hatasi && (h.status == 401 || h.status == 403); }

// The account answered: the mailbox takes the window. The inbox's listing
// goes out before the page is built rather than after, unless it went out
// already; the page then takes its answer.
void surdurme_tamam(AnaPencere* p, std::shared_ptr<api::Api> a, Json b, bool liste_istendi) {
  if (!liste_istendi) api::run_async([a, is = a->mesajlari_onden_iste("INBOX")] { is(); });
  p->d->api = std::move(a);
  depo_hazirla(p, api::yazi(b, "email"));
  ben_ata(p, std::move(b));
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
  auto* yeni = VARDELIN_GIRIS_SAYFASI(gosterilen_sayfa(p));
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
    return !sayfadan || (s && gosteriyor(p, GTK_WIDGET(s.get())));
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

// The mailbox the store kept, shown before the service has answered; the
// page then follows the resume's outcome (surduruldu, surdurulemedi).
PostaSayfasi* kayittan_goster(AnaPencere* w, std::shared_ptr<api::Api> a, const KayitliKutu& kutu) {
  w->d->api = std::move(a);
  w->d->ben = *kutu.ben;
  depo_kur(w, kutu.depo);
  PostaSayfasi* s = posta::posta_sayfasi_kayittan(w, {w->d->api, w->d->depo}, kutu);
  sayfa_koy(w, GTK_WIDGET(s));
  posta::taslagi_getir(s);
  posta::posta_gelince_calistir(s);
  iz("mailbox from store");
  return s;
}

// The start begun ahead with the store read: with a stored mailbox the page
// shows it at once and takes the resume's outcome when it comes; without
// one, the start goes on as it would have without a store.
void kayitli_acilis(AnaPencere* w, const KayitliAcilis& k, std::shared_future<Acilis> sonuc) {
  if (!k.api || !k.kutu.gosterilebilir()) {
    if (sonuc.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return acilisi_uygula(w, sonuc.get());
    sayfa_koy(w, widgets::spinner(48));
    gobj::ZayifRef<AnaPencere> zayif(w);
    api::run_async([sonuc] { return sonuc.get(); },
                   [zayif](Acilis a) {
                     if (auto p = zayif.al()) acilisi_uygula(p.get(), a);
                   },
                   [zayif](const api::Hata&) {
                     if (auto p = zayif.al()) giris_goster(p.get());
                   });
    return;
  }
  PostaSayfasi* s = kayittan_goster(w, k.api, k.kutu);
  gobj::ZayifRef<PostaSayfasi> sayfa(s);
  // The stored mailbox reaches the screen first, whatever the service does:
  // an answer already in would otherwise be laid over it before its first
  // frame, which then drew the list twice. The answer follows that frame.
  widgets::boyandiktan_sonra(GTK_WIDGET(s), {});
  auto sonra = [sayfa](std::function<void()> fn) {
    if (auto p = sayfa.al()) widgets::boyandiktan_sonra(GTK_WIDGET(p.get()), std::move(fn));
  };
  api::run_async([sonuc] { return sonuc.get(); },
                 [sayfa, sonra](Acilis a) {
                   sonra([sayfa, a = std::move(a)]() mutable {
                     if (a.ben) return posta::surduruldu(sayfa, std::move(*a.ben), true);
                     posta::surdurulemedi(sayfa, api::Hata::yakala(a.hata));
                   });
                 },
                 [sayfa, sonra](const api::Hata& h) { sonra([sayfa, h] { posta::surdurulemedi(sayfa, h); }); });
}

// A start in the window (none begun ahead): the token read now, as the
// window's start always did; with one, the store is read off the interface
// thread, then as kayitli_acilis, the resume being the mailbox page's first
// attempt.
void pencerede_basla(AnaPencere* w) {
  const std::optional<std::string> token = token_oku();
  if (!token || token->empty()) return giris_goster(w);
  sayfa_koy(w, widgets::spinner(48));
  gobj::ZayifRef<AnaPencere> zayif(w);
  GtkWidget* spinner = gosterilen_sayfa(w);
  // Whether the window still shows the spinner put up here.
  auto gecerli = [zayif, spinner = gobj::ZayifRef<GtkWidget>(spinner)] {
    auto p = zayif.al();
    auto s = spinner.al();
    if (!p || !s || !gosteriyor(p.get(), s.get())) return gobj::Ref<AnaPencere>();
    return p;
  };
  api::run_async(
      [] {
        KayitliKutu k;
        if (const auto hesap = kayitli_hesap()) k = kutu_oku(*hesap);
        return k;
      },
      [gecerli, token](KayitliKutu k) {
        auto p = gecerli();
        if (!p) return;
        if (!k.gosterilebilir()) return surdur(p.get(), oturum_api(token), nullptr);
        posta::baglanmayi_dene(kayittan_goster(p.get(), oturum_api(token), k));
      },
      [gecerli, token](const api::Hata&) {
        if (auto p = gecerli()) surdur(p.get(), oturum_api(token), nullptr);
      });
}

}  // namespace

void baslat(AnaPencere* w) {
  if (auto onden = acilis_al()) {
    // Mostly in by now: the first frame shows the page it calls for.
    if (onden->kayitli.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      return kayitli_acilis(w, onden->kayitli.get(), onden->sonuc);
    sayfa_koy(w, widgets::spinner(48));
    gobj::ZayifRef<AnaPencere> zayif(w);
    api::run_async([f = onden->kayitli] { return f.get(); },
                   [zayif, sonuc = onden->sonuc](KayitliAcilis k) {
                     if (auto p = zayif.al()) kayitli_acilis(p.get(), k, sonuc);
                   },
                   [zayif](const api::Hata&) {
                     if (auto p = zayif.al()) giris_goster(p.get());
                   });
    return;
  }
  // No start begun ahead (a window of the tests).
  pencerede_basla(w);
}

void ben_ata(AnaPencere* w, Json b) {
  w->d->ben = std::move(b);
  kayit_sakla(w->d->depo, "ben", w->d->ben);
  if (const std::string e = api::yazi(w->d->ben, "email"); !e.empty()) kayitli_hesap_yaz(e);
}

void baska_hesap(AnaPencere* w, Json b) {
  depo_hazirla(w, api::yazi(b, "email"));
  ben_ata(w, std::move(b));
  posta_goster(w);
}

void surdurme_reddedildi(AnaPencere* w) {
  token_sil(w);
  giris_goster(w);
}

void giris_goster(AnaPencere* w, std::string_view hata) {
  w->d->api.reset();
  w->d->depo.reset();
  // The session is over (sign-out, refused, ended): its new-mail
  // notification no longer stands for anything a click could open.
  if (GtkApplication* uyg = gtk_window_get_application(GTK_WINDOW(w)))
    posta::yeni_posta_bildirimini_cek(G_APPLICATION(uyg));
  // The unread count of the session that ended no longer applies.
  gtk_window_set_title(GTK_WINDOW(w), std::string(APP_NAME).c_str());
  sayfa_koy(w, GTK_WIDGET(giris::giris_sayfasi_yeni(w, hata)));
}

void giris_tamam(AnaPencere* w, std::shared_ptr<api::Api> a, Json b) {
  w->d->api = std::move(a);
  depo_hazirla(w, api::yazi(b, "email"));
  ben_ata(w, std::move(b));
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
  PostaSayfasi* s = posta::posta_sayfasi_yeni(w, {w->d->api, w->d->depo});
  sayfa_koy(w, GTK_WIDGET(s));
  posta::taslagi_getir(s);
  posta::posta_gelince_calistir(s);
}

void oturum_bitti(AnaPencere* w) {
  token_sil(w);
  giris_goster(w, "Oturumun sona erdi. Tekrar giriş yap.");
}

namespace {

void cikis_yap(AnaPencere* w) {
  std::shared_ptr<api::Api> a = w->d->api;
  // The mailbox's actions not sent yet go first, while the session still holds.
  std::function<void()> kalan;
  if (GtkWidget* sayfa = gosterilen_sayfa(w); sayfa && VARDELIN_IS_POSTA_SAYFASI(sayfa))
    kalan = posta::islemleri_devret(VARDELIN_POSTA_SAYFASI(sayfa));
  token_sil(w);
  // Whoever signs in next must not find this account's unsent text, nor
  // its mail.
  store::taslaklari_sil(SUNUCU(), api::yazi(w->d->ben, "email"));
  if (const std::string e = api::yazi(w->d->ben, "email"); !e.empty()) depoyu_sil(w->d->depo, e);
  giris_goster(w);
  // The service hears of it last: signing out works at once and offline.
  if (a)
    api::run_async([a, kalan] {
      if (kalan) kalan();
      a->cikis();
    });
}

// Signing out removes the account's store, and with it the outbox: mail the
// service never got would be gone without a word, so the user is asked first.
void gonderilmemisi_sor(AnaPencere* w, PostaSayfasi* sayfa, std::size_t n) {
  const std::string govde = (n == 1 ? std::string("Giden kutusunda gönderilmemiş 1 ileti var.")
                                    : "Giden kutusunda gönderilmemiş " + std::to_string(n) + " ileti var.") +
                            " Çıkış yaparsan bu bilgisayardan silinecek ve gönderilmeyecek.";
  // The number is ours, but the rule holds for every body: no markup.
  AdwDialog* soru = widgets::yikici_soru("Çıkış yapılsın mı?", govde.c_str(), "Vazgeç", "Çıkış yap");
  gobj::ZayifRef<AnaPencere> pencere(w);
  gobj::ZayifRef<PostaSayfasi> zayif(sayfa);
  gobj::baglan(soru, "response", [pencere, zayif](AdwAlertDialog*, const char* yanit) {
    auto p = pencere.al();
    auto s = zayif.al();
    // Only the session the question was about is signed out of.
    if (!p || !s || std::string_view(yanit) != widgets::SORU_EVET || gosterilen_sayfa(p.get()) != GTK_WIDGET(s.get()))
      return;
    cikis_yap(p.get());
  });
  adw_dialog_present(soru, GTK_WIDGET(w));
}

}  // namespace

void cikis(AnaPencere* w) {
  if (GtkWidget* sayfa = gosterilen_sayfa(w); sayfa && VARDELIN_IS_POSTA_SAYFASI(sayfa))
    if (const std::size_t n = posta::gonderilmemis_sayisi(VARDELIN_POSTA_SAYFASI(sayfa)); n > 0) {
      gonderilmemisi_sor(w, VARDELIN_POSTA_SAYFASI(sayfa), n);
      return;
    }
  cikis_yap(w);
}

}  // namespace vardelin::app
