// The transport: failures before an answer, answers that are not HTTP,
// time-outs and connection reuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "tests/api/ortam.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"

namespace vardelin::api {
namespace {

using namespace test_ortam;
using AktarimTesti = SunucuTesti;
using namespace std::chrono_literals;

// The cause stands between the opening text and this tail, so the test matches both ends and
// leaves the wording of the cause open.
constexpr std::string_view BAGLANAMADI_SON = "). İnternet bağlantını kontrol et.";
// Time-outs, resets and a connection closed without a byte all end in this one message.
constexpr std::string_view YANIT_YOK = "Sunucu zamanında yanıt vermedi. Biraz sonra tekrar dene.";

// Takes a port the system has just handed out and stops its server again, so nothing listens there
// and a connection is refused.
int kapali_port() {
  sunucu::Sunucu s;
  const int port = s.baslat();
  s.durdur();
  return port;
}

TEST_F(AktarimTesti, ConnectionCannotBeMade) {
  api::test::zaman_asimi_ayarla(3000ms);
  const std::string adresler[] = {
      "http://127.0.0.1:" + std::to_string(kapali_port()),  // refused
      "http://ad-yok.invalid",                              // does not resolve
  };
  for (const auto& a : adresler) {
    // With a refresh token but no access token, ben() has to refresh first, so the failure hits
    // that exchange and the token must survive it.
    Api api(a, "y");
    const auto e = api_hatasi([&] { api.ben(); });
    const std::string m = e.what();
    EXPECT_EQ(e.status, 0) << a;
    EXPECT_TRUE(m.starts_with("Sunucuya bağlanılamadı (")) << m;
    EXPECT_TRUE(m.ends_with(BAGLANAMADI_SON)) << m;
    // Longer than both fixed ends together means that some text stands between the parentheses.
    EXPECT_GT(m.size(), std::string_view("Sunucuya bağlanılamadı (").size() + BAGLANAMADI_SON.size())
        << "the cause is named";
    EXPECT_TRUE(e.veri.is_object() && e.veri.empty());
    EXPECT_EQ(api.yenileme(), "y") << "a failed exchange is not a refused refresh";
  }
}

TEST_F(AktarimTesti, NoAnswerInTime) {
  // The limit has to stay above the 300 ms delay used at the end, or the slow but good answer
  // would time out too.
  api::test::zaman_asimi_ayarla(1000ms);
  auto api = girisli();
  // The unary plus turns each lambda into a plain function pointer, which gives the list a single
  // element type.
  for (const auto& ariza : {+[](sunucu::Sunucu& s) { s.takil(); }, +[](sunucu::Sunucu& s) { s.sifirla(); }}) {
    ariza(sunucu);
    const auto e = api_hatasi([&] { api->ben(); });
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(std::string(e.what()), YANIT_YOK);
  }
  // A slow answer that does arrive is not a failure.
  sunucu.gecikme(300ms);
  EXPECT_EQ(api->ben().value("email", ""), DEMO);
}

TEST_F(AktarimTesti, ErrorAnswersAreReturnedWhole) {
  Api api(adres);
  const std::pair<int, std::string> durumlar[] = {
      {404, ""}, {500, "<html>x</html>"}, {401, R"({"detail": "x"})"}, {204, ""}, {200, R"({"a": 1})"}};
  // _istek hands back status and body as they came: a 401 or 500 does not throw here, and a body
  // that is not JSON is not parsed.
  for (const auto& [durum, govde] : durumlar) {
    sunucu.cevap(durum, govde, "text/html");
    EXPECT_EQ(api._istek("GET", "/me"), std::make_pair(durum, govde));
  }
}

TEST_F(AktarimTesti, UnusableAnswersAreNotApiErrors) {
  struct Durum {
    const char* ad;
    std::string yanit;
  };
  // Each answer breaks at another stage of reading. The short body promises 100 bytes and delivers
  // 4; the short chunk announces hexadecimal 10, which is 16 bytes, and delivers 3.
  const Durum durumlar[] = {
      {"not HTTP", "merhaba dunya\r\n\r\n"},
      {"broken status line", "HTTP/1.1 abc\r\n\r\n"},
      {"body cut short", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"a\""},
      {"chunk cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc"},
      {"bad header", "HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n"},
  };
  for (const auto& d : durumlar) {
    sunucu::HamSunucu ham(d.yanit);
    Api api(ham.adres());
    try {
      api._istek("GET", "/me");
      ADD_FAILURE() << d.ad << ": no failure";
    } catch (const ApiError& e) {
      // This handler comes before the one for std::exception, so an ApiError is reported as a
      // failure and not accepted as the expected outcome.
      ADD_FAILURE() << d.ad << ": ApiError " << e.what();
    } catch (const std::exception& e) {
      EXPECT_STRNE(e.what(), "") << d.ad;
    }
  }
  // Closed without a byte: the answer did not come.
  sunucu::HamSunucu bos("");
  Api api(bos.adres());
  EXPECT_EQ(std::string(api_hatasi([&] { api._istek("GET", "/me"); }).what()), YANIT_YOK);
}

// An unusable answer to a request that went out whole: the service may have
// acted on it, and the failure says the request went. A GET has no body,
// and its head went too.
TEST_F(AktarimTesti, UnusableAnswerAfterTheRequestWentSaysItWent) {
  const std::string yarim = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"a\"";
  for (const std::string& yanit : {yarim, std::string("merhaba dunya\r\n\r\n")}) {
    sunucu::HamSunucu ham(yanit);
    Api api(ham.adres());
    try {
      api._istek("POST", "/mail/send", Json{{"to", "a@b.c"}, {"body", std::string(5000, 'x')}});
      ADD_FAILURE() << "no failure";
    } catch (...) {
      const Hata h = Hata::yakala(std::current_exception());
      EXPECT_FALSE(h.api_hatasi) << h.mesaj;
      EXPECT_TRUE(h.istek_gitti) << h.mesaj;
    }
  }
  // An answer above the cap in memory is unusable too.
  api::test::yanit_siniri_ayarla(1u << 20);
  sunucu::HamSunucu buyuk("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2097152\r\n\r\n" +
                          std::string(2u << 20, ' '));
  Api api(buyuk.adres());
  try {
    api._istek("POST", "/mail/send", Json{{"to", "a@b.c"}, {"body", "x"}});
    ADD_FAILURE() << "no failure";
  } catch (...) {
    const Hata h = Hata::yakala(std::current_exception());
    EXPECT_EQ(h.mesaj, "Sunucunun yanıtı çok büyük (1 MB üstü); okunmadı.");
    EXPECT_TRUE(h.istek_gitti) << h.mesaj;
  }
  api::test::yanit_siniri_ayarla(0);
}

TEST_F(AktarimTesti, AddressWithoutSchemeIsNotAnApiError) {
  for (const std::string& a :
       {adres.substr(std::string("http://").size()), std::string("ftp://127.0.0.1:1"), std::string("")}) {
    Api api(a);
    try {
      api._istek("GET", "/me");
      ADD_FAILURE() << a;
    } catch (const ApiError& e) {
      ADD_FAILURE() << a << ": " << e.what();
    } catch (const std::exception&) {
    }
  }
  // The first address is the running server's own without its scheme, so an empty log shows that
  // no scheme was guessed and nothing was sent.
  EXPECT_TRUE(kayit().empty());
}

TEST_F(AktarimTesti, TrailingSlashesOfTheAddressAreDropped) {
  Api api(adres + "///");
  EXPECT_EQ(api.base_url(), adres);
  api._istek("GET", "/me");
  // The recorded target starts with a single slash, so none of the three extra ones reached the
  // request line.
  EXPECT_EQ(son().hedef, "/tarvo/api/me");
}

TEST_F(AktarimTesti, OneWorkerReusesOneConnection) {
  // A thread of its own starts with no open connection.
  std::size_t once = 0, sonra = 0;
  std::thread isci([&] {
    auto api = std::make_shared<Api>(adres);
    api->giris(DEMO, DEMO_SIFRE);  // on a connection of its own, closed after it
    api->ben();
    // Counted after ben(), which opens the connection that the twenty calls below are expected to
    // share.
    once = sunucu.baglanti_sayisi();
    for (int i = 0; i < 20; ++i) api->ben();
    sonra = sunucu.baglanti_sayisi();
  });
  isci.join();
  EXPECT_EQ(sonra - once, 0u) << "twenty requests after the sign-in used its connection";
  // Guards the check above, which would also pass with 0 - 0 if connections were not counted at
  // all.
  EXPECT_GE(once, 1u);
}

// The service acts on a request and the connection dies before the answer,
// on a worker whose connection had been used before: libcurl would send a
// reused connection's request again. A send or a token refresh goes once.
TEST_F(AktarimTesti, ActedOnThenResetIsNeverSentAgain) {
  struct Durum {
    const char* ad;
    const char* hedef;
    void (*yap)(Api&);
  };
  const Durum durumlar[] = {
      {"send", "/tarvo/api/mail/send", [](Api& a) { a.gonder("ali@x.example", "Bir kez", "Yalnız bir kez gitmeli."); }},
      {"refresh", "/tarvo/api/auth/refresh", [](Api& a) { a.yenile(); }},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    // The mailbox keeps its contents between requests, so the send is judged by growth from this
    // count and not by a fixed size.
    const std::size_t gonderilmis = sunucu.kutu(DEMO).at("Sent").size();
    std::thread isci([&] {
      auto a = girisli();
      a->ben();  // the worker now holds an open connection
      // Clears the sign-in and the warm-up from the log before the fault is armed, so that only
      // the request under test is counted and hit.
      sunucu.istekleri_sil();
      sunucu.isleyip_sifirla();
      const ApiError e = api_hatasi([&] { d.yap(*a); });
      EXPECT_EQ(e.status, 0);
      EXPECT_EQ(e.what(), YANIT_YOK);
      // Tells the caller that the request had left, so the service may have acted on it although
      // no answer came.
      EXPECT_TRUE(e.istek_gitti);
    });
    isci.join();
    std::size_t kac = 0;
    for (const auto& i : kayit()) kac += i.hedef == d.hedef;
    // Zero would mean that the request never arrived, and two that it was sent again.
    EXPECT_EQ(kac, 1u);
    if (std::string_view(d.ad) == "send") {
      // One more message in Sent shows that the service did act before the connection died, so a
      // repeat would have sent the mail twice.
      EXPECT_EQ(sunucu.kutu(DEMO).at("Sent").size(), gonderilmis + 1);
    }
  }
}

TEST_F(AktarimTesti, OnlyRequestsThatMustNotRepeatAvoidReuse) {
  for (const char* yol : {"/auth/login", "/auth/refresh", "/auth/logout", "/mail/send"})
    EXPECT_TRUE(tek_seferlik(yol)) << yol;
  // These may go out on a reused connection. "/mail/sendx" shows that sharing a prefix with a
  // listed path is not enough to count as one.
  for (const char* yol : {"/me", "/mail/messages?folder=INBOX&limit=100", "/mail/stats", "/mail/message?id=1",
                          "/mail/sendx", "/mail/bulk-read"})
    EXPECT_FALSE(tek_seferlik(yol)) << yol;
}

// --- Answers that are not what was asked for -------------------------------

// A redirect the client does not follow is a failure; nothing is read or
// written from it.
TEST_F(AktarimTesti, RedirectIsAFailure) {
  auto api = girisli();
  for (int durum : {301, 302, 303, 307, 308, 300}) {
    sunucu.cevap(durum, "{}");
    const auto e = api_hatasi([&] { api->ben(); });
    EXPECT_EQ(e.status, durum);
    EXPECT_EQ(std::string(e.what()),
              "Sunucudan beklenmeyen bir yanıt geldi (HTTP " + std::to_string(durum) + "). Biraz sonra tekrar dene.");
  }
  sunucu.cevap(302, "");
  EXPECT_EQ(api_hatasi([&] { api->ek("INBOX", 1, 0); }).status, 302);
  std::string yazilan;
  const Yazici yazici = [&](std::string_view p) { yazilan.append(p); };
  sunucu.cevap(302, "yonlendirme govdesi", "text/html");
  EXPECT_EQ(api_hatasi([&] { api->ek("INBOX", 1, 0, nullptr, yazici); }).status, 302);
  EXPECT_EQ(yazilan, "") << "a redirect's body never reaches the file";
  sunucu.cevap(404, R"({"detail": "Ek bulunamadi"})");
  EXPECT_EQ(api_hatasi([&] { api->ek("INBOX", 1, 0, nullptr, yazici); }).status, 404);
  EXPECT_EQ(yazilan, "");
}

// An attachment reaches its writer in pieces as it arrives; the writer's
// failure ends the exchange with that failure.
TEST_F(AktarimTesti, AttachmentStreamsToItsWriter) {
  auto api = girisli();
  sunucu.uretilen({.onek = "BAS", .tekrar = "0123456789", .boyut = 3u << 20});
  std::size_t toplam = 0, en_buyuk = 0, parca = 0;
  bool dogru = true;
  const Yazici yazici = [&](std::string_view p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      const std::size_t k = toplam + i;
      dogru = dogru && p[i] == (k < 3 ? "BAS"[k] : static_cast<char>('0' + (k - 3) % 10));
    }
    toplam += p.size();
    en_buyuk = std::max(en_buyuk, p.size());
    ++parca;
  };
  api->ek("INBOX", 1, 0, nullptr, yazici);
  EXPECT_EQ(toplam, 3u << 20);
  EXPECT_TRUE(dogru);
  EXPECT_GT(parca, 1u);
  EXPECT_LT(en_buyuk, 1u << 20) << "never held whole";

  sunucu.uretilen({.boyut = 1u << 20});
  const Yazici dolu = [](std::string_view) { throw std::runtime_error("disk dolu"); };
  try {
    api->ek("INBOX", 1, 0, nullptr, dolu);
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "disk dolu");
  }
}

// An answer held in memory has a cap: a huge or endless JSON answer fails
// with a clear message instead of filling the memory.
TEST_F(AktarimTesti, AnswerInMemoryHasACap) {
  api::test::yanit_siniri_ayarla(1u << 20);
  auto api = girisli();
  const std::string BUYUK = "Sunucunun yanıtı çok büyük (1 MB üstü); okunmadı.";
  sunucu.uretilen(
      {.tur = "application/json", .onek = R"({"messages": [)", .tekrar = R"({"id": 1}, )", .boyut = 2u << 20});
  EXPECT_THROW(
      try { api->mesajlar("INBOX"); } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), BUYUK);
        throw;
      },
      std::runtime_error);
  // Without end, sent in chunks.
  sunucu.uretilen({.tur = "application/json", .onek = R"({"messages": [)", .tekrar = R"({"id": 1}, )"});
  EXPECT_THROW(api->mesajlar("INBOX"), std::runtime_error);
  // An error body too.
  sunucu.uretilen({.status = 500, .tur = "text/html", .boyut = 2u << 20});
  EXPECT_THROW(api->ben(), std::runtime_error);
  // Below the cap all is well.
  EXPECT_EQ(api->ben().value("email", ""), DEMO);
  api::test::yanit_siniri_ayarla(0);
}

// An answer that dribbles a few bytes a second: without a bar the whole
// exchange has a bound; with one, a trickle is a stall.
TEST_F(AktarimTesti, DribblingAnswerEnds) {
  api::test::zaman_asimi_ayarla(1000ms);
  auto api = girisli();
  // Valid JSON, 40 bytes at 2 a second: 20 seconds, far beyond the bound.
  const std::string liste = R"({"messages": []})" + std::string(24, ' ');
  sunucu.uretilen({.tur = "application/json", .onek = liste, .tekrar = " ", .boyut = liste.size(), .bayt_sn = 2});
  const auto e = api_hatasi([&] { api->mesajlar("INBOX"); });
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(std::string(e.what()), YANIT_YOK);

  auto takip = std::make_shared<Takip>();
  std::string yazilan;
  const Yazici yazici = [&](std::string_view p) { yazilan.append(p); };
  sunucu.uretilen({.boyut = 40, .bayt_sn = 2});
  const auto d = api_hatasi([&] { api->ek("INBOX", 1, 0, takip.get(), yazici); });
  EXPECT_EQ(d.status, 0);
  EXPECT_EQ(std::string(d.what()), YANIT_YOK);
  EXPECT_LT(yazilan.size(), 40u);
  // A transfer that moves goes on as long as it takes.
  sunucu.uretilen({.boyut = 4u << 20});
  yazilan.clear();
  api->ek("INBOX", 1, 0, takip.get(), yazici);
  EXPECT_EQ(yazilan.size(), 4u << 20);
}

}  // namespace
}  // namespace vardelin::api
