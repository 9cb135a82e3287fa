// The application object and the main window, driven in-process on a real
// display and session bus the way the user's keys and clicks drive them.
#include "vardelin_masaustu/app/uygulama.hpp"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ortak/dongu.hpp"
#include "tests/ortak/pencere.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/app/kisayol_penceresi.hpp"
#include "vardelin_masaustu/app/kisayollar.hpp"
#include "vardelin_masaustu/app/stil.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/widgets/spinner.hpp"

using namespace vardelin;
using test::bekle_ki;

namespace {

// Checks the server address and style text helpers as pure functions, then drives a live
// application and its window through the UygulamaTesti fixture. Those cases share one pattern:
// trigger something, let bekle_ki turn the main loop until a condition holds or its time runs out,
// then look at the widgets. The later checks rely on that order, because the activation, dialog,
// toast or frame they inspect has to arrive first.
TEST(Paket, SunucuAdresininSonundakiEgikCizgilerAtilir) {
  struct {
    const char* ortam;
    std::string beklenen;
  } const durumlar[] = {
      {nullptr, std::string(WEB_ADRESI)},
      {"http://127.0.0.1:8080//", "http://127.0.0.1:8080"},
      {"https://posta.example/kok/", "https://posta.example/kok"},
      {"", ""},
      {"///", ""},
      {"https://posta.example", "https://posta.example"},
  };
  // Only a null input falls back to WEB_ADRESI; "///" loses all its slashes and stays empty. Null
  // is swapped for "(yok)" because a null char pointer must not be streamed.
  for (const auto& d : durumlar) EXPECT_EQ(sunucu_coz(d.ortam), d.beklenen) << (d.ortam ? d.ortam : "(yok)");
}

TEST(Stil, VurguBlogununBicimiSurumeGore) {
  const std::string eski =
      "@define-color accent_bg_color #2563eb;\n@define-color accent_fg_color #ffffff;\n"
      "@define-color accent_color #2563eb;\n";
  const std::string yeni =
      ":root { --accent-bg-color: #2563eb; --accent-fg-color: #ffffff; --accent-color: #2563eb; }\n";
  EXPECT_EQ(app::renk_css_surum(1, 5), eski);
  EXPECT_EQ(app::renk_css_surum(1, 6), yeni);
  EXPECT_EQ(app::renk_css_surum(1, 7), yeni);
  // The major number decides first: 2.0 gets the new form although its minor 0 is below the 6 at
  // which 1.x switches.
  EXPECT_EQ(app::renk_css_surum(2, 0), yeni);
  EXPECT_EQ(app::CSS.substr(0, 2), "\n.");
  EXPECT_EQ(app::stil_metni_surum(1, 5), eski + std::string(app::CSS));
  // For 1.5 the whole text is compared, colour block then CSS; here only the leading block is.
  EXPECT_EQ(app::stil_metni_surum(1, 7).substr(0, yeni.size()), yeni);
  EXPECT_EQ(app::CSS.back(), '\n');
}

TEST_F(UygulamaTesti, PencereninYapisi) {
  AnaPencere* w = pencere();
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(w)), "Vardelin");
  // The std::string operand makes this compare characters; two char pointers would be compared by
  // address.
  EXPECT_EQ(gtk_window_get_icon_name(GTK_WINDOW(w)), std::string(APP_ID));
  int en = 0, boy = 0;
  gtk_window_get_default_size(GTK_WINDOW(w), &en, &boy);
  EXPECT_EQ(en, 1280);
  EXPECT_EQ(boy, 820);
  // The size request is the window's minimum, unlike the default size read above into the same
  // variables.
  gtk_widget_get_size_request(GTK_WIDGET(w), &en, &boy);
  EXPECT_EQ(en, 360);
  EXPECT_EQ(boy, 560);
  EXPECT_TRUE(ADW_IS_TOAST_OVERLAY(adw_application_window_get_content(ADW_APPLICATION_WINDOW(w))));
  // Without a session there is no client, yet ben still has to be an object, since lookups by key
  // need one.
  EXPECT_EQ(app::api(w), nullptr);
  EXPECT_TRUE(app::ben(w).is_object());
}

TEST_F(UygulamaTesti, IkinciEtkinlestirmeAyniPencereyiGosterir) {
  AnaPencere* ilk = pencere();
  g_application_activate(G_APPLICATION(uygulama()));
  // The count includes the activation that opened the first window. Waiting for 2 proves the
  // second one was handled, so a single window below means it was reused.
  ASSERT_TRUE(bekle_ki([] { return etkinlestirme_sayisi() == 2; }));
  EXPECT_EQ(g_list_length(gtk_application_get_windows(GTK_APPLICATION(uygulama()))), 1u);
  EXPECT_EQ(gtk_application_get_active_window(GTK_APPLICATION(uygulama())), GTK_WINDOW(ilk));
}

TEST_F(UygulamaTesti, IkinciSurecEtkinlestirmeyiCalisanaDevreder) {
  // A second start of the program hands its activation to this instance and ends.
  const char* argv[] = {VARDELIN_PROGRAMI, nullptr};
  GError* hata = nullptr;
  GSubprocess* p = g_subprocess_newv(argv, G_SUBPROCESS_FLAGS_NONE, &hata);
  // The message is evaluated only on failure, and GLib sets hata whenever it returns no
  // subprocess.
  ASSERT_NE(p, nullptr) << hata->message;
  bool bitti = false;
  // A lambda passed as a C callback cannot capture, so the flag travels as the user data pointer.
  g_subprocess_wait_async(
      p, nullptr, [](GObject*, GAsyncResult*, gpointer b) { *static_cast<bool*>(b) = true; }, &bitti);
  // The main loop must turn meanwhile: the child's activation is answered here.
  ASSERT_TRUE(bekle_ki([&] { return bitti; }, 20000));
  // This may be asked only once the process has ended, which bitti reports; it is true for exit
  // status 0 alone.
  EXPECT_TRUE(g_subprocess_get_successful(p));
  g_object_unref(p);
  EXPECT_EQ(etkinlestirme_sayisi(), 2);
  EXPECT_EQ(g_list_length(gtk_application_get_windows(GTK_APPLICATION(uygulama()))), 1u);
}

TEST_F(UygulamaTesti, HakkindaPenceresi) {
  g_action_group_activate_action(G_ACTION_GROUP(uygulama()), "hakkinda", nullptr);
  AdwDialog* d = nullptr;
  ASSERT_TRUE(bekle_ki([&] {
    d = adw_application_window_get_visible_dialog(ADW_APPLICATION_WINDOW(pencere()));
    return d != nullptr;
  }));
  ASSERT_TRUE(ADW_IS_ABOUT_DIALOG(d));
  AdwAboutDialog* a = ADW_ABOUT_DIALOG(d);
  EXPECT_STREQ(adw_about_dialog_get_application_name(a), "Vardelin");
  EXPECT_EQ(adw_about_dialog_get_application_icon(a), std::string(APP_ID));
  EXPECT_EQ(adw_about_dialog_get_version(a), std::string(VERSION));
  EXPECT_EQ(adw_about_dialog_get_developer_name(a), std::string(YAPIMCI));
  EXPECT_EQ(adw_about_dialog_get_website(a), std::string(WEB_ADRESI));
  EXPECT_STREQ(adw_about_dialog_get_comments(a), "Ücretsiz, reklamsız ve güvenli e-posta.");
  // The licence of the LICENSE file and the metainfo, who holds the
  // copyright and wrote it, where to report a problem, what is new.
  EXPECT_EQ(adw_about_dialog_get_license_type(a), GTK_LICENSE_GPL_3_0);
  EXPECT_EQ(adw_about_dialog_get_copyright(a), "© 2026 " + std::string(YAPIMCI));
  const char* const* gelistiriciler = adw_about_dialog_get_developers(a);
  ASSERT_NE(gelistiriciler, nullptr);
  EXPECT_EQ(gelistiriciler[0], std::string(YAPIMCI));
  EXPECT_EQ(adw_about_dialog_get_issue_url(a), std::string(SORUN_ADRESI));
  EXPECT_EQ(adw_about_dialog_get_release_notes_version(a), std::string(VERSION));
  EXPECT_EQ(adw_about_dialog_get_release_notes(a), std::string(SURUM_NOTLARI));
  test::animasyonsuz();
  test::ekran_cifti(GTK_WIDGET(pencere()), VARDELIN_EKRAN_KLASORU, "hakkinda");
  g_object_set(gtk_settings_get_default(), "gtk-enable-animations", TRUE, nullptr);
  adw_dialog_force_close(d);
}

TEST_F(UygulamaTesti, KisayolPenceresiTablonunHepsiniGosterir) {
  GtkWidget* w = app::kisayollari_goster(GTK_APPLICATION(uygulama()));
  ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_mapped(w); }));
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  std::vector<std::pair<std::string, std::string>> gorunen;
  std::function<void(GtkWidget*)> gez = [&](GtkWidget* c) {
    if (GTK_IS_SHORTCUTS_SHORTCUT(c)) {
      gchar *baslik = nullptr, *tus = nullptr;
      g_object_get(c, "title", &baslik, "accelerator", &tus, nullptr);
      gorunen.emplace_back(baslik, tus);
      g_free(baslik);
      g_free(tus);
    }
    for (GtkWidget* a = gtk_widget_get_first_child(c); a; a = gtk_widget_get_next_sibling(a)) gez(a);
  };
  G_GNUC_END_IGNORE_DEPRECATIONS
  // The section itself; the window's search page holds copies of its rows.
  gez(test::bul(w, GTK_TYPE_SHORTCUTS_SECTION));
  const auto tablo = app::kisayollar();
  ASSERT_EQ(gorunen.size(), tablo.size());
  for (std::size_t i = 0; i < tablo.size(); ++i) {
    EXPECT_EQ(gorunen[i].first, tablo[i].baslik);
    std::string beklenen;
    for (auto t : tablo[i].tuslar) beklenen += (beklenen.empty() ? "" : " ") + std::string(t);
    EXPECT_EQ(gorunen[i].second, beklenen) << gorunen[i].first;
  }
  // The groups' titles are shown, each once, with every row of its own:
  // undoing a delete is the mailbox's, not the selection's.
  for (const char* grup : {"Genel", "Posta kutusu", "Okurken", "Gezinme", "Yazarken"})
    EXPECT_TRUE(test::yazi_var(w, grup)) << grup;
  std::vector<std::string> gruplar;
  std::string geri_alma_grubu;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  for (GtkWidget* g = gtk_widget_get_first_child(test::bul(w, GTK_TYPE_SHORTCUTS_SECTION)); g;
       g = gtk_widget_get_next_sibling(g)) {
    std::function<void(GtkWidget*)> gruplari_topla = [&](GtkWidget* c) {
      if (GTK_IS_SHORTCUTS_GROUP(c)) {
        gchar* baslik = nullptr;
        g_object_get(c, "title", &baslik, nullptr);
        gruplar.emplace_back(baslik ? baslik : "");
        g_free(baslik);
        for (GtkWidget* k = gtk_widget_get_first_child(c); k; k = gtk_widget_get_next_sibling(k)) {
          gchar* tus = nullptr;
          if (GTK_IS_SHORTCUTS_SHORTCUT(k)) g_object_get(k, "accelerator", &tus, nullptr);
          if (tus && std::string(tus) == "<Primary>z") geri_alma_grubu = gruplar.back();
          g_free(tus);
        }
        return;
      }
      for (GtkWidget* a = gtk_widget_get_first_child(c); a; a = gtk_widget_get_next_sibling(a)) gruplari_topla(a);
    };
    gruplari_topla(g);
  }
  // The window's own words follow the user's language (the test runs under
  // tr_TR.UTF-8, as the screenshots should show what users see).
  GtkWidget* arama = test::bul(w, GTK_TYPE_SEARCH_ENTRY);
  ASSERT_NE(arama, nullptr);
  gchar* ipucu = nullptr;
  g_object_get(arama, "placeholder-text", &ipucu, nullptr);
  EXPECT_STRNE(ipucu, "Search Shortcuts");
  g_free(ipucu);
  G_GNUC_END_IGNORE_DEPRECATIONS
  EXPECT_EQ(gruplar, (std::vector<std::string>{"Genel", "Posta kutusu", "Okurken", "Seçim", "Gezinme", "Yazarken"}));
  EXPECT_EQ(geri_alma_grubu, "Posta kutusu");
  test::ekran_cifti(w, VARDELIN_EKRAN_KLASORU, "kisayollar");
  // The main window stays the application's active one.
  EXPECT_TRUE(VARDELIN_IS_ANA_PENCERE(gtk_application_get_active_window(GTK_APPLICATION(uygulama()))));
  gtk_window_destroy(GTK_WINDOW(w));
}

// The size in pixels the widget's text is drawn at, from its style.
double yazi_boyu(GtkWidget* w) {
  PangoContext* c = gtk_widget_get_pango_context(w);
  const PangoFontDescription* f = pango_context_get_font_description(c);
  const double boy = static_cast<double>(pango_font_description_get_size(f)) / PANGO_SCALE;
  // Points at the display's resolution otherwise.
  return pango_font_description_get_size_is_absolute(f) ? boy : boy * pango_cairo_context_get_resolution(c) / 72.0;
}

TEST_F(UygulamaTesti, YaziBoylariMasaustununOlceginiIzler) {
  // Each class's text at the design's pixel size by default, and larger by
  // the desktop's text scaling (its font resolution): 1.5 gives 1.5 times.
  const struct {
    const char *ust, *sinif;
    double px;
  } durumlar[] = {
      {nullptr, "mektup-govde", 15}, {nullptr, "mektup-konu", 24},  {"posta-satir", "ozet", 13},
      {"posta-satir", "zaman", 12},  {nullptr, "avatar-harf", 16},  {nullptr, "klasor-sayac", 12},
      {nullptr, "kota-yazi", 12},    {nullptr, "marka-baslik", 28}, {nullptr, "marka-alt", 15},
  };
  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  std::vector<GtkWidget*> etiketler;
  for (const auto& d : durumlar) {
    GtkWidget* ust = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    if (d.ust) gtk_widget_add_css_class(ust, d.ust);
    GtkWidget* e = gtk_label_new("Ağ");
    gtk_widget_add_css_class(e, d.sinif);
    gtk_box_append(GTK_BOX(ust), e);
    gtk_box_append(GTK_BOX(kutu), ust);
    etiketler.push_back(e);
  }
  app::sayfa_koy(pencere(), kutu);
  GtkSettings* ayar = gtk_widget_get_settings(kutu);
  int dpi = 0;
  g_object_get(ayar, "gtk-xft-dpi", &dpi, nullptr);
  for (const double olcek : {1.0, 1.5}) {
    g_object_set(ayar, "gtk-xft-dpi", static_cast<int>(olcek * 96 * 1024), nullptr);
    ASSERT_TRUE(test::kare_cizilsin(kutu));
    for (std::size_t i = 0; i < etiketler.size(); ++i)
      EXPECT_NEAR(yazi_boyu(etiketler[i]), durumlar[i].px * olcek, 0.01) << durumlar[i].sinif << " at " << olcek;
  }
  g_object_set(ayar, "gtk-xft-dpi", dpi, nullptr);
}

TEST_F(UygulamaTesti, IkiBildirimSirayla) {
  const gint64 bas = g_get_monotonic_time();
  app::bildir(pencere(), "birinci ileti");
  app::bildir(pencere(), "ikinci ileti");
  ASSERT_TRUE(bekle_ki([&] { return test::yazi_var(GTK_WIDGET(pencere()), "birinci ileti"); }));
  // The first leaves after its 3 seconds, then the second has its turn. The
  // lower bound is the toast's own timeout, counted from before it was
  // shown: a busy machine only makes the wait longer.
  EXPECT_TRUE(bekle_ki([&] { return test::yazi_var(GTK_WIDGET(pencere()), "ikinci ileti"); }, 8000));
  // Two seconds in microseconds, one less than the toast's timeout. Toasts shown together, or the
  // second replacing the first, would end the wait too early and fail here.
  EXPECT_GE(g_get_monotonic_time() - bas, 2 * G_USEC_PER_SEC);
}

TEST_F(UygulamaTesti, DonenSpinnerSonucTeslimatiniGeciktirmez) {
  // A spinner redraws every frame; delivery must not wait for it to stop.
  GtkWidget* spinner = widgets::spinner(48);
  app::sayfa_koy(pencere(), spinner);
  // A widget has a frame clock only once it is realized, so the page must be mapped before the
  // clock is fetched.
  ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_mapped(spinner); }));
  // It is turning: frames follow one another with nothing else asking for them.
  GdkFrameClock* saat = gtk_widget_get_frame_clock(spinner);
  const gint64 ilk = gdk_frame_clock_get_frame_counter(saat);
  ASSERT_TRUE(bekle_ki([&] { return gdk_frame_clock_get_frame_counter(saat) >= ilk + 3; }));
  bool geldi = false;
  // GTK redraws at a higher priority than default idle callbacks, so a result queued as such an
  // idle could be held back while frames keep coming.
  api::run_async([] { return 1; }, [&](int) { geldi = true; });
  EXPECT_TRUE(bekle_ki([&] { return geldi; }, 3000));
}

TEST_F(UygulamaTesti, OkunmamisNoktasiVurguRengindeCizilir) {
  GtkWidget* nokta = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_widget_add_css_class(nokta, "okunmamis-nokta");
  // An empty box has no size of its own. The request gives it 16 by 16, and the centre alignment
  // keeps the page from stretching it.
  gtk_widget_set_size_request(nokta, 16, 16);
  gtk_widget_set_halign(nokta, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(nokta, GTK_ALIGN_CENTER);
  app::sayfa_koy(pencere(), nokta);
  const auto renk = test::orta_piksel(nokta);
  ASSERT_TRUE(renk.has_value());
  // The pixel equals the accent #2563eb, so both the class rule and the colour definition must
  // have reached the widget.
  EXPECT_EQ(*renk, 0x2563ebu);
}

}  // namespace
