// The tokenizer's events: what the converters are built on.
#include "tests/metin/isaret/olay_kaydi.hpp"

#include <gtest/gtest.h>

namespace vardelin::metin {
namespace {

using denetim::olaylar;

// In the expected log each text piece stands in square brackets, so [a][b] means two text events
// where [ab] would be one. Attribute values are written without their quotes.
struct Durum {
  const char* ad;
  // A std::string and not a C string, because some inputs contain NUL bytes.
  std::string girdi;
  std::string beklenen;
};

void PrintTo(const Durum& d, std::ostream* os) { *os << d.ad; }

class Ayristirici : public testing::TestWithParam<Durum> {};

// Compares the whole log, so a missing event, a changed order or text split at another place fails
// the case.
TEST_P(Ayristirici, Olaylar) { EXPECT_EQ(olaylar(GetParam().girdi), GetParam().beklenen); }

// Tag and attribute names are lower-cased while values keep their case. Repeated attributes are
// all reported in source order, and those on an end tag are dropped. An equals sign where a name
// should begin becomes part of that name.
INSTANTIATE_TEST_SUITE_P(Etiketler, Ayristirici, testing::Values(
    Durum{"buyuk_harf", "<P CLASS=x>Hi</P>", "<p class=x>[Hi]</p>"},
    Durum{"tirnaklar", "<a href=\"1 2\" B='3' c=4 d e = 5 >", "<a href=1 2 b=3 c=4 d e=5>"},
    Durum{"tekrar_sirayla", "<a x=1 x=2>", "<a x=1 x=2>"},
    Durum{"kendinden_kapanan", "<br/><br /><img src=\"x\"/>", "<br/><br/><img src=x/>"},
    // An unquoted value takes the "/", so this is a start tag.
    Durum{"tirnaksiz_egik", "<a href=x/>", "<a href=x/>"},
    Durum{"bitis_ozniteligi", "</p class=x>", "</p>"},
    Durum{"bos_deger", "<a href=>t", "<a href=>[t]"},
    Durum{"esittirle_baslayan", "<a =x>", "<a =x>"},
    Durum{"ad_icinde_kucuktur", "<a<b>", "<a<b>"},
    Durum{"oznitelikler_bitisik", "<a x=\"1\"y=2>", "<a x=1 y=2>"},
    Durum{"satir_sonu_bosluk", "<a\r\nhref=x\t>", "<a href=x>"}));

// A "<" opens a tag only when what follows can start one; before a space, a digit or the end of
// input it stays inside the running text piece. CDATA runs to its "]]>", past any ">" within,
// whereas the other bracketed declarations stop at the first ">".
INSTANTIATE_TEST_SUITE_P(Metin, Ayristirici, testing::Values(
    Durum{"yalniz_metin", "a b", "[a b]"},
    Durum{"kucuktur_metin", "a < b <3 <", "[a < b <3 <]"},
    Durum{"bitmemis_bitis", "a</", "[a</]"},
    Durum{"bos_bitis_etiketi", "a</>b", "[a][b]"},
    Durum{"etiketler_arasi_parca", "a<b>c</b>d", "[a]<b>[c]</b>[d]"},
    // Comments, the doctype, processing instructions and CDATA give no event
    // but end the text piece.
    Durum{"yorum", "a<!-- x -->b", "[a][b]"},
    Durum{"yorum_kisa", "<!-->a<!--->b", "[a][b]"},
    Durum{"yorum_tireli", "<!-- x --->a<!--x--!>b", "[a][b]"},
    Durum{"yorum_icinde_etiket", "<!-- <b> -- > -->a", "[a]"},
    Durum{"yorum_bitmemis", "a<!-- b", "[a]"},
    Durum{"doctype", "<!DOCTYPE html PUBLIC \"x\">a<!doctype html>b", "[a][b]"},
    Durum{"islem_talimati", "<?xml version=\"1.0\"?>a", "[a]"},
    Durum{"cdata", "<![CDATA[<b>x>y]]>a", "[a]"},
    Durum{"sahte_yorum", "<![if !mso]>a<![endif]>b</ x>c", "[a][b][c]"}));

// Inside these elements only an end tag of the same name, in any letter case, leads back to normal
// reading, so the longer name xmpx does not close xmp. At the end of input a bare "</style" is
// still text, but with a space after the name it has become a tag and is dropped. Nothing ends
// plaintext.
INSTANTIATE_TEST_SUITE_P(HamMetin, Ayristirici, testing::Values(
    Durum{"script", "<script>if(a<b)x='</p>'&amp;</script>y",
          "<script>[if(a<b)x='</p>'&amp;]</script>[y]"},
    Durum{"style_buyuk_bitis", "<style>p{}</STYLE >b", "<style>[p{}]</style>[b]"},
    Durum{"benzer_bitis_metin", "<xmp><b>x</xmpx></xmp>", "<xmp>[<b>x</xmpx>]</xmp>"},
    Durum{"iframe_noembed_noframes", "<iframe><i></iframe><noembed><i></noembed><noframes><i></noframes>",
          "<iframe>[<i>]</iframe><noembed>[<i>]</noembed><noframes>[<i>]</noframes>"},
    Durum{"bitmeyen_script", "<script>a<b>", "<script>[a<b>]"},
    Durum{"yarim_bitis_metin", "<style>a</style", "<style>[a</style]"},
    Durum{"yarim_bitis_etiketi", "<style>a</style x", "<style>[a]"},
    // title and textarea resolve references but know no tags.
    Durum{"title", "<title>a &amp; <b></title>", "<title>[a & <b>]</title>"},
    Durum{"textarea", "<textarea>&lt;i&gt;</textarea>", "<textarea>[<i>]</textarea>"},
    Durum{"plaintext", "<plaintext>a</plaintext><b>&amp;", "<plaintext>[a</plaintext><b>&amp;]"},
    // A self-closing one starts no raw text (it would swallow the body).
    Durum{"kendinden_kapanan_title", "<title/><b>x</b>", "<title/><b>[x]</b>"}));

// A tag cut off by the end of input gives no event, wherever the cut falls, but the text before it
// must still be delivered.
INSTANTIATE_TEST_SUITE_P(Bitmemis, Ayristirici, testing::Values(
    Durum{"ad_ortasinda", "a<b", "[a]"},
    Durum{"oznitelikte", "a<b class='x", "[a]"},
    Durum{"tirnaksiz", "a<a href=x", "[a]"},
    Durum{"esittirde", "a<a href=", "[a]"},
    Durum{"egikte", "a<br/", "[a]"},
    Durum{"bitiste", "a</b", "[a]"}));

// The lengths are explicit because building a string from a plain literal would stop at the NUL.
// The script case counts 8 + 1 + 9 = 18 bytes. NUL turns into U+FFFD in tag names and script text
// but passes through ordinary text unchanged.
INSTANTIATE_TEST_SUITE_P(Nul, Ayristirici, testing::Values(
    Durum{"etiket_adi", std::string("<b\0>", 4), "<b\xEF\xBF\xBD>"},
    Durum{"metinde_kalir", std::string("a\0b", 3), std::string("[a\0b]", 5)},
    Durum{"scriptte_degisir", std::string("<script>\0</script>", 18),
          "<script>[\xEF\xBF\xBD]</script>"}));

TEST(HtmlEtiket, SonOznitelikGecerli) {
  // Copies what it finds into its own strings, so the values can be compared after parsing has
  // ended.
  struct Yakala final : HtmlDinleyici {
    std::optional<std::string> href, yok, degersiz;
    void baslangic(const HtmlEtiket& e) override {
      if (auto h = e.oznitelik("href")) href = std::string(*h);
      if (auto h = e.oznitelik("title")) yok = std::string(*h);
      // An attribute written without a value looks the same to the caller as one that is absent:
      // both give an empty optional.
      if (auto h = e.oznitelik("d")) degersiz = std::string(*h);
    }
    void kendinden_kapanan(const HtmlEtiket&) override {}
    void bitis(std::string_view) override {}
    void metin(std::string_view) override {}
  } y;
  // The two spellings of href count as one name, so the later value, 2, wins.
  html_ayristir("<a href=1 d HREF='2' d>", y);
  EXPECT_EQ(y.href, "2");
  EXPECT_EQ(y.yok, std::nullopt);
  EXPECT_EQ(y.degersiz, std::nullopt);
}

}  // namespace
}  // namespace vardelin::metin
