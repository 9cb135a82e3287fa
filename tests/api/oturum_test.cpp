// Tokens: sign-in, refresh and resend on 401, the refused state and sign-out.
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

#include "tests/api/ortam.hpp"
#include "vardelin_masaustu/paket.hpp"

namespace vardelin::api {
namespace {

using namespace test_ortam;
using OturumTesti = SunucuTesti;

// The tokens handed to on_yenilendi, in order.
struct Kayitci {
  // Held by the callback and by al(), so one thread may report a token while another reads the
  // list.
  std::mutex m;
  std::vector<std::string> tokenler;
  // The returned function keeps a pointer to this recorder, so the recorder must outlive the Api
  // that holds the function. The tests declare it before the Api for that reason.
  Api::YenilendiFn fn() {
    return [this](const std::string& t) {
      std::lock_guard k(m);
      tokenler.push_back(t);
    };
  }
  // Returns a copy made under the lock, so the caller can index it without holding the mutex.
  std::vector<std::string> al() {
    std::lock_guard k(m);
    return tokenler;
  }
};

// Reduces requests to "METHOD target" lines, so one comparison checks their number, order and
// address together. Headers and bodies are dropped and need checks of their own.
std::vector<std::string> yollar(const std::vector<sunucu::Istek>& v) {
  std::vector<std::string> s;
  for (const auto& r : v) s.push_back(r.yontem + " " + r.hedef);
  return s;
}

using Yollar = std::vector<std::string>;

TEST_F(OturumTesti, SignInWithAndWithoutCode) {
  struct Durum {
    const char* eposta;
    const char* sifre;
    std::optional<std::string> kod;
    std::string totp;  // JSON text sent as totp_code
  };
  // A missing code and an empty one must both go out as JSON null; only a non-empty code is sent
  // as a string. The last row spells out 123456, so IKI_KOD has to hold that text.
  const Durum durumlar[] = {
      {DEMO, DEMO_SIFRE, std::nullopt, "null"},
      {DEMO, DEMO_SIFRE, std::string(), "null"},
      {IKI, IKI_SIFRE, std::string(IKI_KOD), "\"123456\""},
  };
  for (const auto& d : durumlar) {
    sunucu.istekleri_sil();
    Kayitci kayitci;
    Api api(adres, std::nullopt, kayitci.fn());
    const Json cevap = api.giris(d.eposta, d.sifre, d.kod);
    const auto r = son();
    EXPECT_EQ(r.hedef, "/tarvo/api/auth/login");
    // Compared as text, so the member order and the blank after each colon and comma count too.
    // The values are pasted in without JSON escaping, which works only while the constants need
    // none.
    EXPECT_EQ(r.govde, std::string(R"({"email": ")") + d.eposta + R"(", "password": ")" + d.sifre +
                           R"(", "recaptcha_token": ")" + std::string(RECAPTCHA) + R"(", "totp_code": )" + d.totp +
                           "}");
    EXPECT_FALSE(r.baslik_var("Authorization"));
    EXPECT_EQ(api.erisim(), cevap.at("access_token").get<std::string>());
    EXPECT_EQ(api.yenileme(), cevap.at("refresh_token").get<std::string>());
    EXPECT_TRUE(kayitci.al().empty()) << "sign-in stores the token itself, not through on_yenilendi";
    // Runs after son() has been read, because it adds a request of its own. It shows that the
    // stored access token is accepted and belongs to the account that signed in.
    EXPECT_EQ(api.ben().value("email", ""), d.eposta);
  }
}

TEST_F(OturumTesti, StepUpAndWrongCredentials) {
  Api api(adres);
  auto e = api_hatasi([&] { api.giris(IKI, IKI_SIFRE); });
  EXPECT_EQ(e.status, 428);
  EXPECT_EQ(std::string(e.what()), "İki adımlı doğrulama kodunu gir.");
  EXPECT_TRUE(e.veri.value("step_up_required", false));
  // Both calls give optionals, tested here for presence: the expression is false only when neither
  // token is stored.
  EXPECT_FALSE(api.erisim() || api.yenileme());

  e = api_hatasi([&] { api.giris(DEMO, "yanlis"); });
  EXPECT_EQ(std::string(e.what()), "E-posta adresi ya da şifre hatalı.");
  EXPECT_GE(e.status, 400);
  // The two sign-ins above account for both requests; a refresh or a retry after either failure
  // would make a third.
  EXPECT_EQ(kayit().size(), 2u) << "no refresh and no retry at sign-in";

  // step_up_required wins over tokens in the same answer; only a true-like
  // value counts.
  struct Durum {
    std::string govde;
    bool adim;
  };
  const Durum durumlar[] = {
      {R"({"step_up_required": true, "access_token": "e", "refresh_token": "y"})", true},
      {R"({"step_up_required": "evet", "access_token": "e", "refresh_token": "y"})", true},
      {R"({"step_up_required": 1, "access_token": "e", "refresh_token": "y"})", true},
      {R"({"step_up_required": false, "access_token": "e", "refresh_token": "y"})", false},
      {R"({"step_up_required": null, "access_token": "e", "refresh_token": "y"})", false},
      {R"({"step_up_required": 0, "access_token": "e", "refresh_token": "y"})", false},
      {R"({"step_up_required": "", "access_token": "e", "refresh_token": "y"})", false},
  };
  for (const auto& d : durumlar) {
    Api a(adres);
    // The scripted answer has status 200, so the 428 expected below is made by the client from the
    // body, not taken from the server.
    sunucu.cevap(200, d.govde);
    if (d.adim) {
      e = api_hatasi([&] { a.giris(DEMO, DEMO_SIFRE); });
      EXPECT_EQ(e.status, 428) << d.govde;
      // The whole answer is kept in veri, tokens included, although none of them is stored.
      EXPECT_EQ(e.veri, Json::parse(d.govde));
      EXPECT_FALSE(a.erisim() || a.yenileme()) << d.govde;
    } else {
      a.giris(DEMO, DEMO_SIFRE);
      EXPECT_EQ(a.erisim(), "e") << d.govde;
      EXPECT_EQ(a.yenileme(), "y");
    }
  }
}

TEST_F(OturumTesti, AnswerWithoutBothTokensChangesNothing) {
  // One token missing, a token that is not a string, an array in place of an object, and no body
  // at all.
  const std::string govdeler[] = {R"({"access_token": "e"})", R"({"refresh_token": "y"})",
                                  R"({"access_token": 5, "refresh_token": "y"})", "[]", ""};
  for (const auto& g : govdeler) {
    // sign-in
    Api a(adres);
    sunucu.cevap(200, g);
    // Accepts whatever exception type the failure has; what matters is that the call throws and
    // leaves no half-stored pair.
    EXPECT_THROW(a.giris(DEMO, DEMO_SIFRE), std::exception) << g;
    EXPECT_FALSE(a.erisim() || a.yenileme()) << g;
    // refresh
    Kayitci kayitci;
    // Starts with a refresh token and no access token, so the checks below can tell an untouched
    // state from a partly updated one.
    Api b(adres, "eski", kayitci.fn());
    sunucu.cevap(200, g);
    EXPECT_THROW(b.yenile(), std::exception) << g;
    EXPECT_EQ(b.yenileme(), "eski") << g;
    EXPECT_FALSE(b.erisim()) << g;
    EXPECT_TRUE(kayitci.al().empty());
  }
}

TEST_F(OturumTesti, ResumedSessionRefreshesFirst) {
  Kayitci kayitci;
  // Issued by the test server for this account, so the refresh is really accepted. The Api gets no
  // access token and has to fetch one before its first request.
  const std::string ilk = sunucu.yenileme_tokeni(DEMO);
  Api api(adres, ilk, kayitci.fn());
  EXPECT_EQ(api.ben().value("email", ""), DEMO);

  const auto v = kayit();
  EXPECT_EQ(yollar(v), (Yollar{"POST /tarvo/api/auth/refresh", "GET /tarvo/api/me"}));
  // The refresh is authorised by the refresh token itself, in the same header that carries the
  // access token for other requests.
  EXPECT_EQ(v[0].baslik("Authorization"), "Bearer " + ilk);
  EXPECT_EQ(v[0].govde, "");
  EXPECT_FALSE(v[0].baslik_var("Content-Type"));
  // A POST without a body still states its length, but names no content type.
  EXPECT_EQ(v[0].baslik("Content-Length"), "0");
  EXPECT_EQ(v[1].baslik("Authorization"), "Bearer " + *api.erisim());
  ASSERT_EQ(kayitci.al().size(), 1u);
  // The callback gets the new refresh token, the same one the Api now holds, not the access token.
  EXPECT_EQ(kayitci.al()[0], api.yenileme());
  EXPECT_NE(api.yenileme(), ilk) << "every refresh rotates the refresh token";
}

TEST_F(OturumTesti, OneRefreshAndOneResendOn401) {
  Kayitci kayitci;
  auto api = girisli(kayitci.fn());
  // Copied before the refresh replaces it, to check below that the first attempt used the old
  // token and the resend the new one.
  const auto eski = api->erisim();

  // The argument counts refused requests outside the refresh: with 1 the first GET fails and its
  // resend passes, with 2 the resend fails as well. The refresh in between succeeds both times.
  sunucu.yetkisiz(1);
  EXPECT_EQ(api->ben().value("email", ""), DEMO);
  auto v = kayit();
  EXPECT_EQ(yollar(v), (Yollar{"GET /tarvo/api/me", "POST /tarvo/api/auth/refresh", "GET /tarvo/api/me"}));
  EXPECT_EQ(v[0].baslik("Authorization"), "Bearer " + *eski);
  EXPECT_EQ(v[2].baslik("Authorization"), "Bearer " + *api->erisim());
  EXPECT_NE(api->erisim(), eski);
  EXPECT_EQ(kayitci.al().size(), 1u);

  // A second 401 is decoded like any other error, after exactly one refresh.
  sunucu.istekleri_sil();
  sunucu.yetkisiz(2);
  const auto e = api_hatasi([&] { api->ben(); });
  EXPECT_EQ(e.status, 401);
  EXPECT_EQ(yollar(kayit()), (Yollar{"GET /tarvo/api/me", "POST /tarvo/api/auth/refresh", "GET /tarvo/api/me"}));
  // One token from the first part and one from this: the refresh is reported even though the call
  // that caused it ends in an error.
  EXPECT_EQ(kayitci.al().size(), 2u);

  // The resend of a POST carries the same body.
  sunucu.istekleri_sil();
  sunucu.yetkisiz(1);
  api->okundu("INBOX", {kimlik("INBOX", true)}, false);
  v = kayit();
  ASSERT_EQ(v.size(), 3u);
  // v[1] is the refresh, so 0 and 2 are the first attempt and its resend.
  EXPECT_EQ(v[0].govde, v[2].govde);
}

TEST_F(OturumTesti, NoTokensFailsWithoutExchange) {
  Api api(adres);
  // An ordinary request, an explicit refresh and an attachment download must fail alike, before
  // anything is sent.
  for (const auto& cagri :
       std::vector<std::function<void()>>{[&] { api.ben(); }, [&] { api.yenile(); }, [&] { api.ek("INBOX", 1, 0); }}) {
    const auto e = api_hatasi(cagri);
    EXPECT_EQ(e.status, 401);
    EXPECT_EQ(std::string(e.what()), "Oturumun sona erdi, tekrar giriş yap.");
  }
  Api bos(adres, std::string());  // an empty refresh token counts as none
  EXPECT_EQ(api_hatasi([&] { bos.ben(); }).status, 401);
  EXPECT_TRUE(kayit().empty());
}

TEST_F(OturumTesti, RefusedRefreshForgetsTheToken) {
  // Both statuses count as a refusal of the refresh token.
  for (const int durum : {401, 403}) {
    SCOPED_TRACE(durum);
    Kayitci kayitci;
    auto api = girisli(kayitci.fn());
    const auto erisim = api->erisim();
    // Scripted answers are used up in the order given, so the first must be the one for the
    // request and the second the one for its refresh.
    sunucu.cevap(401, "{}");                                    // the request
    sunucu.cevap(durum, R"({"detail": "Gecersiz bilgiler"})");  // its refresh
    auto e = api_hatasi([&] { api->ben(); });
    EXPECT_EQ(e.status, 401);
    // The caller sees 401 and the session message even when the refresh was answered with 403 and
    // a detail of its own.
    EXPECT_EQ(std::string(e.what()), "Oturumun sona erdi, tekrar giriş yap.");
    EXPECT_FALSE(api->yenileme());
    EXPECT_EQ(api->erisim(), erisim) << "the access token is not touched";
    EXPECT_TRUE(kayitci.al().empty());

    // Refused from now on: every refresh fails at once, without an exchange.
    sunucu.istekleri_sil();
    // The access token is still there, but a refresh needs the forgotten one.
    EXPECT_EQ(api_hatasi([&] { api->yenile(); }).status, 401);
    EXPECT_TRUE(kayit().empty());
  }
}

TEST_F(OturumTesti, OtherRefreshErrorsKeepBothTokens) {
  Kayitci kayitci;
  auto api = girisli(kayitci.fn());
  const auto erisim = api->erisim();
  const auto yenileme = api->yenileme();
  sunucu.cevap(401, "{}");
  // A server failure says nothing about the token, so unlike 401 or 403 it is passed on with its
  // own status and detail, and the session is kept.
  sunucu.cevap(500, R"({"detail": "Veritabani kapali"})");
  const auto e = api_hatasi([&] { api->ben(); });
  EXPECT_EQ(e.status, 500);
  EXPECT_EQ(std::string(e.what()), "Veritabani kapali");
  EXPECT_EQ(api->erisim(), erisim);
  EXPECT_EQ(api->yenileme(), yenileme);
  EXPECT_TRUE(kayitci.al().empty());
  // Both scripted answers are used up by now, so this request is handled normally with the access
  // token that was kept.
  EXPECT_EQ(api->ben().value("email", ""), DEMO) << "the session goes on";
}

TEST_F(OturumTesti, FailingCallbackReachesCallerTokensStay) {
  // Resuming with only a refresh token makes ben() refresh first, and that refresh calls the
  // throwing callback.
  auto api = std::make_shared<Api>(adres, sunucu.yenileme_tokeni(DEMO),
                                   [](const std::string&) { throw std::runtime_error("kasa kilitli"); });
  try {
    api->ben();
    FAIL();
  } catch (const ApiError&) {
    // Handlers are tried in order; this one stands first so that an ApiError cannot end up in the
    // broader one below.
    FAIL() << "the callback's own failure is passed on";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "kasa kilitli");
  }
  // The new pair is held although the callback threw. Losing it here would end the session, since
  // the old refresh token has been replaced.
  ASSERT_TRUE(api->erisim());
  EXPECT_NE(api->yenileme(), std::nullopt);
  // The new tokens work.
  sunucu.istekleri_sil();
  EXPECT_EQ(api->ben().value("email", ""), DEMO);
  // A single request, without another refresh, shows that the access token from the interrupted
  // call was stored.
  EXPECT_EQ(yollar(kayit()), (Yollar{"GET /tarvo/api/me"}));
}

TEST_F(OturumTesti, SignOutInEveryTokenState) {
  struct Durum {
    const char* ad;
    std::function<std::shared_ptr<Api>()> kur;
    // The token that sign-out must carry: the refresh token if there is one, else the access
    // token, else no header.
    enum { YENILEME, ERISIM, YOK } bearer;
  };
  const Durum durumlar[] = {
      {"active", [&] { return girisli(); }, Durum::YENILEME},
      {"resumed", [&] { return std::make_shared<Api>(adres, sunucu.yenileme_tokeni(DEMO)); }, Durum::YENILEME},
      {"refused",
       [&] {
         // The refused refresh drops the refresh token and leaves the access token, the one state
         // in which sign-out falls back to the latter.
         auto a = girisli();
         sunucu.cevap(401, "{}");
         EXPECT_THROW(a->yenile(), ApiError);
         return a;
       },
       Durum::ERISIM},
      {"new", [&] { return std::make_shared<Api>(adres); }, Durum::YOK},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    auto api = d.kur();
    // Both are read before cikis(), which clears them, and after kur(), which may change them.
    const auto yenileme = api->yenileme();
    const auto erisim = api->erisim();
    sunucu.istekleri_sil();
    api->cikis();
    const auto r = son();
    EXPECT_EQ(r.yontem + " " + r.hedef, "POST /tarvo/api/auth/logout");
    EXPECT_EQ(r.govde, "");
    EXPECT_FALSE(r.baslik_var("Content-Type"));
    switch (d.bearer) {
      case Durum::YENILEME:
        EXPECT_EQ(r.baslik("Authorization"), "Bearer " + *yenileme);
        break;
      case Durum::ERISIM:
        EXPECT_EQ(r.baslik("Authorization"), "Bearer " + *erisim);
        break;
      case Durum::YOK:
        EXPECT_FALSE(r.baslik_var("Authorization"));
        break;
    }
    EXPECT_FALSE(api->erisim());
    EXPECT_FALSE(api->yenileme());
  }
}

TEST_F(OturumTesti, SignOutRevokesAndIgnoresTheAnswer) {
  auto api = girisli();
  // An HTTP error at sign-out is swallowed; the next test shows that a missing connection is not.
  sunucu.cevap(500, R"({"detail": "x"})");
  EXPECT_NO_THROW(api->cikis());
  EXPECT_FALSE(api->erisim() || api->yenileme());

  auto b = girisli();
  // Copied first, because sign-out empties the stored token. A new client then tries to resume
  // with it.
  const std::string y2 = *b->yenileme();
  b->cikis();
  // The revoked refresh token no longer refreshes.
  Api c(adres, y2);
  EXPECT_EQ(api_hatasi([&] { c.ben(); }).status, 401);
}

TEST_F(OturumTesti, SignOutWithoutConnectionStillForgets) {
  api::test::zaman_asimi_ayarla(std::chrono::milliseconds{2000});
  // Signing in needs the running server, so the server is stopped only afterwards.
  auto api = girisli();
  sunucu.durdur();
  const auto e = api_hatasi([&] { api->cikis(); });
  // Status 0 means that no HTTP answer came. The error reaches the caller, yet the tokens are gone
  // all the same.
  EXPECT_EQ(e.status, 0);
  EXPECT_TRUE(std::string(e.what()).starts_with("Sunucuya bağlanılamadı (")) << e.what();
  EXPECT_FALSE(api->erisim());
  EXPECT_FALSE(api->yenileme());
}

}  // namespace
}  // namespace vardelin::api
