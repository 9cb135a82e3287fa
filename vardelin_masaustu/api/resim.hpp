// Attachments as pictures: which of them the reading pane may decode, and
// the bounds it decodes them within. Only four formats are ever handed to
// a decoder, chosen by the bytes themselves (a name or a stated type can
// lie): the image library has loaders for many more, and a message must not
// reach the rarely used ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "vardelin_masaustu/api/klasorler.hpp"

namespace vardelin::api {

enum class ResimBicimi { png, jpeg, gif, webp };

// The largest picture fetched: the send limit, so a picture anyone could
// have sent shows and nothing larger is held in memory for one.
inline constexpr std::uint64_t RESIM_BAYT_SINIRI = EK_SINIRI;

// The most pixels a picture may declare (width × height, read from its
// header before any decoding): a 50-megapixel photograph shows, a
// "decompression bomb" of a few kilobytes that declares 100,000 × 100,000
// (40 GB decoded) is refused before a byte of it is decoded.
inline constexpr std::uint64_t RESIM_PIKSEL_SINIRI = 50'000'000;

// The format of a picture by its first bytes (PNG's signature, JPEG's SOI
// marker, "GIF87a"/"GIF89a", a RIFF container of "WEBP"), or nothing.
std::optional<ResimBicimi> resim_bicimi(std::string_view baytlar);

// The width and height a picture declares in its header, read here before
// any decoder sees it: the image library tells a picture's size only from
// a loader that has already begun (and for most formats allocates the
// whole picture as it tells it), too late to refuse a bomb. PNG: IHDR;
// GIF: the logical screen (every frame is drawn within it); JPEG: the
// first start-of-frame marker; WebP: the VP8X canvas, else the VP8 or VP8L
// frame. Nothing when the header is cut short or malformed.
std::optional<std::pair<long long, long long>> resim_boyutu(std::string_view baytlar);

// The image library's name of a loader for the format ("png", "jpeg", ...).
const char* bicim_adi(ResimBicimi b);

// Whether an attachment's file name says it is a picture of these formats
// (by its extension, in any case): such attachments are shown as
// thumbnails under the body.
bool resim_adi_mi(std::string_view dosya_adi);

// Whether a picture declaring these dimensions may be decoded: both above
// 0 and at most RESIM_PIKSEL_SINIRI pixels.
bool piksel_kabul(long long genislik, long long yukseklik);

// The size of a picture of `genislik` × `yukseklik` fitted into a box of
// `en_genis` × `en_yuksek` (0: no bound on that side) keeping its shape,
// never enlarged, at least 1 × 1.
std::pair<int, int> sigdir(int genislik, int yukseklik, int en_genis, int en_yuksek);

// A picture's own size in the body: the HTML's width and height when it
// gives both (each at most 10,000), the other side from the picture's shape
// when it gives one, else the picture's own (`resim_*`, 0 while not known).
std::pair<int, int> oz_boyut(int html_genislik, int html_yukseklik, int resim_genislik, int resim_yuksekligi);

}  // namespace vardelin::api
