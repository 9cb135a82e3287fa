// The store's pure rules: the paging merge, folding for the index, the query
// built from what the user typed, the account's key and the bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/depo/depo_ic.hpp"

namespace {

using vardelin::Json;
using namespace vardelin::depo;

// A listing of summaries with these ids: a number stands for a numeric id,
// a text in quotes for a text id.
Json liste(const std::vector<Json>& kimlikler) {
  Json l = Json::array();
  for (const auto& k : kimlikler) l.push_back(Json{{"id", k}, {"subject", "s"}});
  return l;
}

std::vector<Json> kimlikler(const Json& l) {
  std::vector<Json> v;
  for (const auto& o : l) v.push_back(o.at("id"));
  return v;
}

struct BirlesimDurumu {
  const char* ad;
  Json eski;
  Json yeni;
  std::size_t istenen;
  std::vector<Json> beklenen;
};

TEST(ListeBirlestir, Durumlar) {
  const std::vector<BirlesimDurumu> durumlar = {
      {"refresh over paged older mail keeps the older part",
       liste({10, 9, 8, 7, 6, 5}),
       liste({11, 10, 9}),
       3,
       {11, 10, 9, 8, 7, 6, 5}},
      {"a message gone within the answered range is dropped",
       liste({10, 9, 8, 7, 6}),
       liste({11, 10, 8}),
       3,
       {11, 10, 8, 7, 6}},
      {"an answer shorter than asked is the whole folder", liste({10, 9, 8, 7}), liste({11, 10}), 3, {11, 10}},
      {"an empty answer empties the folder", liste({3, 2, 1}), Json::array(), 100, {}},
      // A flood: what lies between the answer and the stored ones is unknown,
      // so the stored ones do not follow it as if nothing did.
      {"no overlap with a full answer drops the stored ones", liste({5, 4}), liste({9, 8, 7}), 3, {9, 8, 7}},
      {"no overlap with a short answer: the whole folder", liste({5, 4}), liste({9, 8}), 3, {9, 8}},
      {"paging deeper: the answer holds all the stored ones", liste({10, 9}), liste({10, 9, 8, 7}), 4, {10, 9, 8, 7}},
      {"ids compare by type: 7 and \"7\" are two messages", liste({8, "7", 6}), liste({9, 8, 7}), 3, {9, 8, 7, "7", 6}},
      {"duplicates in the answer: the first is kept", liste({}), liste({3, 3, 2}), 3, {3, 2}},
      {"a garbled answer changes nothing", liste({3, 2, 1}), Json{{"error", "x"}}, 100, {3, 2, 1}},
      {"null answer changes nothing", liste({3, 2}), Json(), 100, {3, 2}},
      {"nothing stored before", Json(), liste({2, 1}), 2, {2, 1}},
      {"an order change at the top follows the answer", liste({3, 2, 1, 0}), liste({2, 3}), 2, {2, 3, 1, 0}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    EXPECT_EQ(kimlikler(liste_birlestir(d.eski, d.yeni, d.istenen)), d.beklenen);
  }
}

// Refreshes of 100 summaries, half of them new each time, over a folder
// paged deep: the merge never holds more than LISTE_SINIRI, the newest.
TEST(ListeBirlestir, EnCokBinOzet) {
  Json kayitli = Json::array();
  for (int i = 900; i > 0; --i) kayitli.push_back(Json{{"id", i}});
  int en_yeni = 900;
  for (int tur = 0; tur < 30; ++tur) {
    Json cevap = Json::array();
    for (int i = en_yeni + 50; i > en_yeni - 50; --i) cevap.push_back(Json{{"id", i}});
    en_yeni += 50;
    kayitli = liste_birlestir(kayitli, cevap, 100);
    ASSERT_LE(kayitli.size(), LISTE_SINIRI);
  }
  EXPECT_EQ(kayitli.size(), LISTE_SINIRI);
  EXPECT_EQ(kayitli[0]["id"], en_yeni);
  EXPECT_EQ(kayitli[LISTE_SINIRI - 1]["id"], en_yeni - static_cast<int>(LISTE_SINIRI) + 1);
}

TEST(OzetSiniri, GosterilenKadariKalir) {
  const std::string uzun(300'000, 'a');
  const Json ozet = {{"id", 7},
                     {"subject", uzun},
                     {"from", uzun},
                     {"to", uzun},
                     {"cc", uzun},
                     {"reply_to", uzun},
                     {"preview", uzun},
                     {"date", uzun},
                     {"seen", true},
                     {"flagged", false},
                     {"etiket", uzun},
                     {"kucuk", Json::array({1, 2})},
                     {"buyuk", Json::array({uzun})}};
  const auto k = ozet_siniri(ozet);
  ASSERT_TRUE(k);
  for (const char* ad : {"subject", "from", "to", "cc", "reply_to"})
    EXPECT_EQ(vardelin::yazi(*k, ad), std::string(BASLIK_SINIRI, 'a')) << ad;
  EXPECT_EQ(vardelin::yazi(*k, "preview"), std::string(ONIZLEME_SINIRI, 'a'));
  EXPECT_EQ(vardelin::yazi(*k, "date").size(), 80u);
  EXPECT_EQ(vardelin::yazi(*k, "etiket"), std::string(DIGER_SINIRI, 'a'));
  EXPECT_EQ((*k)["kucuk"], Json::array({1, 2}));
  EXPECT_FALSE(k->contains("buyuk"));
  EXPECT_EQ((*k)["id"], 7);
  EXPECT_EQ((*k)["seen"], true);
  // Cut at a character, counted in code points.
  std::string turkce;
  for (int i = 0; i < 2000; ++i) turkce += "ğ";
  EXPECT_EQ(vardelin::yazi(*ozet_siniri(Json{{"subject", turkce}}), "subject"), turkce.substr(0, 2 * BASLIK_SINIRI));
  // An ordinary summary comes back as it was.
  const Json olagan = {{"id", "m-1"}, {"subject", "Toplantı"}, {"preview", "  Yarın   onda "}, {"seen", false}};
  EXPECT_EQ(ozet_siniri(olagan), olagan);
  // Not kept: an id of a megabyte, a non-object larger than a kilobyte.
  EXPECT_FALSE(ozet_siniri(Json{{"id", uzun}, {"subject", "s"}}));
  EXPECT_FALSE(ozet_siniri(Json(uzun)));
  EXPECT_EQ(ozet_siniri(Json(5)), Json(5));
}

TEST(ListeBirlestir, KayitlarOlduguGibiKalir) {
  // A stored summary below the answer keeps its members (flags, preview).
  Json eski = Json::array({Json{{"id", 2}, {"seen", false}}, Json{{"id", 1}, {"seen", true}, {"preview", "p"}}});
  Json yeni = Json::array({Json{{"id", 3}}, Json{{"id", 2}, {"seen", true}}});
  Json sonuc = liste_birlestir(eski, yeni, 2);
  ASSERT_EQ(sonuc.size(), 3u);
  EXPECT_EQ(sonuc[1], yeni[1]);  // the answer wins over the stored copy
  EXPECT_EQ(sonuc[2], eski[1]);
}

TEST(Katla, TurkceHarfler) {
  struct D {
    const char* girdi;
    const char* beklenen;
  };
  const std::vector<D> durumlar = {
      {"İSTANBUL", "istanbul"},
      {"ILIK", "ilik"},
      {"ılık", "ilik"},
      {"Şeker", "şeker"},
      {"ÇĞÖÜ", "çğöü"},
      {"Straße", "straße"},
      {"i̇", "i"},
      {"", ""},
      {"ABC def", "abc def"},
      {"\xff"
       "A",
       "\xef\xbf\xbd"
       "a"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.girdi);
    EXPECT_EQ(katla(d.girdi), d.beklenen);
  }
}

TEST(FtsSorgusu, Durumlar) {
  struct D {
    const char* yazilan;
    const char* beklenen;
  };
  const std::vector<D> durumlar = {
      {"", ""},
      {"   ", ""},
      {"Topl", "\"topl\"*"},
      {"İstanbul ILIK", "\"istanbul\"* \"ilik\"*"},
      {"  a\u00a0b  ", "\"a\"* \"b\"*"},  // the project's white space, no-break space among it
      {"say \"merhaba\"", "\"say\"* \"\"\"merhaba\"\"\"*"},
      {"a* OR b", "\"a*\"* \"or\"* \"b\"*"},
      {"- ( ) *", ""},
      {"ali@ornek.com", "\"ali@ornek.com\"*"},
      {"NEAR(x", "\"near(x\"*"},
      // At most eight words; words without a letter or digit do not count.
      {"a b c d e f g h i j", "\"a\"* \"b\"* \"c\"* \"d\"* \"e\"* \"f\"* \"g\"* \"h\"*"},
      {"- a - b c d e f g h i", "\"a\"* \"b\"* \"c\"* \"d\"* \"e\"* \"f\"* \"g\"* \"h\"*"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.yazilan);
    EXPECT_EQ(fts_sorgusu(d.yazilan), d.beklenen);
  }
}

// A pasted page: only its first ARAMA_SINIRI code points are searched for,
// cut at a character.
TEST(FtsSorgusu, UzunYapistirmaKesilir) {
  const std::string sayfa(100 * 1024, 'x');
  EXPECT_EQ(arama_kesiti(sayfa).size(), ARAMA_SINIRI);
  EXPECT_EQ(fts_sorgusu(sayfa), "\"" + std::string(ARAMA_SINIRI, 'x') + "\"*");
  std::string turkce;
  while (turkce.size() < 3 * ARAMA_SINIRI) turkce += "ş";
  EXPECT_EQ(arama_kesiti(turkce), turkce.substr(0, 2 * ARAMA_SINIRI));  // ş is two bytes
  EXPECT_EQ(arama_kesiti("kısa"), "kısa");
}

TEST(Hesap, AnahtarVeDosya) {
  EXPECT_EQ(hesap_anahtari(" Ayse@Ornek.COM\t"), "ayse@ornek.com");
  EXPECT_EQ(depo_yolu("/d", "Ayse@Ornek.COM"), depo_yolu("/d", "ayse@ornek.com "));
  EXPECT_NE(depo_yolu("/d", "ayse@ornek.com"), depo_yolu("/d", "ayse@ornek.co"));
  const std::string ad = depo_yolu("/d", "ayse@ornek.com").filename().string();
  EXPECT_EQ(ad.find("ayse"), std::string::npos);
  EXPECT_EQ(ad.size(), 64u + 3u);  // SHA-256 in hex and ".db"
}

TEST(Hesap, EsdegerYazimlarBirAnahtar) {
  struct Durum {
    const char* yazilan;
    const char* anahtar;
  };
  const Durum durumlar[] = {
      {"\u212Aemal@ornek.com", "kemal@ornek.com"},        // the Kelvin sign is K
      {"\u212Bsa@ornek.com", "\u00E5sa@ornek.com"},       // the Ångström sign is Å
      {"a\u030Asa@ornek.com", "\u00E5sa@ornek.com"},      // decomposed
      {"\uFF21yse@\uFF2Frnek.com", "ayse@ornek.com"},     // full-width letters
      {"\uFB01liz@ornek.com", "filiz@ornek.com"},         // a ligature
      {"\u0130LKER@ornek.com", "i\u0307lker@ornek.com"},  // İ as the client lower-cases it
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.yazilan);
    EXPECT_EQ(hesap_anahtari(d.yazilan), d.anahtar);
    EXPECT_EQ(depo_yolu("/d", d.yazilan), depo_yolu("/d", d.anahtar));
  }
  // An ASCII address keeps the file older versions gave it.
  for (const char* a : {"Ayse@Ornek.COM", " can.demir+is@posta.example.tr ", "X@Y.Z"})
    EXPECT_EQ(depo_yolu("/d", a), _eski_depo_yolu("/d", a)) << a;
}

TEST(GovdeSiniri, Ayardan) {
  struct D {
    const char* ad;
    Json ayarlar;
    std::int64_t beklenen;
  };
  const std::vector<D> durumlar = {
      {"absent", Json::object(), GOVDE_SINIRI},
      {"not an object", Json::array(), GOVDE_SINIRI},
      {"MB", Json{{GOVDE_SINIRI_AYARI, 20}}, 20'000'000},
      {"zero keeps no body", Json{{GOVDE_SINIRI_AYARI, 0}}, 0},
      {"negative", Json{{GOVDE_SINIRI_AYARI, -5}}, GOVDE_SINIRI},
      {"text", Json{{GOVDE_SINIRI_AYARI, "20"}}, GOVDE_SINIRI},
      {"fraction", Json{{GOVDE_SINIRI_AYARI, 1.5}}, GOVDE_SINIRI},
      {"beyond any disk", Json{{GOVDE_SINIRI_AYARI, 9'000'000'000'000LL}}, GOVDE_SINIRI},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    EXPECT_EQ(govde_siniri(d.ayarlar), d.beklenen);
  }
}

}  // namespace
