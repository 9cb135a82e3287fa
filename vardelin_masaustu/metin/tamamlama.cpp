/*
 * Ranks known people, finds the ones that match what is typed in a recipient field, and writes the
 * chosen one back into it. yazilan_parca cuts the piece under the cursor out of the field; its
 * offsets then serve ara, which leaves out addresses found elsewhere in the field, and girdi_al,
 * which replaces the piece. Both must get the same field text the piece was cut from. KisiDizini
 * sorts and folds once in its constructor, so the ranking stays as it was at that time.
 */
#include "vardelin_masaustu/metin/tamamlama.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/metin/katla.hpp"
#include "vardelin_masaustu/metin/yanit.hpp"

namespace vardelin::metin {
namespace {

constexpr double YARI_OMUR_SN = 30.0 * 24 * 3600;

// Mail counted down by its age: halved for every month since the last one.
double puan(int sayi, std::int64_t son, std::int64_t simdi) {
  if (sayi <= 0) return 0;
  // A date in the future counts as age 0, so a score never exceeds its count. Eight mails, the
  // last 60 days ago, score 8 / 4 = 2.
  const double yas = std::max<double>(0, static_cast<double>(simdi - son));
  return sayi * std::exp2(-yas / YARI_OMUR_SN);
}

int sinif(const Kisi& k) { return k.yazilan > 0 ? 0 : k.gelen > 0 ? 1 : 2; }

// Scores compare only within one sinif. In the last one the score is 0 for everybody, which leaves
// the order to name and address.
double sinif_puani(const Kisi& k, std::int64_t simdi) {
  return k.yazilan > 0 ? puan(k.yazilan, k.son_yazilan, simdi) : puan(k.gelen, k.son_gelen, simdi);
}

// The address inside a piece's final "<...>", else the piece itself.
std::string_view parca_adresi(std::string_view parca) {
  if (!parca.empty() && parca.back() == '>') {
    const std::size_t ac = parca.rfind('<');
    if (ac != std::string_view::npos) return kirp_gorunum(parca.substr(ac + 1, parca.size() - ac - 2));
  }
  return parca;
}

}  // namespace

bool once_gelir(const Kisi& a, const Kisi& b, std::int64_t simdi) {
  const int sa = sinif(a), sb = sinif(b);
  if (sa != sb) return sa < sb;
  const double pa = sinif_puani(a, simdi), pb = sinif_puani(b, simdi);
  if (pa != pb) return pa > pb;
  return std::tie(a.ad, a.adres) < std::tie(b.ad, b.adres);
}

YazilanParca yazilan_parca(std::string_view alan, std::size_t imlec) {
  imlec = std::min(imlec, alan.size());
  YazilanParca p;
  const std::size_t onceki = alan.substr(0, imlec).find_last_of(",;");
  // For "ada, be" with the cursor at 7, bas is 4, son is 7 and sorgu is "be". A separator right at
  // the cursor ends the piece instead of starting it.
  p.bas = onceki == std::string_view::npos ? 0 : onceki + 1;
  p.son = std::min(alan.find_first_of(",;", imlec), alan.size());
  p.sorgu = kirp(alan.substr(p.bas, imlec - p.bas));
  return p;
}

std::string girdi_metni(const Kisi& k) {
  std::string ad;
  bool bosluk = false;
  std::size_t i = 0;
  while (i < k.ad.size()) {
    const std::size_t bas = i;
    const char32_t c = utf8_oku(k.ad, i);
    if (c == ',' || c == ';' || c == '<' || c == '>' || c == '"') continue;
    if (bosluk_mu(c) || c < 0x20 || c == 0x7F) {
      // The blank is only noted here and written before the next kept character, so none is left
      // at either end of the name.
      bosluk = !ad.empty();
      continue;
    }
    // Direction controls and other invisible characters go: written into
    // the field, they would reorder the address shown after the name.
    if (gorunmez_mi(c)) continue;
    if (bosluk) ad += ' ';
    bosluk = false;
    ad.append(k.ad, bas, i - bas);
  }
  const std::string adres = kirp(k.adres);
  if (ad.empty() || katla(ad) == katla(adres)) return adres;
  return ad + " <" + adres + ">";
}

Alim girdi_al(std::string_view alan, const YazilanParca& p, const Kisi& k) {
  // The offsets are clamped so that bas <= son <= alan.size() holds for the substr calls below.
  const std::size_t bas = std::min(p.bas, alan.size());
  const std::size_t son = std::clamp(p.son, bas, alan.size());
  Alim a;
  a.metin = std::string(alan.substr(0, bas));
  // One blank after the separator before the piece.
  if (!a.metin.empty() && !bosluk_mu(static_cast<unsigned char>(a.metin.back()))) a.metin += ' ';
  a.metin += girdi_metni(k);
  a.metin += ", ";
  // Taken before the rest is appended. With "ada, be; can" and the piece "be", the result is "ada,
  // ", the entry, ", " and "can", with the cursor just before "can".
  a.imlec = a.metin.size();
  // What followed the piece stays, without the separator that ended it: the
  // entry brings its own.
  std::string_view geri = alan.substr(son);
  if (!geri.empty()) geri.remove_prefix(1);
  geri = kirp_gorunum(geri);
  a.metin += geri;
  return a;
}

KisiDizini::KisiDizini(std::vector<Kisi> kisiler, std::int64_t simdi) {
  std::sort(kisiler.begin(), kisiler.end(), [simdi](const Kisi& a, const Kisi& b) { return once_gelir(a, b, simdi); });
  kisiler_.reserve(kisiler.size());
  for (Kisi& k : kisiler) {
    if (!ADRES(kirp(k.adres))) continue;
    // Both folded copies must be made before k is moved from below.
    std::string ad = katla(k.ad);
    std::string adres = katla(kirp(k.adres));
    kisiler_.push_back({std::move(k), std::move(ad), std::move(adres)});
  }
}

std::vector<const Kisi*> KisiDizini::ara(std::string_view sorgu, std::size_t en_cok, std::string_view alan,
                                         const YazilanParca& p) const {
  std::vector<const Kisi*> sonuc;
  const std::string aranan = katla(kirp(sorgu));
  // A limit of 0 has to return here: the size test in the loop runs after an insertion and would
  // never meet it.
  if (aranan.empty() || en_cok == 0) return sonuc;

  // The addresses already written in the field, outside the piece being typed.
  std::vector<std::string> alandakiler;
  for (const auto& parca : adresler_gecerli(alan.substr(0, std::min(p.bas, alan.size()))).parcalar)
    alandakiler.push_back(katla(parca_adresi(parca)));
  if (p.son < alan.size())
    for (const auto& parca : adresler_gecerli(alan.substr(p.son)).parcalar)
      alandakiler.push_back(katla(parca_adresi(parca)));

  for (const Girdi& g : kisiler_) {
    if (g.ad.find(aranan) == std::string::npos && g.adres.find(aranan) == std::string::npos) continue;
    if (std::find(alandakiler.begin(), alandakiler.end(), g.adres) != alandakiler.end()) continue;
    // The pointers lead into kisiler_, so they are valid only while this index lives and is not
    // assigned to.
    sonuc.push_back(&g.kisi);
    // The entries are stored best first, so the first en_cok matches are the best ones.
    if (sonuc.size() == en_cok) break;
  }
  return sonuc;
}

}  // namespace vardelin::metin
