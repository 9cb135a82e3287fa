// Drafting a reply, a reply to all or a forward from an open message, and the
// compose dialog's check of an address field. Pure text work without a
// display; only the long date depends on the machine (its local zone, unless
// one is given).
#pragma once

#include <glib.h>

#include <string>
#include <string_view>
#include <vector>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::metin {

// The initial fields of the compose dialog.
struct Taslak {
  std::string kime;
  std::string cc;
  std::string konu;
  std::string govde;
  std::string yanit_kimligi;  // message_id of the message answered
  std::string bcc;
  bool operator==(const Taslak&) const = default;
};

enum class YanitTuru { yanitla, tumu, ilet };

inline constexpr std::string_view YANIT_ONEKI = "Ynt: ";
inline constexpr std::string_view ILET_ONEKI = "İlt: ";
inline constexpr std::string_view ILETILEN_CIZGISI = "---------- İletilen ileti ----------";

// A subject as one header line: each run of control characters (line
// breaks, tabs, escapes, C1 controls) and line or paragraph separators
// becomes one blank, so that no subject sent can start another header.
std::string tek_satir_konu(std::string_view konu);

// The subject with "Ynt: " in front, unless it already starts with "re:" or
// "ynt:" in any case; in one line (`tek_satir_konu`), as `ilet_konusu`.
std::string yanit_konusu(std::string_view konu);

// The subject with "İlt: " in front, unless it already starts with "ilt:",
// "fw:", "fwd:" or "i̇lt:" in any case, where each i may also be I, İ or ı.
std::string ilet_konusu(std::string_view konu);

// The body trimmed, each of its lines prefixed with "> ", joined by "\n";
// "" for a blank body.
std::string alinti(std::string_view govde);

// The address to reply to: that of `reply_to` when it is not blank, else
// that of `from`.
std::string yanit_alicisi(const Json& kayit);

// The copies of a reply to all: the addresses of `to` and `cc` without the
// own address `ben` and the recipient `alici` (compared lower-cased), without
// repeats, joined by ", ".
std::string tumune_cc(const Json& kayit, std::string_view alici, std::string_view ben);

// The compose fields derived from the open record. `ben` is the account's
// e-mail address; `yerel` the zone for the long date (the local one when
// null).
Taslak yanit_taslagi(const Json& kayit, YanitTuru tur, std::string_view ben, GTimeZone* yerel = nullptr);

// The pattern of one address, matched against a whole text: local@domain
// with no "@", white space, "," or ";" in either part, nothing invisible
// (metin::gorunmez_mi: no control, direction control or other format
// character, so an address reads as it is sent), and a "." in the domain
// with at least one character on each side. A constant that is called
// like a function: ADRES(metin).
struct AdresKalibi {
  bool operator()(std::string_view metin) const;
};
inline constexpr AdresKalibi ADRES{};

struct AdresDenetimi {
  bool gecerli = true;
  std::vector<std::string> parcalar;  // trimmed, non-empty, in order
  // A piece reads otherwise than it is sent: an invisible character in its
  // address or a direction control anywhere in it (then not `gecerli`).
  bool gorunmez = false;
};

// Checks one address field: its pieces between "," and ";" each match ADRES,
// a trailing "<...>" standing for the piece. A field without pieces is valid.
AdresDenetimi adresler_gecerli(std::string_view metin);

}  // namespace vardelin::metin
