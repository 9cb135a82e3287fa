// The pictures a message carries itself, for the sealed view's cid: URLs:
// the attachment the cid names by the text view's rule (metin::cid_eki),
// fetched and checked as the text view's pictures are (IletiResimleri: the
// same byte and pixel bounds, only PNG, JPEG, GIF and WebP by their bytes),
// and handed to the view as those bytes; a picture the text view would
// refuse is not served.
#include <memory>
#include <optional>
#include <string>

#include "vardelin_masaustu/api/resim.hpp"
#include "vardelin_masaustu/metin/cid.hpp"
#include "vardelin_masaustu/posta/ileti_resimleri.hpp"
#include "vardelin_masaustu/posta/muhurlu_gorunum.hpp"
#include "vardelin_masaustu/posta/ozgun_gorunum.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"

namespace vardelin::posta {
namespace {

const char* mime_turu(api::ResimBicimi b) {
  switch (b) {
    case api::ResimBicimi::png:
      return "image/png";
    case api::ResimBicimi::jpeg:
      return "image/jpeg";
    case api::ResimBicimi::gif:
      return "image/gif";
    case api::ResimBicimi::webp:
      return "image/webp";
  }
  return "application/octet-stream";
}

}  // namespace

IletiResimleri* ozgun_resimleri(GtkWidget* sayfa, PostaSayfasi* s, const Json& m, const std::string& klasor) {
  return ileti_resimleri_bagla(sayfa, durum(s).api, klasor, m);
}

void mesaj_resmi(IletiResimleri* resimler, const std::string& cid, std::function<void(std::optional<Resim>)> ver) {
  if (!resimler) return ver(std::nullopt);
  const auto sira = metin::cid_eki("cid:" + cid, resimler->ekler());
  if (!sira) return ver(std::nullopt);
  resimler->iste(*sira, [ver = std::move(ver)](const IletiResmi& r) {
    const auto bicim = r.baytlar ? api::resim_bicimi(*r.baytlar) : std::nullopt;
    if (!r.cozulen.doku || !bicim) return ver(std::nullopt);
    ver(Resim{*r.baytlar, mime_turu(*bicim)});
  });
}

}  // namespace vardelin::posta
