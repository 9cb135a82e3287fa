// PostaSatiri: one row of the message list, showing one summary; and the
// circular letter avatar that rows and the reading pane share.
#pragma once

#include <gtk/gtk.h>

#include <string_view>

#include "vardelin_masaustu/posta/posta_ic.hpp"

G_BEGIN_DECLS
#define VARDELIN_TYPE_POSTA_SATIRI (posta_satiri_get_type())
G_DECLARE_FINAL_TYPE(PostaSatiri, posta_satiri, VARDELIN, POSTA_SATIRI, GtkListBoxRow)
G_END_DECLS

namespace vardelin::posta {

// A label `boyut` pixels square with the initial of the raw address field
// `kim` on its own colour.
GtkWidget* harf_avatar(std::string_view kim, int boyut = 40);

// The row of `mail`; `giden` in the outgoing folders, whose rows name the
// recipients.
PostaSatiri* posta_satiri_yeni(Kayit mail, bool giden);

// The record the row shows (the list's own, not a copy).
const Kayit& posta_satiri_mail(PostaSatiri* r);
// Whether the row shows exactly what a new row for `mail` would show today.
bool posta_satiri_ayni(PostaSatiri* r, const Json& mail, bool giden);
// The selection mode's check box: shown with `kip`, ticked with `secili`.
void posta_satiri_secim_kipi(PostaSatiri* r, bool kip, bool secili);
// Points an unchanged row at the record of a newer listing.
void posta_satiri_mail_ata(PostaSatiri* r, Kayit mail);

}  // namespace vardelin::posta
