// A web view sealed for mail: it shows one document the program hands it
// and nothing else. No script runs; there are no plugins, media, WebGL,
// storage, cache or cookies; no load leaves the process but the document
// itself and its cid: and data: pictures, every other URL being refused by
// a content filter before any connection or name lookup, by the page's
// Content-Security-Policy and by a navigation policy that lets only the
// first load through. A link the user follows goes to `baglanti` instead.
// The web process starts with the first such view of the run. WebKit lives
// in a module of its own (web_modulu.hpp), loaded with the first view: the
// views are GtkWidgets to the program.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vardelin::posta {

// A picture of the message: its bytes and content type.
struct Resim {
  std::string veri;
  std::string tur;
};
// Hands the picture of content id `cid` (as the cid: URL names it, not
// yet decoded) to `ver`, later or at once; nothing when the message has no
// such picture or it may not be shown. `ver` runs on the interface thread.
using ResimKaynagi = std::function<void(const std::string& cid, std::function<void(std::optional<Resim>)> ver)>;

// `yazi`: the link's text as the pointer last found it; none when it is not
// known (a link followed from the keyboard). `hedef`: its target (http,
// https or mailto only).
using BaglantiAcici =
    std::function<void(GtkWidget* gorunum, const std::optional<std::string>& yazi, const std::string& hedef)>;

// The sealed view showing the HTML document `belge` (without its link and
// meta elements: metin::muhurlu_html).
// `bitti` runs once: true when the document was laid out, false when it
// could not be (the filter could not be made, the web process failed, the
// web module is not there).
GtkWidget* muhurlu_gorunum_yeni(std::string belge, ResimKaynagi resimler, BaglantiAcici baglanti,
                                std::function<void(bool)> bitti);

// Whether `w` is a sealed view (made by muhurlu_gorunum_yeni).
bool muhurlu_gorunum_mu(GtkWidget* w);

// Prints what the sealed view `gorunum` shows: with `ayarlar` at once (no
// dialog), else through GTK's print dialog over `pencere`; `bitti` runs once
// it ended, with whether it printed.
void muhurlu_yazdir(GtkWidget* gorunum, GtkWindow* pencere, GtkPrintSettings* ayarlar, std::function<void(bool)> bitti);

// How many sealed views the run has made (their web process starts with the
// first one), for tests of when it starts.
std::size_t muhurlu_gorunum_sayisi();

}  // namespace vardelin::posta
