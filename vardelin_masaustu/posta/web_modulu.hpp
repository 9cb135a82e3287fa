// What the web module (muhurlu_gorunum.cpp) gives the program: the sealed
// view and its printing, found through the one symbol WEB_SEMBOLU. `boyut`
// and `surum` tell a module of another build, which is not used.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <string>

#include "vardelin_masaustu/posta/muhurlu_gorunum.hpp"

namespace vardelin::posta {

struct WebIslevleri {
  std::size_t boyut;  // sizeof(WebIslevleri) in the module's build
  const char* surum;  // the module's VARDELIN_SURUM
  // The sealed view of the finished document `belge`, the page given the
  // Content-Security-Policy `politika`; the content filter is compiled into
  // the folder `suzgec_yolu` (made by the caller) with the run's first view.
  GtkWidget* (*gorunum_yeni)(std::string belge, std::string politika, std::string suzgec_yolu, ResimKaynagi resimler,
                             BaglantiAcici baglanti, std::function<void(bool)> bitti);
  std::size_t (*gorunum_sayisi)();
  bool (*gorunum_mu)(GtkWidget* w);
  // Prints what the sealed view `gorunum` shows: with `ayarlar` at once,
  // else through the print dialog over `pencere`; `bitti` once it ended.
  void (*yazdir)(GtkWidget* gorunum, GtkWindow* pencere, GtkPrintSettings* ayarlar, std::function<void(bool)> bitti);
};

inline constexpr const char* WEB_SEMBOLU = "vardelin_web_islevleri";
inline constexpr const char* WEB_MODULU = "vardelin-web.so";

}  // namespace vardelin::posta
