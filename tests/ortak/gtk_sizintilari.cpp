// Under AddressSanitizer only: what GTK 4.18's own file chooser takes from
// GIO and never gives back, marked for LeakSanitizer as reachable.
//
// The toolkit's libraries carry no symbols for their static functions, so a
// suppression cannot name the chooser's callbacks, and the file information
// is allocated on a GIO worker thread whose stack shows no caller at all.
// These definitions come before GIO's in the symbol lookup of the test
// programs; they call GIO's own function and mark only what it hands to
// code inside libgtk-4, never to the program or the tests.
#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>
#include <gio/gio.h>
#include <sanitizer/lsan_interface.h>

#include <cstring>

namespace {

bool gtkdan(const void* donus) {
  Dl_info b;
  return dladdr(donus, &b) != 0 && b.dli_fname && std::strstr(b.dli_fname, "/libgtk-4.so");
}

template <typename F>
F sonraki(const char* ad) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, ad));
}

}  // namespace

extern "C" {

// gtkpathbar.c, gtk_path_bar_get_info_callback: the information asked for
// each folder button of the path bar is never unreferenced.
GFileInfo* g_file_query_info_finish(GFile* dosya, GAsyncResult* sonuc, GError** hata) {
  static const auto asil = sonraki<decltype(&g_file_query_info_finish)>("g_file_query_info_finish");
  GFileInfo* bilgi = asil(dosya, sonuc, hata);
  if (bilgi && gtkdan(__builtin_return_address(0))) __lsan_ignore_object(bilgi);
  return bilgi;
}

// gtkfilesystemmodel.c, gtk_file_system_model_got_enumerator: a folder
// listing cancelled because the chooser closed or moved on keeps its error.
GFileEnumerator* g_file_enumerate_children_finish(GFile* dosya, GAsyncResult* sonuc, GError** hata) {
  static const auto asil = sonraki<decltype(&g_file_enumerate_children_finish)>("g_file_enumerate_children_finish");
  GFileEnumerator* sayici = asil(dosya, sonuc, hata);
  if (!sayici && hata && *hata && gtkdan(__builtin_return_address(0))) __lsan_ignore_object(*hata);
  return sayici;
}

// gtkpathbar.c, gtk_path_bar_clear_buttons: when the path bar shows a new
// folder it drops the list of the old buttons without freeing it. The list
// it keeps is the one gtk_path_bar_set_file_finish reverses.
GList* g_list_reverse(GList* liste) {
  static const auto asil = sonraki<decltype(&g_list_reverse)>("g_list_reverse");
  GList* ters = asil(liste);
  if (gtkdan(__builtin_return_address(0)))
    for (GList* l = ters; l; l = l->next) __lsan_ignore_object(l);
  return ters;
}

}  // extern "C"

#endif
