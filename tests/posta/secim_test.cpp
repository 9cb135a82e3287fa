// Selecting many messages and acting on them, undo by toast, and the folder
// marked read, against the stand-in service, with real key presses and
// clicks through the X server.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ortak/dongu.hpp"
#include "tests/posta/posta_ortam.hpp"
#include "tests/yaz/x_girdi.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/posta/coklu_secim.hpp"
#include "vardelin_masaustu/posta/islem_kuyrugu.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

class SecimTesti : public PostaTesti {
 protected:
  void SetUp() override {
    PostaTesti::SetUp();
    if (HasFatalFailure()) return;
  }

  // A key as the list's (or the page's) own controller sees it: the X
  // server's keyboard focus is shared by every test on the display, its
  // pointer and modifier state are not taken from a window.
  void bas(guint tus, GdkModifierType kip = GdkModifierType(0), bool sayfa = false) {
    GtkWidget* w = sayfa ? GTK_WIDGET(posta_sayfasi()) : GTK_WIDGET(liste());
    GtkEventController* c = denetci(w, sayfa ? "geri-al-tusu" : "secim-tuslari");
    ASSERT_NE(c, nullptr);
    gboolean islendi = FALSE;
    g_signal_emit_by_name(c, "key-pressed", tus, 0, kip, &islendi);
  }

  Json kimlik(std::size_t i) { return (*posta::posta_satiri_mail(satirlar().at(i)))["id"]; }
  std::vector<Json> kimlikler() {
    std::vector<Json> v;
    for (PostaSatiri* r : satirlar()) v.push_back((*posta::posta_satiri_mail(r))["id"]);
    return v;
  }
  std::size_t secili_adet() {
    std::size_t n = 0;
    for (PostaSatiri* r : satirlar()) n += gtk_list_box_row_is_selected(GTK_LIST_BOX_ROW(r)) ? 1 : 0;
    return n;
  }
  // The first row gets the keyboard focus, then Shift+Down takes `n - 1` more.
  void klavyeyle_sec(std::size_t n) {
    GtkWidget* ilk = GTK_WIDGET(satirlar().at(0));
    gtk_widget_grab_focus(ilk);
    ASSERT_EQ(gtk_root_get_focus(GTK_ROOT(pencere())), ilk);
    for (std::size_t i = 1; i < n; ++i) {
      bas(GDK_KEY_Down, GDK_SHIFT_MASK);
      ASSERT_TRUE(bekle_ki([&] { return secili_adet() == i + 1; })) << i;
    }
  }
  bool okumada(const std::string& yazi) {
    GtkWidget* c = okuma_icerigi();
    return ADW_IS_STATUS_PAGE(c) && adw_status_page_get_title(ADW_STATUS_PAGE(c)) == yazi;
  }
  posta::IslemKuyrugu& kuyruk() { return *d().islem_kuyrugu; }
  // The toast that offers to take the action back ends, as its time does.
  void toast_bitsin() {
    ASSERT_TRUE(kuyruk().toast);
    adw_toast_dismiss(kuyruk().toast.get());
  }
  std::vector<Json> giden_kimlikler(const std::string& yol) {
    const auto v = istekler(yol);
    return v.empty() ? std::vector<Json>{} : Json::parse(v.back().govde)["ids"].get<std::vector<Json>>();
  }
};

TEST_F(SecimTesti, UcIletiKlavyeyleSecilirTekIstekleIslenir) {
  const struct {
    const char* eylem;
    const char* yol;
    const char* uye;  // the request's flag member, if any
    bool deger;
    bool satir_gider;
  } durumlar[] = {
      {"okundu", "/mail/bulk-read", "seen", true, false}, {"okunmadi", "/mail/bulk-read", "seen", false, false},
      {"yildiz", "/mail/star", "flagged", true, false},   {"arsivle", "/mail/bulk-archive", nullptr, false, true},
      {"sil", "/mail/bulk-delete", nullptr, false, true},
  };
  for (const auto& k : durumlar) {
    klavyeyle_sec(3);
    ASSERT_TRUE(bekle_ki([&] { return okumada("3 ileti seçili"); })) << k.eylem;
    EXPECT_EQ(acik(), nullptr) << "several selected: none open";
    EXPECT_FALSE(eylem_etkin("yanitla"));
    const std::vector<Json> secilen = {kimlik(0), kimlik(1), kimlik(2)};
    const std::size_t once = istekler(k.yol).size();
    eylem(k.eylem);
    if (k.satir_gider) {
      for (const Json& i : secilen) EXPECT_EQ(satir(i), nullptr) << k.eylem;
      toast_bitsin();
    }
    ASSERT_TRUE(istek_gelsin(k.yol, once)) << k.eylem;
    ASSERT_TRUE(arkaplan_bosalsin());
    EXPECT_EQ(istekler(k.yol).size(), once + 1) << k.eylem << ": one request for all";
    const Json g = Json::parse(istekler(k.yol).back().govde);
    EXPECT_EQ(g["ids"], Json(secilen)) << k.eylem;
    EXPECT_EQ(g["folder"], "INBOX") << k.eylem;
    if (k.uye) {
      EXPECT_EQ(g[k.uye], k.deger) << k.eylem;
      for (const Json& i : secilen) {
        ASSERT_NE(satir(i), nullptr);
        const Json& m = *posta::posta_satiri_mail(satir(i));
        EXPECT_EQ(m.value(k.uye, !k.deger), k.deger) << k.eylem << " " << i;
      }
    }
  }
}

TEST_F(SecimTesti, CtrlVeShiftTiklamalari) {
  const auto hedef = kimlikler();
  ASSERT_GE(hedef.size(), 6u);
  fare_tikla(GTK_WIDGET(satirlar()[1]));
  ASSERT_TRUE(bekle_ki([&] { return acik() != nullptr; }));
  fare_tikla_tutarak(GTK_WIDGET(satirlar()[3]), {XK_Control_L});
  ASSERT_TRUE(bekle_ki([&] { return okumada("2 ileti seçili"); }));
  fare_tikla_tutarak(GTK_WIDGET(satirlar()[5]), {XK_Shift_L});  // from the anchor, row 3, to row 5
  ASSERT_TRUE(bekle_ki([&] { return okumada("3 ileti seçili"); }));
  EXPECT_FALSE(gtk_list_box_row_is_selected(GTK_LIST_BOX_ROW(satirlar()[1])));
  fare_tikla_tutarak(GTK_WIDGET(satirlar()[4]), {XK_Control_L});  // out again
  ASSERT_TRUE(bekle_ki([&] { return okumada("2 ileti seçili"); }));
  // Ctrl+A: every message of the folder; Escape: none.
  bas(GDK_KEY_a, GDK_CONTROL_MASK);
  ASSERT_TRUE(bekle_ki([&] { return okumada(std::to_string(hedef.size()) + " ileti seçili"); }));
  EXPECT_EQ(secili_adet(), hedef.size());
  bas(GDK_KEY_Escape);
  ASSERT_TRUE(bekle_ki([&] { return okumada("Bir ileti seç"); }));
  EXPECT_EQ(secili_adet(), 0u);
  // A plain click still opens one message.
  fare_tikla(GTK_WIDGET(satirlar()[2]));
  ASSERT_TRUE(bekle_ki([&] { return acik() != nullptr; }));
  EXPECT_EQ(secili_adet(), 1u);
}

TEST_F(SecimTesti, GeriAlSatirlariYerineKoyarHicbirSeyGondermez) {
  const auto once = kimlikler();
  klavyeyle_sec(3);
  eylem("arsivle");
  ASSERT_TRUE(bekle_ki([&] { return toast_var("3 ileti arşivlendi."); }));
  EXPECT_EQ(satirlar().size(), once.size() - 3);
  bas(GDK_KEY_z, GDK_CONTROL_MASK, true);
  ASSERT_TRUE(bekle_ki([&] { return kimlikler() == once; })) << "the rows are back where they were";
  EXPECT_EQ(secili_adet(), 3u);
  EXPECT_FALSE(kuyruk().toast);
  // Requests go one at a time and in order: once the next action's request
  // is in, anything held before would be in too.
  const std::size_t yildiz = istekler("/mail/star").size();
  fare_tikla(GTK_WIDGET(satirlar()[5]));
  ASSERT_TRUE(bekle_ki([&] { return acik() != nullptr; }));
  eylem("yildiz");
  ASSERT_TRUE(istek_gelsin("/mail/star", yildiz));
  EXPECT_TRUE(istekler("/mail/bulk-archive").empty());

  // The toast's own button does the same, for one message too.
  fare_tikla(GTK_WIDGET(satirlar()[0]));
  ASSERT_TRUE(bekle_ki([&] { return acik() != nullptr; }));
  eylem("sil");
  // It may wait behind the star's toast, whose time runs only while it is
  // not hovered on the display the tests share: its button is there all the same.
  ASSERT_TRUE(kuyruk().toast);
  EXPECT_STREQ(adw_toast_get_title(kuyruk().toast.get()), "İleti çöp kutusuna taşındı.");
  g_signal_emit_by_name(kuyruk().toast.get(), "button-clicked");
  ASSERT_TRUE(bekle_ki([&] { return kimlikler() == once; }));
  EXPECT_NE(acik(), nullptr) << "the open message opens again";
  eylem("okundu");
  ASSERT_TRUE(istek_gelsin("/mail/bulk-read", 0));
  EXPECT_TRUE(istekler("/mail/bulk-delete").empty());
}

TEST_F(SecimTesti, SonrakiIslemKlasorVeCikisBekleyeniGonderir) {
  // The next action: the held delete goes first, then the star.
  fare_tikla(GTK_WIDGET(satirlar()[0]));
  ASSERT_TRUE(bekle_ki([&] { return acik() != nullptr; }));
  const Json silinen = kimlik(0);
  eylem("sil");
  fare_tikla(GTK_WIDGET(satirlar()[0]));
  ASSERT_TRUE(bekle_ki([&] { return acik() != nullptr; }));
  eylem("yildiz");
  ASSERT_TRUE(istek_gelsin("/mail/star", 0));
  ASSERT_EQ(istekler("/mail/bulk-delete").size(), 1u);
  const auto hepsi = istekler("/mail/");
  const auto yer = [&](const char* yol) {
    return std::find_if(hepsi.begin(), hepsi.end(),
                        [&](const auto& i) { return i.hedef.find(yol) != std::string::npos; }) -
           hepsi.begin();
  };
  EXPECT_LT(yer("/mail/bulk-delete"), yer("/mail/star"));
  EXPECT_EQ(giden_kimlikler("/mail/bulk-delete"), std::vector<Json>{silinen});

  // A folder switch.
  klavyeyle_sec(2);
  eylem("arsivle");
  klasor_tikla("Archive");
  ASSERT_TRUE(istek_gelsin("/mail/bulk-archive", 0));
  ASSERT_TRUE(liste_gelsin());

  // Signing out: the held archive reaches the service before the sign-out.
  klavyeyle_sec(2);
  eylem("sil");
  gtk_widget_activate_action(GTK_WIDGET(pencere()), "win.cikis", nullptr);
  ASSERT_TRUE(istek_gelsin("/auth/logout", 0));
  const auto son = istekler("/");
  const auto silme = std::find_if(son.rbegin(), son.rend(),
                                  [](const auto& i) { return i.hedef.find("/mail/bulk-delete") != std::string::npos; });
  ASSERT_NE(silme, son.rend());
  EXPECT_EQ(Json::parse(silme->govde)["folder"], "Archive");
  EXPECT_GT(silme - son.rbegin(), 0) << "the delete went before the sign-out";
}

TEST_F(SecimTesti, YildizlidaTopluYildizKaldirmaYildizliKlasoruyle) {
  klasor_tikla("STARRED");
  ASSERT_TRUE(liste_gelsin());
  ASSERT_GE(satirlar().size(), 2u);
  const auto hepsi = kimlikler();
  gtk_widget_grab_focus(GTK_WIDGET(satirlar()[0]));
  bas(GDK_KEY_a, GDK_CONTROL_MASK);
  ASSERT_TRUE(bekle_ki([&] { return secili_adet() == hepsi.size(); }));
  eylem("yildiz");  // all starred: the stars come off
  ASSERT_TRUE(istek_gelsin("/mail/star", 0));
  const Json g = Json::parse(istekler("/mail/star").back().govde);
  EXPECT_EQ(g["folder"], "STARRED");
  EXPECT_EQ(g["flagged"], false);
  EXPECT_EQ(g["ids"], Json(hepsi));
}

TEST_F(SecimTesti, KlasoruOkunduIsaretleGeriAlinirSonraTekIstek) {
  std::vector<Json> okunmamis;
  for (PostaSatiri* r : satirlar())
    if (api::okunmamis(*posta::posta_satiri_mail(r))) okunmamis.push_back((*posta::posta_satiri_mail(r))["id"]);
  ASSERT_GE(okunmamis.size(), 2u);
  const auto okunmamis_satir = [&] {
    std::size_t n = 0;
    for (PostaSatiri* r : satirlar()) n += gtk_widget_has_css_class(GTK_WIDGET(r), "okunmamis") ? 1 : 0;
    return n;
  };
  const std::string yazi = std::to_string(okunmamis.size()) + " ileti okundu olarak işaretlendi.";
  eylem("klasoru-okundu");
  ASSERT_TRUE(bekle_ki([&] { return toast_var(yazi); }));
  EXPECT_EQ(okunmamis_satir(), 0u) << "read at once";
  gtk_widget_grab_focus(GTK_WIDGET(satirlar()[0]));  // where the menu's button leaves it
  bas(GDK_KEY_z, GDK_CONTROL_MASK, true);
  ASSERT_TRUE(bekle_ki([&] { return okunmamis_satir() == okunmamis.size(); }));

  eylem("klasoru-okundu");
  ASSERT_TRUE(bekle_ki([&] { return toast_var(yazi); }));
  toast_bitsin();
  ASSERT_TRUE(istek_gelsin("/mail/bulk-read", 0));
  ASSERT_TRUE(arkaplan_bosalsin());
  ASSERT_EQ(istekler("/mail/bulk-read").size(), 1u);
  const Json g = Json::parse(istekler("/mail/bulk-read").back().govde);
  EXPECT_EQ(g["ids"], Json(okunmamis));
  EXPECT_EQ(g["seen"], true);
}

TEST_F(SecimTesti, ReddedilenSilmeGeriGelir) {
  const auto once = kimlikler();
  klavyeyle_sec(2);
  eylem("sil");
  sunucu_->cevap(404, R"({"detail": "İleti yok"})");
  toast_bitsin();
  ASSERT_TRUE(istek_gelsin("/mail/bulk-delete", 0));
  ASSERT_TRUE(bekle_ki([&] { return toast_goruldu("2 ileti çöp kutusuna taşınamadı: İleti yok"); }));
  ASSERT_TRUE(bekle_ki([&] { return kimlikler() == once; })) << "the refused delete is undone on screen";
}

}  // namespace
