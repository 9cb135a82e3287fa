#include "vardelin_masaustu/api/tazelik.hpp"

#include <algorithm>

#include "vardelin_masaustu/api/kayit.hpp"

namespace vardelin::api {
namespace {

constexpr std::string_view YILDIZLI = "STARRED";

}  // namespace

std::uint64_t Tazelik::basla() { return ++saat_; }

std::uint64_t Tazelik::degistir(std::string klasor, std::string anahtar, Tur tur) {
  const std::uint64_t kimlik = ++saat_;
  degisiklikler_.push_back({std::move(klasor), std::move(anahtar), tur, kimlik, SURUYOR});
  return kimlik;
}

void Tazelik::bitti(std::uint64_t degisiklik) {
  for (Degisiklik& d : degisiklikler_)
    if (d.kimlik == degisiklik && d.an == SURUYOR) d.an = son_degisiklik_ = ++saat_;
}

void Tazelik::iptal(std::uint64_t degisiklik) {
  std::erase_if(degisiklikler_, [&](const Degisiklik& d) { return d.kimlik == degisiklik; });
}

bool Tazelik::liste_geldi(const std::string& klasor, std::uint64_t baslangic,
                          std::vector<std::shared_ptr<Json>>& liste) {
  std::uint64_t& son = son_liste_[klasor];
  if (baslangic < son) return false;
  son = baslangic;
  uzerine_koy(klasor, baslangic, liste);
  // Whatever listing of this folder arrives from now on either started
  // after these changes or is dropped: they are no longer needed.
  std::erase_if(degisiklikler_, [&](const Degisiklik& d) { return d.klasor == klasor && d.an < baslangic; });
  return true;
}

bool Tazelik::gosterir(const Degisiklik& d, const std::string& klasor) {
  if (d.klasor == klasor || d.klasor == YILDIZLI) return true;
  return klasor == YILDIZLI && d.tur != Tur::arsivle;
}

void Tazelik::uzerine_koy(const std::string& klasor, std::uint64_t baslangic,
                          std::vector<std::shared_ptr<Json>>& liste) const {
  for (const Degisiklik& d : degisiklikler_) {
    if (d.an < baslangic || !gosterir(d, klasor)) continue;
    if (d.tur == Tur::kaldir || d.tur == Tur::arsivle) {
      std::erase_if(liste, [&](const std::shared_ptr<Json>& k) { return kimlik_anahtari(*k) == d.anahtar; });
      continue;
    }
    for (auto& k : liste) {
      if (!k->is_object() || kimlik_anahtari(*k) != d.anahtar) continue;
      if (d.tur == Tur::okundu || d.tur == Tur::okunmadi)
        (*k)["seen"] = d.tur == Tur::okundu;
      else
        (*k)["flagged"] = d.tur == Tur::yildizla;
    }
  }
}

bool Tazelik::istatistik_geldi(std::uint64_t baslangic) {
  if (baslangic < son_istatistik_ || baslangic < son_degisiklik_) return false;
  // A change still under way may or may not be counted yet; its answer
  // brings statistics of its own.
  for (const Degisiklik& d : degisiklikler_)
    if (d.an == SURUYOR) return false;
  son_istatistik_ = baslangic;
  return true;
}

}  // namespace vardelin::api
