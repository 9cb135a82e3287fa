/*
 * Keeps mail drafts as JSON files in the settings folder, one or more per account. The account's
 * hash forms the start of the file name, which both builds paths and finds existing drafts by
 * listing the folder. Writing replaces a file atomically; reading checks the content strictly and
 * moves a file it cannot use aside under another name. Such a name no longer ends in ".json", so
 * the listing passes over it.
 */
#include "vardelin_masaustu/store/taslak.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

#include "vardelin_masaustu/json.hpp"
#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::store {
namespace fs = std::filesystem;

namespace {

// Text members, in the file's order.
struct Alan {
  const char* ad;
  std::string YazTaslagi::*uye;
};
// Both taslak_metni and taslak_coz walk this table, so a text member added here is written and
// read alike.
constexpr Alan ALANLAR[] = {
    {"kime", &YazTaslagi::kime},
    {"cc", &YazTaslagi::cc},
    {"bcc", &YazTaslagi::bcc},
    {"konu", &YazTaslagi::konu},
    {"govde", &YazTaslagi::govde},
    {"yanit_kimligi", &YazTaslagi::yanit_kimligi},
    {"gonderen_adi", &YazTaslagi::gonderen_adi},
};

// FNV-1a, 64 bits: a stable file name for an account, not a secret.
std::uint64_t ozet(std::string_view s) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The start of every draft file name of an account.
std::string onek(const std::string& sunucu, const std::string& hesap) {
  char ad[32];
  // The line end keeps the two parts apart: "ab" + "c" and "a" + "bc" hash different texts.
  // Sixteen padded digits give every prefix the same length, so none can be the start of another
  // account's.
  std::snprintf(ad, sizeof ad, "taslak-%016llx", static_cast<unsigned long long>(ozet(sunucu + '\n' + hesap)));
  return ad;
}

}  // namespace

// A draft that holds only yanit_kimligi or gonderen_adi still counts as empty.
bool bos(const YazTaslagi& t) {
  return t.kime.empty() && t.cc.empty() && t.bcc.empty() && t.konu.empty() && t.govde.empty() && t.ekler.empty();
}

std::string taslak_metni(const YazTaslagi& t) {
  Json j = Json::object();
  j["surum"] = TASLAK_SURUMU;
  for (const auto& a : ALANLAR) j[a.ad] = t.*a.uye;
  j["ekler"] = t.ekler;
  return j.dump(2);
}

std::optional<YazTaslagi> taslak_coz(std::string_view metin) {
  if (!gecerli_utf8(metin)) return std::nullopt;
  const Json j = Json::parse(metin, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  const auto surum = j.find("surum");
  if (surum == j.end() || !surum->is_number_integer() || surum->get<long long>() != TASLAK_SURUMU) return std::nullopt;
  YazTaslagi t;
  for (const auto& a : ALANLAR) {
    const auto u = j.find(a.ad);
    // A missing text member stays empty, while one of the wrong type rejects the whole draft.
    if (u == j.end()) continue;
    if (!u->is_string()) return std::nullopt;
    t.*a.uye = u->get<std::string>();
  }
  if (const auto e = j.find("ekler"); e != j.end()) {
    if (!e->is_array()) return std::nullopt;
    for (const auto& y : *e) {
      if (!y.is_string()) return std::nullopt;
      t.ekler.push_back(y.get<std::string>());
    }
  }
  return t;
}

fs::path taslak_yolu(const std::string& sunucu, const std::string& hesap, unsigned sira) {
  return CONFIG_DIR() / (onek(sunucu, hesap) + (sira == 0 ? std::string() : "-" + std::to_string(sira)) + ".json");
}

std::vector<fs::path> taslak_yollari(const std::string& sunucu, const std::string& hesap) {
  const std::string bas = onek(sunucu, hesap);
  std::vector<std::pair<unsigned, fs::path>> bulunan;
  std::error_code hata;
  // A folder that cannot be opened gives an empty list; an error midway ends the loop and keeps
  // what was found.
  for (fs::directory_iterator it(CONFIG_DIR(), hata), son; !hata && it != son; it.increment(hata)) {
    const std::string ad = it->path().filename().string();
    if (!ad.starts_with(bas) || !ad.ends_with(".json")) continue;
    // The 5 is the length of ".json"; what remains is "" for number 0 or, say, "-2" for number 2.
    const std::string_view orta = std::string_view(ad).substr(bas.size(), ad.size() - bas.size() - 5);
    unsigned sira = 0;
    if (!orta.empty()) {
      // Only "-N" with N from 1, written as taslak_yolu writes it.
      if (orta.size() < 2 || orta[0] != '-' || orta[1] == '0') continue;
      const auto [son_, h] = std::from_chars(orta.data() + 1, orta.data() + orta.size(), sira);
      // Rejects numbers too large for unsigned and trailing text such as "-2x".
      if (h != std::errc() || son_ != orta.data() + orta.size()) continue;
    }
    bulunan.emplace_back(sira, it->path());
  }
  // Sorts by number, not by name, so "-2" comes before "-10".
  std::sort(bulunan.begin(), bulunan.end());
  std::vector<fs::path> yollar;
  for (auto& [sira, yol] : bulunan) yollar.push_back(std::move(yol));
  return yollar;
}

void taslaklari_sil(const std::string& sunucu, const std::string& hesap) {
  for (const auto& yol : taslak_yollari(sunucu, hesap)) taslak_sil(yol);
}

void taslak_yaz(const fs::path& yol, const YazTaslagi& t) {
  const std::string metin = taslak_metni(t);
  sahip_klasoru(yol.parent_path());
  atomik_yaz(yol, metin, /*yalniz_sahip=*/true);
}

TaslakOkuma taslak_oku(const fs::path& yol) {
  TaslakOkuma sonuc;
  std::error_code hata;
  // A missing file is no damage: the result has neither a draft nor bozuk set. If the check itself
  // fails, reading is still tried.
  if (!fs::exists(yol, hata) && !hata) return sonuc;
  if (const auto metin = dosya_oku(yol)) sonuc.taslak = taslak_coz(*metin);
  if (sonuc.taslak) return sonuc;
  sonuc.bozuk = true;
  const auto an =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  fs::path kenar = yol;
  kenar += ".bozuk-" + std::to_string(an);
  // Looks for a free name, since a rename may replace an existing file: a second damaged copy
  // within the same second gets "-1" appended.
  for (int i = 1; fs::exists(kenar, hata); ++i) {
    kenar = yol;
    kenar += ".bozuk-" + std::to_string(an) + "-" + std::to_string(i);
  }
  // When even the rename fails (a folder that refuses changes) the file
  // stays where it is and is tried again at the next start.
  fs::rename(yol, kenar, hata);
  if (!hata) sonuc.kenara = kenar;
  return sonuc;
}

// Errors are dropped, so taslaklari_sil goes on to the remaining drafts when one cannot be
// removed.
void taslak_sil(const fs::path& yol) {
  std::error_code hata;
  fs::remove(yol, hata);
}

}  // namespace vardelin::store
