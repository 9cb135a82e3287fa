// The Secret Service back-end (libsecret), used on every system but Windows
// and macOS when the build has libsecret.
#include <libsecret/secret.h>

#include <stdexcept>

#include "vardelin_masaustu/store/kasa.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::store::secret_service {
namespace {

// Named SERVIS, without flags, so that lookups also match the schema name.
const SecretSchema* SCHEMA() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = SERVIS().c_str();
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

// Turns a GError into an exception and frees it.
void hata_varsa_at(GError* hata) {
  if (!hata) return;
  std::runtime_error e(hata->message ? hata->message : "Secret Service hatası");
  g_error_free(hata);
  throw e;
}

}  // namespace

void kasa_hazirla() {
  // The classes, with their parents' (GDBusProxy) and the connection's.
  for (GType t : {G_TYPE_DBUS_CONNECTION, G_TYPE_TASK, SECRET_TYPE_SERVICE, SECRET_TYPE_COLLECTION, SECRET_TYPE_ITEM})
    g_type_class_unref(g_type_class_ref(t));
}

bool kasa_yaz(const std::string& sunucu, const std::string& token) {
  const std::string etiket = "Vardelin oturumu (" + sunucu + ")";
  GError* hata = nullptr;
  const gboolean tamam =
      secret_password_store_sync(SCHEMA(), SECRET_COLLECTION_DEFAULT, etiket.c_str(), token.c_str(), nullptr, &hata,
                                 "server", sunucu.c_str(), static_cast<const char*>(nullptr));
  hata_varsa_at(hata);
  return tamam;
}

std::optional<std::string> kasa_oku(const std::string& sunucu) {
  GError* hata = nullptr;
  gchar* parola = secret_password_lookup_sync(SCHEMA(), nullptr, &hata, "server", sunucu.c_str(),
                                              static_cast<const char*>(nullptr));
  hata_varsa_at(hata);
  if (!parola) return std::nullopt;
  std::string token(parola);
  secret_password_free(parola);
  return token;
}

void kasa_sil(const std::string& sunucu) {
  GError* hata = nullptr;
  secret_password_clear_sync(SCHEMA(), nullptr, &hata, "server", sunucu.c_str(), static_cast<const char*>(nullptr));
  hata_varsa_at(hata);
}

}  // namespace vardelin::store::secret_service
