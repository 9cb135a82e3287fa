// The spelling of the compose dialog lives in a module of its own (see
// yazim_modulu.cpp): libspelling brings GtkSourceView, enchant, the ICU data
// and libxmlb, tens of libraries that no frame of the mailbox uses. Linked
// into the program they were all mapped before its first frame; loaded here
// they are mapped when the first compose dialog asks for its text view.
#include "vardelin_masaustu/yaz/yazim.hpp"

#include <gmodule.h>

#include <cstring>
#include <string>
#include <vector>

#include "vardelin_masaustu/paket_ayarlari.hpp"
#include "vardelin_masaustu/yaz/yazim_modulu.hpp"

namespace vardelin::yaz {
namespace {

#ifdef VARDELIN_YAZIM
// Where the module may be: where the install put it beside the program
// (its library folder, relative to the program's own folder), and in a
// development build run from its build tree, the build tree's folder (a
// package's build knows no build tree). Nowhere else,
// and never a path from the environment: what is loaded here runs as the
// program.
std::vector<std::string> modul_yollari() {
  std::vector<std::string> v;
  gchar* program = g_file_read_link("/proc/self/exe", nullptr);
  if (!program) return v;
  gchar* dizin = g_path_get_dirname(program);
  gchar* kurulu = g_build_filename(dizin, "..", VARDELIN_MODUL_KURULU, YAZIM_MODULU, nullptr);
  v.emplace_back(kurulu);
#ifdef VARDELIN_MODUL_DERLEME
  const std::string derleme = VARDELIN_DERLEME_DIZINI "/";
  if (std::strncmp(program, derleme.c_str(), derleme.size()) == 0)
    v.emplace_back(VARDELIN_MODUL_DERLEME "/" + std::string(YAZIM_MODULU));
#endif
  g_free(kurulu);
  g_free(dizin);
  g_free(program);
  return v;
}

const YazimIslevleri* yukle() {
  if (!g_module_supported()) return nullptr;
  for (const std::string& yol : modul_yollari()) {
    if (!g_file_test(yol.c_str(), G_FILE_TEST_IS_REGULAR)) continue;
    GModule* m = g_module_open(yol.c_str(), static_cast<GModuleFlags>(G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL));
    if (!m) {
      g_warning("Vardelin: yazım denetimi yüklenemedi: %s", g_module_error());
      continue;
    }
    gpointer sembol = nullptr;
    const YazimIslevleri* y = nullptr;
    if (g_module_symbol(m, YAZIM_SEMBOLU, &sembol) && sembol)
      y = reinterpret_cast<const YazimIslevleri* (*)()>(sembol)();
    if (y && y->boyut == sizeof(YazimIslevleri) && std::strcmp(y->surum, VARDELIN_SURUM) == 0) {
      // Its types and its checker live as long as the program.
      g_module_make_resident(m);
      return y;
    }
    g_warning("Vardelin: %s bu sürümün yazım denetimi değil", yol.c_str());
    g_module_close(m);
  }
  g_warning("Vardelin: yazım denetimi bulunamadı; ileti denetlenmeden yazılır");
  return nullptr;
}
#endif

// Loaded once, by the first dialog; null without the module (the text is
// then a plain view that checks nothing).
const YazimIslevleri* islevler() {
#ifdef VARDELIN_YAZIM
  static const YazimIslevleri* const y = yukle();
  return y;
#else
  return nullptr;
#endif
}

}  // namespace

GtkTextView* yazim_gorunumu_yeni() {
  const YazimIslevleri* y = islevler();
  return y ? y->gorunum_yeni() : GTK_TEXT_VIEW(gtk_text_view_new());
}

void yazim_bagla(GtkTextView* g) {
  if (const YazimIslevleri* y = islevler()) y->bagla(g);
}

GtkTextTag* yazim_etiketi(GtkTextView* g) {
  const YazimIslevleri* y = islevler();
  return y ? y->yazim_etiketi(g) : nullptr;
}

GMenuModel* yazim_menusu(GtkTextView* g) {
  const YazimIslevleri* y = islevler();
  return y ? y->yazim_menusu(g) : nullptr;
}

GtkTextTag* alinti_etiketi(GtkTextView* g) {
  const YazimIslevleri* y = islevler();
  return y ? y->alinti_etiketi(g) : nullptr;
}

bool yazim_acik(GtkTextView* g) {
  const YazimIslevleri* y = islevler();
  return y && y->yazim_acik(g);
}

namespace test {
void yazim_dili_ata(const char* dil) {
  if (const YazimIslevleri* y = islevler()) y->dili_ata(dil);
}
}  // namespace test

}  // namespace vardelin::yaz
