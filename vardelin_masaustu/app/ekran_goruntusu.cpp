// Screenshot mode: renders the window to a PNG three seconds after activation.
#include <fstream>
#include <iostream>

#include "vardelin_masaustu/app/uygulama.hpp"
#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::app {
namespace {

// Draws the active window at its current size through its own renderer, writes the PNG to yol,
// then ends the application.
void yakala(GtkApplication* app, const std::string& yol) {
  if (GtkWindow* w = gtk_application_get_active_window(app)) {
    GtkWidget* wg = GTK_WIDGET(w);
    auto boya = gobj::Ref<GdkPaintable>::al(gtk_widget_paintable_new(wg));
    GtkSnapshot* s = gtk_snapshot_new();
    gdk_paintable_snapshot(boya.get(), s, gtk_widget_get_width(wg), gtk_widget_get_height(wg));
    // This call also frees the snapshot. It returns null when nothing was drawn, and then no PNG
    // is written.
    if (GskRenderNode* dugum = gtk_snapshot_free_to_node(s)) {
      GskRenderer* r = gtk_native_get_renderer(GTK_NATIVE(w));
      auto doku = gobj::Ref<GdkTexture>::al(gsk_renderer_render_texture(r, dugum, nullptr));
      gdk_texture_save_to_png(doku.get(), yol.c_str());  // a failure here is not reported
      gsk_render_node_unref(dugum);
    }
  }
  // Outside the window check, so the text file, the output line and the quit follow even without a
  // picture. For a.png the text goes to a.png.txt.
  const std::string satir = surum_bilgisi();
  std::ofstream(yol + ".txt", std::ios::binary | std::ios::trunc) << satir << "\n";
  std::cout << satir << std::endl;
  g_application_quit(G_APPLICATION(app));
}

}  // namespace

void _ekran_goruntusu(AdwApplication* app, std::string yol) {
  gobj::baglan(
      app, "activate",
      [yol](GApplication* g) {
        // yol is captured by value because the timer fires long after the handler has returned.
        gobj::bir_kez_sonra(3000, [g, yol] { yakala(GTK_APPLICATION(g), yol); });
      },
      nullptr, true);
}

}  // namespace vardelin::app
