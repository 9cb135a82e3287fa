/*
 * Links the remembered account address, that account's store on disk and the callers that show its
 * mail. At a start the address picks the store, and kutu_oku gathers its records and listings into
 * one KayitliKutu on the calling thread. Later work is handed to the open store as jobs that own
 * copies of their arguments. With a null store these jobs are skipped, except that depoyu_sil then
 * deletes by address.
 */
#include "vardelin_masaustu/app/kayitli_kutu.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/api/klasorler.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::app {

std::optional<std::string> kayitli_hesap() {
  const std::string e = yazi(store::load_config(), "eposta");
  if (e.empty()) return std::nullopt;
  return e;
}

void kayitli_hesap_yaz(const std::string& eposta) {
  api::run_async(
      [eposta] {
        // Compared on the worker too, so an unchanged address costs a read but no write.
        if (yazi(store::load_config(), "eposta") != eposta) store::save_config(Json{{"eposta", eposta}});
      },
      {}, [](const api::Hata&) {});
}

DepoRef depo_ac(const std::string& eposta) {
  if (eposta.empty()) return nullptr;
  return depo::Depo::ac(eposta);
}

KayitliKutu kutu_oku(const std::string& eposta) {
  KayitliKutu k;
  k.depo = depo_ac(eposta);
  if (!k.depo) return k;
  // Each record stays empty when the store has none. If the account check below clears this one,
  // the listings are still read, but gosterilebilir() is false.
  k.ben = k.depo->kayit_oku("ben");
  // A store of another account never shows as this one's.
  if (k.ben && depo::hesap_anahtari(yazi(*k.ben, "email")) != depo::hesap_anahtari(eposta)) k.ben.reset();
  k.istatistik = k.depo->kayit_oku("istatistik");
  k.kota = k.depo->kayit_oku("kota");
  k.ayarlar = k.depo->kayit_oku("ayarlar");
  for (const auto& kl : api::KLASORLER)
    if (auto l = k.depo->liste_oku(kl.kimlik)) k.listeler.emplace(kl.kimlik, std::move(*l));
  return k;
}

void liste_sakla(const DepoRef& d, const std::string& klasor, const Json& liste) {
  if (d) d->is([klasor, liste](depo::Depo& k) { return k.liste_yaz(klasor, liste); });
}

void ileti_sakla(const DepoRef& d, const std::string& klasor, const Json& ileti) {
  if (d) d->is([klasor, ileti](depo::Depo& k) { return k.ileti_yaz(klasor, ileti); });
}

void kayit_sakla(const DepoRef& d, const std::string& anahtar, const Json& deger) {
  if (d) d->is([anahtar, deger](depo::Depo& k) { return k.kayit_yaz(anahtar, deger); });
}

void depoda_ara(const DepoRef& d, const std::string& klasor, const std::string& sorgu, int en_cok,
                std::function<void(std::vector<std::string>)> ok, std::function<bool()> gecerli) {
  if (!d) return;
  d->is(
      [klasor, sorgu, en_cok, gecerli = std::move(gecerli)](depo::Depo& k) -> std::optional<std::vector<std::string>> {
        // nullopt means superseded and keeps `ok` from running; a search with no hits returns an
        // empty vector, which does reach `ok`.
        if (gecerli && !gecerli()) return std::nullopt;
        std::vector<std::string> v;
        // `en_cok` must not be negative: the cast would turn -1 into the largest size_t.
        for (const Json& m : k.ara(klasor, sorgu, static_cast<std::size_t>(en_cok))) v.push_back(kimlik_anahtari(m));
        return v;
      },
      [ok = std::move(ok)](std::optional<std::vector<std::string>> v) {
        if (v && ok) ok(std::move(*v));
      },
      [](const api::Hata&) {});
}

void depoda(const DepoRef& d, std::function<void(depo::Depo&)> is_, std::function<void()> ok) {
  // Without a store neither `is_` nor `ok` runs, so a caller cannot count on `ok` here.
  if (!d) return;
  // Shared because the success and the failure callback both need the one function moved in.
  auto sonra = std::make_shared<std::function<void()>>(std::move(ok));
  d->is([is_ = std::move(is_)](depo::Depo& k) { is_(k); },
        [sonra] {
          if (*sonra) (*sonra)();
        },
        [sonra](const api::Hata&) {
          if (*sonra) (*sonra)();
        });
}

void depoyu_sil(const DepoRef& d, const std::string& eposta) {
  // After the writes already queued, so that none of them makes it again.
  if (d) return d->is([](depo::Depo& k) { k.kapat_ve_sil(); }, {}, [](const api::Hata&) {});
  api::run_async([eposta] { depo::Depo::sil(eposta); }, {}, [](const api::Hata&) {});
}

}  // namespace vardelin::app
