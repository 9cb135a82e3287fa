// Actions that wait for the network: made while the stand-in is down they
// stay made on screen and kept in the account's store, and reach the
// service once each, in order, when it answers again, also after the
// program started again; one the service then refuses is undone with a
// toast that names its message. Against the stand-in over loopback, with the
// real store file in the test's own data folder.
#include "vardelin_masaustu/posta/islem_kuyrugu.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "tests/ortak/dongu.hpp"
#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

class IslemKuyruguTesti : public PostaTesti {
 protected:
  // A key as the list's own controller sees it (the display's keyboard
  // focus is shared by every test running at once).
  void bas(guint tus, GdkModifierType kip = GdkModifierType(0)) {
    GtkEventController* c = denetci(GTK_WIDGET(liste()), "secim-tuslari");
    ASSERT_NE(c, nullptr);
    gboolean islendi = FALSE;
    g_signal_emit_by_name(c, "key-pressed", tus, 0, kip, &islendi);
  }
  std::size_t secili_adet() {
    std::size_t n = 0;
    for (PostaSatiri* r : satirlar()) n += gtk_list_box_row_is_selected(GTK_LIST_BOX_ROW(r)) ? 1 : 0;
    return n;
  }
  // Rows `ilk` and the one below it selected from the keyboard.
  void iki_sec(std::size_t ilk) {
    bas(GDK_KEY_Escape);
    GtkWidget* w = GTK_WIDGET(satirlar().at(ilk));
    gtk_widget_grab_focus(w);
    bas(GDK_KEY_Down, GDK_SHIFT_MASK);
    ASSERT_TRUE(bekle_ki([&] { return secili_adet() == 2; }));
  }
  Json kimlik(std::size_t i) { return (*posta::posta_satiri_mail(satirlar().at(i)))["id"]; }
  posta::Kayit kayit(const Json& k) {
    PostaSatiri* r = satir(k);
    return r ? posta::posta_satiri_mail(r) : posta::Kayit();
  }
  // The store's queue, read on its own thread once the writes given before are done.
  std::vector<Json> depodaki_kuyruk() {
    return depoda([](depo::Depo& dp) {
      std::vector<Json> r;
      for (auto& [_, j] : dp.islemler()) r.push_back(j);
      return r;
    });
  }
  // The action requests the stand-in received, in order: path and body.
  std::vector<std::pair<std::string, Json>> islem_istekleri() {
    std::vector<std::pair<std::string, Json>> v;
    for (const auto& i : istekler("/mail/"))
      for (const char* yol : {"/mail/star", "/mail/bulk-read", "/mail/bulk-archive", "/mail/bulk-delete"})
        if (i.hedef.ends_with(yol)) v.emplace_back(yol, Json::parse(i.govde));
    return v;
  }
  posta::IslemKuyrugu& kuyruk() { return *d().islem_kuyrugu; }
};

// With the stand-in down: a star, an archive and an unread mark stay made on
// screen and kept in the store; when the service is back they reach it once
// each, in the order they were made, and leave the store.
TEST_F(IslemKuyruguTesti, BaglantisizIslemlerGelinceSirayla) {
  ASSERT_GE(satirlar().size(), 4u);
  const Json a = kimlik(0), b = kimlik(1), c = kimlik(2), e = kimlik(3);
  const bool yildizli = api::yildizli(*kayit(a)) && api::yildizli(*kayit(b));
  sunucu_->durdur();
  sunucu_->istekleri_sil();

  iki_sec(0);
  eylem("yildiz");
  // The request gets no answer: the client knows it is offline now.
  ASSERT_TRUE(bekle_ki([this] { return bant() == posta::CEVRIMDISI_YAZISI; })) << bant();
  iki_sec(2);
  eylem("arsivle");
  EXPECT_EQ(satir(c), nullptr);
  EXPECT_EQ(satir(e), nullptr);
  iki_sec(0);
  eylem("okunmadi");  // acting again lets the archive go: it waits too
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(api::yildizli(*kayit(a)), !yildizli) << "still made on screen";
  EXPECT_TRUE(api::okunmamis(*kayit(b)));
  EXPECT_EQ(satir(c), nullptr);
  const auto kayitli = depodaki_kuyruk();
  ASSERT_EQ(kayitli.size(), 3u);
  EXPECT_EQ(kayitli[1]["tur"], "arsivle");
  EXPECT_EQ(kayitli[1]["kimlikler"], Json::array({c, e}));

  sunucu_ac();
  bant_tikla();
  ASSERT_TRUE(bekle_ki([this] { return islem_istekleri().size() >= 3 && bant().empty(); })) << bant();
  ASSERT_TRUE(arkaplan_bosalsin());
  const auto giden = islem_istekleri();
  ASSERT_EQ(giden.size(), 3u) << "each once";
  EXPECT_EQ(giden[0].first, "/mail/star");
  EXPECT_EQ(giden[0].second["ids"], Json::array({a, b}));
  EXPECT_EQ(giden[1].first, "/mail/bulk-archive");
  EXPECT_EQ(giden[1].second["ids"], Json::array({c, e}));
  EXPECT_EQ(giden[2].first, "/mail/bulk-read");
  EXPECT_EQ(giden[2].second["seen"], false);
  EXPECT_TRUE(depodaki_kuyruk().empty());
  // The listing that came with the return shows the archive made.
  EXPECT_EQ(satir(c), nullptr);
  EXPECT_EQ(satir(e), nullptr);
  EXPECT_FALSE(sunucu_->kutu(DEMO)["Archive"].empty());
}

// Actions that waited for the service go as soon as it answers anything
// again (here the opening of a message not kept on this computer), not only
// with the next listing of the periodic refresh.
TEST_F(IslemKuyruguTesti, HizmetNeyeYanitlarsaIslemlerGider) {
  ASSERT_GE(satirlar().size(), 4u);
  const Json a = kimlik(0), b = kimlik(1), acilan = kimlik(3);
  sunucu_->durdur();
  iki_sec(0);
  eylem("yildiz");
  ASSERT_TRUE(bekle_ki([this] { return bant() == posta::CEVRIMDISI_YAZISI; })) << bant();
  sunucu_ac();
  sunucu_->istekleri_sil();
  bas(GDK_KEY_Escape);
  satir_tikla(acilan);
  ASSERT_TRUE(istek_gelsin("/mail/message", 0)) << "the scenario needs a message fetched from the service";
  EXPECT_TRUE(bekle_ki([this] { return !islem_istekleri().empty() && bant().empty(); })) << bant();
  ASSERT_FALSE(islem_istekleri().empty());
  EXPECT_EQ(islem_istekleri().front().second["ids"], Json::array({a, b}));
}

// A waiting change shows in every listing that holds its message: deleted
// offline in "Yıldızlı", a message is gone from "Gelen kutusu" too, and the
// reverse.
TEST_F(IslemKuyruguTesti, BekleyenDegisiklikHerListede) {
  klasor_tikla("STARRED");
  ASSERT_TRUE(liste_gelsin());
  std::vector<Json> yildizli;
  for (PostaSatiri* r : satirlar()) yildizli.push_back((*posta::posta_satiri_mail(r))["id"]);
  klasor_tikla("INBOX");
  ASSERT_TRUE(liste_gelsin());
  std::vector<Json> ikisinde;
  for (const Json& k : yildizli)
    if (satir(k)) ikisinde.push_back(k);
  ASSERT_GE(ikisinde.size(), 2u);
  sunucu_->durdur();

  const struct {
    const char* silinen_yer;
    const char* bakilan_yer;
    Json kimlik;
  } durumlar[] = {{"STARRED", "INBOX", ikisinde[0]}, {"INBOX", "STARRED", ikisinde[1]}};
  for (const auto& dr : durumlar) {
    SCOPED_TRACE(dr.silinen_yer);
    klasor_tikla(dr.silinen_yer);
    ASSERT_TRUE(liste_gosterildi());
    ASSERT_NE(satir(dr.kimlik), nullptr);
    satir_tikla(dr.kimlik);
    eylem("sil");
    EXPECT_EQ(satir(dr.kimlik), nullptr);
    klasor_tikla(dr.bakilan_yer);
    ASSERT_TRUE(liste_gosterildi());
    EXPECT_FALSE(satirlar().empty());
    EXPECT_EQ(satir(dr.kimlik), nullptr);
  }
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(depodaki_kuyruk().size(), 2u);
}

// The queue outlives the program: a delete made offline is still kept after
// a quit, shown made after the next start (from the store, the service
// still down), and sent once when the service answers. A delete held by its
// toast is kept from the moment it is made.
TEST_F(IslemKuyruguTesti, KuyrukYenidenBaslayincaGider) {
  const Json silinen = kimlik(0);
  satir_tikla(silinen);
  ASSERT_TRUE(bekle_ki([this] { return acik() != nullptr; }));
  ASSERT_TRUE(arkaplan_bosalsin());
  sunucu_->durdur();
  sunucu_->istekleri_sil();
  eylem("sil");
  ASSERT_TRUE(kuyruk().toast);
  // Held for undo, and kept already: a kill now leaves it for the next start.
  const auto tutulan = depodaki_kuyruk();
  ASSERT_EQ(tutulan.size(), 1u);
  EXPECT_EQ(tutulan[0]["kimlikler"], Json::array({silinen}));

  yeniden_ac();  // quitting while offline sends nothing and keeps it
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(bekle_ki([this] { return !bant().empty(); }));
  ASSERT_TRUE(bekle_ki([&] { return !satirlar().empty() && satir(silinen) == nullptr; }))
      << "the kept delete is shown made";
  EXPECT_EQ(depodaki_kuyruk().size(), 1u);

  sunucu_ac();
  bant_tikla();
  ASSERT_TRUE(bekle_ki([this] { return !islem_istekleri().empty() && bant().empty(); }));
  ASSERT_TRUE(liste_gelsin());
  ASSERT_TRUE(arkaplan_bosalsin());
  ASSERT_EQ(islem_istekleri().size(), 1u);
  EXPECT_EQ(islem_istekleri()[0].second["ids"], Json::array({silinen}));
  EXPECT_EQ(satir(silinen), nullptr);
  EXPECT_TRUE(depodaki_kuyruk().empty());
}

// A listing that comes while an action still waits (its request got no
// answer, and the one sent again is still under way) shows the action made:
// the service still lists the messages, the list does not.
TEST_F(IslemKuyruguTesti, GecGelenListeBekleyeniGeriAlmaz) {
  const Json c = kimlik(2), e = kimlik(3);
  iki_sec(2);
  // Read, then reset without acting on it; twice, since the transport sends a
  // request again by itself when a reused connection is reset before any answer.
  for (int i = 0; i < 2; ++i) {
    sunucu_->sadece("/mail/bulk-archive");
    sunucu_->sifirla();
  }
  eylem("arsivle");
  ASSERT_TRUE(kuyruk().toast);
  adw_toast_dismiss(kuyruk().toast.get());
  ASSERT_TRUE(bekle_ki([this] { return bant() == posta::CEVRIMDISI_YAZISI; })) << bant();
  // A reset on a fresh connection is not repeated: the second may be left.
  sunucu_->arizalari_sil();
  const std::size_t denenen = islem_istekleri().size();

  // The next attempt is held by the service until the listing is drawn.
  sunucu_->sadece("/mail/bulk-archive");
  sunucu_->gecikme(std::chrono::milliseconds(600000));
  const std::size_t once = istekler("/mail/messages").size();
  posta::yukle(posta_sayfasi(), true);
  ASSERT_TRUE(istek_gelsin("/mail/messages", once));
  ASSERT_TRUE(bekle_ki([this] { return sunucu_->bekleyen_sayisi() == 1; })) << "the archive sent again, held";
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(sunucu_->kutu(DEMO)["INBOX"].size(), satirlar().size() + 2) << "the service still lists them";
  EXPECT_EQ(satir(c), nullptr);
  EXPECT_EQ(satir(e), nullptr);
  sunucu_->birak();
  ASSERT_TRUE(bekle_ki([this] { return depodaki_kuyruk().empty(); }));
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(islem_istekleri().size(), denenen + 1);
  EXPECT_EQ(satir(c), nullptr);
}

// An action that waited and is then refused comes back on screen, with a
// toast that names its message, and leaves the store.
TEST_F(IslemKuyruguTesti, ReddedilenBekleyenGeriAlinir) {
  const auto once = satirlar().size();
  const Json hedef = kimlik(1);
  const std::string konu = api::yazi(*kayit(hedef), "subject");
  satir_tikla(hedef);
  ASSERT_TRUE(bekle_ki([this] { return acik() != nullptr; }));
  ASSERT_TRUE(arkaplan_bosalsin());
  sunucu_->durdur();
  eylem("arsivle");
  ASSERT_TRUE(kuyruk().toast);
  adw_toast_dismiss(kuyruk().toast.get());
  ASSERT_TRUE(bekle_ki([this] { return bant() == posta::CEVRIMDISI_YAZISI; })) << bant();
  EXPECT_EQ(satir(hedef), nullptr);

  // Queued before the service is back: an attempt of the client's own may
  // reach it first.
  sunucu_->sadece("/mail/bulk-archive");
  sunucu_->cevap(403, R"({"detail": "Bu klasör kilitli"})");
  sunucu_ac();
  bant_tikla();
  ASSERT_TRUE(bekle_ki([&] { return satir(hedef) != nullptr && satirlar().size() == once; }))
      << "undone on screen; banner: " << bant() << "; archive requests: " << islem_istekleri().size()
      << "; /me: " << istekler("/me").size()
      << "; toast: " << toast_goruldu("“" + konu + "” arşivlenemedi: Bu klasör kilitli", 0)
      << "; archived: " << sunucu_->kutu(DEMO)["Archive"].size() << "; rows " << satirlar().size() << "/" << once
      << "; open: " << (acik() != nullptr) << "; folder " << gosterilen_klasor();
  EXPECT_TRUE(toast_goruldu("“" + konu + "” arşivlenemedi: Bu klasör kilitli")) << konu;
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_TRUE(depodaki_kuyruk().empty());
  EXPECT_EQ(islem_istekleri().size(), 1u);
}

}  // namespace
