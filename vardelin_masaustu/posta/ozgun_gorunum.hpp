// "Özgün görünüm": an HTML message shown as its sender laid it out, in a
// sealed web view (muhurlu_gorunum.hpp), beside the text view that stays
// the default. The toggle in the reading pane's header (win.ozgun, Ctrl+U)
// switches the open message between the two; the menu's "Bu göndericiden
// hep özgün göster" (win.ozgun-hep) keeps the choice per sender in the
// account's store; "Yazdır" (win.yazdir, Ctrl+P) prints what is shown.
// The state is the page's own, kept on the page object, not in PostaDurum.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "vardelin_masaustu/json.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

namespace vardelin::posta {

// The parts of a message that both views show, as the text view makes them
// (mektup.cpp): the subject (with `yan` beside it) and the header lines, and
// the attachments, with thumbnails of the pictures from `resimler`.
class IletiResimleri;
GtkWidget* _mektup_basi(const Json& m, GtkWidget* yan = nullptr);
GtkWidget* _mektup_ekleri(PostaSayfasi* s, const Json& m, const std::string& klasor, IletiResimleri* resimler);

// The message's own buttons, beside its subject in either view: the
// toggle (for HTML mail) and the menu with "Yazdır" and the sender's
// choice. They stand in the message rather than in the pane's toolbar,
// which is full at the narrowest widths of each layout.
GtkWidget* ozgun_dugmeleri(PostaSayfasi* s, const Json& m);
// win.ozgun, win.ozgun-hep and win.yazdir, added to the window with the
// page's other actions (and removed with them).
void ozgun_eylemleri(PostaSayfasi* s);

// What the reading pane shows for message `m` opened from `klasor`:
// `metin_gorunumu` itself for a message without HTML; else a stack holding
// it and, once asked for (or at once for a sender chosen), the original.
GtkWidget* ozgun_sar(PostaSayfasi* s, const Json& m, const std::string& klasor, GtkWidget* metin_gorunumu);

// The message the pane shows now (null when none) and whether it shows its
// original layout; the original's web view while it does (for tests too).
const Json* gosterilen_mesaj(PostaSayfasi* s);
std::string gosterilen_klasor(PostaSayfasi* s);
bool ozgun_gosteriliyor(PostaSayfasi* s);
GtkWidget* ozgun_web_gorunumu(PostaSayfasi* s);

// The pictures of `m` for a sealed view that `sayfa` holds: a cache made
// with `sayfa` and freed with it (ozgun_resim.cpp).
IletiResimleri* ozgun_resimleri(GtkWidget* sayfa, PostaSayfasi* s, const Json& m, const std::string& klasor);
// The picture that the cid: URL `cid` (without "cid:") names, by the text
// view's rule and within its bounds; nothing for any other.
struct Resim;
void mesaj_resmi(IletiResimleri* resimler, const std::string& cid, std::function<void(std::optional<Resim>)> ver);

}  // namespace vardelin::posta
