// Sign-in, token rotation, sign-out and expiry of the stand-in service.
#include <functional>

#include "tests/sunucu/ortak.hpp"

namespace vardelin::sunucu::test {
namespace {

using Giris = SunucuTesti;

// One row of the sign-in table. A 200 comes in two kinds, tokens or a request for the second step,
// so adim and token are given apart from the status; both are false for an error.
struct GirisDurumu {
  const char* ad;
  Json govde;
  int status;
  const char* detay;  // "" when the answer is not an error text
  bool adim;          // step_up_required expected
  bool token;         // tokens expected
};

// Each row runs as a test of its own with a new fixture object, so no sign-in can influence the
// next row.
class GirisTablosu : public Giris, public ::testing::WithParamInterface<GirisDurumu> {};

TEST_P(GirisTablosu, Yanitlar) {
  const auto& d = GetParam();
  Yanit y = post("/auth/login", d.govde);
  ASSERT_EQ(y.status, d.status) << y.govde;
  Json j = y.json();
  // This has to hold before value() is called below, which throws on anything but an object.
  ASSERT_TRUE(j.is_object()) << y.govde;
  if (*d.detay) {
    EXPECT_EQ(y.detay(), d.detay);
  }
  // A missing step_up_required counts as false, so ordinary answers need not contain it.
  EXPECT_EQ(j.value("step_up_required", false), d.adim);
  // Both tokens must be there to count as true.
  EXPECT_EQ(j.contains("access_token") && j.contains("refresh_token"), d.token);
  if (d.token) {
    EXPECT_EQ(j.value("token_type", ""), "bearer");
  }
  if (d.status == 422) {
    EXPECT_TRUE(j["detail"].is_array()) << y.govde;
  }
}

// Works on its own copy of the body and returns it, so calls can be nested inside the table.
Json govde_degistir(Json g, const std::string& ad, Json deger) {
  // A discarded value is the mark for removing the member. Null would not do as a mark, because it
  // is a value that a body can really contain.
  if (deger.is_discarded())
    g.erase(ad);
  else
    g[ad] = std::move(deger);
  return g;
}

// A wrong password and an unknown account must give the same text, so the answer does not tell
// which accounts exist. For the two-step account a missing or empty code with the right password
// gives 200 with step_up_required, but a wrong code gives 401. The lambda turns ad into the test
// name, so each ad must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Giris, GirisTablosu,
    ::testing::Values(
        GirisDurumu{"dogru", giris_govdesi(DEMO, "demo1234"), 200, "", false, true},
        GirisDurumu{"adres_buyuk_harfli",
                    giris_govdesi("DEMO@" + std::string(POSTA_ALANI), "demo1234"), 200, "",
                    false, true},
        GirisDurumu{"yanlis_sifre", giris_govdesi(DEMO, "demo12345"), 401,
                    "Gecersiz bilgiler", false, false},
        GirisDurumu{"bilinmeyen_hesap",
                    giris_govdesi("yok@" + std::string(POSTA_ALANI), "demo1234"), 401,
                    "Gecersiz bilgiler", false, false},
        GirisDurumu{"yanlis_recaptcha",
                    govde_degistir(giris_govdesi(DEMO, "demo1234"), "recaptcha_token", "x"),
                    400, "", false, false},
        GirisDurumu{"sifre_eksik",
                    govde_degistir(giris_govdesi(DEMO, "demo1234"), "password", Json::value_t::discarded),
                    422, "", false, false},
        GirisDurumu{"sifre_sayi",
                    govde_degistir(giris_govdesi(DEMO, "demo1234"), "password", 1234), 422,
                    "", false, false},
        GirisDurumu{"kod_yok_iki_adimli", giris_govdesi(IKI, "iki12345"), 200, "", true,
                    false},
        GirisDurumu{"kod_bos_iki_adimli", giris_govdesi(IKI, "iki12345", ""), 200, "", true,
                    false},
        GirisDurumu{"kod_yanlis", giris_govdesi(IKI, "iki12345", "654321"), 401,
                    "Gecersiz bilgiler", false, false},
        GirisDurumu{"kod_dogru_sifre_yanlis", giris_govdesi(IKI, "yanlis", "123456"), 401,
                    "Gecersiz bilgiler", false, false},
        GirisDurumu{"kod_dogru", giris_govdesi(IKI, "iki12345", "123456"), 200, "", false,
                    true},
        GirisDurumu{"kod_gereksiz_hesapta_yok_sayilir",
                    giris_govdesi(DEMO, "demo1234", "000000"), 200, "", false, true}),
    [](const auto& i) { return std::string(i.param.ad); });

TEST_F(Giris, JsonOlmayanGovde422DetayDizisi) {
  // Sent with the plain client, as text that is not JSON cannot be passed as a Json body. The
  // answer has the same array form as the one for a missing field.
  auto r = istemci().Post(API + "/auth/login", "{email: ", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 422);
  EXPECT_TRUE(Json::parse(r->body)["detail"].is_array());
}

TEST_F(Giris, YenilemeTokeniDonerVeEskisiReddedilir) {
  auto [erisim, yenileme] = giris();
  Yanit y1 = post_govdesiz("/auth/refresh", yenileme);
  ASSERT_EQ(y1.status, 200) << y1.govde;
  std::string yeni_erisim = y1.json()["access_token"], yeni_yenileme = y1.json()["refresh_token"];
  EXPECT_NE(yeni_erisim, erisim);
  EXPECT_NE(yeni_yenileme, yenileme);

  // The first refresh used this token up. Trying it again is refused but does not end the session:
  // the new access and refresh tokens are still accepted below.
  Yanit eski = post_govdesiz("/auth/refresh", yenileme);
  EXPECT_EQ(eski.status, 401);
  EXPECT_FALSE(eski.detay().empty());

  EXPECT_EQ(get("/me", yeni_erisim).json()["email"], DEMO);
  EXPECT_EQ(post_govdesiz("/auth/refresh", yeni_yenileme).status, 200);
}

// Both tokens are valid here, each in its own role only: swapping them gives 401 both ways.
TEST_F(Giris, YenilemeTokeniErisimYerineGecmez) {
  auto [erisim, yenileme] = giris();
  EXPECT_EQ(get("/me", yenileme).status, 401);
  EXPECT_EQ(post_govdesiz("/auth/refresh", erisim).status, 401);
}

TEST_F(Giris, TokenYoksa401) {
  for (const char* yol : {"/me", "/mail/messages?folder=INBOX", "/mail/stats", "/settings"}) {
    Yanit y = get(yol);
    EXPECT_EQ(y.status, 401) << yol;
    EXPECT_FALSE(y.detay().empty()) << yol;
  }
  EXPECT_EQ(post_govdesiz("/auth/refresh", "").status, 401);
  EXPECT_EQ(get("/me", "uydurma").status, 401);
}

// Sign-out with either token of a session ends the whole session.
TEST_F(Giris, CikisOturumunHerTokeniniIptalEder) {
  // Each round signs in twice, ends the first session with one of its two tokens and then checks
  // both sessions. Fresh sign-ins are needed because the first round has already ended its
  // session.
  for (bool yenileme_ile : {true, false}) {
    SCOPED_TRACE(yenileme_ile ? "yenileme tokeni ile" : "erisim tokeni ile");
    auto [erisim, yenileme] = giris();
    auto [baska_erisim, baska_yenileme] = giris();
    EXPECT_EQ(post_govdesiz("/auth/logout", yenileme_ile ? yenileme : erisim).status, 200);
    EXPECT_EQ(get("/me", erisim).status, 401);
    EXPECT_EQ(post_govdesiz("/auth/refresh", yenileme).status, 401);
    // Another session of the same account is untouched.
    EXPECT_EQ(get("/me", baska_erisim).status, 200);
    EXPECT_EQ(post_govdesiz("/auth/refresh", baska_yenileme).status, 200);
  }
  EXPECT_EQ(post_govdesiz("/auth/logout", "").status, 401);
}

TEST_F(Giris, ErisimTokenleriBitinceYenilemeIleDevam) {
  auto [erisim, yenileme] = giris();
  // Ends the access tokens issued so far. The refresh token still works, and the access token it
  // brings is accepted, so tokens issued later are not affected.
  sunucu.erisim_tokenlerini_bitir();
  Yanit y = get("/me", erisim);
  EXPECT_EQ(y.status, 401);
  EXPECT_FALSE(y.detay().empty());
  Yanit yeni = post_govdesiz("/auth/refresh", yenileme);
  ASSERT_EQ(yeni.status, 200);
  EXPECT_EQ(get("/me", yeni.json()["access_token"].get<std::string>()).status, 200);
  // Sign-out still recognises the session of an expired access token.
  EXPECT_EQ(post_govdesiz("/auth/logout", erisim).status, 200);
}

TEST_F(Giris, UretilenYenilemeTokeniGecerli) {
  // The token is made without a sign-in, so no code is needed although IKI is a two-step account.
  // It must still work like one from a sign-in.
  std::string t = sunucu.yenileme_tokeni(IKI);
  Yanit y = post_govdesiz("/auth/refresh", t);
  ASSERT_EQ(y.status, 200);
  EXPECT_EQ(get("/me", y.json()["access_token"].get<std::string>()).json()["email"], IKI);
  // An unknown account raises an error instead of yielding a token that would fail later.
  EXPECT_THROW(sunucu.yenileme_tokeni("yok@ornek.example"), std::invalid_argument);
}

class OzelAyarlar : public SunucuTesti {
 protected:
  // The settings are given by position: the second is the expected recaptcha token and the third
  // the access token lifetime in seconds.
  OzelAyarlar() : SunucuTesti(Ayarlar{"", "baska-istemci", 0, "", ""}) {}
};

// A lifetime of 0 seconds: every access token is expired when it is used.
TEST_F(OzelAyarlar, RecaptchaVeErisimOmruAyarlanir) {
  Json g = giris_govdesi(DEMO, "demo1234");
  // giris_govdesi() fills in the usual recaptcha token, which no longer matches the setting; the
  // same body passes once the token is replaced.
  EXPECT_EQ(post("/auth/login", g).status, 400);
  g["recaptcha_token"] = "baska-istemci";
  Yanit y = post("/auth/login", g);
  ASSERT_EQ(y.status, 200);
  // With a lifetime of 0 the expiry equals the time of issue, so a token used at that very moment
  // must already count as expired.
  EXPECT_EQ(get("/me", y.json()["access_token"].get<std::string>()).status, 401);
}

}  // namespace
}  // namespace vardelin::sunucu::test
