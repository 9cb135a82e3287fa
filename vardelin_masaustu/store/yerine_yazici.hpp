// A file written piece by piece that replaces its target only once it is
// whole: the pieces go to a new file beside the target, every write and the
// close are checked, the data is synced to disk and only then renamed over
// the target. Until then, and after any failure, the target is exactly as it
// was (or still absent). For saving downloads of any size without holding
// them in memory.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vardelin::store {

// A failed save: `what()` is the Turkish reason to show, `kod` the errno.
class KayitHatasi : public std::runtime_error {
 public:
  KayitHatasi(int hata_kodu, const std::string& mesaj) : std::runtime_error(mesaj), kod(hata_kodu) {}
  int kod;
};

// The reason to show for a save that failed with errno `kod`: disk full, no
// permission, folder gone, and a general text for the rest.
std::string kayit_hatasi_mesaji(int kod);

class YerineYazici {
 public:
  // Creates the new file beside `hedef`; when `hedef` exists its
  // permissions are kept, otherwise the usual ones (0666 less the umask).
  // Throws KayitHatasi.
  explicit YerineYazici(std::filesystem::path hedef);
  ~YerineYazici();  // removes the new file unless bitir() succeeded
  YerineYazici(const YerineYazici&) = delete;
  YerineYazici& operator=(const YerineYazici&) = delete;

  void yaz(std::string_view parca);  // throws KayitHatasi
  // Syncs, closes and renames over the target, then syncs the folder.
  // Throws KayitHatasi; the target is untouched then.
  void bitir();

  const std::filesystem::path& gecici() const { return gecici_; }

 private:
  void kapat();
  std::filesystem::path hedef_, gecici_;
  int fd_ = -1;
  bool bitti_ = false;
};

}  // namespace vardelin::store
