// Cutting markup into pieces: every piece is well-formed markup on its own,
// the pieces' texts put together are the whole text, emphasis and links go
// on across a cut, and long paragraphs and runs are cut softly where the
// layout may break them.
#include "vardelin_masaustu/metin/bolme.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/metin/isaret/pango_denetim.hpp"

namespace metin = vardelin::metin;

namespace {

// The text Pango makes of a piece without its links.
std::string metni(const std::string& isaret) {
  const std::string linksiz = metin::linkleri_cikar(isaret);
  char* m = nullptr;
  EXPECT_TRUE(pango_parse_markup(linksiz.c_str(), -1, 0, nullptr, &m, nullptr, nullptr)) << isaret.substr(0, 300);
  std::string s = m ? m : "";
  g_free(m);
  return s;
}

std::string kelimeler(std::size_t n) {
  std::string s;
  while (s.size() < n) s += "söz ";
  return s;
}

TEST(Bolme, ParcalarTamMetniVerir) {
  const std::string run(3000, 'x');
  const struct {
    const char* ad;
    std::string isaret;
    std::size_t parca;
  } durumlar[] = {
      {"short", "<b>Merhaba</b> &amp; hoşça kal", 8192},
      {"lines", "bir\niki\n" + kelimeler(300) + "\n<i>üç</i>\n", 16},
      {"run inside emphasis and a link",
       "önce <b><a href=\"https://x.example/?a=1&amp;b=2\"><i>" + run + "</i></a></b> sonra", 8192},
      {"long paragraph", "<span foreground=\"red\">" + kelimeler(9000) + "</span>", 8192},
      {"entities across", std::string(900, 'y') + "&amp;&lt;&#x130;&gt;" + std::string(900, 'z'), 8192},
      {"comments and empty elements", "a<!-- <b> -->b<span/>" + run + "<tt>c</tt>", 8192},
      {"crlf", kelimeler(40) + "\r\n" + kelimeler(40) + "\r\n", 10},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const auto parcalar = metin::isaret_parcalari(d.isaret, d.parca);
    ASSERT_FALSE(parcalar.empty());
    std::string birlesik;
    for (const auto& p : parcalar) {
      EXPECT_EQ(metin::denetim::pango_hatasi(p.isaret), "") << p.isaret.substr(0, 300);
      birlesik += metni(p.isaret);
    }
    EXPECT_EQ(birlesik, metni(d.isaret));
    EXPECT_FALSE(parcalar.back().yumusak);
  }
}

// `n` letters without white space, no two neighbours alike.
std::string karisik(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i * 7) % 26);
  return s;
}

TEST(Bolme, UzunRunVeParagrafYumusakKesilir) {
  using B = metin::IsaretBolucu;
  // One run without white space: cut every RUN_SINIRI characters.
  auto p = metin::isaret_parcalari(karisik(3 * B::RUN_SINIRI + 5));
  ASSERT_EQ(p.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(p[i].yumusak);
    EXPECT_EQ(p[i].isaret.size(), B::RUN_SINIRI);
  }
  // Words: cut after white space, before a word, once SOZ_SINIRI is passed.
  p = metin::isaret_parcalari(kelimeler(3 * B::SOZ_SINIRI));
  ASSERT_GE(p.size(), 2u);
  EXPECT_TRUE(p[0].yumusak);
  EXPECT_EQ(p[0].isaret.back(), ' ');
  EXPECT_EQ(p[1].isaret.rfind("söz", 0), 0u);
  // Emphasis goes on after a cut.
  p = metin::isaret_parcalari("<b>" + karisik(B::RUN_SINIRI + 10) + "</b>");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].isaret.substr(p[0].isaret.size() - 4), "</b>");
  EXPECT_EQ(p[1].isaret.substr(0, 3), "<b>");
  // A combining mark stays with its letter: "e" + U+0301 at the cut.
  std::string birlesen = karisik(B::RUN_SINIRI - 1) + "e\u0301" + "bbb";
  p = metin::isaret_parcalari(birlesen);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1].isaret, "bbb");
  // One character repeated lays out far slower: cut every TEKRAR_SINIRI, the
  // text whole; white space and line ends repeated are not such a run.
  for (const char* harf : {"x", "-", "\u015f"}) {
    std::string tekrar;
    for (std::size_t i = 0; i < 2 * B::TEKRAR_SINIRI + 3; ++i) tekrar += harf;
    p = metin::isaret_parcalari(tekrar);
    ASSERT_EQ(p.size(), 3u) << harf;
    EXPECT_TRUE(p[0].yumusak && p[1].yumusak && !p[2].yumusak) << harf;
    EXPECT_EQ(p[0].isaret.size(), B::TEKRAR_SINIRI * std::string(harf).size()) << harf;
    EXPECT_EQ(p[0].isaret + p[1].isaret + p[2].isaret, tekrar) << harf;
  }
  p = metin::isaret_parcalari(std::string(2 * B::TEKRAR_SINIRI, ' ') + std::string(2 * B::TEKRAR_SINIRI, '\n'));
  for (const auto& x : p) EXPECT_FALSE(x.yumusak);
  // Short paragraphs of a long text: pieces end at line ends, never softly.
  std::string satirlar;
  for (int i = 0; i < 200; ++i) satirlar += kelimeler(100) + "\n";
  p = metin::isaret_parcalari(satirlar, 1000);
  ASSERT_GT(p.size(), 10u);
  for (const auto& x : p) {
    EXPECT_FALSE(x.yumusak);
    EXPECT_EQ(x.isaret.back(), '\n');
  }
}

}  // namespace
