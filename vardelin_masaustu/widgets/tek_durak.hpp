// A list that is one Tab stop: GtkListBox stops Tab at every row, where the
// lists of other mail programs take one stop and leave moving between rows
// to the arrow, Home, End and page keys.
#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace vardelin::widgets {

// Tab and Shift+Tab on a row call `cik` (with true for Shift+Tab), which
// moves the focus out of the list and says whether it did; when it did not,
// the list handles the key as it would have.
void tek_durak(GtkListBox* liste, std::function<bool(bool geri)> cik);

}  // namespace vardelin::widgets
