/*
 * Splits long text into short paragraphs with line ends under an invisible tag, and reads the text
 * back without them.
 */
#include "vardelin_masaustu/widgets/uzun_metin.hpp"

#include "vardelin_masaustu/metin/bolme.hpp"

namespace vardelin::widgets {

GtkTextTag* yumusak_etiket(GtkTextBuffer* b) {
  GtkTextTagTable* tablo = gtk_text_buffer_get_tag_table(b);
  // Tag names are unique within a table, so an existing tag has to be reused.
  if (GtkTextTag* t = gtk_text_tag_table_lookup(tablo, "yumusak")) return t;
  return gtk_text_buffer_create_tag(b, "yumusak", "invisible", TRUE, nullptr);
}

void duz_metin_ekle(GtkTextBuffer* b, GtkTextIter* yer, std::string_view yazi) {
  metin::IsaretBolucu bolucu(std::string(yazi), 8192, true);
  GtkTextTag* yumusak = yumusak_etiket(b);
  for (metin::IsaretParcasi p; bolucu.sonraki(p);) {
    // Each insert moves the iterator past the new text, which keeps the pieces in order.
    gtk_text_buffer_insert(b, yer, p.isaret.data(), static_cast<int>(p.isaret.size()));
    if (p.yumusak) gtk_text_buffer_insert_with_tags(b, yer, "\n", 1, yumusak, nullptr);
  }
}

std::string gorunen_metin(GtkTextBuffer* b) {
  GtkTextIter bas, son;
  gtk_text_buffer_get_bounds(b, &bas, &son);
  // FALSE leaves invisible characters out.
  char* s = gtk_text_buffer_get_text(b, &bas, &son, FALSE);
  std::string metin(s);
  g_free(s);
  return metin;
}

}  // namespace vardelin::widgets
