// The spelling of the compose dialog lives in a module of its own (see
// yazim_modulu.cpp): libspelling brings GtkSourceView, enchant, the ICU data
// and libxmlb, tens of libraries that no frame of the mailbox uses. Linked
// into the program they were all mapped before its first frame; loaded here
// they are mapped when the first compose dialog asks for its text view.
#include "vardelin_masaustu/yaz/yazim.hpp"

#include <cstring>

#include "vardelin_masaustu/modul.hpp"
#include "vardelin_masaustu/paket_ayarlari.hpp"
#include "vardelin_masaustu/yaz/yazim_modulu.hpp"

namespace vardelin::yaz {
namespace {

#ifdef VARDELIN_YAZIM
bool uygun(const void* t) {
  const auto* y = static_cast<const YazimIslevleri*>(t);
  return y->boyut == sizeof(YazimIslevleri) && std::strcmp(y->surum, VARDELIN_SURUM) == 0;
}

const YazimIslevleri* yukle() {
  return static_cast<const YazimIslevleri*>(
      modul_yukle(YAZIM_MODULU, YAZIM_SEMBOLU, uygun, "yazım denetimi (ileti denetlenmeden yazılır)"));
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

bool yazim_yukle() { return islevler() != nullptr; }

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
