// The mailbox of the stand-in service: demo data, listings, search and the
// changes each operation makes.
#include <algorithm>

#include "tests/sunucu/ortak.hpp"

namespace vardelin::sunucu::test {
namespace {

// Fixture for the mailbox tests. SetUp signs in and keeps the token, and the helpers send it with
// each request over HTTP. Calls on `sunucu` itself read or add to the mailbox without a request,
// which gives the tests something to compare the replies with. The helpers check the status with
// EXPECT, so after a wrong one they still go on to parse the body.
class Kutu : public SunucuTesti {
 protected:
  void SetUp() override {
    SunucuTesti::SetUp();
    token = giris().first;
  }
  // The folder goes into the URL as it is, so pass a name that needs no escaping. The default
  // limit is meant to be larger than any folder here; a test that counts or looks for a message
  // relies on getting the whole folder.
  Json liste(const std::string& klasor, int limit = 1000) {
    Yanit y = get("/mail/messages?folder=" + klasor + "&limit=" + std::to_string(limit), token);
    EXPECT_EQ(y.status, 200) << y.govde;
    return y.json()["messages"];
  }
  Json ara(const std::string& klasor, const std::string& q) {
    // Passes the query as parameters, so that httplib escapes it. Searches here hold Turkish
    // letters, blanks and a percent sign, which would break a URL joined by hand as in liste().
    Yanit y = donustur(istemci().Get(API + "/mail/search", {{"folder", klasor}, {"q", q}}, yetki(token)));
    EXPECT_EQ(y.status, 200) << y.govde;
    return y.json()["results"];
  }
  // Compares ids as JSON values, so the number 1037 does not match the text "1037".
  static bool icinde(const Json& liste, const Json& id) {
    return std::any_of(liste.begin(), liste.end(), [&](const Json& m) { return m["id"] == id; });
  }
  Json istatistik() { return get("/mail/stats", token).json(); }
  // For operations that should succeed: anything but 200 fails the test, with the path in the
  // message. Tests that expect a refusal call post() themselves.
  Json islem(const std::string& yol, Json govde) {
    Yanit y = post(yol, govde, token);
    EXPECT_EQ(y.status, 200) << yol << " " << y.govde;
    return y.json();
  }

  std::string token;
};

TEST_F(Kutu, DemoVerisiIstenenCesitlilikte) {
  // Taken from the server object rather than a listing: an object with a folder name for each key
  // and an array of messages as its value.
  Json k = sunucu.kutu(DEMO);
  std::size_t toplam = 0;
  bool sayi = false, metin = false, html = false, ek = false, cc = false, yanit_adresi = false, kodlu = false;
  for (const auto& [klasor, mesajlar] : k.items()) {
    EXPECT_FALSE(mesajlar.empty()) << klasor;
    toplam += mesajlar.size();
    for (const auto& m : mesajlar) {
      // Each flag gathers over all folders, so one message with the trait is enough. The get<>()
      // calls throw on a missing member or a wrong type, so the loop also checks the form of every
      // message.
      sayi |= m["id"].is_number_integer();
      metin |= m["id"].is_string();
      html |= m["has_html"].get<bool>();
      ek |= !m["attachments"].empty();
      cc |= !m["cc"].get<std::string>().empty();
      yanit_adresi |= !m["reply_to"].get<std::string>().empty();
      // "=?" opens an encoded word in a mail header, so at least one subject must be kept in its
      // undecoded form.
      kodlu |= m["subject"].get<std::string>().find("=?") != std::string::npos;
    }
  }
  EXPECT_GE(toplam, 40u);
  EXPECT_TRUE(sayi && metin && html && ek && cc && yanit_adresi && kodlu);
  EXPECT_FALSE(liste("STARRED").empty());
}

// Dates come in two forms and must sort together, newest first.
TEST_F(Kutu, ListeEnYenidenEskiyeVeLimitli) {
  Json l = liste("INBOX", 3);
  ASSERT_EQ(l.size(), 3u);
  // The dates have to be parsed to get this order. Sorted as text, newest first, "Tue" and "Mon"
  // would both come before "15.12.2026", and 1042 would be last instead of first.
  EXPECT_EQ(l[0]["id"], 1042);       // "15.12.2026 08:45"
  EXPECT_EQ(l[1]["id"], "a9f3-77");  // "Tue, 15 Dec 2026 07:30:00 +0300"
  EXPECT_EQ(l[2]["id"], 1041);       // "Mon, 14 Dec 2026 17:20:00 +0300"
  // Without the small limit nothing may be missing: the listing has as many messages as the stored
  // folder.
  Json hepsi = liste("INBOX");
  EXPECT_EQ(hepsi.size(), sunucu.kutu(DEMO)["INBOX"].size());

  std::vector<std::string> uyeler;
  // Pins the names and also their order. The expected order is not alphabetical, so it holds only
  // while Json keeps members in the order they were added.
  for (const auto& [ad, _] : l[0].items()) uyeler.push_back(ad);
  EXPECT_EQ(uyeler, (std::vector<std::string>{"id", "from", "to", "subject", "date", "seen", "flagged", "preview"}));
}

struct SorguHatasi {
  const char* yol;
  int status;
  const char* detay;  // "" for a validation error (detail is an array)
};

// Being a Kutu, each case signs in first, so the error comes from the request itself and not from
// a missing token.
class SorguHatalari : public Kutu, public ::testing::WithParamInterface<SorguHatasi> {};

TEST_P(SorguHatalari, Yanitlar) {
  Yanit y = get(GetParam().yol, token);
  EXPECT_EQ(y.status, GetParam().status) << y.govde;
  // Looks at the first character of the expected text. With none there, the reply must carry a
  // list of validation errors instead of one message.
  if (*GetParam().detay) {
    EXPECT_EQ(y.detay(), GetParam().detay);
  } else {
    EXPECT_TRUE(y.json()["detail"].is_array()) << y.govde;
  }
}

// A parameter that is missing or not a number gives 422; one that is well formed but names nothing
// gives 404. So index=-1 is a 404, as it is a valid integer. Message 1042 is in INBOX, and asking
// for it under Trash shows that the lookup stays within the folder named. The last row sends a GET
// to a path that takes POST.
INSTANTIATE_TEST_SUITE_P(
    Kutu, SorguHatalari,
    ::testing::Values(SorguHatasi{"/mail/messages", 422, ""},
                      SorguHatasi{"/mail/messages?folder=INBOX&limit=x", 422, ""},
                      SorguHatasi{"/mail/messages?folder=Gelen", 404, "Klasor bulunamadi"},
                      SorguHatasi{"/mail/message?folder=INBOX&id=9999", 404, "Mesaj bulunamadi"},
                      SorguHatasi{"/mail/message?folder=Trash&id=1042", 404, "Mesaj bulunamadi"},
                      SorguHatasi{"/mail/message?folder=INBOX", 422, ""},
                      SorguHatasi{"/mail/attachment?folder=INBOX&id=1041&index=1", 404, "Ek bulunamadi"},
                      SorguHatasi{"/mail/attachment?folder=INBOX&id=1041&index=-1", 404, "Ek bulunamadi"},
                      SorguHatasi{"/mail/attachment?folder=INBOX&id=1041", 422, ""},
                      SorguHatasi{"/mail/attachment?folder=INBOX&id=404&index=0", 404, "Mesaj bulunamadi"},
                      SorguHatasi{"/yok", 404, "Not Found"}, SorguHatasi{"/mail/send", 405, "Method Not Allowed"}));

// A preview is the text a reader sees, as a mail service makes it: no
// character references, no head, style or comment, no invisible padding.
TEST_F(Kutu, OnizlemeCozulmusMetinden) {
  // Each row is the HTML of a message and the preview expected for it. In the fourth, a run of
  // zero-width and no-break blanks between two texts shrinks to one plain blank. In the fifth, an
  // unknown reference and an "&amp" without its semicolon both stay as written.
  const struct {
    std::string html, onizleme;
  } durumlar[] = {
      {"<p>Tom &amp; Jerry&nbsp;&lt;3 &#39;x&#x27; &copy;</p>", "Tom & Jerry <3 'x' \u00a9"},
      {"<html><head><title>Fatura</title><style>p { color: red }</style></head><body>Merhaba</body></html>", "Merhaba"},
      {"<!-- [if mso]><style>.a{}</style><![endif] -->Selam <!--yorum-->dünya", "Selam dünya"},
      {"<span>Özet satırı</span>&zwnj;&nbsp;&zwnj;&nbsp;&zwnj;&nbsp;<p>Gövde</p>", "Özet satırı Gövde"},
      {"a &bogus; b &amp c", "a &bogus; b &amp c"},
      {"<header>Üst</header>", "Üst"},
  };
  for (const auto& d : durumlar) {
    const Json id = sunucu.yeni_posta(DEMO, {{"subject", "Önizleme"}, {"body_html", d.html}});
    const Json l = liste("INBOX");
    // Looks the new message up by its id rather than taking the first one, so the test does not
    // depend on where its date sorts it.
    const auto m = std::find_if(l.begin(), l.end(), [&](const Json& x) { return x["id"] == id; });
    ASSERT_NE(m, l.end());
    EXPECT_EQ((*m)["preview"], d.onizleme) << d.html;
  }
}

TEST_F(Kutu, BilinmeyenYolBulunamadi) {
  // Goes without the API prefix and without a token. The whole body is compared, so an unknown
  // path outside the API must answer just like one inside it.
  auto r = istemci().Get("/baska/yol");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  EXPECT_EQ(Json::parse(r->body), (Json{{"detail", "Not Found"}}));
}

TEST_F(Kutu, TamMesajSayiVeMetinKimlikleAcilirVeOkunduOlur) {
  // Taken before the message is opened, since the GET below changes the mailbox: it marks 1042 as
  // read. The drop by one further down also needs 1042 to be unread in the demo data.
  int okunmamis = istatistik()["inbox_unread"];
  Yanit y = get("/mail/message?folder=INBOX&id=1042", token);
  ASSERT_EQ(y.status, 200) << y.govde;
  Json m = y.json();
  EXPECT_EQ(m["id"], 1042);
  for (const char* ad : {"from", "to", "cc", "reply_to", "subject", "date", "body", "body_html", "has_html",
                         "attachments", "message_id"})
    EXPECT_TRUE(m.contains(ad)) << ad;
  // The size is copied from the reply into the expected value, so this pins a single attachment,
  // its name and its members, but not how large it is.
  EXPECT_EQ(m["attachments"], Json::parse(R"([{"filename": "davet.ics", "size": )" +
                                          std::to_string(m["attachments"][0]["size"].get<int>()) + "}]"));
  EXPECT_NE(m["cc"].get<std::string>().find(','), std::string::npos);
  EXPECT_EQ(istatistik()["inbox_unread"], okunmamis - 1);

  // A text id opens a message in the same way as a number. The HTML must still hold its script,
  // style and "javascript:" parts, so a client gets them as they were stored.
  Json bulten = get("/mail/message?folder=INBOX&id=a9f3-77", token).json();
  EXPECT_TRUE(bulten["has_html"].get<bool>());
  for (const char* parca : {"<table", "<style", "<script", "<img", "width=\"1\"", "https://", "http://",
                            "mailto:", "javascript:", "href=\"/"})
    EXPECT_NE(bulten["body_html"].get<std::string>().find(parca), std::string::npos) << parca;
}

TEST_F(Kutu, EkBaytlariHamVeTuruAdindan) {
  Json kayitlar = sunucu.kutu(DEMO)["INBOX"];
  struct Durum {
    Json id;
    int sira;
    const char* tur;
  };
  for (const Durum& d :
       {Durum{1041, 0, "application/pdf"}, Durum{1031, 0, "application/json"},
        Durum{1031, 1, "application/octet-stream"}, Durum{1040, 2, "video/mp4"},
        Durum{"c7d8-5e", 1, "application/vnd.openxmlformats-officedocument.presentationml.presentation"}}) {
    // dump() would put quotes around a text id, giving "c7d8-5e" with its quotes in the URL, so
    // text is taken out with get() and only numbers are dumped.
    std::string kimlik = d.id.is_string() ? d.id.get<std::string>() : d.id.dump();
    SCOPED_TRACE(kimlik + "/" + std::to_string(d.sira));
    Yanit y = get("/mail/attachment?folder=INBOX&id=" + kimlik + "&index=" + std::to_string(d.sira), token);
    ASSERT_EQ(y.status, 200);
    EXPECT_EQ(y.tur, d.tur);
    auto m = std::find_if(kayitlar.begin(), kayitlar.end(), [&](const Json& j) { return j["id"] == d.id; });
    ASSERT_NE(m, kayitlar.end());
    // The body must be as long as the size on record, which would fail if the attachment were sent
    // as base64 text.
    EXPECT_EQ(y.govde.size(), (*m)["attachments"][static_cast<std::size_t>(d.sira)]["size"].get<std::size_t>());
  }
  EXPECT_EQ(get("/mail/attachment?folder=INBOX&id=1041&index=0", token).govde.substr(0, 5), "%PDF-");
  EXPECT_EQ(Json::parse(get("/mail/attachment?folder=INBOX&id=1031&index=0", token).govde)["dil"], "tr");
}

TEST_F(Kutu, YildizStarredKlasorundeVeSayacta) {
  // The counter and the folder must agree before the change as well. The demo data must have 1037
  // without a star, or the count would not rise by one.
  int yildizli = istatistik()["starred_count"];
  EXPECT_EQ(liste("STARRED").size(), static_cast<std::size_t>(yildizli));
  islem("/mail/star", {{"ids", {1037}}, {"folder", "INBOX"}, {"flagged", true}});
  EXPECT_TRUE(icinde(liste("STARRED"), 1037));
  EXPECT_EQ(istatistik()["starred_count"], yildizli + 1);
  // Operations name "STARRED" as the folder of a message listed there.
  EXPECT_EQ(get("/mail/message?folder=STARRED&id=1037", token).status, 200);
  // Takes the star off through STARRED, so the change must reach the message in the folder it
  // really lives in.
  islem("/mail/star", {{"ids", {1037}}, {"folder", "STARRED"}, {"flagged", false}});
  EXPECT_FALSE(icinde(liste("STARRED"), 1037));
  EXPECT_EQ(istatistik()["starred_count"], yildizli);
}

TEST_F(Kutu, OkunduIsaretiSayacaYansir) {
  int okunmamis = istatistik()["inbox_unread"];
  // The same operation marks messages unread when `seen` is false. Both ids must start out read
  // for the counter to rise by two.
  Json j = islem("/mail/bulk-read", {{"ids", {1037, 1035}}, {"folder", "INBOX"}, {"seen", false}});
  EXPECT_EQ(j["updated"], 2);
  EXPECT_EQ(istatistik()["inbox_unread"], okunmamis + 2);
  Json l = liste("INBOX");
  auto m = std::find_if(l.begin(), l.end(), [](const Json& x) { return x["id"] == 1037; });
  EXPECT_EQ((*m)["seen"], false);
}

// A number id and its decimal text are different ids in `ids`.
TEST_F(Kutu, KimliklerJsonTuruyleEslesir) {
  // An id that matches nothing is no error: the reply is still 200, with a count of 0. The next
  // call archives the number 1037, so this one must have left it in INBOX. There 99999 is passed
  // over, which makes 2 of 3.
  EXPECT_EQ(islem("/mail/bulk-archive", {{"ids", {"1037"}}, {"folder", "INBOX"}})["updated"], 0);
  EXPECT_EQ(islem("/mail/bulk-archive", {{"ids", {1037, "b2c4-01", 99999}}, {"folder", "INBOX"}})["updated"], 2);
  Json arsiv = liste("Archive");
  EXPECT_TRUE(icinde(arsiv, 1037));
  EXPECT_TRUE(icinde(arsiv, "b2c4-01"));
  EXPECT_FALSE(icinde(liste("INBOX"), 1037));
}

TEST_F(Kutu, SilCopeTasirCoptekiniKaldirir) {
  islem("/mail/bulk-delete", {{"ids", {1035}}, {"folder", "INBOX"}});
  EXPECT_FALSE(icinde(liste("INBOX"), 1035));
  EXPECT_TRUE(icinde(liste("Trash"), 1035));
  // Measured between the two deletions. The first only moves the message to Trash; the second
  // removes it for good, and that is the one that must free space.
  Json kota_once = get("/mail/quota", token).json();
  islem("/mail/bulk-delete", {{"ids", {1035}}, {"folder", "Trash"}});
  EXPECT_FALSE(icinde(liste("Trash"), 1035));
  EXPECT_EQ(get("/mail/message?folder=Trash&id=1035", token).status, 404);
  EXPECT_LT(get("/mail/quota", token).json()["used"].get<std::uint64_t>(), kota_once["used"].get<std::uint64_t>());
}

TEST_F(Kutu, GovdeHatalari422) {
  // In turn: no `ids`, `ids` as a bare number, no `folder`, and an object where an id belongs.
  // None of them may be turned into something usable, and neither may the text given for `flagged`
  // below.
  for (const Json& g : {Json{{"folder", "INBOX"}}, Json{{"ids", 1037}, {"folder", "INBOX"}}, Json{{"ids", {1037}}},
                        Json{{"ids", {Json::object()}}, {"folder", "INBOX"}}}) {
    Yanit y = post("/mail/bulk-delete", g, token);
    EXPECT_EQ(y.status, 422) << g.dump();
    EXPECT_TRUE(y.json()["detail"].is_array());
  }
  EXPECT_EQ(post("/mail/star", {{"ids", {1037}}, {"folder", "INBOX"}, {"flagged", "evet"}}, token).status, 422);
}

struct AramaDurumu {
  const char* klasor;
  const char* q;
  std::vector<Json> bulunan;  // every id expected, in order
};

class Arama : public Kutu, public ::testing::WithParamInterface<AramaDurumu> {};

TEST_P(Arama, KonuGonderenVeGovdeHarfDuyarsiz) {
  Json r = ara(GetParam().klasor, GetParam().q);
  std::vector<Json> ids;
  // Keeps the ids in the order of the reply, so one comparison catches a missing result, an extra
  // one and a wrong order.
  for (const auto& m : r) ids.push_back(m["id"]);
  EXPECT_EQ(ids, GetParam().bulunan) << r.dump();
}

// Encoded headers must be decoded before they are compared, and part of an address is enough to
// match. A search that finds nothing gives an empty list with status 200, which ara() checks.
INSTANTIATE_TEST_SUITE_P(Kutu, Arama,
                         ::testing::Values(AramaDurumu{"INBOX", "SPRINT", {1042}},  // subject, upper case
                                           AramaDurumu{"INBOX", "ÇAĞRI", {1040}},   // sender in a UTF-8 B encoded word
                                           AramaDurumu{
                                               "INBOX", "faturası", {1041}},  // subject in ISO-8859-9 Q encoded word
                                           AramaDurumu{"INBOX", "simit", {1036}},             // body
                                           AramaDurumu{"INBOX", "ayse.kaya@ornek", {1042}},   // sender address
                                           AramaDurumu{"INBOX", "istanbul", {}},              // nothing
                                           AramaDurumu{"Trash", "sprint", {}},                // within the folder only
                                           AramaDurumu{"STARRED", "kahvaltı", {1036}},        // derived folder
                                           AramaDurumu{"Junk", "%90 indirim", {"j-5002"}}));  // Q encoded with "=25"

// The client form-encodes the query: a blank as "+", other bytes as %XX.
TEST_F(Kutu, FormKodluSorguCozulur) {
  httplib::Client c = istemci();
  // Sends the path just as it is written below. With encoding left on, the client could change the
  // escapes before the server sees them.
  c.set_url_encode(false);
  // The escapes in the second row are the UTF-8 bytes of "çağrı". The third row has nothing to
  // decode and must pass through unchanged.
  for (auto [hedef, id] :
       std::vector<std::pair<std::string, Json>>{{"/mail/search?folder=INBOX&q=Sprint+planlama", 1042},
                                                 {"/mail/search?folder=INBOX&q=%C3%A7a%C4%9Fr%C4%B1", 1040},
                                                 {"/mail/message?folder=INBOX&id=a9f3-77", "a9f3-77"}}) {
    auto r = c.Get(API + hedef, yetki(token));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << hedef << " " << r->body;
    Json j = Json::parse(r->body);
    // The rows have two kinds of reply: a search holds a `results` list, of which the first is
    // checked, and an opened message has its id at the top.
    EXPECT_EQ(j.contains("results") ? j["results"][0]["id"] : j["id"], id) << hedef;
  }
}

TEST_F(Kutu, GonderilenSentKlasorundeEkleriyle) {
  Json govde = {{"to", "Ayşe Kaya <ayse.kaya@ornek.example>; mehmet.demir@ornek.example"},
                {"cc", ""},
                {"bcc", ""},
                {"subject", "Rapor"},
                {"body", "Ekte.\n"},
                {"attachments",
                 {{{"filename", "a.txt"}, {"mime_type", "text/plain"}, {"content", "bWVyaGFiYQ=="}},
                  {{"filename", "B.BIN"}, {"mime_type", "application/octet-stream"}, {"content", ""}}}},
                {"in_reply_to", "<sprint-2026-12-18@ornek.example>"},
                {"from_name", "Deniz Y."}};
  Json kota_once = get("/mail/quota", token).json();
  Json j = islem("/mail/send", govde);
  Json sent = liste("Sent");
  // The id in the reply to the send is that of the copy in Sent, which is how the message is found
  // again.
  auto bulunan = std::find_if(sent.begin(), sent.end(), [&](const Json& m) { return m["id"] == j["id"]; });
  ASSERT_NE(bulunan, sent.end());
  Json gonderilen = *bulunan;
  EXPECT_EQ(gonderilen["subject"], "Rapor");
  EXPECT_EQ(gonderilen["from"], "Deniz Y. <" + DEMO + ">");
  Json tam = get("/mail/message?folder=Sent&id=" + j["id"].dump(), token).json();
  // Sizes count decoded bytes: the first content is 12 characters of base64 for the 7 bytes of
  // "merhaba". Empty content is a valid attachment of size 0, and the name keeps its capitals.
  EXPECT_EQ(tam["attachments"], Json::parse(R"([{"filename": "a.txt", "size": 7}, {"filename": "B.BIN", "size": 0}])"));
  EXPECT_EQ(get("/mail/attachment?folder=Sent&id=" + j["id"].dump() + "&index=0", token).govde, "merhaba");
  EXPECT_GT(get("/mail/quota", token).json()["used"].get<std::uint64_t>(), kota_once["used"].get<std::uint64_t>());
}

TEST_F(Kutu, KendineGonderilenGelenKutusunaOkunmamisDuser) {
  int okunmamis = istatistik()["inbox_unread"];
  // Leaves out `cc`, `bcc` and `from_name`, so a send must work without them.
  Json j = islem("/mail/send", {{"to", DEMO}, {"subject", "Not"}, {"body", "kendime"}, {"attachments", Json::array()}});
  EXPECT_EQ(istatistik()["inbox_unread"], okunmamis + 1);
  Json gelen = liste("INBOX");
  // Searches by subject, because the reply gives the id of the sent message and not that of the
  // copy in the inbox.
  auto bulunan = std::find_if(gelen.begin(), gelen.end(), [](const Json& m) { return m["subject"] == "Not"; });
  ASSERT_NE(bulunan, gelen.end());
  Json ilk = *bulunan;
  EXPECT_EQ(ilk["seen"], false);
  EXPECT_NE(ilk["id"], j["id"]);  // the inbox copy is a message of its own
}

TEST_F(Kutu, GecersizAliciReddedilirVeHicbirSeyGonderilmez) {
  std::size_t gonderilen = liste("Sent").size();
  // Each row breaks one rule: no recipient, blanks alone, no "@", nothing after or before it, a
  // domain without a dot, an unclosed "<", and a blank inside an address. The last two rows with a
  // good first address show that one bad entry, in `to` or in `cc`, refuses the whole message.
  for (auto [to, cc] : std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                                        {"   ", ""},
                                                                        {"ayse", ""},
                                                                        {"ayse@", ""},
                                                                        {"@ornek.example", ""},
                                                                        {"ayse@ornek", ""},
                                                                        {"Ayşe <ayse@ornek.example", ""},
                                                                        {"a@ornek.example, b c@ornek.example", ""},
                                                                        {"a@ornek.example", "bozuk"}}) {
    Yanit y = post("/mail/send", {{"to", to}, {"cc", cc}, {"subject", "x"}, {"body", "x"}}, token);
    EXPECT_EQ(y.status, 400) << to << " / " << cc;
    EXPECT_EQ(y.detay(), "Gecerli bir alici girin") << to;
  }
  // The recipient is good here, so the refusal comes from the attachment: "%" is not a base64
  // character.
  Yanit bozuk_ek = post("/mail/send",
                        {{"to", "a@ornek.example"}, {"attachments", {{{"filename", "x"}, {"content", "%%%"}}}}}, token);
  EXPECT_EQ(bozuk_ek.status, 400);
  // Compared after every refused send, the bad attachment included, so none of them may leave a
  // copy behind.
  EXPECT_EQ(liste("Sent").size(), gonderilen);
}

TEST_F(Kutu, KotaAyarlarVeHesapTutarli) {
  Json k = get("/mail/quota", token).json();
  // Works the percentage out again from the byte counts. The tolerance of 0.05 leaves room for a
  // reply rounded to one decimal.
  double beklenen = static_cast<double>(k["used"].get<std::uint64_t>()) * 100.0 /
                    static_cast<double>(k["limit"].get<std::uint64_t>());
  EXPECT_NEAR(k["percent"].get<double>(), beklenen, 0.05);
  EXPECT_EQ(k["display"], "1,2 GB / 5 GB");
  EXPECT_EQ(get("/settings", token).json()["display_name"], "Deniz Yılmaz");
  EXPECT_EQ(get("/me", token).json()["email"], DEMO);
}

TEST_F(Kutu, HesaplarinKutulariAyri) {
  // Signs in to the second account beside the first. Message 1042 exists in the demo inbox, yet
  // this token gets the same 404 as for an id that does not exist.
  std::string iki = giris(IKI, "iki12345", "123456").first;
  Yanit y = get("/mail/message?folder=INBOX&id=1042", iki);
  EXPECT_EQ(y.status, 404);
  EXPECT_EQ(get("/settings", iki).json()["display_name"], "İlkay Kara");
}

}  // namespace
}  // namespace vardelin::sunucu::test
