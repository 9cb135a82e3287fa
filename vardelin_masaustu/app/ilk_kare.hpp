// A measuring hook for the start-up benchmarks: with VARDELIN_ILK_KARE set,
// the first frame the window draws prints the time and resident memory and
// ends the program; before that line it prints one "kutuphane <path>" line
// for each shared library then mapped. With VARDELIN_ILK_KARE=liste that frame is the first one
// drawn once `hazir` holds (the client passes "the inbox list is on screen").
// Without the variable it does nothing.
#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace vardelin::app {

void ilk_kare_olcumu(GtkWindow* w, std::function<bool()> hazir = {});

// With VARDELIN_IZ set, writes "iz <monotonic time in us> <asama> cpu=<the
// thread's CPU time in us>" to standard error: where a start spends its
// time, stage by stage. Any thread.
void iz(const char* asama);

}  // namespace vardelin::app
