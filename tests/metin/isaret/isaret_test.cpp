// Message bodies to markup and to plain text.
#include "vardelin_masaustu/metin/isaret.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vardelin::metin {
namespace {

// The anonymous namespace lets other test files keep a different struct of the same name in one
// program.
struct Durum {
  const char* ad;
  std::string girdi;
  std::string beklenen;
};

void PrintTo(const Durum& d, std::ostream* os) { *os << d.ad; }

// Each converter has its own fixture because case tables are attached to a fixture: with a shared
// one, every table would run against all three converters.
class HtmlIsaretle : public testing::TestWithParam<Durum> {};
TEST_P(HtmlIsaretle, Donusum) { EXPECT_EQ(html_isaretle(GetParam().girdi), GetParam().beklenen); }

class Isaretle : public testing::TestWithParam<Durum> {};
// Takes plain text, so tags in the input are escaped and shown, and line breaks and runs of spaces
// stay as they are.
TEST_P(Isaretle, Donusum) { EXPECT_EQ(isaretle(GetParam().girdi), GetParam().beklenen); }

class HtmlMetin : public testing::TestWithParam<Durum> {};
TEST_P(HtmlMetin, Donusum) { EXPECT_EQ(html_metin(GetParam().girdi), GetParam().beklenen); }

// The output must nest strictly. In the crossed case the end of b first closes the i still open
// inside it, and the later end of i finds nothing to close and is dropped, leaving "yz" unstyled.
// Line breaks asked for by neighbouring blocks merge into at most one blank line, and white space
// at both ends is trimmed. Spaces collapse within one text piece only, so a tag or comment between
// two spaces leaves both. A skipped head loses its text but not its tags, hence the empty bold
// pair.
INSTANTIATE_TEST_SUITE_P(Yapi, HtmlIsaretle, testing::Values(
    Durum{"paragraflar", "<p>Merhaba <b>dünya</b></p><p>İkinci</p>", "Merhaba <b>dünya</b>\n\nİkinci"},
    Durum{"baslik", "<h1>Başlık</h1>metin", "<b><big>Başlık</big></b>\nmetin"},
    Durum{"baslik_h5", "<h5>x</h5>", "<b><big>x</big></b>"},
    Durum{"liste", "<ul><li>bir<li>iki</ul>", "• bir\n• iki"},
    Durum{"listesiz_madde", "a<li>b", "a\n• b"},
    Durum{"etiket_karsiliklari",
          "<strong>1</strong><em>2</em><ins>3</ins><del>4</del><strike>5</strike><code>6</code>"
          "<pre>7</pre><small>8</small><big>9</big><sub>0</sub><sup>1</sup>",
          "<b>1</b><i>2</i><u>3</u><s>4</s><s>5</s><tt>6</tt><tt>7</tt><small>8</small>"
          "<big>9</big><sub>0</sub><sup>1</sup>"},
    Durum{"capraz_kapanis", "<b><i>x</b>y</i>z", "<b><i>x</i></b>yz"},
    Durum{"acik_kalan", "<b>x", "<b>x</b>"},
    Durum{"acilmamis_kapanis", "</b>x", "x"},
    Durum{"en_yakin_ayni_ad", "<b>1<i>2<b>3</b>4</i>5</b>", "<b>1<i>2<b>3</b>4</i>5</b>"},
    Durum{"kendinden_kapananlar", "<br/>x<hr/>y<hr>z<p/>w", "x\ny\nzw"},
    Durum{"satir_sonu_bosluktur", "a\n\n\n\nb", "a b"},
    Durum{"bos_etiket_iki_bosluk", "a <span> b </span> c", "a  b  c"},
    Durum{"yorum_iki_bosluk", "a <!-- c --> b", "a  b"},
    Durum{"nbsp_kalir", "x&nbsp;&nbsp;y", "x\u00a0\u00a0y"},
    Durum{"nbsp_kirpilir", "&nbsp;x&nbsp;", "x"},
    Durum{"resim", "<img src=x.png>pic", "pic"},
    Durum{"atlananlar", "<style>p{}</style><script>x()</script><title>T</title>a", "a"},
    Durum{"head_etiketleri", "<head><b>x</b></head>y", "<b></b>y"},
    Durum{"fazla_atla_kapanisi", "</head></head>x", "x"},
    Durum{"bos_satirlar", "<p>a</p>\n\n\n<p>b</p>", "a\n\nb"},
    Durum{"ic_ice_div", "<div><div><div>x</div></div></div>y", "x\n\ny"},
    Durum{"pre_daraltilir", "<pre>a   b\n c</pre>", "<tt>a b c</tt>"},
    Durum{"kacis", "a &lt; b &amp; c &gt; \"d\"", "a &lt; b &amp; c &gt; \"d\""},
    Durum{"bos", "", ""}));

// Neighbouring cells are kept apart by a tab; rows stay lines as before.
const std::string FIYATLAR =
    "<table><tr><th>Kitap</th><th>Fiyat</th><th>İndirim</th></tr>\n"
    "<tr>\n  <td> Tutunamayanlar </td>\n  <td><b>320 TL</b></td>\n  <td>%20</td>\n</tr></table>";

// A tab is written only between cells that share a line. An empty cell still counts, so a,
// nothing, c gives two tabs in a row. After a nested table the next cell starts on a new line and
// gets no tab. White space in the source around cells and rows does not reach the output, and the
// tab between two link cells falls outside both links.
INSTANTIATE_TEST_SUITE_P(Tablo, HtmlIsaretle, testing::Values(
    Durum{"hucreler_ayrilir", FIYATLAR, "Kitap\tFiyat\tİndirim\n\nTutunamayanlar\t<b>320 TL</b>\t%20"},
    Durum{"bos_hucre_yer_tutar", "<tr><td>a</td><td></td><td>c</td></tr>", "a\t\tc"},
    Durum{"ic_ice_tablo", "<table><tr><td>x<table><tr><td>a</td><td>b</td></tr></table></td><td>y</td></tr></table>",
          "x\n\na\tb\n\ny"},
    Durum{"hucrede_adres", "<td>Site</td><td>https://x.example</td>",
          "Site\t<a href=\"https://x.example\">https://x.example</a>"},
    Durum{"link_hucresi", "<td><a href=\"http://x\">a</a></td><td><a href=\"http://y\">b</a></td>",
          "<a href=\"http://x\">a</a>\t<a href=\"http://y\">b</a>"}));

// The scheme is matched without regard to case, but the target keeps its spelling once trimmed. A
// javascript, ftp or relative target, or none, drops the link element and keeps its text, which is
// then searched for addresses like any other. An anchor opened inside another is ignored, so the
// first end tag closes the outer one: "ab" is the link text, "c" lies outside, and the address
// after it gets a link of its own.
INSTANTIATE_TEST_SUITE_P(Link, HtmlIsaretle, testing::Values(
    Durum{"buyuk_harf_hedef", "<a href=\" HTTPS://X \">t</a>", "<a href=\"HTTPS://X\">t</a>"},
    Durum{"mailto", "<a href=\"mailto:a@b.c\">yaz</a>", "<a href=\"mailto:a@b.c\">yaz</a>"},
    Durum{"javascript", "<a href=\"javascript:alert(1)\">bak http://x</a>",
          "bak <a href=\"http://x\">http://x</a>"},
    Durum{"ftp_ve_hedefsiz", "<a href=\"ftp://x\">a</a> <a>b</a> <a href=/y>c</a>", "a b c"},
    Durum{"hedef_kacisi", "<a href=\"http://x/?a=1&amp;b='2'&quot;\">t</a>",
          "<a href=\"http://x/?a=1&amp;b=&#x27;2&#x27;&quot;\">t</a>"},
    Durum{"link_metni_yalniz_kacar", "<a href=\"http://x\">a &amp; http://y</a>",
          "<a href=\"http://x\">a &amp; http://y</a>"},
    Durum{"ic_ice_link", "<a href=\"http://x\">a<a href=\"http://y\">b</a>c http://z</a>d",
          "<a href=\"http://x\">ab</a>c <a href=\"http://z\">http://z</a>d"},
    Durum{"link_kalini_kapatir", "<a href=\"http://x\">a<b>b</a>c</b>d",
          "<a href=\"http://x\">a<b>b</b></a>cd"},
    // The bold end closes the link element, but the anchor is still being
    // read: its remaining text is escaped, not linkified.
    Durum{"kalin_linki_kapatir", "<b>a<a href=\"http://x\">b</b>c http://y</a> http://z",
          "<b>a<a href=\"http://x\">b</a></b>c http://y <a href=\"http://z\">http://z</a>"},
    Durum{"metinde_adres", "<p>bak: http://x.</p>", "bak: <a href=\"http://x\">http://x</a>."}));

INSTANTIATE_TEST_SUITE_P(Hepsi, Isaretle, testing::Values(
    Durum{"kacis", "a & b < c > d \"e\" 'f'", "a &amp; b &lt; c &gt; d \"e\" 'f'"},
    Durum{"noktalama_ve_parantez", "see http://x/p?q=1, and (http://y).",
          "see <a href=\"http://x/p?q=1\">http://x/p?q=1</a>, and (<a href=\"http://y\">http://y</a>)."},
    Durum{"virgul_icerde", "http://x,http://y", "<a href=\"http://x,http://y\">http://x,http://y</a>"},
    Durum{"acili_parantez", "see <http://x>", "see &lt;<a href=\"http://x\">http://x</a>&gt;"},
    Durum{"link_olmayanlar", "HTTP://X ftp://x mailto:a@b.c http:// https:x",
          "HTTP://X ftp://x mailto:a@b.c http:// https:x"},
    Durum{"yalniz_nokta", "http://.", "<a href=\"http://\">http://</a>."},
    Durum{"kesme_isaretleri", "https://x/a?!.;:,", "<a href=\"https://x/a\">https://x/a</a>?!.;:,"},
    Durum{"ampersand", "http://x/a&b", "<a href=\"http://x/a&amp;b\">http://x/a&amp;b</a>"},
    Durum{"sinir_gerekmez", "xhttps://y", "x<a href=\"https://y\">https://y</a>"},
    Durum{"tirnaklar_bitirir", "http://x\"y http://z'w", "<a href=\"http://x\">http://x</a>\"y "
                                                          "<a href=\"http://z\">http://z</a>'w"},
    Durum{"unicode_bosluk_bitirir", "http://x\u00a0y http://z\u3000w",
          "<a href=\"http://x\">http://x</a>\u00a0y <a href=\"http://z\">http://z</a>\u3000w"},
    Durum{"ascii_disi_icinde", "http://ö.tr/ç?", "<a href=\"http://ö.tr/ç\">http://ö.tr/ç</a>?"},
    Durum{"satirlar_kalir", "a\n  b http://x\n", "a\n  b <a href=\"http://x\">http://x</a>\n"},
    Durum{"bos", "", ""}));

// The rules differ from the markup converter's. Line breaks in the source survive, while tabs and
// runs of spaces shrink to one space. A self-closing br gives two line breaks where a plain one
// gives one, and hr and h5 give none although h4 does. A web target follows its link text in
// parentheses unless the text just written already contains it; mailto and relative targets are
// left out. In a table cell it comes before the tab. References are decoded and not escaped again.
INSTANTIATE_TEST_SUITE_P(Hepsi, HtmlMetin, testing::Values(
    Durum{"br_kendinden_kapanan", "a<br/>b", "a\n\nb"},
    Durum{"br", "a<br>b", "a\nb"},
    Durum{"liste", "<ol><li>a</li><li>b</li></ol>", "• a\n\n• b"},
    Durum{"link_hedefi", "<p><a href=\"http://x\">Visit</a></p>", "Visit (http://x)"},
    Durum{"hedef_metinde", "<a href=\"http://x\">http://x</a>", "http://x"},
    Durum{"mailto_yazilmaz", "<a href=\"mailto:a@b.c\">Yaz</a>", "Yaz"},
    Durum{"goreli_yazilmaz", "<a href=\"/x\">y</a><a>z</a>", "yz"},
    Durum{"ic_etiketli_link", "<a href=\"https://x\"><b>Git</b></a>", "Git (https://x)"},
    // Only the last three pieces are searched for the target.
    Durum{"uzaktaki_ayni_adres", "http://x<p></p><p></p><a href=\"http://x\">y</a>",
          "http://x\n\ny (http://x)"},
    Durum{"satir_sonlari_kalir", "tab\there  and\nnewline", "tab here and\nnewline"},
    Durum{"son_metin_kaybolmaz", "<p>Hi</p>Tom &Jerry", "Hi\nTom &Jerry"},
    Durum{"atlananlar", "<head><title>T</title><style>x</style></head>a<script>b</script>", "a"},
    Durum{"blok_farklari", "a<hr>b<h5>c</h5>d<h4>e</h4>f", "abcd\ne\nf"},
    Durum{"kacis_yok", "&lt;b&gt; &amp;", "<b> &"},
    Durum{"tablo", "<table><tr><th>Kitap</th><th>Fiyat</th></tr><tr><td> Tutunamayanlar </td><td>320 TL</td></tr>",
          "Kitap\tFiyat\n\nTutunamayanlar\t320 TL"},
    Durum{"hucrede_link", "<td><a href=\"http://x\">a</a></td><td>b</td>", "a (http://x)\tb"},
    Durum{"bos", "", ""}));

// Each call starts from a fresh converter: an element left open, a skip or a
// link of one body must not leak into the next.
TEST(Donusturucu, CagrilarArasiDurumYok) {
  // std::function gives both converters one type, so a single loop can drive them.
  const std::pair<std::function<std::string(std::string_view)>, std::string> donusumler[] = {
      {html_isaretle, "x"}, {html_metin, "x"}};
  for (const auto& [donustur, beklenen] : donusumler) {
    // Each input stops with something unfinished: an open bold element, a skipped head, an open
    // link, and a script whose raw text has no end.
    for (const char* once : {"<b>a", "<head>", "<a href=\"http://y\">a", "<script>"}) {
      // The result is ignored; the call is made only for what it might leave behind. A skip that
      // outlived it, for example, would swallow the "x" below.
      donustur(once);
      EXPECT_EQ(donustur("x"), beklenen) << once;
    }
  }
}

}  // namespace
}  // namespace vardelin::metin
