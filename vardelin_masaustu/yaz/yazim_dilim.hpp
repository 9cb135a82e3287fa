// Spelling of long text in bounded slices, part of the spelling module.
// libspelling checks every changed run of text as one job and lays all its
// marks in one go on the main loop: a pasted megabyte becomes one run, and
// on a line of many thousand characters each mark costs more the more
// marks the line has. Text is kept from it with the tag libspelling itself
// leaves alone (GtkSourceView's "no-spell-check" context class), whose
// removal makes it check that text: a large insertion goes under the tag at
// once and leaves it a slice at a time on a low-priority timer, so that
// each of its jobs stays small; a line longer than UZUN_SATIR stays under
// it for good, and the menu says so.
#pragma once

#include <gtk/gtk.h>

namespace vardelin::yaz {

// Longest line that is checked, in characters.
inline constexpr int UZUN_SATIR = 2000;
// Characters let go to the checking at each step.
inline constexpr int DILIM = 4000;
// The step's period, in milliseconds.
inline constexpr guint DILIM_ARALIGI = 8;

// The menu's line for lines left unchecked.
inline constexpr const char* UZUN_SATIR_YAZISI = "Çok uzun satırlar denetlenmiyor";

// Sets up the slicing of `b`, after libspelling's adapter is made for it:
// the adapter takes the tag as the tag is added to the buffer's table (one
// that is there before it is not looked up). Lives as long as the buffer.
void dilim_bagla(GtkTextBuffer* b);

// The lines ilk..son changed: a run of them larger than DILIM goes under
// the tag to be let go in slices; a line longer than UZUN_SATIR stays under
// it; a line that is no longer long is let go.
void dilim_satirlar(GtkTextBuffer* b, int ilk, int son);

// Has the lines ilk..son checked again (a quoted line made ordinary),
// except those that stay unchecked.
void dilim_yeniden_denet(GtkTextBuffer* b, int ilk, int son);

// The whole text goes under the tag and is let go in slices again: for the
// checking switched on or its language changed, which check it all anew.
void dilim_hepsini(GtkTextBuffer* b);

// The tag (for tests), and whether some line stays unchecked as too long.
GtkTextTag* dilim_etiketi(GtkTextBuffer* b);
bool uzun_satir_var(GtkTextBuffer* b);

// Called whenever uzun_satir_var may have changed.
void dilim_degisince(GtkTextBuffer* b, void (*f)(GtkTextBuffer*, gpointer), gpointer veri);

}  // namespace vardelin::yaz
