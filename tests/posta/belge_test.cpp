// The body's document in the text view: each picture of the message has
// its place (U+FFFC) in the buffer, also when it comes in a later piece of
// a long body, and the notice counts the images not loaded.
#include <adwaita.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/govde_belgesi.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/widgets/uzun_metin.hpp"

namespace {

using namespace vardelin;

// Runs the main loop until the body is all in (the pieces come from idle
// callbacks).
void dolsun(MektupGovdesi* g) {
  while (!posta::mektup_govdesi_doldu(g)) g_main_context_iteration(nullptr, TRUE);
}

gunichar karakter(GtkTextMark* m) {
  GtkTextIter it;
  gtk_text_buffer_get_iter_at_mark(gtk_text_mark_get_buffer(m), &it, m);
  return gtk_text_iter_get_char(&it);
}

TEST(GovdeBelgesi, ResimYerleriTampondaSirayla) {
  // The second picture stands far down a long body, in a piece that comes
  // in after the first frame.
  std::string uzun;
  for (int i = 0; i < 3000; ++i) uzun += "<p>Satır " + std::to_string(i) + " biraz metin</p>";
  const std::string govde =
      "<p>Üst <img src=\"cid:logo@x\" alt=\"Logo\"> yazı <a href=\"https://a.example/\">bağ</a></p>" + uzun +
      "<p><img src=\"cid:alt@x\" alt=\"Alt\"> son <a href=\"https://b.example/\">ikinci</a></p>"
      "<img src=\"https://uzak.example/r.png\" alt=\"Uzak\">";
  auto g = gobj::Ref<MektupGovdesi>::paylas(posta::mektup_govdesi_belgeden(metin::html_belgesi(govde)));
  ASSERT_EQ(posta::mektup_govdesi_resimleri(g.get()).size(), 2u);
  EXPECT_EQ(posta::mektup_govdesi_resimleri(g.get())[1].alt, "Alt");
  ASSERT_FALSE(posta::mektup_govdesi_doldu(g.get()));

  // The hook gets the places already in at once, the later one when it comes.
  std::vector<std::size_t> siralar;
  posta::mektup_govdesi_resim_kancasi(g.get(), [&](MektupGovdesi*, std::size_t sira, GtkTextMark* yer) {
    siralar.push_back(sira);
    EXPECT_EQ(karakter(yer), 0xFFFCu);
  });
  EXPECT_EQ(siralar, std::vector<std::size_t>{0});
  dolsun(g.get());
  EXPECT_EQ(siralar, (std::vector<std::size_t>{0, 1}));

  // The links of the text lie where their words are, after the places too.
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g.get()));
  for (const auto& b : posta::mektup_govdesi_baglantilar(g.get())) {
    GtkTextIter bas, son;
    gtk_text_buffer_get_iter_at_offset(tampon, &bas, b.bas);
    gtk_text_buffer_get_iter_at_offset(tampon, &son, b.son);
    gchar* yazi = gtk_text_buffer_get_text(tampon, &bas, &son, FALSE);
    EXPECT_EQ(std::string(yazi), b.hedef == "https://a.example/" ? "bağ" : "ikinci");
    g_free(yazi);
  }

  // One remote image not loaded; one of the message's own that could not be
  // shown is added by whoever tried.
  auto not_ = gobj::Ref<GtkWidget>::paylas(posta::mektup_govdesi_resim_notu(g.get()));
  EXPECT_TRUE(gtk_widget_get_visible(not_.get()));
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(not_.get())), "Bu iletideki 1 resim yüklenmedi.");
  posta::mektup_govdesi_yuklenmeyen_ekle(g.get(), 2);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(not_.get())), "Bu iletideki 3 resim yüklenmedi.");
}

TEST(GovdeBelgesi, ResimsizIletideNotGizli) {
  auto g = gobj::Ref<MektupGovdesi>::paylas(posta::mektup_govdesi_belgeden(metin::html_belgesi("<p>yalnız metin</p>")));
  auto not_ = gobj::Ref<GtkWidget>::paylas(posta::mektup_govdesi_resim_notu(g.get()));
  EXPECT_FALSE(gtk_widget_get_visible(not_.get()));
}

}  // namespace

namespace {

// The foreground tags the body's markup made, with whether each is on.
std::vector<std::pair<std::string, bool>> renkler(MektupGovdesi* g) {
  std::vector<std::pair<std::string, bool>> v;
  gtk_text_tag_table_foreach(
      gtk_text_buffer_get_tag_table(gtk_text_view_get_buffer(GTK_TEXT_VIEW(g))),
      [](GtkTextTag* t, gpointer veri) {
        gchar* ad = nullptr;
        GdkRGBA* r = nullptr;
        gboolean acik = FALSE;
        g_object_get(t, "name", &ad, "foreground-rgba", &r, "foreground-set", &acik, nullptr);
        if (r && g_strcmp0(ad, "baglanti") != 0) {
          gchar* s = gdk_rgba_to_string(r);
          static_cast<std::vector<std::pair<std::string, bool>>*>(veri)->push_back({s, acik != FALSE});
          g_free(s);
        }
        if (r) gdk_rgba_free(r);
        g_free(ad);
      },
      &v);
  std::sort(v.begin(), v.end());
  return v;
}

TEST(GovdeBelgesi, RenklerZemindeOkunurKalir) {
  AdwStyleManager* stil = adw_style_manager_get_default();
  adw_style_manager_set_color_scheme(stil, ADW_COLOR_SCHEME_FORCE_LIGHT);
  auto g = gobj::Ref<MektupGovdesi>::paylas(posta::mektup_govdesi_belgeden(
      metin::html_belgesi("<p><span style=\"color:#c01c28\">kırmızı</span> <font color=\"white\">beyaz</font> "
                          "<span style=\"color:#99c1f1\">açık mavi</span></p>")));
  const std::vector<std::pair<std::string, bool>> acik = {
      {"rgb(153,193,241)", false}, {"rgb(192,28,40)", true}, {"rgb(255,255,255)", false}};
  EXPECT_EQ(renkler(g.get()), acik);
  // In the dark style the light colours read, the dark red does not.
  adw_style_manager_set_color_scheme(stil, ADW_COLOR_SCHEME_FORCE_DARK);
  const std::vector<std::pair<std::string, bool>> koyu = {
      {"rgb(153,193,241)", true}, {"rgb(192,28,40)", false}, {"rgb(255,255,255)", true}};
  EXPECT_EQ(renkler(g.get()), koyu);
  adw_style_manager_set_color_scheme(stil, ADW_COLOR_SCHEME_DEFAULT);
}

}  // namespace

namespace {

// The body in a window of its own, laid out.
struct Pencere {
  GtkWidget* w = gtk_window_new();
  explicit Pencere(MektupGovdesi* g) {
    gtk_window_set_default_size(GTK_WINDOW(w), 700, 500);
    gtk_window_set_child(GTK_WINDOW(w), posta::govde_kaydirmasi(nullptr, g, nullptr));
    gtk_window_present(GTK_WINDOW(w));
    dolsun(g);
    while (!gtk_widget_get_mapped(GTK_WIDGET(g)) || gtk_widget_get_height(GTK_WIDGET(g)) <= 1)
      g_main_context_iteration(nullptr, TRUE);
  }
  ~Pencere() { gtk_window_destroy(GTK_WINDOW(w)); }
};

GtkTextIter ilk(MektupGovdesi* g, const char* yazi) {
  GtkTextIter bas, bul, son;
  gtk_text_buffer_get_start_iter(gtk_text_view_get_buffer(GTK_TEXT_VIEW(g)), &bas);
  EXPECT_TRUE(gtk_text_iter_forward_search(&bas, yazi, GTK_TEXT_SEARCH_TEXT_ONLY, &bul, &son, nullptr)) << yazi;
  return son;  // right after it
}

// The right edge of the character before `it`.
int sag_kenar(MektupGovdesi* g, GtkTextIter it) {
  gtk_text_iter_backward_char(&it);
  GdkRectangle r;
  gtk_text_view_get_iter_location(GTK_TEXT_VIEW(g), &it, &r);
  return r.x + r.width;
}

int sol_kenar(MektupGovdesi* g, GtkTextIter it, int uzunluk) {
  gtk_text_iter_backward_chars(&it, uzunluk);
  GdkRectangle r;
  gtk_text_view_get_iter_location(GTK_TEXT_VIEW(g), &it, &r);
  return r.x;
}

// A data table's columns line up: names at their start, numbers at their
// end, the header with them, the total under the amounts.
TEST(GovdeBelgesi, TabloSutunlariHizali) {
  auto g = gobj::Ref<MektupGovdesi>::paylas(posta::mektup_govdesi_belgeden(
      metin::html_belgesi("<table><tr><th>Ürün</th><th>Adet</th><th>Tutar</th></tr>"
                          "<tr><td>Kalem</td><td>12</td><td>₺ 240,00</td></tr>"
                          "<tr><td>Defter (çizgili)</td><td>3</td><td>₺ 1.125,50</td></tr>"
                          "<tr><td colspan=2 align=right>Toplam</td><td>₺ 1.365,50</td></tr></table>")));
  Pencere p(g.get());
  EXPECT_EQ(sag_kenar(g.get(), ilk(g.get(), "12")), sag_kenar(g.get(), ilk(g.get(), "\t3")));
  EXPECT_EQ(sag_kenar(g.get(), ilk(g.get(), "Adet")), sag_kenar(g.get(), ilk(g.get(), "12")));
  EXPECT_EQ(sag_kenar(g.get(), ilk(g.get(), "240,00")), sag_kenar(g.get(), ilk(g.get(), "1.125,50")));
  EXPECT_EQ(sag_kenar(g.get(), ilk(g.get(), "1.365,50")), sag_kenar(g.get(), ilk(g.get(), "240,00")));
  EXPECT_EQ(sol_kenar(g.get(), ilk(g.get(), "Kalem"), 5), sol_kenar(g.get(), ilk(g.get(), "Defter"), 6));
  // The amounts stand clear of the longest name.
  EXPECT_GT(sol_kenar(g.get(), ilk(g.get(), "₺ 1.125,50"), 10), sag_kenar(g.get(), ilk(g.get(), "(çizgili)")));

  // Larger text: the columns are measured again and still line up.
  GtkSettings* ayar = gtk_widget_get_settings(GTK_WIDGET(g.get()));
  int dpi = 0;
  g_object_get(ayar, "gtk-xft-dpi", &dpi, nullptr);
  const int once = sag_kenar(g.get(), ilk(g.get(), "240,00"));
  g_object_set(ayar, "gtk-xft-dpi", 96 * 1024 * 3 / 2, nullptr);
  while (sag_kenar(g.get(), ilk(g.get(), "240,00")) == once) g_main_context_iteration(nullptr, TRUE);
  for (int i = 0; i < 5 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
  EXPECT_EQ(sag_kenar(g.get(), ilk(g.get(), "1.365,50")), sag_kenar(g.get(), ilk(g.get(), "240,00")));
  EXPECT_GT(sol_kenar(g.get(), ilk(g.get(), "₺ 1.125,50"), 10), sag_kenar(g.get(), ilk(g.get(), "(çizgili)")));
  g_object_set(ayar, "gtk-xft-dpi", dpi, nullptr);
}

// A long quote is folded behind its button; the button shows it.
TEST(GovdeBelgesi, UzunAlintiKatlanir) {
  std::string alinti;
  for (int i = 0; i < 20; ++i) alinti += "<p>eski satır " + std::to_string(i) + "</p>";
  auto g = gobj::Ref<MektupGovdesi>::paylas(posta::mektup_govdesi_belgeden(
      metin::html_belgesi("<p>Yanıtım</p><blockquote>" + alinti + "</blockquote><p>Son</p>")));
  Pencere p(g.get());
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g.get()));
  auto gorunen = [&] {
    GtkTextIter bas, son;
    gtk_text_buffer_get_bounds(tampon, &bas, &son);
    gchar* s = gtk_text_buffer_get_text(tampon, &bas, &son, FALSE);
    std::string h = s;
    g_free(s);
    return h;
  };
  EXPECT_EQ(gorunen().find("eski satır"), std::string::npos);
  EXPECT_NE(gorunen().find("Son"), std::string::npos);
  GtkWidget* dugme = nullptr;
  for (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(g.get())); c; c = gtk_widget_get_next_sibling(c))
    if (GTK_IS_BUTTON(c)) dugme = c;
  ASSERT_NE(dugme, nullptr);
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(dugme)), "Alıntıyı göster");
  g_signal_emit_by_name(dugme, "clicked");
  EXPECT_NE(gorunen().find("eski satır 19"), std::string::npos);
  EXPECT_FALSE(gtk_widget_get_visible(dugme));

  // A short quote stays open.
  auto k = gobj::Ref<MektupGovdesi>::paylas(
      posta::mektup_govdesi_belgeden(metin::html_belgesi("<blockquote>kısa alıntı</blockquote>")));
  EXPECT_NE(vardelin::widgets::gorunen_metin(gtk_text_view_get_buffer(GTK_TEXT_VIEW(k.get()))).find("kısa alıntı"),
            std::string::npos);
}

}  // namespace
