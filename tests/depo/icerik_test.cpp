// What the store keeps and gives back: listings, full messages within the
// bound, records, search with the client's Turkish case rules, accounts kept
// apart, sign-out, known people, the queue and the outbox, and its thread.
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/izci.hpp"
#include "tests/depo/ortak.hpp"
#include "tests/ortak/dongu.hpp"
#include "vardelin_masaustu/depo/depo_ic.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace {

using namespace vardelin;
using namespace vardelin::depo;
using namespace vardelin::depo::deneme;

Json ozet(const Json& kimlik, const std::string& konu, const std::string& kimden = "Ayşe <ayse@ornek.com.tr>") {
  return Json{{"id", kimlik},
              {"from", kimden},
              {"to", "ben@ornek.com.tr"},
              {"subject", konu},
              {"date", "Sat, 2 Jan 2027 10:00:00 +0000"},
              {"seen", true},
              {"flagged", false},
              {"preview", ""}};
}

std::vector<std::string> konular(const std::vector<Json>& v) {
  std::vector<std::string> k;
  for (const auto& o : v) k.push_back(yazi(o, "subject"));
  return k;
}

TEST_F(DepoTesti, ListeAlindigiGibiSaklanir) {
  auto d = ac();
  EXPECT_FALSE(d->liste_oku("INBOX"));  // never stored
  // Ids of both types, members in the service's order, unknown members.
  Json liste = Json::array({ozet(7, "yedi"), ozet("7", "yedi metin"), ozet(nullptr, "kimliksiz")});
  liste[0]["x_bilinmeyen"] = Json{{"ic", {1, 2}}};
  ASSERT_TRUE(d->liste_yaz("INBOX", liste));
  EXPECT_EQ(d->liste_oku("INBOX")->dump(), liste.dump());
  EXPECT_FALSE(d->liste_oku("Sent"));

  // An empty folder is stored as such.
  ASSERT_TRUE(d->liste_yaz("Trash", Json::array()));
  EXPECT_EQ(d->liste_oku("Trash"), Json::array());

  // A value that is not a listing never replaces one.
  for (const Json& kotu : {Json{{"error", "x"}}, Json(), Json("metin")}) {
    EXPECT_FALSE(d->liste_yaz("INBOX", kotu));
    EXPECT_EQ(d->liste_oku("INBOX")->dump(), liste.dump());
  }
  EXPECT_FALSE(d->yazamiyor());
}

TEST_F(DepoTesti, YenidenYazilanListeAramayiDaGunceller) {
  auto d = ac();
  ASSERT_TRUE(d->liste_yaz("INBOX", Json::array({ozet(3, "üç elma"), ozet(2, "iki armut"), ozet(1, "bir elma")})));
  EXPECT_EQ(konular(d->ara("INBOX", "elma")), (std::vector<std::string>{"üç elma", "bir elma"}));
  // 1 gone, 2 changed, 4 new, order changed.
  ASSERT_TRUE(d->liste_yaz("INBOX", Json::array({ozet(4, "dört elma"), ozet(2, "iki elma"), ozet(3, "üç elma")})));
  EXPECT_EQ(konular(*d->liste_oku("INBOX").value().get_ptr<Json::array_t*>()),
            (std::vector<std::string>{"dört elma", "iki elma", "üç elma"}));
  EXPECT_EQ(konular(d->ara("INBOX", "elma")), (std::vector<std::string>{"dört elma", "iki elma", "üç elma"}));
  EXPECT_TRUE(d->ara("INBOX", "armut").empty());
  EXPECT_TRUE(d->ara("INBOX", "bir").empty());
}

TEST_F(DepoTesti, IletiKimligininTuruyleSaklanir) {
  auto d = ac();
  Json a = depo::test::ornek_ileti(7, 100), b = depo::test::ornek_ileti(7, 200);
  b["id"] = "7";
  ASSERT_TRUE(d->ileti_yaz("INBOX", a));
  ASSERT_TRUE(d->ileti_yaz("INBOX", b));
  EXPECT_EQ(d->ileti_oku("INBOX", 7), a);
  EXPECT_EQ(d->ileti_oku("INBOX", "7"), b);
  EXPECT_FALSE(d->ileti_oku("Archive", 7));  // per folder, as the service asks
  EXPECT_FALSE(d->ileti_oku("INBOX", 8));
  EXPECT_FALSE(d->ileti_yaz("INBOX", Json::array()));
}

// The bound on full messages: operations on messages of equal size, the
// bound holding three of them, and which stay.
TEST_F(DepoTesti, SinirEnUzunZamandirOkunmayaniCikarir) {
  struct Islem {
    char tur;  // 'y' write, 'o' read
    int kimlik;
  };
  struct D {
    const char* ad;
    std::vector<Islem> islemler;
    std::vector<int> kalan;
  };
  const std::vector<D> durumlar = {
      {"the first written leaves first", {{'y', 1}, {'y', 2}, {'y', 3}, {'y', 4}}, {2, 3, 4}},
      {"a read keeps a message", {{'y', 1}, {'y', 2}, {'y', 3}, {'o', 1}, {'y', 4}}, {1, 3, 4}},
      {"rewriting counts as reading", {{'y', 1}, {'y', 2}, {'y', 3}, {'y', 1}, {'y', 4}, {'y', 5}}, {1, 4, 5}},
      {"reads in turn", {{'y', 1}, {'y', 2}, {'y', 3}, {'o', 2}, {'o', 1}, {'y', 4}, {'y', 5}}, {1, 4, 5}},
      {"rewriting the same one leaves none", {{'y', 1}, {'y', 2}, {'y', 3}, {'y', 3}, {'y', 3}}, {1, 2, 3}},
  };
  const std::int64_t bir = static_cast<std::int64_t>(depo::test::ornek_ileti(1, 5000).dump().size());
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    fs::remove_all(dizin);
    Secenekler s;
    s.govde_siniri = 3 * bir + bir / 2;
    auto depo = ac(AYSE, s);
    for (const auto& i : d.islemler) {
      if (i.tur == 'y')
        ASSERT_TRUE(depo->ileti_yaz("INBOX", depo::test::ornek_ileti(static_cast<std::size_t>(i.kimlik), 5000)));
      else
        ASSERT_TRUE(depo->ileti_oku("INBOX", i.kimlik));
    }
    std::vector<int> kalan;
    for (int k = 1; k <= 5; ++k)
      if (depo->ileti_oku("INBOX", k)) kalan.push_back(k);
    EXPECT_EQ(kalan, d.kalan);
    EXPECT_LE(depo->govde_boyutu(), s.govde_siniri);
  }
}

TEST_F(DepoTesti, IkiBaglantidaSinirOrtak) {
  // The start thread's store and the window's, open on the same file at
  // once: the bound holds over what both wrote, in the order both read.
  const std::int64_t bir = static_cast<std::int64_t>(depo::test::ornek_ileti(1, 5000).dump().size());
  Secenekler s;
  s.govde_siniri = 3 * bir + bir / 2;
  auto a = ac(AYSE, s);
  auto b = ac(AYSE, s);
  for (int k : {1, 2, 3})
    ASSERT_TRUE(a->ileti_yaz("INBOX", depo::test::ornek_ileti(static_cast<std::size_t>(k), 5000)));
  ASSERT_TRUE(b->ileti_oku("INBOX", 1));
  ASSERT_TRUE(b->ileti_yaz("INBOX", depo::test::ornek_ileti(4, 5000)));
  std::vector<int> kalan;
  for (int k = 1; k <= 4; ++k)
    if (a->ileti_oku("INBOX", k)) kalan.push_back(k);
  EXPECT_EQ(kalan, (std::vector<int>{1, 3, 4}));
  EXPECT_LE(b->govde_boyutu(), s.govde_siniri);
}

TEST_F(DepoTesti, SiniriAsanIletiSaklanmaz) {
  Secenekler s;
  s.govde_siniri = 50'000;
  auto d = ac(AYSE, s);
  ASSERT_TRUE(d->ileti_yaz("INBOX", depo::test::ornek_ileti(1, 10'000)));
  ASSERT_TRUE(d->ileti_yaz("INBOX", depo::test::ornek_ileti(2, 10'000)));
  // Larger than the whole bound: not kept, and nothing else pushed out.
  EXPECT_TRUE(d->ileti_yaz("INBOX", depo::test::ornek_ileti(3, 60'000)));
  EXPECT_FALSE(d->ileti_oku("INBOX", 3));
  EXPECT_TRUE(d->ileti_oku("INBOX", 1));
  EXPECT_TRUE(d->ileti_oku("INBOX", 2));
  // A stored copy that grows past the bound goes.
  EXPECT_TRUE(d->ileti_yaz("INBOX", depo::test::ornek_ileti(2, 60'000)));
  EXPECT_FALSE(d->ileti_oku("INBOX", 2));

  // The bound survives reopening: the total is read back from the file.
  kapat(d);
  s.govde_siniri = 15'000;
  d = ac(AYSE, s);
  ASSERT_TRUE(d->ileti_yaz("INBOX", depo::test::ornek_ileti(4, 10'000)));
  EXPECT_FALSE(d->ileti_oku("INBOX", 1));
  EXPECT_TRUE(d->ileti_oku("INBOX", 4));
  EXPECT_LE(d->govde_boyutu(), 15'000);
}

// The size of the store's files on disk: the database and its WAL.
std::uintmax_t dosya_boyutu(const fs::path& yol) {
  std::uintmax_t n = 0;
  for (const char* ek : {"", "-wal"}) {
    std::error_code e;
    const auto b = fs::file_size(yol.string() + ek, e);
    if (!e) n += b;
  }
  return n;
}

// Listings count against the bound, and what one summary may hold is capped:
// answers of any size leave the file within a few megabytes of the bound.
TEST_F(DepoTesti, ListelerSinirdanSayilirOzetlerKirpilir) {
  Secenekler s;
  s.govde_siniri = 1'000'000;
  auto d = ac(AYSE, s);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(d->ileti_yaz("INBOX", depo::test::ornek_ileti(i, 100'000)));
  ASSERT_GT(d->govde_boyutu(), 700'000);
  // Refreshes with 250 KB previews, then summaries with 10 MB subjects.
  for (int tur = 0; tur < 6; ++tur) {
    Json liste = Json::array();
    for (int i = 0; i < 100; ++i) {
      Json o = ozet(tur * 100 + i, "Konu");
      o["preview"] = std::string(250'000, 'p');
      liste.push_back(o);
    }
    ASSERT_TRUE(d->liste_yaz("Archive", liste));
  }
  EXPECT_GT(d->govde_boyutu(), 700'000);  // within the bound still, with the listings
  // A folder of a thousand summaries of long subjects: more than the bodies' room.
  Json dolu = Json::array();
  for (int i = 0; i < 1000; ++i) dolu.push_back(ozet(5000 + i, std::string(2000, 's')));
  ASSERT_TRUE(d->liste_yaz("INBOX", dolu));
  Json iri = Json::array();
  for (int i = 0; i < 5; ++i) iri.push_back(ozet(1000 + i, std::string(10'000'000, 'k')));
  ASSERT_TRUE(d->liste_yaz("Junk", iri));
  const auto junk = d->liste_oku("Junk");
  ASSERT_TRUE(junk);
  ASSERT_EQ(junk->size(), 5u);
  EXPECT_EQ(yazi((*junk)[0], "subject"), std::string(BASLIK_SINIRI, 'k'));
  // The bodies made room for the listings: together they keep the bound.
  EXPECT_LT(d->govde_boyutu(), 100'000);
  kapat(d);
  EXPECT_LT(dosya_boyutu(depo_yolu(dizin, AYSE)), 12'000'000u);
}

// A folder keeps at most LISTE_SINIRI summaries, the newest.
TEST_F(DepoTesti, KlasorEnCokBinOzetTutar) {
  auto d = ac();
  Json liste = Json::array();
  for (int i = 3000; i > 0; --i) liste.push_back(ozet(i, "k"));
  ASSERT_TRUE(d->liste_yaz("INBOX", liste));
  const auto kayitli = d->liste_oku("INBOX");
  ASSERT_TRUE(kayitli);
  ASSERT_EQ(kayitli->size(), LISTE_SINIRI);
  EXPECT_EQ((*kayitli)[0]["id"], 3000);
}

// After a large write the WAL file is folded in and cut back.
TEST_F(DepoTesti, BuyukYazmadanSonraWalKisalir) {
  auto d = ac();
  ASSERT_TRUE(d->ileti_yaz("INBOX", depo::test::ornek_ileti(1, 12'000'000)));
  std::error_code e;
  const auto wal = fs::file_size(d->yol().string() + "-wal", e);
  ASSERT_FALSE(e);
  EXPECT_LE(wal, 4u * 1024 * 1024);
  EXPECT_TRUE(d->ileti_oku("INBOX", 1));
}

TEST_F(DepoTesti, SinirAyarDosyasindanOkunur) {
  // Through the settings file, as a user sets it.
  const fs::path ayar = kok / "ayarlar";
  fs::create_directories(ayar / "vardelin-masaustu");
  yaz(ayar / "vardelin-masaustu" / "ayarlar.json", "{\"depo_govde_siniri_mb\": 0}");
  ::setenv("XDG_CONFIG_HOME", ayar.c_str(), 1);
  store::test::sabitleri_sifirla();
  Secenekler s;
  s.dizin = dizin;
  auto d = Depo::ac(AYSE, s);
  ::unsetenv("XDG_CONFIG_HOME");
  store::test::sabitleri_sifirla();
  EXPECT_TRUE(d->ileti_yaz("INBOX", depo::test::ornek_ileti(1, 100)));
  EXPECT_FALSE(d->ileti_oku("INBOX", 1));
}

TEST_F(DepoTesti, KayitlarSaklanir) {
  auto d = ac();
  EXPECT_FALSE(d->kayit_oku("ben"));
  ASSERT_TRUE(d->kayit_yaz("ben", Json{{"email", AYSE}, {"name", "Ayşe"}}));
  ASSERT_TRUE(d->kayit_yaz("kota", Json{{"used", 10}, {"total", 100}}));
  ASSERT_TRUE(d->kayit_yaz("kota", Json{{"used", 11}, {"total", 100}}));
  EXPECT_EQ(d->kayit_oku("ben"), (Json{{"email", AYSE}, {"name", "Ayşe"}}));
  EXPECT_EQ(d->kayit_oku("kota"), (Json{{"used", 11}, {"total", 100}}));
}

// Search as you type: what the user types, in either case and either i,
// against subjects, senders, previews and stored bodies.
TEST_F(DepoTesti, AramaTurkceHarflerleHerIkiHalde) {
  auto d = ac();
  Json liste =
      Json::array({ozet(1, "ŞEKER siparişi"), ozet(2, "İstanbul toplantısı"), ozet(3, "ILIK su"), ozet(4, "ılık çay"),
                   ozet(5, "Rapor", "Çağla Öz <cagla@ornek.com.tr>"), ozet(6, "Fatura"), ozet(7, "Straße")});
  liste[5]["preview"] = "Ödeme GÜNÜ yaklaşıyor";
  ASSERT_TRUE(d->liste_yaz("INBOX", liste));
  Json govde = depo::test::ornek_ileti(6, 0);
  govde["body"] = "Merhaba,\nIĞDIR şubesinin Şubat faturası ektedir.";
  ASSERT_TRUE(d->ileti_yaz("INBOX", govde));
  Json html = depo::test::ornek_ileti(7, 0);
  html["body"] = "";
  html["body_html"] = "<p>Sevgili <b>İrem</b>, <script>gizli()</script>görüşürüz</p>";
  ASSERT_TRUE(d->ileti_yaz("INBOX", html));

  struct D {
    const char* sorgu;
    std::vector<int> bulunan;
  };
  const std::vector<D> durumlar = {
      {"şeker", {1}},       {"ŞEKER", {1}},      {"Şeker", {1}},
      {"seker", {1}},       {"istanbul", {2}},   {"İSTANBUL", {2}},
      {"ISTANBUL", {2}},    {"ıstanbul", {2}},   {"ılık", {3, 4}},
      {"ILIK", {3, 4}},     {"ilik", {3, 4}},    {"İLİK", {3, 4}},
      {"topl", {2}},        {"su", {3, 6}},      {"çağla", {5}},
      {"cagla@ornek", {5}}, {"ödeme günü", {6}}, {"iğdır", {6}},
      {"IĞDIR ŞUBAT", {6}}, {"şubesinin", {6}},  {"irem", {7}},
      {"GÖRÜŞÜRÜZ", {7}},   {"gizli", {}},       {"straße", {7}},
      {"elma", {}},         {"ılık elma", {}},   {"", {}},
      {"\"", {}},           {"* ( -", {}},       {"NOT", {}},
      {"a\"b", {}},         {"çay)", {4}},
  };
  for (const auto& dd : durumlar) {
    SCOPED_TRACE(dd.sorgu);
    std::vector<int> bulunan;
    for (const auto& o : d->ara("INBOX", dd.sorgu)) bulunan.push_back(o["id"].get<int>());
    EXPECT_EQ(bulunan, dd.bulunan);
  }
  // Only the folder asked for, at most as many as asked for.
  EXPECT_TRUE(d->ara("Archive", "şeker").empty());
  EXPECT_EQ(d->ara("INBOX", "ılık", 1).size(), 1u);
}

TEST_F(DepoTesti, CikanGovdeAramadanDaCikar) {
  const std::int64_t bir = static_cast<std::int64_t>(depo::test::ornek_ileti(1, 2000).dump().size());
  Secenekler s;
  s.govde_siniri = bir + bir / 2;
  auto d = ac(AYSE, s);
  ASSERT_TRUE(d->liste_yaz("INBOX", Json::array({ozet(1, "bir"), ozet(2, "iki")})));
  Json a = depo::test::ornek_ileti(1, 2000), b = depo::test::ornek_ileti(2, 2000);
  a["body"] = std::string(2000, ' ') + "zeytinyağı";
  b["body"] = std::string(2000, ' ') + "kestane";
  ASSERT_TRUE(d->ileti_yaz("INBOX", a));
  EXPECT_EQ(d->ara("INBOX", "zeytinyağı").size(), 1u);
  ASSERT_TRUE(d->ileti_yaz("INBOX", b));  // pushes the first out
  EXPECT_TRUE(d->ara("INBOX", "zeytinyağı").empty());
  EXPECT_EQ(d->ara("INBOX", "kestane").size(), 1u);
}

TEST_F(DepoTesti, IkiHesapBirbiriniGormez) {
  auto a = ac(AYSE);
  auto c = ac(CAN);
  ASSERT_NE(a->yol(), c->yol());
  ASSERT_TRUE(a->liste_yaz("INBOX", Json::array({ozet(1, "Ayşe'nin gizli işi")})));
  ASSERT_TRUE(a->ileti_yaz("INBOX", depo::test::ornek_ileti(1, 100)));
  ASSERT_TRUE(a->kayit_yaz("ben", Json{{"email", AYSE}}));
  a->islem_ekle(Json{{"islem", "sil"}});
  a->giden_ekle(Json{{"to", CAN}});
  EXPECT_FALSE(c->liste_oku("INBOX"));
  EXPECT_FALSE(c->ileti_oku("INBOX", 1));
  EXPECT_FALSE(c->kayit_oku("ben"));
  EXPECT_TRUE(c->ara("INBOX", "gizli").empty());
  EXPECT_TRUE(c->kisiler().empty());
  EXPECT_TRUE(c->islemler().empty());
  EXPECT_TRUE(c->gidenler().empty());
  // The same account written in another case is the same store.
  auto a2 = ac("  AYSE@Ornek.com.TR");
  EXPECT_EQ(a2->yol(), a->yol());
  EXPECT_EQ(a2->ara("INBOX", "gizli").size(), 1u);
}

// A store an older version named by the account's unnormalized key is
// found under the new name, with its contents; sign-out removes both names.
TEST_F(DepoTesti, EskiAnahtarliDosyaTasinir) {
  const char* AYSUN = "Ays\u0327e@ornek.com.tr";  // a decomposed ş
  fs::create_directories(dizin);
  const fs::path eski = _eski_depo_yolu(dizin, AYSUN);
  ASSERT_NE(eski, depo_yolu(dizin, AYSUN));
  {
    auto d = ac(AYSE);
    ASSERT_TRUE(d->liste_yaz("INBOX", Json::array({ozet(1, "Eski dosyadaki ileti")})));
    kapat(d);
  }
  for (const char* ek : {"", "-wal", "-shm"})
    if (fs::exists(depo_yolu(dizin, AYSE).string() + ek))
      fs::rename(depo_yolu(dizin, AYSE).string() + ek, eski.string() + ek);
  auto d = ac(AYSUN);  // the address as the settings file kept it
  EXPECT_EQ(d->yol(), depo_yolu(dizin, "ayşe@ornek.com.tr"));
  EXPECT_TRUE(d->kenara_alinan().empty());
  ASSERT_TRUE(d->liste_oku("INBOX"));
  EXPECT_EQ(d->liste_oku("INBOX")->size(), 1u);
  EXPECT_FALSE(fs::exists(eski));
  yaz(eski, "eski bir kopya");
  bool bitti = false;
  d->is([](Depo& x) { x.kapat_ve_sil(); }, [&] { bitti = true; });
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return bitti; }));
  EXPECT_FALSE(fs::exists(eski));
  EXPECT_FALSE(fs::exists(depo_yolu(dizin, AYSUN)));
}

TEST_F(DepoTesti, CikistaDosyalarSilinir) {
  // A copy moved aside earlier is the account's mail too.
  fs::create_directories(dizin);
  const fs::path yol = depo_yolu(dizin, AYSE);
  yaz(yol, std::string(3000, 'z'));
  auto a = ac(AYSE);
  auto c = ac(CAN);
  ASSERT_FALSE(a->kenara_alinan().empty());
  ASSERT_TRUE(a->liste_yaz("INBOX", Json::array({ozet(1, "bir")})));
  ASSERT_TRUE(c->liste_yaz("INBOX", Json::array({ozet(1, "bir")})));
  int bildirim = 0;
  a->yazamayinca([&] { ++bildirim; });
  bool bitti = false;
  a->is([](Depo& d) { d.kapat_ve_sil(); }, [&] { bitti = true; });
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return bitti; }));
  const std::string ad = yol.filename().string();
  for (const auto& g : fs::directory_iterator(dizin))
    EXPECT_EQ(g.path().filename().string().find(ad.substr(0, 64)), std::string::npos) << g.path();
  EXPECT_FALSE(a->acik());
  // Nothing is written again, and that is no refusal of the disk.
  EXPECT_FALSE(a->liste_yaz("INBOX", Json::array({ozet(2, "iki")})));
  EXPECT_FALSE(fs::exists(yol));
  bool sonra = false;
  a->is([](Depo&) {}, [&] { sonra = true; });
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return sonra; }));
  EXPECT_EQ(bildirim, 0);
  // The other account keeps its store.
  EXPECT_EQ(c->liste_oku("INBOX")->size(), 1u);
  EXPECT_TRUE(fs::exists(c->yol()));
  // Removing a store that is not there, or a folder that is not there.
  EXPECT_NO_THROW(Depo::sil(AYSE, dizin));
  EXPECT_NO_THROW(Depo::sil(AYSE, kok / "yok"));
}

const metin::Kisi* kisi(const std::vector<metin::Kisi>& v, const std::string& adres) {
  for (const auto& k : v)
    if (hesap_anahtari(k.adres) == hesap_anahtari(adres)) return &k;
  return nullptr;
}

TEST_F(DepoTesti, TanidiklarBirKezSayilir) {
  auto d = ac();
  Json gelen = Json::array({ozet(1, "a", "Ayşe Yılmaz <ayse@ornek.com.tr>"), ozet(2, "b", "ayse@ornek.com.tr"),
                            ozet(3, "c", "Bora <bora@ornek.com.tr>"), ozet(4, "d", "bozuk adres")});
  gelen[0]["date"] = "Sat, 2 Jan 2027 10:00:00 +0000";
  gelen[1]["date"] = "Fri, 1 Jan 2027 10:00:00 +0000";
  ASSERT_TRUE(d->liste_yaz("INBOX", gelen));
  ASSERT_TRUE(d->liste_yaz("INBOX", gelen));  // the refresh counts nothing again
  // Starred copies, drafts and junk say nothing of whom the user knows.
  ASSERT_TRUE(d->liste_yaz("STARRED", gelen));
  ASSERT_TRUE(d->liste_yaz("Junk", Json::array({ozet(9, "x", "spam@kotu.example")})));
  Json taslak = ozet(10, "t");
  taslak["to"] = "taslak@ornek.com.tr";
  ASSERT_TRUE(d->liste_yaz("Drafts", Json::array({taslak})));

  Json giden = ozet(20, "Toplantı", "Ben <ben@ornek.com.tr>");
  giden["to"] = "Ayşe Y. <AYSE@ornek.com.tr>, can@ornek.com.tr";
  giden["date"] = "Thu, 31 Dec 2026 09:00:00 +0000";
  ASSERT_TRUE(d->liste_yaz("Sent", Json::array({giden})));
  // Its full record adds the copies, once.
  Json tam = giden;
  tam["cc"] = "Deniz <deniz@ornek.com.tr>";
  ASSERT_TRUE(d->ileti_yaz("Sent", tam));
  ASSERT_TRUE(d->ileti_yaz("Sent", tam));

  auto k = d->kisiler();
  EXPECT_EQ(k.size(), 4u);
  EXPECT_FALSE(kisi(k, "spam@kotu.example"));
  EXPECT_FALSE(kisi(k, "taslak@ornek.com.tr"));
  const auto* ayse = kisi(k, "ayse@ornek.com.tr");
  ASSERT_TRUE(ayse);
  EXPECT_EQ(ayse->gelen, 2);
  EXPECT_EQ(ayse->yazilan, 1);
  EXPECT_EQ(ayse->son_gelen, 1798884000);    // 2 Jan 2027 10:00 UTC
  EXPECT_EQ(ayse->son_yazilan, 1798707600);  // 31 Dec 2026 09:00 UTC
  EXPECT_EQ(ayse->ad, "Ayşe Yılmaz");        // the name of the newest message
  const auto* bora = kisi(k, "bora@ornek.com.tr");
  ASSERT_TRUE(bora);
  EXPECT_EQ(bora->gelen, 1);
  EXPECT_EQ(bora->yazilan, 0);
  ASSERT_TRUE(kisi(k, "can@ornek.com.tr"));
  EXPECT_EQ(kisi(k, "can@ornek.com.tr")->yazilan, 1);
  ASSERT_TRUE(kisi(k, "deniz@ornek.com.tr"));
  EXPECT_EQ(kisi(k, "deniz@ornek.com.tr")->yazilan, 1);
  EXPECT_EQ(kisi(k, "deniz@ornek.com.tr")->ad, "Deniz");
}

// Now as a mail's date writes it, in UTC.
std::string simdiki_tarih() {
  static const char* const AY[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  GDateTime* t = g_date_time_new_now_utc();
  char s[64];
  std::snprintf(s, sizeof s, "%02d %s %04d %02d:%02d:%02d +0000", g_date_time_get_day_of_month(t),
                AY[g_date_time_get_month(t) - 1], g_date_time_get_year(t), g_date_time_get_hour(t),
                g_date_time_get_minute(t), g_date_time_get_second(t));
  g_date_time_unref(t);
  return s;
}

// A mail dated far ahead keeps neither its sender's name nor the first
// place: its date counts as now, also in a store an older version wrote.
TEST_F(DepoTesti, IleriTarihliIletiKisiyiSabitlemez) {
  const std::int64_t once = g_get_real_time() / G_USEC_PER_SEC;
  auto d = ac();
  Json sahte = ozet(1, "Acil", "Sahte Ad <patron@ornek.com.tr>");
  sahte["date"] = "Fri, 31 Dec 9999 23:59:00 +0000";
  ASSERT_TRUE(d->liste_yaz("INBOX", Json::array({sahte})));
  const auto* p = kisi(d->kisiler(), "patron@ornek.com.tr");
  ASSERT_TRUE(p);
  EXPECT_GE(p->son_gelen, once);
  EXPECT_LE(p->son_gelen, g_get_real_time() / G_USEC_PER_SEC);
  Json gercek = ozet(2, "Toplantı", "Gerçek Ad <patron@ornek.com.tr>");
  gercek["date"] = simdiki_tarih();
  ASSERT_TRUE(d->liste_yaz("INBOX", Json::array({gercek, sahte})));
  auto k = d->kisiler();
  ASSERT_TRUE(kisi(k, "patron@ornek.com.tr"));
  EXPECT_EQ(kisi(k, "patron@ornek.com.tr")->ad, "Gerçek Ad");

  // A row as an older version stored it, with the mail's own date.
  kapat(d);
  sql(depo_yolu(dizin, AYSE),
      "INSERT INTO kisiler(anahtar, ad, adres, gelen, son_gelen)"
      " VALUES('bora@ornek.com.tr', 'Sahte Bora', 'bora@ornek.com.tr', 1, 253402300740)");
  d = ac();
  EXPECT_EQ(kisi(d->kisiler(), "bora@ornek.com.tr")->son_gelen, 0);  // no time at all
  Json bora = ozet(3, "Selam", "Bora Can <bora@ornek.com.tr>");
  bora["date"] = simdiki_tarih();
  ASSERT_TRUE(d->liste_yaz("INBOX", Json::array({bora})));
  EXPECT_EQ(kisi(d->kisiler(), "bora@ornek.com.tr")->ad, "Bora Can");
}

TEST_F(DepoTesti, GonderilenIletininKopyasiIkinciKezSayilmaz) {
  auto d = ac();
  const Json gonderilen = {{"to", "Can <can@ornek.com.tr>"},
                           {"cc", "deniz@ornek.com.tr"},
                           {"bcc", "gizli@ornek.com.tr"},
                           {"subject", "Rapor"},
                           {"body", "ekte"}};
  ASSERT_TRUE(d->gonderildi(gonderilen));
  auto k = d->kisiler();
  ASSERT_EQ(k.size(), 3u);
  for (const auto& x : k) {
    EXPECT_EQ(x.yazilan, 1) << x.adres;
    EXPECT_GT(x.son_yazilan, 0) << x.adres;
  }
  // The copy the service lists in the sent folder, and its full record.
  Json kopya = ozet(30, "Rapor", "ben@ornek.com.tr");
  kopya["to"] = "can@ornek.com.tr";
  ASSERT_TRUE(d->liste_yaz("Sent", Json::array({kopya})));
  Json tam = kopya;
  tam["cc"] = "deniz@ornek.com.tr";
  ASSERT_TRUE(d->ileti_yaz("Sent", tam));
  // Another message of the same subject to the same person counts.
  Json baska = ozet(31, "Rapor", "ben@ornek.com.tr");
  baska["to"] = "can@ornek.com.tr";
  ASSERT_TRUE(d->liste_yaz("Sent", Json::array({kopya, baska})));
  k = d->kisiler();
  EXPECT_EQ(kisi(k, "can@ornek.com.tr")->yazilan, 2);
  EXPECT_EQ(kisi(k, "deniz@ornek.com.tr")->yazilan, 1);
  EXPECT_EQ(kisi(k, "gizli@ornek.com.tr")->yazilan, 1);
}

TEST_F(DepoTesti, BekleyenlerVeGidenlerSirayla) {
  {
    auto d = ac();
    const auto a = d->islem_ekle(Json{{"islem", "sil"}, {"ids", {1}}});
    const auto b = d->islem_ekle(Json{{"islem", "yildiz"}, {"ids", {"2"}}});
    const auto c = d->islem_ekle(Json{{"islem", "arsivle"}, {"ids", {3}}});
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    d->islem_sil(b);
    const auto g1 = d->giden_ekle(Json{{"to", CAN}, {"durum", "bekliyor"}});
    const auto g2 = d->giden_ekle(Json{{"to", AYSE}, {"durum", "bekliyor"}});
    d->giden_guncelle(g1, Json{{"to", CAN}, {"durum", "gitmis olabilir"}});
    d->giden_sil(g2);
    // A deleted one's number is not given again.
    EXPECT_GT(d->islem_ekle(Json{{"islem", "okunmadi"}}), c);
    kapat(d);
  }
  auto d = ac();  // they survive reopening
  auto b = d->islemler();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].second, (Json{{"islem", "sil"}, {"ids", {1}}}));
  EXPECT_EQ(b[1].second, (Json{{"islem", "arsivle"}, {"ids", {3}}}));
  EXPECT_EQ(b[2].second, (Json{{"islem", "okunmadi"}}));
  auto g = d->gidenler();
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0].second, (Json{{"to", CAN}, {"durum", "gitmis olabilir"}}));
}

TEST_F(DepoTesti, IslerAnaDongudeSiraylaTeslimEdilir) {
  auto d = ac();
  std::vector<int> sira;
  const auto ana = std::this_thread::get_id();
  std::thread::id is_parcacigi;
  for (int i = 0; i < 20; ++i)
    d->is(
        [i, &is_parcacigi](Depo& x) {
          is_parcacigi = std::this_thread::get_id();
          x.kayit_yaz("sayac", Json(i));
          return x.kayit_oku("sayac").value_or(Json()).get<int>();
        },
        [&, i](int okunan) {
          EXPECT_EQ(std::this_thread::get_id(), ana);
          EXPECT_EQ(okunan, i);  // one after the other: nothing in between
          sira.push_back(i);
        });
  EXPECT_TRUE(sira.empty());  // never inside the call
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return sira.size() == 20; }));
  EXPECT_TRUE(std::is_sorted(sira.begin(), sira.end()));
  EXPECT_NE(is_parcacigi, ana);

  // A failure reaches fail with its text.
  std::string hata;
  yaz(kok / "engel", "x");
  Secenekler s;
  s.dizin = kok / "engel" / "depo";
  auto kapali = ac(AYSE, s);
  kapali->is(
      [](Depo& x) {
        return x.giden_ekle(Json{{"to", CAN}});
      },
      [](std::int64_t) { ADD_FAILURE(); }, [&](const api::Hata& h) { hata = h.mesaj; });
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return !hata.empty(); }));
  EXPECT_EQ(hata, "Yerel depoya yazılamadı.");
}

TEST_F(DepoTesti, SonSahibiIsOlanDepoKapanir) {
  // The task's own capture is the last owner: the store closes on its own
  // thread, and the result still comes.
  bool geldi = false;
  fs::path yol;
  auto kayit = std::make_shared<vardelin::test::IzKaydi>();
  {
    auto d = ac();
    yol = d->yol();
    // Never called; released on the interface thread all the same.
    d->yazamayinca([izci = vardelin::test::Izci(kayit)] { izci.cagrildi(); });
    d->is([](Depo& x) { return x.liste_yaz("INBOX", Json::array({depo::test::ornek_ozet(1)})); },
          [&](bool yazildi) { geldi = yazildi; });
  }
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return geldi; }));
  // Closed: its WAL was folded into the file and removed.
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return !fs::exists(yol.string() + "-wal"); }));
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return kayit->hepsi_gitti(); }));
  EXPECT_EQ(kayit->yabanci_sayisi(), 0u);
  EXPECT_EQ(kayit->cagri.load(), 0);
  auto d = ac();
  EXPECT_EQ(d->liste_oku("INBOX")->size(), 1u);
}

}  // namespace

// The senders whose mail opens in its original layout: one address however
// it is written, kept across a restart, taken back by unsetting, and gone
// with the account's store at sign-out.
TEST_F(DepoTesti, OzgunGonderenlerKalirVeCikistaGider) {
  {
    auto d = ac();
    EXPECT_TRUE(d->ozgun_gonderenler().empty());
    d->ozgun_gonderen_yaz(" Bulten@Ornek.com.tr", true);
    d->ozgun_gonderen_yaz("bulten@ornek.com.tr", true);
    d->ozgun_gonderen_yaz("haber@ornek.com.tr", true);
    d->ozgun_gonderen_yaz("haber@ornek.com.tr", false);
    d->ozgun_gonderen_yaz("", true);
    kapat(d);
  }
  auto d = ac();
  EXPECT_EQ(d->ozgun_gonderenler(), std::vector<std::string>{"bulten@ornek.com.tr"});
  bool bitti = false;
  d->is([](Depo& k) { k.kapat_ve_sil(); }, [&] { bitti = true; });
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return bitti; }));
  EXPECT_THROW(d->ozgun_gonderen_yaz("bulten@ornek.com.tr", true), DepoHatasi);
  kapat(d);
  auto yeni = ac();
  EXPECT_TRUE(yeni->ozgun_gonderenler().empty());
}
