#include "tools/sunucu/sunucu.hpp"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tools/sunucu/kutu.hpp"
#include "tools/sunucu/tokenler.hpp"
#include "tools/sunucu/yardimci.hpp"
#include "vardelin_masaustu/paket.hpp"

namespace vardelin::sunucu {

namespace {

// yonlendir() strips this prefix before it looks a path up, so the endpoint lists there hold only
// the part after it.
constexpr std::string_view ONEK = "/tarvo/api";

// Header names and the "Bearer" scheme are compared with this, as HTTP ignores their letter case.
bool ayni_ad(std::string_view a, std::string_view b) { return kucuk_ascii(a) == kucuk_ascii(b); }

// One thread per accepted connection, counted: a keep-alive connection holds
// its thread while it waits for the next request, so a fixed pool would let
// a few idle clients starve the rest.
class BaglantiKuyrugu : public httplib::TaskQueue {
 public:
  // The counter belongs to the caller and must outlive the queue. It is raised per connection and
  // never lowered here, so it tells how many were accepted, not how many are open.
  explicit BaglantiKuyrugu(std::atomic<std::size_t>& sayac) : sayac_(sayac) {}
  // Clears out the finished threads first, then starts one for the new connection. Threads are
  // thus reaped only when the next connection comes or at shutdown().
  bool enqueue(std::function<void()> is) override {
    ++sayac_;
    std::lock_guard<std::mutex> k(kilit_);
    // A thread must be joined before its entry is erased, since destroying a joinable std::thread
    // ends the process. The flag is raised after the work is over, so this join waits at most for
    // the thread's last few steps while the lock is held.
    std::erase_if(isciler_, [](Isci& i) {
      if (!*i.bitti) return false;
      i.t.join();
      return true;
    });
    // The flag is shared because the vector moves its entries when it grows or shrinks; a pointer
    // into an entry would dangle while the thread still runs.
    auto bitti = std::make_shared<std::atomic<bool>>(false);
    isciler_.push_back({std::thread([is = std::move(is), bitti] {
                          is();
                          *bitti = true;
                        }),
                        bitti});
    return true;
  }
  void shutdown() override {
    // The list is swapped out so that the joins, which can take as long as a connection lives, run
    // without the lock.
    std::vector<Isci> hepsi;
    {
      std::lock_guard<std::mutex> k(kilit_);
      hepsi.swap(isciler_);
    }
    for (auto& i : hepsi) i.t.join();
  }

 private:
  struct Isci {
    std::thread t;
    std::shared_ptr<std::atomic<bool>> bitti;
  };
  std::atomic<std::size_t>& sayac_;
  std::mutex kilit_;
  std::vector<Isci> isciler_;
};

// What the header writer does with the answer being written on this thread.
struct YanitAkibeti {
  // yaz writes the answer normally, takil holds it until the server stops, and sifirla resets the
  // connection. The ports matter only for sifirla.
  enum Tur { yaz, takil, sifirla } tur = yaz;
  int yerel_port = -1, uzak_port = -1;
};
// Set by isle() and read by the header writer. Thread-local storage is enough to link them because
// both run on the connection's own thread.
thread_local YanitAkibeti t_akibet;

// Aborts the connection between the two ports with a reset. The socket stays
// open (the library closes it), so no descriptor is closed twice.
void baglantiyi_sifirla(int yerel_port, int uzak_port) {
  // The handler is not given the socket, so it is looked up among the process's open descriptors
  // by its two ports. This relies on Linux's /proc.
  for (const auto& g : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = -1;
    const auto ad = g.path().filename().string();
    if (std::from_chars(ad.data(), ad.data() + ad.size(), fd).ec != std::errc()) continue;
    sockaddr_storage yerel{}, uzak{};
    socklen_t u1 = sizeof yerel, u2 = sizeof uzak;
    // Descriptors that are not sockets fail here and are passed over. Looking at IPv4 alone is
    // enough, as the server binds to 127.0.0.1.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&yerel), &u1) != 0 || yerel.ss_family != AF_INET) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&uzak), &u2) != 0) continue;
    // When the client lives in the same process, its socket has the same ports the other way
    // round. With the server on 8080 and the client on 50000, only the server's end has local 8080
    // and peer 50000, so the two must not be swapped here.
    if (ntohs(reinterpret_cast<sockaddr_in*>(&yerel)->sin_port) != yerel_port ||
        ntohs(reinterpret_cast<sockaddr_in*>(&uzak)->sin_port) != uzak_port)
      continue;
    // Lingering switched on with a time of zero makes closing drop unsent data and send a reset
    // instead of an orderly end.
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    sockaddr bos{};
    bos.sa_family = AF_UNSPEC;
    connect(fd, &bos, sizeof bos);  // Linux: disconnects a TCP socket with RST
    return;
  }
}

// One scripted fault, used up by one request. The Sunucu methods fill it by position, so the order
// of the fields matters. `status`, `govde` and `icerik_turu` serve only `cevap`, and `uretim` only
// `uretilen`.
struct Ariza {
  enum Tur {
    gecikme,
    sonra_gonder,
    takil,
    sifirla,
    cevap,
    json_olmayan,
    yavas_oku,
    yarida_dur,
    isleyip_sifirla,
    uretilen
  } tur;
  std::chrono::milliseconds sure{0};
  int status = 200;
  std::string govde, icerik_turu;
  Sunucu::Uretilen uretim{};
};

// Gives the token after the scheme, with extra spaces before it dropped: "Bearer   abc" gives
// "abc". A missing header, another scheme and a scheme with nothing after it all give an empty
// string, which the callers answer with 401.
std::string bearer(const httplib::Request& req) {
  std::string d = req.get_header_value("Authorization");
  if (d.size() < 7 || !ayni_ad(d.substr(0, 7), "bearer ")) return {};
  d.erase(0, 7);
  auto bas = d.find_first_not_of(' ');
  return bas == std::string::npos ? std::string() : d.substr(bas);
}

// With the replace handler, bytes that are not valid UTF-8 become the replacement character; the
// default handler would throw and turn the answer into a 500.
std::string json_metni(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Reading a request as the service's validation layer does: a fault answers
// 422 with `detail` an array.
struct Govde {
  Json j;

  static Govde oku(const httplib::Request& req) {
    if (req.body.empty()) throw dogrulama_hatasi("body", "", "missing");
    Govde g;
    // Parsing without exceptions yields a discarded value on bad JSON, so the fault can be
    // answered as a 422 below.
    g.j = Json::parse(req.body, nullptr, false);
    if (g.j.is_discarded()) throw dogrulama_hatasi("body", "", "json_invalid", "JSON decode error");
    if (!g.j.is_object()) throw dogrulama_hatasi("body", "", "model_attributes_type", "Input should be an object");
    return g;
  }
  // Null counts as missing: a 422 if the member is required, otherwise an empty string. A value of
  // another type is refused even when the member is optional.
  std::string metin(const char* ad, bool gerekli = true) const {
    auto it = j.find(ad);
    if (it == j.end() || it->is_null()) {
      if (gerekli) throw dogrulama_hatasi("body", ad);
      return {};
    }
    if (!it->is_string()) throw dogrulama_hatasi("body", ad, "string_type", "Input should be a valid string");
    return it->get<std::string>();
  }
  // Only an absent member takes the default. Unlike in metin(), an explicit null is refused,
  // because it is not a boolean.
  bool mantiksal(const char* ad, bool varsayilan) const {
    auto it = j.find(ad);
    if (it == j.end()) return varsayilan;
    if (!it->is_boolean()) throw dogrulama_hatasi("body", ad, "bool_type", "Input should be a valid boolean");
    return it->get<bool>();
  }
  // The result refers into `j`, so the Govde must outlive it. The whole list is checked before
  // anything is changed: one wrong element such as 1.5 or true refuses the request. An empty list
  // passes.
  const Json& kimlikler() const {
    auto it = j.find("ids");
    if (it == j.end()) throw dogrulama_hatasi("body", "ids");
    if (!it->is_array()) throw dogrulama_hatasi("body", "ids", "list_type", "Input should be a valid list");
    for (const auto& id : *it)
      if (!id.is_string() && !id.is_number_integer())
        throw dogrulama_hatasi("body", "ids", "union_type", "Input should be a valid integer or string");
    return *it;
  }
};

// Only absence is a fault; a parameter given without a value, as in "?q=", returns an empty
// string.
std::string sorgu(const httplib::Request& req, const char* ad) {
  if (!req.has_param(ad)) throw dogrulama_hatasi("query", ad);
  return req.get_param_value(ad);
}

long long sayi(const httplib::Request& req, const char* ad, long long varsayilan, bool gerekli) {
  if (!req.has_param(ad)) {
    if (gerekli) throw dogrulama_hatasi("query", ad);
    return varsayilan;
  }
  std::string m = req.get_param_value(ad);
  long long n = 0;
  auto [p, ec] = std::from_chars(m.data(), m.data() + m.size(), n);
  // The number must fill the whole value: "12abc" stops at the "a" and is refused, as are an empty
  // value, a leading "+" and a number too large for long long. "-1" passes, so callers check the
  // range themselves.
  if (ec != std::errc() || p != m.data() + m.size())
    throw dogrulama_hatasi("query", ad, "int_parsing", "Input should be a valid integer");
  return n;
}

// Too small a limit is an error but too large a one is just capped: 0 gives a 422, 5000 gives
// 1000, and no limit gives 100.
std::size_t sinir(const httplib::Request& req) {
  long long n = sayi(req, "limit", 100, false);
  if (n < 1)
    throw dogrulama_hatasi("query", "limit", "greater_than_equal", "Input should be greater than or equal to 1");
  return static_cast<std::size_t>(std::min(n, 1000LL));
}

// Percent-encodes the bytes outside the unreserved set, for the `filename*` form of the
// attachment's name. A space, byte 0x20, becomes "%20": the high four bits pick the 2 and the low
// four the 0.
std::string yuzde_kodla(std::string_view s) {
  std::string r;
  constexpr std::string_view HEX = "0123456789ABCDEF";
  for (char c : s) {
    // A plain char can be negative, which std::isalnum must not be given and which would make a
    // wrong index into HEX.
    auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '.' || c == '-' || c == '_' || c == '~') {
      r += c;
    } else {
      r += '%';
      r += HEX[u >> 4];
      r += HEX[u & 15];
    }
  }
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------

std::string Istek::baslik(std::string_view ad) const {
  // The first header of that name wins. A missing header and an empty one both give an empty
  // string; baslik_var() tells them apart.
  for (const auto& [a, d] : basliklar)
    if (ayni_ad(a, ad)) return d;
  return {};
}

bool Istek::baslik_var(std::string_view ad) const {
  return std::any_of(basliklar.begin(), basliklar.end(), [&](const auto& b) { return ayni_ad(b.first, ad); });
}

// The server's whole state. It outlives the httplib server in `sunucu`, so mailboxes, tokens,
// records and queued faults carry over a durdur() and a new baslat().
struct Sunucu::Ic {
  Ayarlar ayar;
  std::string recaptcha;

  // The accounts, their mailboxes and tokens.
  mutable std::mutex durum_kilidi;
  Kutu kutu;
  Tokenler tokenler;
  // How many coming token checks to refuse whatever the token; set by yetkisiz() and counted down
  // in yetkili(), under durum_kilidi.
  int yetkisiz_kalan = 0;
  std::atomic<std::int64_t> ag_gecikmesi_ms{0};  // every answer waits this long

  // The record of requests and the queue of scripted faults.
  mutable std::mutex kayit_kilidi;
  // Grows with each recorded request until istekleri_sil() empties it.
  std::vector<Istek> kayitlar;
  // Taken from the front, one for each arriving request, whichever endpoint it is for.
  std::deque<Ariza> arizalar;

  // Stalled answers wait for the server to stop.
  std::mutex durma_kilidi;
  std::condition_variable durma;
  // Raised by durdur() and lowered by baslat(); while it is up, bekle() returns at once.
  bool duruyor = false;
  std::uint64_t birakma = 0;  // raised by birak(): the stalls under way end

  // Waits out a fault's delay; stopping the server or birak() cut it short.
  void bekle(std::chrono::milliseconds sure) {
    std::unique_lock<std::mutex> l(durma_kilidi);
    // Comparing with the number seen at the start ends only the waits already under way. A wait
    // that began at 4 ends when birak() makes it 5, while one that begins at 5 runs its full time.
    const std::uint64_t nesil = birakma;
    // Raised under the lock, which is given up only once the wait has begun. A caller that sees
    // the count go up can therefore call birak() at once and still reach this wait.
    ++bekleyenler;
    durma.wait_for(l, sure, [&] { return duruyor || birakma != nesil; });
    --bekleyenler;
  }
  std::atomic<int> bekleyenler{0};  // fault delays under way

  std::atomic<std::size_t> baglantilar{0};
  std::atomic<std::size_t> yarim_kalanlar{0};  // requests whose body never arrived whole
  // Null while stopped; baslat() and durdur() tell the state by it. It has no lock, so those two
  // must not run at the same time.
  std::unique_ptr<httplib::Server> sunucu;
  std::thread dinleyici;
  // Stays set after durdur(), so adres() goes on naming the last port.
  int port = 0;

  // `tokenler` is built from `ayar`, which must therefore stay declared before it. Throws if the
  // demo data cannot be loaded, so a Sunucu never exists without its accounts.
  explicit Ic(Ayarlar a) : ayar(std::move(a)), tokenler(ayar.erisim_omru_sn) {
    recaptcha = ayar.recaptcha.empty() ? std::string(RECAPTCHA) : ayar.recaptcha;
    kutu.yukle(ayar.veri_dosyasi.empty() ? std::string(VARDELIN_DEMO_POSTA) : ayar.veri_dosyasi);
  }

  // Both files are needed; with just one of them set the server speaks plain HTTP.
  bool tls() const { return !ayar.sertifika.empty() && !ayar.anahtar.empty(); }

  // `govde_oku` reads the request's body into the copy of the request (a
  // POST's body is read only after its fault is known, so that a fault can
  // hold the reading back); false when it did not arrive whole.
  void isle(const httplib::Request& req, httplib::Response& res,
            const std::function<bool(std::string&)>& govde_oku = {});
  void yonlendir(const httplib::Request& req, httplib::Response& res);
  Hesap& yetkili(const httplib::Request& req);
  Json giris(const httplib::Request& req);
  Json yenile(const httplib::Request& req);
  Json cikis(const httplib::Request& req);
  void yarida_durdur(httplib::Response& res, std::chrono::milliseconds sure);
  void uret(httplib::Response& res, const Sunucu::Uretilen& u);
};

// Takes a request from arrival to a finished or doomed answer. The fault is claimed first, before
// any waiting or reading, so faults go to requests in the order in which they arrive here.
void Sunucu::Ic::isle(const httplib::Request& gelen, httplib::Response& res,
                      const std::function<bool(std::string&)>& govde_oku) {
  t_akibet = {};
  std::optional<Ariza> ariza;
  {
    // Held only for the moment of taking the fault. The waits below run without it, so other
    // requests and new faults are not held up.
    std::lock_guard<std::mutex> l(kayit_kilidi);
    if (!arizalar.empty()) {
      ariza = std::move(arizalar.front());
      arizalar.pop_front();
    }
  }
  if (ariza && ariza->tur == Ariza::yavas_oku) bekle(ariza->sure);
  // Comes on top of the request's own fault and before the request is recorded: istekler() does
  // not show it until this wait is over.
  if (const auto ag = ag_gecikmesi_ms.load(); ag > 0) bekle(std::chrono::milliseconds(ag));
  httplib::Request govdeli;
  if (govde_oku) {
    // The library hands over a const request whose body is still unread, so a copy is made to be
    // filled. When the body breaks off, the fault taken for it is spent all the same.
    govdeli = gelen;
    if (!govde_oku(govdeli.body)) {
      // Cut off before its end: the service never saw this request.
      ++yarim_kalanlar;
      return;
    }
  }
  const httplib::Request& req = govde_oku ? govdeli : gelen;
  {
    // Recorded before the fault acts, so requests that are then reset or left hanging appear in
    // the list too.
    Istek k{req.method, req.target, {}, req.body};
    for (const auto& [ad, deger] : req.headers) {
      // The library adds the peer's and its own address as pseudo-headers.
      if (ad == "REMOTE_ADDR" || ad == "REMOTE_PORT" || ad == "LOCAL_ADDR" || ad == "LOCAL_PORT") continue;
      k.basliklar.emplace_back(ad, deger);
    }
    std::lock_guard<std::mutex> l(kayit_kilidi);
    kayitlar.push_back(std::move(k));
  }
  if (ariza) {
    // Cases that return never reach the mailbox, so its state stays as it was; those that break go
    // on to the normal handling below.
    switch (ariza->tur) {
      case Ariza::gecikme:
        // Waiting before the mailbox is read means that mail arriving meanwhile shows in the
        // answer. `sonra_gonder` is the opposite: it reads first and waits afterwards.
        bekle(ariza->sure);
        break;
      case Ariza::sonra_gonder:
        break;
      case Ariza::takil:
        // Nothing can be held back from inside the handler, as the library writes the answer after
        // it returns. The wish is left for the header writer.
        t_akibet.tur = YanitAkibeti::takil;
        return;
      case Ariza::sifirla:
        if (ariza->sure.count() > 0) bekle(ariza->sure);
        t_akibet = {YanitAkibeti::sifirla, req.local_port, req.remote_port};
        return;
      case Ariza::cevap:
        if (ariza->sure.count() > 0) bekle(ariza->sure);
        res.status = ariza->status;
        res.set_content(ariza->govde, ariza->icerik_turu);
        return;
      case Ariza::uretilen:
        uret(res, ariza->uretim);
        return;
      case Ariza::json_olmayan:
        res.status = 200;
        res.set_content("<!DOCTYPE html><html><body><h1>Bakim calismasi</h1></body></html>", "text/html");
        return;
      case Ariza::yavas_oku:
      case Ariza::yarida_dur:
      case Ariza::isleyip_sifirla:
        break;  // they act around the normal answer
    }
  }
  try {
    // An HttpHata becomes the answer it describes. Other exceptions pass through to the server's
    // exception handler, which answers 500, and the steps below are then skipped.
    yonlendir(req, res);
  } catch (const HttpHata& h) {
    res.status = h.status;
    res.set_content(h.govde, h.tur);
  }
  if (ariza && ariza->tur == Ariza::sonra_gonder) {
    // The answer as the mailbox stood when the request came, sent late.
    bekle(ariza->sure);
  }
  if (ariza && ariza->tur == Ariza::isleyip_sifirla) {
    // Acted on, and the connection dies before the answer.
    t_akibet = {YanitAkibeti::sifirla, req.local_port, req.remote_port};
  }
  if (ariza && ariza->tur == Ariza::yarida_dur) yarida_durdur(res, ariza->sure);
}

void Sunucu::Ic::yarida_durdur(httplib::Response& res, std::chrono::milliseconds sure) {
  // The first half of the body goes out at once, the rest after the stall.
  auto govde = std::make_shared<std::string>(std::move(res.body));
  // A moved-from string may hold anything; clearing it makes sure no plain body competes with the
  // provider.
  res.body.clear();
  const std::string tur = res.get_header_value("Content-Type");
  res.headers.erase("Content-Type");  // the provider sets it again
  // The library calls the provider again with the new position until the whole length is sent,
  // after the handler has returned; hence the shared body. With 10 bytes the first call writes 0
  // to 4, and the second, at 5, waits and writes 5 to 9. A one-byte body has an empty first half
  // and waits before anything is sent.
  res.set_content_provider(govde->size(), tur,
                           [this, govde, sure](std::size_t konum, std::size_t, httplib::DataSink& sink) {
                             const std::size_t yari = govde->size() / 2;
                             if (konum < yari) return sink.write(govde->data() + konum, yari - konum);
                             bekle(sure);
                             return sink.write(govde->data() + konum, govde->size() - konum);
                           });
}

// Answers with a body made up on the fly: `onek` once, then `tekrar` over and over. Only one piece
// is in memory at a time, so huge bodies cost little. With a `boyut` of 0 the body has no end.
void Sunucu::Ic::uret(httplib::Response& res, const Sunucu::Uretilen& u) {
  res.status = u.status;
  auto onek = std::make_shared<std::string>(u.onek);
  // An empty pattern is replaced, as its length is the divisor of a remainder below.
  auto tekrar = std::make_shared<std::string>(u.tekrar.empty() ? std::string("x") : u.tekrar);
  const std::uint64_t boyut = u.boyut;
  const std::size_t hiz = u.bayt_sn;
  // One piece from `konum` on: at most 64 KiB, or a second's worth.
  auto parca = [this, onek, tekrar, boyut, hiz](std::uint64_t konum, httplib::DataSink& sink) {
    // A rate-limited body waits a second before each piece, the first included. The flag is
    // checked after the wait because a stopping server makes bekle() return at once, and the
    // pieces would otherwise rush out.
    if (hiz > 0) {
      bekle(std::chrono::seconds(1));
      std::lock_guard<std::mutex> l(durma_kilidi);
      if (duruyor) return false;
    }
    std::size_t n = hiz > 0 ? hiz : std::size_t{64} << 10;
    // The last piece is cut to what is left: of 100000 bytes, 34464 remain at position 65536.
    if (boyut > 0 && boyut - konum < n) n = static_cast<std::size_t>(boyut - konum);
    std::string s;
    s.reserve(n);
    // The byte depends only on its position, so pieces join without a seam. With "ab" and "xyz",
    // position 5 gives (5 - 2) % 3 = 0, an "x".
    for (std::uint64_t i = konum; s.size() < n; ++i)
      s += i < onek->size() ? (*onek)[i] : (*tekrar)[(i - onek->size()) % tekrar->size()];
    return sink.write(s.data(), s.size());
  };
  if (boyut > 0) {
    res.set_content_provider(
        static_cast<std::size_t>(boyut), u.tur,
        [parca](std::size_t konum, std::size_t, httplib::DataSink& sink) { return parca(konum, sink); });
  } else {
    // Without a known length the position is counted here. The step must equal the piece size
    // chosen in `parca`, or the pattern would jump between pieces. The count is shared so that
    // copies of the callback go on from the same place.
    auto gonderilen = std::make_shared<std::uint64_t>(0);
    res.set_chunked_content_provider(u.tur, [parca, gonderilen, hiz](std::size_t, httplib::DataSink& sink) {
      const std::uint64_t konum = *gonderilen;
      *gonderilen += hiz > 0 ? hiz : std::size_t{64} << 10;
      return parca(konum, sink);
    });
  }
}

// Finds the account behind the request's access token or throws a 401. The reference points into
// `kutu` and is to be used only while the lock is held.
Hesap& Sunucu::Ic::yetkili(const httplib::Request& req) {
  // Called with durum_kilidi held.
  std::string token = bearer(req);
  if (token.empty()) throw hata(401, "Not authenticated");
  // Comes before the token is looked up, so a good token is refused as if expired and a bad one
  // uses up a refusal as well. A request without a token does not count.
  if (yetkisiz_kalan > 0) {
    --yetkisiz_kalan;
    throw hata(401, "Token suresi doldu");
  }
  std::string eposta;
  switch (tokenler.erisim(token, eposta)) {
    case Tokenler::Durum::gecerli:
      break;
    case Tokenler::Durum::suresi_dolmus:
      throw hata(401, "Token suresi doldu");
    case Tokenler::Durum::bilinmiyor:
      throw hata(401, "Gecersiz token");
  }
  Hesap* h = kutu.hesap(eposta);
  if (!h) throw hata(401, "Gecersiz token");
  return *h;
}

// The members are checked first (422), then the robot token (400), then the credentials (401). An
// account with a two-step code gets `step_up_required` and no session until the client sends the
// login again with `totp_code`.
Json Sunucu::Ic::giris(const httplib::Request& req) {
  Govde g = Govde::oku(req);
  std::string eposta = g.metin("email"), sifre = g.metin("password"), robot = g.metin("recaptcha_token");
  std::string kod = g.metin("totp_code", false);
  if (robot != recaptcha) throw hata(400, "Robot dogrulamasi basarisiz");
  std::lock_guard<std::mutex> l(durum_kilidi);
  Hesap* h = kutu.hesap(eposta);
  if (!h || h->sifre != sifre) throw hata(401, "Gecersiz bilgiler");
  if (!h->kod.empty()) {
    if (kod.empty()) return {{"step_up_required", true}};
    if (kod != h->kod) throw hata(401, "Gecersiz bilgiler");
  }
  // The lookup ignores letter case, so the session is opened under the account's own spelling and
  // not the one typed.
  auto c = tokenler.oturum_ac(h->eposta);
  return {{"access_token", c.erisim}, {"refresh_token", c.yenileme}, {"token_type", "bearer"}};
}

// The refresh token comes in the Authorization header, and the body is not read. As yetkili() is
// not used, refusals set with yetkisiz() do not touch this call, so a client can recover from
// them.
Json Sunucu::Ic::yenile(const httplib::Request& req) {
  std::string token = bearer(req);
  if (token.empty()) throw hata(401, "Not authenticated");
  std::lock_guard<std::mutex> l(durum_kilidi);
  auto c = tokenler.yenile(token);
  if (!c) throw hata(401, "Gecersiz yenileme tokeni");
  return {{"access_token", c->erisim}, {"refresh_token", c->yenileme}, {"token_type", "bearer"}};
}

Json Sunucu::Ic::cikis(const httplib::Request& req) {
  std::string token = bearer(req);
  if (token.empty()) throw hata(401, "Not authenticated");
  std::lock_guard<std::mutex> l(durum_kilidi);
  if (!tokenler.cikis(token)) throw hata(401, "Gecersiz token");
  return {{"ok", true}};
}

// Settles path and method first, then the token, then the parameters, so a request with several
// faults gets the answer of the earliest check.
void Sunucu::Ic::yonlendir(const httplib::Request& req, httplib::Response& res) {
  const std::string& yol = req.path;
  const bool get = req.method == "GET" || req.method == "HEAD";
  const bool post = req.method == "POST";
  auto yaz = [&](const Json& j) { res.set_content(json_metni(j), "application/json"); };

  // The lists tell an unknown path (404) from a known one with the wrong method (405). A new
  // endpoint needs an entry here and a branch below: a POST path with an entry alone would run to
  // the end and answer `updated` 0.
  static const std::vector<std::string_view> GETLER = {"/me",           "/mail/messages",   "/mail/search",
                                                       "/mail/message", "/mail/attachment", "/mail/quota",
                                                       "/mail/stats",   "/settings"};
  static const std::vector<std::string_view> POSTLAR = {"/auth/login",        "/auth/refresh", "/auth/logout",
                                                        "/mail/bulk-read",    "/mail/star",    "/mail/bulk-delete",
                                                        "/mail/bulk-archive", "/mail/send"};
  if (yol.compare(0, ONEK.size(), ONEK) != 0) throw hata(404, "Not Found");
  const std::string_view uc = std::string_view(yol).substr(ONEK.size());
  const bool get_ucu = std::find(GETLER.begin(), GETLER.end(), uc) != GETLER.end();
  const bool post_ucu = std::find(POSTLAR.begin(), POSTLAR.end(), uc) != POSTLAR.end();
  if (!get_ucu && !post_ucu) throw hata(404, "Not Found");
  if ((get_ucu && !get) || (post_ucu && !post)) throw hata(405, "Method Not Allowed");

  // These three take durum_kilidi themselves, so they must be handled before it is locked below;
  // locking a std::mutex twice on one thread would hang.
  if (uc == "/auth/login") return yaz(giris(req));
  if (uc == "/auth/refresh") return yaz(yenile(req));
  if (uc == "/auth/logout") return yaz(cikis(req));

  // The token is checked before the query and the body, as the service does.
  std::unique_lock<std::mutex> l(durum_kilidi);
  Hesap& h = yetkili(req);
  if (uc == "/me") return yaz(Kutu::ben(h));
  if (uc == "/settings") return yaz(Kutu::ayarlar(h));
  if (uc == "/mail/quota") return yaz(kutu.kota(h));
  if (uc == "/mail/stats") return yaz(kutu.istatistik(h));
  if (uc == "/mail/messages") return yaz(kutu.mesajlar(h, sorgu(req, "folder"), sinir(req)));
  if (uc == "/mail/search") return yaz(kutu.ara(h, sorgu(req, "folder"), sorgu(req, "q"), sinir(req)));
  if (uc == "/mail/message") return yaz(kutu.mesaj(h, sorgu(req, "folder"), sorgu(req, "id")));
  if (uc == "/mail/attachment") {
    // Reading these in statements of their own fixes the order of the checks: folder, id, then
    // index.
    std::string klasor = sorgu(req, "folder"), kimlik = sorgu(req, "id");
    EkYaniti e = kutu.ek(h, klasor, kimlik, sayi(req, "index", 0, true));
    // The answer owns its bytes, so a large attachment can be encoded and handed over without
    // blocking other requests. `h` must not be used from here on.
    l.unlock();
    res.set_header("Content-Disposition", "attachment; filename*=UTF-8''" + yuzde_kodla(e.ad));
    res.set_content(std::move(e.baytlar), e.tur);
    return;
  }
  // Only POST paths get here, as each GET path has returned above.
  Govde g = Govde::oku(req);
  if (uc == "/mail/send") return yaz(kutu.gonder(h, g.j));
  // Refers into `g`, which lives to the end of the function.
  const Json& ids = g.kimlikler();
  const std::string klasor = g.metin("folder");
  int n = 0;
  if (uc == "/mail/bulk-read")
    n = kutu.okundu(h, klasor, ids, g.mantiksal("seen", true));
  else if (uc == "/mail/star")
    n = kutu.yildiz(h, klasor, ids, g.mantiksal("flagged", true));
  else if (uc == "/mail/bulk-delete")
    n = kutu.sil(h, klasor, ids);
  else if (uc == "/mail/bulk-archive")
    n = kutu.arsivle(h, klasor, ids);
  yaz({{"ok", true}, {"updated", n}});
}

// ---------------------------------------------------------------------------

Sunucu::Sunucu(Ayarlar a) : ic_(std::make_unique<Ic>(std::move(a))) {}

Sunucu::~Sunucu() { durdur(); }

// Port 0 picks a free one; the port in use is returned. A call while running changes nothing and
// returns the current port. `ic.sunucu` is set only after binding succeeds, so a call that throws
// leaves the server stopped and can be repeated.
int Sunucu::baslat(int port) {
  if (ic_->sunucu) return ic_->port;
  // A client that vanishes while a TLS answer is written must not end the
  // process with SIGPIPE (the library's plain sockets already avoid it).
  std::signal(SIGPIPE, SIG_IGN);
  Ic& ic = *ic_;
  std::unique_ptr<httplib::Server> s;
  if (ic.tls()) {
    auto ssl = std::make_unique<httplib::SSLServer>(ic.ayar.sertifika.c_str(), ic.ayar.anahtar.c_str());
    if (!ssl->is_valid()) throw std::runtime_error("sertifika ya da anahtar yuklenemedi: " + ic.ayar.sertifika);
    s = std::move(ssl);
  } else {
    s = std::make_unique<httplib::Server>();
  }
  ic.baglantilar = 0;
  {
    std::lock_guard<std::mutex> l(ic.durma_kilidi);
    // Left up from an earlier durdur(), the flag would cut each scripted delay to nothing after a
    // restart.
    ic.duruyor = false;
  }
  // The library takes ownership of the queue. The reference to `ic` holds because Ic sits behind a
  // unique_ptr and outlasts the server.
  s->new_task_queue = [&ic] { return new BaglantiKuyrugu(ic.baglantilar); };
  s->set_keep_alive_max_count(100000);
  s->set_keep_alive_timeout(30);
  // Without it every answer waits out the client's delayed acknowledgement.
  s->set_tcp_nodelay(true);
  s->set_payload_max_length(64ull * 1024 * 1024);
  // Every method and path reaches one dispatcher, which records the request
  // before anything else.
  const httplib::Server::Handler isleyici = [&ic](const httplib::Request& req, httplib::Response& res) {
    ic.isle(req, res);
  };
  // A body is read inside the dispatcher, after the request's fault is known.
  const httplib::Server::HandlerWithContentReader okuyan = [&ic](const httplib::Request& req, httplib::Response& res,
                                                                 const httplib::ContentReader& okuyucu) {
    // The library delivers the body in pieces, which are appended here; its result tells isle()
    // whether the body came whole.
    ic.isle(req, res, [&okuyucu](std::string& govde) {
      return okuyucu([&govde](const char* veri, std::size_t boyut) {
        govde.append(veri, boyut);
        return true;
      });
    });
  };
  s->Get(".*", isleyici);
  s->Post(".*", okuyan);
  s->Post(".*", isleyici);
  // For these methods the library reads the body before isle() runs, so `yavas_oku` delays their
  // handling but does not hold back the upload.
  s->Put(".*", isleyici);
  s->Patch(".*", isleyici);
  s->Delete(".*", isleyici);
  s->Options(".*", isleyici);
  s->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content(R"({"detail": "Internal Server Error"})", "application/json");
  });
  // Called on the connection's thread once the handler is done, just before the first byte goes
  // out: the last point at which the answer can still be suppressed.
  s->set_header_writer([&ic](httplib::Stream& akis, httplib::Headers& basliklar) -> ssize_t {
    YanitAkibeti a = t_akibet;
    // Cleared at once so that the next request on a kept-alive connection starts out normal.
    t_akibet = {};
    if (a.tur == YanitAkibeti::takil) {
      std::unique_lock<std::mutex> l(ic.durma_kilidi);
      // Waits for the stop alone: birak() does not free an answer hung by takil(), and
      // bekleyen_sayisi() does not count it.
      ic.durma.wait(l, [&] { return ic.duruyor; });
      return 0;  // nothing is written; the connection is closed
    }
    if (a.tur == YanitAkibeti::sifirla) {
      baglantiyi_sifirla(a.yerel_port, a.uzak_port);
      return 0;
    }
    // This is in the library's internal namespace, so an upgrade of httplib may change or remove
    // it.
    return httplib::detail::write_headers(akis, basliklar);
  });
  // Binding here and not on the listening thread lets a taken port be thrown to the caller, and
  // makes the chosen port known before the thread starts.
  int p = port == 0 ? s->bind_to_any_port("127.0.0.1") : (s->bind_to_port("127.0.0.1", port) ? port : -1);
  if (p <= 0) throw std::runtime_error("127.0.0.1:" + std::to_string(port) + " dinlenemiyor");
  ic.port = p;
  httplib::Server* ham = s.get();
  ic.sunucu = std::move(s);
  ic.dinleyici = std::thread([ham] { ham->listen_after_bind(); });
  // Once this returns, clients can connect and durdur() finds a server that is really running.
  ham->wait_until_ready();
  return p;
}

// The order matters. The listener ends only after the connection threads are joined, and a stalled
// one would keep that join waiting, so the flag is raised and the stalls woken first. The server
// object goes last, when no thread uses it. Calling it again does nothing.
void Sunucu::durdur() {
  Ic& ic = *ic_;
  if (!ic.sunucu) return;
  {
    std::lock_guard<std::mutex> l(ic.durma_kilidi);
    ic.duruyor = true;
  }
  ic.durma.notify_all();
  ic.sunucu->stop();
  if (ic.dinleyici.joinable()) ic.dinleyici.join();
  ic.sunucu.reset();
}

std::string Sunucu::adres() const {
  return std::string(ic_->tls() ? "https" : "http") + "://127.0.0.1:" + std::to_string(ic_->port);
}

// Returns a copy, so the caller can look through it while new requests are being recorded.
std::vector<Istek> Sunucu::istekler() const {
  std::lock_guard<std::mutex> l(ic_->kayit_kilidi);
  return ic_->kayitlar;
}

void Sunucu::istekleri_sil() {
  std::lock_guard<std::mutex> l(ic_->kayit_kilidi);
  ic_->kayitlar.clear();
}

// Connections accepted since the last baslat(), closed ones included. The count of half-received
// requests below is not reset by a restart.
std::size_t Sunucu::baglanti_sayisi() const { return ic_->baglantilar; }
std::size_t Sunucu::yarim_istek_sayisi() const { return ic_->yarim_kalanlar; }
int Sunucu::bekleyen_sayisi() const { return ic_->bekleyenler; }

namespace {
void sira_ekle(Sunucu::Ic& ic, Ariza a);
}

// This and the other scripting calls queue one fault for one later request; calling twice affects
// two requests.
void Sunucu::gecikme(std::chrono::milliseconds ms) { sira_ekle(*ic_, {Ariza::gecikme, ms}); }
void Sunucu::gec_gonder(std::chrono::milliseconds ms) { sira_ekle(*ic_, {Ariza::sonra_gonder, ms}); }
void Sunucu::takil() { sira_ekle(*ic_, {Ariza::takil}); }
void Sunucu::sifirla(std::chrono::milliseconds once) { sira_ekle(*ic_, {Ariza::sifirla, once}); }
void Sunucu::cevap(int status, std::string govde, std::string tur, std::chrono::milliseconds gecikme) {
  sira_ekle(*ic_, {Ariza::cevap, gecikme, status, std::move(govde), std::move(tur)});
}
void Sunucu::json_olmayan() { sira_ekle(*ic_, {Ariza::json_olmayan}); }
void Sunucu::uretilen(Uretilen u) {
  Ariza a{Ariza::uretilen};
  a.uretim = std::move(u);
  sira_ekle(*ic_, std::move(a));
}
void Sunucu::yavas_oku(std::chrono::milliseconds ms) { sira_ekle(*ic_, {Ariza::yavas_oku, ms}); }
void Sunucu::yarida_dur(std::chrono::milliseconds ms) { sira_ekle(*ic_, {Ariza::yarida_dur, ms}); }
void Sunucu::isleyip_sifirla() { sira_ekle(*ic_, {Ariza::isleyip_sifirla}); }
// The number is raised under the lock so that a wait about to go to sleep cannot miss it. Faults
// still in the queue are kept and will wait their full time.
void Sunucu::birak() {
  {
    std::lock_guard<std::mutex> l(ic_->durma_kilidi);
    ++ic_->birakma;
  }
  ic_->durma.notify_all();
}
// Replaces the earlier value; zero or less turns the delay off. Waits already under way keep their
// length.
void Sunucu::ag_gecikmesi(std::chrono::milliseconds ms) { ic_->ag_gecikmesi_ms = ms.count(); }

// Drops only faults not yet taken; one that a request has already claimed still runs.
void Sunucu::arizalari_sil() {
  std::lock_guard<std::mutex> l(ic_->kayit_kilidi);
  ic_->arizalar.clear();
}

// Sets the count and does not add to it: 3 and then 1 leaves one refusal. 0 cancels the rest.
void Sunucu::yetkisiz(int n) {
  std::lock_guard<std::mutex> l(ic_->durum_kilidi);
  ic_->yetkisiz_kalan = std::max(0, n);
}

// Opens a session without password or two-step code and hands out only its refresh token. Throws
// for an unknown address.
std::string Sunucu::yenileme_tokeni(const std::string& eposta) {
  std::lock_guard<std::mutex> l(ic_->durum_kilidi);
  Hesap* h = ic_->kutu.hesap(eposta);
  if (!h) throw std::invalid_argument("boyle bir hesap yok: " + eposta);
  return ic_->tokenler.oturum_ac(h->eposta).yenileme;
}

void Sunucu::erisim_tokenlerini_bitir() {
  std::lock_guard<std::mutex> l(ic_->durum_kilidi);
  ic_->tokenler.erisimleri_bitir();
}

// Puts mail straight into the mailbox, past the HTTP side, so it is not recorded and uses up no
// fault.
Json Sunucu::yeni_posta(const std::string& eposta, Json kayit) {
  std::lock_guard<std::mutex> l(ic_->durum_kilidi);
  Hesap* h = ic_->kutu.hesap(eposta);
  if (!h) throw std::invalid_argument("boyle bir hesap yok: " + eposta);
  return ic_->kutu.gelen(*h, std::move(kayit));
}

// One lock covers all the accounts, so the result shows them at a single moment. The keys are the
// lower-case addresses.
Json Sunucu::kutu() const {
  std::lock_guard<std::mutex> l(ic_->durum_kilidi);
  Json r = Json::object();
  for (const auto& [eposta, h] : ic_->kutu.hesaplar()) r[eposta] = ic_->kutu.durum(h);
  return r;
}

Json Sunucu::kutu(const std::string& eposta) const {
  std::lock_guard<std::mutex> l(ic_->durum_kilidi);
  Hesap* h = ic_->kutu.hesap(eposta);
  if (!h) throw std::invalid_argument("boyle bir hesap yok: " + eposta);
  return ic_->kutu.durum(*h);
}

namespace {
// Uses the lock under which isle() takes faults from the front, so they are used in the order they
// were queued.
void sira_ekle(Sunucu::Ic& ic, Ariza a) {
  std::lock_guard<std::mutex> l(ic.kayit_kilidi);
  ic.arizalar.push_back(std::move(a));
}
}  // namespace

}  // namespace vardelin::sunucu
