// The mailbox from the local store: a returning user's start shows what the
// store kept, also while the service is down or failing, with the banner and
// its retrying; the service coming back refreshes everything. Stored and
// never-opened messages offline, actions that need the service, older mail
// paged in, search as you type over the stored messages, and sign-out
// removing the store. All against the stand-in over loopback, with the real
// store files in the test's own data folder.
#include "vardelin_masaustu/posta/cevrimdisi.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <string>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/app/kayitli_kutu.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/store/store.hpp"
#include "vardelin_masaustu/widgets/uzun_metin.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

class CevrimdisiTesti : public PostaTesti {
 protected:
  // Waits until the window's store is open and the writes it has queued
  // are done: a task given last comes back.
  void depo_bekle() {
    ASSERT_TRUE(arkaplan_bosalsin());
    auto k = app::depo(pencere());
    if (!k) return;
    bool geldi = false;
    k->is([](depo::Depo&) {}, [&geldi] { geldi = true; });
    ASSERT_TRUE(bekle_ki([&] { return geldi; }, 15000));
  }
  std::string bant_dugmesi() {
    const char* d = adw_banner_get_button_label(posta::_cevrimdisi_bandi(posta_sayfasi()));
    return d ? d : "";
  }
  std::vector<std::string> kimlikler() {
    std::vector<std::string> v;
    for (PostaSatiri* r : satirlar()) v.push_back(api::kimlik_anahtari(*posta::posta_satiri_mail(r)));
    return v;
  }
  // The program starts again; its first look at the page built.
  void yeniden_basla() {
    depo_bekle();
    yeniden_ac();
    ASSERT_TRUE(posta_sayfasi_gelsin());
  }
  // The reading pane's status page title, or "".
  std::string durum_basligi() {
    GtkWidget* c = okuma_icerigi();
    return c && ADW_IS_STATUS_PAGE(c) ? adw_status_page_get_title(ADW_STATUS_PAGE(c)) : "";
  }
  // Whether the reading pane shows a message body starting with "Merhaba".
  bool govde_gosterildi() {
    std::function<GtkWidget*(GtkWidget*)> ara = [&](GtkWidget* w) -> GtkWidget* {
      if (VARDELIN_IS_MEKTUP_GOVDESI(w) && !gtk_widget_has_css_class(w, "uzun-yazi")) return w;
      for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
        if (GtkWidget* b = ara(c)) return b;
      return nullptr;
    };
    GtkWidget* g = ara(okuma());
    return g && widgets::gorunen_metin(gtk_text_view_get_buffer(GTK_TEXT_VIEW(g))).starts_with("Merhaba");
  }
};

// Down with a filled store: the stored inbox, the banner, no sign-in; then
// the service comes back and the list is refreshed from it.
TEST_F(CevrimdisiTesti, KapaliykenKayittanAcarVeHizmetGelinceYenilenir) {
  const std::vector<std::string> onceki = kimlikler();
  ASSERT_FALSE(onceki.empty());
  const std::string baslik = gtk_window_get_title(GTK_WINDOW(pencere()));
  const std::string kota = gtk_label_get_text(kp().kota_yazi);
  sunucu_->durdur();
  sunucu_->istekleri_sil();
  yeniden_basla();
  // The page shows the stored inbox at once (its first screen, the rest in
  // the next frames), with its counters and quota.
  EXPECT_EQ(yigin(), "liste");
  ASSERT_TRUE(bekle_ki([this] { return parcalar_bitti(); }, 15000));
  EXPECT_EQ(kimlikler(), onceki);
  EXPECT_EQ(gtk_window_get_title(GTK_WINDOW(pencere())), baslik);
  EXPECT_EQ(gtk_label_get_text(kp().kota_yazi), kota);
  ASSERT_TRUE(bekle_ki([this] { return bant() == posta::CEVRIMDISI_YAZISI; }, 15000)) << bant();
  EXPECT_TRUE(bekle_ki([this] { return bant_dugmesi() == "Tekrar dene"; }, 15000));
  EXPECT_TRUE(kayitli_token().has_value());

  // New mail while the client could not see it; then the service is back.
  const Json yeni = sunucu_->yeni_posta(DEMO, {{"from", "Ayşe <ayse@ornek.example>"}, {"subject", "Geri geldin"}});
  sunucu_ac();
  bant_tikla();
  ASSERT_TRUE(bekle_ki([&] { return satir(yeni) != nullptr; }, 15000));
  EXPECT_EQ(bant(), "");
  EXPECT_TRUE(istekler("/auth/login").empty());
  EXPECT_FALSE(istekler("/auth/refresh").empty());
  EXPECT_EQ(app::ben(pencere()).value("email", ""), DEMO);
}

// Resuming fails with a status the service may get over: with a store, the
// mailbox from it with the error in the banner; without one, the sign-in
// page with the error and its "Tekrar dene". A refusal ends the session.
TEST_F(CevrimdisiTesti, BaslangictakiGeciciHatalar) {
  const struct {
    int status;
    bool depolu;
  } durumlar[] = {{500, true}, {503, true}, {429, true}, {500, false}, {429, false}};
  for (const auto& dr : durumlar) {
    SCOPED_TRACE(testing::Message() << dr.status << (dr.depolu ? " with a store" : " without"));
    if (!dr.depolu) {
      depo_bekle();
      std::filesystem::remove_all(depo::depo_dizini());
    }
    sunucu_->cevap(dr.status, R"({"detail": "Gecici sorun"})");
    depo_bekle();
    yeniden_ac();
    if (dr.depolu) {
      ASSERT_TRUE(posta_sayfasi_gelsin());
      ASSERT_TRUE(bekle_ki([this] { return posta_sayfasi() && !bant().empty(); }, 15000));
      EXPECT_NE(bant(), posta::CEVRIMDISI_YAZISI);
      EXPECT_FALSE(satirlar().empty());
      // The next attempt finds the service well.
      bant_tikla();
      ASSERT_TRUE(bekle_ki([this] { return bant().empty() && !istekler("/mail/messages").empty(); }, 15000));
    } else {
      ASSERT_TRUE(bekle_ki([this] { return giris_sayfasi() && !banner().empty(); }, 15000));
      EXPECT_EQ(banner_dugmesi(), "Tekrar dene");
      banner_tikla();
      ASSERT_TRUE(posta_sayfasi_gelsin());
      ASSERT_TRUE(liste_gelsin());
    }
    EXPECT_TRUE(kayitli_token().has_value());
    ASSERT_TRUE(arkaplan_bosalsin());
  }
  // Refused: the token goes, the sign-in page shows no error.
  sunucu_->cevap(401, R"({"detail": "Gecersiz token"})");
  depo_bekle();
  yeniden_ac();
  ASSERT_TRUE(bekle_ki([this] { return giris_sayfasi() != nullptr; }, 15000));
  EXPECT_EQ(banner(), "");
  EXPECT_FALSE(kayitli_token().has_value());
}

// Offline: a message opened before shows its body from the store; one never
// opened says it is not available offline, and opens once the service is
// back; an action waits for the service.
TEST_F(CevrimdisiTesti, CevrimdisiIletiler) {
  const Json okunan = sunucu_->yeni_posta(DEMO, {{"subject", "Okunan"}, {"body", "Merhaba, bu kayıtlı."}});
  const Json okunmayan = sunucu_->yeni_posta(DEMO, {{"subject", "Okunmayan"}, {"body", "Merhaba, bu değil."}});
  eylem("yenile");
  ASSERT_TRUE(bekle_ki([&] { return satir(okunan) && satir(okunmayan); }, 15000));
  satir_tikla(okunan);
  ASSERT_TRUE(bekle_ki([this] { return govde_gosterildi(); }, 15000));
  ASSERT_TRUE(arkaplan_bosalsin());
  sunucu_->durdur();
  yeniden_basla();
  ASSERT_TRUE(bekle_ki([this] { return !bant().empty(); }, 15000));

  sunucu_->istekleri_sil();
  satir_tikla(okunan);
  ASSERT_TRUE(bekle_ki([this] { return govde_gosterildi(); }, 15000));
  // Read already: nothing was asked of the service for it.
  EXPECT_TRUE(istekler("/mail/message?").empty());

  satir_tikla(okunmayan);
  ASSERT_TRUE(bekle_ki([this] { return durum_basligi() == posta::YOK_BASLIGI; }, 15000)) << durum_basligi();

  // An action offline waits for the service and goes once it answers.
  eylem("yildiz");
  EXPECT_TRUE(istekler("/mail/star").empty());

  sunucu_ac();
  bant_tikla();
  ASSERT_TRUE(bekle_ki([this] { return govde_gosterildi(); }, 15000)) << durum_basligi();
  EXPECT_EQ(bant(), "");
  ASSERT_TRUE(istek_gelsin("/mail/star", 0));
}

// Where each row of the list is in the window, by its message.
std::map<std::string, float> satir_yerleri(const std::vector<PostaSatiri*>& satirlar, GtkWidget* pencere) {
  std::map<std::string, float> v;
  for (PostaSatiri* r : satirlar) {
    graphene_rect_t b;
    if (gtk_widget_compute_bounds(GTK_WIDGET(r), pencere, &b))
      v[api::kimlik_anahtari(*posta::posta_satiri_mail(r))] = b.origin.y;
  }
  return v;
}

// The service stops answering while the mailbox is shown: the periodic
// refresh brings the banner up and the rows stay, in the list and where
// they are on screen; the banner stands under the list's header bar, not
// over the folders. Its going moves nothing either.
TEST_F(CevrimdisiTesti, SonradanKesilinceBantCikar) {
  const std::vector<std::string> onceki = kimlikler();
  GtkWidget* bant_w = GTK_WIDGET(posta::_cevrimdisi_bandi(posta_sayfasi()));
  ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(lp().liste)));
  const auto yerler = satir_yerleri(satirlar(), GTK_WIDGET(pencere()));
  ASSERT_GT(yerler.size(), 5u);
  // Settled: the banner's reveal has ended and a frame shows it.
  const auto yerlesti = [&](bool acik) {
    return bekle_ki(
        [&] {
          int en_az = 0, dogal = 0;
          gtk_widget_measure(bant_w, GTK_ORIENTATION_VERTICAL, gtk_widget_get_width(bant_w), &en_az, &dogal, nullptr,
                             nullptr);
          return (acik ? gtk_widget_get_height(bant_w) == dogal && dogal > 0
                       : !gtk_widget_get_child_visible(bant_w) || gtk_widget_get_height(bant_w) <= 1) &&
                 kare_cizilsin(GTK_WIDGET(lp().liste));
        },
        15000);
  };
  sunucu_->durdur();
  posta::yukle(posta_sayfasi(), true);
  ASSERT_TRUE(bekle_ki([this] { return bant() == posta::CEVRIMDISI_YAZISI; }, 15000)) << bant();
  EXPECT_EQ(kimlikler(), onceki);
  ASSERT_TRUE(yerlesti(true));
  EXPECT_EQ(satir_yerleri(satirlar(), GTK_WIDGET(pencere())), yerler) << "the rows moved as the banner came";
  graphene_rect_t b, baslik, liste;
  ASSERT_TRUE(gtk_widget_compute_bounds(bant_w, GTK_WIDGET(pencere()), &b));
  ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(lp().liste_cubugu), GTK_WIDGET(pencere()), &baslik));
  ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(lp().liste), GTK_WIDGET(pencere()), &liste));
  EXPECT_GE(b.origin.y, baslik.origin.y + baslik.size.height) << "under the list's header bar";
  EXPECT_GE(b.origin.x, liste.origin.x - 1) << "over the list, not the folders";
  EXPECT_LE(b.origin.x + b.size.width, baslik.origin.x + baslik.size.width + 1);
  sunucu_ac();
  bant_tikla();
  ASSERT_TRUE(bekle_ki([this] { return bant().empty(); }, 15000));
  ASSERT_TRUE(yerlesti(false));
  ASSERT_TRUE(arkaplan_bosalsin());
  ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(lp().liste)));
  EXPECT_EQ(satir_yerleri(satirlar(), GTK_WIDGET(pencere())), yerler) << "the rows moved as the banner went";
}

// An answer of /me that names no account, at start or on reconnecting, is a
// bad answer: the mailbox, its store and its outbox stay, the banner says
// so; the next well-formed answer resumes as always.
TEST_F(CevrimdisiTesti, HesapAdiOlmayanBenYanitiHesapDegistirmez) {
  for (const char* yanit : {R"({"name": "Demo"})", R"({"email": 42})", R"({"email": "baska"})"}) {
    SCOPED_TRACE(yanit);
    sunucu_->sadece("/me");
    sunucu_->cevap(200, yanit);
    yeniden_basla();
    ASSERT_TRUE(bekle_ki([this] { return !bant().empty(); }, 15000));
    PostaSayfasi* sayfa = posta_sayfasi();
    const auto depo = app::depo(pencere());
    ASSERT_TRUE(depo);
    sunucu_->sadece("/me");
    sunucu_->cevap(200, yanit);
    const std::size_t ben = istekler("api/me").size();
    bant_tikla();
    ASSERT_TRUE(istek_gelsin("api/me", ben));
    ASSERT_TRUE(arkaplan_bosalsin());
    EXPECT_EQ(posta_sayfasi(), sayfa);
    EXPECT_EQ(app::depo(pencere()), depo);
    EXPECT_EQ(bant(), "Sunucudan gelen hesap bilgisi okunamadı. Biraz sonra tekrar dene.");
    EXPECT_EQ(app::ben(pencere()).value("email", ""), DEMO);
    bant_tikla();
    ASSERT_TRUE(bekle_ki([this] { return bant().empty(); }, 15000));
    EXPECT_EQ(posta_sayfasi(), sayfa);
    EXPECT_EQ(app::depo(pencere()), depo);
  }
}

// A switch to a folder shown before draws its stored rows in the same call,
// before the service answers; the answer then refreshes them.
TEST_F(CevrimdisiTesti, KlasorDegisinceKayitliListeHemen) {
  klasor_tikla("Sent");
  ASSERT_TRUE(liste_gelsin());
  const std::vector<std::string> giden = kimlikler();
  ASSERT_FALSE(giden.empty());
  klasor_tikla("INBOX");
  ASSERT_TRUE(liste_gelsin());
  sunucu_->takil();  // the next listing never answers
  klasor_tikla("Sent");
  EXPECT_EQ(yigin(), "liste");
  // The first screen's rows are built at once, the rest in the next frames.
  ASSERT_TRUE(bekle_ki([this] { return parcalar_bitti(); }, 15000));
  EXPECT_EQ(kimlikler(), giden);
  sunucu_->arizalari_sil();
}

// Older mail: scrolling to the end asks for a larger listing step by step,
// down to the 250th message; the stored listing keeps it, and the refresh of
// the newest 100 lays them over it.
TEST_F(CevrimdisiTesti, EskiPosta250inciIletiyeUlasir) {
  const auto gelen = sunucu_->kutu(DEMO)["INBOX"].size();
  std::vector<Json> kimlik;
  for (std::size_t i = gelen; i < 300; ++i)
    kimlik.push_back(sunucu_->yeni_posta(DEMO, {{"subject", "Eski " + std::to_string(i)}, {"seen", true}}));
  eylem("yenile");
  ASSERT_TRUE(bekle_ki([this] { return satirlar().size() >= 100 && parcalar_bitti(); }, 15000));
  // The 250th newest.
  const Json hedef = sunucu_->kutu(DEMO)["INBOX"][249]["id"];
  GtkAdjustment* dikey = gtk_scrolled_window_get_vadjustment(
      GTK_SCROLLED_WINDOW(gtk_widget_get_ancestor(GTK_WIDGET(liste()), GTK_TYPE_SCROLLED_WINDOW)));
  ASSERT_NE(dikey, nullptr);
  for (int adim = 0; adim < 5 && !satir(hedef); ++adim) {
    SCOPED_TRACE(adim);
    const std::size_t once = istekler("/mail/messages").size();
    const std::size_t satir_sayisi = satirlar().size();
    // Laid out: the rows not scrolled to yet reach more than a pane below.
    ASSERT_TRUE(bekle_ki(
        [&] {
          return gtk_adjustment_get_upper(dikey) - gtk_adjustment_get_value(dikey) >
                 3 * gtk_adjustment_get_page_size(dikey);
        },
        15000));
    // As the scroll wheel does: down to the end of the list.
    gtk_adjustment_set_value(dikey, gtk_adjustment_get_upper(dikey) - gtk_adjustment_get_page_size(dikey));
    ASSERT_TRUE(istek_gelsin("/mail/messages", once));
    // Each step asks for 100 more than the list holds.
    const std::string hedef_satiri = istekler("/mail/messages").back().hedef;
    EXPECT_NE(hedef_satiri.find("limit=" + std::to_string(satir_sayisi + 100)), std::string::npos) << hedef_satiri;
    ASSERT_TRUE(bekle_ki([&] { return satirlar().size() > satir_sayisi && parcalar_bitti(); }, 15000));
  }
  EXPECT_NE(satir(hedef), nullptr);
  EXPECT_EQ(satirlar().size(), 300u);
  // The refresh asks for the newest 100 again and keeps the older ones.
  const std::size_t yuz = istekler("limit=100").size();
  eylem("yenile");
  ASSERT_TRUE(istek_gelsin("limit=100", yuz));
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(satirlar().size(), 300u);
  depo_bekle();
  ASSERT_NE(app::depo(pencere()), nullptr);
  auto kayitli = app::depo(pencere())->liste_oku("INBOX");
  ASSERT_TRUE(kayitli.has_value());
  EXPECT_EQ(kayitli->size(), 300u);
}

// Search as you type finds a word of a stored body with Turkish letters,
// typed in either case, from the store alone (the service is down).
TEST_F(CevrimdisiTesti, YazarkenAramaKayitliGovdedeBulur) {
  const Json kimlik = sunucu_->yeni_posta(
      DEMO, {{"subject", "Hava"}, {"body", "Merhaba, yarın İstanbul'da ılık bir gün bekleniyor. Şemsiye al."}});
  eylem("yenile");
  ASSERT_TRUE(bekle_ki([&] { return satir(kimlik) != nullptr; }, 15000));
  satir_tikla(kimlik);
  ASSERT_TRUE(bekle_ki([this] { return govde_gosterildi(); }, 15000));
  ASSERT_TRUE(arkaplan_bosalsin());
  depo_bekle();
  sunucu_->durdur();
  eylem("ara");
  const struct {
    const char* sorgu;
    bool bulur;
  } durumlar[] = {{"istanbul", true}, {"İSTANBUL", true}, {"ILIK", true},   {"ılık", true},
                  {"şemsiye", true},  {"ŞEMSİYE", true},  {"istanb", true}, {"ankara", false}};
  for (const auto& dr : durumlar) {
    SCOPED_TRACE(dr.sorgu);
    gtk_editable_set_text(GTK_EDITABLE(arama()), dr.sorgu);
    if (dr.bulur) {
      ASSERT_TRUE(bekle_ki([&] { return kimlikler() == std::vector<std::string>{kimlik.dump()}; }, 15000));
    } else {
      ASSERT_TRUE(bekle_ki([&] { return yigin() == "bos"; }, 15000));
    }
    // Back to an empty entry between the words: the whole folder again.
    gtk_editable_set_text(GTK_EDITABLE(arama()), "");
    ASSERT_TRUE(bekle_ki([&] { return kimlikler().size() > 1; }, 15000));
  }
  sunucu_ac();
}

// Keystrokes made while the store is busy leave only the last search
// behind them: the superseded ones are dropped on the store's thread.
TEST_F(CevrimdisiTesti, EskiAramalarDepodaAtilir) {
  depo_bekle();
  const auto depo = app::depo(pencere());
  ASSERT_TRUE(depo);
  auto serbest = std::make_shared<std::promise<void>>();
  depo->is([bekle = serbest->get_future().share()](depo::Depo&) { bekle.wait(); });
  auto son = std::make_shared<std::atomic<int>>(0);
  std::vector<int> teslim;
  for (int i = 1; i <= 3; ++i) {
    *son = i;
    app::depoda_ara(
        depo, "INBOX", "a", 10, [&teslim, i](std::vector<std::string>) { teslim.push_back(i); },
        [son, i] { return *son == i; });
  }
  serbest->set_value();
  ASSERT_TRUE(bekle_ki([&] { return !teslim.empty() && teslim.back() == 3; }));
  EXPECT_EQ(teslim, std::vector<int>{3});
}

// Sign-out removes the store as seen from the window: its file goes, and
// the next account to sign in sees none of the first one's mail. The file
// never held a token.
TEST_F(CevrimdisiTesti, CikisDepoyuSilerVeDepodaTokenYok) {
  depo_bekle();
  const std::filesystem::path dosya = depo::depo_yolu(depo::depo_dizini(), DEMO);
  ASSERT_TRUE(std::filesystem::exists(dosya));
  EXPECT_EQ(std::filesystem::status(dosya).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const auto yenileme = app::api(pencere())->yenileme();
  const auto erisim = app::api(pencere())->erisim();
  ASSERT_TRUE(yenileme && erisim);
  for (const char* ek : {"", "-wal"}) {
    gchar* veri = nullptr;
    gsize boy = 0;
    ASSERT_TRUE(g_file_get_contents((dosya.string() + ek).c_str(), &veri, &boy, nullptr)) << ek;
    const std::string icerik(veri, boy);
    g_free(veri);
    EXPECT_EQ(icerik.find(*yenileme), std::string::npos) << ek;
    EXPECT_EQ(icerik.find(*erisim), std::string::npos) << ek;
  }
  gtk_widget_activate_action(GTK_WIDGET(pencere()), "win.cikis", nullptr);
  ASSERT_TRUE(giris_sayfasi_gelsin());
  ASSERT_TRUE(arkaplan_bosalsin());
  ASSERT_TRUE(bekle_ki([&] { return !std::filesystem::exists(dosya); }, 15000));
  // The other account signs in and starts with a store of its own.
  giris_yap(IKI, IKI_SIFRE);
  ASSERT_TRUE(bekle_ki(
      [this] { return giris_sayfasi() && gtk_widget_get_visible(GTK_WIDGET(giris::parcalar(giris_sayfasi()).kod)); },
      15000));
  yaz(giris::parcalar(giris_sayfasi()).kod, "123456");
  tikla(giris::parcalar(giris_sayfasi()).dugme);
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(liste_gelsin());
  depo_bekle();
  EXPECT_FALSE(std::filesystem::exists(dosya));
  EXPECT_TRUE(std::filesystem::exists(depo::depo_yolu(depo::depo_dizini(), IKI)));
}

}  // namespace

namespace {

class CevrimdisiEkranTesti : public CevrimdisiTesti {
 protected:
  void SetUp() override {
    animasyonsuz();
    CevrimdisiTesti::SetUp();
  }
  void cek(const std::string& ad) { ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, ad); }
};

// Pictures of the mailbox from the store with its banner, and of the page
// of a message not available offline, wide and narrow, light and dark.
TEST_F(CevrimdisiEkranTesti, CevrimdisiKutuVeKayitliOlmayanIleti) {
  const Json okunmayan = sunucu_->yeni_posta(
      DEMO, {{"from", "Selin Koç <selin@ornek.example>"}, {"subject", "Yolda okunmayan"}, {"body", "Merhaba."}});
  eylem("yenile");
  ASSERT_TRUE(bekle_ki([&] { return satir(okunmayan) != nullptr; }, 15000));
  sunucu_->durdur();
  yeniden_basla();
  ASSERT_TRUE(bekle_ki([this] { return bant() == posta::CEVRIMDISI_YAZISI && parcalar_bitti(); }, 15000));
  boyutla(1280, 820);
  cek("cevrimdisi-1280");
  satir_tikla(okunmayan);
  ASSERT_TRUE(bekle_ki([this] { return durum_basligi() == posta::YOK_BASLIGI; }, 15000));
  cek("cevrimdisi-kayitsiz-1280");
  boyutla(360, 720);
  cek("cevrimdisi-kayitsiz-360");
  adw_navigation_split_view_set_show_content(d().ic, FALSE);
  cek("cevrimdisi-360");
  sunucu_ac();
}

}  // namespace

namespace {

// A start from the store, then the service's refresh with the same mail: the
// rows drawn from the store stay (the same widgets), and so does the focus.
TEST_F(CevrimdisiTesti, KayittanAcilistaYenilemeSatirlariVeOdagiKorur) {
  depo_bekle();
  // Each answer comes late enough for the store's rows to be seen first.
  sunucu_->ag_gecikmesi(std::chrono::milliseconds(200));
  sunucu_->istekleri_sil();
  yeniden_basla();
  ASSERT_TRUE(bekle_ki([this] { return parcalar_bitti(); }, 15000));
  const std::vector<PostaSatiri*> once = satirlar();
  ASSERT_FALSE(once.empty());
  gtk_widget_grab_focus(GTK_WIDGET(once[2]));
  ASSERT_TRUE(istek_gelsin("/mail/messages", 0));
  ASSERT_TRUE(arkaplan_bosalsin());
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(satirlar(), once);
  EXPECT_EQ(gtk_root_get_focus(GTK_ROOT(pencere())), GTK_WIDGET(once[2]));
  sunucu_->ag_gecikmesi(std::chrono::milliseconds(0));
}

}  // namespace

namespace {

// A store that cannot be written (its folder cannot be made: a file stands
// in its place): the mailbox works from the service as before, and one
// toast says the mail is not kept, however many writes are refused.
TEST_F(CevrimdisiTesti, YazilamayanDepoBirKezSoylenir) {
  const std::string yazi = "Yerel depoya yazılamadı; iletilerin bu bilgisayarda saklanmıyor.";
  depo_bekle();
  UygulamaTesti::TearDown();
  ASSERT_TRUE(arkaplan_bosalsin());
  std::filesystem::remove_all(depo::depo_dizini());
  std::filesystem::create_directories(depo::depo_dizini().parent_path());
  { std::ofstream(depo::depo_dizini()) << "bir dosya"; }
  UygulamaTesti::SetUp();
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(liste_gelsin());
  EXPECT_TRUE(toast_goruldu(yazi));
  eylem("yenile");
  ASSERT_TRUE(liste_gelsin());
  ASSERT_TRUE(arkaplan_bosalsin());
  depo_bekle();
  EXPECT_EQ(std::count(toastlar().begin(), toastlar().end(), yazi), 1);
  EXPECT_FALSE(satirlar().empty());
  std::filesystem::remove(depo::depo_dizini());
}

}  // namespace
