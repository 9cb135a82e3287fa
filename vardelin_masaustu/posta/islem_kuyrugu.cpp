// Actions on messages: made on screen at once, sent one request each and in
// order, deletes and archives (and a folder marked read) held while their
// toast offers to take them back.
#include "vardelin_masaustu/posta/islem_kuyrugu.hpp"

#include <algorithm>
#include <exception>
#include <set>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/hata.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/metin/satir.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"
#include "vardelin_masaustu/posta/coklu_secim.hpp"
#include "vardelin_masaustu/posta/giden_kutusu.hpp"
#include "vardelin_masaustu/posta/sayac_farki.hpp"

namespace vardelin::posta {
namespace {

using api::IslemTuru;

IslemKuyrugu& islem_kuyrugu(PostaSayfasi* s) { return *durum(s).islem_kuyrugu; }

// The action's row leaves the store's queue: it went, or the service
// refused it. On a worker (blocking, after the row was written), never on
// the interface thread.
void depodan_cikar(const app::DepoRef& dp, const DepoSatiri& yer) {
  if (!dp) return;
  try {
    if (const std::int64_t sira = satir_numarasi(yer)) dp->islem_sil(sira);
  } catch (const std::exception&) {
    // The store is gone (sign-out): nothing is left to remove.
  }
}

// The same from the interface thread: a task of the store's own thread,
// which comes after the one that wrote the row.
void depodan_cikar_arkada(const app::DepoRef& dp, const DepoSatiri& yer) {
  if (!dp || !yer.valid()) return;
  dp->is([yer](depo::Depo& d) { depodan_cikar(d.shared_from_this(), yer); }, {}, [](const api::Hata&) {});
}

// Writes the action to the store's queue (on the store's thread); its row
// comes when written. A store that refuses says so once by itself.
DepoSatiri depoya_yaz(const app::DepoRef& dp, const api::Islem& islem, const std::string& konu) {
  YazilacakSatir yeni;
  auto soz = yeni.soz;
  if (!dp) {
    soz->set_value(0);
    return yeni.satir;
  }
  Json kayit = api::islem_json(islem);
  kayit["konu"] = konu;
  dp->is(
      [soz, kayit](depo::Depo& d) {
        std::int64_t sira = 0;
        try {
          sira = d.islem_ekle(kayit);
        } catch (const std::exception&) {
          // Kept in memory only: it still goes while the program runs.
        }
        soz->set_value(sira);
      },
      {}, [](const api::Hata&) {});
  return yeni.satir;
}

// Whether a failure leaves the action's row in the store: it got no answer
// (it waits for the network), or the session ended (it goes with the next).
bool bekletir(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const api::ApiError& h) {
    return h.status == 0 || h.status == 401;
  } catch (...) {
    return false;
  }
}

api::Tazelik::Tur tazelik_turu(IslemTuru t) {
  using T = api::Tazelik::Tur;
  switch (t) {
    case IslemTuru::okundu:
      return T::okundu;
    case IslemTuru::okunmadi:
      return T::okunmadi;
    case IslemTuru::yildizla:
      return T::yildizla;
    case IslemTuru::yildiz_kaldir:
      return T::yildiz_kaldir;
    case IslemTuru::arsivle:
      return T::arsivle;
    default:
      return T::kaldir;
  }
}

bool yazi_alani(GtkWidget* w) {
  if (GTK_IS_EDITABLE(w)) return gtk_editable_get_editable(GTK_EDITABLE(w));
  if (GTK_IS_TEXT_VIEW(w)) return gtk_text_view_get_editable(GTK_TEXT_VIEW(w));
  return false;
}

// The toast is closed without letting its action go: whoever calls this
// decides what becomes of it.
void toastu_kapat(PostaSayfasi* s) {
  IslemKuyrugu& ik = islem_kuyrugu(s);
  ik.tutulan = 0;
  if (auto t = std::move(ik.toast)) adw_toast_dismiss(t.get());
}

// The ids the queue merged away are no longer under way for the listings.
void ekleri_temizle(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  IslemKuyrugu& ik = islem_kuyrugu(s);
  for (auto it = ik.ekler.begin(); it != ik.ekler.end();) {
    const auto& hepsi = ik.kuyruk.hepsi();
    const auto e = std::find_if(hepsi.begin(), hepsi.end(), [&](const auto& b) { return b.sira == it->first; });
    IslemKuyrugu::Ek& ek = it->second;
    std::set<std::string> kalan;
    if (e != hepsi.end())
      for (const Json& k : e->islem.kimlikler) kalan.insert(k.dump());
    for (auto t = ek.tazelik.begin(); t != ek.tazelik.end();) {
      if (kalan.count(t->first)) {
        ++t;
        continue;
      }
      d.tazelik.bitti(t->second);
      t = ek.tazelik.erase(t);
    }
    std::erase_if(ek.eskiler, [&](const IslemKuyrugu::Eski& x) { return !kalan.count(kimlik_anahtari(*x.kayit)); });
    // An action the queue merged away entirely is not sent: nor is its kept
    // row. One merged in part keeps its row as it was: sent in order after
    // a restart, the later action still says the last word.
    if (e == hepsi.end()) depodan_cikar_arkada(sayfa_deposu(s), ek.depo_sirasi);
    it = e == hepsi.end() ? ik.ekler.erase(it) : std::next(it);
  }
}

// What an action changed goes back, the stars too unless `yildiz_kalir`;
// returns the rows back in the list.
std::vector<Kayit> geri_koy(PostaSayfasi* s, const IslemKuyrugu::Ek& ek, bool yildiz_kalir) {
  for (const auto& e : ek.eskiler) {
    if (yildiz_kalir && e.alan == "flagged") continue;
    if (e.deger.is_null())
      e.kayit->erase(e.alan);
    else
      (*e.kayit)[e.alan] = e.deger;
  }
  return satirlari_geri_koy(s, ek.klasor, ek.kaldirilan);
}

void siradakini_gonder(PostaSayfasi* s);

void cevap_geldi(PostaSayfasi* s, std::uint64_t sira, const api::Hata* hata, const api::Islem& islem = {}) {
  PostaDurum& d = durum(s);
  IslemKuyrugu& ik = islem_kuyrugu(s);
  if (hata && hata->cevap_yok()) {
    // No answer: the action stays made on screen and kept in the store, and
    // waits, first in line, for the service to answer again. Its toast
    // would come late and out of place.
    ik.kuyruk.tekrar(sira);
    ik.agsiz = true;
    if (auto it = ik.ekler.find(sira); it != ik.ekler.end()) it->second.yazi.clear();
    cevrimdisi_ol(s, *hata);
    return;
  }
  ik.kuyruk.bitti(sira);
  IslemKuyrugu::Ek ek;
  if (auto it = ik.ekler.find(sira); it != ik.ekler.end()) {
    ek = std::move(it->second);
    ik.ekler.erase(it);
  }
  if (!hata) {
    for (const auto& [_, t] : ek.tazelik) d.tazelik.bitti(t);
    if (!ek.yazi.empty()) app::bildir(sayfa_penceresi(s), ek.yazi);
  } else {
    // A star stays as pressed when its request fails: the next press sends
    // the opposite of what is shown. Anything else is undone.
    const bool yildiz =
        std::any_of(ek.eskiler.begin(), ek.eskiler.end(), [](const auto& e) { return e.alan == "flagged"; });
    for (const auto& [_, t] : ek.tazelik) yildiz ? d.tazelik.bitti(t) : d.tazelik.iptal(t);
    if (!yildiz) sayac_farki_kaldir(s, sira);
    geri_koy(s, ek, true);
    liste_ciz(s);
    app::bildir(sayfa_penceresi(s), api::islem_reddi_yazisi(islem, ek.konu, hata->mesaj));
  }
  yan_bilgi(s);
  // The service answered: what else waited for it goes too.
  _hizmet_yanitladi(s);
}

void siradakini_gonder(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  IslemKuyrugu& ik = islem_kuyrugu(s);
  // Offline, the queue waits: the service answering again lets it go.
  if (ik.agsiz || cevrimdisi(s)) return;
  auto b = ik.kuyruk.siradaki();
  if (!b) return;
  auto a = d.api;
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  const std::uint64_t sira = b->sira;
  DepoSatiri yer;
  if (auto it = ik.ekler.find(sira); it != ik.ekler.end()) yer = it->second.depo_sirasi;
  // The kept row goes with the answer on the worker, whatever becomes of the
  // page meanwhile: a request that went is never sent again at the next start.
  api::run_async(
      [a, islem = b->islem, dp = sayfa_deposu(s), yer] {
        try {
          api::gonder(*a, islem);
        } catch (...) {
          if (!bekletir(std::current_exception())) depodan_cikar(dp, yer);
          throw;
        }
        depodan_cikar(dp, yer);
      },
      [zayif, sira] {
        if (auto p = canli(zayif)) cevap_geldi(p.get(), sira, nullptr);
      },
      [zayif, sira, islem = b->islem](const api::Hata& h) {
        auto p = canli(zayif, h);
        if (!p) return;
        cevap_geldi(p.get(), sira, &h, islem);
      });
}

void toast_goster(PostaSayfasi* s, const std::string& yazi, std::uint64_t sira) {
  IslemKuyrugu& ik = islem_kuyrugu(s);
  auto t = gobj::Ref<AdwToast>::al(adw_toast_new(""));
  // A plain text: the count and fixed words, but never markup.
  adw_toast_set_use_markup(t.get(), FALSE);
  adw_toast_set_title(t.get(), yazi.c_str());
  adw_toast_set_button_label(t.get(), "Geri al");
  adw_toast_set_timeout(t.get(), 5);
  gobj::baglan(
      t.get(), "button-clicked", [s](AdwToast*) { _geri_al(s); }, s);
  gobj::baglan(
      t.get(), "dismissed",
      [s, sira](AdwToast*) {
        IslemKuyrugu& k = islem_kuyrugu(s);
        if (k.tutulan != sira) return;
        k.tutulan = 0;
        k.toast = nullptr;
        k.kuyruk.birak();
        siradakini_gonder(s);
      },
      s);
  ik.tutulan = sira;
  ik.toast = t;
  // The overlay takes a reference of its own.
  adw_toast_overlay_add_toast(app::toasts(sayfa_penceresi(s)), ADW_TOAST(g_object_ref(t.get())));
}

}  // namespace

namespace {

// The subject of the action's message as the list shows it, when it is for
// one message.
std::string tek_konu(PostaSayfasi* s, const api::Islem& islem) {
  if (islem.kimlikler.size() != 1) return {};
  const std::string k = islem.kimlikler.front().dump();
  auto konu = [](const Kayit& m) { return metin::konu_yazisi(api::yazi(*m, "subject")); };
  for (const Kayit& m : liste_ozetleri(s))
    if (kimlik_anahtari(*m) == k) return konu(m);
  if (acik_mi(s, k)) return konu(acik_ileti(s)->kayit);
  return {};
}

// Makes the action on screen and queues it. `kayitli`: it comes from the
// store's queue (its row, its subject), made in an earlier run: no toast.
void islem_koy(PostaSayfasi* s, api::Islem islem, bool tut,
               std::optional<std::pair<std::int64_t, std::string>> kayitli);

}  // namespace

void islem_yap(PostaSayfasi* s, api::Islem islem, bool tut) { islem_koy(s, std::move(islem), tut, std::nullopt); }

namespace {

void islem_koy(PostaSayfasi* s, api::Islem islem, bool tut,
               std::optional<std::pair<std::int64_t, std::string>> kayitli) {
  PostaDurum& d = durum(s);
  IslemKuyrugu& ik = islem_kuyrugu(s);
  toastu_kapat(s);  // the one before goes now, ahead of this one
  std::set<std::string> anahtarlar;
  for (const Json& k : islem.kimlikler) anahtarlar.insert(k.dump());
  auto iceride = [&](const Kayit& k) { return anahtarlar.count(kimlik_anahtari(*k)) > 0; };

  IslemKuyrugu::Ek ek;
  ek.klasor = islem.klasor;
  ek.konu = kayitli ? kayitli->second : tek_konu(s, islem);
  const auto tur = tazelik_turu(islem.tur);
  for (const std::string& k : anahtarlar) ek.tazelik[k] = d.tazelik.degistir(islem.klasor, k, tur);
  // The counters follow what the action does to the list, as it was before
  // it; the open message counts once (its record is not the row's).
  std::vector<const Json*> onceki;
  std::set<std::string> sayilan;
  for (const Kayit& k : liste_ozetleri(s))
    if (iceride(k) && sayilan.insert(kimlik_anahtari(*k)).second) onceki.push_back(k.get());
  if (const Acik* a = acik_ileti(s); a && iceride(a->kayit) && sayilan.insert(kimlik_anahtari(*a->kayit)).second)
    onceki.push_back(a->kayit.get());
  const api::SayacFarki fark = api::sayac_farki(islem.tur, islem.klasor, onceki);
  std::size_t ilk_yer = liste_ozetleri(s).size();
  if (api::kaldirir(islem.tur)) {
    ek.kaldirilan = satirlari_cikar(s, anahtarlar);
    if (!ek.kaldirilan.empty()) ilk_yer = ek.kaldirilan.front().first;
    // The pane closes only if it shows one of them.
    if (const Acik* a = acik_ileti(s); a && iceride(a->kayit)) {
      ek.acikti = true;
      okuma_goster(s, OkumaHali::bos());
      adw_navigation_split_view_set_show_content(d.ic, FALSE);
    }
  } else {
    const bool yildiz = islem.tur == IslemTuru::yildizla || islem.tur == IslemTuru::yildiz_kaldir;
    const std::string alan = yildiz ? "flagged" : "seen";
    const bool deger = islem.tur == IslemTuru::yildizla || islem.tur == IslemTuru::okundu;
    std::vector<Kayit> kayitlar;
    for (const Kayit& k : liste_ozetleri(s))
      if (iceride(k)) kayitlar.push_back(k);
    if (const Acik* a = acik_ileti(s);
        a && iceride(a->kayit) && std::find(kayitlar.begin(), kayitlar.end(), a->kayit) == kayitlar.end())
      kayitlar.push_back(a->kayit);
    for (const Kayit& k : kayitlar) {
      if (!k->is_object()) continue;
      ek.eskiler.push_back({k, alan, k->value(alan, Json())});
      (*k)[alan] = deger;
    }
    if (!tut && !kayitli && !cevrimdisi(s) && !ik.agsiz) ek.yazi = api::islem_yazisi(islem);
  }
  liste_ciz(s);
  // A selection of several shows what it is now (fewer rows, other stars).
  coklu_secimi_yenile(s);
  if (!ek.kaldirilan.empty()) satira_odaklan(s, ilk_yer);

  const std::string yazi = api::islem_yazisi(islem);
  const api::Islem kopya = islem;
  const std::uint64_t sira = ik.kuyruk.ekle(std::move(islem), tut);
  const std::string konu = ek.konu;
  ik.ekler[sira] = std::move(ek);
  sayac_farki_ekle(s, sira, fark);
  ekleri_temizle(s);
  // Kept in the store as soon as it is made, a held one too: a crash or a
  // kill before it went leaves it for the next start.
  if (auto it = ik.ekler.find(sira); it != ik.ekler.end())
    it->second.depo_sirasi = kayitli ? bilinen_satir(kayitli->first) : depoya_yaz(sayfa_deposu(s), kopya, konu);
  if (tut && ik.kuyruk.tutulan_var()) toast_goster(s, yazi, sira);
  siradakini_gonder(s);
}

}  // namespace

GeriAlinan geri_al(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  IslemKuyrugu& ik = islem_kuyrugu(s);
  const std::uint64_t sira = ik.tutulan;
  if (!sira) return {};
  toastu_kapat(s);
  if (!ik.kuyruk.geri_al(sira)) return {};
  auto it = ik.ekler.find(sira);
  if (it == ik.ekler.end()) return {};
  IslemKuyrugu::Ek ek = std::move(it->second);
  ik.ekler.erase(it);
  depodan_cikar_arkada(sayfa_deposu(s), ek.depo_sirasi);
  for (const auto& [_, t] : ek.tazelik) d.tazelik.iptal(t);
  sayac_farki_kaldir(s, sira);
  GeriAlinan g;
  g.satirlar = geri_koy(s, ek, false);
  liste_ciz(s);
  if (!g.satirlar.empty()) g.ilk_yer = ek.kaldirilan.front().first;
  g.acikti = ek.acikti;
  return g;
}

void islemleri_birak(PostaSayfasi* s) {
  if (!islem_kuyrugu(s).tutulan) return;
  toastu_kapat(s);
  islem_kuyrugu(s).kuyruk.birak();
  siradakini_gonder(s);
}

std::function<void()> islemleri_devret(PostaSayfasi* s, bool toast_kalsin) {
  IslemKuyrugu& ik = islem_kuyrugu(s);
  // A window going down takes its toasts with it; one closed then would be
  // closed in the middle of its overlay's own end.
  if (toast_kalsin) {
    ik.tutulan = 0;
    ik.toast = nullptr;
  } else {
    toastu_kapat(s);
  }
  ik.kuyruk.birak();
  // Offline they stay in the store for the next start: trying now could
  // keep the program's end waiting for an answer that does not come.
  const bool bekler = ik.agsiz || cevrimdisi(s);
  std::vector<std::pair<api::Islem, DepoSatiri>> kalan;
  std::vector<std::uint64_t> giden;
  for (const auto& b : ik.kuyruk.hepsi())
    if (b.asama != api::IslemKuyrugu::Asama::yolda) {
      const auto e = ik.ekler.find(b.sira);
      kalan.emplace_back(b.islem, e == ik.ekler.end() ? DepoSatiri() : e->second.depo_sirasi);
      giden.push_back(b.sira);
    }
  for (std::uint64_t sira : giden) {
    ik.kuyruk.bitti(sira);
    if (auto e = ik.ekler.find(sira); e != ik.ekler.end()) {
      for (const auto& [_, t] : e->second.tazelik) durum(s).tazelik.bitti(t);
      ik.ekler.erase(e);
    }
  }
  if (kalan.empty() || bekler) return {};
  return [a = durum(s).api, dp = sayfa_deposu(s), kalan] {
    for (const auto& [islem, yer] : kalan) {
      try {
        api::gonder(*a, islem);
      } catch (...) {
        // Nobody is left to tell. Without an answer the rest stays kept, in
        // order, for the next start.
        if (bekletir(std::current_exception())) return;
      }
      depodan_cikar(dp, yer);
    }
  };
}

void islemleri_surdur(PostaSayfasi* s) {
  islem_kuyrugu(s).agsiz = false;
  siradakini_gonder(s);
}

void islemleri_geri_yukle(PostaSayfasi* s) {
  auto dp = sayfa_deposu(s);
  if (!dp) return;
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  dp->is([](depo::Depo& d) { return d.islemler(); },
         [zayif](std::vector<std::pair<std::int64_t, Json>> satirlar) {
           auto p = canli(zayif);
           if (!p) return;
           for (auto& [sira, kayit] : satirlar) {
             auto islem = api::islem_oku(kayit);
             // A record this program cannot read is left where it is.
             if (!islem) continue;
             islem_koy(p.get(), std::move(*islem), false, std::pair{sira, api::yazi(kayit, "konu")});
           }
         },
         [](const api::Hata&) {});
}

void geri_al_baglan(PostaSayfasi* s) {
  GtkEventController* tuslar = gtk_event_controller_key_new();
  gtk_event_controller_set_name(tuslar, "geri-al-tusu");
  gtk_event_controller_set_propagation_phase(tuslar, GTK_PHASE_CAPTURE);
  gobj::baglan(
      tuslar, "key-pressed",
      [s](GtkEventControllerKey*, guint tus, guint, GdkModifierType kip) -> gboolean {
        if ((kip & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK) return FALSE;
        if (tus != GDK_KEY_z && tus != GDK_KEY_Z) return FALSE;
        // A text field takes back its own typing.
        GtkRoot* kok = gtk_widget_get_root(GTK_WIDGET(s));
        if (!islem_kuyrugu(s).tutulan || !kok || yazi_alani(gtk_root_get_focus(kok))) return FALSE;
        _geri_al(s);
        return TRUE;
      },
      s);
  gtk_widget_add_controller(GTK_WIDGET(s), tuslar);
}

// --- The window actions on messages ---------------------------------------------

namespace {

// The messages an action is for: the selection of several, else the open
// message (with the folder it was opened from).
api::Islem hedef(PostaSayfasi* s, IslemTuru tur) {
  api::Islem i{tur, liste_klasoru(s), {}};
  const auto secili = coklu_secili(s);
  if (!secili.empty()) {
    for (const std::string& k : secili)
      for (const Kayit& m : liste_ozetleri(s))
        if (kimlik_anahtari(*m) == k && m->is_object() && m->contains("id")) i.kimlikler.push_back((*m)["id"]);
    return i;
  }
  const Acik* a = acik_ileti(s);
  if (!a) return i;
  i.klasor = a->klasor;
  const Kayit& k = a->kayit;
  if (k->is_object() && k->contains("id")) i.kimlikler.push_back((*k)["id"]);
  return i;
}

}  // namespace

void _islem(PostaSayfasi* s, IslemTuru tur) {
  api::Islem i = hedef(s, tur);
  if (i.kimlikler.empty()) return;
  const bool kaldirir = api::kaldirir(tur);
  islem_yap(s, std::move(i), kaldirir);
}

void _yildiz(PostaSayfasi* s) {
  // Several: starred unless every one of them is already.
  bool hepsi = true;
  api::Islem i = hedef(s, IslemTuru::yildizla);
  if (i.kimlikler.empty()) return;
  if (coklu_secili(s).empty()) {
    hepsi = api::yildizli(*acik_ileti(s)->kayit);
  } else {
    std::set<std::string> k;
    for (const Json& j : i.kimlikler) k.insert(j.dump());
    for (const Kayit& m : liste_ozetleri(s))
      if (k.count(kimlik_anahtari(*m)) && !api::yildizli(*m)) hepsi = false;
  }
  i.tur = hepsi ? IslemTuru::yildiz_kaldir : IslemTuru::yildizla;
  islem_yap(s, std::move(i), false);
}

void _klasoru_okundu(PostaSayfasi* s) {
  api::Islem i{IslemTuru::okundu, liste_klasoru(s), {}};
  for (const Kayit& m : liste_ozetleri(s))
    if (api::okunmamis(*m) && m->contains("id")) i.kimlikler.push_back((*m)["id"]);
  if (i.kimlikler.empty()) {
    app::bildir(sayfa_penceresi(s), "Bu klasörde okunmamış ileti yok.");
    return;
  }
  islem_yap(s, std::move(i), true);
}

}  // namespace vardelin::posta
