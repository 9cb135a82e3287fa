// The draft file: its text read back field for field, what makes a file
// unusable, the per-account name, owner-only writing, and a bad file set
// aside, never deleted.
#include "vardelin_masaustu/store/taslak.hpp"

#include <string>
#include <vector>

#include "tests/store/ortak.hpp"

namespace vardelin::store::deneme {
namespace {

// Tests the draft from its text form up to the file. taslak_metni and taslak_coz are checked as a
// pair and against hand-written texts, then taslak_yolu, taslak_yaz, taslak_oku and taslak_sil on
// real files in the test's settings folder. Reading tells three outcomes apart: no file, a draft,
// or a bad file that has been moved aside and whose new path is returned. DOLU has every kind of
// content that needs care, such as line ends, tabs, quotes, backslashes, non-ASCII letters and a
// list of attachments.
const YazTaslagi DOLU{"Ayşe <a@b.c>, d@e.f; g@h.i",
                      "cc@x.y",
                      "bcc@x.y",
                      "Konu: ğüşiöç",
                      "satır 1\n\tsatır 2 \"tırnak\" \\ ters\n",
                      {"/ev/ek 1.pdf", "/ev/çizim.png"},
                      "<abc@ornek.com>",
                      "Ayşe Yılmaz"};

TEST(TaslakMetni, GidipGelir) {
  EXPECT_EQ(taslak_coz(taslak_metni(DOLU)), DOLU);
  EXPECT_EQ(taslak_coz(taslak_metni({})), YazTaslagi{});
  EXPECT_TRUE(bos({}));
  // Pointers to members let one loop fill a single text field at a time, so each is shown to be
  // enough by itself to make the draft count as written.
  for (auto alan : {&YazTaslagi::kime, &YazTaslagi::cc, &YazTaslagi::bcc, &YazTaslagi::konu, &YazTaslagi::govde}) {
    YazTaslagi t;
    t.*alan = "x";
    EXPECT_FALSE(bos(t));
  }
  EXPECT_FALSE(bos({.ekler = {"/a"}}));
  // The reply reference and the sender's name alone are nothing written.
  EXPECT_TRUE(bos({.yanit_kimligi = "<a@b>", .gonderen_adi = "Ad"}));
}

struct CozumDurumu {
  // Also used as the test's name suffix, so it must be unique in the table and made only of
  // letters, digits and underscores.
  const char* ad;
  std::string metin;
  bool okunur;
};

// GoogleTest finds this by argument type; without it a failing case would be printed as raw bytes.
void PrintTo(const CozumDurumu& d, std::ostream* os) { *os << d.ad; }

class TaslakCozumu : public ::testing::TestWithParam<CozumDurumu> {};

TEST_P(TaslakCozumu, Durum) { EXPECT_EQ(taslak_coz(GetParam().metin).has_value(), GetParam().okunur); }

// "surum" must be the number 1: leaving it out, 2 or the text "1" makes the file unusable. A
// missing or unknown member is accepted, but one of the wrong type rejects the whole text instead
// of being skipped, even a single number among the attachments. In the last case 0xc3 opens a
// two-byte character and 0x28 cannot continue it.
INSTANTIATE_TEST_SUITE_P(Durumlar, TaslakCozumu,
                         ::testing::Values(CozumDurumu{"eksik_uyeler_bos", R"({"surum": 1, "konu": "k"})", true},
                                           CozumDurumu{"bilinmeyen_uye", R"({"surum": 1, "yeni": [1, 2]})", true},
                                           CozumDurumu{"bos", "", false},
                                           CozumDurumu{"yarim", R"({"surum": 1, "konu": "k)", false},
                                           CozumDurumu{"dizi", R"([1])", false},
                                           CozumDurumu{"surumsuz", R"({"konu": "k"})", false},
                                           CozumDurumu{"baska_surum", R"({"surum": 2, "konu": "k"})", false},
                                           CozumDurumu{"surum_metin", R"({"surum": "1"})", false},
                                           CozumDurumu{"konu_sayi", R"({"surum": 1, "konu": 5})", false},
                                           CozumDurumu{"ekler_metin", R"({"surum": 1, "ekler": "/a"})", false},
                                           CozumDurumu{"ek_sayi", R"({"surum": 1, "ekler": ["/a", 3]})", false},
                                           CozumDurumu{"utf8_degil", "{\"surum\": 1, \"konu\": \"\xc3\x28\"}", false}),
                         [](const auto& bilgi) { return std::string(bilgi.param.ad); });

class TaslakDosyasi : public DepoTesti {};

TEST_F(TaslakDosyasi, HesabaGoreAdVeSahibeOzelYazma) {
  const fs::path bir = taslak_yolu("https://a.example", "demo@a.example");
  EXPECT_EQ(bir.parent_path(), CONFIG_DIR());
  EXPECT_EQ(bir, taslak_yolu("https://a.example", "demo@a.example"));
  // Another account, or the same address on another server, is another file.
  for (const auto& [sunucu, hesap] : std::vector<std::pair<std::string, std::string>>{
           {"https://a.example", "iki@a.example"}, {"https://b.example", "demo@a.example"}, {"", "../../x"}}) {
    const fs::path diger = taslak_yolu(sunucu, hesap);
    EXPECT_NE(diger, bir) << hesap;
    // Even an account such as "../../x" must not lead out of the settings folder, so its text
    // cannot be used as a path as it stands.
    EXPECT_EQ(diger.parent_path(), CONFIG_DIR()) << hesap;
  }

  EXPECT_FALSE(taslak_oku(bir).taslak);  // none yet
  EXPECT_FALSE(taslak_oku(bir).bozuk);
  taslak_yaz(bir, DOLU);  // creates the folder
  EXPECT_EQ(izinler(bir), 0600u);
  // The only name in the folder is the draft's, so the write left no temporary file.
  EXPECT_EQ(dosya_adlari(CONFIG_DIR()), bir.filename().string() + " ");
  EXPECT_EQ(taslak_oku(bir).taslak, DOLU);
  taslak_sil(bir);
  EXPECT_FALSE(fs::exists(bir));
  taslak_sil(bir);  // already gone: fine
}

TEST_F(TaslakDosyasi, BozukDosyaKenaraAlinir) {
  const fs::path yol = taslak_yolu("https://a.example", "demo@a.example");
  for (const std::string& icerik : {std::string(R"({"surum": 9})"), std::string("\x01\x02 ikili")}) {
    yaz(yol, icerik);
    // This read also moves the file, so the original path is free afterwards and the second round
    // can plant its own text there.
    const TaslakOkuma o = taslak_oku(yol);
    EXPECT_TRUE(o.bozuk);
    EXPECT_FALSE(o.taslak);
    EXPECT_FALSE(fs::exists(yol));
    // Stops the test here, since the checks below need a real path.
    ASSERT_FALSE(o.kenara.empty());
    EXPECT_EQ(o.kenara.parent_path(), yol.parent_path());
    EXPECT_EQ(oku(o.kenara), icerik);  // whole, not deleted
  }
  // Two within the same second do not overwrite each other.
  std::size_t kenarda = 0;
  for (const auto& g : fs::directory_iterator(CONFIG_DIR())) kenarda += g.path() != yol;
  // Two rounds must leave two files; a shared name would have left one.
  EXPECT_EQ(kenarda, 2u);
  // A new draft is written in the freed place.
  taslak_yaz(yol, DOLU);
  EXPECT_EQ(taslak_oku(yol).taslak, DOLU);
}

}  // namespace
}  // namespace vardelin::store::deneme
