// Counters, window title and quota: what the statistics and quota answers
// show, and what a failure of either leaves alone.
#include <gtest/gtest.h>

#include <string>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/posta/islem_kuyrugu.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

class YanBilgiTesti : public PostaTesti {
 protected:
  std::string sayac(const char* klasor) { return gtk_label_get_text(kp().sayaclar.at(klasor)); }
  std::string baslik() { return gtk_window_get_title(GTK_WINDOW(pencere())); }
  double kota() { return gtk_level_bar_get_value(kp().kota_cubuk); }
  std::string kota_yazi() { return gtk_label_get_text(kp().kota_yazi); }
  // One refresh of the side information, waiting for both of its requests.
  void yan_bilgi_bekle(bool kota_istegi = true) {
    const std::size_t once = sunucu_->istekler().size();
    posta::yan_bilgi(posta_sayfasi());
    ASSERT_TRUE(bekle_ki([&] { return sunucu_->istekler().size() >= once + (kota_istegi ? 2 : 1); }));
    ASSERT_TRUE(arkaplan_bosalsin());  // and the page has had the answers
  }
};

TEST_F(YanBilgiTesti, IlkAcilistaSunucununSayilari) {
  int okunmamis = 0, yildizli = 0;
  const Json kutu = sunucu_->kutu(DEMO);
  for (auto& [klasor, mesajlar] : kutu.items())
    for (const Json& m : mesajlar) {
      if (klasor == "INBOX" && m.value("seen", true) == false) ++okunmamis;
      if (klasor != "Trash" && m.value("flagged", false)) ++yildizli;
    }
  ASSERT_GT(okunmamis, 0);
  EXPECT_EQ(sayac("INBOX"), std::to_string(okunmamis));
  EXPECT_EQ(sayac("STARRED"), std::to_string(yildizli));
  EXPECT_EQ(baslik(), "(" + std::to_string(okunmamis) + ") Vardelin");
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(kp().kota_cubuk)));
  EXPECT_FALSE(kota_yazi().empty());
  // The other five folders never get a counter.
  for (const char* k : {"Sent", "Drafts", "Archive", "Junk", "Trash"}) EXPECT_EQ(sayac(k), "") << k;

  // New unread mail: the counter follows the mailbox.
  sunucu_->yeni_posta(DEMO, {{"from", "Yeni <y@x.example>"}, {"subject", "Yeni"}, {"seen", false}});
  yan_bilgi_bekle();
  EXPECT_EQ(sayac("INBOX"), std::to_string(okunmamis + 1));
}

// An archive held by its undo toast shows in the counters at once, as in the
// list: the inbox count drops while the toast is up, "Geri al" brings it
// back, and once the archive went the service's count says the same.
TEST_F(YanBilgiTesti, GeriAlmaToastindaSayaclarListeyiIzler) {
  const Json kimlik = 1041;  // unread, not starred
  const std::size_t kota = istekler("/mail/quota").size();
  satir_tikla(kimlik);                             // opening marks it read...
  ASSERT_TRUE(istek_gelsin("/mail/quota", kota));  // the counters asked for once the message came
  ASSERT_TRUE(arkaplan_bosalsin());
  const std::size_t istatistik = istekler("/mail/quota").size();
  eylem("okunmadi");  // ...and it is unread again
  ASSERT_TRUE(istek_gelsin("/mail/quota", istatistik));
  ASSERT_TRUE(arkaplan_bosalsin());
  const int once = std::stoi(sayac("INBOX"));
  const std::string yildiz = sayac("STARRED");

  eylem("arsivle");
  ASSERT_EQ(satir(kimlik), nullptr);
  EXPECT_EQ(sayac("INBOX"), std::to_string(once - 1)) << "while the toast is up";
  EXPECT_EQ(baslik(), "(" + std::to_string(once - 1) + ") Vardelin");
  EXPECT_EQ(sayac("STARRED"), yildiz);
  // Back, and open again: read, as the list shows it.
  posta::_geri_al(posta_sayfasi());
  ASSERT_NE(satir(kimlik), nullptr);
  const bool okunmamis = gtk_widget_has_css_class(GTK_WIDGET(satir(kimlik)), "okunmamis");
  EXPECT_EQ(sayac("INBOX"), std::to_string(okunmamis ? once : once - 1));

  eylem("arsivle");
  EXPECT_EQ(sayac("INBOX"), std::to_string(once - 1));
  const std::size_t arsiv = istekler("/mail/bulk-archive").size();
  const std::size_t sonra = istekler("/mail/stats").size();
  posta::islemleri_birak(posta_sayfasi());
  ASSERT_TRUE(istek_gelsin("/mail/bulk-archive", arsiv));
  ASSERT_TRUE(istek_gelsin("/mail/stats", sonra));
  // The service's own count, once its statistics are in, is the one shown.
  const auto servisteki = [&] {
    int n = 0;
    const Json kutu = sunucu_->kutu(DEMO);
    for (const Json& m : kutu.at("INBOX")) n += m.value("seen", true) ? 0 : 1;
    return std::to_string(n);
  };
  ASSERT_TRUE(arkaplan_bosalsin());
  ASSERT_TRUE(bekle_ki([&] { return sayac("INBOX") == servisteki(); })) << sayac("INBOX") << " " << servisteki();
  EXPECT_EQ(servisteki(), std::to_string(once - 1));
}

TEST_F(YanBilgiTesti, KullanicininYenilemesiSayaclariDaYeniler) {
  const std::string beklenen = std::to_string(std::stoi(sayac("INBOX")) + 1);
  sunucu_->yeni_posta(DEMO, {{"from", "Yeni <y@x.example>"}, {"subject", "Yeni"}, {"seen", false}});
  const std::size_t istatistik = istekler("/mail/stats").size(), kota = istekler("/mail/quota").size();
  eylem("yenile");  // F5, Ctrl+R and the refresh button
  ASSERT_TRUE(istek_gelsin("/mail/stats", istatistik));
  ASSERT_TRUE(istek_gelsin("/mail/quota", kota));
  ASSERT_TRUE(liste_gelsin());
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(sayac("INBOX"), beklenen);
  EXPECT_EQ(baslik(), "(" + beklenen + ") Vardelin");
}

TEST_F(YanBilgiTesti, IstatistikCevaplari) {
  const struct {
    const char* cevap;
    const char *gelen, *yildizli, *baslik;
  } durumlar[] = {
      {R"({"inbox_unread": 5, "starred_count": 2})", "5", "2", "(5) Vardelin"},
      {R"({"inbox_unread": 0, "starred_count": 0})", "", "", "Vardelin"},
      {R"({"inbox_unread": null, "starred_count": ""})", "", "", "Vardelin"},
      {R"({"inbox_unread": "7"})", "7", "", "(7) Vardelin"},
      {R"({})", "", "", "Vardelin"},
      {R"([1, 2])", "", "", "Vardelin"},
  };
  // The rounds share one page, so a row also proves that old values go: after "5" and "2", the
  // zeros must empty both counters. The loop's `d` hides the fixture's `d()` here, but the getters
  // still use the latter.
  for (const auto& d : durumlar) {
    sunucu_->cevap(200, d.cevap);
    yan_bilgi_bekle();
    EXPECT_EQ(sayac("INBOX"), d.gelen) << d.cevap;
    EXPECT_EQ(sayac("STARRED"), d.yildizli) << d.cevap;
    EXPECT_EQ(baslik(), d.baslik) << d.cevap;
  }
}

TEST_F(YanBilgiTesti, KotaCevaplari) {
  const struct {
    const char* cevap;
    double deger;
    const char* yazi;
  } durumlar[] = {
      {R"({"percent": 42.5, "display": "2,1 GB / 5 GB"})", 42.5, "2,1 GB / 5 GB"},
      {R"({"percent": 130, "display": "Dolu"})", 100, "Dolu"},
      {R"({"percent": null})", 0, ""},
      {R"({"percent": -4, "display": 3})", 0, ""},
  };
  for (const auto& d : durumlar) {
    sunucu_->gecikme(std::chrono::milliseconds(0));  // the statistics
    sunucu_->cevap(200, d.cevap);                    // the quota
    yan_bilgi_bekle();
    EXPECT_DOUBLE_EQ(kota(), d.deger) << d.cevap;
    EXPECT_EQ(kota_yazi(), d.yazi) << d.cevap;
  }
  // An empty quota record changes nothing.
  sunucu_->gecikme(std::chrono::milliseconds(0));
  sunucu_->cevap(200, "{}");
  yan_bilgi_bekle();
  EXPECT_DOUBLE_EQ(kota(), 0);
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(kp().kota_yazi)));
}

TEST_F(YanBilgiTesti, KotaHatasiEskiKotayiBirakirSayaclarGuncellenir) {
  const double once = kota();
  const std::string yazi_once = kota_yazi();
  // The order matters: this answer goes to the statistics and the 500 to the quota.
  sunucu_->cevap(200, R"({"inbox_unread": 9, "starred_count": 1})");
  sunucu_->cevap(500, R"({"detail": "Kota yok"})");
  yan_bilgi_bekle();
  EXPECT_EQ(sayac("INBOX"), "9");
  EXPECT_EQ(baslik(), "(9) Vardelin");
  EXPECT_DOUBLE_EQ(kota(), once);
  EXPECT_EQ(kota_yazi(), yazi_once);
  EXPECT_FALSE(toast_var("Kota yok"));
}

TEST_F(YanBilgiTesti, IstatistikHatasiHicbirSeyiDegistirmez) {
  const std::string gelen = sayac("INBOX"), b = baslik(), k = kota_yazi();
  sunucu_->cevap(500, R"({"detail": "İstatistik yok"})");
  // Waits for one request only, since a second is not expected once the statistics fail.
  yan_bilgi_bekle(false);
  EXPECT_EQ(sayac("INBOX"), gelen);
  EXPECT_EQ(baslik(), b);
  EXPECT_EQ(kota_yazi(), k);
  EXPECT_FALSE(toast_var("İstatistik yok"));

  // Not even a 401 of these requests ends the session.
  sunucu_->yetkisiz(2);
  yan_bilgi_bekle(false);
  EXPECT_NE(posta_sayfasi(), nullptr);
}

}  // namespace
