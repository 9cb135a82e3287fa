// vardelin-sunucu: the stand-in mail service as a program, for ./dev run and
// for trying the client by hand.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/sunucu/denetim.hpp"
#include "tools/sunucu/sunucu.hpp"
#include "vardelin_masaustu/paket.hpp"

namespace {

constexpr std::string_view KULLANIM =
    "kullanım: vardelin-sunucu [--port N] [--veri DOSYA] [--tls SERTIFIKA ANAHTAR]\n"
    "                          [--erisim-omru SN] [--recaptcha METIN] [--yenileme EPOSTA:DOSYA]\n"
    "                          [--yeni-posta SN] [--gecikme MS] [--denetim]\n";

// Writes the token with no line end into a file only its owner may read.
bool token_yaz(const std::string& yol, const std::string& token) {
  // The mode counts when the file is created; a file already there keeps its old permissions and
  // is emptied.
  int fd = open(yol.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // fchmod narrows a file that existed with wider permissions, and it runs before write so that
  // the token never sits in a readable file. A short write counts as failure.
  bool tamam = fchmod(fd, 0600) == 0 && write(fd, token.data(), token.size()) == static_cast<ssize_t>(token.size());
  // close stands first in the condition so that it runs even when tamam is false; an error it
  // reports also fails the call.
  return close(fd) == 0 && tamam;
}

// The demo mailbox the program uses without --veri: the copy the build puts
// beside it. A program copied elsewhere has none and says which option
// gives one, rather than naming a path of the tree it was built in.
std::string demo_verisi() {
  namespace fs = std::filesystem;
  std::error_code e;
  const fs::path yol = fs::read_symlink("/proc/self/exe", e).parent_path() / "demo_posta.json";
  if (e || !fs::is_regular_file(yol, e))
    throw std::runtime_error(
        "örnek posta kutusu bulunamadı (programın yanında demo_posta.json yok); "
        "--veri DOSYA seçeneğiyle bir posta kutusu dosyası ver");
  return yol.string();
}

}  // namespace

int main(int argc, char** argv) {
  vardelin::sunucu::Ayarlar ayar;
  int port = 8080;
  std::string yenileme;
  int yeni_posta_sn = 0;
  int gecikme_ms = 0;
  bool denetim = false;
  try {
    for (int i = 1; i < argc; ++i) {
      std::string_view a = argv[i];
      auto deger = [&]() -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(std::string(a) + " bir değer ister");
        return argv[++i];
      };
      if (a == "--port")
        port = std::stoi(deger());
      else if (a == "--veri")
        ayar.veri_dosyasi = deger();
      else if (a == "--tls") {
        ayar.sertifika = deger();
        ayar.anahtar = deger();
      } else if (a == "--erisim-omru")
        ayar.erisim_omru_sn = std::stoi(deger());
      else if (a == "--recaptcha")
        ayar.recaptcha = deger();
      else if (a == "--yenileme")
        yenileme = deger();
      else if (a == "--yeni-posta")
        yeni_posta_sn = std::stoi(deger());
      else if (a == "--gecikme")
        gecikme_ms = std::stoi(deger());
      else if (a == "--denetim")
        denetim = true;
      else if (a == "--help" || a == "-h") {
        std::cout << KULLANIM;
        return 0;
      } else
        throw std::invalid_argument("bilinmeyen seçenek: " + std::string(a));
    }
  } catch (const std::exception& e) {
    std::cerr << "vardelin-sunucu: " << e.what() << "\n" << KULLANIM;
    return 2;
  }

  // Blocked before any thread starts, so only sigwait below receives them.
  sigset_t sinyaller;
  sigemptyset(&sinyaller);
  sigaddset(&sinyaller, SIGTERM);
  sigaddset(&sinyaller, SIGINT);
  pthread_sigmask(SIG_BLOCK, &sinyaller, nullptr);

  try {
    if (ayar.veri_dosyasi.empty()) ayar.veri_dosyasi = demo_verisi();
    vardelin::sunucu::Sunucu sunucu(ayar);
    if (!yenileme.empty()) {
      auto ayrac = yenileme.find(':');
      if (ayrac == std::string::npos) throw std::invalid_argument("--yenileme EPOSTA:DOSYA bekler");
      std::string yol = yenileme.substr(ayrac + 1);
      if (!token_yaz(yol, sunucu.yenileme_tokeni(yenileme.substr(0, ayrac))))
        throw std::runtime_error("token yazılamadı: " + yol);
    }
    sunucu.ag_gecikmesi(std::chrono::milliseconds(gecikme_ms));
    sunucu.baslat(port);
    std::cout << "dinliyor " << sunucu.adres() << std::endl;
    if (denetim) {
      vardelin::sunucu::denetim_dongusu(sunucu, sinyaller);
    } else if (yeni_posta_sn > 0) {
      // New mail for the demo account every so often, to try the refresh
      // and the notification by hand.
      const std::string demo = "demo@" + std::string(vardelin::POSTA_ALANI);
      const timespec aralik{yeni_posta_sn, 0};
      for (int n = 1;; ++n) {
        if (sigtimedwait(&sinyaller, nullptr, &aralik) >= 0 || errno != EAGAIN) break;
        sunucu.yeni_posta(demo, {{"from", "Vardelin Haber <haber@ornek.example>"},
                                 {"to", demo},
                                 {"subject", "Günün haberleri #" + std::to_string(n)},
                                 {"seen", false},
                                 {"flagged", false},
                                 {"body", "Merhaba,\n\nBugünün özetini ekte bulabilirsin.\n"}});
      }
    } else {
      int sinyal = 0;
      sigwait(&sinyaller, &sinyal);
    }
    sunucu.durdur();
  } catch (const std::exception& e) {
    std::cerr << "vardelin-sunucu: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
