// Decoding of answers and the translation of the service's errors.
#include <map>
#include <stdexcept>
#include <string>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::api {
namespace {

// Exact, case-sensitive match of the whole detail text.
const std::map<std::string, std::string, std::less<>>& HATA_CEVIRI() {
  static const std::map<std::string, std::string, std::less<>> tablo{
      {"Gecersiz bilgiler", "E-posta adresi ya da şifre hatalı."},
      {"Gecerli bir alici girin", "Geçerli bir alıcı adresi yaz."},
      {"Posta kutunuz henuz etkin degil", "Posta kutun henüz etkinleştirilmedi."},
      {"Posta kutunuz etkin degil", "Posta kutun henüz etkinleştirilmedi."},
      {"Mesaj bulunamadi", "Mesaj bulunamadı; silinmiş ya da taşınmış olabilir."},
      {"Ek bulunamadi", "Ek bulunamadı."},
  };
  return tablo;
}

std::string _http_message(int status) {
  switch (status) {
    case 401: return std::string(OTURUM_BITTI);
    case 403: return "Bu işlem için iznin yok.";
    case 404: return "Aradığın şey bulunamadı.";
    case 413: return "Ekler çok büyük.";
    case 429: return "Çok fazla deneme yaptın. Biraz bekleyip tekrar dene.";
    case 502: return "Posta sunucusuna ulaşılamadı. Biraz sonra tekrar dene.";
    default: return "Bir şeyler ters gitti, birazdan tekrar dene.";
  }
}

// Full Unicode lower case, so that "KAMA" and the Kelvin sign's "K" match too.
bool kama_ile_basliyor(std::string_view detay) { return metin::kucuk(detay).starts_with("kama"); }

std::string detay_mesaji(const Json& detay) {
  if (detay.is_array()) return "Gönderilen bilgilerde eksik var.";
  if (!detay.is_string()) return {};
  const auto& d = detay.get_ref<const std::string&>();
  if (kama_ile_basliyor(d)) return "Mesaj güvenlik denetiminden geçmedi ve gönderilmedi.";
  const auto& tablo = HATA_CEVIRI();
  if (auto it = tablo.find(d); it != tablo.end()) return it->second;
  return d;
}

}  // namespace

Json Api::_coz(int status, std::string_view raw) {
  // Any top-level value; an empty body or one that is not JSON (nor even
  // valid text) reads as an empty mapping.
  Json deger = raw.empty() ? Json::object() : Json::parse(raw.begin(), raw.end(), nullptr, false);
  if (deger.is_discarded()) deger = Json::object();
  if (status >= 200 && status < 300) return deger;
  // The client follows no redirect: what a 3xx (or any status it does not
  // know) carries is not the answer asked for, and reading it as one would
  // show an empty record or write an empty file.
  if (status < 400)
    throw ApiError(
        "Sunucudan beklenmeyen bir yanıt geldi (HTTP " + std::to_string(status) + "). Biraz sonra tekrar dene.", status,
        deger.is_object() ? std::move(deger) : Json::object());

  std::string mesaj;
  if (deger.is_object()) {
    if (auto it = deger.find("detail"); it != deger.end()) mesaj = detay_mesaji(*it);
  }
  if (mesaj.empty()) mesaj = _http_message(status);
  throw ApiError(mesaj, status, deger.is_object() ? std::move(deger) : Json::object());
}

Json liste_coz(std::string_view govde, std::string_view uye, bool dizi_de) {
  static constexpr const char* OKUNAMADI = "Sunucudan gelen liste okunamadı. Biraz sonra tekrar dene.";
  if (govde.empty()) return Json::array();
  Json deger = Json::parse(govde.begin(), govde.end(), nullptr, false);
  if (deger.is_discarded()) throw std::runtime_error(OKUNAMADI);
  if (deger.is_array() && dizi_de) return deger;
  if (!deger.is_object()) throw std::runtime_error(OKUNAMADI);
  auto it = deger.find(uye);
  if (it == deger.end() || it->is_null()) return Json::array();
  if (!it->is_array()) throw std::runtime_error(OKUNAMADI);
  return std::move(*it);
}

}  // namespace vardelin::api
