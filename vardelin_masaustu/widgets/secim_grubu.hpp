// SecimGrubu: a row of mutually exclusive toggle buttons that reports the
// chosen entry by name; it stands in for libadwaita's toggle group (1.7+).
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

G_BEGIN_DECLS
#define VARDELIN_TYPE_SECIM_GRUBU (secim_grubu_get_type())
G_DECLARE_FINAL_TYPE(SecimGrubu, secim_grubu, VARDELIN, SECIM_GRUBU, GtkBox)
G_END_DECLS

namespace vardelin::widgets {

using SecimFn = std::function<void(const std::string&)>;

// Further box properties (margins, alignment) are set on the result as on any box.
SecimGrubu* secim_grubu_yeni(SecimFn on_change, bool homogeneous = false,
                             GtkOrientation yon = GTK_ORIENTATION_HORIZONTAL);

// Adds entry `ad` labelled `etiket`; the first entry starts active without a
// call of on_change. Returns the new button.
GtkToggleButton* ekle(SecimGrubu* g, const std::string& ad, const std::string& etiket);

// Relabels the entry `ad`; the choice stays.
void etiket(SecimGrubu* g, const std::string& ad, const std::string& metin);

// The active entry's name; empty before the first entry.
const std::string& etkin(SecimGrubu* g);

GtkToggleButton* dugme(SecimGrubu* g, const std::string& ad);

}  // namespace vardelin::widgets
