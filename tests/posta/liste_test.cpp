// The message list against the stand-in service: what a row shows, loading,
// searching, the failure rules, stale answers after a folder switch, late
// answers that never undo the user's changes, and redraws that keep what
// the user sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/kayit.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

GtkWidget* sinifli(GtkWidget* kok, const char* sinif) {
  if (gtk_widget_has_css_class(kok, sinif)) return kok;
  for (GtkWidget* c = gtk_widget_get_first_child(kok); c; c = gtk_widget_get_next_sibling(c))
    if (GtkWidget* b = sinifli(c, sinif)) return b;
  return nullptr;
}

class ListeTesti : public PostaTesti {
 protected:
  void yenile_bekle() {
    eylem("yenile");
    ASSERT_TRUE(liste_gelsin());
  }
  void ara(const char* metin) {
    eylem("ara");
    gtk_editable_set_text(GTK_EDITABLE(arama()), metin);
    g_signal_emit_by_name(arama(), "activate");
  }
  // The summaries the service lists for the folder, in order.
  std::vector<std::string> kimlikler() {
    std::vector<std::string> v;
    for (PostaSatiri* r : satirlar()) v.push_back(api::kimlik_anahtari(*posta::posta_satiri_mail(r)));
    return v;
  }
};

// --- What a row shows -----------------------------------------------------------

TEST_F(ListeTesti, SatirKenarDurumlari) {
  const std::string uzun_onizleme = "  " + std::string(150, 'a') + "\n\n" + std::string(150, 'b');
  const struct {
    Json kayit;
    const char* kimden;
    const char* konu;
    std::optional<std::string> ozet;  // none: no preview line
    bool okunmamis, yildizli;
    const char* harf;
  } durumlar[] = {
      {{{"id", "t1"},
        {"from", "ilker <ilker@x.example>"},
        {"subject", "Merhaba"},
        {"seen", false},
        {"flagged", true},
        {"preview", "  kısa\t\tönizleme  "}},
       "ilker",
       "Merhaba",
       "kısa önizleme",
       true,
       true,
       "I"},
      {{{"id", "t2"}, {"from", "Ayşe <a@x.example>"}, {"subject", ""}, {"seen", nullptr}, {"preview", " \u00a0\n "}},
       "Ayşe",
       "(Konu yok)",
       "",
       false,
       false,
       "A"},
      {{{"id", "t3"}, {"from", "<b@x.example>"}, {"subject", "Yok"}, {"preview", ""}},
       "b",
       "Yok",
       std::nullopt,
       false,
       false,
       "B"},
      {{{"id", "t4"}, {"from", ""}, {"seen", true}, {"preview", uzun_onizleme}},
       "",
       "(Konu yok)",
       std::string(140, 'a'),
       false,
       false,
       "?"},
      {{{"id", "t5"}, {"from", "=?utf-8?q?=C3=9Cmit?= <u@x.example>"}, {"subject", "=?utf-8?q?Konu_=C3=A7?="}},
       "Ümit",
       "Konu ç",
       std::nullopt,
       false,
       false,
       "Ü"},
  };
  for (const auto& d : durumlar) sunucu_->yeni_posta(DEMO, d.kayit);
  yenile_bekle();
  for (const auto& d : durumlar) {
    const Json kimlik = d.kayit["id"];
    PostaSatiri* r = satir(kimlik);
    ASSERT_NE(r, nullptr) << kimlik;
    GtkWidget* w = GTK_WIDGET(r);
    EXPECT_EQ(yazi(w, "kimden"), d.kimden) << kimlik;
    EXPECT_EQ(yazi(w, "konu"), d.konu) << kimlik;
    GtkWidget* ozet = sinifli(w, "ozet");
    EXPECT_EQ(ozet != nullptr, d.ozet.has_value()) << kimlik;
    if (ozet && d.ozet) {
      EXPECT_EQ(gtk_label_get_text(GTK_LABEL(ozet)), *d.ozet) << kimlik;
    }
    EXPECT_EQ(gtk_widget_has_css_class(w, "okunmamis"), d.okunmamis) << kimlik;
    EXPECT_EQ(sinifli(w, "okunmamis-nokta") != nullptr, d.okunmamis) << kimlik;
    EXPECT_EQ(sinifli(w, "accent") != nullptr, d.yildizli) << kimlik;
    GtkWidget* avatar = sinifli(w, "avatar-harf");
    ASSERT_NE(avatar, nullptr);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(avatar)), d.harf) << kimlik;
  }
}

TEST_F(ListeTesti, GidenKlasorlerAliciyiAdlandirir) {
  for (const char* klasor : {"Sent", "Drafts"}) {
    klasor_tikla(klasor);
    ASSERT_TRUE(liste_gelsin());
    const Json kutu = sunucu_->kutu(DEMO)[klasor];
    const auto v = satirlar();
    ASSERT_EQ(v.size(), kutu.size()) << klasor;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const std::string kimden = yazi(GTK_WIDGET(v[i]), "kimden");
      EXPECT_EQ(kimden.rfind("Kime: ", 0), 0u) << kimden;
    }
  }
  // Several recipients, one with a comma inside quotes: every name is shown,
  // and the avatar is the first one's.
  api::Api a(sunucu_->adres(), sunucu_->yenileme_tokeni(DEMO));
  a.gonder("\"Kaya, Ayşe\" <ayse@x.example>, Mehmet <m@x.example>, z@x.example", "Toplu", "Herkese selam");
  klasor_tikla("Sent");
  ASSERT_TRUE(liste_gelsin());
  PostaSatiri* toplu = satirlar().front();
  EXPECT_EQ(yazi(GTK_WIDGET(toplu), "konu"), "Toplu");
  EXPECT_EQ(yazi(GTK_WIDGET(toplu), "kimden"), "Kime: Kaya, Ayşe, Mehmet, z");
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(sinifli(GTK_WIDGET(toplu), "avatar-harf"))), "K");
}

// --- Loading and the empty folder -------------------------------------------------

TEST_F(ListeTesti, BosKlasor) {
  oturum_ac(IKI);
  klasor_tikla("Drafts");
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(yigin(), "bos");
  EXPECT_STREQ(adw_status_page_get_title(bos_sayfa()), "Bu klasör boş");
  // Every automatic refresh of an empty folder shows the loading page until the answer.
  sunucu_->gecikme(std::chrono::milliseconds(500));
  ASSERT_TRUE(posta::_otomatik(posta_sayfasi()));
  EXPECT_EQ(yigin(), "yukleniyor");
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(yigin(), "bos");
}

TEST_F(ListeTesti, YuklemeSirasindaYenileDugmesiKapali) {
  sunucu_->gecikme(std::chrono::milliseconds(400));
  eylem("yenile");
  EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(lp().yenile_dugme)));
  EXPECT_TRUE(eylem_etkin("yenile"));  // the action itself stays enabled
  EXPECT_EQ(yigin(), "liste");         // the list stays on screen while it runs
  ASSERT_TRUE(liste_gelsin());
}

TEST_F(ListeTesti, YuklemeHatasiToastVeListeKalir) {
  const auto once = kimlikler();
  sunucu_->cevap(500, R"({"detail": "Sunucu yorgun"})");
  eylem("yenile");
  ASSERT_TRUE(bekle_ki([&] { return toast_var("Sunucu yorgun"); }));
  EXPECT_EQ(kimlikler(), once);
  EXPECT_EQ(yigin(), "liste");

  // The automatic refresh fails silently.
  sunucu_->cevap(500, R"({"detail": "Sessiz hata"})");
  const std::size_t istatistik = istekler("/mail/stats").size();
  ASSERT_TRUE(posta::_otomatik(posta_sayfasi()));
  ASSERT_TRUE(istek_gelsin("/mail/stats", istatistik));
  ASSERT_TRUE(liste_gelsin());
  ASSERT_TRUE(arkaplan_bosalsin());  // both answers are handled
  EXPECT_FALSE(toast_var("Sessiz hata"));
  EXPECT_EQ(kimlikler(), once);
}

// A summary whose id is neither text nor a number is dropped: never shown,
// so never opened or starred with an id the service cannot match. A
// listing of nothing else is a bad answer, not an empty folder.
TEST_F(ListeTesti, KullanilamayanKimlikliOzetAtilir) {
  const auto once = kimlikler();
  for (const char* kimlik : {R"([["x", "x", "x"], "-5"])", R"({"x": 1})", "null", "true"})
    sunucu_->yeni_posta(DEMO, {{"id", Json::parse(kimlik)}, {"subject", "Bozuk kimlik"}});
  sunucu_->yeni_posta(DEMO, {{"id", "iyi"}, {"subject", "İyi kimlik"}});
  yenile_bekle();
  auto beklenen = once;
  beklenen.insert(beklenen.begin(), "\"iyi\"");
  EXPECT_EQ(kimlikler(), beklenen);

  oturum_ac(IKI);
  klasor_tikla("Drafts");  // empty
  ASSERT_TRUE(liste_gelsin());
  sunucu_->sadece("/mail/messages");
  sunucu_->cevap(200, R"({"messages": [{"id": [1], "subject": "Bozuk"}]})");
  eylem("yenile");
  ASSERT_TRUE(bekle_ki([&] { return toast_var("Sunucudan gelen liste okunamadı. Biraz sonra tekrar dene."); }));
  ASSERT_TRUE(liste_gosterildi());
  EXPECT_STREQ(adw_status_page_get_title(lp().bos), "Liste alınamadı");
}

// --- Searching --------------------------------------------------------------------

TEST_F(ListeTesti, AramaSonuclariVeBosSonuc) {
  ara("  rapor ");
  EXPECT_EQ(yigin(), "yukleniyor");
  ASSERT_TRUE(liste_gelsin());
  const auto son = istekler("/mail/search").back();
  EXPECT_NE(son.hedef.find("folder=INBOX"), std::string::npos) << son.hedef;
  EXPECT_NE(son.hedef.find("q=rapor"), std::string::npos) << son.hedef;
  EXPECT_FALSE(satirlar().empty());
  EXPECT_EQ(yigin(), "liste");

  ara("bulunamayacakbirsey");
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(yigin(), "bos");
  EXPECT_STREQ(adw_status_page_get_title(bos_sayfa()),
               "\u201c"
               "bulunamayacakbirsey"
               "\u201d için sonuç yok");
}

TEST_F(ListeTesti, YildizlidaAramaGelenKutusunuSorar) {
  klasor_tikla("STARRED");
  ASSERT_TRUE(liste_gelsin());
  ara("a");
  ASSERT_TRUE(liste_gelsin());
  const auto son = istekler("/mail/search").back();
  EXPECT_NE(son.hedef.find("folder=INBOX"), std::string::npos) << son.hedef;
  EXPECT_STREQ(adw_window_title_get_title(lp().liste_baslik), "Yıldızlı");
}

TEST_F(ListeTesti, BosAramaVeEscapeYeniden_Yukler) {
  const std::size_t aramalar = istekler("/mail/search").size();
  const std::size_t yuklemeler = istekler("/mail/messages").size();
  ara(" \t\u3000 ");
  ASSERT_TRUE(istek_gelsin("/mail/messages", yuklemeler));
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(istekler("/mail/search").size(), aramalar);

  // Escape in the entry reloads at once.
  ara("rapor");
  ASSERT_TRUE(liste_gelsin());
  const std::size_t once = istekler("/mail/messages").size();
  g_signal_emit_by_name(arama(), "stop-search");
  ASSERT_TRUE(istek_gelsin("/mail/messages", once));
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(istekler("/mail/messages").size(), once + 1);
}

TEST_F(ListeTesti, DugmeyleKapananAramaSonuclariBirakir) {
  ara("rapor");
  ASSERT_TRUE(liste_gelsin());
  const auto sonuclar = kimlikler();
  const std::size_t once = istekler("/mail/messages").size();
  gtk_toggle_button_set_active(lp().arama_dugme, FALSE);
  EXPECT_FALSE(gtk_search_bar_get_search_mode(arama_cubugu()));
  ASSERT_TRUE(arkaplan_bosalsin());  // a reload it started would be recorded by now
  EXPECT_EQ(istekler("/mail/messages").size(), once);
  EXPECT_EQ(kimlikler(), sonuclar);
}

TEST_F(ListeTesti, AramaAcikkenOtomatikYenilemeListeyeDokunmaz) {
  ara("rapor");
  ASSERT_TRUE(liste_gelsin());
  const auto sonuclar = kimlikler();
  const std::size_t once = istekler("/mail/messages").size();
  const std::size_t kota = istekler("/mail/quota").size();
  ASSERT_TRUE(posta::_otomatik(posta_sayfasi()));
  ASSERT_TRUE(istek_gelsin("/mail/quota", kota));
  ASSERT_TRUE(arkaplan_bosalsin());  // a reload it started would be recorded by now
  EXPECT_EQ(istekler("/mail/messages").size(), once);
  EXPECT_EQ(kimlikler(), sonuclar);
}

TEST_F(ListeTesti, BasarisizAramaOncekiListeyiGosterir) {
  const auto once = kimlikler();
  sunucu_->cevap(503, R"({"detail": "Arama kapalı"})");
  ara("rapor");
  ASSERT_TRUE(bekle_ki([&] { return toast_var("Arama kapalı"); }));
  EXPECT_EQ(yigin(), "liste");
  EXPECT_EQ(kimlikler(), once);
}

// --- Stale answers ------------------------------------------------------------------

TEST_F(ListeTesti, KlasorDegisinceGecYuklemeCizilmez) {
  const std::size_t once = istekler("/mail/messages").size();
  sunucu_->gecikme(std::chrono::seconds(20));
  eylem("yenile");  // the inbox, held back until released
  ASSERT_TRUE(istek_gelsin("/mail/messages", once));
  std::vector<std::string> arsiv;
  const Json kutu = sunucu_->kutu(DEMO);
  for (const Json& m : kutu["Archive"]) arsiv.push_back(api::kimlik_anahtari(m));
  klasor_tikla("Archive");
  // The refresh button waits for the held inbox listing too: the archive's
  // rows are what shows that its own listing came.
  ASSERT_TRUE(bekle_ki([&] { return yigin() != "yukleniyor" && kimlikler() == arsiv; }));
  sunucu_->birak();
  ASSERT_TRUE(arkaplan_bosalsin());  // the inbox answer has arrived
  EXPECT_EQ(kimlikler(), arsiv);
  EXPECT_STREQ(adw_window_title_get_title(lp().liste_baslik), "Arşiv");
}

TEST_F(ListeTesti, KlasorDegisinceGecAramaCizilmez) {
  const std::size_t once = istekler("/mail/search").size();
  sunucu_->gecikme(std::chrono::seconds(20));
  ara("a");  // held back until released
  ASSERT_TRUE(istek_gelsin("/mail/search", once));
  klasor_tikla("Sent");
  ASSERT_TRUE(liste_gelsin());
  sunucu_->birak();
  ASSERT_TRUE(arkaplan_bosalsin());  // the search answer has arrived
  std::vector<std::string> giden;
  const Json kutu = sunucu_->kutu(DEMO);
  for (const Json& m : kutu["Sent"]) giden.push_back(api::kimlik_anahtari(m));
  EXPECT_EQ(kimlikler(), giden);
}

// --- Late answers never undo what the user did ------------------------------------

TEST_F(ListeTesti, TersSiradaGelenYuklemelerdeYenisiGosterilir) {
  const std::size_t once = istekler("/mail/messages").size();
  // The first answer is an older listing, held back until released.
  sunucu_->cevap(200, R"([{"id": "eski", "from": "Eski <e@x.example>", "subject": "Eski", "seen": true}])",
                 "application/json", std::chrono::seconds(20));
  eylem("yenile");
  ASSERT_TRUE(istek_gelsin("/mail/messages", once));
  sunucu_->yeni_posta(DEMO, {{"id", "son"}, {"from", "Son <s@x.example>"}, {"subject", "Son gelen"}});
  eylem("yenile");  // answers at once, with the new message
  ASSERT_TRUE(bekle_ki([&] { return satir("son") != nullptr; }));
  EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(lp().yenile_dugme)));  // the first one still runs
  // The held-back answer, older but arriving last, is dropped.
  sunucu_->birak();
  ASSERT_TRUE(liste_gelsin());
  EXPECT_NE(satir("son"), nullptr);
  EXPECT_EQ(satir("eski"), nullptr);
}

TEST_F(ListeTesti, GecYenilemeOkunaniVeSilineniGeriGetirmez) {
  const auto baslik = [&] { return std::string(gtk_window_get_title(GTK_WINDOW(pencere()))); };
  const auto okunmamis = [&] {
    int n = 0;
    const Json kutu = sunucu_->kutu(DEMO);
    for (const Json& m : kutu.at("INBOX")) n += m.value("seen", true) ? 0 : 1;
    return "(" + std::to_string(n) + ") Vardelin";
  };
  const struct {
    const char* ad;
    bool zamanlayici;  // the timer's refresh holds the statistics too; F5 asks for them after its listing
    bool sil;
  } durumlar[] = {
      {"F5, message read", false, false},
      {"F5, message read and deleted", false, true},
      {"timer, message read", true, false},
      {"timer, message read and deleted", true, true},
  };
  for (const auto& k : durumlar) {
    const Json kimlik = sunucu_->yeni_posta(DEMO, {{"from", "Geç <g@x.example>"}, {"subject", k.ad}, {"seen", false}});
    yenile_bekle();
    posta::yan_bilgi(posta_sayfasi());
    ASSERT_TRUE(bekle_ki([&] { return baslik() == okunmamis(); })) << k.ad;
    const std::string onceki_baslik = baslik();

    const std::size_t liste = istekler("/mail/messages").size(), istatistik = istekler("/mail/stats").size();
    sunucu_->gec_gonder(std::chrono::seconds(30));
    if (k.zamanlayici) {
      sunucu_->gec_gonder(std::chrono::seconds(30));
      ASSERT_TRUE(posta::_otomatik(posta_sayfasi()));
      ASSERT_TRUE(istek_gelsin("/mail/stats", istatistik)) << k.ad;
    } else {
      eylem("yenile");
    }
    ASSERT_TRUE(istek_gelsin("/mail/messages", liste)) << k.ad;

    // Opened while the refresh is held: read here and at the service.
    const std::size_t acilis_kotasi = istekler("/mail/quota").size();
    satir_tikla(kimlik);
    ASSERT_TRUE(bekle_ki([&] { return baslik() == okunmamis() && baslik() != onceki_baslik; })) << k.ad;
    // The title follows the list at once; the opening's own counters have
    // been asked for too, so that a fault queued next meets the late ones.
    ASSERT_TRUE(istek_gelsin("/mail/quota", acilis_kotasi)) << k.ad;
    if (k.sil) {
      const std::size_t kota = istekler("/mail/quota").size();
      eylem("sil");
      ASSERT_TRUE(bekle_ki([&] { return toast_var("İleti çöp kutusuna taşındı."); })) << k.ad;
      ASSERT_TRUE(istek_gelsin("/mail/quota", kota)) << k.ad;  // the counters after the delete
      EXPECT_EQ(satir(kimlik), nullptr) << k.ad;
    }

    // The held answers arrive. The late statistics still show their quota,
    // which says that they arrived.
    if (k.zamanlayici) sunucu_->cevap(200, R"({"percent": 7, "display": "geç kota"})");
    sunucu_->birak();
    ASSERT_TRUE(liste_gelsin()) << k.ad;
    if (k.zamanlayici) {
      ASSERT_TRUE(bekle_ki([&] { return std::string(gtk_label_get_text(kp().kota_yazi)) == "geç kota"; })) << k.ad;
    }
    if (k.sil) {
      EXPECT_EQ(satir(kimlik), nullptr) << k.ad;
    } else {
      ASSERT_NE(satir(kimlik), nullptr) << k.ad;
      EXPECT_FALSE(gtk_widget_has_css_class(GTK_WIDGET(satir(kimlik)), "okunmamis")) << k.ad;
    }
    EXPECT_EQ(baslik(), okunmamis()) << k.ad;
    // F5's counters, asked for after its listing, are in before the next round.
    ASSERT_TRUE(arkaplan_bosalsin()) << k.ad;
  }
}

// --- Redraws keep what the user sees -------------------------------------------------

TEST_F(ListeTesti, DegismeyenYenilemeSatirlariKorur) {
  const auto once = satirlar();
  ASSERT_GT(once.size(), 10u);
  // The user scrolled down and moved the keyboard focus to a row.
  GtkAdjustment* dikey = gtk_list_box_get_adjustment(liste());
  ASSERT_NE(dikey, nullptr);
  // Once the rows are laid out there is somewhere to scroll to.
  ASSERT_TRUE(bekle_ki([&] { return gtk_adjustment_get_upper(dikey) > gtk_adjustment_get_page_size(dikey); }));
  gtk_adjustment_set_value(dikey, gtk_adjustment_get_upper(dikey));
  const double konum = gtk_adjustment_get_value(dikey);
  ASSERT_GT(konum, 0);
  gtk_widget_grab_focus(GTK_WIDGET(once[15]));
  yenile_bekle();
  EXPECT_EQ(satirlar(), once);
  EXPECT_DOUBLE_EQ(gtk_adjustment_get_value(dikey), konum);
  EXPECT_EQ(gtk_root_get_focus(GTK_ROOT(pencere())), GTK_WIDGET(once[15]));
  // Each row holds the record of the current listing.
  for (std::size_t i = 0; i < once.size(); ++i) EXPECT_EQ(posta::posta_satiri_mail(once[i]), mektuplar()[i]);

  // New mail on top: one new row, every other row stays, focus too.
  sunucu_->yeni_posta(DEMO, {{"id", "ust"}, {"from", "Üst <u@x.example>"}, {"subject", "En yeni"}});
  yenile_bekle();
  const auto sonra = satirlar();
  ASSERT_EQ(sonra.size(), once.size() + 1);
  EXPECT_EQ((*posta::posta_satiri_mail(sonra[0]))["id"], "ust");
  EXPECT_TRUE(std::equal(once.begin(), once.end(), sonra.begin() + 1));
  EXPECT_EQ(gtk_root_get_focus(GTK_ROOT(pencere())), GTK_WIDGET(once[15]));
}

TEST_F(ListeTesti, DegisenOzetinSatiriYenilenir) {
  const auto once = satirlar();
  // A message that is read and not starred.
  std::size_t n = 0;
  while (n < once.size() &&
         (api::okunmamis(*posta::posta_satiri_mail(once[n])) || api::yildizli(*posta::posta_satiri_mail(once[n]))))
    ++n;
  ASSERT_LT(n, once.size());
  const Json kimlik = (*posta::posta_satiri_mail(once[n]))["id"];
  for (PostaSatiri* r : once) g_object_set_data(G_OBJECT(r), "eski", r);
  // Another client marks it unread and stars it: the service's summary changes.
  api::Api a(sunucu_->adres(), sunucu_->yenileme_tokeni(DEMO));
  a.okundu("INBOX", {kimlik}, false);
  a.yildiz("INBOX", kimlik, true);
  yenile_bekle();
  const auto sonra = satirlar();
  ASSERT_EQ(sonra.size(), once.size());
  // A new row may reuse the old one's memory: tell them apart by a mark.
  for (std::size_t i = 0; i < sonra.size(); ++i)
    EXPECT_EQ(g_object_get_data(G_OBJECT(sonra[i]), "eski") != nullptr, i != n) << i;
  EXPECT_TRUE(gtk_widget_has_css_class(GTK_WIDGET(sonra[n]), "okunmamis"));
  EXPECT_NE(sinifli(GTK_WIDGET(sonra[n]), "accent"), nullptr);
}

}  // namespace
