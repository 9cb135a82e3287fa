/*
 * Starts the launch and returns at once; the outcome reaches a callback that holds the window only
 * weakly, since it may be gone by then.
 */
#include "vardelin_masaustu/posta/dosya_ac.hpp"

#include <gtk/gtk.h>

#include <string>

#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::posta {

void dosya_ac(AnaPencere* win, GFile* dosya) {
  GtkFileLauncher* l = gtk_file_launcher_new(dosya);
  gtk_file_launcher_launch(
      l, win ? GTK_WINDOW(win) : nullptr, nullptr,
      [](GObject* kaynak, GAsyncResult* sonuc, gpointer veri) {
        auto* zayif = static_cast<gobj::ZayifRef<AnaPencere>*>(veri);
        GError* hata = nullptr;
        if (!gtk_file_launcher_launch_finish(GTK_FILE_LAUNCHER(kaynak), sonuc, &hata)) {
          // Dismissed by the user: nothing to say.
          const bool vazgecildi = g_error_matches(hata, GTK_DIALOG_ERROR, GTK_DIALOG_ERROR_DISMISSED);
          // Copied before g_clear_error frees the message.
          const std::string neden = hata ? hata->message : "";
          g_clear_error(&hata);
          if (auto p = zayif->al(); p && !vazgecildi) {
            // An exception must not unwind into GTK's C frames.
            try {
              app::bildir(p.get(), "Dosya açılamadı: " + neden);
            } catch (...) {
              gobj::kacan_hata();
            }
          }
        }
        // Allocated for this one callback, so freed on success and failure alike.
        delete zayif;
      },
      new gobj::ZayifRef<AnaPencere>(win));
  // The pending launch keeps its own reference to the launcher.
  g_object_unref(l);
}

}  // namespace vardelin::posta
