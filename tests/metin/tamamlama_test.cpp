// Address completion's rules: folding, the order of known people, the piece
// being typed, and what taking a person writes into the field.
#include "vardelin_masaustu/metin/tamamlama.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vardelin_masaustu/metin/katla.hpp"

namespace m = vardelin::metin;

namespace {

// A fixed present in seconds, handed to the ranking and the index instead of a clock reading, so
// ages such as SIMDI - 365 * GUN are the same on every run.
constexpr std::int64_t SIMDI = 1'800'000'000;
constexpr std::int64_t GUN = 24 * 3600;

// Keeps the order of the results, so comparing with a list checks the ranking as well as the
// matches.
std::vector<std::string> adresler(const std::vector<const m::Kisi*>& v) {
  std::vector<std::string> s;
  for (const auto* k : v) s.push_back(k->adres);
  return s;
}

// Both sides go through katla, then the needle is sought as a substring. Folding joins upper and
// lower case but keeps ş apart from s and ü from u.
TEST(Katla, TurkceHarflerIkiYondeBulunur) {
  struct Durum {
    const char* aranan;
    const char* metin;
    bool bulunur;
  };
  const Durum durumlar[] = {
      {"ş", "ŞEN", true},     {"ŞEN", "şen", true},    {"i", "İlker", true},     {"ilker", "İLKER", true},
      {"İlk", "ilker", true}, {"ısık", "IŞIK", false},  // ş is not s
      {"ışık", "IŞIK", true}, {"ISIK", "ışık", false}, {"IŞIK", "ışık", true},   {"ılık", "ILIK", true},
      {"çağ", "ÇAĞLA", true}, {"ö", "Özge", true},     {"ü", "ÜMİT", true},      {"ümit", "ÜMİT", true},
      {"sen", "Şen", false},  {"gul", "Gül", false},   {"a@b.c", "A@B.C", true},
  };
  for (const auto& d : durumlar)
    EXPECT_EQ(m::katla(d.metin).find(m::katla(d.aranan)) != std::string::npos, d.bulunur)
        << d.aranan << " in " << d.metin;
}

// Each pair is asked in both directions, because a strict ordering must say no once the two are
// swapped; a sort breaks on one that says yes both ways. After name and address come the count and
// time of mail sent, then of mail received. Several rows put B ahead of A, so alphabetical order
// alone cannot pass them.
TEST(Sira, YazilanlarEnCokVeEnYakinOnce) {
  struct Durum {
    const char* neden;
    m::Kisi once;
    m::Kisi sonra;
  };
  const Durum durumlar[] = {
      {"more mail sent, same day", {"A", "a@x.tr", 5, SIMDI}, {"B", "b@x.tr", 2, SIMDI}},
      {"same count, more recent", {"B", "b@x.tr", 3, SIMDI - GUN}, {"A", "a@x.tr", 3, SIMDI - 100 * GUN}},
      {"fewer but recent beats many a year ago",
       {"B", "b@x.tr", 3, SIMDI - GUN},
       {"A", "a@x.tr", 20, SIMDI - 365 * GUN}},
      {"written to once beats many received", {"B", "b@x.tr", 1, SIMDI - 400 * GUN}, {"A", "a@x.tr", 0, 0, 90, SIMDI}},
      {"received: more and recent", {"B", "b@x.tr", 0, 0, 9, SIMDI}, {"A", "a@x.tr", 0, 0, 2, SIMDI}},
      {"received beats never exchanged", {"B", "b@x.tr", 0, 0, 1, SIMDI - 900 * GUN}, {"A", "a@x.tr"}},
      {"equal: by name", {"Ayşe", "z@x.tr", 1, SIMDI}, {"Zeynep", "a@x.tr", 1, SIMDI}},
  };
  for (const auto& d : durumlar) {
    EXPECT_TRUE(m::once_gelir(d.once, d.sonra, SIMDI)) << d.neden;
    EXPECT_FALSE(m::once_gelir(d.sonra, d.once, SIMDI)) << d.neden;
  }
}

// "ornek" is in four addresses but yields three: Yön, with nine mails sent, would otherwise lead.
// The rest come as Şule, written to; Ayşe, only received from; Murat, never exchanged.
TEST(Dizin, AdVeAdresteEslesirSirayaGoreVerir) {
  const m::KisiDizini dizin(
      {
          {"Ayşe Yılmaz", "ayse@ornek.com.tr", 0, 0, 4, SIMDI},
          {"Şule Işık", "sule@ornek.com.tr", 7, SIMDI - GUN},
          {"İlker Şen", "ilker.sen@posta.tr", 2, SIMDI},
          {"Murat", "murat@ornek.com.tr"},
          {"Kırık", "adres-degil"},                       // not an address: never offered
          {"Yön", "kirik\u202E@ornek.com.tr", 9, SIMDI},  // nor one that reads otherwise than it is sent
          {"", "SIBEL@POSTA.TR", 1, SIMDI - 10 * GUN},
      },
      SIMDI);
  struct Durum {
    const char* sorgu;
    std::vector<std::string> beklenen;
  };
  const Durum durumlar[] = {
      {"ornek", {"sule@ornek.com.tr", "ayse@ornek.com.tr", "murat@ornek.com.tr"}},
      {"ŞEN", {"ilker.sen@posta.tr"}},    // the name, upper case
      {"şule", {"sule@ornek.com.tr"}},    // the name, lower case
      {"ilker", {"ilker.sen@posta.tr"}},  // İ typed as i
      {"IŞIK", {"sule@ornek.com.tr"}},
      {"yılmaz", {"ayse@ornek.com.tr"}},
      {"sibel@", {"SIBEL@POSTA.TR"}},  // the address, either case
      {"posta", {"ilker.sen@posta.tr", "SIBEL@POSTA.TR"}},
      {"  murat ", {"murat@ornek.com.tr"}},
      {"kırık", {}},
      {"", {}},
      {"zzz", {}},
  };
  for (const auto& d : durumlar) EXPECT_EQ(adresler(dizin.ara(d.sorgu, 8)), d.beklenen) << d.sorgu;
  // The limit of 8 exceeds the seven people, so the rows above are not cut; here the limit applies
  // after ranking and drops Murat, the lowest of three.
  EXPECT_EQ(adresler(dizin.ara("ornek", 2)), (std::vector<std::string>{"sule@ornek.com.tr", "ayse@ornek.com.tr"}));
}

TEST(Dizin, AlandaOlanlarSunulmaz) {
  const m::KisiDizini dizin({{"Ayşe", "ayse@x.tr", 2, SIMDI}, {"Ali", "ali@x.tr", 1, SIMDI}}, SIMDI);
  struct Durum {
    std::string alan;  // "|" marks the cursor
    std::vector<std::string> beklenen;
  };
  const Durum durumlar[] = {
      {"Ayşe <AYSE@x.tr>, a|", {"ali@x.tr"}}, {"ayse@x.tr; a|", {"ali@x.tr"}},
      {"a|", {"ayse@x.tr", "ali@x.tr"}},      {"a|, ali@x.tr", {"ayse@x.tr"}},  // after the cursor counts too
      {"ayse@x.tr|", {"ayse@x.tr"}},                                            // the piece typed is not "in the field"
  };
  // The row is copied because the marker is erased from it; its place is then the cursor's byte
  // offset. A row without "|" would make erase throw.
  for (auto d : durumlar) {
    const std::size_t imlec = d.alan.find('|');
    d.alan.erase(imlec, 1);
    const auto p = m::yazilan_parca(d.alan, imlec);
    EXPECT_EQ(adresler(dizin.ara(p.sorgu, 8, d.alan, p)), d.beklenen) << d.alan;
  }
}

TEST(Parca, VirgulVeNoktaliVirgulArasi) {
  struct Durum {
    std::string alan;  // "|" marks the cursor
    std::size_t bas, son;
    const char* sorgu;
  };
  const Durum durumlar[] = {
      {"ay|", 0, 2, "ay"},
      {"|", 0, 0, ""},
      {"ali@x.tr, ay|", 9, 12, "ay"},
      {"ali@x.tr; ay|", 9, 12, "ay"},
      {"a@x.tr,b@y.tr;  mu|", 14, 18, "mu"},
      {"ali@x.tr, ay|şe, can@x.tr", 9, 15, "ay"},
      {"ali@x.tr,| ", 9, 10, ""},
      {"|ali, can", 0, 3, ""},
  };
  for (auto d : durumlar) {
    const std::size_t imlec = d.alan.find('|');
    d.alan.erase(imlec, 1);
    const auto p = m::yazilan_parca(d.alan, imlec);
    EXPECT_EQ(p.bas, d.bas) << d.alan;
    EXPECT_EQ(p.son, d.son) << d.alan;
    EXPECT_EQ(p.sorgu, d.sorgu) << d.alan;
  }
}

// Taking a person replaces the whole piece, also the part after the cursor. If another address
// follows, the separator already there is absorbed, so just one stands between them. A separator
// before the piece keeps its kind and is followed by one blank.
TEST(Alim, GirdiVeVirgulYazilirImlecArdindan) {
  const m::Kisi ayse{"Ayşe Yılmaz", "ayse@x.tr"};
  struct Durum {
    std::string alan;  // "|" marks the cursor
    m::Kisi kisi;
    const char* sonuc;  // "|" marks the cursor after taking
  };
  const Durum durumlar[] = {
      {"ay|", ayse, "Ayşe Yılmaz <ayse@x.tr>, |"},
      {"ali@x.tr, ay|", ayse, "ali@x.tr, Ayşe Yılmaz <ayse@x.tr>, |"},
      {"ali@x.tr,ay|", ayse, "ali@x.tr, Ayşe Yılmaz <ayse@x.tr>, |"},
      {"ali@x.tr;  ay|", ayse, "ali@x.tr; Ayşe Yılmaz <ayse@x.tr>, |"},
      {"ali@x.tr, ay|şe, can@x.tr", ayse, "ali@x.tr, Ayşe Yılmaz <ayse@x.tr>, |can@x.tr"},
      {"ay|", {"", "ayse@x.tr"}, "ayse@x.tr, |"},
      {"ay|", {"AYSE@x.tr", "ayse@x.tr"}, "ayse@x.tr, |"},
      // A name that would split or break the field loses those characters.
      {"y|", {"Yılmaz, Ayşe", "ayse@x.tr"}, "Yılmaz Ayşe <ayse@x.tr>, |"},
      {"y|", {"\"Ayşe\" <Y>\n  Yılmaz", "ayse@x.tr"}, "Ayşe Y Yılmaz <ayse@x.tr>, |"},
      {"y|", {",;", "ayse@x.tr"}, "ayse@x.tr, |"},
      // Direction controls and invisible characters leave the name: the
      // field must show the address that is sent, in its own order.
      {"a|", {"Ali Yılmaz \u202E", "rt.moc.aknab@ila.ev"}, "Ali Yılmaz <rt.moc.aknab@ila.ev>, |"},
      {"a|", {"\u2067Ali\u200B\u2069 Veli\u200E", "a@x.tr"}, "Ali Veli <a@x.tr>, |"},
      {"a|", {"\u202E\u2066", "a@x.tr"}, "a@x.tr, |"},
  };
  for (auto d : durumlar) {
    const std::size_t imlec = d.alan.find('|');
    d.alan.erase(imlec, 1);
    std::string beklenen = d.sonuc;
    const std::size_t yeni_imlec = beklenen.find('|');
    beklenen.erase(yeni_imlec, 1);
    const auto a = m::girdi_al(d.alan, m::yazilan_parca(d.alan, imlec), d.kisi);
    // The new cursor is a byte offset too: the first row expects 27, though 25 characters precede
    // it, as ş and ı take two bytes each.
    EXPECT_EQ(a.metin, beklenen) << d.alan;
    EXPECT_EQ(a.imlec, yeni_imlec) << d.alan;
  }
}

}  // namespace
