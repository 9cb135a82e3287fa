// The token store over a real Secret Service: the gnome-keyring daemon that
// the test runner starts on this program's own session bus.
#include <libsecret/secret.h>

#include "tests/store/ortak.hpp"

namespace vardelin::store::deneme {
namespace {

// Runs the token functions against a live password store and checks the result from outside,
// through libsecret calls made here rather than through the code under test. kasaya plants a
// password, kasada reads one back, and ogeler lists the items with label and schema name. The
// daemon's items outlive a single test, unlike the settings folder, so the fixture clears both
// server names before and after each one. The parameterised tests at the end repeat one scenario
// for several values of VARDELIN_NO_KEYRING.
const std::string SUNUCU = "https://posta.vardelin.example";

// The schema as another program would declare it from the documented names.
const SecretSchema* sema() {
  static const SecretSchema s = [] {
    // Zeroing the struct also ends the attribute list, which libsecret reads up to the first entry
    // without a name.
    SecretSchema x{};
    x.name = SERVIS().c_str();
    // With this flag libsecret matches the schema name as well as the attributes, so a wrong name
    // in the code under test would make these lookups find nothing.
    x.flags = SECRET_SCHEMA_NONE;
    x.attributes[0] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return x;
  }();
  return &s;
}

std::optional<std::string> kasada(const std::string& sunucu) {
  GError* hata = nullptr;
  // A null result means either an error or no such item; only the error pointer tells them apart.
  // The attribute pairs must end with nullptr.
  gchar* p = secret_password_lookup_sync(sema(), nullptr, &hata, "server", sunucu.c_str(), nullptr);
  if (hata) {
    ADD_FAILURE() << hata->message;
    g_error_free(hata);
  }
  if (!p) return std::nullopt;
  std::string s(p);
  // The password came from libsecret and has to go back through its own free function, after the
  // copy is made.
  secret_password_free(p);
  return s;
}

void kasaya(const std::string& sunucu, const std::string& parola) {
  GError* hata = nullptr;
  secret_password_store_sync(sema(), SECRET_COLLECTION_DEFAULT, "deneme", parola.c_str(), nullptr, &hata, "server",
                             sunucu.c_str(), nullptr);
  if (hata) {
    ADD_FAILURE() << hata->message;
    g_error_free(hata);
  }
}

struct Oge {
  std::string etiket, sema_adi;
};

// Every item of the schema for the server, with its label.
std::vector<Oge> ogeler(const std::string& sunucu) {
  GError* hata = nullptr;
  // Without SECRET_SEARCH_ALL the search returns one match at most, and a duplicate left by a
  // second save would stay hidden.
  GList* liste =
      secret_password_search_sync(sema(), SECRET_SEARCH_ALL, nullptr, &hata, "server", sunucu.c_str(), nullptr);
  if (hata) {
    ADD_FAILURE() << hata->message;
    g_error_free(hata);
  }
  std::vector<Oge> sonuc;
  for (GList* l = liste; l; l = l->next) {
    auto* r = SECRET_RETRIEVABLE(l->data);
    gchar* etiket = secret_retrievable_get_label(r);
    GHashTable* nitelikler = secret_retrievable_get_attributes(r);
    const auto* ad = static_cast<const char*>(g_hash_table_lookup(nitelikler, "xdg:schema"));
    // ad points into the attribute table, so it is copied into the result before the table is
    // released below. libsecret itself records the schema name under "xdg:schema".
    sonuc.push_back({etiket ? etiket : "", ad ? ad : ""});
    g_free(etiket);
    g_hash_table_unref(nitelikler);
  }
  g_list_free_full(liste, g_object_unref);
  return sonuc;
}

void kasayi_temizle() {
  for (const char* s : {"https://posta.vardelin.example", "https://baska.example"})
    secret_password_clear_sync(sema(), nullptr, nullptr, "server", s, nullptr);
}

class SecretService : public DepoTesti {
 protected:
  explicit SecretService(std::optional<std::string> no_keyring = std::nullopt)
      : DepoTesti(ArkaUc::secret_service, std::move(no_keyring)) {
    // An item left by an earlier run that was cut short would otherwise be found by this test.
    kasayi_temizle();
  }
  ~SecretService() override { kasayi_temizle(); }
};

TEST_F(SecretService, KayitVeDegistirme) {
  save_token(SUNUCU, "birinci");
  // The absent file shows that the password store took the token and the file was not used
  // instead.
  EXPECT_FALSE(fs::exists(TOKEN_FILE()));
  EXPECT_EQ(kasada(SUNUCU), "birinci");

  save_token(SUNUCU, "ikinci");
  const auto liste = ogeler(SUNUCU);
  ASSERT_EQ(liste.size(), 1u);  // replaced, not added
  EXPECT_EQ(liste[0].etiket, "Vardelin oturumu (" + SUNUCU + ")");
  EXPECT_EQ(liste[0].sema_adi, SERVIS());
  EXPECT_EQ(load_token(SUNUCU), "ikinci");
  EXPECT_EQ(load_token("https://baska.example"), std::nullopt);

  clear_token(SUNUCU);
  EXPECT_EQ(kasada(SUNUCU), std::nullopt);
  EXPECT_EQ(load_token(SUNUCU), std::nullopt);
}

TEST_F(SecretService, ArkaUcDogrudan) {
  // These calls go to the back-end directly, so a token file cannot stand in for a failing
  // password store.
  EXPECT_EQ(secret_service::kasa_oku(SUNUCU), std::nullopt);
  EXPECT_NO_THROW(secret_service::kasa_sil(SUNUCU));  // nothing stored
  EXPECT_TRUE(secret_service::kasa_yaz(SUNUCU, "tök-\u00e7"));
  EXPECT_EQ(secret_service::kasa_oku(SUNUCU), "tök-\u00e7");
  secret_service::kasa_sil(SUNUCU);
  EXPECT_EQ(secret_service::kasa_oku(SUNUCU), std::nullopt);
}

TEST_F(SecretService, EskiDosyaKalirAmaKasaOnceGelir) {
  // With the password store off, this save leaves a real token file behind; the next start turns
  // the store on again.
  yeniden_baslat("1");
  save_token(SUNUCU, "dosyadaki");
  yeniden_baslat(std::nullopt);

  save_token(SUNUCU, "kasadaki");
  // A save to the password store leaves the older file untouched, so both now hold a token for the
  // server and the load has to prefer the store. Clearing must then remove both, or the file's
  // token would come back on the next load.
  EXPECT_EQ(oku(TOKEN_FILE()), R"({"https://posta.vardelin.example": "dosyadaki"})");
  EXPECT_EQ(load_token(SUNUCU), "kasadaki");

  clear_token(SUNUCU);
  EXPECT_FALSE(fs::exists(TOKEN_FILE()));
  EXPECT_EQ(kasada(SUNUCU), std::nullopt);
}

TEST_F(SecretService, KasaBosDonerseDosyaOkunur) {
  yaz(TOKEN_FILE(), R"({"https://posta.vardelin.example": "dosyadaki"})");
  kasaya(SUNUCU, "");
  ASSERT_EQ(kasada(SUNUCU), "");
  EXPECT_EQ(load_token(SUNUCU), "dosyadaki");
}

// VARDELIN_NO_KEYRING turns the password store off only with "1"; then no
// token operation touches it, not even clear_token.
class KasaAnahtari : public SecretService, public ::testing::WithParamInterface<const char*> {
 protected:
  KasaAnahtari() : SecretService(GetParam()) {}
};

TEST_P(KasaAnahtari, YalnizBirKasayiKapatir) {
  const bool kapali = std::string(GetParam()) == "1";
  // Planted straight through libsecret, which the variable does not affect, so there is an item
  // that a switched-off store must leave alone.
  kasaya(SUNUCU, "kasadaki");
  save_token(SUNUCU, "yeni");
  if (kapali) {
    EXPECT_EQ(oku(TOKEN_FILE()), R"({"https://posta.vardelin.example": "yeni"})");
    EXPECT_EQ(kasada(SUNUCU), "kasadaki");
    EXPECT_EQ(load_token(SUNUCU), "yeni");
    clear_token(SUNUCU);
    EXPECT_EQ(kasada(SUNUCU), "kasadaki");
  } else {
    EXPECT_FALSE(fs::exists(TOKEN_FILE()));
    // Here the save replaced the planted "kasadaki" instead of going to the file.
    EXPECT_EQ(kasada(SUNUCU), "yeni");
    clear_token(SUNUCU);
    EXPECT_EQ(kasada(SUNUCU), std::nullopt);
  }
  EXPECT_FALSE(fs::exists(TOKEN_FILE()));
  EXPECT_EQ(load_token(SUNUCU), std::nullopt);
}

// "0" and "true" are here to show that the variable is compared with "1" and not read as a yes or
// no value.
INSTANTIATE_TEST_SUITE_P(Degerler, KasaAnahtari, ::testing::Values("1", "0", "true", ""));

}  // namespace
}  // namespace vardelin::store::deneme
