// The mailbox page's frame: the adaptive layout and its folder overlay, the
// window actions and their shortcuts, the refresh timer and the account row.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/api/klasorler.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/store.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

const char* const OKUMA_EYLEMLERI[] = {"yanitla",  "tumunu-yanitla", "ilet",    "sil",   "arsivle",
                                       "okunmadi", "yildiz",         "sonraki", "onceki"};

// --- Layout -------------------------------------------------------------------

TEST_F(PostaTesti, KirilmaNoktalari) {
  const struct {
    int en;
    bool dis_katli, ic_katli;
  } durumlar[] = {
      {1280, false, false}, {1001, false, false}, {1000, true, false}, {746, true, false}, {745, true, false},
      {700, true, false},   {641, true, false},   {640, true, true},   {360, true, true},
  };
  for (const auto& k : durumlar) {
    boyutla(k.en, 820);
    EXPECT_EQ(adw_overlay_split_view_get_collapsed(d().dis), k.dis_katli) << k.en;
    EXPECT_EQ(adw_navigation_split_view_get_collapsed(d().ic), k.ic_katli) << k.en;
    // The folder toggle shows exactly while the folder pane is an overlay.
    EXPECT_EQ(gtk_widget_get_visible(GTK_WIDGET(lp().klasor_dugme)), k.dis_katli) << k.en;
    EXPECT_EQ(adw_overlay_split_view_get_show_sidebar(d().dis), !k.dis_katli) << k.en;
    // Nothing is cut off: the page's content fits its width (libadwaita
    // would also warn, which is fatal here).
    int en_az = 0;
    gtk_widget_measure(GTK_WIDGET(d().dis), GTK_ORIENTATION_HORIZONTAL, -1, &en_az, nullptr, nullptr, nullptr);
    EXPECT_LE(en_az, k.en) << k.en;
  }
}

TEST_F(PostaTesti, KlasorPaneliKaplamaOlarakAcilipKapanir) {
  boyutla(900, 700);
  ASSERT_TRUE(adw_overlay_split_view_get_collapsed(d().dis));
  EXPECT_FALSE(adw_overlay_split_view_get_show_sidebar(d().dis));
  gtk_toggle_button_set_active(lp().klasor_dugme, TRUE);  // the user presses the toggle
  EXPECT_TRUE(adw_overlay_split_view_get_show_sidebar(d().dis));
  // Choosing a folder in the overlay hides it again.
  klasor_tikla("Sent");
  EXPECT_FALSE(adw_overlay_split_view_get_show_sidebar(d().dis));
  EXPECT_FALSE(gtk_toggle_button_get_active(lp().klasor_dugme));
  ASSERT_TRUE(liste_gelsin());

  // Widening shows the pane beside the list and hides the toggle.
  boyutla(1280, 820);
  EXPECT_TRUE(adw_overlay_split_view_get_show_sidebar(d().dis));
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(lp().klasor_dugme)));
  // In the three-pane layout choosing a folder leaves the pane where it is.
  klasor_tikla("Archive");
  EXPECT_TRUE(adw_overlay_split_view_get_show_sidebar(d().dis));
}

// A name the icon theme lacks draws GTK's "missing image" in the folder
// pane; Adwaita, for one, has no inbox icon, so the program brings its own.
TEST_F(PostaTesti, KlasorSimgeleriBulunur) {
  GtkIconTheme* tema = gtk_icon_theme_get_for_display(gtk_widget_get_display(GTK_WIDGET(pencere())));
  for (const auto& k : api::KLASORLER)
    EXPECT_TRUE(gtk_icon_theme_has_icon(tema, std::string(k.simge).c_str())) << k.simge;
}

TEST_F(PostaTesti, KlasorSecimiBasliklariVeListeyiDegistirir) {
  ASSERT_FALSE(satirlar().empty());
  EXPECT_EQ(gtk_list_box_get_selected_row(kp().klasor_listesi), gtk_list_box_get_row_at_index(kp().klasor_listesi, 0));
  EXPECT_STREQ(adw_window_title_get_title(lp().liste_baslik), "Gelen kutusu");
  klasor_tikla("Archive");
  EXPECT_STREQ(adw_window_title_get_title(lp().liste_baslik), "Arşiv");
  EXPECT_STREQ(adw_navigation_page_get_title(d().liste_sayfasi), "Arşiv");
  // The list is emptied at once and the loading page shows until the answer.
  EXPECT_TRUE(mektuplar().empty());
  EXPECT_EQ(yigin(), "yukleniyor");
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(satirlar().size(), sunucu_->kutu(DEMO)["Archive"].size());
  const auto son = istekler("/mail/messages").back();
  EXPECT_NE(son.hedef.find("folder=Archive"), std::string::npos) << son.hedef;

  // The current folder's row again: emptied and loaded afresh, its listing
  // from before shown meanwhile.
  const std::size_t once = istekler("/mail/messages").size();
  klasor_tikla("Archive");
  EXPECT_EQ(yigin(), "liste");
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(istekler("/mail/messages").size(), once + 1);
}

TEST_F(PostaTesti, KlasorSecimiAramayiKapatir) {
  eylem("ara");
  gtk_editable_set_text(GTK_EDITABLE(arama()), "rapor");
  klasor_tikla("Sent");
  EXPECT_FALSE(gtk_search_bar_get_search_mode(arama_cubugu()));
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(arama())), "");
  ASSERT_TRUE(liste_gelsin());
}

// --- Actions and shortcuts ----------------------------------------------------

TEST_F(PostaTesti, OkumaEylemleriIletiAcikDegilkenKapali) {
  for (const char* ad : OKUMA_EYLEMLERI) EXPECT_FALSE(eylem_etkin(ad)) << ad;
  for (const char* ad : {"yaz", "yenile", "ara"}) EXPECT_TRUE(eylem_etkin(ad)) << ad;
  // Activating them does nothing.
  GtkWidget* panel = okuma();
  sunucu_->istekleri_sil();
  for (const char* ad : OKUMA_EYLEMLERI) eylem(ad);
  ASSERT_TRUE(arkaplan_bosalsin());  // a request they sent would be recorded by now
  EXPECT_TRUE(sunucu_->istekler().empty());
  EXPECT_TRUE(yazi_var(panel, "Bir ileti seç"));
}

TEST_F(PostaTesti, OkumaAraCubugununDugmeleriEylemlereBagli) {
  std::map<std::string, std::string> beklenen = {
      {"win.yanitla", "Yanıtla (Ctrl+E)"},
      {"win.tumunu-yanitla", "Tümünü yanıtla"},
      {"win.ilet", "İlet"},
      {"win.sil", "Sil (Delete)"},
      {"win.arsivle", "Arşivle"},
      {"win.okunmadi", "Okunmadı olarak işaretle"},
      {"win.yildiz", "Yıldızla / yıldızı kaldır"},
  };
  std::map<std::string, std::string> bulunan;
  std::function<void(GtkWidget*)> gez = [&](GtkWidget* w) {
    const char* ad = GTK_IS_BUTTON(w) ? gtk_actionable_get_action_name(GTK_ACTIONABLE(w)) : nullptr;
    // The header bar's own window buttons use "window." actions.
    if (ad && g_str_has_prefix(ad, "win.")) {
      const char* ipucu = gtk_widget_get_tooltip_text(w);
      bulunan[ad] = ipucu ? ipucu : "";
      EXPECT_FALSE(gtk_widget_is_sensitive(w)) << gtk_actionable_get_action_name(GTK_ACTIONABLE(w));
    }
    for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c)) gez(c);
  };
  gez(okuma());
  EXPECT_EQ(bulunan, beklenen);
}

// Every shortcut of the application reaches a real action of the signed-in
// window, and activating it has its effect (or none while it is disabled).
TEST_F(PostaTesti, KisayollarGercekEylemlereUlasir) {
  GtkApplication* uyg = GTK_APPLICATION(uygulama());
  std::map<std::string, std::set<std::string>> tuslar;
  char** eylemler = gtk_application_list_action_descriptions(uyg);
  for (char** e = eylemler; *e; ++e) {
    char** t = gtk_application_get_accels_for_action(uyg, *e);
    for (char** k = t; *k; ++k) {
      tuslar[*e].insert(*k);
      // The key resolves back to this action.
      char** geri = gtk_application_get_actions_for_accel(uyg, *k);
      bool var = false;
      for (char** g = geri; *g; ++g) var = var || std::string(*g) == *e;
      g_strfreev(geri);
      EXPECT_TRUE(var) << *k;
    }
    g_strfreev(t);
  }
  g_strfreev(eylemler);
  const std::map<std::string, std::set<std::string>> beklenen = {
      {"app.kapat", {"<Control>q"}}, {"win.yaz", {"<Control>n"}},     {"win.yenile", {"<Control>r", "F5"}},
      {"win.ara", {"<Control>f"}},   {"win.yanitla", {"<Control>e"}}, {"app.kisayollar", {"<Control>question"}},
      {"win.ozgun", {"<Control>u"}}, {"win.yazdir", {"<Control>p"}},
  };  // Delete, F and B are the page's own keys, outside text fields (OkuyurkenFVeB..., the journeys)
  EXPECT_EQ(tuslar, beklenen);

  // Each action resolves on the window, and acts.
  GActionGroup* uyg_eylemleri = G_ACTION_GROUP(uyg);
  EXPECT_TRUE(g_action_group_get_action_enabled(uyg_eylemleri, "kapat"));  // quitting would end this test
  EXPECT_TRUE(g_action_group_get_action_enabled(uyg_eylemleri, "hakkinda"));
  EXPECT_TRUE(eylem_etkin("yaz"));
  eylem("yaz");  // the compose dialog
  ASSERT_TRUE(bekle_ki([&] { return bul(GTK_WIDGET(pencere()), VARDELIN_TYPE_YAZ_PENCERESI) != nullptr; }));
  yaz::_kapat_sor(VARDELIN_YAZ_PENCERESI(bul(GTK_WIDGET(pencere()), VARDELIN_TYPE_YAZ_PENCERESI)));
  ASSERT_TRUE(bekle_ki([&] { return bul(GTK_WIDGET(pencere()), VARDELIN_TYPE_YAZ_PENCERESI) == nullptr; }));

  const std::size_t once = istekler("/mail/messages").size();
  eylem("yenile");
  EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(lp().yenile_dugme)));
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(istekler("/mail/messages").size(), once + 1);
  ASSERT_TRUE(arkaplan_bosalsin());  // and the counters it asks for after the listing

  eylem("ara");
  EXPECT_TRUE(gtk_search_bar_get_search_mode(arama_cubugu()));
  EXPECT_TRUE(gtk_toggle_button_get_active(lp().arama_dugme));
  GtkWidget* odak = gtk_root_get_focus(GTK_ROOT(pencere()));
  EXPECT_TRUE(odak && (odak == GTK_WIDGET(arama()) || gtk_widget_is_ancestor(odak, GTK_WIDGET(arama()))));

  sunucu_->istekleri_sil();
  for (const char* ad : {"yanitla", "sil", "sonraki", "onceki"}) {
    EXPECT_FALSE(eylem_etkin(ad)) << ad;
    eylem(ad);
  }
  ASSERT_TRUE(arkaplan_bosalsin());  // a request they sent would be recorded by now
  EXPECT_TRUE(sunucu_->istekler().empty());

  // With a message open, the next and previous ones open.
  // The ids are taken first: opening an unread message redraws the rows.
  const auto v = satirlar();
  ASSERT_GE(v.size(), 2u);
  const Json ilk = (*posta::posta_satiri_mail(v[0]))["id"], ikinci = (*posta::posta_satiri_mail(v[1]))["id"];
  satir_tikla(ilk);
  eylem("sonraki");
  ASSERT_NE(acik(), nullptr);
  EXPECT_EQ(acik()->value("id", Json()), ikinci);
  eylem("onceki");
  ASSERT_NE(acik(), nullptr);
  EXPECT_EQ(acik()->value("id", Json()), ilk);
}

// F and B, as in Thunderbird, go to the next and previous message while
// reading, in the three-pane layout and in the one-column one, and are typed
// as letters in a text field.
TEST_F(PostaTesti, OkuyurkenFVeBSonrakiVeOncekiIletiyiAcar) {
  GtkEventController* tuslar = denetci(GTK_WIDGET(posta_sayfasi()), "posta-tuslari");
  ASSERT_NE(tuslar, nullptr);
  // The key as the page's controller sees it; whether the page took it.
  const auto bas = [&](guint tus, GdkModifierType kip = GdkModifierType(0)) {
    gboolean islendi = FALSE;
    g_signal_emit_by_name(tuslar, "key-pressed", tus, 0, kip, &islendi);
    return islendi == TRUE;
  };
  const auto acik_kimlik = [&]() -> Json { return acik() ? acik()->value("id", Json()) : Json(); };
  const auto kimlik = [&](std::size_t i) { return (*posta::posta_satiri_mail(satirlar()[i]))["id"]; };
  const auto secili = [&]() -> Json {
    GtkListBoxRow* r = gtk_list_box_get_selected_row(liste());
    return r ? (*posta::posta_satiri_mail(VARDELIN_POSTA_SATIRI(r)))["id"] : Json();
  };
  ASSERT_GE(satirlar().size(), 3u);

  EXPECT_FALSE(bas(GDK_KEY_f));  // nothing open: the key goes on
  for (const int en : {1280, 360}) {
    boyutla(en, 820);
    satir_tikla(kimlik(0));
    bas(GDK_KEY_b);  // the first message has none before it
    EXPECT_EQ(acik_kimlik(), kimlik(0)) << en;
    const struct {
      guint tus;
      std::size_t sira;
    } adimlar[] = {{GDK_KEY_f, 1}, {GDK_KEY_F, 2}, {GDK_KEY_b, 1}};
    for (const auto& a : adimlar) {
      EXPECT_TRUE(bas(a.tus)) << en;
      EXPECT_EQ(acik_kimlik(), kimlik(a.sira)) << en;
      EXPECT_EQ(secili(), kimlik(a.sira)) << en;
      // In one column the message stays on screen; the list stays behind it.
      EXPECT_TRUE(adw_navigation_split_view_get_show_content(d().ic)) << en;
    }
    // With Ctrl or Shift it is another key.
    EXPECT_FALSE(bas(GDK_KEY_f, GDK_CONTROL_MASK)) << en;
    EXPECT_EQ(acik_kimlik(), kimlik(1)) << en;

    if (en == 1280) {
      // In the search entry beside the open message the letters are typed.
      eylem("ara");
      EXPECT_FALSE(bas(GDK_KEY_f));
      EXPECT_FALSE(bas(GDK_KEY_b));
      EXPECT_EQ(acik_kimlik(), kimlik(1));
      gtk_toggle_button_set_active(lp().arama_dugme, FALSE);
    }
  }
}

// --- Timer, account row, replacement by a new page ------------------------------

TEST_F(PostaTesti, ZamanlayiciSayfaPenceredenCikincaKalkar) {
  gobj::Ref<PostaSayfasi> eski = gobj::Ref<PostaSayfasi>::paylas(posta_sayfasi());
  const guint id = posta::durum(eski.get()).zamanlayici;
  ASSERT_NE(id, 0u);
  EXPECT_NE(g_main_context_find_source_by_id(nullptr, id), nullptr);

  ASSERT_STRNE(gtk_window_get_title(GTK_WINDOW(pencere())), "Vardelin");  // the demo inbox has unread mail
  gtk_widget_activate_action(GTK_WIDGET(pencere()), "win.cikis", nullptr);
  ASSERT_NE(giris_sayfasi(), nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(pencere())), "Vardelin");
  EXPECT_EQ(posta::durum(eski.get()).zamanlayici, 0u);
  EXPECT_EQ(g_main_context_find_source_by_id(nullptr, id), nullptr);
  // The page's actions left with it: the sign-in page's shortcuts reach nothing.
  for (const char* ad : {"yaz", "yenile", "ara", "sil"})
    EXPECT_EQ(g_action_map_lookup_action(G_ACTION_MAP(pencere()), ad), nullptr) << ad;
  EXPECT_EQ(g_action_map_lookup_action(G_ACTION_MAP(uygulama()), "web"), nullptr);
  // A tick of a page outside any window stops the timer by itself.
  EXPECT_FALSE(posta::_otomatik(eski.get()));

  // A second sign-in builds a new page with its own timer and actions.
  giris_yap(DEMO, DEMO_SIFRE);
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(liste_gelsin());
  EXPECT_NE(posta_sayfasi(), eski.get());
  EXPECT_NE(d().zamanlayici, 0u);
  EXPECT_TRUE(eylem_etkin("yenile"));
  const std::size_t once = istekler("/mail/messages").size();
  eylem("yenile");
  EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(lp().yenile_dugme)));
  EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(posta::liste_paneli(eski.get()).yenile_dugme)));
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(istekler("/mail/messages").size(), once + 1);
}

TEST_F(PostaTesti, YeniSayfaEskisininEylemleriniDegistirir) {
  GAction* eski = g_action_map_lookup_action(G_ACTION_MAP(pencere()), "yenile");
  ASSERT_NE(eski, nullptr);
  app::posta_goster(pencere());  // a second sign-in in the same window builds a new page
  ASSERT_TRUE(liste_gelsin());
  GAction* yeni = g_action_map_lookup_action(G_ACTION_MAP(pencere()), "yenile");
  EXPECT_NE(yeni, nullptr);
  EXPECT_NE(yeni, eski);
  EXPECT_NE(g_action_map_lookup_action(G_ACTION_MAP(uygulama()), "web"), nullptr);
}

TEST_F(PostaTesti, HesapSatiriVeMenusu) {
  EXPECT_TRUE(yazi_var(GTK_WIDGET(posta_sayfasi()), DEMO));
  GtkMenuButton* menu = nullptr;
  std::function<void(GtkWidget*)> gez = [&](GtkWidget* w) {
    if (GTK_IS_MENU_BUTTON(w)) menu = GTK_MENU_BUTTON(w);
    for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c)) gez(c);
  };
  gez(GTK_WIDGET(posta_sayfasi()));
  ASSERT_NE(menu, nullptr);
  GMenuModel* m = gtk_menu_button_get_menu_model(menu);
  ASSERT_EQ(g_menu_model_get_n_items(m), 4);
  const char* beklenen[][2] = {{"Web postasını aç", "app.web"},
                               {"Klavye kısayolları", "app.kisayollar"},
                               {"Vardelin hakkında", "app.hakkinda"},
                               {"Çıkış yap", "win.cikis"}};
  for (int i = 0; i < 4; ++i) {
    char *etiket = nullptr, *eylem_adi = nullptr;
    g_menu_model_get_item_attribute(m, i, G_MENU_ATTRIBUTE_LABEL, "s", &etiket);
    g_menu_model_get_item_attribute(m, i, G_MENU_ATTRIBUTE_ACTION, "s", &eylem_adi);
    EXPECT_STREQ(etiket, beklenen[i][0]);
    EXPECT_STREQ(eylem_adi, beklenen[i][1]);
    g_free(etiket);
    g_free(eylem_adi);
  }
}

// An answer of /me without an address names no account: the mailbox the
// store kept stays, with its account's label, and the banner says the
// answer was bad.
TEST_F(PostaTesti, EpostasizHesapYanitiHesabiDegistirmez) {
  store::save_token(SUNUCU(), sunucu_->yenileme_tokeni(DEMO));
  sunucu_->gecikme(std::chrono::milliseconds(0));       // the refresh
  sunucu_->cevap(200, R"({"display_name": "Adsız"})");  // "/me" without email
  yeniden_ac();
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(liste_gelsin());
  std::string hesap;
  std::function<void(GtkWidget*)> gez = [&](GtkWidget* w) {
    if (GTK_IS_LABEL(w) && gtk_widget_has_css_class(w, "caption-heading"))
      hesap = gtk_label_get_text(GTK_LABEL(w)) + std::string("|");
    for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c)) gez(c);
  };
  ASSERT_TRUE(bekle_ki([&] { return bant() == "Sunucudan gelen hesap bilgisi okunamadı. Biraz sonra tekrar dene."; }))
      << bant();
  gez(GTK_WIDGET(posta_sayfasi()));
  EXPECT_EQ(hesap, std::string(DEMO) + "|");
}

}  // namespace

namespace {

TEST_F(PostaTesti, PencereEnDar360x560Olur) {
  // As narrow and low as the window goes: its least size is the whole
  // window's, frame included, and the mailbox's one column fits in it.
  GtkWidget* w = GTK_WIDGET(pencere());
  gtk_window_set_default_size(GTK_WINDOW(w), 1, 1);
  GdkSurface* yuzey = gtk_native_get_surface(GTK_NATIVE(w));
  ASSERT_TRUE(bekle_ki([&] { return gdk_surface_get_height(yuzey) == 560; }))
      << gdk_surface_get_width(yuzey) << "x" << gdk_surface_get_height(yuzey);
  ASSERT_TRUE(kare_cizilsin(w));
  EXPECT_EQ(gdk_surface_get_width(yuzey), 360);
  EXPECT_TRUE(adw_navigation_split_view_get_collapsed(d().ic));
  int en_az = 0;
  gtk_widget_measure(GTK_WIDGET(d().dis), GTK_ORIENTATION_HORIZONTAL, -1, &en_az, nullptr, nullptr, nullptr);
  EXPECT_LE(en_az, gtk_widget_get_width(GTK_WIDGET(posta_sayfasi())));
}

}  // namespace
