// The queue of actions that wait to be sent: order, merging, undo; the
// texts and the stored form of one action.
#include "vardelin_masaustu/api/islem_kurallari.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vardelin;
using api::IslemTuru;
using T = IslemTuru;

namespace {

// Parameter order differs from the order of the fields returned: the folder comes last so that it
// can default to INBOX. Ids are Json values, so one action can mix numbers and strings.
api::Islem islem(T tur, std::vector<Json> kimlikler, std::string klasor = "INBOX") {
  return {tur, std::move(klasor), std::move(kimlikler)};
}

// The names are written out here, so the expected strings below rest on this table and not on the
// stored form. There is no default case, which lets a compiler that warns about unhandled
// enumerators point at a newly added kind.
const char* ad(T t) {
  switch (t) {
    case T::sil:
      return "sil";
    case T::arsivle:
      return "arsivle";
    case T::okundu:
      return "okundu";
    case T::okunmadi:
      return "okunmadi";
    case T::yildizla:
      return "yildizla";
    case T::yildiz_kaldir:
      return "yildiz_kaldir";
  }
  // Reached only by a value outside the six kinds; the "?" then shows up in the failed comparison.
  return "?";
}

// What the service would get from now on, in order: "sil INBOX [1,2]; ...".
// Sending stops at the first held action, as the page's sender does.
std::string gidenler(api::IslemKuyrugu& k) {
  std::string s;
  // This drains the queue it is given. An empty result ends the loop, either because nothing is
  // left or because the next action is held.
  while (auto b = k.siradaki()) {
    // The ids are dumped as JSON, so strings keep their quotes and 1 stays distinct from "1" in
    // the output.
    s += std::string(ad(b->islem.tur)) + " " + b->islem.klasor + " " + Json(b->islem.kimlikler).dump() + "; ";
    // Must come before the next siradaki(): only one action may be under way at a time, so without
    // it the loop would end after the first action.
    k.bitti(b->sira);
  }
  return s;
}

// Each case fills a fresh queue through `yap`, and `beklenen` is what gidenler() then drains from
// it. An empty `beklenen` means that nothing may be sent.
TEST(IslemKuyrugu, SiraBirlesmeVeGeriAlma) {
  const struct {
    const char* ad;
    std::function<void(api::IslemKuyrugu&)> yap;
    const char* beklenen;
  } durumlar[] = {
      {"in the order made",
       [](api::IslemKuyrugu& k) {
         k.ekle(islem(T::okunmadi, {1}));
         k.ekle(islem(T::arsivle, {2, 3}));
         k.ekle(islem(T::yildizla, {4}));
       },
       "okunmadi INBOX [1]; arsivle INBOX [2,3]; yildizla INBOX [4]; "},
      {"an id given twice is sent once",
       [](api::IslemKuyrugu& k) {
         // Ids are compared with their JSON type: the second number 1 is dropped, while the string
         // "1" stays as an id of its own.
         k.ekle(islem(T::sil, {1, "1", 1}));
       },
       "sil INBOX [1,\"1\"]; "},
      {"read then unread: only the last one",
       [](api::IslemKuyrugu& k) {
         // The later mark takes id 2 out of the waiting one, [1,2] becoming [1], so no message
         // gets two opposite marks.
         k.ekle(islem(T::okundu, {1, 2}));
         k.ekle(islem(T::okunmadi, {2}));
       },
       "okundu INBOX [1]; okunmadi INBOX [2]; "},
      {"starred then unstarred: the first leaves altogether",
       [](api::IslemKuyrugu& k) {
         // Here the later action takes the only id of the first, which is then empty and must not
         // go out as a request without ids.
         k.ekle(islem(T::yildizla, {5}));
         k.ekle(islem(T::yildiz_kaldir, {5}));
       },
       "yildiz_kaldir INBOX [5]; "},
      {"read marks leave stars alone",
       [](api::IslemKuyrugu& k) {
         k.ekle(islem(T::yildizla, {5}));
         k.ekle(islem(T::okundu, {5}));
       },
       "yildizla INBOX [5]; okundu INBOX [5]; "},
      {"the same id in another folder is another message",
       [](api::IslemKuyrugu& k) {
         k.ekle(islem(T::okundu, {1}, "STARRED"));
         k.ekle(islem(T::okunmadi, {1}));
       },
       "okundu STARRED [1]; okunmadi INBOX [1]; "},
      {"the one under way is not changed: the later one follows it",
       [](api::IslemKuyrugu& k) {
         k.ekle(islem(T::yildizla, {5}));
         // Taking the action puts it under way; from here its ids are fixed, since the service may
         // already have them.
         auto yolda = k.siradaki();
         ASSERT_TRUE(yolda);
         k.ekle(islem(T::yildiz_kaldir, {5}));
         EXPECT_FALSE(k.siradaki()) << "one at a time";
         // Puts the action back under its own number, ahead of the later one. Star then unstar
         // leaves message 5 unstarred; the reverse order would leave it starred.
         k.tekrar(yolda->sira);  // no answer: it goes again, first
       },
       "yildizla INBOX [5]; yildiz_kaldir INBOX [5]; "},
      {"a held delete is not sent", [](api::IslemKuyrugu& k) { k.ekle(islem(T::sil, {1}), true); }, ""},
      {"undo takes a held delete back",
       [](api::IslemKuyrugu& k) {
         // ekle() returns the number that geri_al() needs, and the second argument, true, makes
         // the action held.
         EXPECT_TRUE(k.geri_al(k.ekle(islem(T::sil, {1, 2}), true)));
       },
       ""},
      {"a held read mark (a whole folder's) waits like a delete, and a later unread takes its id",
       [](api::IslemKuyrugu& k) {
         k.ekle(islem(T::okundu, {1, 2}), true);
         EXPECT_FALSE(k.siradaki());
         // Adding this does two things: it takes id 2 from the held mark, leaving [1], and it ends
         // the hold, so both are sent.
         k.ekle(islem(T::okunmadi, {2}));
       },
       "okundu INBOX [1]; okunmadi INBOX [2]; "},
      {"the next action lets the held one go, ahead of it; undo then is too late",
       [](api::IslemKuyrugu& k) {
         const auto sil = k.ekle(islem(T::arsivle, {1}), true);
         k.ekle(islem(T::yildizla, {2}));
         // Nothing has been sent yet at this point; undo is refused because the hold is over, not
         // because the request has gone.
         EXPECT_FALSE(k.geri_al(sil));
       },
       "arsivle INBOX [1]; yildizla INBOX [2]; "},
      {"undo takes back only the held one, not the read mark before it",
       [](api::IslemKuyrugu& k) {
         k.ekle(islem(T::okunmadi, {3}));
         EXPECT_TRUE(k.geri_al(k.ekle(islem(T::sil, {1}), true)));
       },
       "okunmadi INBOX [3]; "},
      {"let go (the toast ended): sent, and undo is too late",
       [](api::IslemKuyrugu& k) {
         const auto sil = k.ekle(islem(T::sil, {1}), true);
         // Ends the hold without adding another action, unlike the case where a following ekle()
         // does it.
         k.birak();
         EXPECT_FALSE(k.geri_al(sil));
       },
       "sil INBOX [1]; "},
      {"an action without ids makes no request", [](api::IslemKuyrugu& k) { k.ekle(islem(T::okundu, {})); }, ""},
  };
  for (const auto& d : durumlar) {
    api::IslemKuyrugu k;
    // A failed ASSERT inside `yap` leaves only that lambda, so the checks below still run for the
    // case.
    d.yap(k);
    EXPECT_EQ(gidenler(k), d.beklenen) << d.ad;
    // Has to follow gidenler(), which empties the queue. What remains may only be there because of
    // a held action; anything else would be stuck.
    EXPECT_TRUE(k.bos() || k.tutulan_var()) << d.ad;
  }
}

// In each expected pair the first number is the change in unread inbox messages, the second the
// change in starred ones. The two messages are opposites, so a mark changes just one of them:
// okundu counts id 1 (-1), okunmadi counts id 2 (+1).
TEST(IslemKuyrugu, SayacFarkiListeyiIzler) {
  const Json okunmamis_yildizli = {{"id", 1}, {"seen", false}, {"flagged", true}};
  const Json okunmus = {{"id", 2}, {"seen", true}, {"flagged", false}};
  const std::vector<const Json*> ikisi = {&okunmamis_yildizli, &okunmus};
  const struct {
    T tur;
    const char* klasor;
    api::SayacFarki fark;
  } durumlar[] = {
      {T::arsivle, "INBOX", {-1, 0}},  // archived, still starred
      {T::sil, "INBOX", {-1, -1}},     // the starred view leaves out the trash
      {T::sil, "Trash", {0, 0}},       // counted by neither
      {T::sil, "STARRED", {0, -1}},    // its folder is not known: the inbox count stays
      {T::okundu, "INBOX", {-1, 0}},   // only the unread one counts
      {T::okunmadi, "INBOX", {1, 0}},  // only the read one counts
      {T::okundu, "Archive", {0, 0}},  // not the inbox
      {T::yildizla, "Sent", {0, 1}},   // only the one without a star
      {T::yildiz_kaldir, "INBOX", {0, -1}},
  };
  for (const auto& d : durumlar)
    EXPECT_EQ(api::sayac_farki(d.tur, d.klasor, ikisi), d.fark) << static_cast<int>(d.tur) << " " << d.klasor;
  // Without messages the difference is zero in both counts, whatever the action.
  EXPECT_EQ(api::sayac_farki(T::sil, "INBOX", {}), api::SayacFarki{});
}

// One id gives a text without a number, more give the count. Deleting from Trash is worded as
// final, from elsewhere as a move to the trash.
TEST(IslemKuyrugu, Yazilar) {
  const struct {
    api::Islem islem;
    const char* yazi;
  } durumlar[] = {
      {islem(T::sil, {1}), "İleti çöp kutusuna taşındı."},
      {islem(T::sil, {1, 2, 3}), "3 ileti çöp kutusuna taşındı."},
      {islem(T::sil, {1}, "Trash"), "İleti silindi."},
      {islem(T::sil, {1, 2}, "Trash"), "2 ileti silindi."},
      {islem(T::arsivle, {1}), "İleti arşivlendi."},
      {islem(T::arsivle, {1, 2, 3}), "3 ileti arşivlendi."},
      {islem(T::okunmadi, {1}), "Okunmadı olarak işaretlendi."},
      {islem(T::okundu, {1, 2}), "2 ileti okundu olarak işaretlendi."},
      {islem(T::yildizla, {1}), "Yıldızlandı."},
      {islem(T::yildiz_kaldir, {1, 2}), "2 iletinin yıldızı kaldırıldı."},
  };
  for (const auto& d : durumlar) EXPECT_EQ(api::islem_yazisi(d.islem), d.yazi) << ad(d.islem.tur);
}

// The subject is quoted only when the action has a single id; with more, the count replaces it and
// `konu` is ignored. An empty reason drops the colon and ends the sentence with a full stop.
TEST(IslemKuyrugu, ReddinYazisiIletiyiAdlandirir) {
  // The first 40 characters, up to "daha", take 53 bytes in UTF-8. A cut after 40 bytes would fall
  // inside the "İ", so this text tells counting characters from counting bytes.
  const std::string uzun = "Çok uzun bir konu: ğüşıöç ĞÜŞİÖÇ ve daha da uzun olan kısmı burada";
  const struct {
    api::Islem islem;
    std::string konu;
    const char* neden;
    const char* yazi;
  } durumlar[] = {
      {islem(T::sil, {1}), "Toplantı", "Bu işlem için iznin yok.",
       "“Toplantı” çöp kutusuna taşınamadı: Bu işlem için iznin yok."},
      {islem(T::sil, {1}, "Trash"), "Toplantı", "Hata.", "“Toplantı” silinemedi: Hata."},
      {islem(T::sil, {1, 2, 3}), "Toplantı", "Hata.", "3 ileti çöp kutusuna taşınamadı: Hata."},
      {islem(T::arsivle, {1}), "(Konu yok)", "Hata.", "“(Konu yok)” arşivlenemedi: Hata."},
      {islem(T::okundu, {1, 2}), "", "Hata.", "2 ileti okundu olarak işaretlenemedi: Hata."},
      {islem(T::okunmadi, {1}), "A", "", "“A” okunmadı olarak işaretlenemedi."},
      {islem(T::yildizla, {1}), "A", "Hata.", "“A” yıldızlanamadı: Hata."},
      {islem(T::yildiz_kaldir, {1}), "A", "Hata.", "“A” iletisinin yıldızı kaldırılamadı: Hata."},
      {islem(T::yildiz_kaldir, {1, 2}), "A", "Hata.", "2 iletinin yıldızı kaldırılamadı: Hata."},
      // Cut after 40 characters, never inside one of several bytes.
      {islem(T::arsivle, {1}), uzun, "Hata.", "“Çok uzun bir konu: ğüşıöç ĞÜŞİÖÇ ve daha…” arşivlenemedi: Hata."},
      // Outside text stays as it is: the toast shows it as plain text.
      {islem(T::arsivle, {1}), "<b>&amp;</b>", "Hata.", "“<b>&amp;</b>” arşivlenemedi: Hata."},
  };
  for (const auto& d : durumlar)
    EXPECT_EQ(api::islem_reddi_yazisi(d.islem, d.konu, d.neden), d.yazi) << ad(d.islem.tur) << " " << d.konu;
}

TEST(IslemKuyrugu, SaklananBicimGeriOkunur) {
  // The kinds are listed by hand, so a new one is not covered until it is added here.
  for (T t : {T::sil, T::arsivle, T::okundu, T::okunmadi, T::yildizla, T::yildiz_kaldir}) {
    // STARRED is used because islem() defaults to INBOX: a folder lost on the way and replaced by
    // that default would be noticed.
    const auto geri = api::islem_oku(api::islem_json(islem(t, {1042, "b2c4-01"}, "STARRED")));
    ASSERT_TRUE(geri) << ad(t);
    EXPECT_EQ(geri->tur, t);
    EXPECT_EQ(geri->klasor, "STARRED");
    // A number and a string never compare equal as Json, so 1042 coming back as "1042" would fail
    // here.
    EXPECT_EQ(geri->kimlikler, (std::vector<Json>{1042, "b2c4-01"})) << "ids keep their JSON type";
  }
  // A damaged record is no action at all.
  for (const char* bozuk :
       {R"([])", R"({"tur": "yak", "klasor": "INBOX", "kimlikler": [1]})",
        R"({"tur": "sil", "klasor": "INBOX", "kimlikler": []})", R"({"tur": "sil", "kimlikler": [1]})",
        R"({"tur": "sil", "klasor": "INBOX", "kimlikler": [null, {}]})"})
    EXPECT_FALSE(api::islem_oku(Json::parse(bozuk))) << bozuk;
}

}  // namespace
