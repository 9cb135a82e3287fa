// The store's pure rules: the account's key and file, the bound from the
// settings, the paging merge, and folding for the search index.
#include <glib.h>

#include <cstdlib>
#include <string>
#include <unordered_set>

#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/depo/depo_ic.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"
#include "vardelin_masaustu/metin/katla.hpp"
#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::depo {

std::filesystem::path depo_dizini() {
  namespace fs = std::filesystem;
  if constexpr (store::WINDOWS) {
    return store::utf8_yol(g_get_user_data_dir()) / "Vardelin" / "depo";
  } else if constexpr (store::MACOS) {
    return store::CONFIG_DIR() / "depo";
  } else {
    // Read at each call rather than through g_get_user_data_dir, which keeps
    // the first value for the whole process.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path kok;
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
      kok = xdg;
    } else {
      const char* ev = std::getenv("HOME");
      kok = fs::path(ev && *ev ? ev : g_get_home_dir()) / ".local" / "share";
    }
    return kok / "vardelin" / "depo";
  }
}

namespace {

// NFKC: the compatibility forms (the Kelvin sign, the Ångström sign,
// full-width letters, ligatures) and every decomposed letter as the one
// letter they stand for. Text that is not UTF-8 stays as it is.
std::string nfkc(std::string_view s) {
  gchar* n = g_utf8_normalize(s.data(), static_cast<gssize>(s.size()), G_NORMALIZE_NFKC);
  if (!n) return std::string(s);
  std::string sonuc = n;
  g_free(n);
  return sonuc;
}

std::filesystem::path anahtar_yolu(const std::filesystem::path& dizin, const std::string& anahtar) {
  gchar* ozet =
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(anahtar.data()), anahtar.size());
  std::string ad = std::string(ozet) + ".db";
  g_free(ozet);
  return dizin / ad;
}

}  // namespace

// Normalized on both sides of the case mapping, as Unicode's identifier
// folding (NFKC_Casefold) does: one address however it was typed or
// composed. An ASCII address comes out as its lower case, as it always did.
std::string hesap_anahtari(std::string_view adres) { return nfkc(metin::kucuk(nfkc(metin::kirp_gorunum(adres)))); }

std::filesystem::path depo_yolu(const std::filesystem::path& dizin, std::string_view adres) {
  return anahtar_yolu(dizin, hesap_anahtari(adres));
}

std::filesystem::path _eski_depo_yolu(const std::filesystem::path& dizin, std::string_view adres) {
  return anahtar_yolu(dizin, metin::kucuk(metin::kirp_gorunum(adres)));
}

std::int64_t govde_siniri(const Json& ayarlar) {
  const Json* u = uye(ayarlar, GOVDE_SINIRI_AYARI);
  if (!u || !u->is_number_integer()) return GOVDE_SINIRI;
  const auto mb = u->get<std::int64_t>();
  // Above this the bound is no bound: more than any disk holds.
  if (mb < 0 || mb > 1'000'000'000) return GOVDE_SINIRI;
  return mb * 1000 * 1000;
}

Json liste_birlestir(const Json& eski, const Json& yeni, std::size_t istenen) {
  if (!yeni.is_array()) {
    if (!eski.is_array()) return Json::array();
    if (eski.size() <= LISTE_SINIRI) return eski;
    return Json(eski.begin(), eski.begin() + static_cast<std::ptrdiff_t>(LISTE_SINIRI));
  }
  Json sonuc = Json::array();
  std::unordered_set<std::string> gorulen;
  for (const Json& o : yeni)
    if (sonuc.size() < LISTE_SINIRI && gorulen.insert(kimlik_anahtari(o)).second) sonuc.push_back(o);
  if (yeni.size() < istenen || !eski.is_array()) return sonuc;
  // The stored ones below the deepest that the answer also holds are older
  // than all of it; above that point the answer is the truth. With none in
  // common, what lies between the two is unknown: nothing older follows.
  std::size_t bas = eski.size();
  for (std::size_t i = eski.size(); i-- > 0;) {
    if (gorulen.count(kimlik_anahtari(eski[i]))) {
      bas = i + 1;
      break;
    }
  }
  for (std::size_t i = bas; i < eski.size() && sonuc.size() < LISTE_SINIRI; ++i)
    if (gorulen.insert(kimlik_anahtari(eski[i])).second) sonuc.push_back(eski[i]);
  return sonuc;
}

namespace {

// The first `n` code points of s.
std::string kesit(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t adet = 0; i < s.size() && adet < n; ++adet) metin::utf8_oku(s, i);
  return std::string(s.substr(0, i));
}

}  // namespace

std::optional<Json> ozet_siniri(const Json& ozet) {
  if (!ozet.is_object()) {
    if (ozet.dump().size() > DEGER_SINIRI) return std::nullopt;
    return ozet;
  }
  Json sonuc = Json::object();
  for (const auto& [ad, deger] : ozet.items()) {
    if (ad == "id") {
      if (deger.is_string() && deger.get_ref<const std::string&>().size() > KIMLIK_SINIRI) return std::nullopt;
      if (!deger.is_string() && deger.dump().size() > KIMLIK_SINIRI) return std::nullopt;
      sonuc[ad] = deger;
    } else if (deger.is_string()) {
      const auto& metin_ = deger.get_ref<const std::string&>();
      if (ad == "subject" || ad == "from" || ad == "to" || ad == "cc" || ad == "reply_to")
        sonuc[ad] = kesit(metin_, BASLIK_SINIRI);
      else if (ad == "preview")
        sonuc[ad] = kesit(metin_, ONIZLEME_SINIRI);
      else if (ad == "date")
        sonuc[ad] = kesit(metin_, 2 * metin::TARIH_SINIRI);
      else
        sonuc[ad] = kesit(metin_, DIGER_SINIRI);
    } else if (deger.dump().size() <= DEGER_SINIRI) {
      sonuc[ad] = deger;
    }
  }
  return sonuc;
}

// One folding rule for completion and search: the index only adds the
// tokenizer's own diacritic removal on top.
std::string katla(std::string_view s) { return metin::katla(s); }

namespace {

// Whether the word holds anything the index's tokenizer keeps: a letter or a
// digit (every character beyond ASCII counts, as the tokenizer's own tables
// are not at hand).
bool aranir(std::string_view kelime) {
  for (unsigned char c : kelime)
    if (c >= 0x80 || g_ascii_isalnum(static_cast<char>(c))) return true;
  return false;
}

}  // namespace

std::string arama_kesiti(std::string_view yazilan) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < ARAMA_SINIRI && i < yazilan.size(); ++n) metin::utf8_oku(yazilan, i);
  return std::string(yazilan.substr(0, i));
}

std::string fts_sorgusu(std::string_view yazilan) {
  const std::string k = katla(arama_kesiti(yazilan));
  std::string sorgu;
  std::size_t kelimeler = 0;
  std::size_t i = 0;
  while (i < k.size() && kelimeler < ARAMA_KELIME_SINIRI) {
    std::size_t bas = i;
    std::size_t j = i;
    while (j < k.size()) {
      std::size_t sonraki = j;
      if (metin::bosluk_mu(metin::utf8_oku(k, sonraki))) break;
      j = sonraki;
    }
    const std::string_view kelime(k.data() + bas, j - bas);
    // Past the white space.
    i = j;
    while (i < k.size()) {
      std::size_t sonraki = i;
      if (!metin::bosluk_mu(metin::utf8_oku(k, sonraki))) break;
      i = sonraki;
    }
    if (kelime.empty() || !aranir(kelime)) continue;
    ++kelimeler;
    if (!sorgu.empty()) sorgu += ' ';
    sorgu += '"';
    for (char c : kelime) {
      if (c == '"') sorgu += '"';
      sorgu += c;
    }
    sorgu += "\"*";
  }
  return sorgu;
}

namespace {

// Header values as the list shows them: encoded words decoded.
void ekle(std::string& hedef, const Json& kayit, std::string_view ad) {
  const std::string d = yazi(kayit, ad);
  if (d.empty()) return;
  if (!hedef.empty()) hedef += '\n';
  hedef += metin::_coz(d);
}

// The body text the index takes from one message, at most this many bytes:
// search as you type needs the start of a long mail, not its whole archive.
constexpr std::size_t GOVDE_DIZIN_SINIRI = 100'000;

}  // namespace

std::string _ozet_metni(const Json& ozet) {
  std::string m;
  ekle(m, ozet, "subject");
  ekle(m, ozet, "from");
  ekle(m, ozet, "to");
  ekle(m, ozet, "cc");
  const std::string onizleme = yazi(ozet, "preview");
  if (!onizleme.empty()) m += "\n" + onizleme;
  return katla(m);
}

std::string _govde_metni(const Json& ileti) {
  std::string g = yazi(ileti, "body");
  if (metin::kirp_gorunum(g).empty()) {
    const std::string html = yazi(ileti, "body_html");
    if (!html.empty()) g = metin::html_metin(std::string_view(html).substr(0, 4 * GOVDE_DIZIN_SINIRI));
  }
  if (g.size() > GOVDE_DIZIN_SINIRI) {
    std::size_t n = GOVDE_DIZIN_SINIRI;
    while (n > 0 && (static_cast<unsigned char>(g[n]) & 0xC0) == 0x80) --n;  // not inside a character
    g.resize(n);
  }
  return katla(g);
}

std::int64_t _simdi() { return g_get_real_time() / G_USEC_PER_SEC; }

}  // namespace vardelin::depo
