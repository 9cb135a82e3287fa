#include "vardelin_masaustu/depo/depo.hpp"

namespace vardelin::depo {

struct Depo::Baglanti {};

int SURUM() { return 0; }
std::filesystem::path depo_dizini() { return {}; }
std::string hesap_anahtari(std::string_view adres) { return std::string(adres); }
std::filesystem::path depo_yolu(const std::filesystem::path& dizin, std::string_view) { return dizin; }
std::int64_t govde_siniri(const Json&) { return GOVDE_SINIRI; }
Json liste_birlestir(const Json& eski, const Json&, std::size_t) { return eski; }
std::string katla(std::string_view metin) { return std::string(metin); }
std::string fts_sorgusu(std::string_view) { return {}; }

Depo::Depo(std::string hesap, std::filesystem::path yol, const Secenekler&)
    : hesap_(std::move(hesap)), yol_(std::move(yol)), sira_(std::make_unique<api::SiraliKuyruk>()) {}
Depo::~Depo() = default;
std::shared_ptr<Depo> Depo::ac(std::string_view hesap, const Secenekler& s) {
  return std::shared_ptr<Depo>(new Depo(std::string(hesap), {}, s));
}
void Depo::sil(std::string_view, const std::filesystem::path&) {}
bool Depo::acik() const { return false; }
bool Depo::yazamiyor() const { return false; }
void Depo::yazamayinca(std::function<void()>) {}
bool Depo::liste_yaz(std::string_view, const Json&) { return false; }
std::optional<Json> Depo::liste_oku(std::string_view) { return std::nullopt; }
bool Depo::ileti_yaz(std::string_view, const Json&) { return false; }
std::optional<Json> Depo::ileti_oku(std::string_view, const Json&) { return std::nullopt; }
std::int64_t Depo::govde_boyutu() { return 0; }
bool Depo::kayit_yaz(std::string_view, const Json&) { return false; }
std::optional<Json> Depo::kayit_oku(std::string_view) { return std::nullopt; }
std::vector<Json> Depo::ara(std::string_view, std::string_view, std::size_t) { return {}; }
std::vector<metin::Kisi> Depo::kisiler() { return {}; }
bool Depo::gonderildi(const Json&) { return false; }
std::int64_t Depo::bekleyen_ekle(const Json&) { throw DepoHatasi("Yerel depo hazır değil."); }
std::vector<std::pair<std::int64_t, Json>> Depo::bekleyenler() { return {}; }
void Depo::bekleyen_sil(std::int64_t) {}
std::int64_t Depo::giden_ekle(const Json&) { throw DepoHatasi("Yerel depo hazır değil."); }
std::vector<std::pair<std::int64_t, Json>> Depo::gidenler() { return {}; }
void Depo::giden_guncelle(std::int64_t, const Json&) {}
void Depo::giden_sil(std::int64_t) {}
void Depo::kapat_ve_sil() {}

namespace test {
void eski_surum_yap(const std::filesystem::path&, int) {}
Json ornek_ozet(std::size_t) { return Json::object(); }
Json ornek_ileti(std::size_t, std::size_t) { return Json::object(); }
void doldur(Depo&, std::string_view, std::size_t, std::size_t) {}
}  // namespace test

}  // namespace vardelin::depo
