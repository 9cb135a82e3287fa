// Actions on messages: made on screen at once, sent one request each and in
// order, deletes and archives (and a folder marked read) held while their
// toast offers to take them back.
#include "vardelin_masaustu/posta/islem_kuyrugu.hpp"

#include <algorithm>
#include <exception>
#include <set>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/posta/coklu_secim.hpp"

namespace vardelin::posta {
namespace {

using api::IslemTuru;

IslemDurumu& q(PostaSayfasi* s) { return *durum(s).islemler; }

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
  IslemDurumu& iq = q(s);
  iq.tutulan = 0;
  if (auto t = std::move(iq.toast)) adw_toast_dismiss(t.get());
}

// The ids the queue merged away are no longer under way for the listings.
void ekleri_temizle(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  IslemDurumu& iq = q(s);
  for (auto it = iq.ekler.begin(); it != iq.ekler.end();) {
    const auto& hepsi = iq.kuyruk.hepsi();
    const auto e = std::find_if(hepsi.begin(), hepsi.end(), [&](const auto& b) { return b.sira == it->first; });
    IslemDurumu::Ek& ek = it->second;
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
    std::erase_if(ek.eskiler, [&](const IslemDurumu::Eski& x) { return !kalan.count(kimlik_anahtari(*x.kayit)); });
    it = e == hepsi.end() ? iq.ekler.erase(it) : std::next(it);
  }
}

// What an action changed goes back, the stars too unless `yildiz_kalir`.
void geri_koy(PostaSayfasi* s, const IslemDurumu::Ek& ek, bool yildiz_kalir) {
  PostaDurum& d = durum(s);
  for (const auto& e : ek.eskiler) {
    if (yildiz_kalir && e.alan == "flagged") continue;
    if (e.deger.is_null())
      e.kayit->erase(e.alan);
    else
      (*e.kayit)[e.alan] = e.deger;
  }
  if (d.klasor != ek.klasor) return;
  for (const auto& [yer, kayit] : ek.kaldirilan) {
    const std::string k = kimlik_anahtari(*kayit);
    if (std::any_of(d.mektuplar.begin(), d.mektuplar.end(), [&](const Kayit& m) { return kimlik_anahtari(*m) == k; }))
      continue;
    d.mektuplar.insert(d.mektuplar.begin() + static_cast<std::ptrdiff_t>(std::min(yer, d.mektuplar.size())), kayit);
  }
}

void satira_odaklan(PostaSayfasi* s, std::size_t yer) {
  PostaDurum& d = durum(s);
  if (d.mektuplar.empty()) return;
  const int i = static_cast<int>(std::min(yer, d.mektuplar.size() - 1));
  if (GtkListBoxRow* r = gtk_list_box_get_row_at_index(d.liste, i)) gtk_widget_grab_focus(GTK_WIDGET(r));
}

void siradakini_gonder(PostaSayfasi* s);

void cevap_geldi(PostaSayfasi* s, std::uint64_t sira, const api::Hata* hata) {
  PostaDurum& d = durum(s);
  IslemDurumu& iq = q(s);
  iq.kuyruk.bitti(sira);
  IslemDurumu::Ek ek;
  if (auto it = iq.ekler.find(sira); it != iq.ekler.end()) {
    ek = std::move(it->second);
    iq.ekler.erase(it);
  }
  if (!hata) {
    for (const auto& [_, t] : ek.tazelik) d.tazelik.bitti(t);
    if (!ek.yazi.empty()) app::bildir(d.win, ek.yazi);
  } else {
    // A star stays as pressed when its request fails: the next press sends
    // the opposite of what is shown. Anything else is undone.
    const bool yildiz =
        std::any_of(ek.eskiler.begin(), ek.eskiler.end(), [](const auto& e) { return e.alan == "flagged"; });
    for (const auto& [_, t] : ek.tazelik) yildiz ? d.tazelik.bitti(t) : d.tazelik.iptal(t);
    geri_koy(s, ek, true);
    liste_ciz(s);
    app::bildir(d.win, hata->mesaj);
  }
  yan_bilgi(s);
  siradakini_gonder(s);
}

void siradakini_gonder(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  auto b = q(s).kuyruk.siradaki();
  if (!b) return;
  auto a = d.api;
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  const std::uint64_t sira = b->sira;
  api::run_async([a, islem = b->islem] { api::gonder(*a, islem); },
                 [zayif, sira] {
                   if (auto p = canli(zayif)) cevap_geldi(p.get(), sira, nullptr);
                 },
                 [zayif, sira](const api::Hata& h) {
                   auto p = canli(zayif);
                   if (!p || _oturum(p.get(), h)) return;
                   cevap_geldi(p.get(), sira, &h);
                 });
}

void toast_goster(PostaSayfasi* s, const std::string& yazi, std::uint64_t sira) {
  PostaDurum& d = durum(s);
  IslemDurumu& iq = q(s);
  auto t = gobj::Ref<AdwToast>::al(adw_toast_new(""));
  // A plain text: the count and fixed words, but never markup.
  adw_toast_set_use_markup(t.get(), FALSE);
  adw_toast_set_title(t.get(), yazi.c_str());
  adw_toast_set_button_label(t.get(), "Geri al");
  adw_toast_set_timeout(t.get(), 5);
  gobj::baglan(
      t.get(), "button-clicked", [s](AdwToast*) { geri_al(s); }, s);
  gobj::baglan(
      t.get(), "dismissed",
      [s, sira](AdwToast*) {
        IslemDurumu& dq = q(s);
        if (dq.tutulan != sira) return;
        dq.tutulan = 0;
        dq.toast = nullptr;
        dq.kuyruk.birak();
        siradakini_gonder(s);
      },
      s);
  iq.tutulan = sira;
  iq.toast = t;
  // The overlay takes a reference of its own.
  adw_toast_overlay_add_toast(app::toasts(d.win), ADW_TOAST(g_object_ref(t.get())));
}

}  // namespace

void islem_yap(PostaSayfasi* s, api::Islem islem, bool tut) {
  PostaDurum& d = durum(s);
  IslemDurumu& iq = q(s);
  toastu_kapat(s);  // the one before goes now, ahead of this one
  std::set<std::string> anahtarlar;
  for (const Json& k : islem.kimlikler) anahtarlar.insert(k.dump());
  auto iceride = [&](const Kayit& k) { return anahtarlar.count(kimlik_anahtari(*k)) > 0; };

  IslemDurumu::Ek ek;
  ek.klasor = islem.klasor;
  const auto tur = tazelik_turu(islem.tur);
  for (const std::string& k : anahtarlar) ek.tazelik[k] = d.tazelik.degistir(islem.klasor, k, tur);
  std::size_t ilk_yer = d.mektuplar.size();
  if (api::kaldirir(islem.tur)) {
    for (std::size_t i = 0; i < d.mektuplar.size(); ++i)
      if (iceride(d.mektuplar[i])) ek.kaldirilan.emplace_back(i, d.mektuplar[i]);
    if (!ek.kaldirilan.empty()) ilk_yer = ek.kaldirilan.front().first;
    std::erase_if(d.mektuplar, iceride);
    // The pane closes only if it shows one of them.
    if (d.acik && iceride(d.acik->kayit)) {
      ek.acikti = true;
      _bos_okuma(s);
      adw_navigation_split_view_set_show_content(d.ic, FALSE);
    }
  } else {
    const bool yildiz = islem.tur == IslemTuru::yildizla || islem.tur == IslemTuru::yildiz_kaldir;
    const std::string alan = yildiz ? "flagged" : "seen";
    const bool deger = islem.tur == IslemTuru::yildizla || islem.tur == IslemTuru::okundu;
    std::vector<Kayit> kayitlar;
    for (const Kayit& k : d.mektuplar)
      if (iceride(k)) kayitlar.push_back(k);
    if (d.acik && iceride(d.acik->kayit) &&
        std::find(kayitlar.begin(), kayitlar.end(), d.acik->kayit) == kayitlar.end())
      kayitlar.push_back(d.acik->kayit);
    for (const Kayit& k : kayitlar) {
      if (!k->is_object()) continue;
      ek.eskiler.push_back({k, alan, k->value(alan, Json())});
      (*k)[alan] = deger;
    }
    if (!tut) ek.yazi = api::islem_yazisi(islem);
  }
  liste_ciz(s);
  // A selection of several shows what it is now (fewer rows, other stars).
  if (d.secim->coklu) secim_degisti(s);
  if (!ek.kaldirilan.empty()) satira_odaklan(s, ilk_yer);

  const std::string yazi = api::islem_yazisi(islem);
  const std::uint64_t sira = iq.kuyruk.ekle(std::move(islem), tut);
  iq.ekler[sira] = std::move(ek);
  ekleri_temizle(s);
  if (tut && iq.kuyruk.tutulan_var()) toast_goster(s, yazi, sira);
  siradakini_gonder(s);
}

void geri_al(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  IslemDurumu& iq = q(s);
  const std::uint64_t sira = iq.tutulan;
  if (!sira) return;
  toastu_kapat(s);
  if (!iq.kuyruk.geri_al(sira)) return;
  auto it = iq.ekler.find(sira);
  if (it == iq.ekler.end()) return;
  IslemDurumu::Ek ek = std::move(it->second);
  iq.ekler.erase(it);
  for (const auto& [_, t] : ek.tazelik) d.tazelik.iptal(t);
  geri_koy(s, ek, false);
  liste_ciz(s);
  if (d.klasor != ek.klasor || ek.kaldirilan.empty()) return;
  // The rows come back as they were: selected, or the open message open.
  if (ek.kaldirilan.size() == 1 && ek.acikti) {
    ac(s, ek.kaldirilan.front().second);
  } else {
    CokluSecim& c = *d.secim;
    c.secim.temizle();
    for (const auto& [_, k] : ek.kaldirilan) c.secim.degistir(kimlik_anahtari(*k));
    secim_degisti(s);
  }
  satira_odaklan(s, ek.kaldirilan.front().first);
}

void islemleri_birak(PostaSayfasi* s) {
  if (!q(s).tutulan) return;
  toastu_kapat(s);
  q(s).kuyruk.birak();
  siradakini_gonder(s);
}

std::function<void()> islemleri_devret(PostaSayfasi* s, bool toast_kalsin) {
  IslemDurumu& iq = q(s);
  // A window going down takes its toasts with it; one closed then would be
  // closed in the middle of its overlay's own end.
  if (toast_kalsin) {
    iq.tutulan = 0;
    iq.toast = nullptr;
  } else {
    toastu_kapat(s);
  }
  iq.kuyruk.birak();
  std::vector<api::Islem> kalan;
  std::vector<std::uint64_t> giden;
  for (const auto& b : iq.kuyruk.hepsi())
    if (b.asama != api::IslemKuyrugu::Asama::yolda) {
      kalan.push_back(b.islem);
      giden.push_back(b.sira);
    }
  for (std::uint64_t sira : giden) {
    iq.kuyruk.bitti(sira);
    iq.ekler.erase(sira);
  }
  if (kalan.empty()) return {};
  return [a = durum(s).api, kalan] {
    for (const api::Islem& i : kalan) {
      try {
        api::gonder(*a, i);
      } catch (const std::exception&) {
        // Nobody is left to tell.
      }
    }
  };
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
        if (!q(s).tutulan || !kok || yazi_alani(gtk_root_get_focus(kok))) return FALSE;
        geri_al(s);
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
  PostaDurum& d = durum(s);
  api::Islem i{tur, d.klasor, {}};
  const auto secili = coklu_secili(s);
  if (!secili.empty()) {
    for (const std::string& k : secili)
      for (const Kayit& m : d.mektuplar)
        if (kimlik_anahtari(*m) == k && m->is_object() && m->contains("id")) i.kimlikler.push_back((*m)["id"]);
    return i;
  }
  if (!d.acik) return i;
  i.klasor = d.acik->klasor;
  const Kayit& k = d.acik->kayit;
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
  PostaDurum& d = durum(s);
  // Several: starred unless every one of them is already.
  bool hepsi = true;
  api::Islem i = hedef(s, IslemTuru::yildizla);
  if (i.kimlikler.empty()) return;
  if (coklu_secili(s).empty()) {
    hepsi = api::yildizli(*d.acik->kayit);
  } else {
    std::set<std::string> k;
    for (const Json& j : i.kimlikler) k.insert(j.dump());
    for (const Kayit& m : d.mektuplar)
      if (k.count(kimlik_anahtari(*m)) && !api::yildizli(*m)) hepsi = false;
  }
  i.tur = hepsi ? IslemTuru::yildiz_kaldir : IslemTuru::yildizla;
  islem_yap(s, std::move(i), false);
}

void _klasoru_okundu(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  api::Islem i{IslemTuru::okundu, d.klasor, {}};
  for (const Kayit& m : d.mektuplar)
    if (api::okunmamis(*m) && m->contains("id")) i.kimlikler.push_back((*m)["id"]);
  if (i.kimlikler.empty()) {
    app::bildir(d.win, "Bu klasörde okunmamış ileti yok.");
    return;
  }
  islem_yap(s, std::move(i), true);
}

}  // namespace vardelin::posta
