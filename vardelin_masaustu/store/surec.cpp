/*
 * Starts a child process with three pipes, feeds `girdi` to its standard input while collecting
 * its standard output and error, then waits for its exit, all under one deadline. A single poll
 * loop serves the pipes together, so a full pipe in one direction cannot stall the other.
 * surec_calistir relies on destructors for its clean-up: Uc closes descriptors, SigpipeTutucu
 * restores the signal mask, and Cocuk kills and reaps, so a throw while the child runs also ends
 * it.
 */
#include "vardelin_masaustu/store/surec.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace vardelin::store {
namespace {

using Saat = std::chrono::steady_clock;

// Owns one pipe end. Copying is deleted because two owners would close the same number twice, the
// second time perhaps a descriptor that another thread has just opened.
struct Uc {
  int fd = -1;
  Uc() = default;
  Uc(const Uc&) = delete;
  Uc& operator=(const Uc&) = delete;
  ~Uc() { kapat(); }
  void kapat() {
    if (fd >= 0) ::close(fd);
    // With -1 a second call does nothing, and the poll loop sees that this end is finished.
    fd = -1;
  }
};

// Both ends close on exec; the child gets its copies through dup2 alone, so
// no other child started meanwhile by another thread inherits them.
void boru_ac(Uc& oku, Uc& yaz) {
  int uclar[2];
#ifdef __linux__
  if (::pipe2(uclar, O_CLOEXEC) != 0) throw SurecHatasi(std::string("boru açılamadı: ") + std::strerror(errno));
#else
  if (::pipe(uclar) != 0) throw SurecHatasi(std::string("boru açılamadı: ") + std::strerror(errno));
  ::fcntl(uclar[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(uclar[1], F_SETFD, FD_CLOEXEC);
#endif
  oku.fd = uclar[0];
  yaz.fd = uclar[1];
}

void bloklamasin(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Writing to a child that has stopped reading raises SIGPIPE; it is held
// back in this thread during the run and a signal it caused is consumed, so
// the process's own handling of SIGPIPE is left alone.
class SigpipeTutucu {
 public:
  SigpipeTutucu() {
    sigemptyset(&kume_);
    sigaddset(&kume_, SIGPIPE);
    sigset_t bekleyen;
    sigpending(&bekleyen);
    // A SIGPIPE pending before the run was not caused by it, so the destructor leaves such a
    // signal pending.
    onceden_bekliyordu_ = sigismember(&bekleyen, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &kume_, &eski_);
  }
  ~SigpipeTutucu() {
    sigset_t bekleyen;
    sigpending(&bekleyen);
    if (!onceden_bekliyordu_ && sigismember(&bekleyen, SIGPIPE) == 1) {
      int sinyal = 0;
      // Consumed while still blocked: restoring the old mask first would deliver it, and the
      // default action of SIGPIPE ends the process.
      sigwait(&kume_, &sinyal);
    }
    pthread_sigmask(SIG_SETMASK, &eski_, nullptr);
  }
  SigpipeTutucu(const SigpipeTutucu&) = delete;
  SigpipeTutucu& operator=(const SigpipeTutucu&) = delete;

 private:
  sigset_t kume_{}, eski_{};
  bool onceden_bekliyordu_ = false;
};

// Kills the child's process group and reaps the child unless it was reaped.
struct Cocuk {
  pid_t pid = -1;
  bool bitti = false;
  int durum = 0;
  ~Cocuk() {
    // Once the child is reaped its number may be given to another process, so neither kill nor
    // waitpid may use it again.
    if (pid > 0 && !bitti) {
      ::kill(-pid, SIGKILL);
      while (::waitpid(pid, &durum, 0) < 0 && errno == EINTR) {
      }
    }
  }
  bool bitti_mi() {
    // With WNOHANG waitpid gives 0 while the child runs. After it has given the pid it is not
    // called again, and `durum` keeps the raw status.
    if (!bitti && ::waitpid(pid, &durum, WNOHANG) == pid) bitti = true;
    return bitti;
  }
};

int kalan_ms(Saat::time_point son) {
  // Rounded up, so 0.3 ms left gives 1 and 0 means that the deadline has come. Rounding down would
  // report a time-out early.
  const auto kalan = std::chrono::ceil<std::chrono::milliseconds>(son - Saat::now()).count();
  return kalan < 0 ? 0 : static_cast<int>(kalan);
}

}  // namespace

SurecSonucu surec_calistir(const std::vector<std::string>& argumanlar, const std::string& girdi,
                           std::chrono::milliseconds sure) {
  if (argumanlar.empty()) throw SurecHatasi("çalıştırılacak program yok");
  // Fixed before the start and shared by the poll loop and the wait for the exit, so neither gets
  // a fresh `sure` of its own.
  const auto son = Saat::now() + sure;

  Uc giris_oku, giris_yaz, cikis_oku, cikis_yaz, hata_oku, hata_yaz;
  boru_ac(giris_oku, giris_yaz);
  boru_ac(cikis_oku, cikis_yaz);
  boru_ac(hata_oku, hata_yaz);

  posix_spawn_file_actions_t eylemler;
  posix_spawn_file_actions_init(&eylemler);
  posix_spawn_file_actions_adddup2(&eylemler, giris_oku.fd, 0);
  posix_spawn_file_actions_adddup2(&eylemler, cikis_yaz.fd, 1);
  posix_spawn_file_actions_adddup2(&eylemler, hata_yaz.fd, 2);

  // Its own process group, so that a time-out stops what it started too;
  // default SIGPIPE and no blocked signals whatever this process set up.
  posix_spawnattr_t nitelik;
  posix_spawnattr_init(&nitelik);
  posix_spawnattr_setflags(&nitelik, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&nitelik, 0);
  sigset_t bos, varsayilan;
  sigemptyset(&bos);
  sigemptyset(&varsayilan);
  sigaddset(&varsayilan, SIGPIPE);
  posix_spawnattr_setsigmask(&nitelik, &bos);
  posix_spawnattr_setsigdefault(&nitelik, &varsayilan);

  std::vector<char*> argv;
  for (const auto& a : argumanlar) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  Cocuk cocuk;
  const int sonuc = ::posix_spawnp(&cocuk.pid, argv[0], &eylemler, &nitelik, argv.data(), environ);
  posix_spawn_file_actions_destroy(&eylemler);
  posix_spawnattr_destroy(&nitelik);
  if (sonuc != 0) {
    // After a failed start the pid's value is unspecified; -1 keeps the destructor of Cocuk from
    // signalling a stranger.
    cocuk.pid = -1;
    throw SurecHatasi(argumanlar[0] + " çalıştırılamadı: " + std::strerror(sonuc));
  }
  // The child has its own copies now. If this process kept the write ends open, the reads below
  // would not see the end of the output.
  giris_oku.kapat();
  cikis_yaz.kapat();
  hata_yaz.kapat();

  SigpipeTutucu sigpipe;
  // poll promises room for some bytes, not for all of `girdi`; a blocking write could hang past
  // the deadline. The child's ends stay blocking.
  for (int fd : {giris_yaz.fd, cikis_oku.fd, hata_oku.fd}) bloklamasin(fd);
  if (girdi.empty()) giris_yaz.kapat();

  SurecSonucu cikan;
  std::size_t yazilan = 0;
  bool zaman_asimi = false;
  while (giris_yaz.fd >= 0 || cikis_oku.fd >= 0 || hata_oku.fd >= 0) {
    // Rebuilt each round from the ends still open, with `uclar` mapping an index back to its pipe:
    // once the input is closed, index 0 is the output.
    pollfd fds[3];
    Uc* uclar[3];
    nfds_t n = 0;
    if (giris_yaz.fd >= 0) fds[n] = {giris_yaz.fd, POLLOUT, 0}, uclar[n++] = &giris_yaz;
    if (cikis_oku.fd >= 0) fds[n] = {cikis_oku.fd, POLLIN, 0}, uclar[n++] = &cikis_oku;
    if (hata_oku.fd >= 0) fds[n] = {hata_oku.fd, POLLIN, 0}, uclar[n++] = &hata_oku;

    const int kalan = kalan_ms(son);
    if (kalan == 0) {
      zaman_asimi = true;
      break;
    }
    const int hazir = ::poll(fds, n, kalan);
    if (hazir < 0) {
      if (errno == EINTR) continue;
      throw SurecHatasi(std::string("bekleme başarısız: ") + std::strerror(errno));
    }
    for (nfds_t i = 0; i < n; ++i) {
      // POLLHUP and POLLERR come unasked, so any event leads to the read or write, whose result
      // tells data from end or error.
      if (fds[i].revents == 0) continue;
      Uc& uc = *uclar[i];
      if (&uc == &giris_yaz) {
        const ssize_t w = ::write(uc.fd, girdi.data() + yazilan, girdi.size() - yazilan);
        if (w < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (w < 0) {
          uc.kapat();  // the program does not read (EPIPE): its answer still counts
          continue;
        }
        // A write may take only a part: after 60 of 100 bytes the next one sends 40 from offset
        // 60. Closing after the last byte gives the child its end of input.
        yazilan += static_cast<std::size_t>(w);
        if (yazilan == girdi.size()) uc.kapat();
      } else {
        char tampon[4096];
        const ssize_t r = ::read(uc.fd, tampon, sizeof tampon);
        if (r < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // Zero means that the last holder of the write end has closed it, which includes any
        // process the child passed it on to.
        if (r <= 0) {
          uc.kapat();
          continue;
        }
        (&uc == &cikis_oku ? cikan.cikti : cikan.hata_cikti).append(tampon, static_cast<std::size_t>(r));
      }
    }
  }

  // The output has ended; the program may still be running.
  while (!zaman_asimi && !cocuk.bitti_mi()) {
    // Checked after bitti_mi, so a child that has exited by the deadline still counts as finished.
    if (kalan_ms(son) == 0)
      zaman_asimi = true;
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (zaman_asimi) throw SurecHatasi(argumanlar[0] + " " + std::to_string(sure.count()) + " ms içinde bitmedi");

  // Exit status 3 gives 3; an end by SIGKILL (9) gives -9, so callers can test for 0 alone.
  if (WIFEXITED(cocuk.durum))
    cikan.durum = WEXITSTATUS(cocuk.durum);
  else if (WIFSIGNALED(cocuk.durum))
    cikan.durum = -WTERMSIG(cocuk.durum);
  return cikan;
}

}  // namespace vardelin::store
