// A list longer than the first screen is drawn into an empty list in parts:
// the first screen at once, the rest in the frames after it. Whatever comes
// in between (a refresh, a folder switch), the list ends exactly as the
// service lists it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/api/kayit.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

class ParcaTesti : public PostaTesti {
 protected:
  void SetUp() override {
    OturumTesti::SetUp();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 70; ++i) yeni("Ek " + std::to_string(i));
    oturum_ac();
  }
  Json yeni(const std::string& konu) {
    return sunucu_->yeni_posta(DEMO, {{"from", "Selin Koç <selin@ornek.example>"}, {"subject", konu}});
  }
  // The ids the rows show, in order, and those the service lists for the folder.
  std::vector<std::string> gosterilen() {
    std::vector<std::string> v;
    for (PostaSatiri* r : satirlar()) v.push_back(api::kimlik_anahtari(*posta::posta_satiri_mail(r)));
    return v;
  }
  std::vector<std::string> listelenen(const char* klasor) {
    std::vector<std::string> v;
    const Json kutu = sunucu_->kutu(DEMO);
    for (const Json& m : kutu.at(klasor)) v.push_back(api::kimlik_anahtari(m));
    return v;
  }
  // Waits until every row is there, then compares the whole list.
  void tamami_gelir(const char* klasor) {
    const auto beklenen = listelenen(klasor);
    EXPECT_TRUE(bekle_ki([&] { return satirlar().size() >= beklenen.size(); }));
    EXPECT_EQ(gosterilen(), beklenen);
  }
  // Waits until the window has drawn `n` more frames.
  void kareler_gecsin(int n) {
    GtkWidget* w = GTK_WIDGET(pencere());
    int sayi = 0;
    const gulong h = g_signal_connect_swapped(gtk_widget_get_frame_clock(w), "after-paint",
                                              G_CALLBACK(+[](int* k) { ++*k; }), &sayi);
    EXPECT_TRUE(bekle_ki([&] {
      gtk_widget_queue_draw(w);
      return sayi >= n;
    }));
    g_signal_handler_disconnect(gtk_widget_get_frame_clock(w), h);
  }
  // Back into the inbox from another folder: the list is drawn from empty
  // (the listing kept from before, in the same call as the click), and only
  // its first part is there when it first shows.
  void gelen_kutusuna_don() {
    klasor_tikla("Archive");
    ASSERT_TRUE(liste_gelsin());
    klasor_tikla("INBOX");
    ASSERT_EQ(yigin(), "liste");
    ASSERT_LT(satirlar().size(), listelenen("INBOX").size());
  }
};

TEST_F(ParcaTesti, ListeParcaParcaTamamlanir) {
  tamami_gelir("INBOX");
  gelen_kutusuna_don();
  tamami_gelir("INBOX");
}

TEST_F(ParcaTesti, ParcalarSurerkenGelenYenileme) {
  gelen_kutusuna_don();
  yeni("Araya giren");
  eylem("yenile");
  ASSERT_TRUE(liste_gosterildi());
  tamami_gelir("INBOX");
  EXPECT_EQ(yazi(GTK_WIDGET(satirlar().front()), "konu"), "Araya giren");
}

// The folder's listing coming while its kept rows are still drawn in parts
// (the service answers a folder switch at once): the rows below the screen
// still come a part at a time, never all in the answer's frame.
TEST_F(ParcaTesti, SaklananSatirlarinUstuneGelenListeDeParcaParca) {
  gelen_kutusuna_don();
  const std::vector<posta::Kayit> ayni = mektuplar();
  posta::liste_ciz(posta_sayfasi(), ayni);
  EXPECT_LT(satirlar().size(), listelenen("INBOX").size());
  EXPECT_FALSE(parcalar_bitti());
  tamami_gelir("INBOX");
}

TEST_F(ParcaTesti, ParcalarSurerkenKlasorDegisir) {
  gelen_kutusuna_don();
  klasor_tikla("Archive");
  ASSERT_TRUE(liste_gosterildi());
  tamami_gelir("Archive");
  kareler_gecsin(3);  // frames in which a part left over would show up
  EXPECT_EQ(gosterilen(), listelenen("Archive"));
}

}  // namespace
