// One operation per endpoint of the service.
#include <chrono>
#include <exception>
#include <memory>
#include <stdexcept>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/ekler.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/metin/yanit.hpp"
#include "vardelin_masaustu/paket.hpp"

namespace vardelin::api {
namespace {

// Present and not false, null, 0 or empty.
bool dolu_mu(const Json& j) {
  // The JSON library's empty() is false for every number, boolean and string, even 0 and "", so
  // those types are tested by value.
  switch (j.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return false;
    case Json::value_t::boolean:
      return j.get<bool>();
    case Json::value_t::number_integer:
      return j.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
      return j.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
      return j.get<double>() != 0.0;
    case Json::value_t::string:
      return !j.get_ref<const std::string&>().empty();
    case Json::value_t::binary:
      return !j.get_binary().empty();
    default:
      return !j.empty();  // array, object
  }
}

Json uye(const Json& nesne, std::string_view ad) {
  // A missing member and a value that is not an object both give null, which dolu_mu takes as not
  // set.
  if (!nesne.is_object()) return nullptr;
  auto it = nesne.find(ad);
  return it == nesne.end() ? Json(nullptr) : *it;
}

Json dizi(const std::vector<Json>& kimlikler) {
  // Starting from an array makes an empty list go out as [] and not as null.
  Json d = Json::array();
  for (const auto& k : kimlikler) d.push_back(k);
  return d;
}

}  // namespace

Json Api::giris(const std::string& eposta, const std::string& sifre, const std::optional<std::string>& kod) {
  Json govde = Json::object();
  govde["email"] = eposta;
  govde["password"] = sifre;
  govde["recaptcha_token"] = std::string(RECAPTCHA);
  govde["totp_code"] = kod && !kod->empty() ? Json(*kod) : Json(nullptr);
  // Directly: a 401 here is wrong credentials, not an expired token.
  auto [durum, ham] = _istek("POST", "/auth/login", govde, std::nullopt);
  Json cevap = _coz(durum, ham);
  // Tested before the tokens are looked for, so a request for the second step is not reported as a
  // missing session key. The 428 is set here whatever `durum` was, and the answer travels in the
  // error's `veri`.
  if (dolu_mu(uye(cevap, "step_up_required"))) throw ApiError("İki adımlı doğrulama kodunu gir.", 428, cevap);
  {
    // Taken only now, so the lock is not held while the login request runs.
    std::lock_guard k(_kilit);
    if (!_tokenleri_al(cevap))
      throw std::runtime_error("Sunucunun yanıtında oturum anahtarı yok. Biraz sonra tekrar dene.");
  }
  return cevap;
}

void Api::cikis() {
  std::optional<std::string> anahtar;
  {
    std::lock_guard k(_kilit);
    // yenileme_ is preferred; erisim_ is used when the first is missing or empty. With neither,
    // the request still goes out, without a token. The copy lets the lock go before the exchange.
    if (yenileme_ && !yenileme_->empty())
      anahtar = yenileme_;
    else if (erisim_ && !erisim_->empty())
      anahtar = erisim_;
  }
  // Both tokens go whatever happens to the exchange; its failure still
  // reaches the caller.
  struct Unut {
    Api& api;
    // Runs on return and on a throw alike. It takes _kilit itself, which is why the lock above
    // sits in a block of its own.
    ~Unut() {
      std::lock_guard k(api._kilit);
      api.erisim_.reset();
      api.yenileme_.reset();
    }
  } unut{*this};
  _istek("POST", "/auth/logout", std::nullopt, anahtar);  // answer ignored
}

Json Api::ben() {
  Json b = get("/me");
  // Every caller takes the address for the account the session is: an
  // answer without one must fail, never pass for another account's.
  if (!hesap_adresi(b)) throw BozukYanit("Sunucudan gelen hesap bilgisi okunamadı. Biraz sonra tekrar dene.", false);
  return b;
}

Json Api::mesajlar(const std::string& klasor, std::int64_t limit) {
  std::optional<Onden> onden;
  // mesajlari_onden_iste asks for 100 messages, so its answer fits only a call with that same
  // limit.
  if (limit == 100) {
    std::lock_guard k(onden_kilidi_);
    // The swap empties onden_, so one early answer serves one call and the next call asks the
    // service again.
    if (onden_ && onden_->klasor == klasor) onden.swap(onden_);
  }
  // Waits outside the lock when the early request is still running, and rethrows its failure if it
  // had one.
  if (onden) return onden->sonuc.get();
  return _mesaj_listesi(klasor, limit);
}

Json Api::_mesaj_listesi(const std::string& klasor, std::int64_t limit) {
  const std::string yol = sorgu_ekle("/mail/messages", {{"folder", klasor}, {"limit", limit}});
  return liste_coz(request("GET", yol, std::nullopt, HAM), "messages", false);
}

std::function<void()> Api::mesajlari_onden_iste(const std::string& klasor) {
  // Shared because std::function needs a copyable callable and a promise can only be moved.
  auto soz = std::make_shared<std::promise<Json>>();
  {
    std::lock_guard k(onden_kilidi_);
    // Set before the returned function runs, so a mesajlar call that comes first waits for this
    // answer instead of sending a second request. An earlier early request is replaced here, but
    // its function still fulfils its own promise.
    onden_ = Onden{klasor, soz->get_future().share()};
  }
  // The function holds `this`, so the Api must outlive it. It must also be run, as a mesajlar call
  // that took the future waits for it.
  return [this, soz, klasor] {
    try {
      soz->set_value(_mesaj_listesi(klasor, 100));
    } catch (...) {
      // The failure goes to whoever reads the future, not to the thread that runs this function.
      soz->set_exception(std::current_exception());
    }
  };
}

std::optional<Json> Api::onden_gelen(const std::string& klasor) {
  std::lock_guard k(onden_kilidi_);
  if (!onden_ || onden_->klasor != klasor) return std::nullopt;
  // A wait of zero only asks whether the answer is there, so this method does not wait for the
  // request.
  if (onden_->sonuc.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
  try {
    Json liste = onden_->sonuc.get();
    onden_.reset();
    return liste;
  } catch (...) {
    // get() threw before the reset, so the failed answer stays in onden_, and the next mesajlar
    // call for this folder with limit 100 receives the failure.
    return std::nullopt;
  }
}

Json Api::ara(const std::string& klasor, const std::string& sorgu) {
  const std::string yol = sorgu_ekle("/mail/search", {{"folder", klasor}, {"q", sorgu}});
  return liste_coz(request("GET", yol, std::nullopt, HAM), "results", true);
}

Json Api::mesaj(const std::string& klasor, const Json& kimlik) {
  return get("/mail/message", {{"folder", klasor}, {"id", kimlik}});
}

std::string Api::ek(const std::string& klasor, const Json& kimlik, std::int64_t sira, Takip* takip) {
  const std::string yol = sorgu_ekle("/mail/attachment", {{"folder", klasor}, {"id", kimlik}, {"index", sira}}, true);
  return request("GET", yol, std::nullopt, HAM, takip);
}

void Api::ek(const std::string& klasor, const Json& kimlik, std::int64_t sira, Takip* takip, const Yazici& yazici) {
  const std::string yol = sorgu_ekle("/mail/attachment", {{"folder", klasor}, {"id", kimlik}, {"index", sira}}, true);
  request("GET", yol, std::nullopt, HAM, takip, &yazici);
}

Json Api::okundu(const std::string& klasor, const std::vector<Json>& kimlikler, bool okundu_mu) {
  Json g = Json::object();
  g["ids"] = dizi(kimlikler);
  g["folder"] = klasor;
  g["seen"] = okundu_mu;
  return post("/mail/bulk-read", g);
}

Json Api::yildiz(const std::string& klasor, const Json& kimlik, bool yildizli) {
  // A single star goes out as a list of one id, so both forms make the same request.
  return yildizlar(klasor, {kimlik}, yildizli);
}

Json Api::yildizlar(const std::string& klasor, const std::vector<Json>& kimlikler, bool yildizli) {
  Json g = Json::object();
  g["ids"] = dizi(kimlikler);
  g["folder"] = klasor;
  g["flagged"] = yildizli;
  return post("/mail/star", g);
}

Json Api::sil(const std::string& klasor, const std::vector<Json>& kimlikler) {
  Json g = Json::object();
  g["ids"] = dizi(kimlikler);
  g["folder"] = klasor;
  return post("/mail/bulk-delete", g);
}

Json Api::arsivle(const std::string& klasor, const std::vector<Json>& kimlikler) {
  Json g = Json::object();
  g["ids"] = dizi(kimlikler);
  g["folder"] = klasor;
  return post("/mail/bulk-archive", g);
}

Json Api::kota() { return get("/mail/quota"); }
Json Api::istatistik() { return get("/mail/stats"); }
Json Api::ayarlar() { return get("/settings"); }

Json Api::gonder(const std::string& kime, const std::string& konu, const std::string& govde, const std::string& cc,
                 const std::string& bcc, const std::vector<std::filesystem::path>& ekler,
                 const std::string& yanit_kimligi, const std::string& gonderen_adi, Takip* takip,
                 const std::vector<EkKimligi>& ek_kimlikleri) {
  // Every file is read before anything goes out: one unreadable file fails
  // the whole send without a request.
  // The limit counts what is read now, not the sizes the files reported
  // when they were attached (a file may have grown, or said 0).
  Json ek_dizisi = Json::array();
  // What is left of the limit for all files together. With a limit of 10 bytes, a first file of 6
  // leaves 4, and a second one of 5 raises in ek_nesnesi.
  std::uint64_t kalan = EK_SINIRI;
  for (std::size_t i = 0; i < ekler.size(); ++i) {
    std::uint64_t okunan = 0;
    // Identities match attachments by position. An attachment beyond the end of the list gets
    // nullptr and is read without a comparison, so an empty list compares none.
    const EkKimligi* beklenen = i < ek_kimlikleri.size() ? &ek_kimlikleri[i] : nullptr;
    ek_dizisi.push_back(ek_nesnesi(ekler[i], kalan, &okunan, beklenen));
    // Cannot wrap below zero: ek_nesnesi raises when a file holds more than `kalan` bytes.
    kalan -= okunan;
  }

  Json g = Json::object();
  g["to"] = kime;
  g["cc"] = cc;
  g["bcc"] = bcc;
  g["subject"] = metin::tek_satir_konu(konu);
  g["body"] = govde;
  // Moved, since the array holds every file's content in Base64 and a copy would double that
  // memory.
  g["attachments"] = std::move(ek_dizisi);
  g["in_reply_to"] = yanit_kimligi;
  g["from_name"] = gonderen_adi;
  return post("/mail/send", g, takip);
}

}  // namespace vardelin::api
