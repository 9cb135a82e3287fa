// The main window opens at the size and maximized state it had when it
// last closed, kept in the settings file.
#pragma once

#include <gtk/gtk.h>

namespace vardelin::app {

// Sets the kept size (held within the window's monitor) and maximized state
// on `w` before it is shown, and keeps them again when it closes.
void pencere_olcusunu_uygula(GtkWindow* w);

// Keeps the size of the application's window now, as the run ends (Ctrl+Q
// closes no window). The file is written on a worker; the program waits for
// it before it exits.
void pencere_olcusunu_kaydet(GtkApplication* app);

}  // namespace vardelin::app
