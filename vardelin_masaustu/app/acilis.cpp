#include "vardelin_masaustu/app/acilis.hpp"

#include <gio/gio.h>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/app/ilk_kare.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::app {
namespace {

// Only the interface thread starts and takes the start.
std::optional<OndenAcilis> onceden;
bool alindi = false;

// Held until the application has taken the bus name as its own.
gobj::Ref<GDBusConnection> oturum_yolu;

// Whether this process is the program's first instance, asked before the
// toolkit starts: a second instance must not refresh the token, since the
// refresh would rotate the token the first instance's session holds. The
// name is taken here on the session bus connection the application shares;
// its own request later finds the name already its own, and it counts that
// as being the first instance. A second instance finds the name taken, as
// the application will.
bool ilk_ornek() {
  if (!oturum_yolu) return false;
  GError* e = nullptr;
  const std::string ad(APP_ID);
  constexpr guint32 SIRAYA_GIRME = 4;              // DBUS_NAME_FLAG_DO_NOT_QUEUE
  constexpr guint32 SAHIBI = 1, ZATEN_SAHIBI = 4;  // replies of RequestName
  GVariant* cevap = g_dbus_connection_call_sync(
      oturum_yolu.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", ad.c_str(), SIRAYA_GIRME), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &e);
  if (!cevap) {
    g_clear_error(&e);
    return false;
  }
  guint32 sonuc = 0;
  g_variant_get(cevap, "(u)", &sonuc);
  g_variant_unref(cevap);
  return sonuc == SAHIBI || sonuc == ZATEN_SAHIBI;
}

Acilis acilis_yap(std::promise<KayitliAcilis> kayitli) {
  Acilis a;
  KayitliAcilis k;
  // An older version left the settings folder open to others: tightened
  // here, off the interface thread, before anything is read from it.
  store::klasoru_sikilastir(store::CONFIG_DIR());
  k.token = a.token = token_oku();
  iz("token read");
  if (!a.token || a.token->empty() || !ilk_ornek()) {
    kayitli.set_value(std::move(k));
    return a;
  }
  iz("first instance");
  k.api = a.api = oturum_api(a.token);
  // The store is read before the service is asked anything: the window can
  // show the mailbox it kept while the refresh is still on its way.
  try {
    if (const auto hesap = kayitli_hesap()) k.kutu = kutu_oku(*hesap);
  } catch (...) {
    // A store that cannot be read is a start without one.
  }
  iz("store read");
  kayitli.set_value(std::move(k));
  try {
    // The refresh first: "/me" and the listing both need its access token.
    // Then both at once, not one after the other: on a slow network the
    // start waits for two answers instead of three. Each on a thread that
    // refreshed nothing: had both found no access token, each would have
    // refreshed in turn.
    a.api->yenile();
    iz("refreshed first");
    // Fills the answer the mailbox page's first load takes.
    auto liste = std::async(std::launch::async, a.api->mesajlari_onden_iste("INBOX"));
    try {
      a.ben = a.api->ben();
      iz("account checked");
    } catch (...) {
      a.hata = std::current_exception();
    }
    liste.wait();
  } catch (...) {
    a.hata = std::current_exception();
  }
  return a;
}

}  // namespace

std::shared_ptr<api::Api> oturum_api(std::optional<std::string> yenileme) {
  return std::make_shared<api::Api>(SUNUCU(), std::move(yenileme), [](const std::string& t) {
    iz("refreshed");
    store::save_token(SUNUCU(), t);
    iz("token saved");
  });
}

std::optional<std::string> token_oku() {
  try {
    return store::load_token(SUNUCU());
  } catch (...) {
    // An unreadable store is a start without a kept session.
    return std::nullopt;
  }
}

void acilisa_basla() {
  if (onceden && !alindi) return;
  alindi = false;
  // The thread's first use of GLib's object types must not meet the
  // toolkit's first use of the same ones on this thread (see
  // store::kasa_hazirla): the connection to the session bus, which the
  // application shares, and the store's client are made here.
  GError* e = nullptr;
  oturum_yolu = gobj::Ref<GDBusConnection>::al(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &e));
  g_clear_error(&e);
  store::kasa_hazirla();
  iz("types made");
  std::promise<KayitliAcilis> kayitli;
  OndenAcilis o;
  o.kayitli = kayitli.get_future().share();
  o.sonuc = std::async(std::launch::async, acilis_yap, std::move(kayitli)).share();
  onceden = std::move(o);
}

std::optional<OndenAcilis> acilis_al() {
  if (alindi || !onceden) return std::nullopt;
  alindi = true;
  return onceden;
}

void acilisi_bekle() {
  if (onceden) onceden->sonuc.wait();
  oturum_yolu = {};
}

}  // namespace vardelin::app
