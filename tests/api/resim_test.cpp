// Attachments as pictures: the formats decoded, and the bounds.
#include "vardelin_masaustu/api/resim.hpp"

#include <gtest/gtest.h>

#include <string>

namespace api = vardelin::api;
using api::ResimBicimi;

namespace {

TEST(Resim, BicimBaytlardan) {
  using namespace std::string_literals;
  const struct {
    std::string bas;
    std::optional<ResimBicimi> beklenen;
  } durumlar[] = {
      {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, ResimBicimi::png},
      {"\xFF\xD8\xFF\xE0\0\x10JFIF"s, ResimBicimi::jpeg},
      {"GIF89a\x01\0\x01\0"s, ResimBicimi::gif},
      {"GIF87a"s, ResimBicimi::gif},
      {"RIFF\x24\0\0\0WEBPVP8 "s, ResimBicimi::webp},
      // A RIFF of another kind (a WAV), an SVG, a TIFF, a BMP: never decoded.
      {"RIFF\x24\0\0\0WAVEfmt "s, std::nullopt},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\">"s, std::nullopt},
      {"II*\0"s, std::nullopt},
      {"BM\x36\0"s, std::nullopt},
      // Cut short before the signature is whole.
      {"\x89PNG\r\n"s, std::nullopt},
      {"RIFF\x24\0\0\0WEB"s, std::nullopt},
      {""s, std::nullopt},
  };
  for (const auto& d : durumlar) EXPECT_EQ(api::resim_bicimi(d.bas), d.beklenen) << testing::PrintToString(d.bas);
}

// Headers made by hand: the bytes of each format up to its dimensions.
std::string be32(unsigned v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string be16(unsigned v) { return {char(v >> 8), char(v)}; }
std::string le16(unsigned v) { return {char(v), char(v >> 8)}; }
std::string le24(unsigned v) { return {char(v), char(v >> 8), char(v >> 16)}; }

TEST(Resim, BoyutBasliktan) {
  using namespace std::string_literals;
  using B = std::optional<std::pair<long long, long long>>;
  const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s;
  const std::string jfif = "\xFF\xD8\xFF\xE0"s + be16(16) + "JFIF\0\x01\x01\0\0\x01\0\x01\0\0"s;
  const std::string dht = "\xFF\xC4"s + be16(5) + "\0\0\0"s;
  auto sof = [](unsigned char tur, unsigned w, unsigned h) {
    return "\xFF"s + char(tur) + be16(17) + "\x08"s + be16(h) + be16(w) + "\x03"s;
  };
  const std::string riff = "RIFF\0\0\0\0WEBP"s;
  auto vp8l = [&](unsigned w, unsigned h) {
    const unsigned v = (w - 1) | ((h - 1) << 14);
    return riff + "VP8L\0\0\0\0\x2F"s + char(v) + char(v >> 8) + char(v >> 16) + char(v >> 24) + "\0\0\0\0\0"s;
  };
  const struct {
    const char* ad;
    std::string bas;
    B beklenen;
  } durumlar[] = {
      {"png", png + be32(640) + be32(480), B{{640, 480}}},
      {"png_bomba", png + be32(100000) + be32(100000), B{{100000, 100000}}},
      {"png_ihdr_yok", "\x89PNG\r\n\x1a\n\0\0\0\rIHDX"s + be32(1) + be32(1), std::nullopt},
      {"png_kisa", png + be32(640), std::nullopt},
      {"gif", "GIF89a"s + le16(300) + le16(200) + "\xF7\0\0"s, B{{300, 200}}},
      {"gif_kisa", "GIF89a\x2c"s, std::nullopt},
      {"jpeg_temel", jfif + sof(0xC0, 1024, 768), B{{1024, 768}}},
      {"jpeg_asamali", jfif + sof(0xC2, 4000, 3000), B{{4000, 3000}}},
      // A Huffman table (C4) looks like a frame marker but is none.
      {"jpeg_dht_once", "\xFF\xD8"s + dht + sof(0xC0, 65535, 65535), B{{65535, 65535}}},
      {"jpeg_dolgu_baytlari", "\xFF\xD8\xFF\xFF\xFF"s + sof(0xC1, 8, 9).substr(1), B{{8, 9}}},
      {"jpeg_cerceve_yok", jfif + "\xFF\xDA"s + be16(8), std::nullopt},
      {"jpeg_bozuk_uzunluk", "\xFF\xD8\xFF\xE0\0\x01"s + sof(0xC0, 1, 1), std::nullopt},
      {"jpeg_kisa", jfif + "\xFF\xC0\0\x11\x08"s, std::nullopt},
      {"webp_vp8x", riff + "VP8X\0\0\0\0\0\0\0\0"s + le24(16383) + le24(99999) + "\0\0\0"s, B{{16384, 100000}}},
      {"webp_vp8l", vp8l(240, 160), B{{240, 160}}},
      {"webp_vp8l_imza_yok", riff + "VP8L\0\0\0\0\x2E\0\0\0\0\0\0\0\0\0"s, std::nullopt},
      {"webp_vp8", riff + "VP8 \0\0\0\0\0\0\0\x9D\x01\x2A"s + le16(320) + le16(200), B{{320, 200}}},
      {"webp_vp8_olcek_bitleri", riff + "VP8 \0\0\0\0\0\0\0\x9D\x01\x2A"s + le16(0xC000 | 320) + le16(200),
       B{{320, 200}}},
      {"webp_bilinmeyen_parca", riff + "VP9 \0\0\0\0\0\0\0\0\0\0\0\0\0\0"s, std::nullopt},
      {"resim_degil", "<svg width='99999' height='99999'>"s, std::nullopt},
  };
  for (const auto& d : durumlar) EXPECT_EQ(api::resim_boyutu(d.bas), d.beklenen) << d.ad;
}

TEST(Resim, AdiResimMi) {
  for (const char* ad : {"logo.png", "FOTO.JPG", "a.jpeg", "b.jpe", "hareket.Gif", "c.webp", "x.tar.png"})
    EXPECT_TRUE(api::resim_adi_mi(ad)) << ad;
  for (const char* ad : {"belge.pdf", "png", ".png", "resim.svg", "logo.png.exe", "", "a.", "tablo.tiff"})
    EXPECT_FALSE(api::resim_adi_mi(ad)) << ad;
}

TEST(Resim, PikselSiniri) {
  const struct {
    long long w, h;
    bool kabul;
  } durumlar[] = {
      {1, 1, true},
      {8660, 5773, true},    // 50 Mpx, just under
      {10000, 5001, false},  // just over
      {100000, 100000, false},
      {0, 10, false},
      {10, -1, false},
      {50'000'000, 1, true},
      {50'000'001, 1, false},
      // A product that would overflow 64 bits must not wrap into range.
      {4'294'967'296LL, 4'294'967'297LL, false},
  };
  for (const auto& d : durumlar) EXPECT_EQ(api::piksel_kabul(d.w, d.h), d.kabul) << d.w << "x" << d.h;
}

TEST(Resim, Sigdir) {
  const struct {
    int w, h, ew, eh;
    std::pair<int, int> beklenen;
  } durumlar[] = {
      {600, 200, 300, 0, {300, 100}},    // narrower pane: scaled down, shape kept
      {100, 50, 800, 0, {100, 50}},      // never enlarged
      {400, 400, 200, 100, {100, 100}},  // the tighter side decides
      {3000, 1, 300, 0, {300, 1}},       // never below one pixel
      {1, 3000, 0, 160, {1, 160}},      {0, 10, 100, 100, {1, 1}}, {500, 300, 0, 0, {500, 300}},
  };
  for (const auto& d : durumlar)
    EXPECT_EQ(api::sigdir(d.w, d.h, d.ew, d.eh), d.beklenen) << d.w << "x" << d.h << " in " << d.ew << "x" << d.eh;
}

TEST(Resim, OzBoyut) {
  const struct {
    int hw, hh, rw, rh;
    std::pair<int, int> beklenen;
  } durumlar[] = {
      {320, 200, 640, 400, {320, 200}},  // the HTML's size wins
      {0, 0, 640, 400, {640, 400}},      // else the picture's
      {320, 0, 640, 400, {320, 200}},    // one side: the other from the shape
      {0, 100, 640, 400, {160, 100}},
      {320, 0, 0, 0, {0, 0}},  // not known until the picture is in
      {0, 0, 0, 0, {0, 0}},
      {-5, 50000, 640, 400, {10000, 10000}},  // bounded, a negative one as none
      {1, 0, 10000, 1, {1, 1}},               // never a side of 0
  };
  for (const auto& d : durumlar)
    EXPECT_EQ(api::oz_boyut(d.hw, d.hh, d.rw, d.rh), d.beklenen)
        << d.hw << "x" << d.hh << " of " << d.rw << "x" << d.rh;
}

}  // namespace
