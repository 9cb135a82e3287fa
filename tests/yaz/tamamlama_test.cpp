// Address completion in the compose dialog on Xvfb, typed with real keys and
// clicked with the real pointer: the list under Kime, Bilgi and Gizli bilgi,
// its order, Turkish letters in either case, comma-separated fields, taking
// with Enter, Tab and the mouse, Escape, and what goes out.
#include "vardelin_masaustu/metin/tamamlama.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ortak/oturum_ortam.hpp"
#include "tests/yaz/x_girdi.hpp"
#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/yaz/tamamlama.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

namespace vardelin::test {
namespace {

constexpr std::int64_t SIMDI = 1'800'000'000;
constexpr std::int64_t GUN = 24 * 3600;

std::shared_ptr<const metin::KisiDizini> kisiler() {
  return std::make_shared<const metin::KisiDizini>(
      std::vector<metin::Kisi>{
          {"Ayşe Yılmaz", "ayse@ornek.com.tr", 0, 0, 12, SIMDI},
          {"Şule Işık", "sule@ornek.com.tr", 9, SIMDI - GUN},
          {"İlker Şen", "ilker@posta.tr", 3, SIMDI - 2 * GUN},
          {"Murat Çelik", "murat@ornek.com.tr", 1, SIMDI - 300 * GUN},
          {"Ayla Demir", "ayla@posta.tr", 5, SIMDI},
      },
      SIMDI);
}

class Tamamlama : public OturumTesti {
 protected:
  void SetUp() override {
    OturumTesti::SetUp();
    api_ = std::make_shared<api::Api>(sunucu_->adres(), sunucu_->yenileme_tokeni(DEMO));
    p_ = gobj::Ref<YazPenceresi>::paylas(yaz::yaz_penceresi_ac(
        pencere(), api_, {}, "", [] {}, [](const api::Hata&) { return false; }));
    yaz::kisiler_ver(p_.get(), kisiler());
    g_signal_emit_by_name(yaz::parcalar(p_.get()).bilgi_gizli, "clicked");
  }

  void TearDown() override {
    if (p_ && !yaz::kapali(p_.get())) adw_dialog_force_close(ADW_DIALOG(p_.get()));
    p_ = {};
    OturumTesti::TearDown();
  }

  // Focuses `satir` with its text set (not typed) and the cursor at its end.
  void odakla(AdwEntryRow* satir, const char* metin = "") {
    gtk_editable_set_text(GTK_EDITABLE(satir), metin);
    gtk_widget_grab_focus(GTK_WIDGET(satir));
    ASSERT_TRUE(bekle_ki([&] { return odakta(satir); }));
    ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_mapped(GTK_WIDGET(satir)); }));
    ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(satir)));
    klavye_odagi(GTK_WIDGET(satir));
    gtk_editable_set_position(GTK_EDITABLE(satir), -1);
  }

  static bool acik(AdwEntryRow* satir) { return gtk_widget_get_mapped(GTK_WIDGET(yaz::tamamlama_acilir(satir))); }

  // The offered rows as shown, "Ad <adres>" (name and address labels), in order.
  static std::vector<std::string> oneriler(AdwEntryRow* satir) {
    std::vector<std::string> v;
    GtkListBox* l = yaz::tamamlama_listesi(satir);
    for (int i = 0; GtkListBoxRow* r = gtk_list_box_get_row_at_index(l, i); ++i) {
      std::vector<std::string> yazilar;
      GtkWidget* kutu = gtk_list_box_row_get_child(r);
      for (GtkWidget* c = gtk_widget_get_first_child(kutu); c; c = gtk_widget_get_next_sibling(c))
        yazilar.emplace_back(gtk_label_get_text(GTK_LABEL(c)));
      v.push_back(yazilar.size() == 2 ? yazilar[0] + " <" + yazilar[1] + ">" : yazilar.at(0));
    }
    return v;
  }

  static std::string metin(AdwEntryRow* satir) { return gtk_editable_get_text(GTK_EDITABLE(satir)); }

  // Types `yazi` and waits until the list shows `ilk` first.
  void yaz_ve_bekle(AdwEntryRow* satir, const char* yazi, const std::string& ilk) {
    yaz_bas(yazi);
    ASSERT_TRUE(bekle_ki([&] { return acik(satir) && !oneriler(satir).empty() && oneriler(satir)[0] == ilk; }))
        << yazi << ": " << (oneriler(satir).empty() ? "(none)" : oneriler(satir)[0]);
  }

  std::shared_ptr<api::Api> api_;
  gobj::Ref<YazPenceresi> p_;
};

TEST_F(Tamamlama, AdVeAdresTurkceHarflerleIkiDurumdaBulunur) {
  struct Durum {
    const char* yazilan;
    std::vector<std::string> beklenen;
  };
  const Durum durumlar[] = {
      // Written to most and most recently first, then those who wrote.
      {"ay", {"Ayla Demir <ayla@posta.tr>", "Ayşe Yılmaz <ayse@ornek.com.tr>"}},
      {"ornek",
       {"Şule Işık <sule@ornek.com.tr>", "Murat Çelik <murat@ornek.com.tr>", "Ayşe Yılmaz <ayse@ornek.com.tr>"}},
      {"ŞEN", {"İlker Şen <ilker@posta.tr>"}},
      {"şule", {"Şule Işık <sule@ornek.com.tr>"}},
      {"ilk", {"İlker Şen <ilker@posta.tr>"}},
      {"IŞIK", {"Şule Işık <sule@ornek.com.tr>"}},
      {"çel", {"Murat Çelik <murat@ornek.com.tr>"}},
      {"YILMAZ", {"Ayşe Yılmaz <ayse@ornek.com.tr>"}},
      {"posta.tr", {"Ayla Demir <ayla@posta.tr>", "İlker Şen <ilker@posta.tr>"}},
  };
  AdwEntryRow* kime = yaz::parcalar(p_.get()).kime;
  for (const auto& d : durumlar) {
    odakla(kime);
    yaz_ve_bekle(kime, d.yazilan, d.beklenen.front());
    EXPECT_EQ(oneriler(kime), d.beklenen) << d.yazilan;
    EXPECT_EQ(metin(kime), d.yazilan);  // nothing taken yet
  }
  // Nothing matches: no list, the text as typed.
  odakla(kime);
  yaz_bas("zq");
  ASSERT_TRUE(bekle_ki([&] { return metin(kime) == "zq"; }));
  ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(kime)));
  EXPECT_FALSE(acik(kime));
}

TEST_F(Tamamlama, KlavyeIleAlinirVirgulleAyrilir) {
  auto s = yaz::parcalar(p_.get());
  struct Durum {
    AdwEntryRow* satir;
    const char* onceki;  // already in the field
    const char* yazilan;
    std::vector<guint> tuslar;
    const char* sonuc;
  };
  const Durum durumlar[] = {
      {s.kime, "", "ay", {GDK_KEY_Down, GDK_KEY_Return}, "Ayla Demir <ayla@posta.tr>, "},
      {s.kime, "", "ay", {GDK_KEY_Down, GDK_KEY_Down, GDK_KEY_Tab}, "Ayşe Yılmaz <ayse@ornek.com.tr>, "},
      // Up from the first goes back to the field: Enter then takes nothing.
      {s.kime, "", "ay", {GDK_KEY_Down, GDK_KEY_Up, GDK_KEY_Return}, "ay"},
      {s.kime, "", "ay", {GDK_KEY_Escape}, "ay"},
      {s.kime, "x@y.tr, ", "mur", {GDK_KEY_Down, GDK_KEY_Return}, "x@y.tr, Murat Çelik <murat@ornek.com.tr>, "},
      {s.cc, "x@y.tr;", "ŞU", {GDK_KEY_Down, GDK_KEY_Tab}, "x@y.tr; Şule Işık <sule@ornek.com.tr>, "},
      {s.bcc, "", "ilker@", {GDK_KEY_Down, GDK_KEY_Return}, "İlker Şen <ilker@posta.tr>, "},
      // Already in the field: not offered again.
      {s.kime,
       "Ayla Demir <ayla@posta.tr>, ",
       "ay",
       {GDK_KEY_Down, GDK_KEY_Return},
       "Ayla Demir <ayla@posta.tr>, Ayşe Yılmaz <ayse@ornek.com.tr>, "},
  };
  for (const auto& d : durumlar) {
    odakla(d.satir, d.onceki);
    yaz_bas(d.yazilan);
    ASSERT_TRUE(bekle_ki([&] { return acik(d.satir); })) << d.yazilan;
    for (guint t : d.tuslar) tus_bas(t);
    ASSERT_TRUE(bekle_ki([&] { return metin(d.satir) == d.sonuc && !acik(d.satir); }))
        << d.yazilan << ": " << metin(d.satir);
    // Escape went to the list, not to the dialog; the focus stays in the field.
    EXPECT_FALSE(yaz::kapali(p_.get()));
    EXPECT_TRUE(odakta(d.satir));
  }
  // Typing goes on after a taken entry: its cursor is at the end.
  odakla(s.kime);
  yaz_bas("ay");
  ASSERT_TRUE(bekle_ki([&] { return acik(s.kime); }));
  tus_bas(GDK_KEY_Down);
  tus_bas(GDK_KEY_Return);
  yaz_bas("ilk");
  ASSERT_TRUE(bekle_ki([&] { return acik(s.kime) && oneriler(s.kime).size() == 1; }));
  tus_bas(GDK_KEY_Down);
  tus_bas(GDK_KEY_Return);
  ASSERT_TRUE(bekle_ki([&] { return metin(s.kime) == "Ayla Demir <ayla@posta.tr>, İlker Şen <ilker@posta.tr>, "; }))
      << metin(s.kime);
}

TEST_F(Tamamlama, FareIleAlinirVeGonderilir) {
  auto s = yaz::parcalar(p_.get());
  odakla(s.kime);
  yaz_ve_bekle(s.kime, "ornek", "Şule Işık <sule@ornek.com.tr>");
  ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(yaz::tamamlama_listesi(s.kime))));
  fare_tikla(GTK_WIDGET(gtk_list_box_get_row_at_index(yaz::tamamlama_listesi(s.kime), 1)));
  ASSERT_TRUE(bekle_ki([&] { return metin(s.kime) == "Murat Çelik <murat@ornek.com.tr>, "; })) << metin(s.kime);
  EXPECT_FALSE(acik(s.kime));
  EXPECT_TRUE(odakta(s.kime));

  gtk_editable_set_text(GTK_EDITABLE(s.konu), "Toplantı");
  yaz::gonder_(p_.get());
  ASSERT_TRUE(bekle_ki([&] { return !istekler("/mail/send").empty(); }, 15000));
  const Json g = Json::parse(istekler("/mail/send")[0].govde);
  // Sent as the field holds it, trimmed; the trailing separator makes no piece.
  EXPECT_EQ(g.value("to", ""), "Murat Çelik <murat@ornek.com.tr>,");
}

TEST_F(Tamamlama, KisilerGelmedenHicbirSeySunulmaz) {
  // A dialog whose people have not come (or never do) completes nothing.
  yaz::kisiler_ver(p_.get(), nullptr);
  auto s = yaz::parcalar(p_.get());
  odakla(s.kime);
  yaz_bas("ay");
  ASSERT_TRUE(bekle_ki([&] { return metin(s.kime) == "ay"; }));
  tus_bas(GDK_KEY_Down);
  tus_bas(GDK_KEY_Tab);  // Tab moves on as ever
  ASSERT_TRUE(bekle_ki([&] { return !odakta(s.kime); }));
  EXPECT_FALSE(acik(s.kime));
  EXPECT_EQ(metin(s.kime), "ay");
}

// The list under Kime as the user sees it, light and dark, in build/ekranlar.
TEST_F(Tamamlama, EkranGoruntusu) {
  animasyonsuz();
  AdwStyleManager* stil = adw_style_manager_get_default();
  auto s = yaz::parcalar(p_.get());
  for (const bool koyu : {false, true}) {
    adw_style_manager_set_color_scheme(stil, koyu ? ADW_COLOR_SCHEME_FORCE_DARK : ADW_COLOR_SCHEME_DEFAULT);
    odakla(s.kime, "ali@ornek.com.tr, ");
    yaz_ve_bekle(s.kime, "ay", "Ayla Demir <ayla@posta.tr>");
    tus_bas(GDK_KEY_Down);
    tus_bas(GDK_KEY_Down);
    ASSERT_TRUE(bekle_ki([&] {
      GtkListBoxRow* r = gtk_list_box_get_selected_row(yaz::tamamlama_listesi(s.kime));
      return r && gtk_list_box_row_get_index(r) == 1;
    }));
    ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(yaz::tamamlama_listesi(s.kime))));
    const std::string yol = std::string(VARDELIN_EKRAN_KLASORU) + "/tamamlama" + (koyu ? "-koyu" : "") + ".png";
    EXPECT_GT(x_ekran_kaydet(GTK_WIDGET(s.kime), yol), 50u) << yol;
    tus_bas(GDK_KEY_Escape);
    ASSERT_TRUE(bekle_ki([&] { return !acik(s.kime); }));
  }
  adw_style_manager_set_color_scheme(stil, ADW_COLOR_SCHEME_DEFAULT);
}

// The mailbox gives the dialog the known people of the account's store:
// who the user wrote to (the Sent folder's recipients) first, by how often,
// then who wrote to the user; a send counts for the store at once.
class DepodanTamamlama : public OturumTesti {};

Json ozet(int kimlik, const char* kimden, const char* kime, const char* tarih) {
  return Json{{"id", kimlik}, {"from", kimden}, {"to", kime}, {"subject", "Konu"}, {"date", tarih}, {"seen", true}};
}

TEST_F(DepodanTamamlama, DoluDepodanSiraylaGelirGonderilenSayilir) {
  giris_yap(DEMO, DEMO_SIFRE);
  ASSERT_TRUE(posta_sayfasi_gelsin());
  auto depo = app::depo(pencere());
  ASSERT_TRUE(depo);
  // Mail the account's store knows besides the demo mailbox's (whose
  // addresses end in .example): sent to Ayla three times, to Ayşe once,
  // received five times from Aynur.
  Json gonderilenler = Json::array();
  gonderilenler.push_back(ozet(9001, DEMO, "Ayla Demir <ayla@ornek.com.tr>", "Mon, 01 Jan 2029 10:00:00 +0000"));
  gonderilenler.push_back(ozet(9002, DEMO, "Ayla Demir <ayla@ornek.com.tr>, Ayşe Yılmaz <ayse@ornek.com.tr>",
                               "Sun, 31 Dec 2028 10:00:00 +0000"));
  gonderilenler.push_back(ozet(9003, DEMO, "Ayla Demir <ayla@ornek.com.tr>", "Sat, 30 Dec 2028 10:00:00 +0000"));
  Json gelenler = Json::array();
  for (int i = 0; i < 5; ++i)
    gelenler.push_back(ozet(9010 + i, "Aynur Kaya <aynur@ornek.com.tr>", DEMO, "Mon, 01 Jan 2029 09:00:00 +0000"));
  bool yazildi = false;
  depo->is([gonderilenler,
            gelenler](depo::Depo& d) { return d.liste_yaz("Sent", gonderilenler) && d.liste_yaz("Archive", gelenler); },
           [&](bool b) { yazildi = b; });
  ASSERT_TRUE(bekle_ki([&] { return yazildi; }, 15000));

  g_action_group_activate_action(G_ACTION_GROUP(pencere()), "yaz", nullptr);
  YazPenceresi* p = nullptr;
  ASSERT_TRUE(bekle_ki([&] {
    AdwDialog* d = adw_application_window_get_visible_dialog(ADW_APPLICATION_WINDOW(pencere()));
    p = d && VARDELIN_IS_YAZ_PENCERESI(d) ? VARDELIN_YAZ_PENCERESI(d) : nullptr;
    return p != nullptr;
  }));
  AdwEntryRow* kime = yaz::parcalar(p).kime;
  ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_mapped(GTK_WIDGET(kime)); }));
  gtk_widget_grab_focus(GTK_WIDGET(kime));
  ASSERT_TRUE(bekle_ki([&] { return odakta(kime); }));
  ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(kime)));
  klavye_odagi(GTK_WIDGET(kime));

  GtkListBox* liste = yaz::tamamlama_listesi(kime);
  auto adresler = [&] {
    std::vector<std::string> v;
    for (int i = 0; GtkListBoxRow* r = gtk_list_box_get_row_at_index(liste, i); ++i) {
      GtkWidget* son = gtk_widget_get_last_child(gtk_list_box_row_get_child(r));
      v.emplace_back(gtk_label_get_text(GTK_LABEL(son)));
    }
    return v;
  };
  const std::vector<std::string> beklenen{"ayla@ornek.com.tr", "ayse@ornek.com.tr", "aynur@ornek.com.tr"};
  // The store's tasks run and report in order: once a later one has
  // reported, the people have reached the dialog.
  bool sonraki = false;
  depo->is([](depo::Depo&) { return true; }, [&](bool) { sonraki = true; });
  ASSERT_TRUE(bekle_ki([&] { return sonraki; }, 15000));
  yaz_bas("ornek.com");
  ASSERT_TRUE(bekle_ki([&] { return adresler() == beklenen; })) << testing::PrintToString(adresler());
  tus_bas(GDK_KEY_Down);
  tus_bas(GDK_KEY_Down);
  tus_bas(GDK_KEY_Return);
  ASSERT_TRUE(bekle_ki(
      [&] { return std::string(gtk_editable_get_text(GTK_EDITABLE(kime))) == "Ayşe Yılmaz <ayse@ornek.com.tr>, "; }));
  gtk_editable_set_text(GTK_EDITABLE(yaz::parcalar(p).konu), "Selam");
  yaz::gonder_(p);
  ASSERT_TRUE(bekle_ki([&] { return !istekler("/mail/send").empty(); }, 15000));

  // The send counts: Ayşe was written to twice now.
  auto yazilan = [&] {
    int n = -1;
    bool geldi = false;
    depo->is([](depo::Depo& d) { return d.kisiler(); },
             [&](std::vector<metin::Kisi> v) {
               for (const auto& k : v)
                 if (k.adres == "ayse@ornek.com.tr") n = k.yazilan;
               geldi = true;
             });
    bekle_ki([&] { return geldi; });
    return n;
  };
  EXPECT_TRUE(bekle_ki([&] { return yazilan() == 2; }, 15000));
}

}  // namespace
}  // namespace vardelin::test
