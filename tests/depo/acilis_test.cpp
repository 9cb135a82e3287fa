// Opening a store: a fresh one, the files that are not a store of ours
// (moved aside, never deleted), a disk or folder that refuses writes, and
// stores written by earlier schema versions.
#include <glib.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/depo/ortak.hpp"
#include "tests/ortak/dongu.hpp"

namespace {

using namespace vardelin;
using namespace vardelin::depo;
using namespace vardelin::depo::deneme;

TEST_F(DepoTesti, YeniDepoSahibineOzelVeWal) {
  auto d = ac();
  ASSERT_TRUE(d->acik());
  EXPECT_EQ(d->yol().parent_path(), dizin);
  ASSERT_TRUE(d->liste_yaz("INBOX", Json::array({depo::test::ornek_ozet(1)})));
  EXPECT_EQ(izinler(dizin), 0700u);
  EXPECT_EQ(izinler(d->yol()), 0600u);
  // The WAL file exists while the store is open and takes the file's mode.
  const fs::path wal = d->yol().string() + "-wal";
  ASSERT_TRUE(fs::exists(wal));
  EXPECT_EQ(izinler(wal), 0600u);
  EXPECT_EQ(sql_deger(d->yol(), "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(sql_deger(d->yol(), "PRAGMA user_version"), std::to_string(SURUM()));
  EXPECT_FALSE(d->yazamiyor());
  EXPECT_TRUE(d->kenara_alinan().empty());
}

TEST_F(DepoTesti, VarOlanKlasorVeDosyaSahibineOzelOlur) {
  fs::create_directories(dizin);
  fs::permissions(dizin, fs::perms(0755));
  const fs::path yol = depo_yolu(dizin, AYSE);
  yaz(yol, "");
  fs::permissions(yol, fs::perms(0644));
  auto d = ac();
  ASSERT_TRUE(d->acik());
  EXPECT_EQ(izinler(dizin), 0700u);
  EXPECT_EQ(izinler(yol), 0600u);
}

TEST_F(DepoTesti, KapatipAcincaIcerikKalir) {
  std::int64_t boyut = 0;
  {
    auto d = ac();
    depo::test::doldur(*d, "INBOX", 20, 3000);
    ASSERT_TRUE(d->kayit_yaz("ben", Json{{"email", AYSE}}));
    boyut = d->govde_boyutu();
    ASSERT_GT(boyut, 20 * 3000);
    kapat(d);
  }
  auto d = ac();
  EXPECT_TRUE(d->kenara_alinan().empty());
  ASSERT_TRUE(d->liste_oku("INBOX"));
  EXPECT_EQ(d->liste_oku("INBOX")->size(), 20u);
  EXPECT_EQ(d->govde_boyutu(), boyut);
  EXPECT_EQ(d->kayit_oku("ben"), (Json{{"email", AYSE}}));
}

// Each way a file can fail to be a store of ours. The file is made with
// the account's name in the store's folder; opening moves it aside intact
// and starts a fresh store.
struct BozukDosya {
  const char* ad;
  std::function<void(DepoTesti&, const fs::path&)> hazirla;
  bool klasor = false;  // a folder stands in the file's place
};

void dolu_depo(DepoTesti& t, const fs::path& yol, const std::function<void(Depo&)>& doldur) {
  Secenekler s;
  s.dizin = yol.parent_path();
  s.govde_siniri = GOVDE_SINIRI;
  auto d = Depo::ac(AYSE, s);
  ASSERT_TRUE(d->acik());
  doldur(*d);
  kapat(d);
  (void)t;
}

const std::vector<BozukDosya>& bozuk_dosyalar() {
  static const std::vector<BozukDosya> v = {
      {"not a database",
       [](DepoTesti&, const fs::path& yol) {
         std::string s;
         for (int i = 0; i < 400; ++i) s += "Bu bir veritabanı değil. ";
         yaz(yol, s);
       }},
      {"an empty database header with garbage after it",
       [](DepoTesti&, const fs::path& yol) {
         yaz(yol, std::string("SQLite format 3\0", 16) + std::string(5000, 'x'));
       }},
      {"damaged pages",
       [](DepoTesti& t, const fs::path& yol) {
         dolu_depo(t, yol, [](Depo& d) { depo::test::doldur(d, "INBOX", 400, 1500); });
         // Past the header and the schema: table pages overwritten.
         std::string b = oku(yol);
         ASSERT_GT(b.size(), 200'000u);
         for (std::size_t i = b.size() / 3; i < b.size() / 3 + 64 * 1024; ++i) b[i] = static_cast<char>(i * 37);
         yaz(yol, b);
       }},
      {"from a newer version",
       [](DepoTesti& t, const fs::path& yol) {
         dolu_depo(t, yol, [](Depo& d) { depo::test::doldur(d, "INBOX", 5); });
         sql(yol, "PRAGMA user_version = " + std::to_string(SURUM() + 1));
       }},
      {"another program's database claiming this version",
       [](DepoTesti&, const fs::path& yol) {
         sql(yol,
             "CREATE TABLE notlar(metin TEXT); INSERT INTO notlar VALUES('baskasinin');"
             "PRAGMA user_version = " +
                 std::to_string(SURUM()));
       }},
      {"another program's database without a version",
       [](DepoTesti&, const fs::path& yol) { sql(yol, "CREATE TABLE listeler(x); INSERT INTO listeler VALUES(1);"); }},
      {"a folder in its place",
       [](DepoTesti&, const fs::path& yol) {
         fs::create_directories(yol);
         yaz(yol / "icinde", "korunur");
       },
       true},
  };
  return v;
}

TEST_F(DepoTesti, DepoOlmayanDosyaKenaraAlinir) {
  for (const auto& b : bozuk_dosyalar()) {
    SCOPED_TRACE(b.ad);
    fs::remove_all(dizin);
    fs::create_directories(dizin);
    const fs::path yol = depo_yolu(dizin, AYSE);
    b.hazirla(*this, yol);
    const std::string once = b.klasor ? oku(yol / "icinde") : oku(yol);
    auto d = ac();
    // Damaged pages are found by the check that runs first on the store's
    // thread: a task given now comes after it.
    bool denetlendi = false;
    d->is([](Depo&) {}, [&] { denetlendi = true; });
    ASSERT_TRUE(vardelin::test::bekle_ki([&] { return denetlendi; }));
    ASSERT_TRUE(d->acik());
    EXPECT_FALSE(d->yazamiyor());
    // Moved beside it, whole, under a name that says so.
    const fs::path kenar = d->kenara_alinan();
    ASSERT_FALSE(kenar.empty());
    EXPECT_EQ(kenar.parent_path(), dizin);
    EXPECT_EQ(kenar.filename().string().rfind(yol.filename().string() + ".bozuk-", 0), 0u) << kenar;
    // Not one byte changed (compared whole, not printed).
    EXPECT_TRUE((b.klasor ? oku(kenar / "icinde") : oku(kenar)) == once);
    // The fresh store holds nothing of the old one and works.
    EXPECT_FALSE(d->liste_oku("INBOX"));
    ASSERT_TRUE(d->liste_yaz("INBOX", Json::array({depo::test::ornek_ozet(3)})));
    EXPECT_EQ(d->liste_oku("INBOX")->size(), 1u);
    EXPECT_EQ(d->ara("INBOX", depo::test::ornek_ozet(3)["subject"].get<std::string>()).size(), 1u);
  }
}

TEST_F(DepoTesti, IkinciKezBozulanEskisininUstuneYazmaz) {
  const fs::path yol = depo_yolu(dizin, AYSE);
  fs::create_directories(dizin);
  yaz(yol, std::string(3000, 'a'));
  auto d = ac();
  const fs::path ilk = d->kenara_alinan();
  kapat(d);
  yaz(yol, std::string(3000, 'b'));
  d = ac();
  const fs::path ikinci = d->kenara_alinan();
  ASSERT_FALSE(ilk.empty());
  ASSERT_FALSE(ikinci.empty());
  EXPECT_NE(ilk, ikinci);
  EXPECT_EQ(oku(ilk), std::string(3000, 'a'));
  EXPECT_EQ(oku(ikinci), std::string(3000, 'b'));
}

// A "disk" that fills up: SQLite's page limit makes every write beyond it
// fail with SQLITE_FULL, as a full disk does (the tests run as root, so a
// read-only folder would not refuse them).
TEST_F(DepoTesti, DoluDiskBirKezBildirilir) {
  Secenekler s;
  s.en_cok_sayfa = 60;
  auto d = ac(AYSE, s);
  ASSERT_TRUE(d->acik());
  int bildirim = 0;
  d->yazamayinca([&] { ++bildirim; });
  ASSERT_TRUE(d->liste_yaz("Sent", Json::array({depo::test::ornek_ozet(1)})));
  ASSERT_TRUE(d->kayit_yaz("ben", Json{{"email", AYSE}}));

  Json buyuk = Json::array();
  for (std::size_t i = 0; i < 3000; ++i) buyuk.push_back(depo::test::ornek_ozet(i));
  EXPECT_FALSE(d->liste_yaz("INBOX", buyuk));
  EXPECT_TRUE(d->yazamiyor());
  EXPECT_EQ(bildirim, 0);  // never inside the call
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return bildirim == 1; }));

  // Later refusals, from the store's thread too, say nothing more.
  EXPECT_FALSE(d->ileti_yaz("INBOX", depo::test::ornek_ileti(1, 400'000)));
  EXPECT_THROW(d->giden_ekle(Json{{"to", CAN}, {"body", std::string(400'000, 'x')}}), DepoHatasi);
  bool bitti = false;
  d->is([buyuk](Depo& x) { return x.liste_yaz("INBOX", buyuk); },
        [&](bool yazildi) {
          EXPECT_FALSE(yazildi);
          bitti = true;
        });
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return bitti; }));
  // A delivery queued behind the last refusal has come: nothing more came.
  bool sonra = false;
  d->is([](Depo&) {}, [&] { sonra = true; });
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return sonra; }));
  EXPECT_EQ(bildirim, 1);

  // What was stored before stays readable; the refused listing left nothing.
  EXPECT_EQ(d->liste_oku("Sent")->size(), 1u);
  EXPECT_EQ(d->kayit_oku("ben"), (Json{{"email", AYSE}}));
  EXPECT_FALSE(d->liste_oku("INBOX"));
  EXPECT_TRUE(d->gidenler().empty());
  // Small writes that still fit go on working.
  EXPECT_TRUE(d->kayit_yaz("kota", Json{{"used", 1}}));
}

TEST_F(DepoTesti, YazilamayanKlasorDeposuzCalisir) {
  // The data folder's place is taken by a file: the folder cannot be made
  // (as root, a folder without write permission would still be written).
  yaz(kok / "dosya", "x");
  Secenekler s;
  s.dizin = kok / "dosya" / "depo";
  auto d = ac(AYSE, s);
  EXPECT_FALSE(d->acik());
  EXPECT_TRUE(d->yazamiyor());
  int bildirim = 0;
  d->yazamayinca([&] { ++bildirim; });
  EXPECT_EQ(bildirim, 0);
  EXPECT_FALSE(d->liste_yaz("INBOX", Json::array({depo::test::ornek_ozet(1)})));
  EXPECT_FALSE(d->liste_oku("INBOX"));
  EXPECT_FALSE(d->ileti_oku("INBOX", 1));
  EXPECT_TRUE(d->ara("INBOX", "toplantı").empty());
  EXPECT_THROW(d->islem_ekle(Json{{"islem", "sil"}}), DepoHatasi);
  bool teslim = false;
  d->is([](Depo& x) { return x.liste_oku("INBOX").has_value(); },
        [&](bool var) {
          EXPECT_FALSE(var);
          teslim = true;
        });
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return teslim; }));
  EXPECT_EQ(bildirim, 1);
}

// A link in the file's place is never followed: its target keeps its mode
// and its bytes, and the store keeps nothing rather than write through it.
TEST_F(DepoTesti, DosyaYerindekiBagIzlenmez) {
  fs::create_directories(dizin);
  const fs::path hedef = kok / "gizli_anahtar";
  yaz(hedef, "-----BEGIN OPENSSH PRIVATE KEY-----\n");
  fs::permissions(hedef, fs::perms(0644));
  for (const fs::path& bag : {hedef, kok / "yok"}) {  // a target that exists, and one the link would create
    SCOPED_TRACE(bag.string());
    const fs::path yol = depo_yolu(dizin, AYSE);
    fs::remove(yol);
    fs::create_symlink(bag, yol);
    auto d = ac();
    EXPECT_FALSE(d->acik());
    EXPECT_TRUE(d->yazamiyor());
    EXPECT_FALSE(d->liste_yaz("INBOX", Json::array({depo::test::ornek_ozet(1)})));
    kapat(d);
    EXPECT_TRUE(fs::is_symlink(yol));
    EXPECT_EQ(oku(hedef), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    EXPECT_EQ(izinler(hedef), 0644u);
    EXPECT_FALSE(fs::exists(kok / "yok"));
  }
}

// A store written by each earlier schema version opens with its contents,
// brought up to the current one: rows made the way version 1 made them.
TEST_F(DepoTesti, EskiSurumlerIleriTasinir) {
  for (int surum = 1; surum < SURUM(); ++surum) {
    SCOPED_TRACE("version " + std::to_string(surum));
    fs::remove_all(dizin);
    fs::create_directories(dizin);
    const fs::path yol = depo_yolu(dizin, AYSE);
    depo::test::eski_surum_yap(yol, surum);
    Json ozet = depo::test::ornek_ozet(4);
    ozet["subject"] = "Çiçek siparişi";
    Json ileti = depo::test::ornek_ileti(4, 0);
    ileti["subject"] = ozet["subject"];
    ileti["body"] = "Yarın IĞDIR üzerinden gelecek.";
    const std::string ozet_sql = ozet.dump(), ileti_sql = ileti.dump();
    sql(yol,
        "INSERT INTO klasorler VALUES('INBOX', 1);"
        "INSERT INTO listeler(klasor, sira, kimlik, ozet) VALUES('INBOX', 0, '4', '" +
            ozet_sql +
            "');"
            "INSERT INTO iletiler VALUES('INBOX', '4', '" +
            ileti_sql + "', " + std::to_string(ileti_sql.size()) +
            ", 1);"
            "INSERT INTO kayitlar VALUES('ben', '{\"email\":\"ayse@ornek.com.tr\"}');");
    if (surum >= 2)  // that version indexed what it stored
      sql(yol,
          "INSERT INTO arama(rowid, ozet, govde) SELECT satir, 'ciçek siparişi', 'yarin iğdir uzerinden'"
          " FROM listeler");
    auto d = ac();
    ASSERT_TRUE(d->acik());
    EXPECT_TRUE(d->kenara_alinan().empty());
    EXPECT_EQ(sql_deger(yol, "PRAGMA user_version"), std::to_string(SURUM()));
    ASSERT_TRUE(d->liste_oku("INBOX"));
    EXPECT_EQ(*d->liste_oku("INBOX"), Json::array({ozet}));
    EXPECT_EQ(d->ileti_oku("INBOX", 4), ileti);
    EXPECT_EQ(d->kayit_oku("ben"), (Json{{"email", AYSE}}));
    EXPECT_EQ(d->govde_boyutu(), static_cast<std::int64_t>(ileti_sql.size()));
    EXPECT_EQ(d->ara("INBOX", "ığdır").size(), 1u);
    EXPECT_EQ(d->ara("INBOX", "ÇİÇEK").size(), 1u);
    if (surum < 3) {  // gathered by the migration
      auto k = d->kisiler();
      ASSERT_EQ(k.size(), 1u);
      EXPECT_EQ(k[0].adres, "kisi4@ornek.com.tr");
      EXPECT_EQ(k[0].gelen, 1);
    }
    EXPECT_GT(d->islem_ekle(Json{{"islem", "sil"}}), 0);
  }
}

TEST(DepoDizini, OrtamdanHerCagrida) {
  const char* eski_xdg = std::getenv("XDG_DATA_HOME");
  const std::string eski = eski_xdg ? eski_xdg : "";
  const std::string ev = std::getenv("HOME") ? std::getenv("HOME") : "";
  struct D {
    const char* xdg;  // null: unset
    fs::path beklenen;
  };
  const std::vector<D> durumlar = {
      {"/veri/bir", "/veri/bir/vardelin/depo"},
      {"/veri/iki", "/veri/iki/vardelin/depo"},
      {nullptr, fs::path(ev) / ".local/share/vardelin/depo"},
      {"", fs::path(ev) / ".local/share/vardelin/depo"},
      {"goreli/yol", fs::path(ev) / ".local/share/vardelin/depo"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.xdg ? d.xdg : "(unset)");
    if (d.xdg)
      ::setenv("XDG_DATA_HOME", d.xdg, 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(depo_dizini(), d.beklenen);
  }
  if (eski_xdg)
    ::setenv("XDG_DATA_HOME", eski.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace

namespace {

using namespace vardelin;
using namespace vardelin::depo;
using namespace vardelin::depo::deneme;

// Opened on the store's own thread: calls made before the opening is done,
// blocking ones from another thread and tasks alike, find the store open.
TEST_F(DepoTesti, ArkadaAcilanDepoyuBekleyenlerAcikBulur) {
  fs::create_directories(dizin);
  yaz(depo_yolu(dizin, AYSE), std::string(3000, 'q'));  // moved aside by the opening
  Secenekler s;
  s.dizin = dizin;
  s.govde_siniri = GOVDE_SINIRI;
  auto d = Depo::ac_arkada(AYSE, s);
  bool yazildi = false;
  d->is([](Depo& x) { return x.liste_yaz("INBOX", Json::array({depo::test::ornek_ozet(1)})); },
        [&](bool b) { yazildi = b; });
  EXPECT_TRUE(d->kayit_yaz("ben", Json{{"email", AYSE}}));
  EXPECT_TRUE(d->acik());
  EXPECT_FALSE(d->kenara_alinan().empty());
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return yazildi; }));
  EXPECT_FALSE(d->yazamiyor());
  EXPECT_EQ(d->liste_oku("INBOX")->size(), 1u);

  // A folder that cannot be made: refused once the opening has run.
  yaz(kok / "dosya", "x");
  s.dizin = kok / "dosya" / "depo";
  auto r = Depo::ac_arkada(AYSE, s);
  int bildirim = 0;
  r->yazamayinca([&] { ++bildirim; });
  ASSERT_TRUE(vardelin::test::bekle_ki([&] { return bildirim == 1; }));
  EXPECT_FALSE(r->acik());
  EXPECT_FALSE(r->liste_yaz("INBOX", Json::array()));
}

}  // namespace
