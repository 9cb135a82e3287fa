// The exact wire text and the decoding of answers, without a server: JSON
// bodies, query encoding, MIME guessing, Base64 and the error translation.
#include "vardelin_masaustu/api/tel.hpp"

#include <gtest/gtest.h>

#include <string>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/ekler.hpp"

namespace vardelin::api {
namespace {

struct YazimDurumu {
  const char* ad;
  Json deger;
  std::string beklenen;
};

TEST(JsonYaz, SeparatorsOrderAndAsciiEscapes) {
  // Inserted as z, a, m, so a container that sorts its keys would fail the first row.
  Json sirali = Json::object();
  sirali["z"] = 1;
  sirali["a"] = Json::array({1, "x", nullptr, true});
  sirali["m"] = Json::object();
  // The emoji is U+1F600. Less 0x10000 that leaves 0xF600; its upper ten bits are 0x3D and its
  // lower ten 0x200, which gives d83d and de00. DEL (0x7f) is escaped as well, although JSON would
  // allow it raw.
  const YazimDurumu durumlar[] = {
      {"members keep their order, \", \" and \": \"", sirali, R"({"z": 1, "a": [1, "x", null, true], "m": {}})"},
      {"empty array", Json::array(), "[]"},
      {"Turkish letters as lower-case \\u", "çğİıöşü", R"("\u00e7\u011f\u0130\u0131\u00f6\u015f\u00fc")"},
      {"beyond U+FFFF as a surrogate pair", "a😀b", R"("a\ud83d\ude00b")"},
      {"quotes, backslash and control characters", "\"\\\b\f\n\r\t\x01\x1f\x7f",
       R"("\"\\\b\f\n\r\t\u0001\u001f\u007f")"},
      {"slash kept", "a/b", R"("a/b")"},
      {"invalid UTF-8 becomes U+FFFD", std::string("a\xff", 2), R"("a\ufffd")"},
      {"negative and large numbers", Json::array({-5, 12345678901234LL, 0.5}), "[-5, 12345678901234, 0.5]"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(json_yaz(d.deger), d.beklenen) << d.ad;
}

TEST(JsonYaz, OutputIsPureAsciiAndReadsBack) {
  Json g = Json::object();
  g["subject"] = "Merhaba dünya 😀 — «tırnak»";
  g["ids"] = Json::array({7, "x-1"});
  const std::string yazi = json_yaz(g);
  // The loop variable is unsigned on purpose: where char is signed, bytes from 0x80 up are
  // negative and would pass this check.
  for (unsigned char c : yazi) EXPECT_LT(c, 0x80);
  // Escaping must not lose anything: parsing the text gives back an equal value, emoji and mixed
  // number and text ids included.
  EXPECT_EQ(Json::parse(yazi), g);
}

struct SorguDurumu {
  const char* ad;
  Parametreler parametreler;
  std::string beklenen;
};

TEST(Sorgu, FormEncoding) {
  // Encoding works on UTF-8 bytes: ç is C3 A7 and becomes %C3%A7. A blank becomes "+", so a real
  // plus sign has to be written as %2B to stay distinct. Null parameters vanish together with
  // their name, and the "?" appears only if something is left.
  const SorguDurumu durumlar[] = {
      {"blank, slash and ç", {{"q", "a b/ç"}}, "/p?q=a+b%2F%C3%A7"},
      {"unreserved kept", {{"q", "AZaz09_.-~"}}, "/p?q=AZaz09_.-~"},
      {"reserved bytes in upper-case hex", {{"q", "&=+?#%"}}, "/p?q=%26%3D%2B%3F%23%25"},
      {"null left out, order kept", {{"folder", "INBOX"}, {"x", nullptr}, {"limit", 100}}, "/p?folder=INBOX&limit=100"},
      {"only nulls: no \"?\"", {{"x", nullptr}}, "/p"},
      {"number in decimal, text id as text", {{"id", 42}, {"id2", "abc 1"}}, "/p?id=42&id2=abc+1"},
      {"names are encoded too", {{"a b", "1"}}, "/p?a+b=1"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(sorgu_ekle("/p", d.parametreler), d.beklenen) << d.ad;
  // An attachment request names every parameter, even a null one.
  EXPECT_EQ(sorgu_ekle("/p", {{"id", nullptr}, {"index", 0}}, true), "/p?id=&index=0");
}

TEST(Ekler, MimeTypeByExtension) {
  // Only the last extension of the file name counts, in any letter case: arsiv.tar.gz is looked up
  // as gz, and the dot in the folder a.b is ignored. No extension, an unknown one, a name that
  // only starts with a dot and a trailing dot all give the general binary type.
  const std::pair<const char*, const char*> durumlar[] = {
      {"rapor.pdf", "application/pdf"},
      {"FOTO.JPG", "image/jpeg"},
      {"Tablo.XlsX", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"/yol/a.b/not.txt", "text/plain"},
      {"arsiv.tar.gz", "application/gzip"},
      {"BENIOKU", "application/octet-stream"},
      {"veri.bilinmeyen", "application/octet-stream"},
      {".bashrc", "application/octet-stream"},
      {"sondanokta.", "application/octet-stream"},
  };
  for (const auto& [ad, tur] : durumlar) EXPECT_EQ(mime_turu(ad), tur) << ad;
}

TEST(Ekler, Base64Rfc4648) {
  // The lengths cover the three remainders: one byte left over gives "==", two give "=", none
  // gives no padding. The last row has an explicit length because it starts with a NUL byte; 00 FF
  // FE splits into 0, 15, 63 and 62, which are A, P, / and +.
  const std::pair<std::string, const char*> durumlar[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& [girdi, beklenen] : durumlar) EXPECT_EQ(base64(girdi), beklenen);
  // No line breaks however long the input.
  EXPECT_EQ(base64(std::string(3000, 'x')).find('\n'), std::string::npos);
}

// --- Decoding and error translation ---------------------------------------

TEST(Coz, SuccessBodies) {
  // With a success status, a body that cannot be parsed counts as an empty object and is no error.
  // Valid JSON of any kind is returned as it is, so callers may get an array, a string or null and
  // not just an object.
  const std::pair<std::string, Json> durumlar[] = {
      {"", Json::object()},
      {"bu json değil", Json::object()},
      {std::string("\"\xff\xfe\"", 4), Json::object()},  // not valid text
      {"[1, 2]", Json::array({1, 2})},
      {"\"metin\"", "metin"},
      {"null", nullptr},
      {"{\"a\": 1}", Json{{"a", 1}}},
  };
  for (const auto& [govde, beklenen] : durumlar) EXPECT_EQ(Api::_coz(200, govde), beklenen) << govde;
}

struct HataDurumu {
  int status;
  std::string govde;
  std::string mesaj;
  bool veri_govde;  // veri is the body itself (else an empty mapping)
};

// The rows run as separate tests, so one failing row does not hide the others.
class CozHata : public ::testing::TestWithParam<HataDurumu> {};

TEST_P(CozHata, MessageStatusAndVeri) {
  const auto& d = GetParam();
  try {
    // Called on the class, without an Api object, so no server or token is involved. A return
    // without an exception is a failure.
    Api::_coz(d.status, d.govde);
    FAIL() << "no ApiError for " << d.status << " " << d.govde;
  } catch (const ApiError& e) {
    EXPECT_EQ(std::string(e.what()), d.mesaj);
    EXPECT_EQ(e.status, d.status);
    // The flag is true just for rows whose body is a JSON object. The body is parsed only then,
    // because the empty and HTML bodies would make the parser throw.
    EXPECT_EQ(e.veri, d.veri_govde ? Json::parse(d.govde) : Json::object());
  }
}

// The rows show the order of decisions. A non-empty text detail wins over the status: it is
// translated on an exact match, replaced if it begins with "kama", and otherwise shown unchanged.
// An array detail has one fixed message. Anything else, such as null, a number, an object or a
// body that is not an object, falls back to a message chosen by status, where 400, 418 and 500
// share the general one. U+212A, the Kelvin sign, lower-cases to k, so comparing ASCII letters
// alone would miss that row.
INSTANTIATE_TEST_SUITE_P(
    Tablolar, CozHata,
    ::testing::Values(
        // translation table, whatever the status
        HataDurumu{500, R"({"detail": "Gecersiz bilgiler"})", "E-posta adresi ya da şifre hatalı.", true},
        HataDurumu{400, R"({"detail": "Gecerli bir alici girin"})", "Geçerli bir alıcı adresi yaz.", true},
        HataDurumu{403, R"({"detail": "Posta kutunuz henuz etkin degil"})", "Posta kutun henüz etkinleştirilmedi.",
                   true},
        HataDurumu{403, R"({"detail": "Posta kutunuz etkin degil"})", "Posta kutun henüz etkinleştirilmedi.", true},
        HataDurumu{404, R"({"detail": "Mesaj bulunamadi"})", "Mesaj bulunamadı; silinmiş ya da taşınmış olabilir.",
                   true},
        HataDurumu{404, R"({"detail": "Ek bulunamadi"})", "Ek bulunamadı.", true},
        // exact, case-sensitive match: otherwise shown as written
        HataDurumu{400, R"({"detail": "gecersiz bilgiler"})", "gecersiz bilgiler", true},
        HataDurumu{400, R"({"detail": "Gecersiz bilgiler "})", "Gecersiz bilgiler ", true},
        HataDurumu{409, R"({"detail": "Kota doldu"})", "Kota doldu", true},
        // array detail
        HataDurumu{422, R"({"detail": [{"loc": ["body", "to"], "msg": "Field required"}]})",
                   "Gönderilen bilgilerde eksik var.", true},
        // "kama" prefix in any letter case, Kelvin sign included
        HataDurumu{400, R"({"detail": "kama: spam"})", "Mesaj güvenlik denetiminden geçmedi ve gönderilmedi.", true},
        HataDurumu{400, R"({"detail": "KAMA reddetti"})", "Mesaj güvenlik denetiminden geçmedi ve gönderilmedi.", true},
        HataDurumu{400, R"({"detail": "KaMa"})", "Mesaj güvenlik denetiminden geçmedi ve gönderilmedi.", true},
        HataDurumu{400, "{\"detail\": \"\u212Aama\"}", "Mesaj güvenlik denetiminden geçmedi ve gönderilmedi.", true},
        HataDurumu{400, R"({"detail": "kam"})", "kam", true}, HataDurumu{400, R"({"detail": " kama"})", " kama", true},
        // no usable detail: per-status messages
        HataDurumu{404, "", "Aradığın şey bulunamadı.", false},
        HataDurumu{418, "<html>çay</html>", "Bir şeyler ters gitti, birazdan tekrar dene.", false},
        HataDurumu{403, R"({"detail": ""})", "Bu işlem için iznin yok.", true},
        HataDurumu{400, R"([{"detail": "Gecersiz bilgiler"}])", "Bir şeyler ters gitti, birazdan tekrar dene.", false},
        HataDurumu{401, R"({"detail": null})", "Oturumun sona erdi, tekrar giriş yap.", true},
        HataDurumu{413, R"({"detail": 5})", "Ekler çok büyük.", true},
        HataDurumu{429, R"({"detail": {"a": 1}})", "Çok fazla deneme yaptın. Biraz bekleyip tekrar dene.", true},
        HataDurumu{502, R"({"detail": true})", "Posta sunucusuna ulaşılamadı. Biraz sonra tekrar dene.", true},
        HataDurumu{500, R"({"mesaj": "x"})", "Bir şeyler ters gitti, birazdan tekrar dene.", true},
        HataDurumu{400, "\"Gecersiz bilgiler\"", "Bir şeyler ters gitti, birazdan tekrar dene.", false}));

}  // namespace
}  // namespace vardelin::api
