#include "vardelin_masaustu/app/kayitli_kutu.hpp"

#include <glib.h>

#include <utility>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/api/klasorler.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/store/store.hpp"
#include "vardelin_masaustu/yerel_kutu/yerel_kutu.hpp"

namespace vardelin::app {
namespace {

// Runs `ok` on the main loop, later: the callback is destroyed there too.
void ana_dongude(std::function<void()> ok) {
  auto* f = new std::function<void()>(std::move(ok));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer veri) -> gboolean {
        try {
          (*static_cast<std::function<void()>*>(veri))();
        } catch (...) {
          gobj::kacan_hata();
        }
        return G_SOURCE_REMOVE;
      },
      f, [](gpointer veri) { delete static_cast<std::function<void()>*>(veri); });
}

}  // namespace

std::optional<std::string> kayitli_hesap() {
  const std::string e = yazi(store::load_config(), "eposta");
  if (e.empty()) return std::nullopt;
  return e;
}

void kayitli_hesap_yaz(const std::string& eposta) {
  api::run_async(
      [eposta] {
        if (yazi(store::load_config(), "eposta") != eposta) store::save_config(Json{{"eposta", eposta}});
      },
      {}, [](const api::Hata&) {});
}

DepoRef depo_ac(const std::string& eposta) {
  if (eposta.empty()) return nullptr;
  // The last holder is mostly the interface thread (a page or window going):
  // the writes still queued finish on a worker instead of holding it.
  return DepoRef(new yerel_kutu::Kutu(eposta), [](yerel_kutu::Kutu* k) { api::run_async([k] { delete k; }); });
}

KayitliKutu kutu_oku(const std::string& eposta) {
  KayitliKutu k;
  k.depo = depo_ac(eposta);
  if (!k.depo) return k;
  k.ben = k.depo->kayit_oku("ben");
  // A store of another account never shows as this one's.
  if (k.ben && yazi(*k.ben, "email") != eposta) k.ben.reset();
  k.istatistik = k.depo->kayit_oku("istatistik");
  k.kota = k.depo->kayit_oku("kota");
  k.ayarlar = k.depo->kayit_oku("ayarlar");
  for (const auto& kl : api::KLASORLER)
    if (auto l = k.depo->liste_oku(std::string(kl.kimlik))) k.listeler.emplace(kl.kimlik, std::move(*l));
  return k;
}

void liste_sakla(const DepoRef& d, const std::string& klasor, const Json& liste) {
  if (d) d->sira([d = d.get(), klasor, liste] { d->liste_yaz(klasor, liste); });
}

void ileti_sakla(const DepoRef& d, const std::string&, const Json& ileti) {
  if (d) d->sira([d = d.get(), ileti] { d->ileti_yaz(ileti); });
}

void kayit_sakla(const DepoRef& d, const std::string& anahtar, const Json& deger) {
  if (d) d->sira([d = d.get(), anahtar, deger] { d->kayit_yaz(anahtar, deger); });
}

void ileti_getir(const DepoRef& d, const Json& kimlik, std::function<void(std::optional<Json>)> ok) {
  if (!d) return;
  d->sira([d = d.get(), kimlik, ok = std::move(ok)]() mutable {
    auto m = d->ileti_oku(kimlik);
    ana_dongude([ok = std::move(ok), m = std::move(m)] { ok(m); });
  });
}

void depoda_ara(const DepoRef& d, const std::string& klasor, const std::string& sorgu, int en_cok,
                std::function<void(std::vector<std::string>)> ok) {
  if (!d) return;
  d->sira([d = d.get(), klasor, sorgu, en_cok, ok = std::move(ok)]() mutable {
    auto v = d->ara(klasor, sorgu, en_cok);
    ana_dongude([ok = std::move(ok), v = std::move(v)] { ok(v); });
  });
}

void depoda(const DepoRef& d, std::function<void()> is_, std::function<void()> ok) {
  if (!d) return;
  d->sira([is_ = std::move(is_), ok = std::move(ok)]() mutable {
    is_();
    if (ok) ana_dongude(std::move(ok));
  });
}

void depoyu_sil(const DepoRef& d, const std::string& eposta) {
  // After the writes already queued, so that none of them makes it again.
  if (d) return d->sira([d = d.get()] { d->kapat_ve_sil(); });
  api::run_async([eposta] { yerel_kutu::Kutu::sil(eposta); }, {}, [](const api::Hata&) {});
}

}  // namespace vardelin::app
