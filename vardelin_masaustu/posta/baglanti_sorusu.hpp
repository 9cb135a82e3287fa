// Opening a link of the message body: at once, or after a question when its
// text names another place than its target.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace vardelin::posta {

// Opens `hedef` through the desktop's handler. When the link's visible text
// `yazi` shows another host or mail address, a dialog over `w` first names the
// real destination; "Vazgeç", the default, opens nothing.
void baglanti_ac(GtkWidget* w, const std::string& yazi, const std::string& hedef);

// The same for a link whose visible text is not known (followed from the
// keyboard in the original view): whether it deceives cannot be judged, so
// the dialog always names the destination first; "Vazgeç" is the default.
void baglanti_sorarak_ac(GtkWidget* w, const std::string& hedef);

}  // namespace vardelin::posta
