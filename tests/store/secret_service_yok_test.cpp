// No Secret Service reachable: the session bus address leads nowhere. A
// program of its own, because libsecret keeps its connection per process.
#include <cstdlib>

#include "tests/store/ortak.hpp"

namespace vardelin::store::deneme {
namespace {

const std::string SUNUCU = "https://posta.vardelin.example";

class UlasilamayanSecretService : public DepoTesti {
 protected:
  UlasilamayanSecretService() : DepoTesti(ArkaUc::secret_service) {}
};

TEST_F(UlasilamayanSecretService, ArkaUcHataVerir) {
  EXPECT_ANY_THROW(secret_service::kasa_yaz(SUNUCU, "t"));
  EXPECT_ANY_THROW(secret_service::kasa_oku(SUNUCU));
}

TEST_F(UlasilamayanSecretService, DepoDosyayaDoner) {
  save_token(SUNUCU, "t");
  EXPECT_EQ(oku(TOKEN_FILE()), R"({"https://posta.vardelin.example": "t"})");
  EXPECT_EQ(izinler(TOKEN_FILE()), 0600u);
  EXPECT_EQ(load_token(SUNUCU), "t");
  EXPECT_NO_THROW(clear_token(SUNUCU));
  EXPECT_FALSE(fs::exists(TOKEN_FILE()));
  EXPECT_NO_THROW(clear_token(SUNUCU));
}

}  // namespace
}  // namespace vardelin::store::deneme

int main(int argc, char** argv) {
  // Before anything opens the bus.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vardelin-bus", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
