/*
 * Answers connections with one fixed block of bytes, whatever the request says. The constructor
 * binds a loopback socket and starts a thread, which takes one connection at a time: it reads the
 * request, sends the bytes, and waits briefly for the client to finish. The destructor raises a
 * flag that the thread checks between connections, and then joins it.
 */
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tools/sunucu/sunucu.hpp"
#include "tools/sunucu/yardimci.hpp"

namespace vardelin::sunucu {

struct HamSunucu::Ic {
  std::string yanit;
  int dinleme = -1;
  int port = 0;
  std::atomic<bool> duruyor{false};
  std::thread dongu;

  // Reads the request head and the body it announces, so that closing after
  // the answer does not turn into a reset because of unread bytes.
  static void istegi_oku(int fd) {
    std::string okunan;
    char tampon[4096];
    // npos stands for "head not complete yet" and keeps the loop going until the real length is
    // known.
    std::size_t beklenen = std::string::npos;
    while (okunan.size() < beklenen) {
      pollfd p{fd, POLLIN, 0};
      // Two seconds of silence end the reading; the caller sends the answer all the same.
      if (poll(&p, 1, 2000) <= 0) return;
      ssize_t n = recv(fd, tampon, sizeof tampon, 0);
      if (n <= 0) return;
      okunan.append(tampon, static_cast<std::size_t>(n));
      if (beklenen == std::string::npos) {
        auto son = okunan.find("\r\n\r\n");
        if (son == std::string::npos) continue;
        std::size_t uzunluk = 0;
        std::string kucuk = kucuk_ascii(okunan.substr(0, son));
        // Lower case makes the header name match in any spelling. 17 is the length of
        // "\r\ncontent-length:", and strtoul skips the blank after it.
        if (auto p2 = kucuk.find("\r\ncontent-length:"); p2 != std::string::npos)
          uzunluk = std::strtoul(kucuk.c_str() + p2 + 17, nullptr, 10);
        // With a head of 100 bytes and a length of 5, reading goes on to byte 109: head, four
        // bytes of blank line, body.
        beklenen = son + 4 + uzunluk;
      }
    }
  }

  void calis() {
    while (!duruyor) {
      pollfd p{dinleme, POLLIN, 0};
      // The short timeout lets the loop notice duruyor even when nobody connects.
      if (poll(&p, 1, 50) <= 0) continue;
      int fd = accept(dinleme, nullptr, nullptr);
      if (fd < 0) continue;
      istegi_oku(fd);
      std::size_t yazilan = 0;
      while (yazilan < yanit.size()) {
        // MSG_NOSIGNAL turns a client that has gone into an error return instead of a SIGPIPE that
        // would end the process.
        ssize_t n = send(fd, yanit.data() + yazilan, yanit.size() - yazilan, MSG_NOSIGNAL);
        if (n <= 0) break;
        yazilan += static_cast<std::size_t>(n);
      }
      shutdown(fd, SHUT_WR);
      // Lets the client read everything before the socket goes away.
      char c;
      pollfd q{fd, POLLIN, 0};
      while (poll(&q, 1, 1000) > 0 && recv(fd, &c, 1, 0) > 0) {
      }
      close(fd);
    }
  }
};

HamSunucu::HamSunucu(std::string yanit) : ic_(std::make_unique<Ic>()) {
  ic_->yanit = std::move(yanit);
  ic_->dinleme = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // The port stays 0 from the initialisation, so the system picks a free one and getsockname reads
  // it back.
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t u = sizeof a;
  if (ic_->dinleme < 0 || bind(ic_->dinleme, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(ic_->dinleme, 16) != 0 || getsockname(ic_->dinleme, reinterpret_cast<sockaddr*>(&a), &u) != 0) {
    if (ic_->dinleme >= 0) close(ic_->dinleme);
    throw std::runtime_error("ham sunucu baslatilamadi");
  }
  ic_->port = ntohs(a.sin_port);
  // Started last, because calis uses the listening socket and the answer set above.
  ic_->dongu = std::thread([ic = ic_.get()] { ic->calis(); });
}

HamSunucu::~HamSunucu() {
  ic_->duruyor = true;
  // Joined before the close, so the thread never polls a descriptor that is closed or already
  // reused.
  ic_->dongu.join();
  close(ic_->dinleme);
}

int HamSunucu::port() const { return ic_->port; }

std::string HamSunucu::adres() const { return "http://127.0.0.1:" + std::to_string(ic_->port); }

}  // namespace vardelin::sunucu
