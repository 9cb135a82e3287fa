// Helpers of the original-view tests: HTML mail through the stand-in, the
// sealed view's load and what it found in its page.
#pragma once

#include <webkit/webkit.h>

#include <string>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/posta/ozgun_gorunum.hpp"

namespace vardelin::test {

class OzgunTesti : public PostaTesti {
 protected:
  // Delivers `kayit` to the inbox, refreshes and opens it; true once its
  // text view is shown.
  bool ac(const Json& kayit);
  // The original view of the open message once its page is laid out.
  WebKitWebView* ozgun_yuklensin();
  // Whether the page shows `yazi` (WebKit's own find, on the laid-out page).
  static bool sayfada(WebKitWebView* v, const std::string& yazi);
  // Whether it has not (asked after a `sayfada` that found the page's text).
  static bool sayfada_yok(WebKitWebView* v, const std::string& yazi);
  // An HTML message from `kimden` whose body is `html`.
  static Json html_ileti(const std::string& kimlik, const std::string& kimden, const std::string& konu,
                         const std::string& html, const std::string& duz = "düz metin");
};

}  // namespace vardelin::test
