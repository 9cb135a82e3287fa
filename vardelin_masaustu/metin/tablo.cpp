/*
 * Tells data tables from layout tables and works out the columns of the former. The length limit
 * in veri_tablosu_mu and the number test sayi_mi both work on text that gorunen_metin has stripped
 * of markup. sutun_modeli changes the caller's rows: it drops blank columns and rows, rewrites the
 * spans to match, then gives each column left an alignment. Column numbers taken before that call
 * no longer hold after it.
 */
#include "vardelin_masaustu/metin/tablo.hpp"

#include <algorithm>

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {

namespace {

// A cell with blocks inside is not blank even when its isaret is empty, so its column and row
// survive.
bool bos_mu(const TaslakHucre& h) { return h.tek_paragraf && h.isaret.empty(); }

std::size_t harf_sayisi(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string gorunen_metin(std::string_view s) {
  std::string h;
  h.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '<') {
      const std::size_t son = s.find('>', i);
      // An unclosed "<" ends the text: all after it is dropped.
      if (son == std::string_view::npos) break;
      i = son + 1;
      continue;
    }
    if (s[i] == '&') {
      struct Kacis {
        std::string_view yazilan;
        char karakter;
      };
      static constexpr Kacis KACISLAR[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#x27;", '\''}};
      bool bulundu = false;
      for (const Kacis& k : KACISLAR) {
        if (s.substr(i).starts_with(k.yazilan)) {
          h.push_back(k.karakter);
          // Moving past the whole escape reads it only once: "&amp;lt;" gives "&lt;", not "<". An
          // unknown escape is copied as written.
          i += k.yazilan.size();
          bulundu = true;
          break;
        }
      }
      if (bulundu) continue;
    }
    h.push_back(s[i++]);
  }
  return h;
}

bool sayi_mi(std::string_view s) {
  int rakam = 0, harf = 0;
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = utf8_oku(s, i);
    if (c >= '0' && c <= '9')
      ++rakam;
    else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
      ++harf;
    else if (c < 0x80 && c != ' ' && c != '.' && c != ',' && c != '\'' && c != '-' && c != '+' && c != '(' &&
             c != ')' && c != '%' && c != '$' && c != '/' && c != ':' && c != '*')
      return false;
    else if (c >= 0x80 && !bosluk_mu(c) && !(c >= 0x20A0 && c <= 0x20CF) && c != 0xA3 && c != 0xA5 && c != 0x2212 &&
             c != 0xD7)
      return false;  // beyond ASCII only blanks, currency signs, the minus and the times sign
  }
  // "1.250,00 TL" has six digits and two letters and passes; a lone "-" has no digit and fails.
  return rakam > 0 && harf <= 3;
}

bool veri_tablosu_mu(const std::vector<TaslakSatir>& satirlar) {
  bool yan_yana = false;
  for (const TaslakSatir& r : satirlar) {
    int dolu = 0, sutun = 0;
    for (const TaslakHucre& h : r.hucreler) {
      // Wider than any table a reader can take in as columns.
      if ((sutun += h.yayilma) > SUTUN_SINIRI) return false;
      if (!h.tek_paragraf) return false;
      if (h.isaret.empty()) continue;
      if (harf_sayisi(gorunen_metin(h.isaret)) > KISA_METIN) return false;
      ++dolu;
    }
    yan_yana = yan_yana || dolu >= 2;
  }
  return yan_yana;
}

Tablo sutun_modeli(std::vector<TaslakSatir>& satirlar) {
  // Spacer columns: empty wherever a cell of its own stands there.
  auto sutun_sayisi = [&] {
    int n = 0;
    for (const TaslakSatir& r : satirlar) {
      int k = 0;
      for (const TaslakHucre& h : r.hucreler) k += h.yayilma;
      n = std::max(n, k);
    }
    return std::min(n, SUTUN_SINIRI);
  };
  const int n = sutun_sayisi();
  // A column stays when a cell of its own holds text there; a spanning cell
  // keeps the first of its columns at least.
  std::vector<bool> dolu(static_cast<std::size_t>(n), false);
  for (const TaslakSatir& r : satirlar) {
    int k = 0;
    for (const TaslakHucre& h : r.hucreler) {
      if (k >= n) break;
      if (h.yayilma == 1 && !bos_mu(h)) dolu[static_cast<std::size_t>(k)] = true;
      k += h.yayilma;
    }
  }
  // Needs the first pass complete. If one row spans two columns with "Toplam" and the next holds
  // "" and "5", the second column is already kept, so the span claims nothing and later shrinks to
  // one column.
  for (const TaslakSatir& r : satirlar) {
    int k = 0;
    for (const TaslakHucre& h : r.hucreler) {
      if (k >= n) break;
      const int son = std::min(n, k + h.yayilma);
      if (h.yayilma > 1 && !bos_mu(h) && std::none_of(dolu.begin() + k, dolu.begin() + son, [](bool b) { return b; }))
        dolu[static_cast<std::size_t>(k)] = true;
      k += h.yayilma;
    }
  }
  for (TaslakSatir& r : satirlar) {
    int k = 0;
    std::vector<TaslakHucre> kalan;
    for (TaslakHucre& h : r.hucreler) {
      if (k >= n) break;
      const int son = std::min(n, k + h.yayilma);
      const int kalan_sutun = static_cast<int>(std::count(dolu.begin() + k, dolu.begin() + son, true));
      // Step by the old span before it is overwritten below: k counts the original columns.
      k += h.yayilma;
      // Only blank cells are dropped here, since the two passes above gave each cell with content
      // that starts before n a kept column.
      if (kalan_sutun == 0) continue;
      h.yayilma = kalan_sutun;
      kalan.push_back(std::move(h));
    }
    // A row left without cells counts as empty below: all_of is true for an empty range.
    r.hucreler = std::move(kalan);
  }
  // Empty rows (spacers between the rows) go too.
  std::erase_if(satirlar,
                [](const TaslakSatir& r) { return std::all_of(r.hucreler.begin(), r.hucreler.end(), bos_mu); });

  Tablo t;
  // Counted again because the rows may be narrower now; n is the width before the removal.
  t.sutunlar.assign(static_cast<std::size_t>(sutun_sayisi()), Hiza::bas);
  std::vector<int> sayi(t.sutunlar.size(), 0), metin(t.sutunlar.size(), 0);
  for (const TaslakSatir& r : satirlar) {
    int k = 0;
    for (const TaslakHucre& h : r.hucreler) {
      const std::size_t c = static_cast<std::size_t>(k);
      k += h.yayilma;
      if (c >= t.sutunlar.size() || h.yayilma != 1 || h.isaret.empty() || r.ust || h.baslik) continue;
      if (h.saga || sayi_mi(gorunen_metin(h.isaret)))
        ++sayi[c];
      else
        ++metin[c];
    }
  }
  // One text cell keeps the start alignment: "12" and "3,50" put the column at its end, a further
  // "yok" undoes that. A column where no cell was counted stays at Hiza::bas.
  for (std::size_t c = 0; c < t.sutunlar.size(); ++c)
    if (sayi[c] > 0 && metin[c] == 0) t.sutunlar[c] = Hiza::son;
  return t;
}

}  // namespace vardelin::metin
