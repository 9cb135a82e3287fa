// The background runner's delivery guarantees, on a real main loop.
#include <glib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/app/izci.hpp"
#include "tests/ortak/dongu.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/api/hata.hpp"

using vardelin::api::ApiError;
using vardelin::api::Hata;
using vardelin::api::run_async;
using vardelin::test::bekle_ki;
using vardelin::test::Izci;
using vardelin::test::IzKaydi;

namespace {

// Threads of this process.
std::size_t is_parcacigi_sayisi() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& g : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// A gate that tasks wait at until the test opens it.
class Kapi {
 public:
  void bekle() {
    std::unique_lock k(m_);
    c_.wait(k, [this] { return acik_; });
  }
  void ac() {
    {
      std::lock_guard k(m_);
      acik_ = true;
    }
    c_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable c_;
  bool acik_ = false;
};

TEST(Arkaplan, SonucAnaDonguyeCagrininDisindaGelir) {
  int cagri = 0;
  run_async([] { return 42; }, [&](int v) { cagri += v; });
  // Even when the task is long done, nothing runs before the loop iterates.
  g_usleep(50000);
  EXPECT_EQ(cagri, 0);
  ASSERT_TRUE(bekle_ki([&] { return cagri != 0; }));
  // A later task's outcome comes after any second delivery of the first.
  bool sonraki = false;
  run_async([] {}, [&] { sonraki = true; });
  ASSERT_TRUE(bekle_ki([&] { return sonraki; }));
  EXPECT_EQ(cagri, 42);  // once
}

TEST(Arkaplan, DegerDondurmeyenIsDeTamamCagirir) {
  bool tamam = false;
  run_async([] {}, [&] { tamam = true; });
  EXPECT_TRUE(bekle_ki([&] { return tamam; }));
}

TEST(Arkaplan, HataTuruVeDurumuIletilir) {
  struct Durum {
    std::function<void()> is_;
    std::string mesaj;
    bool api;
    int status;
  };
  const std::vector<Durum> durumlar = {
      {[] { throw ApiError("Bu işlem için iznin yok.", 403); }, "Bu işlem için iznin yok.", true, 403},
      {[] { throw std::runtime_error("dosya okunamadı"); }, "dosya okunamadı", false, 0},
      {[] { throw 7; }, "Bilinmeyen bir hata oluştu.", false, 0},
  };
  for (const auto& d : durumlar) {
    std::optional<Hata> gelen;
    bool tamam = false;
    run_async(d.is_, [&] { tamam = true; }, [&](const Hata& h) { gelen = h; });
    ASSERT_TRUE(bekle_ki([&] { return gelen.has_value(); })) << d.mesaj;
    EXPECT_FALSE(tamam);
    EXPECT_EQ(gelen->mesaj, d.mesaj);
    EXPECT_EQ(gelen->api_hatasi, d.api);
    if (d.api) {
      EXPECT_EQ(gelen->status, d.status);
    }
  }
}

// Standard output through a pipe, so that a test can wait for the line that
// a worker writes instead of waiting for a while.
class CiktiBorusu {
 public:
  CiktiBorusu() {
    std::fflush(stdout);
    eski_ = dup(STDOUT_FILENO);
    if (pipe(uclar_) != 0) throw std::runtime_error("pipe");
    dup2(uclar_[1], STDOUT_FILENO);
  }
  ~CiktiBorusu() {
    std::fflush(stdout);
    dup2(eski_, STDOUT_FILENO);
    close(eski_);
    close(uclar_[0]);
    close(uclar_[1]);
  }

  // Up to and including the next line end; what came when none does in 5 s.
  std::string satir() {
    std::string s;
    char c = 0;
    while (s.empty() || s.back() != '\n') {
      pollfd p{uclar_[0], POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0 || read(uclar_[0], &c, 1) != 1) break;
      s += c;
    }
    return s;
  }

  // What has been written and not read yet, without waiting.
  std::string kalan() {
    std::fflush(stdout);
    std::string s;
    char c = 0;
    pollfd p{uclar_[0], POLLIN, 0};
    while (poll(&p, 1, 0) > 0 && read(uclar_[0], &c, 1) == 1) s += c;
    return s;
  }

 private:
  int eski_ = -1;
  int uclar_[2] = {-1, -1};
};

TEST(Arkaplan, HataGeriCagrisiYoksaTekSatirYazilir) {
  CiktiBorusu cikti;
  run_async([] { throw ApiError("Sunucu zamanında yanıt vermedi. Biraz sonra tekrar dene."); });
  EXPECT_EQ(cikti.satir(), "async hata: Sunucu zamanında yanıt vermedi. Biraz sonra tekrar dene.\n");
  // Nothing else happens, on the main loop either: not by the time a later
  // task has come back.
  bool sonraki = false;
  run_async([] {}, [&] { sonraki = true; });
  ASSERT_TRUE(bekle_ki([&] { return sonraki; }));
  EXPECT_EQ(cikti.kalan(), "");
}

TEST(Arkaplan, SonuclarBitisSirasiylaGelir) {
  Kapi ilk, ikinci;
  std::vector<int> sira;
  run_async([&] { ilk.bekle(); return 1; }, [&](int v) { sira.push_back(v); });
  run_async([&] { ikinci.bekle(); return 2; }, [&](int v) { sira.push_back(v); });
  ikinci.ac();
  ASSERT_TRUE(bekle_ki([&] { return sira.size() == 1; }));
  ilk.ac();
  ASSERT_TRUE(bekle_ki([&] { return sira.size() == 2; }));
  EXPECT_EQ(sira, (std::vector<int>{2, 1}));
}

TEST(Arkaplan, BesinciIsBirIsciBosalanaKadarBekler) {
  Kapi kapilar[4];
  std::atomic<int> basladi{0};
  std::atomic<bool> besinci{false};
  int biten = 0;
  for (auto& k : kapilar)
    run_async([&basladi, &k] { ++basladi; k.bekle(); }, [&] { ++biten; });
  ASSERT_TRUE(bekle_ki([&] { return basladi.load() == 4; }));
  // Workers are started inside run_async: with the four at their gates, the
  // fifth task can only run if that call started another thread.
  const std::size_t once = is_parcacigi_sayisi();
  run_async([&] { besinci = true; }, [&] { ++biten; });
  EXPECT_EQ(is_parcacigi_sayisi(), once);
  EXPECT_FALSE(besinci.load());
  kapilar[2].ac();
  ASSERT_TRUE(bekle_ki([&] { return besinci.load(); }));
  for (auto& k : kapilar) k.ac();
  EXPECT_TRUE(bekle_ki([&] { return biten == 5; }));
}

// Which callbacks a task has, whether its work fails and which callback runs:
// in every case both are destroyed on this (the interface) thread, never on
// the worker that ran the task.
struct YokEtmeDurumu {
  const char* ad;
  bool basarili, ok_var, fail_var;
  bool ok_calisir, fail_calisir;
};

const YokEtmeDurumu YOK_ETME_DURUMLARI[] = {
    {"başarı, ikisi de var", true, true, true, true, false},   // fail is dropped unrun
    {"hata, ikisi de var", false, true, true, false, true},    // ok is dropped unrun
    {"başarı, yalnız ok", true, true, false, true, false},     // ok runs
    {"hata, yalnız ok", false, true, false, false, false},     // the "async hata:" line; ok dropped
    {"başarı, yalnız fail", true, false, true, false, false},  // fail dropped
    {"hata, yalnız fail", false, false, true, false, true},    // fail runs
};

template <class Is, class Tamam>
void yok_etme_dene(const YokEtmeDurumu& d, Is is_, Tamam ok_govdesi) {
  auto ok_kaydi = std::make_shared<IzKaydi>();
  auto fail_kaydi = std::make_shared<IzKaydi>();
  {
    Izci ok_izci(ok_kaydi), fail_izci(fail_kaydi);
    typename vardelin::api::TamamTuru<std::invoke_result_t<Is&>>::type ok;
    vardelin::api::HataFn fail;
    if (d.ok_var) ok = ok_govdesi(ok_izci);
    if (d.fail_var) fail = [fail_izci](const Hata&) { fail_izci.cagrildi(); };
    run_async(std::move(is_), std::move(ok), std::move(fail));
  }
  ASSERT_TRUE(bekle_ki([&] { return ok_kaydi->hepsi_gitti() && fail_kaydi->hepsi_gitti(); })) << d.ad;
  EXPECT_EQ(ok_kaydi->yabanci_sayisi(), 0u) << d.ad;
  EXPECT_EQ(fail_kaydi->yabanci_sayisi(), 0u) << d.ad;
  // A callback is destroyed after it has run, so the counts are final.
  EXPECT_EQ(ok_kaydi->cagri.load(), d.ok_calisir ? 1 : 0) << d.ad;
  EXPECT_EQ(fail_kaydi->cagri.load(), d.fail_calisir ? 1 : 0) << d.ad;
}

TEST(Arkaplan, GeriCagrilarArayuzIsParcacigindaYokEdilir) {
  testing::internal::CaptureStdout();  // the "async hata:" lines of tasks without fail
  for (const auto& d : YOK_ETME_DURUMLARI) {
    const bool basarili = d.basarili;
    yok_etme_dene(
        d,
        [basarili] {
          if (!basarili) throw std::runtime_error("olmadı");
          return 1;
        },
        [](const Izci& izci) { return [izci](int) { izci.cagrildi(); }; });
    yok_etme_dene(
        d,
        [basarili] {
          if (!basarili) throw std::runtime_error("olmadı");
        },
        [](const Izci& izci) { return [izci] { izci.cagrildi(); }; });
  }
  testing::internal::GetCapturedStdout();
}

TEST(Arkaplan, IcIceDonguDeSonuclariAlir) {
  bool ikinci = false;
  bool ic_icede_geldi = false;
  run_async([] { return 1; },
            [&](int) {
              run_async([] { return 2; }, [&](int) { ikinci = true; });
              // A callback that spins a main loop of its own, as a modal wait would.
              ic_icede_geldi = bekle_ki([&] { return ikinci; });
            });
  ASSERT_TRUE(bekle_ki([&] { return ikinci; }));
  EXPECT_TRUE(ic_icede_geldi);
}

TEST(Arkaplan, GeriCagridanKacanHataDigerleriniEtkilemez) {
  testing::internal::CaptureStderr();
  bool patladi = false;
  int sonraki = 0;
  // The two tasks may finish, and so be delivered, in either order.
  run_async([] { return 1; },
            [&](int) {
              patladi = true;
              throw std::runtime_error("patladı");
            });
  run_async([] { return 2; }, [&](int v) { sonraki = v; });
  ASSERT_TRUE(bekle_ki([&] { return patladi && sonraki == 2; }));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Vardelin: geri çağrıda hata: patladı\n");
}

}  // namespace
