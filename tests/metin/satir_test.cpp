// The texts of a list row, the folder pane's names for screen readers, the
// new-mail notification's title and the window title.
#include "vardelin_masaustu/metin/satir.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace m = vardelin::metin;

namespace {

// The index comes from the lower-cased address alone: its code points are summed and taken modulo
// 8. The name before the angle brackets therefore does not change the colour, and neither does the
// case of the address.
TEST(Satir, AvatarRengi) {
  const struct {
    const char* kim;
    const char* renk;
  } durumlar[] = {
      {"ABC", "#4f46e5"},          // abc: 97+98+99 = 294, 294 mod 8 = 6
      {"Ali <ABC@X>", "#4f46e5"},  // abc@x: 294 + 64 + 120 = 478, also 6
      {"", "#2563eb"},             // empty address: index 0
      {"a", "#7c3aed"},            // 97 mod 8 = 1
      // İ lower-cases fully to i + U+0307: 105 + 775 = 880, 880 mod 8 = 0.
      {"\xC4\xB0", "#2563eb"},
  };
  for (const auto& d : durumlar) {
    // The std::string makes the comparison one of contents; two plain character pointers would be
    // compared by address.
    EXPECT_EQ(m::AVATAR_RENK[m::avatar_renk_sirasi(d.kim)], std::string(d.renk)) << d.kim;
  }
}

// Each run of white space, no-break and em spaces included, becomes one space and the ends are
// trimmed before the cut to 140. The last row shows that order: 139 letters, one space and b make
// 141, so the cut leaves the space at the end.
TEST(Satir, OzetSatiri) {
  const std::string uzun(300, 'x');
  // These are 141 letters in 282 bytes, so the expected 280 bytes are exactly 140 letters; a cut
  // at 140 bytes would keep only 70.
  std::string yuz_kirk_bir_harf;
  for (int i = 0; i < 141; ++i) yuz_kirk_bir_harf += "\xC3\xA7";  // ç, two bytes each
  const struct {
    std::string girdi, beklenen;
  } durumlar[] = {
      {"  \t\n\u00a0 ", ""},
      {"  Merhaba\r\n\r\n  Deniz,\u2003nasılsın? ", "Merhaba Deniz, nasılsın?"},
      {uzun, std::string(140, 'x')},
      {yuz_kirk_bir_harf, yuz_kirk_bir_harf.substr(0, 280)},  // cut by code points, not bytes
      {std::string(139, 'a') + "   b", std::string(139, 'a') + " "},
  };
  for (const auto& d : durumlar) EXPECT_EQ(m::ozet_satiri(d.girdi), d.beklenen) << d.girdi;
}

// A comma separates addresses only outside quotes and parentheses, and an escaped quote does not
// end the quoted part. Empty pieces are dropped. The shown name is the display name, else the
// comment in parentheses, else the part before the @.
TEST(Satir, AdresListesiVeKisiler) {
  const struct {
    const char* deger;
    std::vector<std::string> parcalar;
    const char* kisiler;
  } durumlar[] = {
      {"Ali <ali@x.example>", {"Ali <ali@x.example>"}, "Ali"},
      {"Ali <ali@x.example>, Veli <veli@x.example>", {"Ali <ali@x.example>", "Veli <veli@x.example>"}, "Ali, Veli"},
      {"\"Kaya, Ayşe\" <ayse@x.example>, mehmet@x.example",
       {"\"Kaya, Ayşe\" <ayse@x.example>", "mehmet@x.example"},
       "Kaya, Ayşe, mehmet"},
      {"ali@x.example (Ali, muhasebe), <b@x.example>",
       {"ali@x.example (Ali, muhasebe)", "<b@x.example>"},
       "Ali, muhasebe, b"},
      {"\"a\\\",b\" <a@x.example>", {"\"a\\\",b\" <a@x.example>"}, "a\",b"},
      {" , Ali <ali@x.example>,, ", {"Ali <ali@x.example>"}, "Ali"},
      {"", {}, ""},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(m::adres_listesi(d.deger), d.parcalar) << d.deger;
    EXPECT_EQ(m::kisiler(d.deger), d.kisiler) << d.deger;
  }
}

TEST(Satir, BasliklarVeKonu) {
  EXPECT_EQ(m::konu_yazisi(""), "(Konu yok)");
  EXPECT_EQ(m::konu_yazisi("Selam"), "Selam");
  // In this encoding the underscore stands for a space, and byte FD is ı in ISO-8859-9.
  EXPECT_EQ(m::konu_yazisi("=?ISO-8859-9?Q?Aral=FDk_ay=FD?="), "Aralık ayı");
  EXPECT_EQ(m::yeni_posta_basligi(1), "Yeni e-posta");
  EXPECT_EQ(m::yeni_posta_basligi(2), "2 yeni e-posta");
  EXPECT_EQ(m::yeni_posta_basligi(12), "12 yeni e-posta");
  EXPECT_EQ(m::pencere_basligi(0, "Vardelin"), "Vardelin");
  EXPECT_EQ(m::pencere_basligi(5, "Vardelin"), "(5) Vardelin");
}

// The word after the count depends on the folder's id, and a count of zero or below adds nothing
// to the label.
TEST(Satir, KlasorunOkunanAdi) {
  struct Durum {
    std::string_view etiket, kimlik;
    long long sayi;
    std::string ad;
  };
  const Durum durumlar[] = {
      {"Gelen kutusu", "INBOX", 0, "Gelen kutusu"},
      {"Gelen kutusu", "INBOX", 3, "Gelen kutusu, 3 okunmamış"},
      {"Yıldızlı", "STARRED", 2, "Yıldızlı, 2 ileti"},
      {"Yıldızlı", "STARRED", -1, "Yıldızlı"},
  };
  // The counts differ in all four rows, so printing the count is enough to tell which one failed.
  for (const auto& d : durumlar) EXPECT_EQ(m::klasor_okunan_ad(d.etiket, d.kimlik, d.sayi), d.ad) << d.sayi;
}

}  // namespace
