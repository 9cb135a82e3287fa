/*
 * Keeps one registered application across tests and gives them ways to search and picture its
 * widgets. UygulamaTesti activates the application to get a window and destroys its windows
 * afterwards. The searches walk the widget tree depth first, parent before children. Pictures go
 * through ciz, which waits for a mapped widget and a new frame before rendering a texture;
 * ekran_kaydet and orta_piksel then read that texture's pixels.
 */
#include "tests/ortak/pencere.hpp"

#include <filesystem>
#include <set>
#include <vector>

#include "tests/ortak/dongu.hpp"
#include "vardelin_masaustu/app/uygulama.hpp"
#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::test {

namespace {

// The view points into the widget's own string, so it holds only until that text changes. A widget
// without text, such as a box or an icon button, gives an empty view.
std::string_view gosterilen(GtkWidget* w) {
  const char* s = nullptr;
  if (GTK_IS_LABEL(w))
    s = gtk_label_get_text(GTK_LABEL(w));
  else if (GTK_IS_BUTTON(w))
    s = gtk_button_get_label(GTK_BUTTON(w));
  else if (GTK_IS_EDITABLE(w))
    s = gtk_editable_get_text(GTK_EDITABLE(w));
  return s ? std::string_view(s) : std::string_view();
}

}  // namespace

bool yazi_var(GtkWidget* kok, std::string_view metin) {
  // An invisible widget rules out its whole subtree. Only the widget's own visible flag counts, so
  // a page that a GtkStack keeps in the background can still match.
  if (!kok || !gtk_widget_get_visible(kok)) return false;
  if (gosterilen(kok) == metin) return true;
  for (GtkWidget* c = gtk_widget_get_first_child(kok); c; c = gtk_widget_get_next_sibling(c))
    if (yazi_var(c, metin)) return true;
  return false;
}

GtkWidget* bul(GtkWidget* kok, GType tur) {
  if (!kok) return nullptr;
  // Subclasses of the type match too.
  if (G_TYPE_CHECK_INSTANCE_TYPE(kok, tur)) return kok;
  for (GtkWidget* c = gtk_widget_get_first_child(kok); c; c = gtk_widget_get_next_sibling(c))
    if (GtkWidget* b = bul(c, tur)) return b;
  return nullptr;
}

bool kare_cizilsin(GtkWidget* w) {
  GdkFrameClock* saat = gtk_widget_get_frame_clock(w);
  // A widget has no frame clock until it is realized.
  if (!saat) return false;
  // Read before the redraw is queued, so that the frame it causes counts as a later one.
  const gint64 once = gdk_frame_clock_get_frame_counter(saat);
  gtk_widget_queue_draw(w);
  // The counter moves when a frame starts; layout and paint run in the same
  // dispatch, so the frame is painted once the check sees it.
  return bekle_ki([&] { return gdk_frame_clock_get_frame_counter(saat) > once; });
}

void animasyonsuz() { g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr); }

GdkTexture* ciz(GtkWidget* w) {
  if (!bekle_ki([w] { return gtk_widget_get_mapped(w) && gtk_widget_get_width(w) > 0; })) return nullptr;
  if (!kare_cizilsin(w)) return nullptr;
  auto boya = gobj::Ref<GdkPaintable>::al(gtk_widget_paintable_new(w));
  GtkSnapshot* s = gtk_snapshot_new();
  const int en = gtk_widget_get_width(w), boy = gtk_widget_get_height(w);
  gdk_paintable_snapshot(boya.get(), s, en, boy);
  // Frees the snapshot along with making the node; the node is null when the widget drew nothing.
  GskRenderNode* dugum = gtk_snapshot_free_to_node(s);
  if (!dugum) return nullptr;
  GskRenderer* r = gtk_native_get_renderer(gtk_widget_get_native(w));
  // The viewport fixes the texture to the widget's size and cuts off anything drawn outside it,
  // such as a shadow.
  graphene_rect_t alan = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(en), static_cast<float>(boy));
  // The caller owns the returned texture.
  GdkTexture* t = gsk_renderer_render_texture(r, dugum, &alan);
  gsk_render_node_unref(dugum);
  return t;
}

std::size_t ekran_kaydet(GtkWidget* w, const std::string& yol) {
  auto t = gobj::Ref<GdkTexture>::al(ciz(w));
  if (!t) return 0;
  std::filesystem::create_directories(std::filesystem::path(yol).parent_path());
  gdk_texture_save_to_png(t.get(), yol.c_str());
  const int en = gdk_texture_get_width(t.get()), boy = gdk_texture_get_height(t.get());
  // Four bytes per pixel and no padding between rows. The colour key leaves out the fourth byte,
  // alpha, and the order of the other three does not affect the count.
  std::vector<guchar> v(static_cast<std::size_t>(en) * boy * 4);
  gdk_texture_download(t.get(), v.data(), static_cast<gsize>(en) * 4);
  std::set<std::uint32_t> renkler;
  for (std::size_t i = 0; i + 3 < v.size(); i += 4)
    renkler.insert((std::uint32_t{v[i]} << 16) | (std::uint32_t{v[i + 1]} << 8) | v[i + 2]);
  return renkler.size();
}

GtkWidget* dugme_bul(GtkWidget* kok, std::string_view etiket) {
  // The label is checked for null first, as a button with only an icon has none. Visibility is not
  // checked, so a hidden button can be returned.
  if (GTK_IS_BUTTON(kok) && gtk_button_get_label(GTK_BUTTON(kok)) && etiket == gtk_button_get_label(GTK_BUTTON(kok)))
    return kok;
  for (GtkWidget* c = gtk_widget_get_first_child(kok); c; c = gtk_widget_get_next_sibling(c))
    if (GtkWidget* b = dugme_bul(c, etiket)) return b;
  return nullptr;
}

void ekran_cifti(GtkWidget* w, const std::string& klasor, const std::string& ad) {
  animasyonsuz();  // transitions jump to their end: the next frame shows the settled page
  AdwStyleManager* y = adw_style_manager_get_default();
  for (const bool koyu : {false, true}) {
    adw_style_manager_set_color_scheme(y, koyu ? ADW_COLOR_SCHEME_FORCE_DARK : ADW_COLOR_SCHEME_DEFAULT);
    const std::string yol = klasor + "/" + ad + (koyu ? "-koyu" : "") + ".png";
    // A non-fatal check, so a blank first picture still lets the dark one be written and the
    // colour scheme be restored.
    EXPECT_GT(ekran_kaydet(w, yol), 50u) << yol << " looks blank";
  }
  adw_style_manager_set_color_scheme(y, ADW_COLOR_SCHEME_DEFAULT);
}

GtkWindow* secici_penceresi() {
  GListModel* l = gtk_window_get_toplevels();
  for (guint i = 0; i < g_list_model_get_n_items(l); ++i) {
    auto* w = static_cast<GtkWindow*>(g_list_model_get_item(l, i));
    // The list hands out a new reference. It is dropped at once because GTK itself holds its
    // toplevels, so the result is a borrowed pointer.
    g_object_unref(w);
    if (GTK_IS_FILE_CHOOSER(w) && gtk_widget_get_visible(GTK_WIDGET(w))) return w;
  }
  return nullptr;
}

std::optional<std::uint32_t> orta_piksel(GtkWidget* w) {
  auto t = gobj::Ref<GdkTexture>::al(ciz(w));
  if (!t) return std::nullopt;
  const int en = gdk_texture_get_width(t.get()), boy = gdk_texture_get_height(t.get());
  std::vector<guchar> veri(static_cast<std::size_t>(en) * boy * 4);
  gdk_texture_download(t.get(), veri.data(), static_cast<gsize>(en) * 4);
  // Memory layout is B, G, R, A on little-endian machines (CAIRO_FORMAT_ARGB32).
  const std::size_t i = (static_cast<std::size_t>(boy / 2) * en + en / 2) * 4;
  // In a picture 5 wide and 3 high, i is (1 * 5 + 2) * 4 = 28, and bytes 30, 29 and 28 become the
  // high, middle and low parts of the colour.
  return (std::uint32_t{veri[i + 2]} << 16) | (std::uint32_t{veri[i + 1]} << 8) | veri[i];
}

}  // namespace vardelin::test

namespace {
int etkin = 0;
}

AdwApplication* UygulamaTesti::uygulama() {
  // Built and registered on first use, then shared by all later calls. A failed registration ends
  // the process through g_error.
  static AdwApplication* app = [] {
    AdwApplication* a = vardelin::app::uygulama_yeni();
    vardelin::gobj::baglan(a, "activate", [](GApplication*) { ++etkin; });
    GError* hata = nullptr;
    if (!g_application_register(G_APPLICATION(a), nullptr, &hata)) g_error("register: %s", hata->message);
    return a;
  }();
  return app;
}

int UygulamaTesti::etkinlestirme_sayisi() { return etkin; }

void UygulamaTesti::SetUp() {
  // If another process already owned the application's name, activation would go there and no
  // window would open here.
  ASSERT_FALSE(g_application_get_is_remote(G_APPLICATION(uygulama())));
  // Reset before activating, so that etkinlestirme_sayisi counts this test's own activation and no
  // earlier ones.
  etkin = 0;
  g_application_activate(G_APPLICATION(uygulama()));
  ASSERT_TRUE(vardelin::test::bekle_ki([this] { return pencere() && gtk_widget_get_mapped(GTK_WIDGET(pencere())); }));
}

AnaPencere* UygulamaTesti::pencere() const {
  GtkWindow* w = gtk_application_get_active_window(GTK_APPLICATION(uygulama()));
  return w ? VARDELIN_ANA_PENCERE(w) : nullptr;
}

// Destroys all of the application's windows, not just the active one. The list is fetched again
// each round because destroying a window removes it from the list.
void UygulamaTesti::TearDown() {
  GObject* w = G_OBJECT(pencere());
  // GObject sets w to null when the window goes away, which is what the wait below looks for. With
  // no window open, w is null already and the wait is met at once.
  if (w) g_object_add_weak_pointer(w, reinterpret_cast<gpointer*>(&w));
  while (GList* l = gtk_application_get_windows(GTK_APPLICATION(uygulama()))) gtk_window_destroy(GTK_WINDOW(l->data));
  // The dropped window is finalized: nothing kept it alive.
  EXPECT_TRUE(vardelin::test::bekle_ki([&w] { return w == nullptr; }));
}
