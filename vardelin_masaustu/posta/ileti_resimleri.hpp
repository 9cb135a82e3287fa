// The pictures of the open message: each attachment that the body shows in
// place or under it as a thumbnail is fetched once, on a worker, at most
// api::RESIM_BAYT_SINIRI bytes, decoded there (resim_cozucu.hpp) and handed
// to every place that waits for it. The cache belongs to the message's
// widget and goes with it: nothing of a message is kept once it is left,
// and an answer that comes later is dropped.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vardelin_masaustu/json.hpp"
#include "vardelin_masaustu/posta/resim_cozucu.hpp"

namespace vardelin::api {
class Api;
}

namespace vardelin::posta {

// One attachment as a picture: decoded (`cozulen.doku` set) or refused
// (`cozulen.neden` says why), with its bytes for opening it.
struct IletiResmi {
  CozulenResim cozulen;
  std::shared_ptr<const std::string> baytlar;
};

class IletiResimleri : public std::enable_shared_from_this<IletiResimleri> {
 public:
  using Bekleyen = std::function<void(const IletiResmi&)>;

  // The attachments of message `kimlik` in `klasor`, as `ekler` (the
  // record's `attachments`) lists them.
  IletiResimleri(std::shared_ptr<api::Api> a, std::string klasor, Json kimlik, Json ekler);
  ~IletiResimleri();
  IletiResimleri(const IletiResimleri&) = delete;
  IletiResimleri& operator=(const IletiResimleri&) = delete;

  // Hands attachment `sira` to `bekleyen` on the interface thread: at once
  // when it is in, else when it arrives (fetched now unless already on its
  // way). Never after the cache is gone.
  void iste(std::size_t sira, Bekleyen bekleyen);

  const Json& ekler() const { return ekler_; }
  const Json& kimlik() const { return kimlik_; }

 private:
  struct Kayit {
    std::optional<IletiResmi> resim;
    std::vector<Bekleyen> bekleyenler;
  };
  void _geldi(std::size_t sira, IletiResmi r);
  void _getir(std::size_t sira);

  std::shared_ptr<api::Api> api_;
  std::string klasor_;
  Json kimlik_, ekler_;
  std::map<std::size_t, Kayit> kayitlar_;
  std::vector<std::size_t> bekleyen_getirmeler_;  // asked for, to be fetched after the first frame
  guint getirme_kaynagi_ = 0;
};

// The cache of the message shown by `mektup` (made with it, freed with it).
IletiResimleri* ileti_resimleri_bagla(GtkWidget* mektup, std::shared_ptr<api::Api> a, const std::string& klasor,
                                      const Json& mesaj);
// The cache bound to `mektup`, or null.
IletiResimleri* ileti_resimleri(GtkWidget* mektup);

}  // namespace vardelin::posta
