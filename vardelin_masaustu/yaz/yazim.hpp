// Spelling of the message being written, checked as the user types: with
// libspelling and the system's Hunspell dictionaries, Turkish unless the
// user picks another language in the text's context menu, which also offers
// the misspelt word's suggestions and adding it to the dictionary. Quoted
// lines (beginning with ">") are not checked. A build without libspelling
// gives a plain text view that checks nothing.
#pragma once

#include <gtk/gtk.h>

namespace vardelin::yaz {

// The dictionary's language unless the user picks another.
inline constexpr const char* YAZIM_DILI = "tr_TR";
// The spelling menu's first line when the system has no dictionary for that
// language: the text is then not checked (until the user picks a language
// there and turns the checking on).
inline constexpr const char* SOZLUK_YOK_YAZISI = "Türkçe sözlük kurulu değil; yazım denetlenmiyor";

// A new text view for the message's text, able to check its spelling.
GtkTextView* yazim_gorunumu_yeni();

// Starts checking `g` (made by yazim_gorunumu_yeni), text already in it.
void yazim_bagla(GtkTextView* g);

// The tag that underlines misspelt words and the context menu's spelling
// part; null without the checking.
GtkTextTag* yazim_etiketi(GtkTextView* g);
GMenuModel* yazim_menusu(GtkTextView* g);

// The tag of the quoted lines that are not checked (null without checking).
GtkTextTag* alinti_etiketi(GtkTextView* g);

// Whether `g`'s text is being checked now (the menu's "check spelling").
bool yazim_acik(GtkTextView* g);

// Loads the spelling module now unless it is loaded (the first dialog's
// text view loads it anyway); whether the checking is there.
bool yazim_yukle();

namespace test {
// The language asked for instead of YAZIM_DILI, before the first dialog.
void yazim_dili_ata(const char* dil);
}  // namespace test

}  // namespace vardelin::yaz
