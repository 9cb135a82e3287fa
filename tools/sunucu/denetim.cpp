/*
 * Steers a running service by text: bytes from standard input are cut into lines, each line runs
 * as one command on the Sunucu, and one JSON line goes back. The small readers take their words
 * left to right from one shared stream and throw when a word is missing. denetim_komutu turns such
 * an error into an answer, so a bad command does not end the loop.
 */
#include "tools/sunucu/denetim.hpp"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace vardelin::sunucu {

namespace {

// Text after the digits stays in the stream; a negative number, a missing one or one too large for
// long long throws.
long long sayi(std::istringstream& g, const char* ne) {
  long long n = 0;
  if (!(g >> n) || n < 0) throw std::invalid_argument(std::string(ne) + " bekleniyor");
  return n;
}

std::chrono::milliseconds ms(std::istringstream& g) { return std::chrono::milliseconds(sayi(g, "bir sure (ms)")); }

std::string kelime(std::istringstream& g, const char* ne) {
  std::string k;
  if (!(g >> k)) throw std::invalid_argument(std::string(ne) + " bekleniyor");
  return k;
}

// Takes the rest of the line with its inner blanks, so a JSON text or a body may hold spaces;
// empty when nothing is left.
std::string kalan(std::istringstream& g) {
  std::string k;
  std::getline(g >> std::ws, k);
  return k;
}

Json calistir(Sunucu& s, const std::string& satir) {
  std::istringstream g(satir);
  const std::string komut = kelime(g, "komut");
  if (komut == "istekler") {
    Json j = Json::array();
    for (const Istek& i : s.istekler()) j.push_back({{"yontem", i.yontem}, {"hedef", i.hedef}, {"govde", i.govde}});
    return j;
  }
  if (komut == "istekleri-sil") {
    s.istekleri_sil();
    return true;
  }
  if (komut == "kutu") return s.kutu(kelime(g, "eposta"));
  if (komut == "yeni-posta") {
    const std::string eposta = kelime(g, "eposta");
    return s.yeni_posta(eposta, Json::parse(kalan(g)));
  }
  if (komut == "yenileme") return {{"token", s.yenileme_tokeni(kelime(g, "eposta"))}};
  if (komut == "yarim-kalanlar") return s.yarim_istek_sayisi();
  if (komut == "bekleyenler") return s.bekleyen_sayisi();
  if (komut == "gecikme")
    s.gecikme(ms(g));
  else if (komut == "ag-gecikmesi")
    s.ag_gecikmesi(ms(g));
  else if (komut == "gec-gonder")
    s.gec_gonder(ms(g));
  else if (komut == "takil")
    s.takil();
  else if (komut == "sifirla") {
    // The delay is optional: if only blanks are left it is 0 ms, while `sifirla 50` gives 50 ms.
    g >> std::ws;
    s.sifirla(g.eof() ? std::chrono::milliseconds(0) : ms(g));
  } else if (komut == "yetkisiz")
    s.yetkisiz(static_cast<int>(sayi(g, "bir sayi")));
  else if (komut == "json-olmayan")
    s.json_olmayan();
  else if (komut == "yavas-oku")
    s.yavas_oku(ms(g));
  else if (komut == "yarida-dur")
    s.yarida_dur(ms(g));
  else if (komut == "isleyip-sifirla")
    s.isleyip_sifirla();
  else if (komut == "arizalari-sil")
    s.arizalari_sil();
  else if (komut == "birak")
    s.birak();
  else if (komut == "cevap") {
    const int status = static_cast<int>(sayi(g, "bir durum kodu"));
    s.cevap(status, kalan(g));
  } else
    throw std::invalid_argument("bilinmeyen komut: " + komut);
  return true;
}

}  // namespace

std::string denetim_komutu(Sunucu& s, const std::string& satir) {
  try {
    // Bytes that are not UTF-8 are replaced, since a strict dump would throw on them. Line ends
    // inside texts come out escaped, which keeps the answer on one line.
    return Json{{"tamam", calistir(s, satir)}}.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception& e) {
    return Json{{"hata", e.what()}}.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

// The signals must be blocked already, or they would act on the process instead of showing up on
// the descriptor.
void denetim_dongusu(Sunucu& s, const sigset_t& sinyaller) {
  const int sfd = signalfd(-1, &sinyaller, SFD_CLOEXEC);
  if (sfd < 0) throw std::runtime_error("signalfd acilamadi");
  std::string tampon;
  char parca[4096];
  for (;;) {
    pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {sfd, POLLIN, 0}};
    if (poll(p, 2, -1) < 0) continue;
    if (p[1].revents) break;
    if (!p[0].revents) continue;
    const ssize_t n = read(STDIN_FILENO, parca, sizeof parca);
    if (n <= 0) break;  // the controlling test has gone
    // One read may hold half a line or several, so an unfinished end waits in tampon for the next
    // read.
    tampon.append(parca, static_cast<std::size_t>(n));
    for (auto son = tampon.find('\n'); son != std::string::npos; son = tampon.find('\n')) {
      const std::string satir = tampon.substr(0, son);
      tampon.erase(0, son + 1);
      if (satir.find_first_not_of(" \t\r") == std::string::npos) continue;
      // The flush matters: a test waiting on a pipe would otherwise not see the answer yet.
      std::cout << denetim_komutu(s, satir) << std::endl;
    }
  }
  close(sfd);
}

}  // namespace vardelin::sunucu
