// HTTPS: a server certificate from a test CA is accepted when that CA is
// trusted; an untrusted chain or a wrong host name gives no connection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/api/ortam.hpp"

namespace vardelin::api {
namespace {

using namespace test_ortam;
namespace fs = std::filesystem;

// A CA and a server certificate for 127.0.0.1, made with the openssl tool.
class TlsTest : public ::testing::Test {
 protected:
  // Runs once for the suite, since making keys starts several processes; the tests only read the
  // files.
  static void SetUpTestSuite() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char kalip[] = "/tmp/vardelin-tls-XXXXXX";
    klasor = mkdtemp(kalip);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // openssl reads it. The certificate names the IP address only, which the wrong-host case
    // relies on.
    std::ofstream(klasor / "uzanti.cnf") << "basicConstraints=CA:FALSE\n"
                                            "subjectAltName=IP:127.0.0.1\n"
                                            "extendedKeyUsage=serverAuth\n";
    const std::string k = klasor.string();
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // Order matters: the last command signs the request with the first CA, so both must exist by
    // then. The second CA signs nothing.
    const std::string komutlar[] = {
        "openssl req -x509" + ec + " -keyout " + k + "/ca.key -out " + k + "/ca.pem -days 2 -subj /CN=Deneme-CA",
        "openssl req -x509" + ec + " -keyout " + k + "/baska.key -out " + k + "/baska.pem -days 2 -subj /CN=Baska-CA",
        "openssl req" + ec + " -keyout " + k + "/sunucu.key -out " + k + "/sunucu.csr -subj /CN=127.0.0.1",
        "openssl x509 -req -in " + k + "/sunucu.csr -CA " + k + "/ca.pem -CAkey " + k +
            "/ca.key -CAcreateserial -out " + k + "/sunucu.pem -days 2 -extfile " + k + "/uzanti.cnf",
    };
    for (const auto& c : komutlar) ASSERT_EQ(std::system((c + " >/dev/null 2>&1").c_str()), 0) << c;
  }
  static void TearDownTestSuite() { fs::remove_all(klasor); }

  void SetUp() override {
    sunucu::Ayarlar a;
    a.sertifika = (klasor / "sunucu.pem").string();
    a.anahtar = (klasor / "sunucu.key").string();
    sunucu = std::make_unique<sunucu::Sunucu>(a);
    port = sunucu->baslat();
  }
  void TearDown() override {
    // These settings are made through free functions, not on an Api, so they would carry over into
    // later tests.
    api::test::ca_dosyasi("");
    api::test::zaman_asimi_ayarla(std::chrono::milliseconds{0});
  }

  static inline fs::path klasor;
  // Shares its name with the namespace; before "::" only namespaces and types are looked up, so
  // sunucu::Sunucu still works.
  std::unique_ptr<sunucu::Sunucu> sunucu;
  int port = 0;
};

TEST_F(TlsTest, TrustedTestCa) {
  api::test::ca_dosyasi((klasor / "ca.pem").string());
  // Without this check the test could pass over plain HTTP and prove nothing about certificates.
  ASSERT_TRUE(sunucu->adres().starts_with("https://"));
  Api api(sunucu->adres());
  api.giris(DEMO, DEMO_SIFRE);
  EXPECT_EQ(api.ben().value("email", ""), DEMO);
}

TEST_F(TlsTest, UntrustedCertificateGivesNoConnection) {
  api::test::zaman_asimi_ayarla(std::chrono::milliseconds{5000});
  struct Durum {
    const char* ad;
    std::string ca;     // "" = the system's store
    std::string adres;  // host name the client checks
  };
  const std::string p = std::to_string(port);
  // The server and its certificate stay the same; the rows vary the trusted CA or the host name.
  // The last trusts the right CA but asks for localhost, which the certificate does not name.
  const Durum durumlar[] = {
      {"system store", "", "https://127.0.0.1:" + p},
      {"another CA", (klasor / "baska.pem").string(), "https://127.0.0.1:" + p},
      {"wrong host name", (klasor / "ca.pem").string(), "https://localhost:" + p},
  };
  for (const auto& d : durumlar) {
    // Set before the Api is made, so that the new client connects with this row's CA.
    api::test::ca_dosyasi(d.ca);
    Api api(d.adres);
    try {
      api.giris(DEMO, DEMO_SIFRE);
      ADD_FAILURE() << d.ad << ": connected";
    } catch (const ApiError& e) {
      EXPECT_EQ(e.status, 0) << d.ad;
      EXPECT_TRUE(std::string(e.what()).starts_with("Sunucuya bağlanılamadı (")) << d.ad << ": " << e.what();
      EXPECT_FALSE(api.erisim()) << d.ad;
    }
  }
}

}  // namespace
}  // namespace vardelin::api
