// Message bodies to the toolkit's text markup (Pango markup plus <a href>
// links) and to plain text. None of these fails; an absent body is passed as
// the empty text.
#pragma once

#include <string>
#include <string_view>

namespace vardelin::metin {

// An HTML body as markup: inline emphasis, headings, lists, paragraphs and
// web or mail links survive; scripts, styles, the title and the head vanish
// with their content; every other element leaves only its text. The result
// is well nested and escaped, but control characters of the body stay.
std::string html_isaretle(std::string_view govde);

// Plain text as markup: markup characters escaped, web addresses made links;
// white space and lines kept as they are.
std::string isaretle(std::string_view metin);

// An HTML body as plain text with line breaks, bullets and the targets of
// web links written out.
std::string html_metin(std::string_view govde);

// The markup without its link elements: every "<a" or "</a" not followed by
// a letter, digit or underscore, up to the next ">" (what the reading pane
// hands to the Pango check).
std::string linkleri_cikar(std::string_view isaret);

}  // namespace vardelin::metin
