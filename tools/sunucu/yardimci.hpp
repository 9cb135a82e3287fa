// Small text helpers of the stand-in service: what a real mail back end gets
// from its mail library (header decoding, dates, Base64, MIME types).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardelin::sunucu {

// A failure answer: thrown by the mailbox and token code, turned into the
// HTTP answer by the request dispatcher.
struct HttpHata {
  int status;
  std::string govde;  // JSON text (or any text with `tur`)
  std::string tur = "application/json";
};

// {"detail": detay}
HttpHata hata(int status, std::string_view detay);
// A validation error as the service reports it: 422 with `detail` an array.
HttpHata dogrulama_hatasi(std::string_view yer, std::string_view ad, std::string_view tur = "missing",
                          std::string_view mesaj = "Field required");

std::string kucuk_ascii(std::string_view s);
// Case-insensitive form for search: ASCII and the Latin letters of Turkish
// text folded to lower case, dotted and dotless i both to "i".
std::string arama_bicimi(std::string_view s);
// Decodes RFC 2047 encoded words (B and Q; UTF-8, ISO-8859-9, ISO-8859-1);
// anything it cannot decode stays as written.
std::string kodlu_sozcukleri_coz(std::string_view s);

std::string base64_kodla(std::string_view veri);
std::optional<std::string> base64_coz(std::string_view metin);  // strict: standard alphabet, "=" padding

std::string mime_turu(std::string_view dosya_adi);  // "application/octet-stream" when unknown

// Seconds since the epoch of "15.12.2026 09:30" (read as +0300) or an RFC
// 5322 date-time "Tue, 15 Dec 2026 09:30:00 +0300"; none when neither.
std::optional<std::int64_t> tarih_coz(std::string_view s);
std::string rfc5322_simdi();  // the current time as an RFC 5322 date-time in +0300

// Whether `s` is one address ("ad@alan.tld") or a name with the address in
// angle brackets.
bool adres_gecerli(std::string_view s);
// Each recipient of a field separated by "," or ";", trimmed, empty ones left out.
std::vector<std::string> alicilar(std::string_view alan);
std::string adres_kismi(std::string_view alici);  // the bare address of a recipient, lower case

// White space collapsed, trimmed, cut to `en_cok` code points.
std::string onizleme(std::string_view metin, std::size_t en_cok = 200);
std::string html_metni(std::string_view html);  // tags, scripts and styles dropped

// "1,2 GB", "350 MB": one decimal with a comma, ",0" left out.
std::string boyut_yazisi(std::uint64_t bayt);

std::string rastgele_hex(std::size_t bayt_sayisi);

}  // namespace vardelin::sunucu
