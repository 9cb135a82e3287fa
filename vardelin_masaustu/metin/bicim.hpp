// What the screens show of a message's raw values: the display name and
// address of a header, an initial and a colour for it, a short or long Turkish
// date, and a size in MB or GB. None of these fails: a value that cannot be
// read falls back to its raw text. An absent value is passed as "".
#pragma once

#include <glib.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vardelin::metin {

inline constexpr std::array<const char*, 12> AYLAR = {
    "Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};

inline constexpr std::array<const char*, 7> RENKLER = {
    "#ffd43b", "#a5d8ff", "#b2f2bb", "#ffc9c9", "#d0bfff", "#ffd8a8", "#99e9f2"};

// One mailbox: display name and address; either may be empty.
struct Adres {
  std::string ad;
  std::string adres;
  bool operator==(const Adres&) const = default;
};

// A local calendar date and time of day, without a zone.
struct Tarih {
  int yil = 1;
  int ay = 1;  // 1..12
  int gun = 1;
  int saat = 0;
  int dakika = 0;
  int saniye = 0;
  bool operator==(const Tarih&) const = default;
};

// A header value with its encoded words (=?charset?B|Q?...?=) decoded to
// UTF-8; on any failure the value unchanged.
std::string _coz(std::string_view deger);

// The display name and address of a header that holds exactly one mailbox;
// otherwise the trimmed raw value as the address.
Adres adres(std::string_view deger);

// The upper-cased first character of the display name, or "?".
std::string bas_harf(std::string_view deger);

// One of RENKLER, chosen by the MD5 digest of the lower-cased address.
std::string renk(std::string_view deger);

// Reads "d.m.yyyy h:mm" as it stands, or an RFC 5322 date-time converted to
// the zone `yerel` (the machine's local zone when null).
std::optional<Tarih> tarih_coz(std::string_view deger, GTimeZone* yerel = nullptr);

// The date to show: "HH:MM" today, "5 Mar" this year, "05.03.2023" before;
// with `uzun` "5 Mar 2024, 09:05". `simdi` is the current local time (read
// from the clock when absent); an unreadable value comes back as received,
// cut to TARIH_SINIRI code points and "…" when longer.
inline constexpr std::size_t TARIH_SINIRI = 40;
std::string tarih(std::string_view deger, bool uzun = false,
                  const std::optional<Tarih>& simdi = std::nullopt, GTimeZone* yerel = nullptr);

// "0,4 MB", "12 MB", "1,5 GB": a byte count in binary megabytes or gigabytes,
// correctly rounded with ties to even and a decimal comma. A count below 0
// or not a number reads as 0; one of BOYUT_USTU or more as "çok büyük".
inline constexpr double BOYUT_USTU = 1125899906842624.0;  // 2^50 bytes
std::string boyut(double bayt);

}  // namespace vardelin::metin
