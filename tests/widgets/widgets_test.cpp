// The spinner and the toggle group, as the screens use them.
#include <adwaita.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ortak/dongu.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/widgets/secim_grubu.hpp"
#include "vardelin_masaustu/widgets/spinner.hpp"

using namespace vardelin;

namespace {

// Checks two widgets as real GTK objects. The spinner is built for given library version numbers,
// so both of its kinds are covered whichever library is installed. The toggle group tests share a
// fixture that shows three choices in a window and records each reported name; comparing the whole
// record catches missing, extra and repeated reports alike. A derived fixture runs the same setup
// with equal widths turned on.
TEST(Spinner, SurumeGoreTurVeBoyut) {
  // The switch lies between 1.5 and 1.6. The 2.0 row catches a comparison of the minor number
  // alone, where 0 < 6 would choose the old kind.
  struct {
    unsigned major, minor;
    bool adw;
  } const durumlar[] = {{1, 5, false}, {1, 6, true}, {1, 7, true}, {2, 0, true}};
  for (const auto& d : durumlar) {
    auto s = gobj::Ref<GtkWidget>::paylas(widgets::spinner_surum(32, d.major, d.minor));
    EXPECT_EQ(ADW_IS_SPINNER(s.get()), d.adw) << d.major << "." << d.minor;
    if (!d.adw) {
      // ASSERT, since the next line casts to GtkSpinner. That kind stands still until it is told
      // to spin.
      ASSERT_TRUE(GTK_IS_SPINNER(s.get()));
      EXPECT_TRUE(gtk_spinner_get_spinning(GTK_SPINNER(s.get())));
    }
    int en = 0, boy = 0;
    // Reads the requested size, because the spinner is never put in a window and so gets no
    // allocation.
    gtk_widget_get_size_request(s.get(), &en, &boy);
    EXPECT_EQ(en, 32);
    EXPECT_EQ(boy, 32);
    EXPECT_EQ(gtk_widget_get_halign(s.get()), GTK_ALIGN_CENTER);
    EXPECT_EQ(gtk_widget_get_valign(s.get()), GTK_ALIGN_CENTER);
  }
  auto varsayilan = gobj::Ref<GtkWidget>::paylas(widgets::spinner());
  int en = 0, boy = 0;
  gtk_widget_get_size_request(varsayilan.get(), &en, &boy);
  EXPECT_EQ(en, 32);
  EXPECT_EQ(boy, 32);
}

class SecimGrubuTesti : public testing::Test {
 protected:
  void SetUp() override {
    pencere_ = GTK_WINDOW(gtk_window_new());
    // The callback holds this, and homojen_ is read here once, so a derived fixture has to set it
    // earlier.
    grup_ = widgets::secim_grubu_yeni([this](const std::string& ad) { cagrilar_.push_back(ad); }, homojen_);
    for (const char* ad : {"a", "b", "c"}) widgets::ekle(grup_, ad, std::string("Etiket ") + ad);
    gtk_window_set_child(pencere_, GTK_WIDGET(grup_));
    gtk_window_present(pencere_);
    ASSERT_TRUE(test::bekle_ki([this] { return gtk_widget_get_mapped(GTK_WIDGET(grup_)); }));
  }
  void TearDown() override { gtk_window_destroy(pencere_); }

  // A click as the user makes it: the button's clicked signal, which toggles
  // the button and so reports the choice before it returns.
  void tikla(const char* ad) { g_signal_emit_by_name(widgets::dugme(grup_, ad), "clicked"); }

  bool homojen_ = false;
  GtkWindow* pencere_ = nullptr;
  SecimGrubu* grup_ = nullptr;
  std::vector<std::string> cagrilar_;
};

TEST_F(SecimGrubuTesti, IlkGirisEtkinVeCagriYok) {
  // The first choice added becomes the active one, and adding it reports nothing.
  EXPECT_EQ(widgets::etkin(grup_), "a");
  EXPECT_TRUE(gtk_toggle_button_get_active(widgets::dugme(grup_, "a")));
  EXPECT_TRUE(cagrilar_.empty());
  EXPECT_TRUE(gtk_widget_has_css_class(GTK_WIDGET(grup_), "secim"));
  EXPECT_EQ(gtk_box_get_spacing(GTK_BOX(grup_)), 2);
}

TEST_F(SecimGrubuTesti, TiklamaBirKezBildirir) {
  tikla("b");
  EXPECT_EQ(cagrilar_, std::vector<std::string>{"b"});
  EXPECT_FALSE(gtk_toggle_button_get_active(widgets::dugme(grup_, "a")));
  // Clicking the active choice neither clears it nor reports it again: the record still holds a
  // single "b".
  tikla("b");
  EXPECT_EQ(cagrilar_, std::vector<std::string>{"b"});
  EXPECT_EQ(widgets::etkin(grup_), "b");
}

TEST_F(SecimGrubuTesti, KoddanSecimTiklamaGibidir) {
  // Sets the state without a clicked signal, so the report must come from the change of state
  // itself.
  gtk_toggle_button_set_active(widgets::dugme(grup_, "c"), TRUE);
  EXPECT_EQ(cagrilar_, std::vector<std::string>{"c"});
  EXPECT_EQ(widgets::etkin(grup_), "c");
}

TEST_F(SecimGrubuTesti, EtiketSecimiDegistirmez) {
  tikla("c");
  // A new label must leave both the choice and the record as they were; the button is still found
  // by "b", not by its label.
  widgets::etiket(grup_, "b", "Yeni ad");
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(widgets::dugme(grup_, "b"))), "Yeni ad");
  EXPECT_EQ(widgets::etkin(grup_), "c");
  EXPECT_EQ(cagrilar_, std::vector<std::string>{"c"});
}

TEST_F(SecimGrubuTesti, HomojenOlmayanDogalGenislikte) {
  for (const char* ad : {"a", "b", "c"}) EXPECT_FALSE(gtk_widget_get_hexpand(GTK_WIDGET(widgets::dugme(grup_, ad))));
}

class HomojenSecimGrubu : public SecimGrubuTesti {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which passes the flag on when it creates the group.
    homojen_ = true;
    SecimGrubuTesti::SetUp();
  }
};

TEST_F(HomojenSecimGrubu, DugmelerGenisligiEsitPaylasir) {
  gtk_window_set_default_size(pencere_, 600, 80);
  // The new size arrives with a later layout, so the widths are read only after the group has
  // grown.
  ASSERT_TRUE(test::bekle_ki([this] { return gtk_widget_get_width(GTK_WIDGET(grup_)) > 300; }));
  const int a = gtk_widget_get_width(GTK_WIDGET(widgets::dugme(grup_, "a")));
  for (const char* ad : {"a", "b", "c"}) {
    EXPECT_TRUE(gtk_widget_get_hexpand(GTK_WIDGET(widgets::dugme(grup_, ad))));
    EXPECT_NEAR(gtk_widget_get_width(GTK_WIDGET(widgets::dugme(grup_, ad))), a, 1);  // rounding
  }
  // Three equal shares of 600 with gaps of 2 are at most about 198 each; more than 150 shows that
  // the buttons stretched.
  EXPECT_GT(a, 150);
}

}  // namespace
