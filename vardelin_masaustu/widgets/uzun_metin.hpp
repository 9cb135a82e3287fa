// Long text in a text view without freezing the window. A text view lays out
// each paragraph in one piece, at a cost that grows faster than its length
// (for a run without a break opportunity, much faster). So a long paragraph
// gets hidden line ends at the soft cuts of metin::IsaretBolucu: the view
// lays out short paragraphs, while the text without hidden characters (what
// selection and copying give) stays exactly the text inserted.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <string_view>

namespace vardelin::widgets {

// The buffer's tag of those hidden line ends (made on first use).
GtkTextTag* yumusak_etiket(GtkTextBuffer* b);

// Inserts plain `yazi` at `yer` (left after it), with hidden line ends at
// the soft cuts.
void duz_metin_ekle(GtkTextBuffer* b, GtkTextIter* yer, std::string_view yazi);

// The buffer's text without the hidden line ends.
std::string gorunen_metin(GtkTextBuffer* b);

}  // namespace vardelin::widgets
