// Reading the service's records: summary and statistics members with their
// defaults, the new-mail notification of an inbox listing, and which late
// answers may be shown.
#include "vardelin_masaustu/api/kayit.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "vardelin_masaustu/api/tazelik.hpp"

using vardelin::Json;
namespace api = vardelin::api;

namespace {

// Checks, on small hand-written JSON values and without a service, how records are read, when new
// mail is announced and which late answers may still be shown. The record readers fall back to a
// default instead of raising when a member is absent or has the wrong type. In the Tazelik tests,
// basla marks the moment a request starts, oldu and degistir record what the user changes, and
// liste_geldi or istatistik_geldi then judges the answer by that mark. The calls are made one
// after another on a single thread, so each race is replayed in a fixed order.
TEST(Kayit, UyeVarsayilanlari) {
  const Json kayit = Json::parse(R"({"s": "yazi", "bos": "", "n": null, "sayi": 5, "dizi": [1]})");
  EXPECT_EQ(api::yazi(kayit, "s"), "yazi");
  for (const char* uye : {"bos", "n", "sayi", "dizi", "yok"}) EXPECT_EQ(api::yazi(kayit, uye), "") << uye;
  EXPECT_EQ(api::yazi(Json::array(), "s"), "");
  EXPECT_EQ(api::yazi(Json(), "s"), "");
}

// Only a Boolean counts: seen must be false itself and flagged true itself. A record without seen
// is therefore taken as read, and 0 or the text "false" does not make it unread.
TEST(Kayit, OkunmamisYalnizcaSeenFalse) {
  const struct {
    const char* kayit;
    bool okunmamis, yildizli;
  } durumlar[] = {
      {R"({"seen": false, "flagged": true})", true, true},
      {R"({"seen": true, "flagged": false})", false, false},
      {R"({})", false, false},
      {R"({"seen": null, "flagged": null})", false, false},
      {R"({"seen": 0, "flagged": 1})", false, false},
      {R"({"seen": "false", "flagged": "true"})", false, false},
      {R"([false])", false, false},
  };
  for (const auto& d : durumlar) {
    const Json k = Json::parse(d.kayit);
    EXPECT_EQ(api::okunmamis(k), d.okunmamis) << d.kayit;
    EXPECT_EQ(api::yildizli(k), d.yildizli) << d.kayit;
  }
}

TEST(Kayit, SayiVeOndalik) {
  // sayi gives whole numbers from zero up, and ondalik gives any number. So -3 is 0 for the first
  // and -3 for the second. 42.9 is cut to 42, yet the text "42.5" gives 0 because it is not a
  // whole number as written. The last value is too large for long long and also gives 0, while
  // ondalik keeps it.
  const struct {
    const char* deger;
    long long sayi;
    double ondalik;
  } durumlar[] = {
      {"5", 5, 5},           {"0", 0, 0},      {"null", 0, 0}, {"\"\"", 0, 0},
      {"\"7\"", 7, 7},       {"\"7a\"", 0, 0}, {"-3", 0, -3},  {"42.9", 42, 42.9},
      {"\"42.5\"", 0, 42.5}, {"true", 0, 0},   {"[1]", 0, 0},  {"18446744073709551615", 0, 18446744073709551615.0},
  };
  for (const auto& d : durumlar) {
    // deger is JSON source, so "\"7\"" becomes the text "7" and "5" the number 5.
    const Json k = Json::parse(std::string(R"({"u": )") + d.deger + "}");
    EXPECT_EQ(api::sayi(k, "u"), d.sayi) << d.deger;
    EXPECT_DOUBLE_EQ(api::ondalik(k, "u"), d.ondalik) << d.deger;
  }
  EXPECT_EQ(api::sayi(Json::object(), "u"), 0);
  EXPECT_EQ(api::ondalik(Json(), "u"), 0);
}

TEST(Kayit, KimlikTurunuKorur) {
  // The key carries the type of the id, so the number 7 and the text "7" stay two messages.
  EXPECT_NE(api::kimlik_anahtari(Json{{"id", 7}}), api::kimlik_anahtari(Json{{"id", "7"}}));
  EXPECT_EQ(api::kimlik_anahtari(Json{{"id", 7}}), api::kimlik_anahtari(Json{{"id", 7}, {"seen", true}}));
  // Records without an id share the key "null".
  EXPECT_EQ(api::kimlik_anahtari(Json::object()), "null");
}

// An answer of /me names an account only with one address in `email`; a
// summary can be acted on only with an id that goes back as it came.
TEST(Kayit, HesapAdresiVeKullanilirKimlik) {
  const struct {
    const char* ben;
    const char* adres;  // null: names no account
  } hesaplar[] = {
      {R"({"email": "demo@vardelin.example", "name": "Demo"})", "demo@vardelin.example"},
      {R"({"name": "Demo"})", nullptr},
      {R"({"email": null})", nullptr},
      {R"({"email": ""})", nullptr},
      {R"({"email": 42})", nullptr},
      {R"({"email": ["demo@vardelin.example"]})", nullptr},
      {R"({"email": "demo"})", nullptr},
      {R"({"email": "a@b.example, c@d.example"})", nullptr},
      {R"(["demo@vardelin.example"])", nullptr},
  };
  for (const auto& h : hesaplar) {
    const auto adres = api::hesap_adresi(Json::parse(h.ben));
    EXPECT_EQ(adres.has_value(), h.adres != nullptr) << h.ben;
    if (adres && h.adres) {
      EXPECT_EQ(*adres, h.adres) << h.ben;
    }
  }
  const struct {
    const char* ozet;
    bool kullanilir;
  } ozetler[] = {
      {R"({"id": 1042})", true},  {R"({"id": "a9f3-77"})", true},      {R"({"id": -5})", true},
      {R"({"id": 1.5})", true},   {R"({"id": [["x"], "-5"]})", false}, {R"({"id": {"x": 1}})", false},
      {R"({"id": null})", false}, {R"({"id": true})", false},          {R"({"subject": "id yok"})", false},
      {R"("1042")", false},
  };
  for (const auto& o : ozetler) EXPECT_EQ(api::kullanilir_ozet(Json::parse(o.ozet)), o.kullanilir) << o.ozet;
}

// --- New-mail notification ----------------------------------------------------

TEST(YeniPosta, YeniVeOkunmamisOlanlar) {
  // Each record stands for one rule: 1 is the known one, 2 is read, 3 has a text id, an encoded
  // sender and no subject, 4 is plain new mail, and 5 lacks seen and so does not count as unread.
  const Json liste = Json::parse(R"([
    {"id": 1, "seen": false, "from": "Eski <eski@x.example>", "subject": "bilinen"},
    {"id": 2, "seen": true, "from": "Okunmus <o@x.example>", "subject": "okunmuş"},
    {"id": "3", "seen": false, "from": "=?utf-8?q?=C3=96zge?= <ozge@x.example>", "subject": ""},
    {"id": 4, "seen": false, "from": "Dört <d@x.example>", "subject": "dört"},
    {"id": 5, "from": "Belirsiz <b@x.example>", "subject": "seen yok"}
  ])");
  // These pointers refer into liste, which has to outlive them.
  std::vector<const Json*> v;
  for (const Json& j : liste) v.push_back(&j);
  // Takes the id as JSON source: 3 is the number and "3" with its quotes the text.
  const auto anahtar = [](const char* kimlik) { return api::kimlik_anahtari(Json{{"id", Json::parse(kimlik)}}); };

  // No title means no notification. With only 1 known, the text id 3 and the number 4 are new, so
  // the title counts 2 and the body describes the first of them in listing order.
  const struct {
    std::unordered_set<std::string> bilinen;
    std::optional<std::string> baslik, govde;
  } durumlar[] = {
      {{anahtar("1")}, "2 yeni e-posta", "Özge: (Konu yok)"},
      {{anahtar("1"), anahtar("\"3\"")}, "Yeni e-posta", "Dört: dört"},
      // The id 3 as a number is another id than the text "3".
      {{anahtar("1"), anahtar("3"), anahtar("4")}, "Yeni e-posta", "Özge: (Konu yok)"},
      {{anahtar("1"), anahtar("\"3\""), anahtar("4")}, std::nullopt, std::nullopt},
  };
  for (const auto& d : durumlar) {
    const auto y = api::yeni_posta(v, d.bilinen);
    // An ASSERT, because the lines below dereference both optionals.
    ASSERT_EQ(y.has_value(), d.baslik.has_value());
    if (!y) continue;
    EXPECT_EQ(y->baslik, *d.baslik);
    EXPECT_EQ(y->govde, *d.govde);
  }
}

// --- Late answers -------------------------------------------------------------

using Tur = api::Tazelik::Tur;

// An inbox listing as the service sent it: 1 unread and not starred, 2 read and starred.
std::vector<std::shared_ptr<Json>> liste() {
  // Built anew on each call, because liste_geldi alters the list it is handed.
  return {std::make_shared<Json>(Json{{"id", 1}, {"seen", false}, {"flagged", false}}),
          std::make_shared<Json>(Json{{"id", 2}, {"seen", true}, {"flagged", true}})};
}

// Writes each record as its key, then u if unread and * if starred, then a space. The list above
// gives "1u 2* ", and the space at the end belongs to the expected texts.
std::string ozet(const std::vector<std::shared_ptr<Json>>& v) {
  std::string s;
  for (const auto& k : v)
    s += api::kimlik_anahtari(*k) + (api::okunmamis(*k) ? "u" : "") + (api::yildizli(*k) ? "*" : "") + " ";
  return s;
}

TEST(Tazelik, BaslamisListeyeSonrakiDegisikliklerSerilir) {
  const std::string bir = api::kimlik_anahtari(Json{{"id", 1}}), iki = api::kimlik_anahtari(Json{{"id", 2}});
  // Each case: what the user does, given the tick of the listing under way.
  const struct {
    const char* ad;
    std::function<void(api::Tazelik&)> once;   // before the listing starts
    std::function<void(api::Tazelik&)> sonra;  // while it runs
    const char* beklenen;
    const char* klasor = "INBOX";  // of the listing
  } durumlar[] = {
      {"nothing changed", {}, {}, "1u 2* "},
      {"deleted meanwhile", {}, [&](api::Tazelik& t) { t.oldu("INBOX", bir, Tur::kaldir); }, "2* "},
      {"read on opening, answer pending", {}, [&](api::Tazelik& t) { t.degistir("INBOX", bir, Tur::okundu); }, "1 2* "},
      {"marked unread and unstarred",
       {},
       [&](api::Tazelik& t) {
         t.oldu("INBOX", iki, Tur::okunmadi);
         t.bitti(t.degistir("INBOX", iki, Tur::yildiz_kaldir));
       },
       "1u 2u "},
      {"starred then unstarred: the last one counts",
       {},
       [&](api::Tazelik& t) {
         t.oldu("INBOX", bir, Tur::yildizla);
         t.oldu("INBOX", bir, Tur::yildiz_kaldir);
       },
       "1u 2* "},
      {"the same id in another folder", {}, [&](api::Tazelik& t) { t.oldu("Archive", bir, Tur::kaldir); }, "1u 2* "},
      // The starred view lists the messages of every folder: a change waiting
      // in either shows in the other.
      {"deleted in the starred view", {}, [&](api::Tazelik& t) { t.degistir("STARRED", iki, Tur::kaldir); }, "1u "},
      {"archived in the starred view", {}, [&](api::Tazelik& t) { t.degistir("STARRED", iki, Tur::arsivle); }, "1u "},
      {"read in the starred view", {}, [&](api::Tazelik& t) { t.degistir("STARRED", bir, Tur::okundu); }, "1 2* "},
      {"deleted in the inbox, starred listed",
       {},
       [&](api::Tazelik& t) { t.degistir("INBOX", iki, Tur::kaldir); },
       "1u ",
       "STARRED"},
      {"unstarred in the inbox, starred listed",
       {},
       [&](api::Tazelik& t) { t.degistir("INBOX", iki, Tur::yildiz_kaldir); },
       "1u 2 ",
       "STARRED"},
      // Archived, it is still starred: the starred view keeps it.
      {"archived in the inbox, starred listed",
       {},
       [&](api::Tazelik& t) { t.degistir("INBOX", iki, Tur::arsivle); },
       "1u 2* ",
       "STARRED"},
      {"deleted in another folder, starred listed",
       {},
       [&](api::Tazelik& t) { t.degistir("Sent", iki, Tur::kaldir); },
       "1u ",
       "STARRED"},
      // The listing started after the change was done: the service's answer already holds it.
      {"done before it started", [&](api::Tazelik& t) { t.oldu("INBOX", bir, Tur::kaldir); }, {}, "1u 2* "},
      // Still under way when the listing started: the service may not have seen it yet.
      {"under way when it started", [&](api::Tazelik& t) { t.degistir("INBOX", bir, Tur::okundu); }, {}, "1 2* "},
  };
  for (const auto& d : durumlar) {
    api::Tazelik t;
    if (d.once) d.once(t);
    const auto baslangic = t.basla();
    if (d.sonra) d.sonra(t);
    auto v = liste();
    ASSERT_TRUE(t.liste_geldi(d.klasor, baslangic, v)) << d.ad;
    EXPECT_EQ(ozet(v), d.beklenen) << d.ad;
  }
}

TEST(Tazelik, YeniListeGosterildiyseEskisiAtilir) {
  api::Tazelik t;
  // The marks are taken from left to right, so eski is older than yeni.
  const auto eski = t.basla(), yeni = t.basla(), arsiv = t.basla();
  auto v = liste();
  EXPECT_TRUE(t.liste_geldi("INBOX", yeni, v));
  // Refused because a listing of INBOX that started later has already been shown; only the return
  // value matters here, so v is used again.
  EXPECT_FALSE(t.liste_geldi("INBOX", eski, v));
  // Another folder keeps its own order.
  EXPECT_TRUE(t.liste_geldi("Archive", arsiv, v));
  EXPECT_TRUE(t.liste_geldi("INBOX", t.basla(), v));

  // A change laid over a late listing stays laid over every listing that
  // started before it, however many arrive.
  const auto bir = t.basla(), iki = t.basla();
  t.oldu("INBOX", api::kimlik_anahtari(Json{{"id", 1}}), Tur::kaldir);
  auto ilk = liste(), ikinci = liste();
  ASSERT_TRUE(t.liste_geldi("INBOX", bir, ilk));
  ASSERT_TRUE(t.liste_geldi("INBOX", iki, ikinci));
  EXPECT_EQ(ozet(ikinci), "2* ");
}

// A kept listing shown again (a switch back to its folder) takes the
// changes made since its answer started, and judges nothing: an answer
// under way that started before it is still dropped afterwards, one that
// started later is still shown.
TEST(Tazelik, KayitliListeDegisikliklerleYenidenGosterilir) {
  api::Tazelik t;
  const auto kayitli = t.basla();
  auto v = liste();
  ASSERT_TRUE(t.liste_geldi("INBOX", kayitli, v));
  const auto eski = kayitli - 1;
  t.oldu("INBOX", api::kimlik_anahtari(Json{{"id", 1}}), Tur::kaldir);
  const auto sonraki = t.basla();
  auto yeniden = liste();
  t.uzerine_koy("INBOX", kayitli, yeniden);
  EXPECT_EQ(ozet(yeniden), "2* ");
  auto gec = liste();
  EXPECT_FALSE(t.liste_geldi("INBOX", eski, gec));
  auto yeni = liste();
  EXPECT_TRUE(t.liste_geldi("INBOX", sonraki, yeni));
}

TEST(Tazelik, IstatistikDegisikliktenOnceBasladiysaGosterilmez) {
  // Statistics are refused where a listing would be corrected: when a change was done after they
  // started, when one is still under way, or when newer ones have been shown.
  const struct {
    const char* ad;
    bool gosterilir;
    std::function<bool(api::Tazelik&)> durum;
  } durumlar[] = {
      {"nothing meanwhile", true, [](api::Tazelik& t) { return t.istatistik_geldi(t.basla()); }},
      {"a change done meanwhile", false,
       [](api::Tazelik& t) {
         const auto b = t.basla();
         t.oldu("INBOX", "1", Tur::kaldir);
         return t.istatistik_geldi(b);
       }},
      {"a change done before", true,
       [](api::Tazelik& t) {
         t.oldu("INBOX", "1", Tur::kaldir);
         return t.istatistik_geldi(t.basla());
       }},
      {"a change under way", false,
       [](api::Tazelik& t) {
         // Not passed to bitti, so it is still under way, and even statistics that start after it
         // are refused.
         t.degistir("INBOX", "1", Tur::okundu);
         return t.istatistik_geldi(t.basla());
       }},
      {"newer ones shown", false,
       [](api::Tazelik& t) {
         const auto eski = t.basla();
         // This inner mark is taken after eski, so the newer statistics are shown first.
         EXPECT_TRUE(t.istatistik_geldi(t.basla()));
         return t.istatistik_geldi(eski);
       }},
      {"a change laid aside by a later listing still counts", false,
       [](api::Tazelik& t) {
         const auto b = t.basla();
         t.oldu("INBOX", "1", Tur::kaldir);
         auto v = liste();
         // This listing started after the removal and no longer needs it, but the statistics
         // marked b began before it, so the removal must still be remembered for them.
         EXPECT_TRUE(t.liste_geldi("INBOX", t.basla(), v));
         return t.istatistik_geldi(b);
       }},
  };
  for (const auto& d : durumlar) {
    // A new object for each case, since changes and shown answers would carry over into the next.
    api::Tazelik t;
    EXPECT_EQ(d.durum(t), d.gosterilir) << d.ad;
  }
}

}  // namespace
