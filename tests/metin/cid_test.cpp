// Which attachment an <img src="cid:..."> names.
#include "vardelin_masaustu/metin/cid.hpp"

#include <gtest/gtest.h>

namespace vardelin::metin {
namespace {

// A message's attachments as the service may send them: some records with
// a Content-ID, some with only a file name.
const Json EKLER = Json::parse(R"([
  {"filename": "logo.png", "size": 412, "content_id": "<part1.06090408@ornek.example>"},
  {"filename": "banner.JPG", "size": 9000},
  {"filename": "resimler/imza.gif", "size": 300},
  {"filename": "logo.png", "size": 500},
  {"filename": "yuzde 50.png", "size": 10, "content_id": "yuzde 50@ornek.example"},
  {"filename": "harita.webp", "size": 77, "content_id": "  harita@ORNEK.example "},
  {"filename": "kapak.png.png", "size": 5},
  {"filename": ".png", "size": 1},
  {"size": 3, "content_id": 42},
  "bozuk kayit",
  {"filename": "Şube.png", "size": 8}
])");

// The expected value is the zero-based place in EKLER, counting the records that can never match:
// the bare string holds place 9, so Şube.png is 10. A record put in the middle shifts the numbers
// below.
struct Durum {
  const char* ad;
  const char* kaynak;
  std::optional<std::size_t> beklenen;
};
// Prints the short name; without it GoogleTest would fall back to dumping the bytes of the struct.
void PrintTo(const Durum& d, std::ostream* os) { *os << d.ad; }

class CidEki : public testing::TestWithParam<Durum> {};
// One body serves the three groups below, so they differ only in their rows.
TEST_P(CidEki, Eslesme) { EXPECT_EQ(cid_eki(GetParam().kaynak, EKLER), GetParam().beklenen); }

// Both sides are brought to one form before they are compared: percent codes decoded, angle
// brackets and outer white space dropped, the case of the domain ignored. In yuzde%2050 the code
// is %20 and the 50 after it is text, which gives "yuzde 50" and record 4.
INSTANTIATE_TEST_SUITE_P(IcerikKimligi, CidEki,
                         testing::Values(Durum{"koseli_kayit_koseliz_url", "cid:part1.06090408@ornek.example", 0},
                                         Durum{"sema_buyuk_harf", "CID:part1.06090408@ornek.example", 0},
                                         Durum{"url_de_kose", "cid:<part1.06090408@ornek.example>", 0},
                                         Durum{"cevre_bosluk", "  cid:part1.06090408@ornek.example\n", 0},
                                         Durum{"alan_harf_buyuklugu", "cid:part1.06090408@ORNEK.Example", 0},
                                         // The local part of an id is compared exactly.
                                         Durum{"yerel_kisim_harf_farkli", "cid:PART1.06090408@ornek.example",
                                               std::nullopt},
                                         Durum{"yuzde_kodlu", "cid:yuzde%2050@ornek.example", 4},
                                         Durum{"yuzde_kodlu_kucuk_onaltilik", "cid:part1.06090408%40ornek.example", 0},
                                         Durum{"kayitta_bosluk_ve_alan", "cid:harita@ornek.example", 5},
                                         // The record with a content id is named only by it, so the name
                                         // falls through to the second logo.png, which has none.
                                         Durum{"kimlikli_kayit_adla_eslesmez", "cid:logo.png@baska.example", 3}));

// With no id that fits, the part before the @ is held against file names without their folder,
// ignoring case, with the extension or without it. Only the last extension may be left out:
// kapak.png names kapak.png.png, record 6. The folder is dropped on the record's side only, so a
// reference that carries one finds nothing.
INSTANTIATE_TEST_SUITE_P(DosyaAdi, CidEki,
                         testing::Values(Durum{"uzantili_ad", "cid:banner.jpg@01D9A2B3.C4D5E6F0", 1},
                                         Durum{"uzantisiz_ad", "cid:banner@01D9A2B3.C4D5E6F0", 1},
                                         Durum{"at_isaretsiz", "cid:banner", 1},
                                         Durum{"klasor_kismi_atilir", "cid:imza", 2},
                                         Durum{"klasorlu_ad_eslesmez", "cid:resimler/imza.gif", std::nullopt},
                                         Durum{"yalniz_son_uzanti", "cid:kapak.png", 6},
                                         Durum{"unicode_harf_buyuklugu", "cid:şube@x", 10},
                                         Durum{"ad_bir_kismi_eslesmez", "cid:bann", std::nullopt},
                                         Durum{"yalniz_uzanti_adi", "cid:png", std::nullopt}));

// An empty name must match nothing. EKLER holds a file called just .png, whose name without its
// extension is empty too, so a plain comparison would pair it with cid:@ornek.example.
INSTANTIATE_TEST_SUITE_P(Hicbiri, CidEki,
                         testing::Values(Durum{"cid_degil", "https://ornek.example/logo.png", std::nullopt},
                                         Durum{"sema_yalniz", "cid:", std::nullopt},
                                         Durum{"bos_kose", "cid:<>", std::nullopt},
                                         Durum{"at_ile_baslar", "cid:@ornek.example", std::nullopt},
                                         Durum{"bozuk_yuzde_kalir", "cid:%zzlogo", std::nullopt},
                                         Durum{"bilinmeyen", "cid:yok@ornek.example", std::nullopt}));

// A null value and an object both count as having no attachments; neither may throw.
TEST(CidEki, EkListesiDiziDegilse) {
  EXPECT_EQ(cid_eki("cid:logo", Json()), std::nullopt);
  EXPECT_EQ(cid_eki("cid:logo", Json::object()), std::nullopt);
}

// Decoding comes before the brackets are taken off: %3Cabc%40x%3E becomes <abc@x> and then abc@x.
// A percent sign without two hex digits after it stays as text, and another scheme gives no value
// instead of an empty id.
TEST(CidKimligi, YuzdeVeKose) {
  EXPECT_EQ(cid_kimligi("cid:%3Cabc%40x%3E"), "abc@x");
  EXPECT_EQ(cid_kimligi("cid:a%2"), "a%2");
  EXPECT_EQ(cid_kimligi("data:image/png;base64,AAAA"), std::nullopt);
}

}  // namespace
}  // namespace vardelin::metin
