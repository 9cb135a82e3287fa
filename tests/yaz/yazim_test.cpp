// Spelling in the compose dialog on Xvfb, typed and clicked through the X
// server: a misspelt Turkish word is underlined, its context menu offers the
// suggestion (taking it corrects the word), adding a word to the dictionary
// clears its mark, the language is offered, and quoted lines are not
// checked, also when typed.
#include "vardelin_masaustu/yaz/yazim.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ortak/oturum_ortam.hpp"
#include "tests/yaz/x_girdi.hpp"
#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/widgets/uzun_metin.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

namespace vardelin::test {
namespace {

class Yazim : public OturumTesti {
 protected:
  void ac(const char* govde) {
    api_ = std::make_shared<api::Api>(sunucu_->adres(), sunucu_->yenileme_tokeni(DEMO));
    metin::Taslak t;
    t.kime = "a@b.c";
    t.govde = govde;
    p_ = gobj::Ref<YazPenceresi>::paylas(yaz::yaz_penceresi_ac(
        pencere(), api_, t, "", [] {}, [](const api::Hata&) { return false; }));
    g_ = yaz::parcalar(p_.get()).govde;
    ASSERT_TRUE(
        bekle_ki([&] { return gtk_widget_get_mapped(GTK_WIDGET(g_)) && gtk_widget_has_focus(GTK_WIDGET(g_)); }));
    ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(g_)));
    klavye_odagi(GTK_WIDGET(g_));
  }

  void TearDown() override {
    if (p_ && !yaz::kapali(p_.get())) adw_dialog_force_close(ADW_DIALOG(p_.get()));
    p_ = {};
    OturumTesti::TearDown();
  }

  GtkTextBuffer* tampon() { return gtk_text_view_get_buffer(g_); }

  // The start of the n-th occurrence of `kelime` in the text.
  bool bul_kelime(const char* kelime, GtkTextIter* bas, GtkTextIter* son) {
    GtkTextIter i;
    gtk_text_buffer_get_start_iter(tampon(), &i);
    return gtk_text_iter_forward_search(&i, kelime, GTK_TEXT_SEARCH_TEXT_ONLY, bas, son, nullptr);
  }

  // Whether `kelime` is underlined as misspelt, from its first to its last character.
  bool altcizili(const char* kelime) {
    GtkTextTag* t = yaz::yazim_etiketi(g_);
    GtkTextIter bas, son;
    if (!t || !bul_kelime(kelime, &bas, &son)) return false;
    GtkTextIter sonda = son;
    gtk_text_iter_backward_char(&sonda);
    return gtk_text_iter_starts_tag(&bas, t) && gtk_text_iter_has_tag(&sonda, t) && !gtk_text_iter_has_tag(&son, t);
  }

  std::string araliklar(GtkTextTag* t) {
    std::string r;
    GtkTextIter i;
    gtk_text_buffer_get_start_iter(tampon(), &i);
    if (!t) return "(no tag)";
    do {
      if (gtk_text_iter_starts_tag(&i, t)) {
        GtkTextIter j = i;
        gtk_text_iter_forward_to_tag_toggle(&j, t);
        char* x = gtk_text_iter_get_slice(&i, &j);
        r += std::string("[") + x + "]";
        g_free(x);
      }
    } while (gtk_text_iter_forward_char(&i));
    return r;
  }
  std::string durum() {
    return "spell=" + araliklar(yaz::yazim_etiketi(g_)) + " quote=" + araliklar(yaz::alinti_etiketi(g_));
  }

  bool hic_isaret_yok(const char* kelime) {
    GtkTextTag* t = yaz::yazim_etiketi(g_);
    GtkTextIter bas, son;
    if (!t || !bul_kelime(kelime, &bas, &son)) return false;
    for (GtkTextIter i = bas; gtk_text_iter_compare(&i, &son) < 0; gtk_text_iter_forward_char(&i))
      if (gtk_text_iter_has_tag(&i, t)) return false;
    return true;
  }

  // Right-clicks the middle of `kelime` and gives the context menu once shown.
  GtkWidget* menu_ac(const char* kelime) {
    GtkTextIter bas, son;
    if (!bul_kelime(kelime, &bas, &son)) return nullptr;
    gtk_text_iter_forward_chars(&bas, 2);
    GdkRectangle yer;
    gtk_text_view_get_iter_location(g_, &bas, &yer);
    int x = 0, y = 0;
    gtk_text_view_buffer_to_window_coords(g_, GTK_TEXT_WINDOW_WIDGET, yer.x, yer.y + yer.height / 2, &x, &y);
    fare_tikla(GTK_WIDGET(g_), x, y, 3);
    GtkWidget* menu = nullptr;
    bekle_ki([&] {
      menu = bul(GTK_WIDGET(g_), GTK_TYPE_POPOVER_MENU);
      return menu && gtk_widget_get_mapped(menu);
    });
    return menu && gtk_widget_get_mapped(menu) ? menu : nullptr;
  }

  // The label widget below `kok` that shows `yazi`, or null.
  static GtkWidget* etiket(GtkWidget* kok, const std::string& yazi) {
    if (GTK_IS_LABEL(kok) && gtk_widget_get_mapped(kok) && yazi == gtk_label_get_text(GTK_LABEL(kok))) return kok;
    for (GtkWidget* c = gtk_widget_get_first_child(kok); c; c = gtk_widget_get_next_sibling(c))
      if (GtkWidget* e = etiket(c, yazi)) return e;
    return nullptr;
  }

  // The label of the spelling menu's item for `eylem` (in the user's language).
  std::string menu_yazisi(const char* eylem) {
    GMenuModel* m = yaz::yazim_menusu(g_);
    std::vector<GMenuModel*> sira{m};
    while (!sira.empty()) {
      GMenuModel* k = sira.back();
      sira.pop_back();
      for (int i = 0; i < g_menu_model_get_n_items(k); ++i) {
        char* e = nullptr;
        char* y = nullptr;
        g_menu_model_get_item_attribute(k, i, G_MENU_ATTRIBUTE_ACTION, "s", &e);
        g_menu_model_get_item_attribute(k, i, G_MENU_ATTRIBUTE_LABEL, "s", &y);
        std::string sonuc = e && y && std::string(e) == eylem ? y : "";
        g_free(e);
        g_free(y);
        if (!sonuc.empty()) return sonuc;
        GMenuLinkIter* l = g_menu_model_iterate_item_links(k, i);
        while (g_menu_link_iter_next(l)) sira.push_back(g_menu_link_iter_get_value(l));  // owned by the model
        g_object_unref(l);
      }
    }
    return "";
  }

  // Whether the spelling menu has a line that reads `yazi`.
  bool menude(const char* yazi) {
    std::vector<GMenuModel*> sira{yaz::yazim_menusu(g_)};
    while (!sira.empty()) {
      GMenuModel* k = sira.back();
      sira.pop_back();
      if (!k) continue;
      for (int i = 0; i < g_menu_model_get_n_items(k); ++i) {
        char* y = nullptr;
        g_menu_model_get_item_attribute(k, i, G_MENU_ATTRIBUTE_LABEL, "s", &y);
        const bool bu = y && std::string(y) == yazi;
        g_free(y);
        if (bu) return true;
        GMenuLinkIter* l = g_menu_model_iterate_item_links(k, i);
        while (g_menu_link_iter_next(l)) sira.push_back(g_menu_link_iter_get_value(l));
        g_object_unref(l);
      }
    }
    return false;
  }

  std::shared_ptr<api::Api> api_;
  gobj::Ref<YazPenceresi> p_;
  GtkTextView* g_ = nullptr;
};

TEST_F(Yazim, YanlisKelimeAltiCiziliOneriMenudeAlintiDenetlenmez) {
  // The checking goes through the text in order: once the last line's word
  // is marked, the quoted lines before it have been through it too.
  ac("\n> Dün yazdğın iletide bir hatalıı vardı.\n>> Eski alıntıdaki kelimme\nBugün hava güzel ama yanlşı bir kelime "
     "var. Yarın görüşürüz.");
  ASSERT_TRUE(bekle_ki([&] { return altcizili("yanlşı"); }, 15000)) << durum();
  for (const char* k : {"Bugün", "hava", "güzel", "kelime"}) EXPECT_TRUE(hic_isaret_yok(k)) << k;
  for (const char* k : {"yazdğın", "kelimme"}) EXPECT_TRUE(hic_isaret_yok(k)) << k;

  // Its menu suggests the right word; taking it corrects the text.
  GtkWidget* menu = menu_ac("yanlşı");
  ASSERT_NE(menu, nullptr);
  GtkWidget* oneri = nullptr;
  ASSERT_TRUE(bekle_ki([&] { return (oneri = etiket(menu, "yanlış")) != nullptr; }));
  // The language is offered too, Turkish chosen.
  EXPECT_FALSE(menu_yazisi("spelling.language").empty());
  ASSERT_TRUE(kare_cizilsin(oneri));
  fare_tikla(oneri);
  ASSERT_TRUE(bekle_ki([&] {
    return yaz::_metin(p_.get()).ends_with("Bugün hava güzel ama yanlış bir kelime var. Yarın görüşürüz.");
  })) << yaz::_metin(p_.get());
  EXPECT_TRUE(hic_isaret_yok("yanlış"));
  EXPECT_TRUE(hic_isaret_yok("hatalıı"));  // still quoted
}

TEST_F(Yazim, YazarkenDenetlenirAlintiSatiriHaric) {
  ac("");
  yaz_bas("Merhaba, kitapp ");
  ASSERT_TRUE(bekle_ki([&] { return altcizili("kitapp"); }, 15000)) << yaz::_metin(p_.get());
  EXPECT_TRUE(hic_isaret_yok("Merhaba"));
  tus_bas(GDK_KEY_Return);
  yaz_bas("> alıntıda yanlşı var");
  tus_bas(GDK_KEY_Return);
  yaz_bas("sonra hatalıı ");
  ASSERT_TRUE(bekle_ki([&] { return altcizili("hatalıı"); }, 15000)) << yaz::_metin(p_.get());
  EXPECT_TRUE(hic_isaret_yok("yanlşı")) << durum();
  // A quoted line made ordinary by deleting its ">" is checked again.
  GtkTextIter bas, son;
  ASSERT_TRUE(bul_kelime("> ", &bas, &son));
  gtk_text_buffer_place_cursor(tampon(), &son);
  tus_bas(GDK_KEY_BackSpace);
  tus_bas(GDK_KEY_BackSpace);
  tus_bas(GDK_KEY_End);
  ASSERT_TRUE(bekle_ki([&] { return altcizili("yanlşı"); }, 15000)) << yaz::_metin(p_.get());

  // Added to the dictionary: no longer marked.
  GtkWidget* menu = menu_ac("kitapp");
  ASSERT_NE(menu, nullptr);
  const std::string ekle = menu_yazisi("spelling.add");
  ASSERT_FALSE(ekle.empty());
  GtkWidget* dugme = nullptr;
  ASSERT_TRUE(bekle_ki([&] { return (dugme = etiket(menu, ekle)) != nullptr && gtk_widget_is_sensitive(dugme); }));
  ASSERT_TRUE(kare_cizilsin(dugme));
  fare_tikla(dugme);
  ASSERT_TRUE(bekle_ki([&] { return hic_isaret_yok("kitapp"); }, 15000));
  EXPECT_TRUE(bekle_ki([&] { return altcizili("hatalıı"); }, 15000)) << durum();
}

// A long paste: its short lines are checked, a slice at a time, through to
// the last; a line too long to check without holding the window stays
// unchecked and the menu says so, until it is short again.
TEST_F(Yazim, UzunYapistirmaDilimlerleDenetlenir) {
  ac("");
  std::string uzun;
  while (uzun.size() < 6000) uzun += "uzun satırda yanlşı kelime ";
  std::string metin = "Merhaba\n" + uzun + "\n";
  for (int i = 0; i < 300; ++i) metin += "Toplantı notlarını ekte bulabilirsin, yarın sabah onda görüşelim.\n";
  metin += "Son satırda hatalıı bir kelime";
  gtk_text_buffer_insert_interactive_at_cursor(tampon(), metin.data(), static_cast<int>(metin.size()), TRUE);
  ASSERT_TRUE(bekle_ki([&] { return altcizili("hatalıı"); }, 30000));
  EXPECT_TRUE(hic_isaret_yok("yanlşı")) << "the long line was checked";
  ASSERT_TRUE(bekle_ki([&] { return menude("Çok uzun satırlar denetlenmiyor"); }));

  // Cut short, the line is checked, and the menu no longer says so.
  GtkTextIter bas, son;
  ASSERT_TRUE(bul_kelime("yanlşı kelime uzun", &bas, &son));
  gtk_text_iter_forward_chars(&bas, g_utf8_strlen("yanlşı kelime ", -1));
  gtk_text_iter_forward_line(&son);
  gtk_text_iter_backward_char(&son);
  gtk_text_buffer_delete_interactive(tampon(), &bas, &son, TRUE);
  ASSERT_TRUE(bekle_ki([&] { return altcizili("yanlşı"); }, 30000)) << durum().substr(0, 400);
  EXPECT_TRUE(bekle_ki([&] { return !menude("Çok uzun satırlar denetlenmiyor"); }));
}

// A misspelt word underlined with its menu open, light and dark, in
// build/ekranlar. (Animations stay on: libadwaita keeps an animation of a
// dialog presented while they are off, which the leak check reports.)
TEST_F(Yazim, EkranGoruntusu) {
  ac("Merhaba,\n\nYarınki toplantıya katılamıyorum, yanlşı anladıysam düzelt lütfen.\n\n"
     "> Toplantı yarın saat onda, bütçe konusunu konuşacağız, yanlşı olmasın.\n\nGörüşmek üzere, kolay gelsinn.\n");
  ASSERT_TRUE(bekle_ki([&] { return altcizili("yanlşı") && altcizili("gelsinn"); }, 15000)) << durum();
  // The dialog's opening has ended when the text stays in place from one
  // frame to the next.
  graphene_rect_t once{}, simdi{};
  ASSERT_TRUE(bekle_ki([&] {
    once = simdi;
    return kare_cizilsin(GTK_WIDGET(g_)) && gtk_widget_compute_bounds(GTK_WIDGET(g_), GTK_WIDGET(pencere()), &simdi) &&
           graphene_rect_equal(&once, &simdi);
  }));
  AdwStyleManager* stil = adw_style_manager_get_default();
  for (const bool koyu : {false, true}) {
    adw_style_manager_set_color_scheme(stil, koyu ? ADW_COLOR_SCHEME_FORCE_DARK : ADW_COLOR_SCHEME_DEFAULT);
    // The style's change fades in over a few frames.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(g_)));
    const std::string ek = koyu ? "-koyu.png" : ".png";
    EXPECT_GT(x_ekran_kaydet(GTK_WIDGET(g_), std::string(VARDELIN_EKRAN_KLASORU) + "/yazim" + ek), 50u);
    GtkWidget* menu = menu_ac("yanlşı");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(bekle_ki([&] { return etiket(menu, "yanlış") != nullptr; }));
    ASSERT_TRUE(bekle_ki([&] { return x_gorunur(menu); }));
    // The menu fades in over a few frames.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(kare_cizilsin(menu));
    EXPECT_GT(x_ekran_kaydet(GTK_WIDGET(g_), std::string(VARDELIN_EKRAN_KLASORU) + "/yazim-menu" + ek), 50u);
    tus_bas(GDK_KEY_Escape);
    ASSERT_TRUE(bekle_ki([&] { return !gtk_widget_get_mapped(menu); }));
  }
  adw_style_manager_set_color_scheme(stil, ADW_COLOR_SCHEME_DEFAULT);
}

}  // namespace
}  // namespace vardelin::test
