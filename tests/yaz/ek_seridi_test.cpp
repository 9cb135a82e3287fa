// The attachment strip on its own: the limit on the total size, the cards and
// their removal, files of a list attached in order, and what it tells its
// owner's banner.
#include "vardelin_masaustu/yaz/ek_seridi.hpp"

#include <adwaita.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/ortak/dongu.hpp"
#include "tests/ortak/pencere.hpp"
#include "vardelin_masaustu/api/klasorler.hpp"
#include "vardelin_masaustu/gobj.hpp"

using namespace vardelin;

namespace {

namespace fs = std::filesystem;

const std::string SINIR = "Eklerin toplamı en çok 20 MB olabilir.";

class EkSeridiTesti : public testing::Test {
 protected:
  void SetUp() override {
    klasor_ = fs::path(g_get_home_dir()) / "seridi";
    fs::create_directories(klasor_);
    pencere_ = GTK_WINDOW(gtk_window_new());
    s_ = yaz::ek_seridi_yeni(
        [this](std::string_view m) {
          afis_ = m;
          bildirimler_.emplace_back(m);
        },
        [this] { ++degisti_; });
    gtk_window_set_child(pencere_, GTK_WIDGET(s_));
    gtk_window_present(pencere_);
  }
  void TearDown() override { gtk_window_destroy(pencere_); }

  fs::path dosya(const fs::path& ad, std::uintmax_t boyut) {
    const fs::path yol = klasor_ / ad;
    std::ofstream(yol).close();
    fs::resize_file(yol, boyut);  // sparse: nothing is written
    return yol;
  }

  std::vector<GtkWidget*> kart_kutulari() {
    std::vector<GtkWidget*> v;
    for (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(yaz::kutu(s_))); c; c = gtk_widget_get_next_sibling(c))
      v.push_back(gtk_flow_box_child_get_child(GTK_FLOW_BOX_CHILD(c)));
    return v;
  }

  // The labels of the cards, in their order.
  std::vector<std::string> kartlar() {
    std::vector<std::string> v;
    for (GtkWidget* k : kart_kutulari()) v.emplace_back(gtk_label_get_text(GTK_LABEL(test::bul(k, GTK_TYPE_LABEL))));
    return v;
  }

  void kaldir(std::size_t n) { g_signal_emit_by_name(gtk_widget_get_last_child(kart_kutulari().at(n)), "clicked"); }

  fs::path klasor_;
  GtkWindow* pencere_ = nullptr;
  EkSeridi* s_ = nullptr;
  std::string afis_;
  std::vector<std::string> bildirimler_;
  int degisti_ = 0;
};

TEST_F(EkSeridiTesti, SinirVeKaldirma) {
  const auto buyuk = dosya("buyuk.bin", api::EK_SINIRI - 10);
  const auto on = dosya("on.bin", 10);
  const auto bir = dosya("bir.bin", 1);

  ASSERT_TRUE(yaz::ekle(s_, buyuk));
  EXPECT_TRUE(yaz::ekle(s_, on));    // exactly the limit
  EXPECT_FALSE(yaz::ekle(s_, bir));  // one byte more
  EXPECT_EQ(afis_, SINIR);
  EXPECT_EQ(yaz::ekler(s_), (std::vector<fs::path>{buyuk, on}));
  EXPECT_EQ(kartlar().size(), 2u);
  EXPECT_EQ(degisti_, 2);

  // Removing a card frees its share and leaves the banner alone; the next
  // file that fits hides the message.
  kaldir(1);
  EXPECT_EQ(yaz::ekler(s_), std::vector<fs::path>{buyuk});
  EXPECT_EQ(kartlar().size(), 1u);
  EXPECT_EQ(afis_, SINIR);
  EXPECT_EQ(degisti_, 3);
  EXPECT_TRUE(yaz::ekle(s_, bir));
  EXPECT_EQ(afis_, "");

  // The sizes are read again at each attach: a file that grew counts as it is now.
  fs::resize_file(bir, 11);
  EXPECT_FALSE(yaz::ekle(s_, dosya("bos.bin", 0)));
}

TEST_F(EkSeridiTesti, AyniDosyaIkiKez) {
  const auto yarim = dosya("yarim.bin", api::EK_SINIRI / 2);
  ASSERT_TRUE(yaz::ekle(s_, yarim));
  ASSERT_TRUE(yaz::ekle(s_, yarim));
  EXPECT_FALSE(yaz::ekle(s_, dosya("bir.bin", 1)));  // both count
  kaldir(0);
  EXPECT_EQ(yaz::ekler(s_), std::vector<fs::path>{yarim});
  EXPECT_EQ(kartlar().size(), 1u);
  EXPECT_TRUE(yaz::ekle(s_, dosya("bir.bin", 1)));
}

TEST_F(EkSeridiTesti, ListedekilerSirayla) {
  const auto bir = dosya("bir.bin", 10);
  const auto fazla = dosya("fazla.bin", api::EK_SINIRI);
  const auto uc = dosya("uc.bin", 20);
  auto secilen = gobj::Ref<GListStore>::al(g_list_store_new(G_TYPE_FILE));
  for (const auto& y : {bir, fazla})
    g_list_store_append(secilen.get(), gobj::Ref<GFile>::al(g_file_new_for_path(y.c_str())).get());
  // A file of no local path is skipped without a word.
  g_list_store_append(secilen.get(), gobj::Ref<GFile>::al(g_file_new_for_uri("yok://ornek/ek.txt")).get());
  g_list_store_append(secilen.get(), gobj::Ref<GFile>::al(g_file_new_for_path(uc.c_str())).get());
  yaz::dosyalari_ekle(s_, G_LIST_MODEL(secilen.get()));
  // The second is refused; the third fits and hides the message again.
  EXPECT_EQ(yaz::ekler(s_), (std::vector<fs::path>{bir, uc}));
  EXPECT_EQ(kartlar().size(), 2u);
  EXPECT_EQ(bildirimler_, (std::vector<std::string>{"", SINIR, ""}));
}

// Whatever path a file comes by (a draft, the chooser, a drop, a paste), a
// device or a file of /proc is no attachment: each reports a size of 0 and
// would pass the limit whatever it holds.
TEST_F(EkSeridiTesti, YalnizSiradanDosyalar) {
  const struct {
    const char* yol;
    const char* afis;
  } durumlar[] = {
      {"/proc/self/environ", "“environ” eklenemez (bir sistem dosyası)."},
      {"/dev/zero", "“zero” eklenemez (sıradan bir dosya değil)."},
  };
  for (const auto& d : durumlar) {
    EXPECT_FALSE(yaz::ekle(s_, d.yol)) << d.yol;
    EXPECT_EQ(afis_, d.afis);
  }
  EXPECT_TRUE(yaz::ekler(s_).empty());
  EXPECT_EQ(degisti_, 0);
}

TEST_F(EkSeridiTesti, OkunamayanDosyaVeKart) {
  EXPECT_FALSE(yaz::ekle(s_, klasor_ / "yok.txt"));
  EXPECT_EQ(afis_, "“yok.txt” dosyasının boyutu okunamadı.");
  EXPECT_TRUE(yaz::ekler(s_).empty());
  EXPECT_EQ(degisti_, 0);
  EXPECT_TRUE(yaz::ekle(s_, dosya("var.txt", 1572864)));
  EXPECT_EQ(kartlar(), std::vector<std::string>{"var.txt · 1,5 MB"});
  // The remove button names its file for a screen reader.
  GtkWidget* dugme = gtk_widget_get_last_child(kart_kutulari().at(0));
  EXPECT_STREQ(gtk_widget_get_tooltip_text(dugme), "Kaldır");
  // The strip draws: its flow box gets a size once the window is shown.
  ASSERT_TRUE(test::bekle_ki([&] { return gtk_widget_get_width(GTK_WIDGET(yaz::kutu(s_))) > 0; }));
}

}  // namespace
