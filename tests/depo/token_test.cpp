// The store never holds a token or a password: a session's worth of real
// answers from the stand-in service stored the way the client stores them,
// then the bytes of every file of the store searched for the secrets.
#include <string>
#include <vector>

#include "tests/api/ortam.hpp"
#include "tests/depo/ortak.hpp"
#include "vardelin_masaustu/api/kayit.hpp"

namespace {

using namespace vardelin;
using namespace vardelin::depo;
using namespace vardelin::depo::deneme;
using api::test_ortam::DEMO;
using api::test_ortam::DEMO_SIFRE;

class TokenTesti : public api::test_ortam::SunucuTesti {
 protected:
  void SetUp() override {
    SunucuTesti::SetUp();
    std::string sablon = (fs::temp_directory_path() / "vardelin-depo.XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(sablon.data()));
    kok = sablon;
  }
  void TearDown() override {
    std::error_code e;
    fs::remove_all(kok, e);
    SunucuTesti::TearDown();
  }
  fs::path kok;
};

TEST_F(TokenTesti, DepoDosyalarindaSirYok) {
  auto a = std::make_shared<api::Api>(adres, std::nullopt);
  const Json giris = a->giris(DEMO, DEMO_SIFRE);
  Secenekler s;
  s.dizin = kok;
  s.govde_siniri = GOVDE_SINIRI;
  auto d = Depo::ac(DEMO, s);
  ASSERT_TRUE(d->acik());
  ASSERT_TRUE(d->kayit_yaz("ben", a->ben()));
  ASSERT_TRUE(d->kayit_yaz("ayarlar", a->ayarlar()));
  ASSERT_TRUE(d->kayit_yaz("istatistik", a->istatistik()));
  ASSERT_TRUE(d->kayit_yaz("kota", a->kota()));
  std::size_t acilan = 0;
  for (const char* klasor : {"INBOX", "STARRED", "Sent", "Drafts", "Archive", "Junk", "Trash"}) {
    const Json liste = a->mesajlar(klasor);
    ASSERT_TRUE(d->liste_yaz(klasor, liste));
    for (const auto& o : liste) {
      ASSERT_TRUE(d->ileti_yaz(klasor, a->mesaj(klasor, o.at("id"))));
      ++acilan;
    }
  }
  ASSERT_GT(acilan, 0u);
  // A token rotation in the middle of the session.
  a->yenile();
  ASSERT_TRUE(d->liste_yaz("INBOX", a->mesajlar("INBOX")));
  d->gonderildi(Json{{"to", "can@ornek.com.tr"}, {"subject", "Merhaba"}, {"body", "x"}});
  d->giden_ekle(Json{{"to", "can@ornek.com.tr"}, {"subject", "Bekleyen"}, {"body", "y"}});

  std::vector<std::string> sirlar = {DEMO_SIFRE, yazi(giris, "access_token"), yazi(giris, "refresh_token"),
                                     a->erisim().value_or(""), a->yenileme().value_or("")};
  for (const auto& s2 : sirlar) ASSERT_GE(s2.size(), 8u);
  auto ara = [&](const char* ne) {
    std::size_t dosya = 0;
    for (const auto& g : fs::directory_iterator(kok)) {
      ++dosya;
      const std::string b = oku(g.path());
      for (const auto& sir : sirlar) EXPECT_EQ(b.find(sir), std::string::npos) << ne << ": " << g.path();
    }
    EXPECT_GT(dosya, 0u);
  };
  ara("open");  // the database and its WAL while open
  kapat(d);
  ara("closed");
  // The mail itself is there: the search above read the real files.
  EXPECT_NE(oku(depo_yolu(kok, DEMO)).find("SQLite format 3"), std::string::npos);
}

}  // namespace
