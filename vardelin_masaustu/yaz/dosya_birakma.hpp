// Files that reach the compose dialog other than through the chooser: a file
// list dropped onto it, or pasted into it with Ctrl+V while the clipboard
// holds files. Both go to the attachment strip in their order, through the
// same rule and limit as chosen files.
#pragma once

#include <gtk/gtk.h>

#include "vardelin_masaustu/yaz/ek_seridi.hpp"

namespace vardelin::yaz {

// Installs the drop target and the paste key on `hedef` (the dialog). Both
// act before the dialog's own fields: a file list dropped on the text or
// pasted into a field is attached, never inserted as its names. A paste with
// no files on the clipboard is left to the focused field, as before.
void dosya_alicilari_kur(GtkWidget* hedef, EkSeridi* seridi);

}  // namespace vardelin::yaz
