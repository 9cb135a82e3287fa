// A body as a document: blocks with their shape, data tables as rows of
// cells, layout tables as paragraphs, hidden text left out; on small
// bodies that show each rule and on real mail templates.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vardelin_masaustu/metin/govde_belgesi.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"

namespace vardelin::metin {
namespace {

// One line per block: its kind and shape, then its markup.
//   P paragraph, R<n> row of table n (h header, _ ruled off), - rule;
//   c/r centred/end, q<depth>, h<level>.
std::string ozet(const GovdeBelgesi& b) {
  std::string h;
  for (const Blok& k : b.bloklar) {
    if (!h.empty()) h += '\n';
    if (k.tur == BlokTuru::cizgi) {
      h += "-";
      continue;
    }
    h += k.tur == BlokTuru::satir ? "R" + std::to_string(k.tablo) : "P";
    if (k.ust) h += 'h';
    if (k.cizgili) h += '_';
    if (k.hiza == Hiza::orta) h += 'c';
    if (k.hiza == Hiza::son) h += 'r';
    if (k.alinti) h += "q" + std::to_string(k.alinti);
    if (k.baslik) h += "h" + std::to_string(k.baslik);
    h += '|';
    h += k.isaret;
  }
  return h;
}

std::string sablon(const char* ad) {
  std::ifstream f(std::string(VARDELIN_SABLONLAR) + "/" + ad, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Durum {
  const char* ad;
  std::string govde;
  std::string ozet;
};

void PrintTo(const Durum& d, std::ostream* os) { *os << d.ad; }

class Sekil : public testing::TestWithParam<Durum> {};
TEST_P(Sekil, Belge) { EXPECT_EQ(ozet(html_belgesi(GetParam().govde)), GetParam().ozet); }

// Data tables: rows of cells with short text, side by side.
INSTANTIATE_TEST_SUITE_P(
    Tablolar, Sekil,
    testing::Values(
        Durum{"veri_tablosu",
              "<table><tr><th>Ürün</th><th>Tutar</th></tr><tr><td>Kalem</td><td>12,50 TL</td></tr></table>",
              "R0h|<b>Ürün</b>\t<b>Tutar</b>\nR0|Kalem\t12,50 TL"},
        Durum{"hucrede_paragraf_tek", "<table><tr><td><p>Kalem</p></td><td><span>3</span></td></tr></table>",
              "R0|Kalem\t3"},
        Durum{"satir_basina_bir_hucre", "<table><tr><td>Bir</td></tr><tr><td>İki</td></tr></table>", "P|Bir\nP|İki"},
        Durum{"hucrede_satir_sonu", "<table><tr><td>Ad<br>Soyad</td><td>1</td></tr></table>", "P|Ad\nSoyad\nP|1"},
        Durum{"uzun_metinli_hucre", "<table><tr><td>" + std::string(90, 'x') + "</td><td>1</td></tr></table>",
              "P|" + std::string(90, 'x') + "\nP|1"},
        // A table in a cell: the outer one places things, the inner one is data.
        Durum{"ic_ice",
              "<table><tr><td><h3>Fatura</h3></td></tr><tr><td><table><tr><td>A</td><td>1</td></tr>"
              "<tr><td>B</td><td>2</td></tr></table></td></tr></table>",
              "Ph3|<b>Fatura</b>\nR0|A\t1\nR0|B\t2"},
        // Spacer columns and rows go; colspan is kept.
        Durum{"bosluk_sutunu_ve_yayilma",
              "<table><tr><td>A</td><td width=20>&nbsp;</td><td>1</td></tr><tr><td></td><td></td><td></td></tr>"
              "<tr><td colspan=\"2\">Toplam</td><td>1</td></tr></table>",
              "R0|A\t1\nR0|Toplam\t1"},
        Durum{"cizgili",
              "<table border=1><tr><td>A</td><td>1</td></tr></table>"
              "<table><tr><td style=\"border-bottom:1px solid #eee\">B</td><td>2</td></tr>"
              "<tr><td>C</td><td>3</td></tr></table>",
              "R0_|A\t1\nR1_|B\t2\nR1|C\t3"},
        Durum{"kapanmamis_hucreler", "<table><tr><td>A<td>1<tr><td>B<td>2</table>sonra", "R0|A\t1\nR0|B\t2\nP|sonra"},
        Durum{"tablo_disi_metin_once", "<table>önce<tr><td>A</td><td>1</td></tr></table>", "P|önce\nR0|A\t1"},
        // Text between the rows of a layout table, and before the rows of a
        // data table inside one: it goes before its table's cells, in order.
        Durum{"duzen_tablosunda_satir_arasi", "<table><tr><td>Bir</td></tr>arada<tr><td>İki</td></tr>son</table>",
              "P|arada\nP|son\nP|Bir\nP|İki"},
        Durum{"ic_tabloda_disi_metin",
              "<table><tr><td>Baş</td></tr><tr><td><table>not<tr><td>A</td><td>1</td></tr></table>alt</td></tr>"
              "</table>",
              "P|Baş\nP|not\nR0|A\t1\nP|alt"}));

// The rest of the shape: alignment, quotes, rules, headings, colours.
INSTANTIATE_TEST_SUITE_P(
    Bloklar, Sekil,
    testing::Values(Durum{"ortali_ve_sagda",
                          "<center>orta</center><p align=right>sağ</p><div style=\"text-align: center\">o2</div>",
                          "Pc|orta\nPr|sağ\nPc|o2"},
                    Durum{"ic_ice_alinti", "<p>a</p><blockquote>b<blockquote>c</blockquote>d</blockquote>e",
                          "P|a\nPq1|b\nPq2|c\nPq1|d\nP|e"},
                    Durum{"cizgi", "a<hr>b", "P|a\n-\nP|b"},
                    Durum{"basliklar", "<h1>Bir</h1><h4>Dört</h4>x", "Ph1|<b>Bir</b>\nPh4|<b>Dört</b>\nP|x"},
                    Durum{"renk",
                          "<p>x <span style=\"color: #C01C28 !important\">kırmızı</span> <font color=red>r</font></p>",
                          "P|x <span foreground=\"#c01c28\">kırmızı</span> <span foreground=\"#ff0000\">r</span>"},
                    // Inline markup open across a change of shape goes on in the next block.
                    Durum{"bloklar_arasi_kalin", "<b>a<center>b</center>c</b>", "P|<b>a</b>\nPc|<b>b</b>\nP|<b>c</b>"},
                    Durum{"bos_bloklar_yok", "<div align=center> </div><p></p>x", "P|x"}));

// Hidden by the sender: never shown, in the document or in one markup text.
INSTANTIATE_TEST_SUITE_P(
    Gizli, Sekil,
    testing::Values(
        // A hidden block takes no room: the text around it runs on, as a browser shows it.
        Durum{"display_none", "a<div style=\"display:none\">gizli</div>b", "P|ab"},
        Durum{"visibility", "a<span style=\"VISIBILITY: hidden\">gizli</span>b", "P|ab"},
        Durum{"hidden_ozniteligi", "a<p hidden>gizli</p>b", "P|ab"},
        Durum{"max_height_overflow", "a<div style=\"max-height:0;overflow:hidden\">gizli</div>b", "P|ab"},
        Durum{"yalniz_max_height_gizlemez", "<div style=\"max-height:0\">görünür</div>", "P|görünür"},
        Durum{"font_size_sifir", "a<span style=\"font-size:0px\">gizli</span>b", "P|ab"},
        Durum{"mso_hide", "a<table style=\"mso-hide:all\"><tr><td>gizli</td></tr></table>b", "P|a\nP|b"},
        Durum{"on_baslik_sinifi", "<span class=\"Preheader x\">özet</span>Gövde", "P|Gövde"},
        Durum{"gizli_resim_sayilmaz", "<div style=\"display:none\"><img src=\"https://x/y.png\" alt=\"y\"></div>z",
              "P|z"},
        Durum{"ic_ice_gizli_kapanir", "<div style=\"display:none\"><div>a</div>b</div>c", "P|c"},
        Durum{"gorunmez_dolgu", "Özet&zwnj;&nbsp;&zwnj;&nbsp;&#847;&nbsp;&shy; sonra", "P|Özet sonra"},
        Durum{"tek_birlestirici_kalir", "👨\u200d👩 نمی\u200cخواهم", "P|👨\u200d👩 نمی\u200cخواهم"}));

TEST(Belge, GizliMetinTekIsarettedeDeYok) {
  EXPECT_EQ(html_isaretle("<span style=\"display:none\">önizleme</span><p>Merhaba</p>"), "Merhaba");
  EXPECT_EQ(html_isaretle("a&zwnj;&nbsp;&zwnj;&nbsp;b"), "a b");
}

TEST(Belge, SutunModeli) {
  const GovdeBelgesi b = html_belgesi(
      "<table><tr><th>Ürün</th><th>Adet</th><th>Not</th></tr>"
      "<tr><td>Kalem</td><td>12</td><td>mavi</td></tr>"
      "<tr><td>Defter</td><td>3</td><td align=right>ince</td></tr>"
      "<tr><td align=right>Toplam</td><td>15</td><td></td></tr></table>");
  ASSERT_EQ(b.tablolar.size(), 1u);
  EXPECT_EQ(b.tablolar[0].sutunlar, (std::vector<Hiza>{Hiza::bas, Hiza::son, Hiza::bas}));
  ASSERT_EQ(b.bloklar.size(), 4u);
  EXPECT_EQ(b.bloklar[3].hucre_hizalari, (std::vector<Hiza>{Hiza::son, Hiza::bas, Hiza::bas}));
}

TEST(Belge, DuzMetinAlintilari) {
  const GovdeBelgesi b = duz_belgesi("Merhaba\n\n> Önceki\n> satır & <b>\n>> daha eski\n> yine\nSon");
  EXPECT_EQ(ozet(b), "P|Merhaba\nPq1|Önceki\nsatır &amp; &lt;b&gt;\nPq2|daha eski\nPq1|yine\nP|Son");
}

// What a reader needs of real mail: the price beside its item, the header
// line up with the cells, the hidden preheader gone, the layout flowing.
TEST(Belge, GercekSablonlar) {
  const GovdeBelgesi fatura = html_belgesi(sablon("mailgun_fatura.html"));
  const std::string f = ozet(fatura);
  EXPECT_NE(f.find("Pch1|<span foreground=\"#000000\"><b>$33.98 Paid</b></span>"), std::string::npos) << f;
  EXPECT_NE(f.find("R0_|Service 1\t$ 19.99\n"), std::string::npos) << f;
  EXPECT_NE(f.find("R0_|Total\t$ 33.98"), std::string::npos) << f;
  ASSERT_EQ(fatura.tablolar.size(), 1u);
  EXPECT_EQ(fatura.tablolar[0].sutunlar, (std::vector<Hiza>{Hiza::bas, Hiza::son}));
  EXPECT_EQ(fatura.yuklenmeyen_resim, 0);

  const GovdeBelgesi bulten = html_belgesi(sablon("munroe_bulten.html"));
  const std::string u = ozet(bulten);
  EXPECT_EQ(u.find("preheader"), std::string::npos) << u;
  EXPECT_EQ(u.find("This is preheader text"), std::string::npos) << u;
  EXPECT_TRUE(u.starts_with("P|Hi there,\n\nSometimes you just want")) << u;
  EXPECT_NE(u.find("Pc|<span foreground=\"#ffffff\"><a href=\"http://htmlemail.io\">Call To Action</a></span>"),
            std::string::npos)
      << u;
  EXPECT_TRUE(bulten.tablolar.empty());
}

}  // namespace
}  // namespace vardelin::metin
