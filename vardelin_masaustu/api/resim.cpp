#include "vardelin_masaustu/api/resim.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::api {

std::optional<ResimBicimi> resim_bicimi(std::string_view b) {
  if (b.starts_with("\x89PNG\r\n\x1a\n")) return ResimBicimi::png;
  if (b.starts_with("\xFF\xD8\xFF")) return ResimBicimi::jpeg;
  if (b.starts_with("GIF87a") || b.starts_with("GIF89a")) return ResimBicimi::gif;
  if (b.size() >= 12 && b.starts_with("RIFF") && b.substr(8, 4) == "WEBP") return ResimBicimi::webp;
  return std::nullopt;
}

namespace {

unsigned bayt(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
long long be16(std::string_view b, std::size_t i) { return (bayt(b, i) << 8) | bayt(b, i + 1); }
long long le16(std::string_view b, std::size_t i) { return bayt(b, i) | (bayt(b, i + 1) << 8); }
long long le24(std::string_view b, std::size_t i) { return le16(b, i) | (bayt(b, i + 2) << 16); }
long long be32(std::string_view b, std::size_t i) { return (be16(b, i) << 16) | be16(b, i + 2); }

using Boyut = std::optional<std::pair<long long, long long>>;

Boyut jpeg_boyutu(std::string_view b) {
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (bayt(b, i) != 0xFF) return std::nullopt;
    const unsigned isaret = bayt(b, i + 1);
    if (isaret == 0xFF) {  // fill bytes before a marker
      ++i;
      continue;
    }
    // Markers without a length: TEM, RSTn, SOI.
    if (isaret == 0x01 || (isaret >= 0xD0 && isaret <= 0xD8)) {
      i += 2;
      continue;
    }
    if (isaret == 0xD9 || isaret == 0xDA) return std::nullopt;  // the end or the scan before any frame
    const long long uzunluk = be16(b, i + 2);
    if (uzunluk < 2) return std::nullopt;
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    if (isaret >= 0xC0 && isaret <= 0xCF && isaret != 0xC4 && isaret != 0xC8 && isaret != 0xCC) {
      if (i + 9 > b.size()) return std::nullopt;
      return std::pair{be16(b, i + 7), be16(b, i + 5)};
    }
    i += 2 + static_cast<std::size_t>(uzunluk);
  }
  return std::nullopt;
}

Boyut webp_boyutu(std::string_view b) {
  if (b.size() < 30) return std::nullopt;
  const std::string_view parca = b.substr(12, 4);
  if (parca == "VP8X") return std::pair{le24(b, 24) + 1, le24(b, 27) + 1};
  if (parca == "VP8L") {
    if (bayt(b, 20) != 0x2F) return std::nullopt;
    const unsigned long long v = static_cast<unsigned long long>(bayt(b, 21)) | (bayt(b, 22) << 8) |
                                 (bayt(b, 23) << 16) | (static_cast<unsigned long long>(bayt(b, 24)) << 24);
    return std::pair{static_cast<long long>(v & 0x3FFF) + 1, static_cast<long long>((v >> 14) & 0x3FFF) + 1};
  }
  if (parca == "VP8 ") {
    if (bayt(b, 23) != 0x9D || bayt(b, 24) != 0x01 || bayt(b, 25) != 0x2A) return std::nullopt;
    return std::pair{le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF};
  }
  return std::nullopt;
}

}  // namespace

Boyut resim_boyutu(std::string_view b) {
  auto bicim = resim_bicimi(b);
  if (!bicim) return std::nullopt;
  switch (*bicim) {
    case ResimBicimi::png:
      if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
      return std::pair{be32(b, 16), be32(b, 20)};
    case ResimBicimi::gif:
      if (b.size() < 10) return std::nullopt;
      return std::pair{le16(b, 6), le16(b, 8)};
    case ResimBicimi::jpeg:
      return jpeg_boyutu(b);
    case ResimBicimi::webp:
      return webp_boyutu(b);
  }
  return std::nullopt;
}

const char* bicim_adi(ResimBicimi b) {
  switch (b) {
    case ResimBicimi::png:
      return "png";
    case ResimBicimi::jpeg:
      return "jpeg";
    case ResimBicimi::gif:
      return "gif";
    case ResimBicimi::webp:
      return "webp";
  }
  return "png";
}

bool resim_adi_mi(std::string_view ad) {
  const auto nokta = ad.rfind('.');
  if (nokta == std::string_view::npos || nokta == 0) return false;
  const std::string uzanti = metin::ascii_kucuk(ad.substr(nokta + 1));
  for (const char* u : {"png", "jpg", "jpeg", "jpe", "gif", "webp"})
    if (uzanti == u) return true;
  return false;
}

bool piksel_kabul(long long genislik, long long yukseklik) {
  if (genislik <= 0 || yukseklik <= 0) return false;
  // Either side alone beyond the bound also keeps the product from overflowing.
  const auto s = static_cast<long long>(RESIM_PIKSEL_SINIRI);
  return genislik <= s && yukseklik <= s && genislik * yukseklik <= s;
}

std::pair<int, int> sigdir(int genislik, int yukseklik, int en_genis, int en_yuksek) {
  if (genislik <= 0 || yukseklik <= 0) return {1, 1};
  double oran = 1.0;
  if (en_genis > 0) oran = std::min(oran, static_cast<double>(en_genis) / genislik);
  if (en_yuksek > 0) oran = std::min(oran, static_cast<double>(en_yuksek) / yukseklik);
  if (oran >= 1.0) return {genislik, yukseklik};
  return {std::max(1, static_cast<int>(std::lround(genislik * oran))),
          std::max(1, static_cast<int>(std::lround(yukseklik * oran)))};
}

std::pair<int, int> oz_boyut(int hw, int hh, int rw, int rh) {
  constexpr int EN_COK = 10000;
  hw = std::clamp(hw, 0, EN_COK);
  hh = std::clamp(hh, 0, EN_COK);
  if (hw > 0 && hh > 0) return {hw, hh};
  if (hw > 0 && rw > 0 && rh > 0)
    return {hw, std::clamp(static_cast<int>(std::lround(static_cast<double>(hw) * rh / rw)), 1, EN_COK)};
  if (hh > 0 && rw > 0 && rh > 0)
    return {std::clamp(static_cast<int>(std::lround(static_cast<double>(hh) * rw / rh)), 1, EN_COK), hh};
  return {std::max(rw, 0), std::max(rh, 0)};
}

}  // namespace vardelin::api
