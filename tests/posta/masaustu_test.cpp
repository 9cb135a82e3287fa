// The desktop services the mailbox uses, each through its real path: the
// new-mail notification through GNotification to a notification server on
// this test's own session bus (python3-dbusmock's notification daemon), and
// the web-mail address through GTK's launcher to a handler registered for
// https in this test's own data folder.
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/posta/bildirim.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

struct Bildirim {
  guint32 yerine;  // replaces_id
  std::string ikon, baslik, govde;
  std::vector<std::string> eylemler;
};

class MasaustuTesti : public PostaTesti {
 protected:
  // The Notify calls the server received so far. GetCalls goes over the same
  // bus connection as the application's notifications, after them, so every
  // notification sent before this call is in its answer.
  static std::vector<Bildirim> bildirimler() {
    std::vector<Bildirim> sonuc;
    GDBusConnection* b = bus();
    GVariant* v = g_dbus_connection_call_sync(b, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                              "org.freedesktop.DBus.Mock", "GetCalls", nullptr, nullptr,
                                              G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!v) return sonuc;
    GVariant* cagrilar = g_variant_get_child_value(v, 0);
    for (gsize i = 0; i < g_variant_n_children(cagrilar); ++i) {
      GVariant* c = g_variant_get_child_value(cagrilar, i);
      const char* yontem = nullptr;
      g_variant_get_child(c, 1, "&s", &yontem);
      if (std::string(yontem) == "Notify") {
        GVariant* arg = g_variant_get_child_value(c, 2);
        auto oku = [&](gsize n) {
          GVariant* kutu = g_variant_get_child_value(arg, n);
          GVariant* ic = g_variant_get_variant(kutu);
          g_variant_unref(kutu);
          return ic;
        };
        Bildirim n;
        GVariant* x = oku(1);
        n.yerine = g_variant_get_uint32(x);
        g_variant_unref(x);
        for (auto [sira, hedef] : {std::pair{2, &n.ikon}, {3, &n.baslik}, {4, &n.govde}}) {
          x = oku(static_cast<gsize>(sira));
          *hedef = g_variant_get_string(x, nullptr);
          g_variant_unref(x);
        }
        x = oku(5);
        for (gsize k = 0; k < g_variant_n_children(x); ++k) {
          GVariant* s = g_variant_get_child_value(x, k);
          n.eylemler.emplace_back(g_variant_get_string(s, nullptr));
          g_variant_unref(s);
        }
        g_variant_unref(x);
        g_variant_unref(arg);
        sonuc.push_back(std::move(n));
      }
      g_variant_unref(c);
    }
    g_variant_unref(cagrilar);
    g_variant_unref(v);
    return sonuc;
  }

  // A click on the last notification, as the notification server reports
  // one: ActionInvoked with its id and the default action. The mock gives
  // ids 1, 2, ... to notifications that replace none.
  static void bildirime_tikla() {
    const auto v = bildirimler();
    ASSERT_FALSE(v.empty());
    guint32 kimlik = v.back().yerine;
    if (kimlik == 0)
      kimlik = static_cast<guint32>(std::count_if(v.begin(), v.end(), [](const Bildirim& b) { return b.yerine == 0; }));
    GVariantBuilder argumanlar;
    g_variant_builder_init(&argumanlar, G_VARIANT_TYPE("av"));
    g_variant_builder_add(&argumanlar, "v", g_variant_new_uint32(kimlik));
    g_variant_builder_add(&argumanlar, "v", g_variant_new_string("default"));
    GError* hata = nullptr;
    GVariant* c = g_dbus_connection_call_sync(
        bus(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.DBus.Mock",
        "EmitSignal", g_variant_new("(sssav)", "org.freedesktop.Notifications", "ActionInvoked", "us", &argumanlar),
        nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &hata);
    ASSERT_NE(c, nullptr) << hata->message;
    g_variant_unref(c);
  }

  // Waits until the open message is the one with id `kimlik`, shown in the inbox.
  bool acilsin(const char* kimlik) {
    return bekle_ki(
        [&] {
          return posta_sayfasi() && acik() && (*acik())["id"] == kimlik && gosterilen_klasor() == "INBOX" &&
                 yazi_var(okuma(), (*acik()).value("subject", "?"));
        },
        15000);
  }

  // How many times the server was asked what it supports.
  static std::size_t yetenek_sorulari() { return cagrilar("GetCapabilities"); }
  // How many calls of `ad` the server received so far.
  static std::size_t cagrilar(std::string_view ad) {
    std::size_t n = 0;
    GVariant* v = g_dbus_connection_call_sync(bus(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                              "org.freedesktop.DBus.Mock", "GetCalls", nullptr, nullptr,
                                              G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!v) return n;
    GVariant* cagrilar = g_variant_get_child_value(v, 0);
    for (gsize i = 0; i < g_variant_n_children(cagrilar); ++i) {
      const char* yontem = nullptr;
      GVariant* c = g_variant_get_child_value(cagrilar, i);
      g_variant_get_child(c, 1, "&s", &yontem);
      if (yontem == ad) ++n;
      g_variant_unref(c);
    }
    g_variant_unref(cagrilar);
    g_variant_unref(v);
    return n;
  }

  // The server's announcement from now on, as a server that changed.
  static void yetenekler_ayarla(const char* python_listesi) {
    GVariant* v =
        g_dbus_connection_call_sync(bus(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                    "org.freedesktop.DBus.Mock", "AddMethod",
                                    g_variant_new("(sssss)", "org.freedesktop.Notifications", "GetCapabilities", "",
                                                  "as", (std::string("ret = ") + python_listesi).c_str()),
                                    nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    ASSERT_NE(v, nullptr);
    g_variant_unref(v);
  }

  void gelen_yenile() {
    eylem("yenile");
    ASSERT_TRUE(liste_gelsin());  // the listing's answer is handled, the notification sent
  }
};

Json posta(const char* kimlik, const char* kimden, const char* konu, bool okunmamis, const char* tarih) {
  return {{"id", kimlik}, {"from", kimden}, {"subject", konu}, {"seen", !okunmamis}, {"date", tarih}};
}

TEST_F(MasaustuTesti, YeniPostaBildirimi) {
  // The first listing held eight unread messages and announced none.
  const std::size_t ilk = bildirimler().size();
  gelen_yenile();
  EXPECT_EQ(bildirimler().size(), ilk);

  sunucu_->yeni_posta(DEMO, posta("n1", "Ayla Su <ayla@x.example>", "Yarın", true, "20.12.2026 10:00"));
  sunucu_->yeni_posta(DEMO, posta("n2", "Berk <berk@x.example>", "Bugün", true, "20.12.2026 11:00"));
  sunucu_->yeni_posta(DEMO, posta("n3", "Okunmuş <o@x.example>", "Okundu", false, "20.12.2026 12:00"));
  gelen_yenile();
  auto v = bildirimler();
  ASSERT_EQ(v.size(), ilk + 1);
  // Listing order is newest first: Berk's message leads.
  EXPECT_EQ(v.back().baslik, "2 yeni e-posta");
  EXPECT_EQ(v.back().govde, "Berk: Bugün");
  EXPECT_EQ(v.back().ikon, "");
  // No button; the click on the notification itself is its default action.
  EXPECT_EQ(v.back().eylemler, (std::vector<std::string>{"default", ""}));

  // A new message that is already read raises nothing.
  sunucu_->yeni_posta(DEMO, posta("n4", "Okunmuş <o@x.example>", "Yine okundu", false, "20.12.2026 13:00"));
  gelen_yenile();
  EXPECT_EQ(bildirimler().size(), ilk + 1);

  // One more replaces the notification shown ("yeni-posta").
  sunucu_->yeni_posta(DEMO,
                      posta("n5", "=?utf-8?q?=C3=87a=C4=9Fr=C4=B1?= <c@x.example>", "", true, "20.12.2026 14:00"));
  gelen_yenile();
  v = bildirimler();
  ASSERT_EQ(v.size(), ilk + 2);
  EXPECT_EQ(v.back().baslik, "Yeni e-posta");
  EXPECT_EQ(v.back().govde, "Çağrı: (Konu yok)");
  EXPECT_NE(v.back().yerine, 0u);
}

TEST_F(MasaustuTesti, BildirimeTiklamakEnYeniIletiyiAcar) {
  sunucu_->yeni_posta(DEMO, posta("t1", "Ayla Su <ayla@x.example>", "Eski olan", true, "20.12.2026 10:00"));
  sunucu_->yeni_posta(DEMO, posta("t2", "Berk <berk@x.example>", "Yeni olan", true, "20.12.2026 11:00"));
  gelen_yenile();
  ASSERT_EQ(bildirimler().back().baslik, "2 yeni e-posta");
  bildirime_tikla();
  ASSERT_TRUE(acilsin("t2"));
  EXPECT_TRUE(gtk_window_is_active(GTK_WINDOW(pencere())) || gtk_widget_get_mapped(GTK_WIDGET(pencere())));
  // Its row is the list's selected one.
  GtkListBoxRow* secili = gtk_list_box_get_selected_row(liste());
  ASSERT_NE(secili, nullptr);
  EXPECT_EQ((*posta::posta_satiri_mail(VARDELIN_POSTA_SATIRI(secili)))["id"], "t2");
}

// The notification belongs to the account it spoke of: a click on one of
// another account opens nothing here, and signing out takes it back.
TEST_F(MasaustuTesti, BildirimHesabinDir) {
  sunucu_->yeni_posta(DEMO, posta("h1", "Ayla Su <ayla@x.example>", "Hesabın iletisi", true, "21.12.2026 10:00"));
  gelen_yenile();
  ASSERT_EQ(bildirimler().back().baslik, "Yeni e-posta");
  g_action_group_activate_action(G_ACTION_GROUP(uygulama()), "ileti-ac", posta::ileti_hedefi("baska@x.example", "h1"));
  ASSERT_TRUE(arkaplan_bosalsin());  // an opening it started would be answered by now
  EXPECT_TRUE(!acik() || (*acik())["id"] != "h1");

  // The server's answer with the notification's number is in before the sign-out.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  const std::size_t kapatilan = cagrilar("CloseNotification");
  gtk_widget_activate_action(GTK_WIDGET(pencere()), "win.cikis", nullptr);
  ASSERT_TRUE(bekle_ki([&] { return cagrilar("CloseNotification") > kapatilan; }));
}

TEST_F(MasaustuTesti, BildirimBaskaKlasordenGelenKutusunaDoner) {
  sunucu_->yeni_posta(DEMO, posta("t3", "Can <can@x.example>", "Gelen kutusunda", true, "21.12.2026 09:00"));
  gelen_yenile();
  klasor_tikla("Archive");
  ASSERT_TRUE(liste_gelsin());
  bildirime_tikla();
  ASSERT_TRUE(acilsin("t3"));
  EXPECT_STREQ(adw_window_title_get_title(lp().liste_baslik), "Gelen kutusu");
}

TEST_F(MasaustuTesti, PencereKapanmisken) {
  sunucu_->yeni_posta(DEMO, posta("t4", "Dila <dila@x.example>", "Kapalıyken", true, "21.12.2026 10:00"));
  gelen_yenile();
  // The user closed the window; the program still runs.
  gtk_window_destroy(GTK_WINDOW(pencere()));
  ASSERT_TRUE(bekle_ki([this] { return pencere() == nullptr; }));
  bildirime_tikla();
  // A new window, the kept session resumed, and the message open in it.
  ASSERT_TRUE(bekle_ki([this] { return pencere() != nullptr; }, 15000));
  ASSERT_TRUE(acilsin("t4"));
}

TEST_F(MasaustuTesti, BaskaKlasordeykenGelenPostaDonuncaBildirilir) {
  const std::size_t ilk = bildirimler().size();
  klasor_tikla("Archive");
  ASSERT_TRUE(liste_gelsin());
  sunucu_->yeni_posta(DEMO, posta("a1", "Can <can@x.example>", "Arada", true, "21.12.2026 09:00"));
  ASSERT_TRUE(posta::_otomatik(posta_sayfasi()));  // reloads the archive, not the inbox
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(bildirimler().size(), ilk);
  sunucu_->yeni_posta(DEMO, posta("a2", "Dila <dila@x.example>", "Arada iki", true, "21.12.2026 10:00"));
  klasor_tikla("INBOX");
  ASSERT_TRUE(liste_gelsin());
  const auto v = bildirimler();
  ASSERT_EQ(v.size(), ilk + 1);
  EXPECT_EQ(v.back().baslik, "2 yeni e-posta");
  EXPECT_EQ(v.back().govde, "Dila: Arada iki");
}

TEST_F(MasaustuTesti, AramaAcikkenBildirimYok) {
  const std::size_t ilk = bildirimler().size();
  eylem("ara");
  sunucu_->yeni_posta(DEMO, posta("s1", "Ece <ece@x.example>", "Aramada", true, "22.12.2026 09:00"));
  const std::size_t kota = istekler("/mail/quota").size();
  ASSERT_TRUE(posta::_otomatik(posta_sayfasi()));
  ASSERT_TRUE(istek_gelsin("/mail/quota", kota));
  ASSERT_TRUE(arkaplan_bosalsin());  // a listing it started would be answered by now
  EXPECT_EQ(bildirimler().size(), ilk);
}

// --- Text from outside in the notification -----------------------------------------

// A sender and a subject that look like markup read as written, on a server
// that reads the body as markup (escaped) and on one that does not (as they
// are).
TEST_F(MasaustuTesti, BildirimGovdesiYazildigiGibiOkunur) {
  struct Durum {
    const char* yetenekler;
    const char* govde;
  };
  const Durum durumlar[] = {
      {"['body', 'body-markup', 'body-hyperlinks']",
       "&lt;b&gt;Banka&lt;/b&gt; &amp; Co: &lt;a href='https://kotu.example/'&gt;Doğrula&lt;/a&gt;"},
      {"['body']", "<b>Banka</b> & Co: <a href='https://kotu.example/'>Doğrula</a>"},
  };
  int sira = 0;
  for (const auto& d : durumlar) {
    yetenekler_ayarla(d.yetenekler);
    // The next listing asks the server again; its answer serves the
    // notification after it.
    const std::size_t sorular = yetenek_sorulari();
    gelen_yenile();
    ASSERT_TRUE(bekle_ki([&] { return yetenek_sorulari() > sorular; }));
    const std::size_t ilk = bildirimler().size();
    const std::string kimlik = "m" + std::to_string(sira++);
    sunucu_->yeni_posta(DEMO, posta(kimlik.c_str(), "\"<b>Banka</b> & Co\" <banka@x.example>",
                                    "<a href='https://kotu.example/'>Doğrula</a>", true, "23.12.2026 09:00"));
    gelen_yenile();
    const auto v = bildirimler();
    ASSERT_EQ(v.size(), ilk + 1) << d.yetenekler;
    EXPECT_EQ(v.back().govde, d.govde) << d.yetenekler;
  }
  yetenekler_ayarla("['body', 'body-markup']");
}

// --- The web-mail address ---------------------------------------------------------

TEST_F(MasaustuTesti, WebPostasiTarayicidaAcilir) {
  const std::filesystem::path kayit = https_kaydedici();
  g_action_group_activate_action(G_ACTION_GROUP(uygulama()), "web", nullptr);
  const std::string adres = acilan_adres(kayit);
  EXPECT_EQ(adres, std::string(WEB_ADRESI) + "/app/");
  // It does not follow the server the client talks to.
  EXPECT_NE(adres.rfind(SUNUCU(), 0), 0u);
}

}  // namespace
