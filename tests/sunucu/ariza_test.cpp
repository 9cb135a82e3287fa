// Scripted faults, the request record, connection counting, the raw server
// and HTTPS of the stand-in service.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/sunucu/ortak.hpp"

namespace vardelin::sunucu::test {
namespace {

using Ariza = SunucuTesti;

// Sends three requests that differ in method, headers and body, then compares the record with them
// field by field. The record is cleared after giris(), so the size of 3 and the indexes k[0] to
// k[2] refer to these requests alone.
TEST_F(Ariza, IstekOlduguGibiKaydedilir) {
  auto [token, _] = giris();
  sunucu.istekleri_sil();
  httplib::Client c = istemci();
  c.set_url_encode(false);  // the target goes out byte for byte
  // The target holds a plus sign, an escaped slash and an escaped two-byte letter. Decoding it or
  // encoding it again anywhere on the way would change at least one of them, and the comparison
  // with k[0].hedef would fail.
  const std::string hedef = API + "/mail/search?folder=INBOX&q=a+b%2Fc%C3%A7";
  ASSERT_TRUE(c.Get(hedef, {{"Authorization", "Bearer " + token}, {"X-Deneme-Basligi", "Bir"}}));
  // The blanks after the colons and commas matter: a record that parsed the body and wrote it out
  // again in compact form would not equal this string.
  const std::string govde = R"({"ids": [1042, "a9f3-77"], "folder": "INBOX", "seen": true})";
  ASSERT_TRUE(c.Post(API + "/mail/bulk-read", {{"Authorization", "Bearer " + token}}, govde, "application/json"));
  ASSERT_TRUE(c.Post(API + "/auth/refresh", "", ""));

  auto k = sunucu.istekler();
  ASSERT_EQ(k.size(), 3u);
  EXPECT_EQ(k[0].yontem, "GET");
  EXPECT_EQ(k[0].hedef, hedef);
  EXPECT_EQ(k[0].govde, "");
  // The header was sent as "X-Deneme-Basligi". Looking it up in lower case, and Authorization in
  // capitals, shows that baslik() ignores case, while the any_of below shows that the stored name
  // keeps the case it was sent in.
  EXPECT_EQ(k[0].baslik("x-deneme-basligi"), "Bir");
  EXPECT_EQ(k[0].baslik("AUTHORIZATION"), "Bearer " + token);
  EXPECT_TRUE(std::any_of(k[0].basliklar.begin(), k[0].basliklar.end(),
                          [](const auto& b) { return b.first == "X-Deneme-Basligi"; }));
  EXPECT_FALSE(k[0].baslik_var("REMOTE_ADDR"));

  EXPECT_EQ(k[1].yontem, "POST");
  EXPECT_EQ(k[1].govde, govde);
  EXPECT_EQ(k[1].baslik("Content-Type"), "application/json");

  EXPECT_FALSE(k[2].baslik_var("Authorization"));
  EXPECT_FALSE(k[2].baslik_var("Content-Type"));
  EXPECT_EQ(k[2].baslik("Content-Length"), "0");
  // A header that was not sent reads as an empty string, so baslik() cannot tell absent from
  // empty; baslik_var() can.
  EXPECT_EQ(k[2].baslik("Yok"), "");

  sunucu.istekleri_sil();
  EXPECT_TRUE(sunucu.istekler().empty());
}

// Faults apply to the next requests in the order they were queued, whatever
// the requests are, and each is used up once.
TEST_F(Ariza, SiraliArizalarBirKezUygulanir) {
  sunucu.cevap(503, R"({"detail": "Bakimda"})");
  sunucu.cevap(418, "cay", "text/plain");
  sunucu.json_olmayan();
  // The initialisers run from left to right, so a takes the 503, b the 418 and c the body that is
  // not JSON, while d finds the queue empty. Without a token /me would give 401, so 418 and 200
  // show that a fault replaces the route's own answer.
  Yanit a = get("/yok"), b = get("/me"), c = get("/me"), d = get("/yok");
  EXPECT_EQ(a.status, 503);
  EXPECT_EQ(a.govde, R"({"detail": "Bakimda"})");
  EXPECT_EQ(a.tur, "application/json");
  EXPECT_EQ(b.status, 418);
  EXPECT_EQ(b.govde, "cay");
  EXPECT_EQ(b.tur, "text/plain");
  EXPECT_EQ(c.status, 200);
  EXPECT_FALSE(c.govde.empty());
  // json() yields a discarded value for text it cannot parse instead of throwing. With status 200,
  // the body alone shows that something is wrong.
  EXPECT_TRUE(c.json().is_discarded()) << c.govde;
  EXPECT_EQ(d.status, 404);  // normal again
  EXPECT_EQ(sunucu.istekler().size(), 4u);
}

// A fault for one path waits for a request to it; the others pass it by and
// still take the faults for any request in their order.
TEST_F(Ariza, YolaOzguArizaOnuBekler) {
  sunucu.sadece("/me");
  sunucu.cevap(403, R"({"detail": "Yasak"})");
  sunucu.cevap(503, "{}");
  Yanit a = get("/yok"), b = get("/yok"), c = get("/me"), d = get("/me");
  EXPECT_EQ(a.status, 503);
  EXPECT_EQ(b.status, 404);
  EXPECT_EQ(c.status, 403);
  EXPECT_EQ(c.govde, R"({"detail": "Yasak"})");
  EXPECT_NE(d.status, 403);
}

TEST_F(Ariza, YetkisizErisimIsteyenleriEtkiler) {
  auto [erisim, yenileme] = giris();
  // The count goes from 2 to 1 at the first /me with a token and to 0 at the /me after the
  // refresh. The /me without a token and the refresh leave it alone, so the last /me is served
  // normally.
  sunucu.yetkisiz(2);
  EXPECT_EQ(get("/me").status, 401);  // no bearer: not counted
  EXPECT_EQ(get("/me", erisim).status, 401);
  Yanit yeni = post_govdesiz("/auth/refresh", yenileme);  // not counted
  ASSERT_EQ(yeni.status, 200);
  std::string yeni_erisim = yeni.json()["access_token"];
  // This token was issued a moment ago and is accepted on the next line, so the 401 comes from the
  // fault and not from the token.
  EXPECT_EQ(get("/me", yeni_erisim).status, 401);
  EXPECT_EQ(get("/me", yeni_erisim).status, 200);
}

TEST_F(Ariza, GecikmeliCevapNormal) {
  auto [token, _] = giris();
  sunucu.gecikme(std::chrono::milliseconds(50));
  Yanit y = get("/me", token);
  EXPECT_EQ(y.status, 200);
  EXPECT_EQ(y.json()["email"], DEMO);
}

// A client that waits less than the delay gives up; the delay is many times
// the client's wait, so this does not depend on the machine's speed.
TEST_F(Ariza, GecikmeKisaBekleyenIstemciyiAsar) {
  sunucu.gecikme(std::chrono::milliseconds(1500));
  httplib::Client c = istemci();
  // The arguments are seconds and microseconds: 0 s and 100000 us make 100 ms, a fifteenth of the
  // 1500 ms delay.
  c.set_read_timeout(0, 100000);
  auto r = c.Get(API + "/me");
  EXPECT_FALSE(r);
  // Read means that the connection was made and the request sent, but no answer could be read; a
  // refused connection would give another error.
  EXPECT_EQ(r.error(), httplib::Error::Read);
}

// A stall sends nothing and holds the connection until the server stops;
// other connections are served meanwhile.
TEST_F(Ariza, TakilmaHicbirSeyGondermez) {
  sunucu.takil();
  httplib::Client c = istemci();
  c.set_read_timeout(0, 300000);
  auto r = c.Get(API + "/me");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error(), httplib::Error::Read);
  EXPECT_EQ(get("/yok").status, 404);
  // The stalled request is recorded although it got no answer: one for it and one for /yok.
  EXPECT_EQ(sunucu.istekler().size(), 2u);
  sunucu.durdur();  // returns although the stalled answer is still pending
}

TEST_F(Ariza, SifirlamaCevapsizKapatir) {
  sunucu.sifirla();
  httplib::Client c = istemci();
  // The sign-in details are correct, so without the fault this request would be answered with
  // tokens.
  auto r = c.Post(API + "/auth/login", giris_govdesi(DEMO, "demo1234").dump(), "application/json");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error(), httplib::Error::Read);
  EXPECT_EQ(sunucu.istekler().size(), 1u);  // the request was read
  EXPECT_EQ(get("/yok").status, 404);
}

TEST_F(Ariza, BaglantilarSayilir) {
  auto [token, _] = giris();
  struct Durum {
    bool surekli;
    std::size_t beklenen;
  };
  // One client sends 20 requests in each round. With keep-alive they share one connection, which
  // also requires the server to allow 20 requests on it; without keep-alive each request opens its
  // own.
  for (Durum d : {Durum{true, 1}, Durum{false, 20}}) {
    // The restart brings the connection count back to 0 for each round. The token from before it
    // must still give 200 below, so sessions have to outlive durdur() and baslat().
    sunucu.durdur();
    sunucu.baslat();
    EXPECT_EQ(sunucu.baglanti_sayisi(), 0u);
    httplib::Client c = istemci();
    c.set_keep_alive(d.surekli);
    for (int i = 0; i < 20; ++i) {
      auto r = c.Get(API + "/me", yetki(token));
      ASSERT_TRUE(r);
      ASSERT_EQ(r->status, 200);
    }
    EXPECT_EQ(sunucu.baglanti_sayisi(), d.beklenen) << (d.surekli ? "keep-alive" : "her istekte yeni baglanti");
  }
}

TEST(HamSunucu, SabitBaytlarlaCevaplar) {
  struct Durum {
    const char* yanit;
    httplib::Error hata;
  };
  // The first answer has no HTTP status line. The second has valid headers but promises 100 bytes
  // and delivers 4, so the client can never complete the body. Both end as a read error.
  for (const Durum& d : {Durum{"bu HTTP degil\r\n\r\n", httplib::Error::Read},
                         Durum{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nContent-Type: application/json\r\n\r\n{\"a\"",
                               httplib::Error::Read}}) {
    HamSunucu ham(d.yanit);
    EXPECT_EQ(ham.adres(), "http://127.0.0.1:" + std::to_string(ham.port()));
    httplib::Client c(ham.adres());
    c.set_read_timeout(10, 0);
    auto r = c.Post("/tarvo/api/me", R"({"x": 1})", "application/json");
    EXPECT_FALSE(r) << d.yanit;
    EXPECT_EQ(r.error(), d.hata) << d.yanit;
  }
  // A complete answer is delivered as written.
  HamSunucu tam("HTTP/1.1 201 Created\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
  // The client is a temporary that is gone after this statement; the result owns its response, so
  // r can still be read.
  auto r = httplib::Client(tam.adres()).Get("/");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 201);
  EXPECT_EQ(r->body, "ok");
}

// A certificate for 127.0.0.1 signed by a test CA, made with the openssl tool.
class Tls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dizin = std::filesystem::temp_directory_path() / ("sunucu-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dizin);
    const std::string d = dizin.string();
    std::ofstream(dizin / "ek.cnf") << "subjectAltName=IP:127.0.0.1\n";
    const std::string komut =
        "cd '" + d +
        "' && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Test CA' "
        "-keyout ca.key -out ca.pem && openssl req -newkey rsa:2048 -nodes -subj '/CN=127.0.0.1' "
        "-keyout sunucu.key -out sunucu.csr && openssl x509 -req -in sunucu.csr -CA ca.pem -CAkey ca.key "
        "-CAcreateserial -days 2 -extfile ek.cnf -out sunucu.pem";
    ASSERT_EQ(std::system(("(" + komut + ") >/dev/null 2>&1").c_str()), 0) << komut;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dizin); }
  static inline std::filesystem::path dizin;
};

TEST_F(Tls, HttpsIleHizmetVerir) {
  Sunucu s(Ayarlar{"", "", 900, (dizin / "sunucu.pem").string(), (dizin / "sunucu.key").string()});
  int port = s.baslat();
  EXPECT_EQ(s.adres(), "https://127.0.0.1:" + std::to_string(port));

  httplib::Client guvenen(s.adres());
  guvenen.set_ca_cert_path((dizin / "ca.pem").string());
  guvenen.enable_server_certificate_verification(true);
  auto r = guvenen.Get("/tarvo/api/me");
  ASSERT_TRUE(r) << httplib::to_string(r.error());
  // A 401 is a success here: the handshake passed and the service itself answered a request
  // without a token.
  EXPECT_EQ(r->status, 401);

  // Without the test CA the certificate is not trusted.
  httplib::Client yabanci(s.adres());
  // The trusted file is the server's own certificate instead of its issuer. By default OpenSSL
  // wants a chain that ends in a self-signed root, so this does not verify.
  yabanci.set_ca_cert_path((dizin / "sunucu.pem").string());
  yabanci.enable_server_certificate_verification(true);
  auto r2 = yabanci.Get("/tarvo/api/me");
  EXPECT_FALSE(r2);
  // The second client fails in the handshake, before it sends any HTTP, so only the first request
  // is recorded.
  EXPECT_EQ(s.istekler().size(), 1u);
}

TEST_F(Tls, SertifikaYoksaBaslamaz) {
  // Only the certificate file is absent. The constructor stands outside EXPECT_THROW, so it has to
  // accept the settings, and the error must come from baslat().
  Sunucu s(Ayarlar{"", "", 900, (dizin / "yok.pem").string(), (dizin / "sunucu.key").string()});
  EXPECT_THROW(s.baslat(), std::runtime_error);
}

TEST(Veri, BozukDemoDosyasiAdiylaReddedilir) {
  auto yol = std::filesystem::temp_directory_path() / ("bozuk-" + std::to_string(::getpid()) + ".json");
  for (const char* icerik :
       {"{\"hesaplar\": [", "[]", R"({"hesaplar": [{"kullanici": "a"}]})",
        R"({"hesaplar": [{"kullanici": "a", "sifre": "b", "mesajlar": [{"id": 1, "folder": "STARRED"}]}]})"}) {
    std::ofstream(yol) << icerik;
    try {
      Sunucu s(Ayarlar{yol.string()});
      ADD_FAILURE() << icerik;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(yol.string()), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove(yol);
  EXPECT_THROW(Sunucu(Ayarlar{yol.string()}), std::runtime_error);
}

}  // namespace
}  // namespace vardelin::sunucu::test
