// A message's own HTML as the sealed web view is given it, and the page a
// print is made from. Pure functions: no display, no network.
#pragma once

#include <string>
#include <string_view>

namespace vardelin::metin {

// The HTML without its <link> and <meta> elements. The web view refuses
// every load and navigation but the message's own, yet some of what these
// elements ask for is neither: a DNS prefetch or preconnect hint and a
// refresh run outside the loader's checks. Tags are found as the HTML
// tokenizer finds them (quoted attribute values, comments and the raw text
// of script, style, textarea, title, xmp, iframe, noembed and noframes are
// skipped over); nothing else of the document changes.
std::string muhurlu_html(std::string_view html);

// The Content-Security-Policy the view's page is served with: pictures only
// from the message (cid:) or inline (data:), styles and fonts inline, and no
// script, frame, form, object, media or connection of any kind.
extern const char* const ICERIK_POLITIKASI;

// The headers printed above a message's body.
struct YazdirmaBasligi {
  std::string konu, kimden, kime, bilgi, tarih;
};

// The page that prints a message: its headers (each escaped) above `govde`,
// which is either the message's own HTML (`ozgun`, shown below the headers
// as it is) or the text view's markup, whose elements (b, i, u, s, tt,
// small, big, sub, sup, a) and escapes are HTML as they stand.
std::string yazdirma_sayfasi(const YazdirmaBasligi& b, std::string_view govde, bool ozgun);

}  // namespace vardelin::metin
