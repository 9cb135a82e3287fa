// tarih_coz never fails, and a parsed date is a real calendar date; tarih
// shows something for every value.
#include "fuzz/girdi.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"

#include <glib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

// Parses each input with the Istanbul zone and with a null zone, aborting when a returned date has
// a field out of range, then runs tarih in both modes against a fixed current time, so a failing
// input fails again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
  using namespace vardelin::metin;
  static GTimeZone* const istanbul = g_time_zone_new_identifier("Europe/Istanbul");
  std::string_view deger(reinterpret_cast<const char*>(veri), boy);
  for (GTimeZone* bolge : {istanbul, static_cast<GTimeZone*>(nullptr)}) {
    if (auto t = tarih_coz(deger, bolge)) {
      // The month is tested before GLib is asked for its length, which needs a valid month:
      // 29.02.2023 fails against 28 days.
      bool gecerli = t->ay >= 1 && t->ay <= 12 && t->gun >= 1 &&
                     t->gun <= g_date_get_days_in_month(static_cast<GDateMonth>(t->ay),
                                                        static_cast<GDateYear>(std::max(t->yil, 1))) &&
                     t->saat >= 0 && t->saat <= 23 && t->dakika >= 0 && t->dakika <= 59 &&
                     t->saniye >= 0 && t->saniye <= 60;
      if (!gecerli) fuzz::hata("tarih_coz", deger, "", "impossible date");
    }
  }
  Tarih simdi{2024, 3, 5, 12, 0, 0};
  tarih(deger, false, simdi, istanbul);
  tarih(deger, true, simdi, istanbul);
  return 0;
}
