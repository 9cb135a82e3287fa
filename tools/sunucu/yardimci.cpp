#include "tools/sunucu/yardimci.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::sunucu {

HttpHata hata(int status, std::string_view detay) { return {status, Json{{"detail", std::string(detay)}}.dump()}; }

// Here detail is an array holding one object, while hata puts a plain string there, so whoever
// reads the body has to handle both shapes.
HttpHata dogrulama_hatasi(std::string_view yer, std::string_view ad, std::string_view tur, std::string_view mesaj) {
  Json oge = {{"type", std::string(tur)},
              {"loc", Json::array({std::string(yer), std::string(ad)})},
              {"msg", std::string(mesaj)},
              {"input", nullptr}};
  return {422, Json{{"detail", Json::array({oge})}}.dump()};
}

// Changes A to Z alone, independent of the locale, so UTF-8 sequences pass through untouched. The
// length stays the same; html_metni relies on that when it applies positions found in the lowered
// copy to the original.
std::string kucuk_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

namespace {

// The size of k decides the number of bytes, and each byte after the first carries six bits. For
// 0x131 the second branch writes 0xC0 | 4 = 0xC4, then 0x80 | 0x31 = 0xB1.
void utf8_yaz(std::string& r, char32_t k) {
  if (k < 0x80) {
    r += static_cast<char>(k);
  } else if (k < 0x800) {
    r += static_cast<char>(0xC0 | (k >> 6));
    r += static_cast<char>(0x80 | (k & 0x3F));
  } else if (k < 0x10000) {
    r += static_cast<char>(0xE0 | (k >> 12));
    r += static_cast<char>(0x80 | ((k >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (k & 0x3F));
  } else {
    r += static_cast<char>(0xF0 | (k >> 18));
    r += static_cast<char>(0x80 | ((k >> 12) & 0x3F));
    r += static_cast<char>(0x80 | ((k >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (k & 0x3F));
  }
}

// Next code point of UTF-8 text; a malformed byte is taken as itself.
char32_t utf8_oku(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int ek = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  // A sequence cut off by the end of the text is treated like a stray byte. One byte is still
  // consumed, so the loops of the callers keep advancing.
  if (ek == 0 || i + static_cast<std::size_t>(ek) >= s.size()) {
    ++i;
    return b;
  }
  // The shift strips the length marker: masks 0x1F, 0x0F and 0x07 remain for one, two and three
  // continuation bytes.
  char32_t k = b & (0x3F >> ek);
  for (int j = 1; j <= ek; ++j) {
    auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(j)]);
    if ((d & 0xC0) != 0x80) {
      ++i;
      return b;
    }
    k = (k << 6) | (d & 0x3F);
  }
  i += static_cast<std::size_t>(ek) + 1;
  return k;
}

char32_t katla(char32_t k) {
  if (k >= 'A' && k <= 'Z') return k + 32;
  // Has to come before the range test below, which would turn 0x130 into 0x131. With 'I' folded
  // above, all four Turkish forms of the letter end up as 'i' and match each other.
  if (k == 0x130 || k == 0x131) return 'i';  // İ, ı
  // 0xD7 is the multiplication sign, which sits among the capitals but has no small form.
  if (k >= 0xC0 && k <= 0xDE && k != 0xD7) return k + 32;
  // In these ranges capitals are even and the small letter follows: 0x15E becomes 0x15F, and 0x15F
  // stays as it is.
  if ((k >= 0x100 && k <= 0x137) || (k >= 0x14A && k <= 0x177)) return k | 1;
  // Here the capitals are the odd ones, so 0x141 becomes 0x142.
  if (k >= 0x139 && k <= 0x148 && (k & 1)) return k + 1;
  return k;
}

}  // namespace

// Both the text and the search term need this form to match. The byte length can shrink (İ takes
// two bytes, 'i' one), so offsets in the result do not fit the original.
std::string arama_bicimi(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) utf8_yaz(r, katla(utf8_oku(s, i)));
  return r;
}

namespace {

int hex_deger(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Bytes of a single-byte charset to UTF-8. ISO-8859-9 is Latin-1 with six
// Turkish letters in place of Icelandic ones.
std::string tek_bayttan(std::string_view b, bool turkce) {
  std::string r;
  for (char c : b) {
    // Without the cast a byte such as 0xFD could be sign-extended into a huge code point where
    // char is signed.
    char32_t k = static_cast<unsigned char>(c);
    if (turkce) {
      switch (k) {
        case 0xD0:
          k = 0x11E;
          break;
        case 0xDD:
          k = 0x130;
          break;
        case 0xDE:
          k = 0x15E;
          break;
        case 0xF0:
          k = 0x11F;
          break;
        case 0xFD:
          k = 0x131;
          break;
        case 0xFE:
          k = 0x15F;
          break;
        default:
          break;
      }
    }
    utf8_yaz(r, k);
  }
  return r;
}

// One encoded word "=?cs?e?text?=" starting at `bas`; its decoded UTF-8 and
// its end, or none when it is not one that can be decoded.
std::optional<std::pair<std::string, std::size_t>> kodlu_sozcuk(std::string_view s, std::size_t bas) {
  auto q1 = s.find('?', bas + 2);
  if (q1 == std::string_view::npos) return std::nullopt;
  auto q2 = s.find('?', q1 + 1);
  // The encoding is a single character, so the second '?' must stand two places after the first.
  if (q2 != q1 + 2) return std::nullopt;
  // The search starts after q2 because Q text may open with '=', as in "=?utf-8?Q?=C3=BC?=";
  // together with q2 that would look like the end mark.
  auto son = s.find("?=", q2 + 1);
  if (son == std::string_view::npos) return std::nullopt;
  std::string cs = kucuk_ascii(s.substr(bas + 2, q1 - bas - 2));
  if (auto y = cs.find('*'); y != std::string::npos) cs.resize(y);  // RFC 2231 language
  char kod = s[q1 + 1];
  std::string_view metin = s.substr(q2 + 1, son - q2 - 1);
  std::string bayt;
  if (kod == 'B' || kod == 'b') {
    auto b = base64_coz(metin);
    if (!b) return std::nullopt;
    bayt = *b;
  } else if (kod == 'Q' || kod == 'q') {
    for (std::size_t i = 0; i < metin.size(); ++i) {
      if (metin[i] == '_') {
        bayt += ' ';
      } else if (metin[i] == '=' && i + 2 < metin.size() && hex_deger(metin[i + 1]) >= 0 &&
                 hex_deger(metin[i + 2]) >= 0) {
        bayt += static_cast<char>(hex_deger(metin[i + 1]) * 16 + hex_deger(metin[i + 2]));
        i += 2;
      } else {
        // Also reached by a '=' without two hex digits after it, which is kept literally.
        bayt += metin[i];
      }
    }
  } else {
    return std::nullopt;
  }
  std::string cikti;
  if (cs == "utf-8" || cs == "us-ascii")
    cikti = bayt;
  else if (cs == "iso-8859-9" || cs == "windows-1254")
    cikti = tek_bayttan(bayt, true);
  else if (cs == "iso-8859-1" || cs == "latin1")
    cikti = tek_bayttan(bayt, false);
  else
    return std::nullopt;
  return std::make_pair(cikti, son + 2);
}

bool bosluk(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// A long text split over several encoded words joins up again: "=?utf-8?Q?a?= =?utf-8?Q?b?=" gives
// "ab", but a space before plain text is kept. A "=?" that kodlu_sozcuk refuses is copied like any
// other text.
std::string kodlu_sozcukleri_coz(std::string_view s) {
  std::string r;
  std::size_t i = 0;
  bool onceki_kodlu = false;
  std::string ara;  // white space after an encoded word, dropped when another follows
  while (i < s.size()) {
    if (s.compare(i, 2, "=?") == 0) {
      if (auto k = kodlu_sozcuk(s, i)) {
        if (!onceki_kodlu) r += ara;
        ara.clear();
        r += k->first;
        i = k->second;
        onceki_kodlu = true;
        continue;
      }
    }
    if (onceki_kodlu && bosluk(s[i])) {
      ara += s[i++];
      continue;
    }
    r += ara;
    ara.clear();
    onceki_kodlu = false;
    r += s[i++];
  }
  return r + ara;
}

namespace {
constexpr std::string_view ALFABE = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string base64_kodla(std::string_view veri) {
  std::string r;
  r.reserve((veri.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < veri.size(); i += 3) {
    std::uint32_t n = (static_cast<unsigned char>(veri[i]) << 16) | (static_cast<unsigned char>(veri[i + 1]) << 8) |
                      static_cast<unsigned char>(veri[i + 2]);
    r += ALFABE[n >> 18];
    r += ALFABE[(n >> 12) & 63];
    r += ALFABE[(n >> 6) & 63];
    r += ALFABE[n & 63];
  }
  if (i + 1 == veri.size()) {
    // One byte left gives two letters and two pads: 'M' is 0x4D, n is 0x4D0000, the indexes are 19
    // and 16, and the result is "TQ==".
    std::uint32_t n = static_cast<unsigned char>(veri[i]) << 16;
    r += ALFABE[n >> 18];
    r += ALFABE[(n >> 12) & 63];
    r += "==";
  } else if (i + 2 == veri.size()) {
    std::uint32_t n = (static_cast<unsigned char>(veri[i]) << 16) | (static_cast<unsigned char>(veri[i + 1]) << 8);
    r += ALFABE[n >> 18];
    r += ALFABE[(n >> 12) & 63];
    r += ALFABE[(n >> 6) & 63];
    r += '=';
  }
  return r;
}

// Strict decoding: line breaks and missing padding are refused, while empty text decodes to an
// empty string, not to none.
std::optional<std::string> base64_coz(std::string_view metin) {
  if (metin.size() % 4 != 0) return std::nullopt;
  std::string r;
  r.reserve(metin.size() / 4 * 3);
  for (std::size_t i = 0; i < metin.size(); i += 4) {
    std::uint32_t n = 0;
    int dolgu = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      char c = metin[i + j];
      if (c == '=') {
        // Padding only in the last group's last one or two places.
        if (i + 4 != metin.size() || j < 2) return std::nullopt;
        ++dolgu;
        n <<= 6;
        continue;
      }
      if (dolgu > 0) return std::nullopt;
      auto p = ALFABE.find(c);
      if (p == std::string_view::npos) return std::nullopt;
      n = (n << 6) | static_cast<std::uint32_t>(p);
    }
    // Pads were shifted in as six zero bits, and each one takes away an output byte: "TQ==" gives
    // n = 0x4D0000 with dolgu 2, so just 0x4D is written.
    r += static_cast<char>(n >> 16);
    if (dolgu < 2) r += static_cast<char>((n >> 8) & 0xFF);
    if (dolgu < 1) r += static_cast<char>(n & 0xFF);
  }
  return r;
}

std::string mime_turu(std::string_view dosya_adi) {
  // The array size must equal the number of rows. Rows left unfilled would be empty pairs, and a
  // name ending in a dot would match one and get an empty type.
  static const std::array<std::pair<std::string_view, std::string_view>, 30> TABLO = {{
      {"pdf", "application/pdf"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"htm", "text/html"},
      {"ics", "text/calendar"},
      {"json", "application/json"},
      {"xml", "application/xml"},
      {"zip", "application/zip"},
      {"gz", "application/gzip"},
      {"tar", "application/x-tar"},
      {"doc", "application/msword"},
      {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"xls", "application/vnd.ms-excel"},
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"ppt", "application/vnd.ms-powerpoint"},
      {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
      {"odt", "application/vnd.oasis.opendocument.text"},
      {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
      {"mp3", "audio/mpeg"},
      {"wav", "audio/wav"},
      {"mp4", "video/mp4"},
      {"eml", "message/rfc822"},
      {"ogg", "audio/ogg"},
  }};
  // The last dot counts, so "a.tar.gz" is looked up as "gz".
  auto nokta = dosya_adi.rfind('.');
  if (nokta == std::string_view::npos) return "application/octet-stream";
  std::string uzanti = kucuk_ascii(dosya_adi.substr(nokta + 1));
  for (const auto& [u, t] : TABLO)
    if (u == uzanti) return std::string(t);
  return "application/octet-stream";
}

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t gun_sayisi(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end. 1970-01-01 thus becomes year
  // 1969 with era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Rounds down for negative years too, so yoe stays within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::array<std::string_view, 12> AYLAR = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Starts with Thursday because day 0, 1970-01-01, was one.
constexpr std::array<std::string_view, 7> GUNLER = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};

// Second 60 is let through for leap seconds.
bool gecerli(int gun, int ay, int saat, int dakika, int saniye) {
  return gun >= 1 && gun <= 31 && ay >= 1 && ay <= 12 && saat >= 0 && saat <= 23 && dakika >= 0 && dakika <= 59 &&
         saniye >= 0 && saniye <= 60;
}

}  // namespace

std::optional<std::int64_t> tarih_coz(std::string_view s) {
  std::string t(s);
  int gun = 0, ay = 0, yil = 0, saat = 0, dakika = 0, saniye = 0, n = 0;
  // %n stores how many characters were read and does not add to the return value; comparing it
  // with the size refuses trailing text.
  if (std::sscanf(t.c_str(), "%2d.%2d.%4d %2d:%2d%n", &gun, &ay, &yil, &saat, &dakika, &n) == 5 &&
      static_cast<std::size_t>(n) == t.size()) {
    if (!gecerli(gun, ay, saat, dakika, 0)) return std::nullopt;
    // The dotted form names no zone and is read as UTC+3: "01.01.1970 03:00" gives 10800 - 10800 =
    // 0.
    return gun_sayisi(yil, static_cast<unsigned>(ay), static_cast<unsigned>(gun)) * 86400 + saat * 3600 + dakika * 60 -
           3 * 3600;
  }
  // RFC 5322: [day-name ","] day month year hour ":" minute [":" second] zone
  if (auto v = t.find(','); v != std::string::npos) t = t.substr(v + 1);
  // One longer than the %3s width below, for the terminator; bolge likewise has room for %7s.
  char ay_adi[4] = {};
  char bolge[8] = {};
  n = 0;
  if (std::sscanf(t.c_str(), " %2d %3s %4d %2d:%2d:%2d %7s%n", &gun, ay_adi, &yil, &saat, &dakika, &saniye, bolge,
                  &n) != 7) {
    // Seconds are optional. The failed first try may already have stored some fields, so all are
    // read again from the start.
    saniye = 0;
    if (std::sscanf(t.c_str(), " %2d %3s %4d %2d:%2d %7s%n", &gun, ay_adi, &yil, &saat, &dakika, bolge, &n) != 6)
      return std::nullopt;
  }
  int ay_no = 0;
  for (std::size_t i = 0; i < AYLAR.size(); ++i)
    if (AYLAR[i] == ay_adi) ay_no = static_cast<int>(i) + 1;
  if (ay_no == 0 || !gecerli(gun, ay_no, saat, dakika, saniye)) return std::nullopt;
  std::string_view b = bolge;
  int fark = 0;
  if (b.size() == 5 && (b[0] == '+' || b[0] == '-')) {
    for (std::size_t i = 1; i < 5; ++i)
      if (b[i] < '0' || b[i] > '9') return std::nullopt;
    int hh = (b[1] - '0') * 10 + (b[2] - '0'), mm = (b[3] - '0') * 10 + (b[4] - '0');
    // Local time is UTC plus the offset, hence the subtraction at the end: "+0330" gives (3 * 60 +
    // 30) * 60 = 12600.
    fark = (hh * 60 + mm) * 60 * (b[0] == '-' ? -1 : 1);
  } else if (b != "GMT" && b != "UT" && b != "UTC" && b != "Z") {
    return std::nullopt;
  }
  return gun_sayisi(yil, static_cast<unsigned>(ay_no), static_cast<unsigned>(gun)) * 86400 + saat * 3600 + dakika * 60 +
         saniye - fark;
}

std::string rfc5322_simdi() {
  // Shifted by three hours before it is split, so that the fields agree with the fixed "+0300" in
  // the output.
  auto sn =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() +
      3 * 3600;
  // Rounds down, which keeps kalan within 0 to 86399 for a clock before 1970 as well.
  std::int64_t gun = sn >= 0 ? sn / 86400 : (sn - 86399) / 86400;
  std::int64_t kalan = sn - gun * 86400;
  // Civil date from days (inverse of gun_sayisi).
  std::int64_t z = gun + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so 10 and 11 are January and February; they belong to the next
  // civil year, which is why y adds one for m <= 2.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02u %s %04lld %02lld:%02lld:%02lld +0300",
                std::string(GUNLER[static_cast<std::size_t>(((gun % 7) + 7) % 7)]).c_str(), d,
                std::string(AYLAR[m - 1]).c_str(), static_cast<long long>(y), static_cast<long long>(kalan / 3600),
                static_cast<long long>(kalan / 60 % 60), static_cast<long long>(kalan % 60));
  return buf;
}

namespace {

std::string_view kirp(std::string_view s) {
  while (!s.empty() && bosluk(s.front())) s.remove_prefix(1);
  while (!s.empty() && bosluk(s.back())) s.remove_suffix(1);
  return s;
}

bool yalin_adres(std::string_view a) {
  auto at = a.find('@');
  // Exactly one '@' is required, with something before it.
  if (at == std::string_view::npos || at == 0 || a.find('@', at + 1) != std::string_view::npos) return false;
  for (char c : a.substr(0, at)) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || std::string_view("<>()[]\\,;:\"").find(c) != std::string_view::npos) return false;
  }
  std::string_view alan = a.substr(at + 1);
  if (alan.find('.') == std::string_view::npos) return false;
  std::size_t etiket = 0;
  // Runs one step past the end so that the last label is checked like the others: "a@b.", with an
  // empty one, is refused there.
  for (std::size_t i = 0; i <= alan.size(); ++i) {
    if (i == alan.size() || alan[i] == '.') {
      if (etiket == 0) return false;
      etiket = 0;
      continue;
    }
    auto u = static_cast<unsigned char>(alan[i]);
    // Bytes from 0x80 up are accepted, so domains written in UTF-8 pass.
    bool uygun = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u >= 0x80;
    if (!uygun) return false;
    ++etiket;
  }
  return true;
}

}  // namespace

bool adres_gecerli(std::string_view s) {
  s = kirp(s);
  auto ac = s.rfind('<');
  if (ac == std::string_view::npos) return yalin_adres(s);
  // s is not empty here, since a '<' was found; empty input went to yalin_adres, which refuses it.
  if (s.back() != '>') return false;
  return yalin_adres(s.substr(ac + 1, s.size() - ac - 2));
}

std::vector<std::string> alicilar(std::string_view alan) {
  std::vector<std::string> r;
  std::size_t bas = 0;
  bool tirnakta = false;
  for (std::size_t i = 0; i <= alan.size(); ++i) {
    if (i < alan.size() && alan[i] == '"') tirnakta = !tirnakta;
    if (i == alan.size() || (!tirnakta && (alan[i] == ',' || alan[i] == ';'))) {
      auto p = kirp(alan.substr(bas, i - bas));
      if (!p.empty()) r.emplace_back(p);
      bas = i + 1;
    }
  }
  return r;
}

// Gives a form for comparing: without a closing '>' at the end, the whole trimmed text is lowered
// and returned.
std::string adres_kismi(std::string_view alici) {
  alici = kirp(alici);
  auto ac = alici.rfind('<');
  if (ac != std::string_view::npos && alici.back() == '>') alici = alici.substr(ac + 1, alici.size() - ac - 2);
  return kucuk_ascii(kirp(alici));
}

std::string onizleme(std::string_view metin, std::size_t en_cok) {
  std::string r;
  bool bos = false;
  std::size_t sayi = 0;
  for (std::size_t i = 0; i < metin.size() && sayi < en_cok;) {
    if (bosluk(metin[i]) || metin[i] == '\f' || metin[i] == '\v') {
      bos = true;
      ++i;
      continue;
    }
    // A run of white space becomes one space, written when the next visible character arrives;
    // leading and trailing runs therefore vanish, and " a \n b " gives "a b".
    if (bos && !r.empty()) {
      r += ' ';
      ++sayi;
    }
    bos = false;
    std::size_t j = i;
    // Called for the step in j alone: a character of several bytes is copied whole and counts
    // once.
    utf8_oku(metin, j);
    r.append(metin.substr(i, j - i));
    i = j;
    ++sayi;
  }
  return r;
}

namespace {

// The character a reference names, for the names mail uses; 0 for others.
char32_t adli_karakter(std::string_view ad) {
  struct Ad {
    std::string_view ad;
    char32_t c;
  };
  static constexpr Ad ADLAR[] = {
      {"amp", '&'},       {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},    {"nbsp", 0xA0},
      {"zwnj", 0x200C},   {"zwj", 0x200D},   {"shy", 0xAD},     {"copy", 0xA9},    {"reg", 0xAE},     {"trade", 0x2122},
      {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013}, {"rsquo", 0x2019}, {"lsquo", 0x2018}, {"rdquo", 0x201D},
      {"ldquo", 0x201C},  {"bull", 0x2022},  {"euro", 0x20AC},  {"pound", 0xA3},   {"middot", 0xB7},  {"raquo", 0xBB},
      {"laquo", 0xAB},    {"ccedil", 0xE7},  {"Ccedil", 0xC7},  {"ouml", 0xF6},    {"Ouml", 0xD6},    {"uuml", 0xFC},
      {"Uuml", 0xDC},     {"zwsp", 0x200B},
  };
  for (const Ad& a : ADLAR)
    if (a.ad == ad) return a.c;
  return 0;
}

// A reference at s[i] ("&amp;", "&#39;", "&#x2019;"): its character and
// length; 0 when it is none.
std::pair<char32_t, std::size_t> karakter_referansi(std::string_view s, std::size_t i) {
  const std::size_t son = s.find(';', i);
  if (son == std::string_view::npos || son - i > 12) return {0, 0};
  std::string_view ad = s.substr(i + 1, son - i - 1);
  if (!ad.empty() && ad[0] == '#') {
    const bool onalti = ad.size() > 1 && (ad[1] == 'x' || ad[1] == 'X');
    unsigned long n = 0;
    for (char c : ad.substr(onalti ? 2 : 1)) {
      const int d = (c >= '0' && c <= '9')                         ? c - '0'
                    : onalti && (c | 32) >= 'a' && (c | 32) <= 'f' ? (c | 32) - 'a' + 10
                                                                   : -1;
      if (d < 0) return {0, 0};
      n = std::min<unsigned long>(n * (onalti ? 16 : 10) + static_cast<unsigned long>(d), 0x10FFFF);
    }
    return {n ? static_cast<char32_t>(n) : 0xFFFD, son - i + 1};
  }
  const char32_t c = adli_karakter(ad);
  return {c, c ? son - i + 1 : 0};
}

// Zero-width characters: templates pad the preheader with them so that a
// list shows nothing after it; a preview leaves them out as a list does.
bool gorunmez(char32_t c) {
  return (c >= 0x200B && c <= 0x200D) || c == 0xFEFF || c == 0x34F || c == 0xAD || c == 0x2060;
}

}  // namespace

std::string html_metni(std::string_view html) {
  // The text a reader sees, as a mail service makes its previews: comments,
  // the head (its title and styles), scripts and styles go whole, tags
  // leave a blank, character references are read.
  std::string r;
  std::string k = kucuk_ascii(html);
  std::size_t i = 0;
  auto ekle = [&r](char32_t c) {
    if (gorunmez(c)) return;
    if (c == 0xA0) c = ' ';
    utf8_yaz(r, c);
  };
  while (i < html.size()) {
    if (html[i] == '&') {
      const auto [c, boy] = karakter_referansi(html, i);
      if (boy) {
        ekle(c);
        i += boy;
        continue;
      }
    }
    if (html[i] != '<') {
      std::size_t j = i;
      ekle(utf8_oku(html, j));
      i = j;
      continue;
    }
    if (k.compare(i, 4, "<!--") == 0) {
      const auto son = k.find("-->", i + 4);
      i = son == std::string::npos ? html.size() : son + 3;
      r += ' ';
      continue;
    }
    for (std::string_view ham : {"script", "style", "title", "head"}) {
      if (k.compare(i + 1, ham.size(), ham) == 0 &&
          (i + 1 + ham.size() >= k.size() || k[i + 1 + ham.size()] == '>' || k[i + 1 + ham.size()] == ' ')) {
        auto son = k.find("</" + std::string(ham), i);
        i = son == std::string::npos ? html.size() : son;
        break;
      }
    }
    auto kapa = html.find('>', i);
    i = kapa == std::string_view::npos ? html.size() : kapa + 1;
    r += ' ';
  }
  return r;
}

std::string boyut_yazisi(std::uint64_t bayt) {
  constexpr double MB = 1024.0 * 1024.0, GB = MB * 1024.0;
  const bool gb = static_cast<double>(bayt) >= GB;
  const double deger = static_cast<double>(bayt) / (gb ? GB : MB);
  // Rounds to tenths in whole numbers: 1572864 bytes are 1.5 MB, onda is 15 and the text is "1,5
  // MB"; a zero tenth is left out, as in "5 MB".
  auto onda = static_cast<std::uint64_t>(deger * 10.0 + 0.5);
  std::string r = std::to_string(onda / 10);
  if (onda % 10 != 0) r += "," + std::to_string(onda % 10);
  return r + (gb ? " GB" : " MB");
}

std::string rastgele_hex(std::size_t bayt_sayisi) {
  // The generator is shared by all callers and changes with every draw, so threads have to take
  // turns.
  static std::mutex kilit;
  static std::mt19937_64 uretec{std::random_device{}()};
  std::lock_guard<std::mutex> k(kilit);
  std::string r;
  constexpr std::string_view HEX = "0123456789abcdef";
  for (std::size_t i = 0; i < bayt_sayisi; ++i) {
    // One byte gives two digits: the 24 passed by Tokenler::_cift make 48 characters.
    auto b = static_cast<unsigned>(uretec() & 0xFF);
    r += HEX[b >> 4];
    r += HEX[b & 15];
  }
  return r;
}

}  // namespace vardelin::sunucu
