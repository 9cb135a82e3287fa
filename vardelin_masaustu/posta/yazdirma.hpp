// Printing the open message (win.yazdir, Ctrl+P, "Yazdır"): its headers and
// its body in the view shown (the text view's content as escaped HTML, or
// the original layout), laid out in an offscreen sealed web view and handed
// to GTK's print dialog.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

namespace vardelin::posta {

// Prints the message the pane shows. With `ayarlar` the print goes out with
// those settings and no dialog (a PDF file through "output-uri" in tests);
// `bitti` then runs once with whether it was printed.
void yazdir(PostaSayfasi* s, GtkPrintSettings* ayarlar = nullptr, std::function<void(bool)> bitti = {});

}  // namespace vardelin::posta
