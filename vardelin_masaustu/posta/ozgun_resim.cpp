// The pictures a message carries itself, for the sealed view's cid: URLs:
// only an attachment that the cid names, only an image, and only within the
// bounds, so that a message cannot have the view decode a huge picture.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>
#include <optional>
#include <string>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/metin/cid.hpp"
#include "vardelin_masaustu/posta/muhurlu_gorunum.hpp"
#include "vardelin_masaustu/posta/ozgun_gorunum.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"

namespace vardelin::posta {
namespace {

// The picture's format (its MIME type) when `veri` is an image GdkPixbuf
// reads whose size is within RESIM_PIKSEL_SINIRI; read up to its size only.
std::optional<std::string> resim_turu(const std::string& veri) {
  GdkPixbufLoader* y = gdk_pixbuf_loader_new();
  struct Olcu {
    std::int64_t piksel = -1;
  } olcu;
  g_signal_connect(y, "size-prepared", G_CALLBACK(+[](GdkPixbufLoader* l, int en, int boy, gpointer p) {
                     static_cast<Olcu*>(p)->piksel = static_cast<std::int64_t>(en) * boy;
                     // Nothing more is decoded than a pixel of it.
                     gdk_pixbuf_loader_set_size(l, 1, 1);
                   }),
                   &olcu);
  constexpr std::size_t PARCA = 16 * 1024;
  bool tamam = true;
  for (std::size_t i = 0; i < veri.size() && olcu.piksel < 0 && tamam; i += PARCA)
    tamam = gdk_pixbuf_loader_write(y, reinterpret_cast<const guchar*>(veri.data()) + i,
                                    std::min(PARCA, veri.size() - i), nullptr);
  std::optional<std::string> tur;
  GdkPixbufFormat* bicim = gdk_pixbuf_loader_get_format(y);
  if (tamam && olcu.piksel > 0 && olcu.piksel <= RESIM_PIKSEL_SINIRI && bicim) {
    gchar** turler = gdk_pixbuf_format_get_mime_types(bicim);
    if (turler && turler[0]) tur = turler[0];
    g_strfreev(turler);
  }
  gdk_pixbuf_loader_close(y, nullptr);
  g_object_unref(y);
  return tur;
}

}  // namespace

void mesaj_resmi(PostaSayfasi* s, const Json& m, const std::string& klasor, const std::string& cid,
                 std::function<void(std::optional<Resim>)> ver) {
  const auto ekler = m.is_object() ? m.find("attachments") : m.end();
  if (ekler == m.end() || !ekler->is_array()) return ver(std::nullopt);
  const auto sira = metin::cid_eki("cid:" + cid, *ekler);
  if (!sira) return ver(std::nullopt);
  if (api::ondalik((*ekler)[*sira], "size") > static_cast<double>(RESIM_BAYT_SINIRI)) return ver(std::nullopt);
  auto a = durum(s).api;
  if (!a) return ver(std::nullopt);
  const Json kimlik = m.value("id", Json());
  const auto n = static_cast<std::int64_t>(*sira);
  auto paylasilan = std::make_shared<std::function<void(std::optional<Resim>)>>(std::move(ver));
  api::run_async(
      [a, klasor, kimlik, n]() -> std::optional<Resim> {
        std::string veri = a->ek(klasor, kimlik, n);
        if (veri.size() > static_cast<std::size_t>(RESIM_BAYT_SINIRI)) return std::nullopt;
        auto tur = resim_turu(veri);
        if (!tur) return std::nullopt;
        return Resim{std::move(veri), std::move(*tur)};
      },
      [paylasilan](std::optional<Resim> r) { (*paylasilan)(std::move(r)); },
      [paylasilan](const api::Hata&) { (*paylasilan)(std::nullopt); });
}

}  // namespace vardelin::posta
