// Every operation against the stand-in service: the exact request it sends
// (method, path with query, headers, body bytes) and what it returns.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/api/ortam.hpp"
#include "vardelin_masaustu/api/ekler.hpp"
#include "vardelin_masaustu/api/tel.hpp"
#include "vardelin_masaustu/paket.hpp"

namespace vardelin::api {
namespace {

using namespace test_ortam;
using IslemTesti = SunucuTesti;

// Gives an integer id as plain decimal digits. That form serves both places the expected requests
// need it: after id= in a query and unquoted in a JSON ids list.
std::string sayi_metni(const Json& j) { return std::to_string(j.get<long long>()); }

// Runs a table of client calls, each against a freshly cleared record, and compares the one
// recorded request with the row. The number id and the text id get separate rows because they
// differ on the wire: in a JSON body the number stands bare and the text is quoted, and in a query
// the text needs form encoding.
TEST_F(IslemTesti, WireFormOfEveryOperation) {
  const Json sayi = kimlik("INBOX", true);
  const Json metin = kimlik("INBOX", false);
  Json ekli;  // a message with an attachment
  // A named copy keeps the mailbox alive for the whole loop. Calling at() on a temporary in the
  // loop header would leave the loop with a dangling reference.
  const Json kutu = sunucu.kutu(DEMO);
  for (const auto& m : kutu.at("INBOX"))
    if (m.contains("attachments") && !m["attachments"].empty()) {
      ekli = m["id"];
      break;
    }
  ASSERT_FALSE(ekli.is_null()) << "demo INBOX has no attachment";
  const std::string n = sayi_metni(sayi);
  const std::string t = metin.get<std::string>();
  const std::string tj = json_yaz(metin);
  // The first message with an attachment may have either kind of id, so it is turned into query
  // text before encoding. The text id in t can be encoded directly.
  const std::string ekli_q = form_kodla(sorgu_degeri(ekli));

  auto api = girisli();
  // Read once after the sign-in and compared in every row, so the access token must stay the same
  // for the whole loop.
  const std::string bearer = "Bearer " + *api->erisim();

  // The calls capture the test's locals by reference, so a row may run only while this test body
  // is active. An absent govde differs from "{}": the first expects no body at all, the second an
  // empty JSON object.
  struct Durum {
    const char* ad;
    std::function<void()> cagri;
    std::string yontem, hedef;
    std::optional<std::string> govde;  // none: no body and no Content-Type
  };
  // Reads first, then the actions that move messages.
  const Durum durumlar[] = {
      {"ben", [&] { api->ben(); }, "GET", "/tarvo/api/me", {}},
      {"mesajlar", [&] { api->mesajlar("INBOX"); }, "GET", "/tarvo/api/mail/messages?folder=INBOX&limit=100", {}},
      {"mesajlar limit", [&] { api->mesajlar("Sent", 5); }, "GET", "/tarvo/api/mail/messages?folder=Sent&limit=5", {}},
      {"ara", [&] { api->ara("INBOX", "a b/ç"); }, "GET", "/tarvo/api/mail/search?folder=INBOX&q=a+b%2F%C3%A7", {}},
      {"mesaj sayi", [&] { api->mesaj("INBOX", sayi); }, "GET", "/tarvo/api/mail/message?folder=INBOX&id=" + n, {}},
      {"mesaj metin",
       [&] { api->mesaj("INBOX", metin); },
       "GET",
       "/tarvo/api/mail/message?folder=INBOX&id=" + form_kodla(t),
       {}},
      {"ek",
       [&] { api->ek("INBOX", ekli, 0); },
       "GET",
       "/tarvo/api/mail/attachment?folder=INBOX&id=" + ekli_q + "&index=0",
       {}},
      {"kota", [&] { api->kota(); }, "GET", "/tarvo/api/mail/quota", {}},
      {"istatistik", [&] { api->istatistik(); }, "GET", "/tarvo/api/mail/stats", {}},
      {"ayarlar", [&] { api->ayarlar(); }, "GET", "/tarvo/api/settings", {}},
      {"okunmadi", [&] { api->okundu("INBOX", {sayi}, false); }, "POST", "/tarvo/api/mail/bulk-read",
       R"({"ids": [)" + n + R"(], "folder": "INBOX", "seen": false})"},
      {"okundu",
       [&] {
         // The body must keep the ids in the order given, the quoted text before the bare number.
         // The third argument is left out here, and the expected "seen": true pins its default.
         api->okundu("INBOX", {metin, sayi});
       },
       "POST", "/tarvo/api/mail/bulk-read", R"({"ids": [)" + tj + ", " + n + R"(], "folder": "INBOX", "seen": true})"},
      {"yildiz", [&] { api->yildiz("INBOX", metin, true); }, "POST", "/tarvo/api/mail/star",
       R"({"ids": [)" + tj + R"(], "folder": "INBOX", "flagged": true})"},
      {"yildiz kaldir", [&] { api->yildiz("STARRED", sayi, false); }, "POST", "/tarvo/api/mail/star",
       R"({"ids": [)" + n + R"(], "folder": "STARRED", "flagged": false})"},
      {"arsivle", [&] { api->arsivle("INBOX", {metin}); }, "POST", "/tarvo/api/mail/bulk-archive",
       R"({"ids": [)" + tj + R"(], "folder": "INBOX"})"},
      {"sil", [&] { api->sil("INBOX", {sayi}); }, "POST", "/tarvo/api/mail/bulk-delete",
       R"({"ids": [)" + n + R"(], "folder": "INBOX"})"},
      {"post without data", [&] { api->post("/mail/bulk-read"); }, "POST", "/tarvo/api/mail/bulk-read", "{}"},
  };

  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    // Without this, requests of earlier rows would stay in the record and the count of one below
    // would fail from the second row on.
    sunucu.istekleri_sil();
    try {
      d.cagri();
    } catch (const ApiError& e) {
      // The wire form is checked all the same; only "post without data" may
      // be refused by the service.
      if (std::string(d.ad) != "post without data") ADD_FAILURE() << e.what();
    }
    // Exactly one request also rules out a hidden retry or a second sign-in. The check is fatal
    // because v[0] must exist for what follows.
    const auto v = kayit();
    ASSERT_EQ(v.size(), 1u);
    const auto& r = v[0];
    EXPECT_EQ(r.yontem, d.yontem);
    // The whole target is compared as text, so the order of the parameters and the encoding count
    // too: the search text "a b/ç" must arrive as a+b%2F%C3%A7, with the space as a plus sign and
    // ç as its two UTF-8 bytes.
    EXPECT_EQ(r.hedef, d.hedef);
    EXPECT_EQ(r.baslik("Accept"), "application/json");
    EXPECT_EQ(r.baslik("User-Agent"), "Vardelin-Masaustu/" + std::string(VERSION) + " (Linux)");
    EXPECT_EQ(r.baslik("Authorization"), bearer);
    // An Expect header would ask the service to approve the headers before the body is sent, which
    // adds a wait to a request.
    EXPECT_FALSE(r.baslik_var("Expect"));
    if (d.govde) {
      EXPECT_EQ(r.govde, *d.govde);
      EXPECT_EQ(r.baslik("Content-Type"), "application/json");
    } else {
      EXPECT_EQ(r.govde, "");
      EXPECT_FALSE(r.baslik_var("Content-Type"));
    }
  }
}

TEST_F(IslemTesti, ResultsComeFromTheService) {
  auto api = girisli();
  EXPECT_EQ(api->ben().value("email", ""), DEMO);
  const Json liste = api->mesajlar("INBOX");
  ASSERT_TRUE(liste.is_array());
  // The listing uses the default limit of 100, so the sizes can agree only while the demo INBOX
  // holds no more than 100 messages.
  EXPECT_EQ(liste.size(), sunucu.kutu(DEMO).at("INBOX").size());

  // A number id comes back as a number and a text id as a text, and each
  // opens its message again.
  for (const bool sayi : {true, false}) {
    const Json k = kimlik("INBOX", sayi);
    const Json tam = api->mesaj("INBOX", k);
    EXPECT_EQ(tam.at("id"), k);
    // Json equality compares numbers by value, so 7 equals 7.0. Comparing the types as well
    // catches an id that changed its kind of number on the way.
    EXPECT_EQ(tam.at("id").type(), k.type());
  }

  // Actions change the mailbox as the screens expect.
  const Json k = kimlik("INBOX", true);
  // The star comes before the deletion because the message must still be in INBOX for the request
  // to find it there. Deleting then moves it to Trash under the same id, which is what the second
  // search looks for.
  api->yildiz("INBOX", k, true);
  bool yildizli = false;
  for (const auto& m : api->mesajlar("STARRED")) yildizli = yildizli || m.at("id") == k;
  EXPECT_TRUE(yildizli);
  api->sil("INBOX", {k});
  bool copte = false;
  for (const auto& m : api->mesajlar("Trash")) copte = copte || m.at("id") == k;
  EXPECT_TRUE(copte);
}

// A listing asked for ahead answers the next listing of its folder once,
// a failure included; other folders, other limits and later listings ask
// the service themselves.
TEST_F(IslemTesti, ListingAskedAheadAnswersOnce) {
  using namespace std::chrono_literals;
  auto api = girisli();
  // Counts the listing requests since the sign-in. The total is never reset in this test, so the
  // expected numbers below are running sums. rfind with position 0 is a prefix test, and its
  // result adds 0 or 1.
  const auto listelemeler = [&] {
    std::size_t n = 0;
    for (const auto& r : kayit()) n += r.hedef.rfind("/tarvo/api/mail/messages", 0) == 0;
    return n;
  };
  const std::size_t gelen_kutusu = sunucu.kutu(DEMO).at("INBOX").size();

  // Still on its way when the listing is asked for: it waits for that answer.
  sunucu.gecikme(300ms);
  // mesajlari_onden_iste itself runs here, before the thread starts, and only the function it
  // returns runs in the thread. The delay keeps that answer pending while the next line asks for
  // the same folder.
  std::thread onden(api->mesajlari_onden_iste("INBOX"));
  EXPECT_EQ(api->mesajlar("INBOX").size(), gelen_kutusu);
  // The thread must be joined before onden is destroyed, or the program terminates. The check
  // above is a non-fatal EXPECT, so its failure still leads here.
  onden.join();
  EXPECT_EQ(listelemeler(), 1u);
  api->mesajlar("INBOX");
  EXPECT_EQ(listelemeler(), 2u);

  // The returned function is called at once, so the request is finished before the next line. It
  // is the third listing request.
  api->mesajlari_onden_iste("INBOX")();
  EXPECT_EQ(api->mesajlar("Archive").size(), sunucu.kutu(DEMO).at("Archive").size());
  EXPECT_EQ(api->mesajlar("INBOX", 2).size(), 2u);
  // Two from before, one asked ahead, one for Archive and one with limit 2 make five. The INBOX
  // listing that follows takes the kept answer, so the count stays at five.
  EXPECT_EQ(listelemeler(), 5u);
  EXPECT_EQ(api->mesajlar("INBOX").size(), gelen_kutusu);
  EXPECT_EQ(listelemeler(), 5u);

  sunucu.cevap(500, "{}");
  // The scripted 500 is used up by this sixth request, which must keep the failure and not throw
  // it here. The next listing raises it without a request, and the one after that sends the
  // seventh and succeeds.
  api->mesajlari_onden_iste("INBOX")();
  EXPECT_EQ(api_hatasi([&] { api->mesajlar("INBOX"); }).status, 500);
  EXPECT_EQ(api->mesajlar("INBOX").size(), gelen_kutusu);
  EXPECT_EQ(listelemeler(), 7u);
}

// A missing or null list counts as an empty one for both calls. Search accepts more shapes than a
// listing: a bare array, an object with results, or an empty body.
TEST_F(IslemTesti, ListShapes) {
  auto api = girisli();
  struct Durum {
    const char* ad;
    std::string govde;
    std::function<Json()> cagri;
    Json beklenen;
  };
  const Durum durumlar[] = {
      {"messages absent", "{}", [&] { return api->mesajlar("INBOX"); }, Json::array()},
      {"messages null", R"({"messages": null})", [&] { return api->mesajlar("INBOX"); }, Json::array()},
      {"messages given", R"({"messages": [{"id": 1}]})", [&] { return api->mesajlar("INBOX"); },
       Json::parse(R"([{"id": 1}])")},
      {"search bare array", R"([{"id": "a"}])", [&] { return api->ara("INBOX", "x"); },
       Json::parse(R"([{"id": "a"}])")},
      {"search results", R"({"results": [{"id": 2}]})", [&] { return api->ara("INBOX", "x"); },
       Json::parse(R"([{"id": 2}])")},
      {"search without results", R"({"total": 0})", [&] { return api->ara("INBOX", "x"); }, Json::array()},
      {"search results null", R"({"results": null})", [&] { return api->ara("INBOX", "x"); }, Json::array()},
      {"search empty body", "", [&] { return api->ara("INBOX", "x"); }, Json::array()},
  };
  for (const auto& d : durumlar) {
    sunucu.cevap(200, d.govde);
    EXPECT_EQ(d.cagri(), d.beklenen) << d.ad;
  }
}

// An answer that is not the JSON a listing needs is a failure with a clear
// message, never an empty list: the screen keeps what it shows.
TEST_F(IslemTesti, ListingThatIsNotAListFails) {
  auto api = girisli();
  struct Durum {
    const char* ad;
    std::string govde;
    bool arama;
  };
  // A bare array fails here for a folder listing although search accepts one. The cut-off rows
  // make sure that entries read before the break are not returned as a shorter list.
  const Durum durumlar[] = {
      {"messages not a list", R"({"messages": "x"})", false},
      {"messages body not JSON", "<html>", false},
      {"messages cut off", R"({"messages": [{"id": 1}, {"id": 2, "subj)", false},
      {"messages bare array", R"([{"id": 1}])", false},
      {"messages a number", "42", false},
      {"search results an object", R"({"results": {"id": 1}})", true},
      {"search cut off", R"([{"id": "a"}, {"i)", true},
      {"search text", R"("sonuç")", true},
  };
  for (const auto& d : durumlar) {
    sunucu.cevap(200, d.govde);
    try {
      if (d.arama)
        api->ara("INBOX", "x");
      else
        api->mesajlar("INBOX");
      ADD_FAILURE() << d.ad << ": no failure";
    } catch (const ApiError& e) {
      // Handlers are tried in order, so ApiError comes first and cannot pass as the expected
      // runtime_error. The service answered 200, so the failure lies in reading the answer and not
      // in its status.
      ADD_FAILURE() << d.ad << ": " << e.what();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Sunucudan gelen liste okunamadı. Biraz sonra tekrar dene.") << d.ad;
    }
  }
}

TEST_F(IslemTesti, AttachmentInRawMode) {
  auto api = girisli();
  const std::string govde = "{\"a\":  1}\r\n\x00\xff";
  sunucu.cevap(200, std::string(govde.data(), govde.size()), "application/octet-stream");
  EXPECT_EQ(api->ek("INBOX", 1, 0), govde) << "bytes must come back unchanged, even JSON";

  sunucu.cevap(404, R"({"detail": "Ek bulunamadi"})");
  try {
    api->ek("INBOX", 1, 3);
    FAIL();
  } catch (const ApiError& e) {
    // The detail of the answer is not shown as it came: "Ek bulunamadi" turns into the properly
    // spelled sentence with a full stop.
    EXPECT_EQ(std::string(e.what()), "Ek bulunamadı.");
    EXPECT_EQ(e.status, 404);
  }
  // Through the raw request too: a status of 400 or more raises.
  sunucu.cevap(500, "");
  EXPECT_THROW(api->request("GET", "/me", std::nullopt, HAM), ApiError);
}

TEST_F(IslemTesti, RealAttachmentBytes) {
  auto api = girisli();
  const Json kutu = sunucu.kutu(DEMO);
  for (const auto& m : kutu.at("INBOX")) {
    if (!m.contains("attachments") || m["attachments"].empty()) continue;
    const std::string bayt = api->ek("INBOX", m["id"], 0);
    // A missing size counts as 0, so a non-empty attachment without one fails here. The first
    // message with an attachment settles the test, and the FAIL below is reached only when there
    // is none.
    EXPECT_EQ(bayt.size(), m["attachments"][0].value("size", 0u)) << m["id"];
    return;
  }
  FAIL() << "no attachment in the demo INBOX";
}

// A uniquely named folder under /tmp that lives as long as the object. Paths handed out by dosya()
// and yol() point to nothing once it is destroyed.
class GeciciKlasor {
 public:
  GeciciKlasor() {
    // mkdtemp writes the chosen name over the X characters, so the template has to be a writable
    // array and not a string literal.
    char kalip[] = "/tmp/vardelin-api-XXXXXX";
    yol_ = mkdtemp(kalip);
  }
  ~GeciciKlasor() { std::filesystem::remove_all(yol_); }
  std::filesystem::path dosya(const std::string& ad, const std::string& icerik) const {
    auto p = yol_ / ad;
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // file before the path is returned. Binary mode keeps the bytes as given.
    std::ofstream(p, std::ios::binary) << icerik;
    return p;
  }
  const std::filesystem::path& yol() const { return yol_; }

 private:
  std::filesystem::path yol_;
};

TEST_F(IslemTesti, SendWithAttachments) {
  GeciciKlasor k;
  const auto a = k.dosya("NOT.TXT", "merhaba");
  // The length is given because the data starts with a zero byte, where a plain C string would
  // end. The three bytes 00 01 ff become "AAH/" in base64.
  const auto b = k.dosya("BENIOKU", std::string("\x00\x01\xff", 3));
  const auto c = k.dosya("veri.xyz123", "");
  const auto d = k.dosya("Resim.PnG", "png");

  auto api = girisli();
  api->gonder("Ali <ali@vardelin.example>", "Selam çiçek 😀", "Satır 1\nSatır 2", "cc@vardelin.example", "",
              {a, b, c, d}, "<abc@vardelin.example>", "Ayşe");
  const auto r = son();
  EXPECT_EQ(r.yontem, "POST");
  EXPECT_EQ(r.hedef, "/tarvo/api/mail/send");
  EXPECT_EQ(r.baslik("Content-Type"), "application/json");
  // The body is compared byte for byte, so member order and the space after each comma and colon
  // matter. Characters outside ASCII are escaped as UTF-16 units: the emoji U+1F600 becomes the
  // pair d83d de00. The file type follows the extension whatever its case, and an unknown or
  // missing extension gives application/octet-stream.
  EXPECT_EQ(r.govde, R"({"to": "Ali <ali@vardelin.example>", "cc": "cc@vardelin.example", "bcc": "", )"
                     R"("subject": "Selam \u00e7i\u00e7ek \ud83d\ude00", "body": "Sat\u0131r 1\nSat\u0131r 2", )"
                     R"("attachments": [)"
                     R"({"filename": "NOT.TXT", "mime_type": "text/plain", "content": "bWVyaGFiYQ=="}, )"
                     R"({"filename": "BENIOKU", "mime_type": "application/octet-stream", "content": "AAH/"}, )"
                     R"({"filename": "veri.xyz123", "mime_type": "application/octet-stream", "content": ""}, )"
                     R"({"filename": "Resim.PnG", "mime_type": "image/png", "content": "cG5n"}], )"
                     R"("in_reply_to": "<abc@vardelin.example>", "from_name": "Ay\u015fe"})");

  // The message lands in Sent.
  bool gonderildi = false;
  for (const auto& m : api->mesajlar("Sent"))
    gonderildi = gonderildi || (m.contains("subject") && m.at("subject") == "Selam çiçek 😀");
  EXPECT_TRUE(gonderildi);
}

TEST_F(IslemTesti, SendDefaultsAndNoAttachments) {
  auto api = girisli();
  api->gonder("ali@vardelin.example", "Konu", "Metin");
  EXPECT_EQ(son().govde, R"({"to": "ali@vardelin.example", "cc": "", "bcc": "", "subject": "Konu", "body": "Metin", )"
                         R"("attachments": [], "in_reply_to": "", "from_name": ""})");
}

// A subject goes out as one header line: no line break can add a header.
TEST_F(IslemTesti, SentSubjectHoldsNoControlCharacter) {
  auto api = girisli();
  api->gonder("ali@vardelin.example", "Ynt: Konu\r\nBcc: k2@z.example\x1b", "Metin");
  const Json g = Json::parse(son().govde);
  // The run \r\n turns into a single space, and the lone \x1b at the end into another, which is
  // the trailing space expected here.
  EXPECT_EQ(g.at("subject"), "Ynt: Konu Bcc: k2@z.example ");
  EXPECT_EQ(g.at("bcc"), "");
}

TEST_F(IslemTesti, UnreadableAttachmentFailsBeforeAnyRequest) {
  GeciciKlasor k;
  const auto iyi = k.dosya("iyi.txt", "x");
  // One path that does not exist and one that is a folder. Each is sent after a readable file, so
  // a client that sent before reading the whole list would be caught by the empty record.
  const std::filesystem::path durumlar[] = {k.yol() / "yok.pdf", k.yol()};
  auto api = girisli();
  for (const auto& kotu : durumlar) {
    sunucu.istekleri_sil();
    try {
      api->gonder("ali@vardelin.example", "K", "M", "", "", {iyi, kotu});
      FAIL() << kotu;
    } catch (const ApiError& e) {
      FAIL() << "an unreadable file is not an ApiError: " << e.what();
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(kotu.filename().string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(kayit().empty()) << kotu;
  }
}

// Only regular files are attachments: not a device, a pipe, a folder or a
// file of the kernel's file systems, which report a size of 0.
TEST_F(IslemTesti, OnlyRegularFilesCanBeAttachments) {
  GeciciKlasor k;
  const auto iyi = k.dosya("iyi.txt", "x");
  const auto bag = k.yol() / "bag.txt";
  std::filesystem::create_symlink(iyi, bag);
  const auto boru = k.yol() / "boru";
  // Opening a pipe that nobody writes to blocks, so gonder has to refuse it before opening it, or
  // this test would hang.
  ASSERT_EQ(::mkfifo(boru.c_str(), 0600), 0);
  const struct {
    std::filesystem::path yol;
    std::optional<std::string> engel;
  } durumlar[] = {
      {iyi, std::nullopt},
      {bag, std::nullopt},
      {k.yol() / "yok.pdf", std::nullopt},  // reading it fails later, in its own words
      {k.yol(), "bir klasör"},
      {boru, "sıradan bir dosya değil"},
      {"/dev/zero", "sıradan bir dosya değil"},
      {"/dev/null", "sıradan bir dosya değil"},
      {"/proc/self/environ", "bir sistem dosyası"},
      {"/proc/self/status", "bir sistem dosyası"},
  };
  // The link to a regular file has no obstacle, so a path is judged by what it points to.
  for (const auto& d : durumlar) EXPECT_EQ(ek_engeli(d.yol), d.engel) << d.yol;

  auto api = girisli();
  for (const std::filesystem::path& kotu : {std::filesystem::path("/proc/self/environ"), boru}) {
    sunucu.istekleri_sil();
    try {
      api->gonder("ali@vardelin.example", "K", "M", "", "", {iyi, kotu});
      ADD_FAILURE() << kotu;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(kotu.filename().string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(kayit().empty()) << kotu;
  }
}

// The limit counts what is read at send time, whatever the files reported
// when they were attached: a file that grew, or several that add up.
TEST_F(IslemTesti, LimitHoldsForWhatIsRead) {
  GeciciKlasor k;
  const auto yarim = k.dosya("yarim.bin", std::string(EK_SINIRI / 2, 'a'));
  const auto buyuk = k.dosya("buyuk.bin", std::string(EK_SINIRI + 1, 'b'));
  const auto tam = k.dosya("tam.bin", std::string(EK_SINIRI / 2, 'c'));
  // The first list breaks the limit with one file, the second only by its sum: two halves reach
  // the limit exactly and the one-byte file goes past it.
  const std::vector<std::vector<std::filesystem::path>> asanlar = {{buyuk}, {yarim, tam, k.dosya("bir.bin", "x")}};
  auto api = girisli();
  for (const auto& ekler : asanlar) {
    sunucu.istekleri_sil();
    // EXPECT_THROW checks only the type, so the inner handler compares the message first and then
    // throws the exception on for the macro to see.
    EXPECT_THROW(
        try { api->gonder("ali@vardelin.example", "K", "M", "", "", ekler); } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Eklerin toplamı en çok 20 MB olabilir; ileti gönderilmedi.");
          throw;
        },
        std::runtime_error);
    EXPECT_TRUE(kayit().empty());
  }
  api->gonder("ali@vardelin.example", "K", "M", "", "", {yarim, tam});  // exactly the limit
  EXPECT_EQ(son().hedef, "/tarvo/api/mail/send");
}

TEST_F(IslemTesti, NullQueryValueLeftOut) {
  auto api = girisli();
  // The null entry disappears with its name, leaving neither "q=" nor "q=null", and the parameters
  // around it keep their order.
  api->get("/mail/messages", {{"folder", "INBOX"}, {"q", nullptr}, {"limit", 3}});
  EXPECT_EQ(son().hedef, "/tarvo/api/mail/messages?folder=INBOX&limit=3");
}

}  // namespace
}  // namespace vardelin::api
