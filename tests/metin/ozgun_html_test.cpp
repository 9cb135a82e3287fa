// What the sealed view is given: the hints that load outside the loader's
// checks are gone wherever the tokenizer would find them, and nothing else
// of the document moves; the printed page escapes every header.
#include "vardelin_masaustu/metin/ozgun_html.hpp"

#include <gtest/gtest.h>

#include <string>

using vardelin::metin::muhurlu_html;

namespace {

// Each row is a whole document and the exact string that must come back, so a byte lost or added
// anywhere in the text fails it. The ad field becomes part of the test's name and must stay
// unique.
struct Durum {
  const char* ad;
  const char* html;
  const char* beklenen;
};

// Several rows mark a border: "<link\t" is removed but "<linked>" stays, and a link inside a
// comment or style text stays while one after it goes. At the end of the input an open tag is
// dropped, yet an open comment is kept.
const Durum DURUMLAR[] = {
    {"dns-prefetch", "<head><link rel=dns-prefetch href=//izci.test></head>x", "<head></head>x"},
    {"preconnect in capitals", "<LINK REL=\"preconnect\" HREF=\"https://izci.test\">x", "x"},
    {"self-closing", "<link rel=prefetch href=https://izci.test/a />x", "x"},
    {"meta refresh", "<meta http-equiv=refresh content=\"0;url=https://izci.test\">x", "x"},
    {"meta charset too", "<meta charset=utf-8><p>x</p>", "<p>x</p>"},
    {"a > inside a quoted value", "<link rel=preload href=\"a>b\" as=image>x", "x"},
    {"a > inside an apostrophe value", "<meta content='0;url=a>b' http-equiv=refresh>x", "x"},
    {"a quote not after = is part of a name", "<link a\"b=c>x", "x"},
    {"tab after the name", "<link\trel=preconnect href=//izci.test>x", "x"},
    {"other tags stay", "<p class=\"a>\">x</p><linked>y</linked>", "<p class=\"a>\">x</p><linked>y</linked>"},
    {"end tag does nothing", "a</link>b", "a</link>b"},
    {"a comment keeps its text", "<!-- <link rel=x href=y> -->z", "<!-- <link rel=x href=y> -->z"},
    {"a comment does not hide a later tag", "<!-- x --><link rel=dns-prefetch href=//izci.test>z", "<!-- x -->z"},
    {"raw text of style", "<style>a{content:\"<link\"}</style><link rel=x>z", "<style>a{content:\"<link\"}</style>z"},
    {"raw text of script, any case", "<script>x='<meta>'</SCRIPT ><meta http-equiv=refresh>z",
     "<script>x='<meta>'</SCRIPT >z"},
    {"a lone <", "a < b <3 <", "a < b <3 <"},
    {"an unfinished tag at the end is dropped", "x<link rel=preconnect href=//izci", "x"},
    {"an unfinished comment stays", "x<!-- <link", "x<!-- <link"},
    {"empty", "", ""},
};

class MuhurluHtml : public ::testing::TestWithParam<Durum> {};

TEST_P(MuhurluHtml, IpuclariGider) { EXPECT_EQ(muhurlu_html(GetParam().html), GetParam().beklenen); }

INSTANTIATE_TEST_SUITE_P(Durumlar, MuhurluHtml, ::testing::ValuesIn(DURUMLAR), [](const auto& i) {
  // googletest takes only letters, digits and underscores in a parameter name and rejects
  // duplicates, so "a lone <" becomes "a_lone__". Rows that differ only in punctuation would
  // collide.
  std::string ad;
  // Without the cast, a byte outside ASCII is negative where char is signed, and isalnum is
  // undefined for it.
  for (const char* c = i.param.ad; *c; ++c) ad += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return ad;
});

TEST(YazdirmaSayfasi, BasliklarKacisliGovdeOldugu) {
  vardelin::metin::YazdirmaBasligi b{"<b>Fiyat & indirim</b>", "Ali <ali@ornek.com.tr>", "x\"y", "", "2 Ocak"};
  // Searching for fragments leaves the page's layout free. The body goes in as HTML, so its
  // ampersand entity must not be escaped a second time.
  const std::string metin = vardelin::metin::yazdirma_sayfasi(b, "<b>kalın</b> &amp; düz", false);
  EXPECT_NE(metin.find("&lt;b&gt;Fiyat &amp; indirim&lt;/b&gt;"), std::string::npos);
  EXPECT_NE(metin.find("Ali &lt;ali@ornek.com.tr&gt;"), std::string::npos);
  EXPECT_NE(metin.find("x&quot;y"), std::string::npos);
  EXPECT_EQ(metin.find("Bilgi:"), std::string::npos);  // an empty header is left out
  EXPECT_NE(metin.find("<b>kalın</b> &amp; düz"), std::string::npos);
  // With true the body loses its meta tag, while the table next to it must come through unchanged.
  const std::string ozgun = vardelin::metin::yazdirma_sayfasi(
      b, "<meta http-equiv=refresh content=0><table><tr><td>x</td></tr></table>", true);
  EXPECT_EQ(ozgun.find("http-equiv"), std::string::npos);
  EXPECT_NE(ozgun.find("<table><tr><td>x</td></tr></table>"), std::string::npos);
}

}  // namespace
