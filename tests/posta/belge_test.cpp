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
