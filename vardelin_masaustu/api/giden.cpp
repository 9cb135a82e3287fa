/*
 * Decides what a failed send makes of an outgoing message, and carries a waiting message to and
 * from its stored JSON. Writer and reader share one table of state names, so a state written by
 * giden_json is found again by giden_oku. Nothing is kept between calls; each function works on
 * its arguments alone.
 */
#include "vardelin_masaustu/api/giden.hpp"

#include <array>

#include "vardelin_masaustu/api/kayit.hpp"

namespace vardelin::api {
namespace {

struct DurumAdi {
  GidenDurumu durum;
  const char* ad;
};
constexpr std::array<DurumAdi, 3> DURUM_ADLARI = {
    {{GidenDurumu::bekliyor, "bekliyor"}, {GidenDurumu::belirsiz, "belirsiz"}, {GidenDurumu::hata, "hata"}}};

}  // namespace

// Having no answer is not enough: a request that went out whole gives false here, so that message
// is not queued for a second send.
bool giden_kutusuna(const Hata& h) { return h.cevap_yok() && !h.istek_gitti; }

GidenDurumu gonderim_sonrasi(const Hata& h) {
  // Tested first, because cevap_yok() can hold for such a failure too; the message would then
  // become bekliyor and could be sent twice.
  if (h.istek_gitti) return GidenDurumu::belirsiz;
  // The session ended: the service took nothing; it goes with the next one.
  if (h.oturum_bitti()) return GidenDurumu::bekliyor;
  if (h.cevap_yok()) return GidenDurumu::bekliyor;
  return GidenDurumu::hata;
}

std::string giden_durum_yazisi(const Giden& g) {
  switch (g.durum) {
    case GidenDurumu::bekliyor:
      return GONDERILMEYI_BEKLIYOR;
    case GidenDurumu::belirsiz:
      return GONDERILMIS_OLABILIR;
    case GidenDurumu::hata:
      return g.hata.empty() ? std::string("Gönderilemedi.") : "Gönderilemedi: " + g.hata;
  }
  return {};
}

Json giden_json(const Giden& g) {
  Json j = Json::object();
  // The draft is serialized as text and parsed again, so "ileti" is stored as an object, the only
  // form giden_oku accepts.
  j["ileti"] = Json::parse(store::taslak_metni(g.ileti));
  for (const DurumAdi& d : DURUM_ADLARI)
    if (d.durum == g.durum) j["durum"] = d.ad;
  j["hata"] = g.hata;
  if (!g.ek_kimlikleri.empty()) {
    Json k = Json::array();
    for (const EkKimligi& e : g.ek_kimlikleri)
      k.push_back(Json{{"var", e.var},
                       {"bag", e.bag},
                       {"aygit", e.aygit},
                       {"dugum", e.dugum},
                       {"boyut", e.boyut},
                       {"zaman_ns", e.zaman_ns}});
    j["ek_kimlikleri"] = std::move(k);
  }
  return j;
}

std::optional<Giden> giden_oku(const Json& j) {
  if (!j.is_object() || !j.contains("ileti") || !j["ileti"].is_object()) return std::nullopt;
  auto ileti = store::taslak_coz(j["ileti"].dump());
  if (!ileti) return std::nullopt;
  Giden g{std::move(*ileti), GidenDurumu::bekliyor, yazi(j, "hata")};
  const std::string ad = yazi(j, "durum");
  bool bilinen = false;
  for (const DurumAdi& d : DURUM_ADLARI)
    if (ad == d.ad) {
      g.durum = d.durum;
      bilinen = true;
    }
  // A state this program does not know is not taken as "send it".
  if (!bilinen) g.durum = GidenDurumu::hata;
  if (const Json* k = uye(j, "ek_kimlikleri"); k && k->is_array()) {
    for (const Json& e : *k) {
      EkKimligi ek;
      if (e.is_object() && e.value("var", false)) {
        try {
          // at() throws on a missing number, and the whole identity then falls back to var false
          // instead of keeping some of its fields.
          ek = {true,
                e.value("bag", false),
                e.at("aygit").get<std::uint64_t>(),
                e.at("dugum").get<std::uint64_t>(),
                e.at("boyut").get<std::uint64_t>(),
                e.at("zaman_ns").get<std::int64_t>()};
        } catch (const std::exception&) {
          ek = {};
        }
      }
      g.ek_kimlikleri.push_back(ek);
    }
    // One for each attachment, or the message is refused rather than sent unchecked.
    g.ek_kimlikleri.resize(g.ileti.ekler.size());
  }
  return g;
}

}  // namespace vardelin::api
