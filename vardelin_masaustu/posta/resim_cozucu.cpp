#include "vardelin_masaustu/posta/resim_cozucu.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>

#include "vardelin_masaustu/api/resim.hpp"

namespace vardelin::posta {
namespace {

// What the loader's "size-prepared" handler sees, on the decoding thread.
struct Hazirlik {
  bool reddedildi = false;
};

// A texture of the pixbuf's pixels: gdk-pixbuf keeps straight alpha, as
// the memory formats without "premultiplied" in their names do.
gobj::Ref<GdkTexture> doku(GdkPixbuf* p) {
  GBytes* baytlar = gdk_pixbuf_read_pixel_bytes(p);
  const GdkMemoryFormat bicim = gdk_pixbuf_get_has_alpha(p) ? GDK_MEMORY_R8G8B8A8 : GDK_MEMORY_R8G8B8;
  GdkTexture* t = gdk_memory_texture_new(gdk_pixbuf_get_width(p), gdk_pixbuf_get_height(p), bicim, baytlar,
                                         static_cast<gsize>(gdk_pixbuf_get_rowstride(p)));
  g_bytes_unref(baytlar);
  return gobj::Ref<GdkTexture>::al(t);
}

gobj::Ref<GdkPixbuf> olcekle(GdkPixbuf* p, int en_genis, int en_yuksek) {
  const auto [w, h] = api::sigdir(gdk_pixbuf_get_width(p), gdk_pixbuf_get_height(p), en_genis, en_yuksek);
  if (w == gdk_pixbuf_get_width(p) && h == gdk_pixbuf_get_height(p)) return gobj::Ref<GdkPixbuf>::paylas(p);
  return gobj::Ref<GdkPixbuf>::al(gdk_pixbuf_scale_simple(p, w, h, GDK_INTERP_BILINEAR));
}

// The loader's "size-prepared", on the decoding thread; C calls it, so
// nothing in it throws.
void boyut_hazir(GdkPixbufLoader* l, int w, int yk, gpointer veri) noexcept {
  auto* hz = static_cast<Hazirlik*>(veri);
  if (!api::piksel_kabul(w, yk)) {
    hz->reddedildi = true;
    return;
  }
  const auto [sw, sh] = api::sigdir(w, yk, GOVDE_RESMI_EN_GENIS, 0);
  if (sw != w) gdk_pixbuf_loader_set_size(l, sw, sh);
}

}  // namespace

CozulenResim resim_coz(std::string_view baytlar) {
  CozulenResim r;
  const auto bicim = api::resim_bicimi(baytlar);
  if (!bicim) {
    r.neden = "desteklenmeyen biçim";
    return r;
  }
  const auto boyut = api::resim_boyutu(baytlar);
  if (!boyut) {
    r.neden = "bozuk resim";
    return r;
  }
  r.genislik = static_cast<int>(std::min<long long>(boyut->first, INT32_MAX));
  r.yukseklik = static_cast<int>(std::min<long long>(boyut->second, INT32_MAX));
  if (!api::piksel_kabul(boyut->first, boyut->second)) {
    r.neden = "çok büyük resim";
    return r;
  }
  GError* hata = nullptr;
  GdkPixbufLoader* y = gdk_pixbuf_loader_new_with_type(api::bicim_adi(*bicim), &hata);
  if (!y) {
    r.neden = hata ? hata->message : "çözücü yok";
    g_clear_error(&hata);
    return r;
  }
  // The header read above and the decoder's own reading must agree: a
  // picture that declares another size to the decoder (a JPEG with a
  // second frame header, say) is refused there too. JPEG then decodes
  // straight at the smaller size.
  Hazirlik h;
  g_signal_connect(y, "size-prepared", G_CALLBACK(boyut_hazir), &h);
  constexpr std::size_t PARCA = 64 * 1024;
  bool iyi = true;
  for (std::size_t i = 0; i < baytlar.size() && iyi && !h.reddedildi; i += PARCA) {
    const std::string_view p = baytlar.substr(i, PARCA);
    iyi = gdk_pixbuf_loader_write(y, reinterpret_cast<const guchar*>(p.data()), p.size(), &hata);
  }
  // Closing after a refusal or a fault reports an unfinished picture; that
  // error is the one already known.
  GError* kapanis = nullptr;
  iyi = gdk_pixbuf_loader_close(y, iyi && !h.reddedildi ? &kapanis : nullptr) && iyi;
  if (kapanis) {
    iyi = false;
    g_clear_error(&hata);
    hata = kapanis;
  }
  GdkPixbuf* p = iyi && !h.reddedildi ? gdk_pixbuf_loader_get_pixbuf(y) : nullptr;
  if (h.reddedildi) {
    r.neden = "çok büyük resim";
  } else if (!p) {
    r.neden = hata ? hata->message : "bozuk resim";
  } else {
    // Straight from the decoder a picture may still be wider than kept
    // (formats that do not scale as they decode).
    auto tam = olcekle(p, GOVDE_RESMI_EN_GENIS, 0);
    r.doku = doku(tam.get());
    auto kucuk = olcekle(tam.get(), 2 * KUCUK_RESIM, 2 * KUCUK_RESIM);
    r.kucuk = doku(kucuk.get());
  }
  g_clear_error(&hata);
  g_object_unref(y);
  return r;
}

}  // namespace vardelin::posta
