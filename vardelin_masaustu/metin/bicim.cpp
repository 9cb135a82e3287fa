// Initial, colour and size of the text helpers.
#include "vardelin_masaustu/metin/bicim.hpp"

#include <glib.h>

#include <charconv>
#include <string>

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::metin {

std::string bas_harf(std::string_view deger) {
  std::string ad = adres(deger).ad;
  if (ad.empty()) return "?";
  std::size_t i = 0;
  return buyuk(utf8_oku(ad, i));
}

std::string renk(std::string_view deger) {
  std::string anahtar = kucuk(adres(deger).adres);
  guint8 ozet[16];
  gsize uzunluk = sizeof ozet;
  GChecksum* md5 = g_checksum_new(G_CHECKSUM_MD5);
  g_checksum_update(md5, reinterpret_cast<const guchar*>(anahtar.data()),
                    static_cast<gssize>(anahtar.size()));
  g_checksum_get_digest(md5, ozet, &uzunluk);
  g_checksum_free(md5);
  // The digest as a 128-bit big-endian number, modulo the number of colours.
  unsigned kalan = 0;
  for (guint8 b : ozet) kalan = (kalan * 256 + b) % RENKLER.size();
  return RENKLER[kalan];
}

namespace {

// The value with `ondalik` decimals, correctly rounded from its exact binary
// value with ties to even (std::to_chars guarantees both), and a comma.
std::string yaz(double deger, int ondalik) {
  char tampon[400];
  auto [son, hata] =
      std::to_chars(tampon, tampon + sizeof tampon, deger, std::chars_format::fixed, ondalik);
  if (hata != std::errc{}) return "?";
  std::string sonuc(tampon, son);
  if (auto nokta = sonuc.find('.'); nokta != std::string::npos) sonuc[nokta] = ',';
  return sonuc;
}

}  // namespace

std::string boyut(double bayt) {
  // A size no mail holds (a petabyte and more, or not a number) would fill a
  // label with hundreds of digits; a negative one counts as none.
  if (bayt >= BOYUT_USTU) return "çok büyük";
  if (!(bayt > 0)) bayt = 0;
  // Dividing by a power of two is exact, so rounding sees the true quotient.
  double mb = bayt / 1048576.0;
  if (mb >= 1024) return yaz(mb / 1024, 1) + " GB";
  if (mb < 10) return yaz(mb, 1) + " MB";
  return yaz(mb, 0) + " MB";
}

}  // namespace vardelin::metin
