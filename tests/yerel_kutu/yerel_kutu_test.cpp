// The local mail store: the folding of text for search, the query words,
// the merge of a listing with the older mail kept, and the store's real
// files: what is written reads back, a damaged or newer file is set aside
// and never lost, bodies beyond the size bound leave oldest-read first, the
// index finds words of bodies, and removal takes every file.
#include "vardelin_masaustu/yerel_kutu/yerel_kutu.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "vardelin_masaustu/api/kayit.hpp"

using namespace vardelin;
using namespace vardelin::yerel_kutu;

namespace {

TEST(YerelKutu, Katla) {
  const struct {
    const char* girdi;
    const char* beklenen;
  } durumlar[] = {
      {"İstanbul", "istanbul"}, {"ISTANBUL", "istanbul"}, {"ılık", "ilik"},     {"ILIK", "ilik"},
      {"ŞEMSİYE", "şemsiye"},   {"Çağrı", "çağri"},       {"Straße", "straße"}, {"", ""},
  };
  for (const auto& d : durumlar) EXPECT_EQ(katla(d.girdi), d.beklenen) << d.girdi;
}

TEST(YerelKutu, SorguIfadesi) {
  const struct {
    const char* sorgu;
    const char* beklenen;
  } durumlar[] = {
      {"fatura", "\"fatura\"*"},
      {"  Aralık   FATURA ", "\"aralik\"* AND \"fatura\"*"},
      // The index's own operators and quotes are blanks, never syntax.
      {"a\"b OR c*", "\"a\"* AND \"b\"* AND \"or\"* AND \"c\"*"},
      {"-\"()*:^", ""},
      {"İstanbul'da", "\"istanbul\"* AND \"da\"*"},
      {"", ""},
  };
  for (const auto& d : durumlar) EXPECT_EQ(sorgu_ifadesi(d.sorgu), d.beklenen) << d.sorgu;
}

Json liste(std::initializer_list<int> kimlikler) {
  Json j = Json::array();
  for (int k : kimlikler) j.push_back({{"id", k}});
  return j;
}

TEST(YerelKutu, ListeBirlestir) {
  const struct {
    const char* ne;
    Json eski, yeni;
    std::size_t limit;
    Json beklenen;
  } durumlar[] = {
      {"newest on top, older kept", liste({9, 8, 7, 6, 5, 4}), liste({10, 9, 8}), 3, liste({10, 9, 8, 7, 6, 5, 4})},
      {"deleted among the newest goes", liste({9, 8, 7, 6, 5}), liste({10, 9, 7}), 3, liste({10, 9, 7, 6, 5})},
      {"a short answer is the whole folder", liste({9, 8, 7, 6}), liste({9, 8}), 3, liste({9, 8})},
      {"nothing in common: only the new", liste({5, 4, 3}), liste({10, 9, 8}), 3, liste({10, 9, 8})},
      {"no kept listing", Json(), liste({3, 2, 1}), 3, liste({3, 2, 1})},
      {"an answer that is no list", liste({3, 2, 1}), Json::object(), 3, Json::array()},
      // An id's type is part of it: "2" is not 2.
      {"ids by type", Json::parse(R"([{"id":3},{"id":2},{"id":"2"}])"), liste({4, 3}), 2,
       Json::parse(R"([{"id":4},{"id":3},{"id":2},{"id":"2"}])")},
  };
  for (const auto& d : durumlar) EXPECT_EQ(liste_birlestir(d.eski, d.yeni, d.limit), d.beklenen) << d.ne;
}

class DepoTesti : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove_all(klasoru()); }
  static std::string oku(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::string s;
    char c;
    while (f.get(c)) s += c;
    return s;
  }
};

TEST_F(DepoTesti, YazilanOkunurVeDosyaSahibine) {
  {
    Kutu k("Demo@Ornek.example");
    k.liste_yaz("INBOX", liste({3, 2, 1}));
    k.kayit_yaz("ben", {{"email", "demo@ornek.example"}});
    k.ileti_yaz({{"id", 2}, {"subject", "Merhaba"}, {"body", "Yarın İstanbul'da ılık bir gün."}});
  }
  // Another object, as the next start makes: the same account in any case.
  Kutu k("demo@ornek.example");
  EXPECT_EQ(k.liste_oku("INBOX"), liste({3, 2, 1}));
  EXPECT_FALSE(k.liste_oku("Sent").has_value());
  EXPECT_EQ(k.kayit_oku("ben")->value("email", ""), "demo@ornek.example");
  EXPECT_EQ(k.ileti_oku(2)->value("subject", ""), "Merhaba");
  EXPECT_FALSE(k.ileti_oku("2").has_value());
  const auto dosya = dosyasi("demo@ornek.example");
  EXPECT_EQ(dosya.filename().string().find("demo"), std::string::npos);  // no address in the name
  using P = std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(dosya).permissions() & P::all, P::owner_read | P::owner_write);
  EXPECT_EQ(std::filesystem::status(dosya.parent_path()).permissions() & P::all, P::owner_all);
  const struct {
    const char* sorgu;
    std::vector<std::string> bulunan;
  } aramalar[] = {{"istanbul", {"2"}}, {"ILIK", {"2"}}, {"merh", {"2"}}, {"ankara", {}}, {"", {}}};
  for (const auto& a : aramalar) EXPECT_EQ(k.ara("INBOX", a.sorgu, 10), a.bulunan) << a.sorgu;
}

TEST_F(DepoTesti, BozukVeYeniSurumDosyaKenaraAlinir) {
  const struct {
    const char* ne;
    std::string icerik;
  } durumlar[] = {
      {"not a database", std::string(4096, 'x')},
      {"empty header page", std::string("SQLite format 3") + std::string(1, '\0') + std::string(200, '\x01')},
  };
  const auto dosya = dosyasi("a@ornek.example");
  for (const auto& d : durumlar) {
    SetUp();
    std::filesystem::create_directories(dosya.parent_path());
    { std::ofstream(dosya, std::ios::binary) << d.icerik; }
    {
      Kutu k("a@ornek.example");
      k.liste_yaz("INBOX", liste({1}));
      EXPECT_EQ(k.liste_oku("INBOX"), liste({1})) << d.ne;
    }
    int kenarda = 0;
    for (const auto& g : std::filesystem::directory_iterator(dosya.parent_path()))
      if (g.path().filename().string().find(".bozuk-") != std::string::npos && !g.path().string().ends_with("-wal") &&
          !g.path().string().ends_with("-shm")) {
        ++kenarda;
        EXPECT_EQ(oku(g.path()), d.icerik) << d.ne;
      }
    EXPECT_EQ(kenarda, 1) << d.ne;
  }
  // A newer version's file: set aside whole, its contents never read as ours.
  SetUp();
  {
    Kutu k("a@ornek.example");
    k.liste_yaz("INBOX", liste({1}));
  }
  {
    // What a later build leaves behind.
    Kutu k("a@ornek.example");
    ASSERT_TRUE(k.liste_oku("INBOX"));
  }
  // Raise the version by hand through SQLite's own header field (offset 60).
  {
    std::fstream f(dosya, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(60);
    const char surum[4] = {0, 0, 0, 9};
    f.write(surum, 4);
  }
  Kutu k("a@ornek.example");
  EXPECT_FALSE(k.liste_oku("INBOX").has_value());
  k.liste_yaz("INBOX", liste({2}));
  EXPECT_EQ(k.liste_oku("INBOX"), liste({2}));
}

TEST_F(DepoTesti, SinirAsilincaEnEskiOkunanGider) {
  setenv("VARDELIN_DEPO_SINIRI_MB", "1", 1);
  Kutu k("b@ornek.example");
  unsetenv("VARDELIN_DEPO_SINIRI_MB");
  const std::string govde(300 * 1000, 'a');
  for (int i = 1; i <= 3; ++i) k.ileti_yaz({{"id", i}, {"body", govde}});
  ASSERT_TRUE(k.ileti_oku(1));  // read now: 2 is the oldest read
  k.ileti_yaz({{"id", 4}, {"body", govde}});
  EXPECT_TRUE(k.ileti_oku(1).has_value());
  EXPECT_FALSE(k.ileti_oku(2).has_value());
  EXPECT_TRUE(k.ileti_oku(3).has_value());
  EXPECT_TRUE(k.ileti_oku(4).has_value());
}

TEST_F(DepoTesti, SilHerDosyayiAlirVeBaskaHesabaDokunmaz) {
  Kutu a("a@ornek.example");
  Kutu b("b@ornek.example");
  a.liste_yaz("INBOX", liste({1}));
  b.liste_yaz("INBOX", liste({2}));
  a.kapat_ve_sil();
  for (const char* ek : {"", "-wal", "-shm"})
    EXPECT_FALSE(std::filesystem::exists(dosyasi("a@ornek.example").string() + ek)) << ek;
  // Closed: nothing it is asked later makes the file again.
  a.liste_yaz("INBOX", liste({1}));
  EXPECT_FALSE(std::filesystem::exists(dosyasi("a@ornek.example")));
  EXPECT_EQ(b.liste_oku("INBOX"), liste({2}));
}

TEST_F(DepoTesti, SiradakiIslerSirayla) {
  Kutu k("c@ornek.example");
  std::vector<int> sira;
  for (int i = 0; i < 50; ++i)
    k.sira([&sira, i, &k] {
      k.liste_yaz("INBOX", liste({i}));
      sira.push_back(i);
    });
  k.bekle();
  ASSERT_EQ(sira.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(sira[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(k.liste_oku("INBOX"), liste({49}));
}

}  // namespace
