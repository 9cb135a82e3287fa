/*
 * Derives a module's candidate paths from where the running executable lies and opens them in
 * order until one hands out a table that `uygun` accepts. An absent candidate is passed over
 * quietly, while one that fails to open or is refused leaves a warning and the next is tried. The
 * accepted module is made resident, so the code behind the returned pointer is never unloaded.
 */
#include "vardelin_masaustu/modul.hpp"

#include <gmodule.h>

#include <cstring>
#include <string>
#include <vector>

#include "vardelin_masaustu/paket_ayarlari.hpp"

namespace vardelin {
namespace {

std::vector<std::string> modul_yollari(const char* dosya) {
  std::vector<std::string> v;
  gchar* program = g_file_read_link("/proc/self/exe", nullptr);
  if (!program) return v;
  gchar* dizin = g_path_get_dirname(program);
  gchar* kurulu = g_build_filename(dizin, "..", VARDELIN_MODUL_KURULU, dosya, nullptr);
  v.emplace_back(kurulu);
#ifdef VARDELIN_MODUL_DERLEME
  // The closing slash makes the prefix end at a folder name: with /x/build, a program in /x/build2
  // does not match.
  const std::string derleme = VARDELIN_DERLEME_DIZINI "/";
  if (std::strncmp(program, derleme.c_str(), derleme.size()) == 0)
    v.emplace_back(VARDELIN_MODUL_DERLEME "/" + std::string(dosya));
#endif
  g_free(kurulu);
  g_free(dizin);
  g_free(program);
  return v;
}

}  // namespace

const void* modul_yukle(const char* dosya, const char* sembol, bool (*uygun)(const void*), const char* ne) {
  if (!g_module_supported()) return nullptr;
  for (const std::string& yol : modul_yollari(dosya)) {
    if (!g_file_test(yol.c_str(), G_FILE_TEST_IS_REGULAR)) continue;
    GModule* m = g_module_open(yol.c_str(), static_cast<GModuleFlags>(G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL));
    if (!m) {
      g_warning("Vardelin: %s yüklenemedi: %s", ne, g_module_error());
      continue;
    }
    gpointer islev = nullptr;
    const void* tablo = nullptr;
    if (g_module_symbol(m, sembol, &islev) && islev) tablo = reinterpret_cast<const void* (*)()>(islev)();
    if (tablo && uygun(tablo)) {
      // Its types and what it made live as long as the program.
      g_module_make_resident(m);
      return tablo;
    }
    g_warning("Vardelin: %s bu sürümün %s değil", yol.c_str(), ne);
    g_module_close(m);
  }
  g_warning("Vardelin: %s bulunamadı", ne);
  return nullptr;
}

}  // namespace vardelin
