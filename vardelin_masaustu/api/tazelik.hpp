// Which answers of the mailbox may still be shown. Several listings of a
// folder, and several statistics requests, can be under way at once (the
// timer, F5, a folder switch back), while the user deletes, archives, reads
// and stars. Every start of a request and every change the user makes takes
// the next tick of one clock; an answer is judged by the tick it started at.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::api {

class Tazelik {
 public:
  // `arsivle` takes the message out of its folder as `kaldir` does, but it
  // stays starred (the starred view covers the archive).
  enum class Tur { kaldir, arsivle, okundu, okunmadi, yildizla, yildiz_kaldir };

  // A listing or statistics request starts now: its tick.
  std::uint64_t basla();

  // The user changed message `anahtar` (kimlik_anahtari) of `klasor`. While
  // the change's request runs it is laid over every listing; `bitti` dates
  // it to the moment its answer came.
  std::uint64_t degistir(std::string klasor, std::string anahtar, Tur tur);
  void bitti(std::uint64_t degisiklik);
  // A change taken back before its request went: no listing shows it any more.
  void iptal(std::uint64_t degisiklik);
  // A change whose request already answered.
  void oldu(std::string klasor, std::string anahtar, Tur tur) {
    bitti(degistir(std::move(klasor), std::move(anahtar), tur));
  }

  // A change shows in the listings that hold its message: its folder's, and
  // the starred view's, which lists messages of every folder under their own
  // ids (so a change made there shows in the message's folder too).
  //
  // A listing (or search) of `klasor` that started at `baslangic` arrived.
  // False when a listing of that folder started later was already shown: the
  // answer is dropped. Otherwise it becomes the one shown, and the changes
  // made since it started are laid over `liste`.
  bool liste_geldi(const std::string& klasor, std::uint64_t baslangic, std::vector<std::shared_ptr<Json>>& liste);

  // A listing that started at `baslangic` and was shown before (kept from
  // its answer) is shown again: the changes made since are laid over it,
  // and nothing is judged or recorded.
  void uzerine_koy(const std::string& klasor, std::uint64_t baslangic, std::vector<std::shared_ptr<Json>>& liste) const;

  // Statistics that started at `baslangic` arrived: shown only when no later
  // ones were, no change was made since they started and none is under way.
  bool istatistik_geldi(std::uint64_t baslangic);

 private:
  struct Degisiklik {
    std::string klasor, anahtar;
    Tur tur;
    std::uint64_t kimlik;
    std::uint64_t an;  // SURUYOR while its request runs
  };
  static constexpr std::uint64_t SURUYOR = UINT64_MAX;
  static bool gosterir(const Degisiklik& d, const std::string& klasor);

  std::uint64_t saat_ = 0;
  std::uint64_t son_degisiklik_ = 0;
  std::uint64_t son_istatistik_ = 0;
  std::map<std::string, std::uint64_t> son_liste_;
  std::vector<Degisiklik> degisiklikler_;
};

}  // namespace vardelin::api
