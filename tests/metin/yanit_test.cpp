// Replies and forwards drafted from an open record, and the compose dialog's
// address check. Dates are read in UTC so the texts do not depend on where
// the tests run.
#include "vardelin_masaustu/metin/yanit.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vardelin::metin {
void PrintTo(const Taslak& t, std::ostream* os) {
  *os << "{kime=" << t.kime << "|cc=" << t.cc << "|konu=" << t.konu << "|govde=" << t.govde
      << "|yanit_kimligi=" << t.yanit_kimligi << "}";
}
}  // namespace vardelin::metin

namespace m = vardelin::metin;
using vardelin::Json;

namespace {

struct Utc {
  Utc() : tz(g_time_zone_new_utc()) {}
  ~Utc() { g_time_zone_unref(tz); }
  Utc(const Utc&) = delete;
  Utc& operator=(const Utc&) = delete;
  GTimeZone* tz;
};

TEST(Konu, OnekBirKezEklenir) {
  struct Durum {
    const char* konu;
    const char* yanit;
    const char* ilet;
  };
  const Durum durumlar[] = {
      {"Toplantı", "Ynt: Toplantı", "İlt: Toplantı"},
      {"", "Ynt: ", "İlt: "},
      // A prefix already there, in any case, stays alone.
      {"Re: Toplantı", "Re: Toplantı", "İlt: Re: Toplantı"},
      {"RE: Toplantı", "RE: Toplantı", "İlt: RE: Toplantı"},
      {"Ynt: Toplantı", "Ynt: Toplantı", "İlt: Ynt: Toplantı"},
      {"YNT:x", "YNT:x", "İlt: YNT:x"},
      {"Fwd: Rapor", "Ynt: Fwd: Rapor", "Fwd: Rapor"},
      {"FW: Rapor", "Ynt: FW: Rapor", "FW: Rapor"},
      {"İlt: Rapor", "Ynt: İlt: Rapor", "İlt: Rapor"},
      {"ILT: Rapor", "Ynt: ILT: Rapor", "ILT: Rapor"},
      {"ılt: Rapor", "Ynt: ılt: Rapor", "ılt: Rapor"},
      {"i\u0307lt: Rapor", "Ynt: i\u0307lt: Rapor", "i\u0307lt: Rapor"},  // the lower case of İlt
      {"I\u0307LT: Rapor", "Ynt: I\u0307LT: Rapor", "I\u0307LT: Rapor"},
      // Only at the first character, and the colon directly after the word.
      {" Re: Toplantı", "Ynt:  Re: Toplantı", "İlt:  Re: Toplantı"},
      {"Re : Toplantı", "Ynt: Re : Toplantı", "İlt: Re : Toplantı"},
      {"Aw: Toplantı", "Ynt: Aw: Toplantı", "İlt: Aw: Toplantı"},
      {"Fwd : Rapor", "Ynt: Fwd : Rapor", "İlt: Fwd : Rapor"},
      {"Reply: x", "Ynt: Reply: x", "İlt: Reply: x"},
      {"Re", "Ynt: Re", "İlt: Re"},
      {"Fwx: y", "Ynt: Fwx: y", "İlt: Fwx: y"},
      {"ült: y", "Ynt: ült: y", "İlt: ült: y"},
      {"\xFF"
       "Re: x",
       "Ynt: \xFF"
       "Re: x",
       "İlt: \xFF"
       "Re: x"},  // invalid UTF-8 kept
      // One header line, whatever the subject held.
      {"Konu\r\nBcc: k2@z.example", "Ynt: Konu Bcc: k2@z.example", "İlt: Konu Bcc: k2@z.example"},
      {"a\nb\tc\x1b[0m\x7f", "Ynt: a b c [0m ", "İlt: a b c [0m "},
      {"Re:\r\n x\u2028y\xC2\x85z", "Re:  x y z", "İlt: Re:  x y z"},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(m::yanit_konusu(d.konu), d.yanit) << d.konu;
    EXPECT_EQ(m::ilet_konusu(d.konu), d.ilet) << d.konu;
  }
}

TEST(Alinti, SatirlarKirpilipOneklenir) {
  struct Durum {
    const char* govde;
    const char* alinti;
  };
  const Durum durumlar[] = {
      {"", ""},
      {" \n\t\u3000\n", ""},
      {"\n\nMerhaba\n\n", "> Merhaba"},
      {"a\n\nb", "> a\n> \n> b"},      // an empty inner line is quoted too
      {"a\r\nb\rc", "> a\n> b\n> c"},  // CR LF is one line end
      {"a\r\n\r\nb", "> a\n> \n> b"},
      {"a\n\rb", "> a\n> \n> b"},  // LF CR is two
      {"a\vb\fc\x1c"
       "d\x1d"
       "e\x1e"
       "f",
       "> a\n> b\n> c\n> d\n> e\n> f"},
      {"a\u0085b\u2028c\u2029d", "> a\n> b\n> c\n> d"},
      {"a\x1f"
       "b\u00a0c",
       "> a\x1f"
       "b\u00a0c"},                                          // white space, but no line end
      {"  girintili\n  satır  ", "> girintili\n>   satır"},  // only the ends of the whole text
      {"a\u2003\nb", "> a\u2003\n> b"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(m::alinti(d.govde), d.alinti) << d.govde;
}

// A full message as the reading pane merges it.
Json tam_ileti() {
  return Json{{"id", 7},
              {"subject", "Toplantı"},
              {"from", "Ayşe Yılmaz <ayse@ornek.com>"},
              {"to", "Ben <BEN@vardelin.com>, ali@ornek.com, \"Demir, Can\" <can@ornek.com>"},
              {"cc", "ayse@ornek.com, Ali <ali@ornek.com>, ALI@ornek.com,  , veli@ornek.com"},
              {"date", "Tue, 05 Mar 2024 09:05:00 +0300"},
              {"body", "\n Merhaba,\r\n\r\nyarın 10'da.\n\n"},
              {"message_id", "<abc@ornek.com>"}};
}

struct TaslakDurumu {
  const char* ad;
  Json kayit;
  m::YanitTuru tur;
  m::Taslak beklenen;
};

void PrintTo(const TaslakDurumu& d, std::ostream* os) { *os << d.ad; }

const std::string YANIT_GOVDESI =
    "\n\n5 Mar 2024, 06:05 tarihinde Ayşe Yılmaz şunu yazdı:\n> Merhaba,\n> \n> yarın 10'da.";

const std::string ILET_BASI =
    "\n\n---------- İletilen ileti ----------\n"
    "Kimden: Ayşe Yılmaz <ayse@ornek.com>\n"
    "Tarih: 5 Mar 2024, 06:05\n"
    "Konu: Toplantı\n"
    "Kime: Ben <BEN@vardelin.com>, ali@ornek.com, \"Demir, Can\" <can@ornek.com>\n"
    "\n";
const std::string ILET_GOVDESI = ILET_BASI + "\n Merhaba,\r\n\r\nyarın 10'da.\n\n";  // the body unchanged

Json ile(Json kayit, const Json& degisen) {
  kayit.merge_patch(degisen);
  return kayit;
}

std::vector<TaslakDurumu> taslak_durumlari() {
  using T = m::YanitTuru;
  const Json tam = tam_ileti();
  // A summary only: the full message has not arrived or failed.
  const Json ozet = {{"id", 7},
                     {"subject", "Toplantı"},
                     {"from", "Ayşe Yılmaz <ayse@ornek.com>"},
                     {"to", "ben@vardelin.com"},
                     {"date", "5.3.2024 9:05"},
                     {"preview", "Merhaba"}};
  return {
      {"yanit", tam, T::yanitla, {"ayse@ornek.com", "", "Ynt: Toplantı", YANIT_GOVDESI, "<abc@ornek.com>"}},
      // Without the user, without the recipient, each address once in the
      // order of first appearance; addresses differing only in case all stay.
      {"tumune",
       tam,
       T::tumu,
       {"ayse@ornek.com", "ali@ornek.com, can@ornek.com, ALI@ornek.com, veli@ornek.com", "Ynt: Toplantı", YANIT_GOVDESI,
        "<abc@ornek.com>"}},
      {"yanit_adresi_gondereni_gecer",
       ile(tam, {{"reply_to", "Liste <liste@ornek.com>"}}),
       T::tumu,
       {"liste@ornek.com", "ali@ornek.com, can@ornek.com, ayse@ornek.com, ALI@ornek.com, veli@ornek.com",
        "Ynt: Toplantı", YANIT_GOVDESI, "<abc@ornek.com>"}},
      {"bos_yanit_adresi_sayilmaz",
       ile(tam, {{"reply_to", " "}}),
       T::yanitla,
       {"ayse@ornek.com", "", "Ynt: Toplantı", YANIT_GOVDESI, "<abc@ornek.com>"}},
      {"null_yanit_adresi",
       ile(tam, {{"reply_to", nullptr}, {"message_id", nullptr}}),
       T::yanitla,
       {"ayse@ornek.com", "", "Ynt: Toplantı", YANIT_GOVDESI, ""}},
      {"bos_alicilar",
       ile(tam, {{"to", ""}, {"cc", nullptr}}),
       T::tumu,
       {"ayse@ornek.com", "", "Ynt: Toplantı", YANIT_GOVDESI, "<abc@ornek.com>"}},
      {"yalniz_html",
       ile(tam, {{"body", ""}}),
       T::yanitla,
       {"ayse@ornek.com", "", "Ynt: Toplantı", "\n\n5 Mar 2024, 06:05 tarihinde Ayşe Yılmaz şunu yazdı:\n",
        "<abc@ornek.com>"}},
      {"ozetten_yanit",
       ozet,
       T::tumu,
       {"ayse@ornek.com", "", "Ynt: Toplantı", "\n\n5 Mar 2024, 09:05 tarihinde Ayşe Yılmaz şunu yazdı:\n", ""}},
      {"ilet", tam, T::ilet, {"", "", "İlt: Toplantı", ILET_GOVDESI, ""}},
      {"yalniz_html_ilet", ile(tam, {{"body", nullptr}}), T::ilet, {"", "", "İlt: Toplantı", ILET_BASI, ""}},
      {"bos_kayit_ilet",
       Json::object(),
       T::ilet,
       {"", "", "İlt: ", "\n\n---------- İletilen ileti ----------\nKimden: \nTarih: \nKonu: \nKime: \n\n", ""}},
      {"bos_kayit_yanit", Json::object(), T::tumu, {"", "", "Ynt: ", "\n\n tarihinde  şunu yazdı:\n", ""}},
      {"adsiz_gonderen",
       ile(tam, {{"from", "ayse@ornek.com"}}),
       T::yanitla,
       {"ayse@ornek.com", "", "Ynt: Toplantı",
        "\n\n5 Mar 2024, 06:05 tarihinde ayse şunu yazdı:\n> Merhaba,\n> \n> yarın 10'da.", "<abc@ornek.com>"}},
  };
}

class YanitTaslagi : public ::testing::TestWithParam<TaslakDurumu> {};

TEST_P(YanitTaslagi, Alanlar) {
  Utc utc;
  const auto& d = GetParam();
  EXPECT_EQ(m::yanit_taslagi(d.kayit, d.tur, "Ben@Vardelin.com", utc.tz), d.beklenen);
}

INSTANTIATE_TEST_SUITE_P(Durumlar, YanitTaslagi, ::testing::ValuesIn(taslak_durumlari()),
                         [](const auto& bilgi) { return std::string(bilgi.param.ad); });

TEST(YanitTaslagi, KendiAdresiBuyukKucukHarfeBakmadanDuser) {
  // The own address is compared by the full case mapping, the same in every
  // locale: "İ" lower-cases to "i" and a combining dot, not to a bare "i".
  const Json kayit = {{"from", "a@b.c"}, {"to", "İLKER@B.C, ILKER@b.c, ilker@b.c"}};
  EXPECT_EQ(m::yanit_taslagi(kayit, m::YanitTuru::tumu, "ilker@b.c").cc, "İLKER@B.C");
  EXPECT_EQ(m::yanit_taslagi(kayit, m::YanitTuru::tumu, "").cc, "İLKER@B.C, ILKER@b.c, ilker@b.c");
}

TEST(Adres, Kalip) {
  struct Durum {
    const char* metin;
    bool uyar;
  };
  const Durum durumlar[] = {
      {"a@b.c", true},
      {"a@b..c", true},
      {"ş@ğ.ü", true},
      {"a@b.c>", true},
      {"a.b@c.d.e", true},
      {"a@.b.c", true},  // the second "." has a character on each side
      {"a@b", false},
      {"a@.b", false},
      {"a@b.", false},
      {"@b.c", false},
      {"a@", false},
      {"", false},
      {"a@@b.c", false},
      {"a@b@c.d", false},
      {"a b@c.d", false},
      {"a@b.c d", false},
      {"a@b,c.d", false},
      {"a;b@c.d", false},
      {"a\u00a0@b.c", false},
      {"a@b.c\u3000", false},
      {"a@b\x1f.c", false},  // a white-space control character
      {"a@b.c\n", false},
      // Nothing invisible: controls, direction controls, other format characters.
      {"a@b\u200b.c", false},
      {"rt.moc\u202e@ila.ev", false},
      {"a\u2066@b.c", false},
      {"a@b.c\u200e", false},
      {"a\u00ad@b.c", false},
      {"a@b\ufeff.c", false},
      {"a\x01@b.c", false},
      {"a@b\u0085.c", false},
      {"a@b.c\U000E0041", false},
  };
  for (const auto& d : durumlar) EXPECT_EQ(m::ADRES(d.metin), d.uyar) << d.metin;
}

TEST(Adres, AlanDenetimi) {
  struct Durum {
    const char* metin;
    bool gecerli;
    std::vector<std::string> parcalar;
  };
  const Durum durumlar[] = {
      {"", true, {}},
      {", ;", true, {}},  // no pieces: valid (the "Kime" field also needs one)
      {"a@b.c", true, {"a@b.c"}},
      {"Ali <a@b.c>; d@e.f", true, {"Ali <a@b.c>", "d@e.f"}},
      {" a@b.c ,\u2003d@e.f;; ", true, {"a@b.c", "d@e.f"}},
      {"x <y> <a@b.c>", true, {"x <y> <a@b.c>"}},
      {"<a@b.c>", true, {"<a@b.c>"}},
      {"\"Yılmaz, Ayşe\" <a@b.c>", false, {"\"Yılmaz", "Ayşe\" <a@b.c>"}},
      {"Ali <a@b>", false, {"Ali <a@b>"}},
      {"Ali <>", false, {"Ali <>"}},  // nothing between: the whole piece is tested
      {"a@b.c <>", false, {"a@b.c <>"}},
      {"<a@b.c<>", true, {"<a@b.c<>"}},  // the last "<" with something before ">"
      {"Ali a@b.c", false, {"Ali a@b.c"}},
      {"a@b.c, x", false, {"a@b.c", "x"}},
  };
  for (const auto& d : durumlar) {
    const auto sonuc = m::adresler_gecerli(d.metin);
    EXPECT_EQ(sonuc.gecerli, d.gecerli) << d.metin;
    EXPECT_EQ(sonuc.parcalar, d.parcalar) << d.metin;
    EXPECT_FALSE(sonuc.gorunmez) << d.metin;
  }
}

TEST(Adres, GosterdigiGonderdigindenBaskaysaReddedilir) {
  struct Durum {
    const char* metin;
    bool gorunmez;
  };
  const Durum durumlar[] = {
      // The name reverses the address shown after it.
      {"Ali Yılmaz \u202E <rt.moc.aknab@ila.ev>", true},
      {"\u2067Ali\u2069 <a@b.c>", true},
      {"a@b.c, Ali \u200F<d@e.f>", true},
      {"<a@b\u200B.c>", true},  // invisible in the address
      // Joiners shape a name's letters and reorder nothing.
      {"Ali\u200D <a@b.c>", false},
      {"Ali <a@b.c>", false},
  };
  for (const auto& d : durumlar) {
    const auto sonuc = m::adresler_gecerli(d.metin);
    EXPECT_EQ(sonuc.gorunmez, d.gorunmez) << d.metin;
    if (d.gorunmez) {
      EXPECT_FALSE(sonuc.gecerli) << d.metin;
    }
  }
}

}  // namespace
