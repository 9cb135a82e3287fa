// Saving a download beside its target: the target changes only once the new
// file is whole and on disk, and each failure is said in Turkish.
#include "vardelin_masaustu/store/yerine_yazici.hpp"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/store/ortak.hpp"

namespace vardelin::store::deneme {
namespace {

std::vector<std::string> adlar(const fs::path& k) {
  std::vector<std::string> v;
  for (const auto& g : fs::directory_iterator(k)) v.push_back(g.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

TEST(KayitHatasi, TurkceNeden) {
  const struct {
    int kod;
    const char* mesaj;
  } durumlar[] = {
      {ENOSPC, "Diskte yer kalmadı."},
      {EDQUOT, "Diskte yer kalmadı."},
      {EFBIG, "Dosya bu konuma sığmıyor."},
      {EACCES, "Bu klasöre yazma iznin yok."},
      {EPERM, "Bu klasöre yazma iznin yok."},
      {EROFS, "Bu konum salt okunur; buraya yazılamıyor."},
      {ENOENT, "Kaydedilecek klasör artık yok."},
      {ENOTDIR, "Kaydedilecek klasör artık yok."},
      {EISDIR, "Bu adda bir klasör var."},
      {EXDEV, "Dosya yazılamadı (hata 18)."},
  };
  for (const auto& d : durumlar) EXPECT_EQ(kayit_hatasi_mesaji(d.kod), d.mesaj) << d.kod;
}

class YerineYaziciTesti : public testing::Test {
 protected:
  void SetUp() override { kok_ = gecici_klasor(); }
  void TearDown() override { fs::remove_all(kok_); }
  fs::path kok_;
};

TEST_F(YerineYaziciTesti, BitinceYerineGecerIzniKorur) {
  const fs::path hedef = kok_ / "ek.bin";
  yaz(hedef, "eski");
  fs::permissions(hedef, fs::perms(0640));
  {
    YerineYazici y(hedef);
    y.yaz("yeni ");
    EXPECT_EQ(*oku(hedef), "eski") << "nothing changes before the end";
    y.yaz("icerik");
    y.bitir();
  }
  EXPECT_EQ(*oku(hedef), "yeni icerik");
  EXPECT_EQ(izinler(hedef), 0640u);
  EXPECT_EQ(adlar(kok_), std::vector<std::string>{"ek.bin"});
  // A new file, with the usual permissions.
  const mode_t eski = ::umask(022);
  {
    YerineYazici y(kok_ / "yeni.bin");
    y.yaz("x");
    y.bitir();
  }
  ::umask(eski);
  EXPECT_EQ(izinler(kok_ / "yeni.bin"), 0644u);
}

// Given up half way (a stop, a failed download) or failing on a write: the
// target is as it was, or still absent, and nothing is left beside it.
TEST_F(YerineYaziciTesti, YaridaKalanHedefeDokunmaz) {
  const fs::path hedef = kok_ / "ek.bin";
  yaz(hedef, "eski ve sağlam");
  { YerineYazici(hedef).yaz("yarım"); }
  { YerineYazici(kok_ / "hic.bin").yaz("yarım"); }
  EXPECT_EQ(*oku(hedef), "eski ve sağlam");
  EXPECT_EQ(adlar(kok_), std::vector<std::string>{"ek.bin"});

  // The file size limit stands in for a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit eski{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &eski), 0);
  rlimit dar = eski;
  dar.rlim_cur = 1 << 16;
  std::optional<KayitHatasi> hata;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &dar), 0);
  try {
    YerineYazici y(hedef);
    const std::string parca(1 << 15, 'x');
    for (int i = 0; i < 8; ++i) y.yaz(parca);
    y.bitir();
  } catch (const KayitHatasi& e) {
    hata = e;
  }
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &eski), 0);
  ASSERT_TRUE(hata.has_value());
  EXPECT_EQ(hata->kod, EFBIG);
  EXPECT_STREQ(hata->what(), "Dosya bu konuma sığmıyor.");
  EXPECT_EQ(*oku(hedef), "eski ve sağlam");
  EXPECT_EQ(adlar(kok_), std::vector<std::string>{"ek.bin"});
}

// A real full disk: a file system of 1 MiB of its own, in a mount namespace
// of a child process (where that is not allowed, the test is skipped).
TEST_F(YerineYaziciTesti, DoluDiskteHedefKalir) {
  const fs::path kucuk = kok_ / "kucuk";
  fs::create_directory(kucuk);
  const pid_t cocuk = ::fork();
  ASSERT_GE(cocuk, 0);
  if (cocuk == 0) {
    // The mount must stay in the child's namespace: everything is made
    // private first. Inside a chroot "/" is no mount point (EINVAL); the
    // build environment's own namespace is private already.
    if (::unshare(CLONE_NEWNS) != 0) ::_exit(77);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 && errno != EINVAL) ::_exit(77);
    if (::mount("tmpfs", kucuk.c_str(), "tmpfs", 0, "size=1m") != 0) ::_exit(77);
    const fs::path hedef = kucuk / "ek.bin";
    { std::ofstream(hedef) << "eski ve sağlam"; }
    int sonuc = 1;
    try {
      YerineYazici y(hedef);
      const std::string parca(1 << 16, 'x');
      for (int i = 0; i < 64; ++i) y.yaz(parca);  // 4 MiB
      y.bitir();
    } catch (const KayitHatasi& e) {
      std::ifstream g(hedef);
      const std::string kalan((std::istreambuf_iterator<char>(g)), {});
      std::size_t adet = 0;
      for (auto it = fs::directory_iterator(kucuk); it != fs::directory_iterator(); ++it) ++adet;
      sonuc =
          e.kod == ENOSPC && std::string(e.what()) == "Diskte yer kalmadı." && kalan == "eski ve sağlam" && adet == 1
              ? 0
              : 2;
    }
    ::_exit(sonuc);
  }
  int durum = 0;
  ASSERT_EQ(::waitpid(cocuk, &durum, 0), cocuk);
  ASSERT_TRUE(WIFEXITED(durum));
  if (WEXITSTATUS(durum) == 77) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WEXITSTATUS(durum), 0) << "1: no failure; 2: wrong failure, or the target or the folder changed";
}

TEST_F(YerineYaziciTesti, OlmayanKlasorVeKlasorHedef) {
  try {
    YerineYazici y(kok_ / "gitti" / "ek.bin");
    ADD_FAILURE();
  } catch (const KayitHatasi& e) {
    EXPECT_EQ(e.kod, ENOENT);
  }
  fs::create_directory(kok_ / "klasor");
  try {
    YerineYazici y(kok_ / "klasor");
    ADD_FAILURE();
  } catch (const KayitHatasi& e) {
    EXPECT_STREQ(e.what(), "Bu adda bir klasör var.");
  }
  EXPECT_EQ(adlar(kok_), std::vector<std::string>{"klasor"});
}

}  // namespace
}  // namespace vardelin::store::deneme
