// The outbox: "Gönder" while the client knows it is offline, or failing for
// lack of a connection before the request went out, closes the dialog and
// keeps the message in "Giden kutusu" (in the account's store); it is sent
// exactly once, in order, when the service answers again. One whose send was
// reset after the service stored it is never sent again by itself: it is
// marked "Gönderilmiş olabilir" until the user sends it again. Against the
// stand-in over loopback, with the real store file and the real widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/ortak/dongu.hpp"
#include "tests/ortak/pencere.hpp"
#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/api/ekler.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"
#include "vardelin_masaustu/posta/giden_kutusu.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

class GidenTesti : public PostaTesti {
 protected:
  posta::GidenKutusu& gk() { return *d().giden; }
  YazPenceresi* dialog() {
    GtkWidget* w = bul(GTK_WIDGET(pencere()), VARDELIN_TYPE_YAZ_PENCERESI);
    return w ? VARDELIN_YAZ_PENCERESI(w) : nullptr;
  }
  // Writes a message in a new compose dialog, with the file `ek` attached
  // when given, and presses "Gönder"; answers whether the dialog closed.
  bool yazip_gonder(const std::string& konu, const std::filesystem::path& ek = {}) {
    eylem("yaz");
    YazPenceresi* p = nullptr;
    if (!bekle_ki([&] { return (p = dialog()) != nullptr; })) return false;
    const auto parca = yaz::parcalar(p);
    gtk_editable_set_text(GTK_EDITABLE(parca.kime), "Ali <ali@ornek.example>");
    gtk_editable_set_text(GTK_EDITABLE(parca.konu), konu.c_str());
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(parca.govde), "Yolda yazıldı.", -1);
    if (!ek.empty() && !yaz::_ek_ekle(p, ek)) return false;
    auto guclu = gobj::Ref<YazPenceresi>::paylas(p);
    yaz::gonder_(p);
    return bekle_ki([&] { return yaz::kapali(guclu.get()); });
  }
  bool satir_gorunur() { return gtk_widget_get_visible(GTK_WIDGET(gk().klasor_satiri)); }
  std::string sayac() { return gtk_label_get_text(gk().sayac); }
  // The label of a row of the outbox page by its part's name.
  static GtkLabel* parca_yazisi(GtkWidget* w, const char* ad) {
    if (GTK_IS_LABEL(w) && std::string_view(gtk_widget_get_name(w)) == ad) return GTK_LABEL(w);
    for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
      if (GtkLabel* l = parca_yazisi(c, ad)) return l;
    return nullptr;
  }
  // The recipients and the state of each row of the outbox page.
  std::vector<std::string> durumlar() {
    std::vector<std::string> v;
    for (GtkWidget* r = gtk_widget_get_first_child(GTK_WIDGET(gk().liste)); r; r = gtk_widget_get_next_sibling(r)) {
      GtkLabel* kime = parca_yazisi(r, "giden-kime");
      GtkLabel* hal = parca_yazisi(r, "giden-durum");
      if (kime && hal) v.push_back(std::string(gtk_label_get_text(kime)) + "\n" + gtk_label_get_text(hal));
    }
    return v;
  }
  // Written offline, then sent with the service storing it and the
  // connection reset before its answer: the outbox marks it "may have gone",
  // with the list loaded again.
  void gitmis_olabilir(const std::string& konu) {
    sunucu_->durdur();
    ASSERT_TRUE(yazip_gonder(konu));
    sunucu_->sadece("/mail/send");
    sunucu_->isleyip_sifirla();
    sunucu_ac();
    posta::yukle(posta_sayfasi(), true);
    ASSERT_TRUE(bekle_ki([this] { return !durumlar().empty() && durumlar()[0].ends_with(api::GONDERILMIS_OLABILIR); }));
    ASSERT_TRUE(liste_gelsin());
  }
  AdwAlertDialog* soru() {
    AdwDialog* dl = adw_application_window_get_visible_dialog(ADW_APPLICATION_WINDOW(pencere()));
    return dl && ADW_IS_ALERT_DIALOG(dl) ? ADW_ALERT_DIALOG(dl) : nullptr;
  }
  GtkButton* dugme(const char* etiket) {
    std::function<GtkWidget*(GtkWidget*)> ara = [&](GtkWidget* w) -> GtkWidget* {
      if (GTK_IS_BUTTON(w) && gtk_button_get_label(GTK_BUTTON(w)) &&
          std::string(gtk_button_get_label(GTK_BUTTON(w))) == etiket)
        return w;
      for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
        if (GtkWidget* b = ara(c)) return b;
      return nullptr;
    };
    GtkWidget* b = ara(GTK_WIDGET(gk().liste));
    return b ? GTK_BUTTON(b) : nullptr;
  }
  // The store's outbox, read on its own thread after the writes given before.
  std::vector<Json> depodaki() {
    return depoda([](depo::Depo& dp) {
      std::vector<Json> r;
      for (auto& [_, j] : dp.gidenler()) r.push_back(j);
      return r;
    });
  }
  // How many mails the store counts as written to `adres`.
  int yazilan(const std::string& adres) {
    return depoda([adres](depo::Depo& dp) {
      for (const auto& kisi : dp.kisiler())
        if (kisi.adres == adres) return kisi.yazilan;
      return 0;
    });
  }
  std::vector<std::string> gonderilen_konular() {
    std::vector<std::string> v;
    for (const auto& i : istekler("/mail/send")) v.push_back(Json::parse(i.govde).value("subject", ""));
    return v;
  }
};

// One message that failed for lack of a connection before its request went
// out, one written while the client knew it was offline: both wait in the
// outbox, kept in the store, and go once each, in order, when the service
// is back; then the outbox is gone from the folders.
TEST_F(GidenTesti, BaglantiGelinceBirKezSiraylaGider) {
  EXPECT_FALSE(satir_gorunur()) << "empty: not shown";
  const std::size_t gonderilmis = sunucu_->kutu(DEMO).at("Sent").size();
  sunucu_->durdur();
  sunucu_->istekleri_sil();
  ASSERT_TRUE(yazip_gonder("Birinci"));
  EXPECT_TRUE(toast_goruldu("İleti giden kutusuna kondu; bağlantı gelince gönderilecek."));
  EXPECT_TRUE(satir_gorunur());
  EXPECT_EQ(sayac(), "1");
  posta::yukle(posta_sayfasi(), true);
  ASSERT_TRUE(bekle_ki([this] { return bant() == posta::CEVRIMDISI_YAZISI; })) << bant();
  ASSERT_TRUE(yazip_gonder("İkinci"));
  EXPECT_EQ(sayac(), "2");
  const auto kayitli = depodaki();
  ASSERT_EQ(kayitli.size(), 2u);
  EXPECT_EQ(kayitli[1]["ileti"]["konu"], "İkinci");
  EXPECT_EQ(kayitli[1]["durum"], "bekliyor");

  // The outbox shows them, each waiting.
  g_signal_emit_by_name(kp().klasor_listesi, "row-activated", gk().klasor_satiri);
  EXPECT_EQ(yigin(), posta::GIDEN_KUTUSU);
  EXPECT_EQ(durumlar(),
            (std::vector<std::string>{"Kime: Ali <ali@ornek.example>\n" + std::string(api::GONDERILMEYI_BEKLIYOR),
                                      "Kime: Ali <ali@ornek.example>\n" + std::string(api::GONDERILMEYI_BEKLIYOR)}));

  sunucu_ac();
  bant_tikla();
  ASSERT_TRUE(bekle_ki([this] { return !satir_gorunur(); }));
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(gonderilen_konular(), (std::vector<std::string>{"Birinci", "İkinci"}));
  EXPECT_EQ(sunucu_->kutu(DEMO).at("Sent").size(), gonderilmis + 2);
  EXPECT_TRUE(depodaki().empty());
  EXPECT_EQ(yazilan("ali@ornek.example"), 2) << "counted for completion, as sends from the dialog are";
  EXPECT_EQ(yigin() == posta::GIDEN_KUTUSU, false) << "emptied: the inbox took its place";
}

// An attachment of a message in the outbox goes only while its path still
// names the file attached: one replaced meanwhile by a link to a private
// key, or rewritten, is refused with a reason and nothing of it is sent; an
// attachment left as it was goes.
TEST_F(GidenTesti, YeriDegisenEkGonderilmez) {
  const std::filesystem::path kok = std::filesystem::path(g_get_home_dir()) / "ekler";
  std::filesystem::create_directories(kok);
  auto yaz_dosya = [](const std::filesystem::path& y, const std::string& icerik) {
    std::ofstream(y, std::ios::binary | std::ios::trunc) << icerik;
  };
  yaz_dosya(kok / "rapor.txt", "Üç aylık rapor");
  yaz_dosya(kok / "not.txt", "Kısa not");
  yaz_dosya(kok / "kalan.txt", "Olduğu gibi kalan ek");
  yaz_dosya(kok / "id_ed25519", "-----BEGIN OPENSSH PRIVATE KEY-----");
  sunucu_->durdur();
  sunucu_->istekleri_sil();
  ASSERT_TRUE(yazip_gonder("Bağlı", kok / "rapor.txt"));
  ASSERT_TRUE(yazip_gonder("Yeniden yazılmış", kok / "not.txt"));
  ASSERT_TRUE(yazip_gonder("Kalan", kok / "kalan.txt"));
  ASSERT_EQ(depodaki().size(), 3u);  // written, with what each attachment was
  std::filesystem::remove(kok / "rapor.txt");
  std::filesystem::create_symlink(kok / "id_ed25519", kok / "rapor.txt");
  yaz_dosya(kok / "not.txt", "Başka bir içerik, uzunluğu da başka");

  sunucu_ac();
  bant_tikla();
  ASSERT_TRUE(bekle_ki([this] { return gonderilen_konular() == std::vector<std::string>{"Kalan"}; }));
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(gonderilen_konular(), std::vector<std::string>{"Kalan"});
  for (const auto& i : istekler("/mail/send"))
    EXPECT_EQ(i.govde.find(api::base64("-----BEGIN OPENSSH PRIVATE KEY-----")), std::string::npos);
  g_signal_emit_by_name(kp().klasor_listesi, "row-activated", gk().klasor_satiri);
  const auto v = durumlar();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NE(v[0].find(api::ek_degisti_yazisi(kok / "rapor.txt")), std::string::npos) << v[0];
  EXPECT_NE(v[1].find(api::ek_degisti_yazisi(kok / "not.txt")), std::string::npos) << v[1];
}

// The service stores the message and the connection is reset before its
// answer: the message stays marked "may have gone" and is not sent again,
// not by a later answer of the service and not after a restart; "Yine
// gönder" sends it once more.
TEST_F(GidenTesti, BelirsizGonderimKendiligindenTekrarlanmaz) {
  const std::size_t gonderilmis = sunucu_->kutu(DEMO).at("Sent").size();
  sunucu_->durdur();
  sunucu_->istekleri_sil();
  ASSERT_TRUE(yazip_gonder("Belki gitti"));
  sunucu_->sadece("/mail/send");
  sunucu_->isleyip_sifirla();
  sunucu_ac();
  posta::yukle(posta_sayfasi(), true);  // the service answers: the outbox goes
  ASSERT_TRUE(bekle_ki([this] { return !durumlar().empty() && durumlar()[0].ends_with(api::GONDERILMIS_OLABILIR); }))
      << (durumlar().empty() ? "" : durumlar()[0]);
  EXPECT_TRUE(toast_goruldu(
      "Giden kutusundaki ileti gönderilmiş olabilir; “Gönderilenler” klasörüne bakıp gerekirse yine gönder."));
  EXPECT_EQ(sunucu_->kutu(DEMO).at("Sent").size(), gonderilmis + 1) << "the service has it";
  ASSERT_EQ(istekler("/mail/send").size(), 1u);

  posta::yukle(posta_sayfasi(), true);
  ASSERT_TRUE(liste_gelsin());
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(istekler("/mail/send").size(), 1u) << "never again by itself";
  ASSERT_TRUE(arkaplan_bosalsin());
  yeniden_ac();
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(liste_gelsin());
  ASSERT_TRUE(bekle_ki([this] { return satir_gorunur(); }));
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(istekler("/mail/send").size(), 1u) << "nor after a restart";
  ASSERT_EQ(depodaki().size(), 1u);
  EXPECT_EQ(depodaki()[0]["durum"], "belirsiz");

  // The warning stands out, and the resend is a plain button that asks
  // first, the safe answer being the default: Escape or Enter keeps it.
  GtkLabel* uyari = parca_yazisi(gtk_widget_get_first_child(GTK_WIDGET(gk().liste)), "giden-durum");
  ASSERT_NE(uyari, nullptr);
  EXPECT_TRUE(gtk_widget_has_css_class(GTK_WIDGET(uyari), "warning"));
  EXPECT_TRUE(gtk_widget_has_css_class(GTK_WIDGET(uyari), "heading"));
  GtkButton* yine = dugme("Yine gönder");
  ASSERT_NE(yine, nullptr);
  EXPECT_FALSE(gtk_widget_has_css_class(GTK_WIDGET(yine), "suggested-action"));
  ASSERT_NE(dugme("Sil"), nullptr);
  for (const char* yanit : {"vazgec", "gonder"}) {
    g_signal_emit_by_name(yine, "clicked");
    AdwAlertDialog* sor = nullptr;
    ASSERT_TRUE(bekle_ki([&] { return (sor = soru()) != nullptr; }));
    EXPECT_STREQ(adw_alert_dialog_get_body(sor), posta::YINE_GONDER_SORUSU);
    EXPECT_STREQ(adw_alert_dialog_get_default_response(sor), "vazgec");
    EXPECT_STREQ(adw_alert_dialog_get_close_response(sor), "vazgec");
    EXPECT_EQ(istekler("/mail/send").size(), 1u) << "nothing goes before the answer";
    GtkWidget* secim = dugme_bul(GTK_WIDGET(sor), std::string_view(yanit) == "gonder" ? "Yine gönder" : "Vazgeç");
    ASSERT_NE(secim, nullptr);
    g_signal_emit_by_name(secim, "clicked");
    ASSERT_TRUE(bekle_ki([&] { return soru() == nullptr; }));
    if (std::string_view(yanit) == "vazgec") {
      ASSERT_TRUE(arkaplan_bosalsin());
      EXPECT_EQ(istekler("/mail/send").size(), 1u) << "Vazgeç sends nothing";
      EXPECT_TRUE(satir_gorunur());
    }
  }
  ASSERT_TRUE(bekle_ki([this] { return !satir_gorunur(); }));
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(istekler("/mail/send").size(), 2u);
  EXPECT_TRUE(depodaki().empty());
}

// A message waiting in the outbox opens in the compose dialog to be changed;
// it leaves the outbox, and pressing "Gönder" while still offline puts the
// changed message back.
TEST_F(GidenTesti, AcilipDegistirilir) {
  sunucu_->durdur();
  ASSERT_TRUE(yazip_gonder("Taslak gibi"));
  posta::yukle(posta_sayfasi(), true);
  ASSERT_TRUE(bekle_ki([this] { return !bant().empty(); }));
  g_signal_emit_by_name(kp().klasor_listesi, "row-activated", gk().klasor_satiri);
  GtkWidget* satir = gtk_widget_get_first_child(GTK_WIDGET(gk().liste));
  ASSERT_TRUE(satir && GTK_IS_LIST_BOX_ROW(satir));
  g_signal_emit_by_name(satir, "activate");
  YazPenceresi* p = nullptr;
  ASSERT_TRUE(bekle_ki([&] { return (p = dialog()) != nullptr; }));
  auto parca = yaz::parcalar(p);
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(parca.konu)), "Taslak gibi");
  EXPECT_EQ(yaz::_metin(p), "Yolda yazıldı.");
  EXPECT_FALSE(satir_gorunur()) << "taken out while it is being changed";
  gtk_editable_set_text(GTK_EDITABLE(parca.konu), "Değişti");
  auto guclu = gobj::Ref<YazPenceresi>::paylas(p);
  yaz::gonder_(p);
  ASSERT_TRUE(bekle_ki([&] { return yaz::kapali(guclu.get()); }));
  EXPECT_EQ(sayac(), "1");
  ASSERT_EQ(depodaki().size(), 1u);
  EXPECT_EQ(depodaki()[0]["ileti"]["konu"], "Değişti");
  EXPECT_TRUE(istekler("/mail/send").empty());
  sunucu_ac();
}

// A message that went to the outbox because its send found no connection
// (the page did not know it was offline) goes as soon as the service
// answers anything again, or the system reports the network back: not at
// the next periodic refresh.
TEST_F(GidenTesti, HizmetYanitlayincaHemenGider) {
  const struct {
    const char* konu;
    std::function<void()> tetik;
  } durumlar[] = {
      {"Bir ileti açılınca",
       [this] {
         // One never opened: its body comes from the service.
         satir_tikla((*posta::liste_ozetleri(posta_sayfasi()).back())["id"]);
         ASSERT_TRUE(istek_gelsin("/mail/message", 0));
       }},
      {"Aramadan sonra",
       [this] {
         eylem("ara");
         arama_yap("toplantı");
       }},
      {"Ağ gelince", [] { g_signal_emit_by_name(g_network_monitor_get_default(), "network-changed", TRUE); }},
      {"Başka bir iletiden önce", [this] { ASSERT_TRUE(yazip_gonder("Sonraki")); }},
  };
  for (const auto& d : durumlar) {
    sunucu_->durdur();
    ASSERT_TRUE(yazip_gonder(d.konu)) << d.konu;
    ASSERT_TRUE(satir_gorunur()) << d.konu;
    EXPECT_TRUE(bant().empty()) << "the send alone does not tell the page: " << d.konu;
    sunucu_ac();
    sunucu_->istekleri_sil();
    d.tetik();
    EXPECT_TRUE(bekle_ki([&] {
      const auto v = gonderilen_konular();
      return std::find(v.begin(), v.end(), d.konu) != v.end();
    })) << d.konu;
    EXPECT_TRUE(bekle_ki([this] { return !satir_gorunur(); })) << d.konu;
    ASSERT_TRUE(arkaplan_bosalsin());
    if (gtk_search_bar_get_search_mode(arama_cubugu())) gtk_search_bar_set_search_mode(arama_cubugu(), FALSE);
  }
}

// With the outbox shown there is nothing to search: Ctrl+F is off, and
// text typed into the search bar all the same asks neither the store nor
// the service (which has no such folder), so the outbox page stays.
TEST_F(GidenTesti, AramaGidenKutusundaBirSeySormaz) {
  // Marked "may have gone": it stays in the outbox with the service back.
  ASSERT_NO_FATAL_FAILURE(gitmis_olabilir("Belki gitti"));
  g_signal_emit_by_name(kp().klasor_listesi, "row-activated", gk().klasor_satiri);
  ASSERT_EQ(yigin(), posta::GIDEN_KUTUSU);
  EXPECT_FALSE(eylem_etkin("ara"));
  const std::size_t toast_sayisi = toastlar().size();
  sunucu_->istekleri_sil();
  gtk_search_bar_set_search_mode(arama_cubugu(), TRUE);
  arama_yap("rapor");
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_TRUE(istekler("/mail/search").empty());
  EXPECT_EQ(yigin(), posta::GIDEN_KUTUSU);
  EXPECT_EQ(toastlar().size(), toast_sayisi) << toastlar().back();
  // Back in a folder, the search works as before.
  klasor_tikla("INBOX");
  ASSERT_TRUE(liste_gelsin());
  EXPECT_TRUE(eylem_etkin("ara"));
  eylem("ara");
  arama_yap("rapor");
  EXPECT_TRUE(istek_gelsin("/mail/search", 0));
}

class GidenEkranTesti : public GidenTesti {
 protected:
  void SetUp() override {
    animasyonsuz();
    GidenTesti::SetUp();
  }
};

// Pictures of the outbox with a message waiting and one that may have gone,
// light and dark.
TEST_F(GidenEkranTesti, GidenKutusu) {
  ASSERT_NO_FATAL_FAILURE(gitmis_olabilir("Belki gitti"));
  sunucu_->durdur();
  posta::yukle(posta_sayfasi(), true);
  ASSERT_TRUE(bekle_ki([this] { return bant() == posta::CEVRIMDISI_YAZISI; }));
  ASSERT_TRUE(yazip_gonder("Yarınki toplantı için notlar"));
  gtk_list_box_select_row(kp().klasor_listesi, gk().klasor_satiri);  // as a click leaves it
  g_signal_emit_by_name(kp().klasor_listesi, "row-activated", gk().klasor_satiri);
  ASSERT_EQ(durumlar().size(), 2u);
  boyutla(1280, 820);
  ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, "giden-kutusu-1280");
  boyutla(360, 720);
  ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, "giden-kutusu-360");
  // At 360 px each row keeps its subject, its recipient and its state on a
  // line each, cut at the end rather than wrapped (an address is never
  // broken), and the buttons on one more.
  for (GtkWidget* r = gtk_widget_get_first_child(GTK_WIDGET(gk().liste)); r; r = gtk_widget_get_next_sibling(r)) {
    for (const char* ad : {"giden-konu", "giden-kime", "giden-durum"}) {
      GtkLabel* l = parca_yazisi(r, ad);
      ASSERT_NE(l, nullptr) << ad;
      EXPECT_EQ(pango_layout_get_line_count(gtk_label_get_layout(l)), 1) << ad << ": " << gtk_label_get_text(l);
    }
    EXPECT_LE(gtk_widget_get_height(r), 140) << "four lines at most";
  }
  sunucu_ac();
}

}  // namespace

// Signing out removes the account's store, and the outbox with it: with
// mail the service never got, the user is asked first. "Vazgeç" keeps the
// session, the outbox and its file; "Çıkış yap" signs out.
TEST_F(GidenTesti, CikisGonderilmemisiSorar) {
  sunucu_->durdur();
  ASSERT_TRUE(yazip_gonder("Bekleyen"));
  ASSERT_EQ(depodaki().size(), 1u);
  auto soru = [this]() -> AdwAlertDialog* {
    AdwDialog* dl = adw_application_window_get_visible_dialog(ADW_APPLICATION_WINDOW(pencere()));
    return dl && ADW_IS_ALERT_DIALOG(dl) ? ADW_ALERT_DIALOG(dl) : nullptr;
  };
  for (const char* yanit : {"Vazgeç", "Çıkış yap"}) {
    gtk_widget_activate_action(GTK_WIDGET(pencere()), "win.cikis", nullptr);
    AdwAlertDialog* s = nullptr;
    ASSERT_TRUE(bekle_ki([&] { return (s = soru()) != nullptr; })) << yanit;
    EXPECT_NE(std::string(adw_alert_dialog_get_body(s)).find("gönderilmemiş 1 ileti"), std::string::npos)
        << adw_alert_dialog_get_body(s);
    EXPECT_STREQ(adw_alert_dialog_get_default_response(s), "vazgec");
    EXPECT_EQ(giris_sayfasi(), nullptr) << "nothing is signed out before the answer";
    GtkWidget* dugme = dugme_bul(GTK_WIDGET(s), yanit);
    ASSERT_NE(dugme, nullptr) << yanit;
    g_signal_emit_by_name(dugme, "clicked");
    ASSERT_TRUE(bekle_ki([&] { return soru() == nullptr; }));
    if (std::string_view(yanit) == "Vazgeç") {
      EXPECT_EQ(giris_sayfasi(), nullptr);
      EXPECT_EQ(depodaki().size(), 1u) << "the outbox is kept";
    }
  }
  ASSERT_TRUE(giris_sayfasi_gelsin());
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_FALSE(std::filesystem::exists(depo::depo_yolu(depo::depo_dizini(), DEMO)));
}

namespace {

GtkLabel* yazisi_olan(GtkWidget* w, const std::string& yazi) {
  if (GTK_IS_LABEL(w) && gtk_widget_get_mapped(w) && yazi == gtk_label_get_text(GTK_LABEL(w))) return GTK_LABEL(w);
  for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c))
    if (GtkLabel* l = yazisi_olan(c, yazi)) return l;
  return nullptr;
}

// On a narrow window the toast that says where the message went is read
// whole: it wraps rather than cutting its end.
TEST_F(GidenEkranTesti, DarPenceredeToastKesilmez) {
  boyutla(360, 640);
  sunucu_->durdur();
  const std::string yazi = "İleti giden kutusuna kondu; bağlantı gelince gönderilecek.";
  ASSERT_TRUE(yazip_gonder("Dar"));
  GtkLabel* l = nullptr;
  ASSERT_TRUE(bekle_ki([&] { return (l = yazisi_olan(GTK_WIDGET(app::toasts(pencere())), yazi)) != nullptr; }));
  ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(l)));
  EXPECT_FALSE(pango_layout_is_ellipsized(gtk_label_get_layout(l)));
  graphene_rect_t r;
  ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(l), GTK_WIDGET(pencere()), &r));
  EXPECT_LE(r.origin.x + r.size.width, gtk_widget_get_width(GTK_WIDGET(pencere())));
  ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, "giden-toastu-360");
  sunucu_ac();
}

}  // namespace
