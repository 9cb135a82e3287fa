// What the spelling module gives the program: the functions of yazim.hpp,
// found through the one symbol VARDELIN_YAZIM_SEMBOLU. `boyut` and `surum`
// tell a module of another build, which is not used.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>

namespace vardelin::yaz {

struct YazimIslevleri {
  std::size_t boyut;  // sizeof(YazimIslevleri) in the module's build
  const char* surum;  // the module's VARDELIN_SURUM
  GtkTextView* (*gorunum_yeni)();
  void (*bagla)(GtkTextView*);
  GtkTextTag* (*yazim_etiketi)(GtkTextView*);
  GMenuModel* (*yazim_menusu)(GtkTextView*);
  GtkTextTag* (*alinti_etiketi)(GtkTextView*);
  bool (*yazim_acik)(GtkTextView*);
  void (*dili_ata)(const char*);  // before the first dialog (tests)
};

inline constexpr const char* YAZIM_SEMBOLU = "vardelin_yazim_islevleri";
inline constexpr const char* YAZIM_MODULU = "vardelin-yazim.so";

}  // namespace vardelin::yaz
