// Encoded words of header values (RFC 2047). Character sets are converted with
// GLib's g_convert (iconv underneath); the word syntax, base64 and Q decoding
// and the white-space rules between words are done here because GLib offers
// no decoder for them outside GMime.
#include <glib.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {

namespace {

struct KodluSozcuk {
  std::string_view karakter_takimi;
  char kodlama;  // 'b' or 'q'
  std::string_view metin;
  std::size_t uzunluk;  // of the whole =?...?= form
};

bool takim_harfi_mi(char c) {  // RFC 2047 token characters, "." allowed
  auto u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u >= 0x7F) return false;
  return std::string_view("()<>@,;:\"/[]?=").find(c) == std::string_view::npos;
}

// The encoded word that starts at s[i], if one does.
std::optional<KodluSozcuk> kodlu_sozcuk(std::string_view s, std::size_t i) {
  if (s.substr(i, 2) != "=?") return std::nullopt;
  std::size_t j = i + 2;
  std::size_t takim_bas = j;
  while (j < s.size() && takim_harfi_mi(s[j])) ++j;
  if (j == takim_bas || j + 2 >= s.size() || s[j] != '?') return std::nullopt;
  std::string_view takim = s.substr(takim_bas, j - takim_bas);
  char k = s[j + 1];
  if (k == 'B' || k == 'b') {
    k = 'b';
  } else if (k == 'Q' || k == 'q') {
    k = 'q';
  } else {
    return std::nullopt;
  }
  if (s[j + 2] != '?') return std::nullopt;
  std::size_t metin_bas = j + 3;
  std::size_t m = metin_bas;
  while (m < s.size()) {
    auto u = static_cast<unsigned char>(s[m]);
    if (u <= 0x20 || u >= 0x7F || s[m] == '?') break;
    ++m;
  }
  if (m + 1 >= s.size() || s[m] != '?' || s[m + 1] != '=') return std::nullopt;
  if (m == metin_bas) return std::nullopt;  // RFC 2047 wants at least one character
  return KodluSozcuk{takim, k, s.substr(metin_bas, m - metin_bas), m + 2 - i};
}

bool kodlu_sozcuk_var_mi(std::string_view s) {
  for (std::size_t i = s.find("=?"); i != std::string_view::npos; i = s.find("=?", i + 1)) {
    if (kodlu_sozcuk(s, i)) return true;
  }
  return false;
}

int onaltilik(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> q_coz(std::string_view t) {
  std::string sonuc;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '_') {
      sonuc += ' ';
    } else if (t[i] == '=') {
      if (i + 2 >= t.size()) return std::nullopt;
      int a = onaltilik(t[i + 1]);
      int b = onaltilik(t[i + 2]);
      if (a < 0 || b < 0) return std::nullopt;
      sonuc += static_cast<char>(a * 16 + b);
      i += 2;
    } else {
      sonuc += t[i];
    }
  }
  return sonuc;
}

int b64_degeri(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Base64 that tolerates missing "=" padding but nothing else out of place.
std::optional<std::string> b_coz(std::string_view t) {
  std::size_t dolgu = 0;
  while (!t.empty() && t.back() == '=') {
    t.remove_suffix(1);
    ++dolgu;
  }
  std::size_t kalan = t.size() % 4;
  if (kalan == 1) return std::nullopt;
  // Padding may fall short but may not stand where no byte is missing.
  if (dolgu > 0 && (kalan == 0 || kalan + dolgu > 4)) return std::nullopt;
  std::string sonuc;
  unsigned tampon = 0;
  int bit = 0;
  for (char c : t) {
    int v = b64_degeri(c);
    if (v < 0) return std::nullopt;
    tampon = (tampon << 6) | static_cast<unsigned>(v);
    bit += 6;
    if (bit >= 8) {
      bit -= 8;
      sonuc += static_cast<char>((tampon >> bit) & 0xFF);
    }
  }
  return sonuc;
}

std::optional<std::string> cevir(std::string_view bayt, std::string_view takim) {
  // RFC 2231 lets a language follow the charset: "utf-8*tr".
  takim = takim.substr(0, takim.find('*'));
  if (takim.empty()) return std::nullopt;
  std::string ad = ascii_kucuk(takim);
  if (ad == "utf-8" || ad == "utf8") {
    if (!utf8_gecerli(bayt)) return std::nullopt;
    return std::string(bayt);
  }
  gsize yazilan = 0;
  GError* hata = nullptr;
  gchar* cikti = g_convert(bayt.data(), static_cast<gssize>(bayt.size()), "UTF-8", ad.c_str(),
                           nullptr, &yazilan, &hata);
  if (!cikti) {
    g_clear_error(&hata);
    return std::nullopt;
  }
  std::string sonuc(cikti, yazilan);
  g_free(cikti);
  if (!utf8_gecerli(sonuc)) return std::nullopt;
  return sonuc;
}

// Unfolds the header: each line's leading white space goes, the first line's
// too, and two lines that meet in plain text are joined by one blank (the
// first one's trailing white space goes). Lines left empty add nothing.
std::string katla(std::string_view s) {
  auto kodlu_biter = [](std::string_view satir) {
    std::string_view k = kirp_gorunum(satir);
    if (k.size() < 2 || k.substr(k.size() - 2) != "?=") return false;
    for (std::size_t i = k.rfind("=?"); i != std::string_view::npos;
         i = i == 0 ? std::string_view::npos : k.rfind("=?", i - 1)) {
      auto w = kodlu_sozcuk(k, i);
      if (w && i + w->uzunluk == k.size()) return true;
    }
    return false;
  };
  std::string sonuc;
  std::string_view onceki;  // the last line that added something
  auto ekle = [&](std::string_view satir) {
    std::size_t i = 0;
    while (i < satir.size()) {
      std::size_t j = i;
      if (!bosluk_mu(utf8_oku(satir, j))) break;
      i = j;
    }
    satir.remove_prefix(i);
    if (satir.empty()) return;
    if (!onceki.empty() && !kodlu_biter(onceki) && !kodlu_sozcuk(satir, 0)) {
      sonuc.resize(sonuc.size() - (onceki.size() - kirp_gorunum(onceki).size()));
      sonuc += ' ';
    }
    sonuc += satir;
    onceki = satir;
  };
  std::size_t bas = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == '\n' || s[i] == '\r') {
      ekle(s.substr(bas, i - bas));
      if (i + 1 < s.size() && s[i] == '\r' && s[i + 1] == '\n') ++i;
      bas = i + 1;
    }
  }
  return sonuc;
}

bool bosluk_ile_baslar(std::string_view s) {
  std::size_t i = 0;
  return !s.empty() && bosluk_mu(utf8_oku(s, i));
}

bool bosluk_ile_biter(std::string_view s) {
  if (s.empty()) return false;
  std::size_t k = s.size() - 1;
  while (k > 0 && s.size() - k < 4 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
  std::size_t i = k;
  return bosluk_mu(utf8_oku(s, i)) && i == s.size();
}

bool hep_bosluk(std::string_view s) { return kirp_gorunum(s).empty(); }

std::optional<std::string> coz(std::string_view deger) {
  std::string acik = katla(deger);
  std::string_view s = acik;
  struct Parca {
    bool kodlu;
    std::string metin;
  };
  std::vector<Parca> parcalar;
  std::size_t duz_bas = 0;
  for (std::size_t i = 0; i < s.size();) {
    auto w = kodlu_sozcuk(s, i);
    if (!w) {
      ++i;
      continue;
    }
    if (i > duz_bas) parcalar.push_back({false, std::string(s.substr(duz_bas, i - duz_bas))});
    auto bayt = w->kodlama == 'b' ? b_coz(w->metin) : q_coz(w->metin);
    if (!bayt) return std::nullopt;
    auto metin = cevir(*bayt, w->karakter_takimi);
    if (!metin) return std::nullopt;
    parcalar.push_back({true, std::move(*metin)});
    i += w->uzunluk;
    duz_bas = i;
  }
  if (duz_bas < s.size()) parcalar.push_back({false, std::string(s.substr(duz_bas))});

  std::string sonuc;
  for (std::size_t n = 0; n < parcalar.size(); ++n) {
    const Parca& p = parcalar[n];
    if (!p.kodlu) {
      bool arada = n > 0 && n + 1 < parcalar.size() && parcalar[n - 1].kodlu && parcalar[n + 1].kodlu;
      if (arada && hep_bosluk(p.metin)) continue;  // white space between two words goes
      if (n > 0 && !bosluk_ile_baslar(p.metin)) sonuc += ' ';
      sonuc += p.metin;
      if (n + 1 < parcalar.size() && !bosluk_ile_biter(p.metin)) sonuc += ' ';
    } else {
      sonuc += p.metin;
    }
  }
  return sonuc;
}

}  // namespace

std::string _coz(std::string_view deger) {
  if (!kodlu_sozcuk_var_mi(deger)) return std::string(deger);
  if (auto sonuc = coz(deger)) return std::move(*sonuc);
  return std::string(deger);
}

}  // namespace vardelin::metin
