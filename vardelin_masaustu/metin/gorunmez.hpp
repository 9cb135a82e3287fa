// Invisible spacers: templates pad their hidden preheader with runs of
// zero-width characters and no-break spaces ("&zwnj;&nbsp;" hundreds of
// times) so that a list's preview shows nothing after it; shown, such a run
// is a blank band.
#pragma once

#include <string>

namespace vardelin::metin {

// Each run of zero-width characters (U+200B..U+200D, U+2060, U+FEFF, U+034F,
// U+00AD, U+180E) and white space that holds white space or more than one of
// them becomes one blank. A lone joiner between letters (an emoji sequence,
// the ZWNJ of Persian) stays.
void gorunmezleri_daralt(std::string& s);

}  // namespace vardelin::metin
