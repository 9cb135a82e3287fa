// Message dates. Two forms: "d.m.yyyy h:mm" as the service writes local times,
// and the RFC 5322 date-time of mail headers with the lenient layouts of old
// mail. The latter is parsed here (GLib has no RFC 5322 reader); GLib's
// GDateTime does the calendar and the conversion to the local zone.
#include <glib.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {

namespace {

bool rakam_mi(char c) { return c >= '0' && c <= '9'; }

bool gecerli_gun(int yil, int ay, int gun) {
  return yil >= 1 && yil <= 9999 && ay >= 1 && ay <= 12 && gun >= 1 &&
         gun <= g_date_get_days_in_month(static_cast<GDateMonth>(ay), static_cast<GDateYear>(yil));
}

// Reads between en_az and en_cok ASCII digits at s[i].
std::optional<int> sayi(std::string_view s, std::size_t& i, std::size_t en_az, std::size_t en_cok) {
  std::size_t bas = i;
  int deger = 0;
  while (i < s.size() && i - bas < en_cok && rakam_mi(s[i])) deger = deger * 10 + (s[i++] - '0');
  // One digit more than en_cok is a failure, not a shorter number: "123" read as one or two digits
  // gives nothing. On failure i goes back to the start, so the caller can try another reading
  // there.
  if (i - bas < en_az || (i < s.size() && rakam_mi(s[i]))) {
    i = bas;
    return std::nullopt;
  }
  return deger;
}

// Leaves i alone when the character differs, so a call whose result is ignored reads an optional
// character.
bool karakter(std::string_view s, std::size_t& i, char c) {
  if (i < s.size() && s[i] == c) {
    ++i;
    return true;
  }
  return false;
}

// Returns bytes, not characters; the callers only compare the result with zero. The step is made
// on a copy of i so that the first non-blank character is not consumed.
std::size_t bosluk_atla(std::string_view s, std::size_t& i) {
  std::size_t bas = i;
  while (i < s.size()) {
    std::size_t j = i;
    if (!bosluk_mu(utf8_oku(s, j))) break;
    i = j;
  }
  return i - bas;
}

// "d.m.yyyy h:mm", the whole text.
std::optional<Tarih> noktali(std::string_view s) {
  std::size_t i = 0;
  Tarih t;
  auto gun = sayi(s, i, 1, 2);
  if (!gun || !karakter(s, i, '.')) return std::nullopt;
  auto ay = sayi(s, i, 1, 2);
  if (!ay || !karakter(s, i, '.')) return std::nullopt;
  auto yil = sayi(s, i, 4, 4);
  if (!yil || bosluk_atla(s, i) == 0) return std::nullopt;
  auto saat = sayi(s, i, 1, 2);
  if (!saat || !karakter(s, i, ':')) return std::nullopt;
  auto dakika = sayi(s, i, 1, 2);
  // Nothing may follow the minutes, so a text with seconds is refused here. "3.7.2024 9:05" gives
  // 3 July 2024, 09:05:00.
  if (!dakika || i != s.size()) return std::nullopt;
  if (!gecerli_gun(*yil, *ay, *gun) || *saat > 23 || *dakika > 59) return std::nullopt;
  return Tarih{*yil, *ay, *gun, *saat, *dakika, 0};
}

std::string_view sozcuk(std::string_view s, std::size_t& i) {
  std::size_t bas = i;
  while (i < s.size() && ((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= 'a' && s[i] <= 'z'))) ++i;
  return s.substr(bas, i - bas);
}

int ay_adi(std::string_view sozcuk) {
  static constexpr std::array<const char*, 12> ADLAR = {
      "january", "february", "march",     "april",   "may",      "june",
      "july",    "august",   "september", "october", "november", "december"};
  std::string k = ascii_kucuk(sozcuk);
  for (std::size_t n = 0; n < ADLAR.size(); ++n) {
    std::string_view ad = ADLAR[n];
    // Only the full name or its first three letters match, in either case: "Jul" and "July" give
    // 7, "Sept" gives 0. An empty word gives 0 as well.
    if (k == ad || k == ad.substr(0, 3)) return static_cast<int>(n) + 1;
  }
  return 0;
}

bool gun_adi_mi(std::string_view sozcuk) {
  static constexpr std::array<const char*, 7> ADLAR = {
      "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
  std::string k = ascii_kucuk(sozcuk);
  for (std::string_view ad : ADLAR) {
    if (k == ad || k == ad.substr(0, 3)) return true;
  }
  return false;
}

// The offset in minutes east of UTC of a zone name, if it is one of the known.
std::optional<int> bolge_adi(std::string_view ad) {
  struct Bolge {
    const char* ad;
    int saat;
  };
  static constexpr Bolge BOLGELER[] = {
      {"ut", 0},   {"utc", 0},  {"gmt", 0},  {"z", 0},    {"ast", -4}, {"adt", -3}, {"est", -5},
      {"edt", -4}, {"cst", -6}, {"cdt", -5}, {"mst", -7}, {"mdt", -6}, {"pst", -8}, {"pdt", -7}};
  std::string k = ascii_kucuk(ad);
  for (const auto& b : BOLGELER) {
    // The table holds hours, the result is in minutes: "EST" gives -300.
    if (k == b.ad) return b.saat * 60;
  }
  return std::nullopt;
}

// An absent fark_dk and one of 0 differ: 0 means UTC and leads to a conversion to the local zone,
// absent leaves the fields untouched.
struct Cozulen {
  Tarih tarih;
  std::optional<int> fark_dk;  // minutes east of UTC; none: take as it stands
};

// An RFC 5322 date-time: [day-name [","]] day month year time [zone] [comment],
// also with the month before the day and "-" between the date fields.
std::optional<Cozulen> rfc5322(std::string_view s) {
  std::size_t i = 0;
  std::size_t geri = i;
  if (gun_adi_mi(sozcuk(s, i))) {
    bosluk_atla(s, i);
    karakter(s, i, ',');
    bosluk_atla(s, i);
  } else {
    // The word may have been a month name, as in "Jul 3 2024 09:05", so it is read again below.
    i = geri;
  }
  auto ayirici = [&] {  // white space or "-" between the date fields
    std::size_t n = bosluk_atla(s, i);
    if (karakter(s, i, '-')) {
      bosluk_atla(s, i);
      return true;
    }
    return n > 0;
  };
  int ay = 0;
  // A failed sayi does not move i, so the month-first branch starts at the same place.
  std::optional<int> gun = sayi(s, i, 1, 2);
  if (gun) {
    if (!ayirici()) return std::nullopt;
    ay = ay_adi(sozcuk(s, i));
  } else {
    ay = ay_adi(sozcuk(s, i));
    if (ay == 0 || !ayirici()) return std::nullopt;
    gun = sayi(s, i, 1, 2);
    if (!gun) return std::nullopt;
  }
  if (ay == 0 || !ayirici()) return std::nullopt;
  std::size_t yil_bas = i;
  auto yil = sayi(s, i, 2, 4);
  if (!yil) return std::nullopt;
  // The number of digits decides, not the value: "24" becomes 2024, "99" becomes 1999 and "124"
  // becomes 2024, while "0024" stays the year 24.
  if (i - yil_bas == 2) {
    *yil += *yil < 50 ? 2000 : 1900;  // obsolete two-digit years
  } else if (i - yil_bas == 3) {
    *yil += 1900;  // and three-digit ones
  }
  if (bosluk_atla(s, i) == 0) return std::nullopt;
  auto saat = sayi(s, i, 1, 2);
  if (!saat || !karakter(s, i, ':')) return std::nullopt;
  auto dakika = sayi(s, i, 2, 2);
  if (!dakika) return std::nullopt;
  int saniye = 0;
  if (karakter(s, i, ':')) {
    auto sn = sayi(s, i, 2, 2);
    if (!sn) return std::nullopt;
    saniye = *sn;
  }
  // A leap second, 60, is accepted but stored as 59 below, since g_date_time_new takes only
  // seconds under 60.
  if (!gecerli_gun(*yil, ay, *gun) || *saat > 23 || *dakika > 59 || saniye > 60) {
    return std::nullopt;
  }
  Cozulen c{Tarih{*yil, ay, *gun, *saat, *dakika, saniye == 60 ? 59 : saniye}, std::nullopt};

  // The zone: one token, then at most a comment.
  std::size_t bosluk = bosluk_atla(s, i);
  if (i < s.size() && s[i] != '(') {
    // A zone needs a blank before it: "09:05+0300" is refused. A comment may follow the time
    // directly.
    if (bosluk == 0) return std::nullopt;
    std::size_t bas = i;
    while (i < s.size()) {
      std::size_t j = i;
      char32_t h = utf8_oku(s, j);
      if (bosluk_mu(h) || h == '(') break;
      i = j;
    }
    // Not empty: the character at bas is neither a blank nor "(", so bolge[0] can be read.
    std::string_view bolge = s.substr(bas, i - bas);
    auto hane = [&](std::size_t k) { return bolge[k] - '0'; };
    // The length is tested before the digits at 1 to 4 are read.
    if ((bolge[0] == '+' || bolge[0] == '-') && bolge.size() == 5 && rakam_mi(bolge[1]) &&
        rakam_mi(bolge[2]) && rakam_mi(bolge[3]) && rakam_mi(bolge[4])) {
      int ss = hane(1) * 10 + hane(2);
      int dd = hane(3) * 10 + hane(4);
      if (ss > 23 || dd > 59) return std::nullopt;
      // "-0000" says the zone is unknown: the time stays as it is.
      if (!(bolge[0] == '-' && ss == 0 && dd == 0)) {
        // The sign covers hours and minutes together: "-0330" gives -(3 * 60 + 30) = -210. "+0000"
        // gives 0 and is converted from UTC.
        c.fark_dk = (bolge[0] == '-' ? -1 : 1) * (ss * 60 + dd);
      }
    } else {
      // An unknown name leaves fark_dk absent, so the date is still accepted, with its time as
      // written.
      c.fark_dk = bolge_adi(bolge);
    }
    bosluk_atla(s, i);
  }
  // After the zone only a comment may come; its text is not looked at, nor is what follows it.
  if (i < s.size() && s[i] != '(') return std::nullopt;
  return c;
}

Tarih tarih_yap(GDateTime* dt) {
  return Tarih{g_date_time_get_year(dt),   g_date_time_get_month(dt),
               g_date_time_get_day_of_month(dt), g_date_time_get_hour(dt),
               g_date_time_get_minute(dt), g_date_time_get_second(dt)};
}

std::optional<Tarih> yerele_cevir(const Tarih& t, int fark_dk, GTimeZone* yerel) {
  // GLib counts the offset in seconds. The zone can be released right after g_date_time_new, as
  // the GDateTime holds its own reference.
  GTimeZone* kaynak = g_time_zone_new_offset(fark_dk * 60);
  GDateTime* dt = g_date_time_new(kaynak, t.yil, t.ay, t.gun, t.saat, t.dakika, t.saniye);
  g_time_zone_unref(kaynak);
  if (!dt) return std::nullopt;
  // Taking a reference to the caller's zone lets both cases end in the same unref, and the caller
  // keeps its own reference. A null yerel means the system's zone.
  GTimeZone* hedef = yerel ? g_time_zone_ref(yerel) : g_time_zone_new_local();
  GDateTime* yerel_dt = g_date_time_to_timezone(dt, hedef);
  g_time_zone_unref(hedef);
  g_date_time_unref(dt);
  if (!yerel_dt) return std::nullopt;
  Tarih sonuc = tarih_yap(yerel_dt);
  g_date_time_unref(yerel_dt);
  return sonuc;
}

std::string iki_hane(int n) {
  char tampon[16];
  std::snprintf(tampon, sizeof tampon, "%02d", n);
  return tampon;
}

}  // namespace

std::optional<Tarih> tarih_coz(std::string_view deger, GTimeZone* yerel) {
  std::string_view s = kirp_gorunum(deger);
  if (s.empty()) return std::nullopt;
  // The dotted form is already local time and returns without conversion; yerel matters only to a
  // header date with a known offset.
  if (auto t = noktali(s)) return t;
  auto c = rfc5322(s);
  if (!c) return std::nullopt;
  if (!c->fark_dk) return c->tarih;
  return yerele_cevir(c->tarih, *c->fark_dk, yerel);
}

std::string tarih(std::string_view deger, bool uzun, const std::optional<Tarih>& simdi,
                  GTimeZone* yerel) {
  // A text that cannot be read is shown as it came, cut after TARIH_SINIRI characters; the "…" is
  // added only when something was cut.
  auto t = tarih_coz(deger, yerel);
  if (!t) {
    // A date header of any length would otherwise widen the window.
    std::size_t i = 0;
    for (std::size_t adet = 0; i < deger.size() && adet < TARIH_SINIRI; ++adet) utf8_oku(deger, i);
    return i < deger.size() ? std::string(deger.substr(0, i)) + "…" : std::string(deger);
  }
  // Both parsers passed the month through gecerli_gun, so it is 1 to 12 and the index 0 to 11.
  std::string gun_ay = std::to_string(t->gun) + " " + AYLAR[static_cast<std::size_t>(t->ay - 1)];
  std::string saat = iki_hane(t->saat) + ":" + iki_hane(t->dakika);
  if (uzun) return gun_ay + " " + std::to_string(t->yil) + ", " + saat;

  Tarih su_an;
  if (simdi) {
    su_an = *simdi;
  } else {
    // The present is taken in the zone the date was converted to; otherwise the same-day test
    // below could be wrong around midnight.
    GTimeZone* bolge = yerel ? g_time_zone_ref(yerel) : g_time_zone_new_local();
    GDateTime* dt = g_date_time_new_now(bolge);
    g_time_zone_unref(bolge);
    su_an = tarih_yap(dt);
    g_date_time_unref(dt);
  }
  // From the narrowest case to the widest. On 3 July 2024, a mail of that day shows "09:05", one
  // of 1 May shows day and month, and one of 3 July 2023 shows "03.07.2023".
  if (t->yil == su_an.yil && t->ay == su_an.ay && t->gun == su_an.gun) return saat;
  if (t->yil == su_an.yil) return gun_ay;
  char tampon[32];
  std::snprintf(tampon, sizeof tampon, "%02d.%02d.%04d", t->gun, t->ay, t->yil);
  return tampon;
}

}  // namespace vardelin::metin
