// Images in a body: the message's own pictures keep their place (U+FFFC, in
// order with their list), every other image is its dim alt text or nothing,
// and is counted for the notice.
#include <gtest/gtest.h>

#include <string>

#include "vardelin_masaustu/metin/govde_belgesi.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"

namespace vardelin::metin {
namespace {

const std::string YER = RESIM_YERI;

std::string metni(const GovdeBelgesi& b) { return belge_isareti(b); }

TEST(GovdeResimleri, YerlerSirasiVeSayim) {
  const struct {
    const char* ad;
    std::string govde;
    std::string metin;
    std::vector<GovdeResmi> resimler;
    int yuklenmeyen;
  } durumlar[] = {
      {"kendi_resmi",
       "<p>a<img src=\"cid:logo@ornek\" alt=\"Şirket logosu\" width=120 height=\"40px\">b</p>",
       "a" + YER + "b",
       {{"cid:logo@ornek", "Şirket logosu", 120, 40}},
       0},
      {"buyuk_harfli_cid", "<img src=\" CID:x\"/>", YER, {{" CID:x", "", 0, 0}}, 0},
      {"sirali_iki_resim",
       "<img src=cid:1><b>x</b><img src=cid:2 alt=iki>",
       YER + "<b>x</b>" + YER,
       {{"cid:1", "", 0, 0}, {"cid:2", "iki", 0, 0}},
       0},
      // The body's own U+FFFC is no picture.
      {"govdenin_yer_karakteri", "a" + YER + "b&#xFFFC;c", "abc", {}, 0},
      // Not UTF-8 around it: taking it out must not make another one.
      {"silinince_yenisi_olusmaz", "x\xEF" + YER + "\xBF\xBCy", "xy", {}, 0},
      {"uzak_resim_alt_metni",
       "<img src=\"https://x.example/l.png\" alt=\"Şirket <logosu> & co\">",
       "<span fgalpha=\"55%\">[Şirket &lt;logosu&gt; &amp; co]</span>",
       {},
       1},
      {"altsiz_uzak_resim", "<img src=https://x.example/a.png width=600 height=200>x", "x", {}, 1},
      {"iz_pikseli", "<img src=https://t.example/p.gif width=1 height=1>x", "x", {}, 0},
      {"ara_cizgi", "<img src=https://t.example/s.gif width=600 height=1>x", "x", {}, 0},
      {"veri_resmi",
       "<img src=\"data:image/png;base64,AAAA\" alt=\"Grafik\">",
       "<span fgalpha=\"55%\">[Grafik]</span>",
       {},
       1},
      {"bas_icinde", "<head><img src=cid:x><img src=https://x/y alt=y></head>z", "z", {}, 0},
  };
  for (const auto& d : durumlar) {
    const GovdeBelgesi b = html_belgesi(d.govde);
    EXPECT_EQ(metni(b), d.metin) << d.ad;
    ASSERT_EQ(b.resimler.size(), d.resimler.size()) << d.ad;
    for (std::size_t i = 0; i < d.resimler.size(); ++i) {
      EXPECT_EQ(b.resimler[i].kaynak, d.resimler[i].kaynak) << d.ad;
      EXPECT_EQ(b.resimler[i].alt, d.resimler[i].alt) << d.ad;
      EXPECT_EQ(b.resimler[i].genislik, d.resimler[i].genislik) << d.ad;
      EXPECT_EQ(b.resimler[i].yukseklik, d.resimler[i].yukseklik) << d.ad;
    }
    EXPECT_EQ(b.yuklenmeyen_resim, d.yuklenmeyen) << d.ad;
  }
}

// One markup text has no list of pictures to pair its places with: a
// picture of the message is its alt text there, and the body's own U+FFFC
// stays away too.
TEST(GovdeResimleri, TekMetindeYerYok) {
  EXPECT_EQ(html_isaretle("a<img src=cid:x alt=Logo>b" + YER), "a<span fgalpha=\"55%\">[Logo]</span>b");
}

}  // namespace
}  // namespace vardelin::metin
