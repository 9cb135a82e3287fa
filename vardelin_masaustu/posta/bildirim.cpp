#include "vardelin_masaustu/posta/bildirim.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/satir.hpp"

namespace vardelin::posta {
namespace {

// One notification server per session bus, one application per process:
// the state of the question and the notification waiting for its answer.
struct Yetenekler {
  std::optional<bool> isaretli;  // the server's "body-markup", once answered
  bool soruluyor = false;
  gobj::Ref<GApplication> uyg;
  gobj::Ref<GNotification> bekleyen;
  std::string kimlik, duz;
};

// Never destroyed: a notification still waiting at exit must not be let go
// after the toolkit is gone.
Yetenekler& yetenekler() {
  static Yetenekler* y = new Yetenekler;
  return *y;
}

void gonder(GApplication* uyg, const char* kimlik, GNotification* n, const std::string& duz, bool isaretli) {
  g_notification_set_body(n, metin::bildirim_govdesi(duz, isaretli).c_str());
  g_application_send_notification(uyg, kimlik, n);
}

void cevap_geldi(GObject* kaynak, GAsyncResult* sonuc, gpointer) {
  try {
    Yetenekler& y = yetenekler();
    y.soruluyor = false;
    GVariant* v = g_dbus_connection_call_finish(G_DBUS_CONNECTION(kaynak), sonuc, nullptr);
    bool isaretli = false;
    if (v) {
      const gchar** adlar = nullptr;
      g_variant_get(v, "(^a&s)", &adlar);
      for (const gchar** a = adlar; a && *a; ++a)
        if (std::string_view(*a) == "body-markup") isaretli = true;
      g_free(adlar);
      g_variant_unref(v);
    }
    // No answer (no server, an error): GLib's own path to the server shows
    // nothing either way, and plain text is what a server without the
    // announcement expects.
    y.isaretli = isaretli;
    if (y.bekleyen && y.uyg) gonder(y.uyg.get(), y.kimlik.c_str(), y.bekleyen.get(), y.duz, isaretli);
    y.bekleyen = {};
    y.uyg = {};
  } catch (...) {
    gobj::kacan_hata();
  }
}

}  // namespace

void bildirim_yeteneklerini_sor(GApplication* uyg) {
  Yetenekler& y = yetenekler();
  GDBusConnection* bag = uyg ? g_application_get_dbus_connection(uyg) : nullptr;
  if (!bag) {
    y.isaretli = false;
    return;
  }
  if (y.soruluyor) return;
  y.soruluyor = true;
  g_dbus_connection_call(bag, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                         "org.freedesktop.Notifications", "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"),
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, cevap_geldi, nullptr);
}

GVariant* ileti_hedefi(const std::string& hesap, const std::string& kimlik) {
  return g_variant_new("(ss)", hesap.c_str(), kimlik.c_str());
}

std::optional<IletiHedefi> ileti_hedefi_oku(GVariant* hedef) {
  if (!hedef || !g_variant_is_of_type(hedef, G_VARIANT_TYPE("(ss)"))) return std::nullopt;
  const char *hesap = nullptr, *kimlik = nullptr;
  g_variant_get(hedef, "(&s&s)", &hesap, &kimlik);
  return IletiHedefi{hesap, kimlik};
}

void yeni_posta_bildirimini_cek(GApplication* uyg) {
  Yetenekler& y = yetenekler();
  if (y.kimlik == YENI_POSTA_BILDIRIMI) {
    y.bekleyen = {};
    y.uyg = {};
  }
  if (uyg) g_application_withdraw_notification(uyg, YENI_POSTA_BILDIRIMI);
}

void bildirim_gonder(GApplication* uyg, const char* kimlik, GNotification* n, const std::string& duz) {
  Yetenekler& y = yetenekler();
  if (y.isaretli) return gonder(uyg, kimlik, n, duz, *y.isaretli);
  y.uyg = gobj::Ref<GApplication>::paylas(uyg);
  y.bekleyen = gobj::Ref<GNotification>::paylas(n);
  y.kimlik = kimlik;
  y.duz = duz;
  bildirim_yeteneklerini_sor(uyg);
}

}  // namespace vardelin::posta
