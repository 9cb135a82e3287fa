// Dates and sizes. Time zones are given explicitly (or through TZ for the
// machine's zone) so the results do not depend on where the tests run.
#include <glib.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "vardelin_masaustu/metin/bicim.hpp"

namespace vardelin::metin {
// Stands in the namespace of Tarih because GoogleTest finds PrintTo by argument-dependent lookup,
// also when it prints the optional around a date. The numbers are not padded: 09:05:00 on 5 March
// 2024 prints as 5.3.2024 9:5:0.
void PrintTo(const Tarih& t, std::ostream* os) {
  *os << t.gun << "." << t.ay << "." << t.yil << " " << t.saat << ":" << t.dakika << ":" << t.saniye;
}
}  // namespace vardelin::metin

namespace m = vardelin::metin;

namespace {

// Holds the one reference to the zone and gives it back at the end of the scope, also when an
// ASSERT leaves the test early. Calls get the bare pointer tz, which must not outlive the Bolge.
struct Bolge {
  explicit Bolge(const char* kimlik) : tz(g_time_zone_new_identifier(kimlik)) {}
  ~Bolge() {
    // GLib gives null for an identifier it cannot load, and g_time_zone_unref does not take null.
    if (tz) g_time_zone_unref(tz);
  }
  // A copy would release the same single reference a second time.
  Bolge(const Bolge&) = delete;
  Bolge& operator=(const Bolge&) = delete;
  GTimeZone* tz;
};

struct CozDurumu {
  const char* girdi;
  const char* bolge;  // the local zone
  std::optional<m::Tarih> beklenen;
};

void PrintTo(const CozDurumu& d, std::ostream* os) { *os << d.girdi << " @ " << d.bolge; }

class TarihCoz : public ::testing::TestWithParam<CozDurumu> {};

TEST_P(TarihCoz, Durum) {
  const auto& d = GetParam();
  Bolge b(d.bolge);
  // Stops the case here, so that a zone missing on the machine shows by its name and not as a
  // wrong date.
  ASSERT_NE(b.tz, nullptr) << d.bolge;
  EXPECT_EQ(m::tarih_coz(d.girdi, b.tz), d.beklenen);
}

constexpr std::nullopt_t YOK = std::nullopt;
using T = m::Tarih;

// Each conversion goes through UTC. 23:30:15 -0130 on 31 December is 01:00:15 UTC on 1 January,
// hence 04:00:15 in Istanbul: day, month and year all turn. Short years in the RFC layout count
// from 1900 or 2000: 24 gives 2024, 99 gives 1999 and the three-digit 124 gives 1900 + 124 = 2024.
// The dotted layout refuses a two-digit year.
const CozDurumu COZ_DURUMLARI[] = {
    // Day.month.year, taken as it stands in any zone.
    {"5.3.2024 9:05", "America/New_York", T{2024, 3, 5, 9, 5, 0}},
    {" 05.03.2024\t\xC2\xA0" "09:05 ", "UTC", T{2024, 3, 5, 9, 5, 0}},
    {"29.02.2024 23:59", "UTC", T{2024, 2, 29, 23, 59, 0}},
    {"05.03.2024 09:05:33", "UTC", YOK},
    {"05.03.24 09:05", "UTC", YOK},
    {"31.02.2024 10:00", "UTC", YOK},
    {"29.02.2023 10:00", "UTC", YOK},
    {"00.03.2024 10:00", "UTC", YOK},
    {"5.13.2024 10:00", "UTC", YOK},
    {"5.3.2024 24:00", "UTC", YOK},
    {"5.3.2024 9:60", "UTC", YOK},
    {"5.3.202409:05", "UTC", YOK},
    {"005.3.2024 9:05", "UTC", YOK},
    {"", "UTC", YOK},
    {" \t", "UTC", YOK},
    {"d\xC3\xBCn", "UTC", YOK},
    // RFC 5322 with a zone: converted to the local zone.
    {"Tue, 05 Mar 2024 09:05:00 +0300", "+03:00", T{2024, 3, 5, 9, 5, 0}},
    {"Tue, 05 Mar 2024 09:05:00 +0300", "Europe/Istanbul", T{2024, 3, 5, 9, 5, 0}},
    {"Tue, 05 Mar 2024 09:05:00 +0300", "UTC", T{2024, 3, 5, 6, 5, 0}},
    {"Tue, 05 Mar 2024 01:05:00 +0300", "America/New_York", T{2024, 3, 4, 17, 5, 0}},
    {"Sun, 31 Dec 2023 23:30:15 -0130", "Europe/Istanbul", T{2024, 1, 1, 4, 0, 15}},
    {"Sat, 10 Aug 2024 12:00:00 +0000", "America/New_York", T{2024, 8, 10, 8, 0, 0}},  // DST
    {"5 Mar 2024 09:05 GMT", "+03:00", T{2024, 3, 5, 12, 5, 0}},
    {"5 mar 2024 09:05 est", "UTC", T{2024, 3, 5, 14, 5, 0}},
    {"5 MARCH 2024 09:05 PDT", "UTC", T{2024, 3, 5, 16, 5, 0}},
    {"5 Mar 2024 09:05 Z", "+03:00", T{2024, 3, 5, 12, 5, 0}},
    {"Tue, 5 Mar 2024 09:05:00 +0300 (+03)", "UTC", T{2024, 3, 5, 6, 5, 0}},
    // Without a zone, with -0000 or with an unknown form: as it stands.
    {"Tue, 05 Mar 2024 09:05:00 -0000", "America/New_York", T{2024, 3, 5, 9, 5, 0}},
    {"Tue, 05 Mar 2024 09:05:00", "+03:00", T{2024, 3, 5, 9, 5, 0}},
    {"Tue, 05 Mar 2024 09:05:00 CEST", "UTC", T{2024, 3, 5, 9, 5, 0}},
    {"Tue, 05 Mar 2024 09:05:00 +03:00", "UTC", T{2024, 3, 5, 9, 5, 0}},
    // Lenient layouts.
    {"Tuesday 5-Mar-2024 9:05", "UTC", T{2024, 3, 5, 9, 5, 0}},
    {"Mar 5 2024 09:05:07", "UTC", T{2024, 3, 5, 9, 5, 7}},
    {"5 Mar 24 09:05", "UTC", T{2024, 3, 5, 9, 5, 0}},
    {"5 Mar 99 09:05", "UTC", T{1999, 3, 5, 9, 5, 0}},
    {"5 Mar 124 09:05", "UTC", T{2024, 3, 5, 9, 5, 0}},
    // Failures.
    {"Tue, 05 Mar 2024 25:05:00 +0300", "UTC", YOK},
    {"Tue, 05 Mar 2024 09:05:00 +2400", "UTC", YOK},
    {"Tue, 05 Mar 2024 09:05:00 -0960", "UTC", YOK},
    {"Tue, 30 Feb 2024 09:05:00 +0300", "UTC", YOK},
    {"Tue, 05 Foo 2024 09:05:00 +0300", "UTC", YOK},
    {"Tue, 05 Mar 2024 09:05:00 +0300 fazla", "UTC", YOK},
    {"Tue, 05 Mar 2024", "UTC", YOK},
    {"Tue, 05 Mar 10000 09:05:00", "UTC", YOK},
};

// No name generator is given, so cases are numbered by their place in the table; a row put in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Durumlar, TarihCoz, ::testing::ValuesIn(COZ_DURUMLARI));

// Without a zone given, the machine's zone as TZ names it.
TEST(TarihCozYerel, TzDegiskeni) {
  const char* eski = std::getenv("TZ");
  // The text is copied because setenv may overwrite or free what getenv pointed to. After the
  // loop, eski only tells whether TZ was set at all.
  std::string saklanan = eski ? eski : "";
  // 09:05 +0300 is 06:05 UTC, so the hour alone shows which zone was used.
  for (auto [tz, saat] : {std::pair{"UTC", 6}, std::pair{"Europe/Istanbul", 9}}) {
    setenv("TZ", tz, 1);
    // Makes the C library read the changed TZ; localtime_r, for one, need not do so by itself.
    tzset();
    auto t = m::tarih_coz("Tue, 05 Mar 2024 09:05:00 +0300");
    ASSERT_TRUE(t.has_value()) << tz;
    EXPECT_EQ(t->saat, saat) << tz;
  }
  // An unset TZ and an empty one mean different things, so each is put back as it was.
  if (eski) {
    setenv("TZ", saklanan.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(Tarih, KisaVeUzunBicim) {
  Bolge utc("UTC");
  // Fixed so that the short form does not depend on the day of the run. Calendar days count, not
  // elapsed hours: 4.3.2024 23:59 is only 14 hours and a minute earlier, yet it shows as a day and
  // not as a time.
  const m::Tarih simdi{2024, 3, 5, 14, 0, 0};
  struct Durum {
    const char* girdi;
    bool uzun;
    const char* beklenen;
  };
  const Durum durumlar[] = {
      {"5.3.2024 9:05", true, "5 Mar 2024, 09:05"},
      {"15.12.1999 23:07", true, "15 Ara 1999, 23:07"},
      {"5.3.2024 9:05", false, "09:05"},                 // today
      {"4.3.2024 23:59", false, "4 Mar"},                // yesterday
      {"28.8.2024 10:00", false, "28 A\xC4\x9Fu"},       // later this year
      {"5.3.2023 9:05", false, "05.03.2023"},
      {"1.1.2025 0:00", false, "01.01.2025"},
      {"Tue, 05 Mar 2024 09:05:00 +0300", false, "06:05"},
      {" d\xC3\xBCn ", false, " d\xC3\xBCn "},             // unreadable: untouched
      {" d\xC3\xBCn ", true, " d\xC3\xBCn "},
      {"", false, ""},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(m::tarih(d.girdi, d.uzun, simdi, utc.tz), d.beklenen) << d.girdi;
  }
  // An unreadable value of any length shows short: 40 code points and "…".
  const std::string uzun(200000, '9');
  EXPECT_EQ(m::tarih(uzun, true, simdi, utc.tz), std::string(40, '9') + "\u2026");
  EXPECT_EQ(m::tarih(uzun, false, simdi, utc.tz), std::string(40, '9') + "\u2026");
  // Each ş is two bytes in UTF-8, so 40 code points are the first 80 bytes. A cut counted in bytes
  // would keep only 20 letters.
  std::string harfler;
  for (int i = 0; i < 50; ++i) harfler += "\u015f";
  EXPECT_EQ(m::tarih(harfler, false, simdi, utc.tz), harfler.substr(0, 80) + "\u2026");
  // Exactly 40 code points still fit: nothing is cut and no ellipsis is added.
  EXPECT_EQ(m::tarih(std::string(40, 'x'), false, simdi, utc.tz), std::string(40, 'x'));
}

TEST(Tarih, SaatVerilmezseBugun) {
  Bolge utc("UTC");
  GDateTime* su_an = g_date_time_new_now(utc.tz);
  // Today's date in the same zone with a fixed time, so the short form should be that time alone.
  // The string belongs to the caller and is freed once tarih has returned its own.
  gchar* bugun = g_date_time_format(su_an, "%d.%m.%Y 12:34");
  g_date_time_unref(su_an);
  std::string metin = m::tarih(bugun, false, std::nullopt, utc.tz);
  g_free(bugun);
  // Right at midnight the day may turn between the two readings.
  EXPECT_TRUE(metin == "12:34" || metin.find(' ') != std::string::npos) << metin;
}

// The unit and the number of decimals follow the exact size, not the rounded one. One byte under
// 10 MiB still has a decimal and gives 10,0 MB, while 10 MiB itself gives 10 MB; one byte under 1
// GiB gives 1024 MB. Ties go to the even digit, and only true ties: 52428 bytes are just under
// 0.05 MiB and give 0,0, 52429 are just over and give 0,1.
TEST(Boyut, DogruYuvarlamaVeOndalikVirgul) {
  struct Durum {
    double bayt;
    const char* beklenen;
  };
  const Durum durumlar[] = {
      {0, "0,0 MB"},
      {52428, "0,0 MB"},
      {52429, "0,1 MB"},
      {262144, "0,2 MB"},        // 0.25: tie to even
      {786432, "0,8 MB"},        // 0.75: tie to even
      {1048576, "1,0 MB"},
      {9961472, "9,5 MB"},
      {10485759, "10,0 MB"},
      {10485760, "10 MB"},
      {11010048, "10 MB"},       // 10.5: tie to even
      {12058624, "12 MB"},       // 11.5: tie to even
      {20971520, "20 MB"},
      {1073741823, "1024 MB"},
      {1073741824, "1,0 GB"},
      {1127428915, "1,0 GB"},    // just below 1.05 GiB
      {1127428916, "1,1 GB"},    // just above
      {1342177280, "1,2 GB"},    // 1.25 GiB: tie to even
      {1879048192, "1,8 GB"},    // 1.75 GiB: tie to even
      {5497558138880, "5120,0 GB"},
      // Odd values from the service show short.
      {-5, "0,0 MB"},
      {std::nan(""), "0,0 MB"},
      {1e300, "\xC3\xA7ok b\xC3\xBCy\xC3\xBCk"},
      {std::numeric_limits<double>::infinity(), "\xC3\xA7ok b\xC3\xBCy\xC3\xBCk"},
      {1125899906842623.0, "1048576,0 GB"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(m::boyut(d.bayt), d.beklenen) << d.bayt;
}

}  // namespace
