// What the refresh keeps current beside the list: the new-mail notification,
// the inbox and starred counters, the window title and the quota.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/api/klasorler.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/metin/satir.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/posta/bildirim.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/posta/sayac_farki.hpp"

namespace vardelin::posta {
namespace {

using YanBilgi = std::pair<Json, std::optional<Json>>;

void sayac_yaz(KlasorPaneli& kp, const char* klasor, long long n) {
  auto it = kp.sayaclar.find(klasor);
  if (it == kp.sayaclar.end()) return;
  gtk_label_set_text(it->second, n == 0 ? "" : std::to_string(n).c_str());
  // The row's name carries the counter, since the row is what has the focus.
  GtkWidget* satir = gtk_widget_get_ancestor(GTK_WIDGET(it->second), GTK_TYPE_LIST_BOX_ROW);
  const auto kl = std::find_if(api::KLASORLER.begin(), api::KLASORLER.end(),
                               [&](const api::Klasor& k) { return k.kimlik == klasor; });
  if (satir && kl != api::KLASORLER.end())
    gtk_accessible_update_property(GTK_ACCESSIBLE(satir), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   metin::klasor_okunan_ad(kl->etiket, klasor, n).c_str(), -1);
}

// Counters taken before the user's last change would undo it on screen, so
// they are shown only when `sayaclar` says so; the quota does not follow the
// user's changes and is shown from every answer.
void goster(PostaSayfasi* s, const YanBilgi& b, bool sayaclar) {
  if (sayaclar) sayac_tabani(s, api::sayi(b.first, "inbox_unread"), api::sayi(b.first, "starred_count"));
  const auto& kota = b.second;
  if (kota && !kota->is_null() && !kota->empty()) {
    gtk_level_bar_set_value(klasor_paneli(s).kota_cubuk, std::clamp(api::ondalik(*kota, "percent"), 0.0, 100.0));
    gtk_label_set_text(klasor_paneli(s).kota_yazi, api::yazi(*kota, "display").c_str());
    gtk_widget_set_visible(GTK_WIDGET(klasor_paneli(s).kota_cubuk), TRUE);
    gtk_widget_set_visible(GTK_WIDGET(klasor_paneli(s).kota_yazi), TRUE);
  }
}

}  // namespace

void _sayaclari_ciz(PostaSayfasi* s, long long okunmamis, long long yildizli) {
  sayac_yaz(klasor_paneli(s), "INBOX", okunmamis);
  sayac_yaz(klasor_paneli(s), "STARRED", yildizli);
  gtk_window_set_title(GTK_WINDOW(sayfa_penceresi(s)), metin::pencere_basligi(okunmamis, APP_NAME).c_str());
}

void yan_bilgi(PostaSayfasi* s) {
  auto a = durum(s).api;
  const std::uint64_t baslangic = durum(s).tazelik.basla();
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  api::run_async(
      [a]() -> YanBilgi {
        Json istatistik = a->istatistik();
        std::optional<Json> kota;
        try {
          kota = a->kota();
        } catch (const api::ApiError&) {
          // No quota to show; the counters still are.
        }
        return {std::move(istatistik), std::move(kota)};
      },
      [zayif, baslangic](YanBilgi b) {
        auto p = canli(zayif);
        if (!p) return;
        const bool sayaclar = durum(p.get()).tazelik.istatistik_geldi(baslangic);
        goster(p.get(), b, sayaclar);
        if (sayaclar) app::kayit_sakla(sayfa_deposu(p.get()), "istatistik", b.first);
        if (b.second) app::kayit_sakla(sayfa_deposu(p.get()), "kota", *b.second);
      },
      [](const api::Hata&) {});
}

void _yan_bilgi_kayittan(PostaSayfasi* s, const std::optional<Json>& istatistik, const std::optional<Json>& kota) {
  goster(s, {istatistik.value_or(Json::object()), kota}, istatistik.has_value());
}

void _yeni_bildir(PostaSayfasi* s, const std::vector<Kayit>& mektuplar) {
  std::unordered_set<std::string> kimlikler;
  std::vector<const Json*> liste;
  liste.reserve(mektuplar.size());
  for (const Kayit& k : mektuplar) {
    kimlikler.insert(api::kimlik_anahtari(*k));
    liste.push_back(k.get());
  }
  GApplication* uyg = G_APPLICATION(gtk_window_get_application(GTK_WINDOW(sayfa_penceresi(s))));
  if (klasor_paneli(s).bilinen) {
    if (auto yeni = api::yeni_posta(liste, *klasor_paneli(s).bilinen)) {
      if (uyg) {
        GNotification* n = g_notification_new(yeni->baslik.c_str());
        // A click opens the newest of them in the inbox, of this account only.
        const std::string hesap = depo::hesap_anahtari(api::yazi(app::ben(sayfa_penceresi(s)), "email"));
        g_notification_set_default_action_and_target_value(n, "app.ileti-ac", ileti_hedefi(hesap, yeni->kimlik));
        bildirim_gonder(uyg, YENI_POSTA_BILDIRIMI, n, yeni->govde);
        g_object_unref(n);
      }
    }
  }
  // Asked again for the next notification: the server may have changed.
  if (uyg) bildirim_yeteneklerini_sor(uyg);
  klasor_paneli(s).bilinen = std::move(kimlikler);
}

}  // namespace vardelin::posta
