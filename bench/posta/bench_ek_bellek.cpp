// Resident memory of the client while it saves a 1 GiB attachment, against
// the same window idle just before, in the same run. The stand-in makes the
// attachment as it sends it, so the figure is the client's alone. The peak
// is the kernel's high-water mark (VmHWM), reset before the save. Prints the
// ratio; asserts nothing.
#include <adwaita.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/posta/dongu.hpp"
#include "vardelin_masaustu/app/bellek.hpp"
#include "vardelin_masaustu/gobj.hpp"

using namespace vardelin;

namespace {

constexpr std::uint64_t BOYUT = std::uint64_t{1} << 30;

// The highest resident size since the last reset, in MB; 0 when unknown.
double tepe_mb() {
  std::ifstream durum("/proc/self/status");
  std::string satir;
  while (std::getline(durum, satir))
    if (satir.rfind("VmHWM:", 0) == 0) return std::stod(satir.substr(6)) / 1024.0;
  return 0;
}

bool tepeyi_sifirla() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
  return static_cast<bool>(f.flush());
}

}  // namespace

int main() {
  app::yigin_ayari();  // as the program's main sets it
  g_setenv("GSK_RENDERER", "cairo", FALSE);
  gtk_init();
  adw_init();
  sunucu::Sunucu s;
  s.baslat();
  PostaSayfasi* p = bench::posta_sayfasi_ac(s, std::chrono::milliseconds(60000));
  if (!p) return std::fprintf(stderr, "the mailbox did not come up\n"), 1;

  // On the disk beside the benchmark, not in a memory file system.
  std::error_code e;
  const std::filesystem::path hedef = std::filesystem::read_symlink("/proc/self/exe", e).parent_path() / "bench-ek.bin";
  std::filesystem::remove(hedef, e);
  bench::dondur(500);
  const double bos = bench::yerlesik_mb();
  const bool tepe_var = tepeyi_sifirla();

  s.uretilen({.tekrar = "Vardelin ek baytlari 0123456789\n", .boyut = BOYUT});
  auto dosya = gobj::Ref<GFile>::al(g_file_new_for_path(hedef.c_str()));
  double en_cok = 0;
  posta::ek_yaz(p, "INBOX", 1040, 2, dosya.get());
  const bool bitti = bench::bekle(
      [&] {
        en_cok = std::max(en_cok, bench::yerlesik_mb());
        return gtk_widget_get_first_child(GTK_WIDGET(posta::okuma_kayit_cubuklari(p))) == nullptr;
      },
      600000);
  const std::uintmax_t yazilan = std::filesystem::file_size(hedef, e);
  std::filesystem::remove(hedef, e);
  if (!bitti || yazilan != BOYUT)
    return std::fprintf(stderr, "the save did not end whole (%ju bytes)\n", static_cast<std::uintmax_t>(yazilan)), 1;
  const double tepe = tepe_var && tepe_mb() > 0 ? tepe_mb() : en_cok;
  std::printf(
      "resident memory while saving a 1 GiB attachment %.1f MB (peak), idle window %.1f MB: ratio %.3f (goal <= "
      "1.25)\n",
      tepe, bos, tepe / bos);
  s.durdur();
  return 0;
}
