// The message body as the reading pane shows it: which markup to use, and a
// read-only text view that shows it with working links. One wrapping label
// froze the window for seconds on everyday newsletters (its layout cost grows
// much faster than the text); a text view lays the same markup out in a
// fraction of that.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "vardelin_masaustu/json.hpp"
#include "vardelin_masaustu/metin/govde_belgesi.hpp"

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

// The body of a full message record as a document, by the same choice: the
// HTML body's document when every block passes the Pango check, else the
// plain body as one block. Made off the interface thread.
metin::GovdeBelgesi govde_belgesi(const Json& mesaj);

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

// The same for a message's body as a document.
MektupGovdesi* mektup_govdesi_belgeden(metin::GovdeBelgesi belge);

// The pictures of the message itself (the document's `resimler`): the n-th
// one's place is the n-th U+FFFC of the buffer. `kanca` is called on the
// interface thread for each place as it lands in the buffer (for those
// already there, at once), with a mark of left gravity right before its
// U+FFFC. Put one character in the place of that one (a paintable or a child
// anchor), so that the offsets of the links after it stay right.
using ResimKancasi = std::function<void(MektupGovdesi* g, std::size_t sira, GtkTextMark* yer)>;
const std::vector<metin::GovdeResmi>& mektup_govdesi_resimleri(MektupGovdesi* g);
void mektup_govdesi_resim_kancasi(MektupGovdesi* g, ResimKancasi kanca);

// The line above the body that says how many images were not loaded
// ("Bu iletideki N resim yüklenmedi."), hidden while there are none. It
// starts from the document's count of images the body would load from
// elsewhere; `yuklenmeyen_ekle` adds pictures of the message itself that
// could not be shown.
GtkWidget* mektup_govdesi_resim_notu(MektupGovdesi* g);
void mektup_govdesi_yuklenmeyen_ekle(MektupGovdesi* g, int sayi);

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
