#include "vardelin_masaustu/posta/ileti_resimleri.hpp"

#include <stdexcept>
#include <utility>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/api/resim.hpp"
#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::posta {
namespace {

// A download stopped at the bound: what the placeholder says.
struct CokBuyuk : std::runtime_error {
  CokBuyuk() : std::runtime_error("20 MB'tan büyük resim") {}
};

IletiResmi reddedilen(std::string neden) {
  IletiResmi r;
  r.cozulen.neden = std::move(neden);
  return r;
}

}  // namespace

IletiResimleri::IletiResimleri(std::shared_ptr<api::Api> a, std::string klasor, Json kimlik, Json ekler)
    : api_(std::move(a)), klasor_(std::move(klasor)), kimlik_(std::move(kimlik)), ekler_(std::move(ekler)) {
  if (!ekler_.is_array()) ekler_ = Json::array();
}

void IletiResimleri::iste(std::size_t sira, Bekleyen bekleyen) {
  Kayit& k = kayitlar_[sira];
  if (k.resim) return bekleyen(*k.resim);
  k.bekleyenler.push_back(std::move(bekleyen));
  if (k.bekleyenler.size() > 1) return;  // already on its way

  // Neither fetched nor decoded: an attachment that is not there, one
  // larger than the bound, or no session to fetch it with (a message shown
  // from the store before any sign-in).
  if (sira >= ekler_.size()) return _geldi(sira, reddedilen("ek yok"));
  if (static_cast<std::uint64_t>(api::sayi(ekler_[sira], "size")) > api::RESIM_BAYT_SINIRI)
    return _geldi(sira, reddedilen(CokBuyuk().what()));
  if (!api_) return _geldi(sira, reddedilen("bağlantı yok"));

  // Fetched after the message's first frame: a picture that came in
  // before it would be laid out before the text is on screen.
  bekleyen_getirmeler_.push_back(sira);
  if (getirme_kaynagi_) return;
  auto* zayif_kopya = new std::weak_ptr<IletiResimleri>(weak_from_this());
  getirme_kaynagi_ = g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer veri) -> gboolean {
        if (auto ben = static_cast<std::weak_ptr<IletiResimleri>*>(veri)->lock()) {
          ben->getirme_kaynagi_ = 0;
          try {
            for (std::size_t s : std::exchange(ben->bekleyen_getirmeler_, {})) ben->_getir(s);
          } catch (...) {
            gobj::kacan_hata();
          }
        }
        return G_SOURCE_REMOVE;
      },
      zayif_kopya, [](gpointer veri) { delete static_cast<std::weak_ptr<IletiResimleri>*>(veri); });
}

IletiResimleri::~IletiResimleri() {
  if (getirme_kaynagi_) g_source_remove(getirme_kaynagi_);
}

void IletiResimleri::_getir(std::size_t sira) {
  std::weak_ptr<IletiResimleri> zayif = weak_from_this();
  api::run_async(
      [a = api_, klasor = klasor_, kimlik = kimlik_, sira] {
        auto baytlar = std::make_shared<std::string>();
        // A service that says one size and sends more is stopped at the
        // bound: the bytes are never held beyond it.
        api::Yazici yazici = [&baytlar](std::string_view parca) {
          if (baytlar->size() + parca.size() > api::RESIM_BAYT_SINIRI) throw CokBuyuk();
          baytlar->append(parca);
        };
        a->ek(klasor, kimlik, static_cast<std::int64_t>(sira), nullptr, yazici);
        IletiResmi r;
        r.cozulen = resim_coz(*baytlar);
        r.baytlar = std::move(baytlar);
        return r;
      },
      [zayif, sira](IletiResmi r) {
        if (auto ben = zayif.lock()) ben->_geldi(sira, std::move(r));
      },
      [zayif, sira](const api::Hata& h) {
        if (auto ben = zayif.lock()) ben->_geldi(sira, reddedilen(h.mesaj));
      });
}

void IletiResimleri::_geldi(std::size_t sira, IletiResmi r) {
  Kayit& k = kayitlar_[sira];
  k.resim = std::move(r);
  // A waiting place may ask again from its callback (another place of the
  // same picture): the list is taken first.
  auto bekleyenler = std::move(k.bekleyenler);
  k.bekleyenler.clear();
  for (auto& b : bekleyenler) b(*kayitlar_[sira].resim);
}

IletiResimleri* ileti_resimleri_bagla(GtkWidget* mektup, std::shared_ptr<api::Api> a, const std::string& klasor,
                                      const Json& mesaj) {
  const Json* ekler = uye(mesaj, "attachments");
  const Json* kimlik = uye(mesaj, "id");
  auto* sahip = new std::shared_ptr<IletiResimleri>(std::make_shared<IletiResimleri>(
      std::move(a), klasor, kimlik ? *kimlik : Json(), ekler ? *ekler : Json::array()));
  g_object_set_data_full(G_OBJECT(mektup), "vardelin-ileti-resimleri", sahip,
                         [](gpointer p) { delete static_cast<std::shared_ptr<IletiResimleri>*>(p); });
  return sahip->get();
}

IletiResimleri* ileti_resimleri(GtkWidget* mektup) {
  auto* sahip =
      static_cast<std::shared_ptr<IletiResimleri>*>(g_object_get_data(G_OBJECT(mektup), "vardelin-ileti-resimleri"));
  return sahip ? sahip->get() : nullptr;
}

}  // namespace vardelin::posta
