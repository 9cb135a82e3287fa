#include "vardelin_masaustu/store/yerine_yazici.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>

namespace vardelin::store {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void hata(int kod) { throw KayitHatasi(kod, kayit_hatasi_mesaji(kod)); }

// A hidden name beside the target that no other writer picks: the
// exclusive create retries on the rare clash.
fs::path gecici_ad(const fs::path& hedef) {
  static std::atomic<unsigned> sayac{0};
  thread_local std::mt19937 uretec{std::random_device{}()};
  const std::string ek = std::to_string(sayac.fetch_add(1)) + "-" + std::to_string(uretec() & 0xffffff);
  return hedef.parent_path() / ("." + hedef.filename().string() + ".kaydediliyor-" + ek);
}

}  // namespace

std::string kayit_hatasi_mesaji(int kod) {
  switch (kod) {
    case ENOSPC:
    case EDQUOT:
      return "Diskte yer kalmadı.";
    case EFBIG:
      return "Dosya bu konuma sığmıyor.";
    case EACCES:
    case EPERM:
      return "Bu klasöre yazma iznin yok.";
    case EROFS:
      return "Bu konum salt okunur; buraya yazılamıyor.";
    case ENOENT:
    case ENOTDIR:
      return "Kaydedilecek klasör artık yok.";
    case EISDIR:
      return "Bu adda bir klasör var.";
    case ENAMETOOLONG:
      return "Dosya adı çok uzun.";
    case EIO:
      return "Diske yazılırken bir okuma/yazma hatası oldu.";
    default:
      return "Dosya yazılamadı (hata " + std::to_string(kod) + ").";
  }
}

YerineYazici::YerineYazici(fs::path hedef) : hedef_(std::move(hedef)) {
  struct stat eski {};
  const bool vardi = ::stat(hedef_.c_str(), &eski) == 0;
  if (vardi && S_ISDIR(eski.st_mode)) hata(EISDIR);
  for (int deneme = 0;; ++deneme) {
    gecici_ = gecici_ad(hedef_);
    fd_ = ::open(gecici_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    if (errno != EEXIST || deneme >= 100) hata(errno);
  }
  // A file saved over keeps who may read it.
  if (vardi) (void)::fchmod(fd_, eski.st_mode & 07777);
}

YerineYazici::~YerineYazici() {
  if (bitti_) return;
  kapat();
  ::unlink(gecici_.c_str());
}

void YerineYazici::kapat() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void YerineYazici::yaz(std::string_view parca) {
  while (!parca.empty()) {
    const ssize_t n = ::write(fd_, parca.data(), parca.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      hata(errno);
    }
    if (n == 0) hata(ENOSPC);
    parca.remove_prefix(static_cast<std::size_t>(n));
  }
}

void YerineYazici::bitir() {
  // A full disk may show only here: delayed allocation reports at the sync
  // or the close, not at the write.
  if (::fsync(fd_) != 0) hata(errno);
  const int kapanis = ::close(fd_);
  fd_ = -1;
  if (kapanis != 0) hata(errno);
  if (::rename(gecici_.c_str(), hedef_.c_str()) != 0) hata(errno);
  bitti_ = true;
  // The rename reaches the disk with the folder; the file is whole either
  // way, so a failure here is not reported.
  const fs::path klasor = hedef_.has_parent_path() ? hedef_.parent_path() : fs::path(".");
  const int kfd = ::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (kfd >= 0) {
    (void)::fsync(kfd);
    ::close(kfd);
  }
}

}  // namespace vardelin::store
