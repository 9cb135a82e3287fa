// Uygulama: the application object, its actions, shortcuts, style sheet and
// About dialog; and the program's entry point.
#pragma once

#include <adwaita.h>

#include <string>
#include <vector>

namespace vardelin::app {

// A libadwaita application with APP_ID, default flags and its handlers.
AdwApplication* uygulama_yeni();

// "Vardelin 2.0.0 · GTK a.b.c · libadwaita a.b", from the libraries in use.
std::string surum_bilgisi();

// Arms screenshot mode: 3 s after each activation the window is saved to
// `yol` as PNG, the version line to `yol`.txt and standard output, then quit.
void _ekran_goruntusu(AdwApplication* app, std::string yol);

// The program: handles --surum and --ekran-goruntusu, then runs the application.
int main(std::vector<std::string> argv);

// The About dialog over the active window.
void hakkinda(GtkApplication* app);

}  // namespace vardelin::app
