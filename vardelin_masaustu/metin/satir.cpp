#include "vardelin_masaustu/metin/satir.hpp"

#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {

std::size_t avatar_renk_sirasi(std::string_view kim) {
  const std::string k = kucuk(adres(kim).adres);
  std::size_t toplam = 0;
  for (std::size_t i = 0; i < k.size();) toplam += utf8_oku(k, i);
  return toplam % AVATAR_RENK.size();
}

std::string ozet_satiri(std::string_view onizleme) {
  std::string s;
  std::size_t adet = 0;
  bool bosluk_bekliyor = false;
  for (std::size_t i = 0; i < onizleme.size() && adet < OZET_SINIRI;) {
    const std::size_t bas = i;
    const char32_t c = utf8_oku(onizleme, i);
    if (bosluk_mu(c)) {
      bosluk_bekliyor = !s.empty();
      continue;
    }
    if (bosluk_bekliyor) {
      s += ' ';
      bosluk_bekliyor = false;
      if (++adet == OZET_SINIRI) break;
    }
    s.append(onizleme.substr(bas, i - bas));
    ++adet;
  }
  return s;
}

std::string satir_kesiti(std::string_view s) {
  std::size_t i = 0;
  for (std::size_t adet = 0; i < s.size() && adet < SATIR_SINIRI; ++adet) utf8_oku(s, i);
  return std::string(s.substr(0, i));
}

// Written here rather than taken from a mail library: the pieces go on to the
// strict one-mailbox reader, so only the top-level commas matter.
std::vector<std::string> adres_listesi(std::string_view deger) {
  std::vector<std::string> parcalar;
  std::string parca;
  bool tirnakta = false, acili = false;
  int yorum = 0;
  auto bitir = [&] {
    if (!kirp_gorunum(parca).empty()) parcalar.push_back(kirp(parca));
    parca.clear();
  };
  for (std::size_t i = 0; i < deger.size(); ++i) {
    const char c = deger[i];
    if (c == '\\' && (tirnakta || yorum > 0) && i + 1 < deger.size()) {
      parca += c;
      parca += deger[++i];
      continue;
    }
    if (tirnakta) {
      tirnakta = c != '"';
    } else if (yorum > 0) {
      if (c == '(') ++yorum;
      if (c == ')') --yorum;
    } else if (c == '"') {
      tirnakta = true;
    } else if (c == '(') {
      yorum = 1;
    } else if (c == '<') {
      acili = true;
    } else if (c == '>') {
      acili = false;
    } else if (c == ',' && !acili) {
      bitir();
      continue;
    }
    parca += c;
  }
  bitir();
  return parcalar;
}

std::string kisiler(std::string_view deger) {
  const auto parcalar = adres_listesi(deger);
  if (parcalar.empty()) return adres(deger).ad;
  if (parcalar.size() == 1) return adres(parcalar.front()).ad;
  std::string s;
  for (const auto& p : parcalar) {
    if (!s.empty()) s += ", ";
    s += adres(p).ad;
  }
  return s;
}

namespace {

// Letters of the right-to-left scripts (Hebrew, Arabic, Syriac, Thaana,
// N'Ko, Samaritan, Mandaic and their presentation forms, and the
// right-to-left blocks of the supplementary planes).
bool sagdan_sola(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

bool denetim_karakteri(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string yalit(std::string_view s) {
  std::string sonuc;
  sonuc.reserve(s.size() + 6);
  bool yalitilsin = false;
  int acik_yalitim = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t bas = i;
    const char32_t c = utf8_oku(s, i);
    if (yon_isareti(c) || sagdan_sola(c)) yalitilsin = true;
    if (c == 0x202D || c == 0x202E) {
      utf8_ekle(sonuc, c == 0x202D ? 0x202A : 0x202B);
      continue;
    }
    if (c >= 0x2066 && c <= 0x2068) ++acik_yalitim;
    if (c == 0x2069) {
      if (acik_yalitim == 0) continue;
      --acik_yalitim;
    }
    sonuc.append(s.substr(bas, i - bas));
  }
  if (!yalitilsin) return sonuc;
  return "\u2068" + sonuc + "\u2069";
}

std::string gorunen_dosya_adi(std::string_view ad) {
  return ayikla(ad, [](char32_t c) { return yon_isareti(c) || denetim_karakteri(c); });
}

// Some senders' subjects reach the service still MIME-encoded; shown raw they
// would read as "=?utf-8?q?...?=".
std::string konu_yazisi(std::string_view konu) { return konu.empty() ? "(Konu yok)" : yalit(_coz(konu)); }

std::string bildirim_govdesi(std::string_view duz, bool isaretli) {
  if (!isaretli) return std::string(duz);
  std::string s;
  s.reserve(duz.size() + 16);
  for (char c : duz) {
    if (c == '&')
      s += "&amp;";
    else if (c == '<')
      s += "&lt;";
    else if (c == '>')
      s += "&gt;";
    else
      s += c;
  }
  return s;
}

std::string yeni_posta_basligi(std::size_t adet) {
  return adet == 1 ? "Yeni e-posta" : std::to_string(adet) + " yeni e-posta";
}

std::string pencere_basligi(long long okunmamis, std::string_view uygulama) {
  const std::string ad(uygulama);
  return okunmamis == 0 ? ad : "(" + std::to_string(okunmamis) + ") " + ad;
}

std::string klasor_okunan_ad(std::string_view etiket, std::string_view kimlik, long long sayi) {
  std::string ad(etiket);
  if (sayi <= 0) return ad;
  // The starred counter counts messages; the others count unread ones.
  return ad + ", " + std::to_string(sayi) + (kimlik == "STARRED" ? " ileti" : " okunmamış");
}

std::string gonderen_satiri(std::string_view kimden) {
  const Adres a = adres(kimden);
  const std::string yerel = a.adres.substr(0, a.adres.find('@'));
  if (a.ad.empty() || a.ad == yerel) return a.adres;
  return yalit(a.ad) + "  <" + yalit(a.adres) + ">";
}

// Both separators count whatever the system: a name from a mail may come
// from any of them, and "..\\x" must not climb out of the chosen folder.
std::string dosya_adi(std::string_view ad) {
  const std::size_t son = ad.find_last_of("/\\");
  std::string s = gorunen_dosya_adi(son == std::string_view::npos ? ad : ad.substr(son + 1));
  // A leading dot hides the file (and "..." hides its purpose); blanks at
  // the ends are easy to miss in the dialog.
  for (;;) {
    const std::string kirpik = kirp(s);
    const std::size_t nokta = kirpik.find_first_not_of('.');
    std::string yeni = nokta == std::string::npos ? std::string() : kirpik.substr(nokta);
    if (yeni == s) break;
    s = std::move(yeni);
  }
  if (s.empty()) return "ek";
  if (s.size() <= DOSYA_ADI_SINIRI) return s;
  // Too long for a file system: the stem is cut at a character boundary and
  // the extension kept, when there is a short one.
  std::string uzanti;
  if (const std::size_t nokta = s.rfind('.'); nokta != std::string::npos && nokta > 0 && s.size() - nokta <= 32)
    uzanti = s.substr(nokta);
  const std::size_t yer = DOSYA_ADI_SINIRI - uzanti.size();
  std::size_t kes = 0;
  for (std::size_t i = 0; i < s.size() - uzanti.size();) {
    utf8_oku(s, i);
    if (i > yer) break;
    kes = i;
  }
  return kirp(std::string_view(s).substr(0, kes)) + uzanti;
}

}  // namespace vardelin::metin
