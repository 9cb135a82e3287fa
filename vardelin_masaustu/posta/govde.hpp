// The message body as the reading pane shows it: which markup to use, and a
// read-only text view that shows it with working links. One wrapping label
// froze the window for seconds on everyday newsletters (its layout cost grows
// much faster than the text); a text view lays the same markup out in a
// fraction of that.
#pragma once

#include <gtk/gtk.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "vardelin_masaustu/json.hpp"

G_BEGIN_DECLS
#define VARDELIN_TYPE_MEKTUP_GOVDESI (mektup_govdesi_get_type())
G_DECLARE_FINAL_TYPE(MektupGovdesi, mektup_govdesi, VARDELIN, MEKTUP_GOVDESI, GtkTextView)
G_END_DECLS

namespace vardelin::posta {

// Whether the markup without its links parses as Pango markup.
bool pango_kabul(std::string_view isaret);

// The body's markup for a full message record: the HTML body converted when
// it is there and the result passes the Pango check, else the plain body
// (trimmed unless the HTML was rejected); "<i>(Boş ileti)</i>" when empty.
std::string govde_isareti(const Json& mesaj);

// A link of the shown text: its characters [bas, son) and its target.
struct Baglanti {
  int bas = 0, son = 0;
  std::string hedef;
};

// The text view showing `isaret` (the top at once, the rest of a long body
// while the window keeps running): selectable, wrapping by words then
// characters, links underlined, with the hand cursor and their target as
// tooltip, opened by a click or by Enter after Tab moved to them.
MektupGovdesi* mektup_govdesi_yeni(const std::string& isaret);

// The message as one scrolling page, at most 860 pixels wide: `ust` (the
// subject and header lines), the body 16 pixels below it, `alt` (the
// attachments) right below the body's text.
GtkWidget* govde_kaydirmasi(GtkWidget* ust, MektupGovdesi* g, GtkWidget* alt);

// Whether all of the text is in: a long body comes in a piece at a time
// after the first frame.
bool mektup_govdesi_doldu(MektupGovdesi* g);

// A text from the service too long for a wrapping label (whose layout would
// freeze the window), shown the same way as the body: plain text, with the
// style classes given.
GtkWidget* uzun_yazi_yeni(const std::string& yazi, std::initializer_list<const char*> siniflar);

// The links found in the markup so far, in order (for tests).
const std::vector<Baglanti>& mektup_govdesi_baglantilar(MektupGovdesi* g);

// The link at a character offset of the text, or null.
const Baglanti* baglanti_bul(const std::vector<Baglanti>& v, int konum);

}  // namespace vardelin::posta
