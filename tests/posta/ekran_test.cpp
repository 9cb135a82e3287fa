// Screenshots of the mailbox page in its three layouts, an empty folder and a
// search without results. The PNGs land in the build tree for a person to
// look at; the test fails when a picture is blank.
#include <gtest/gtest.h>

#include <string>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/posta/govde.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

class PostaEkranTesti : public PostaTesti {
 protected:
  void cek(const std::string& ad) {
    dondur(700);  // let animations and transitions finish
    EXPECT_GT(ekran_kaydet(GTK_WIDGET(pencere()), std::string(VARDELIN_EKRAN_KLASORU) + "/" + ad + ".png"), 50u)
        << ad << " looks blank";
  }
};

TEST_F(PostaEkranTesti, UcDuzen) {
  cek("posta-1280x820");
  boyutla(900, 700);
  gtk_toggle_button_set_active(d().klasor_dugme, TRUE);
  cek("posta-900x700-klasorler");
  gtk_toggle_button_set_active(d().klasor_dugme, FALSE);
  cek("posta-900x700");
  boyutla(360, 640);
  cek("posta-360x640");
}

TEST_F(PostaEkranTesti, BosKlasorVeSonucsuzArama) {
  oturum_ac(IKI);
  klasor_tikla("Drafts");
  ASSERT_TRUE(liste_gelsin());
  cek("posta-bos-klasor");
  klasor_tikla("INBOX");
  ASSERT_TRUE(liste_gelsin());
  eylem("ara");
  gtk_editable_set_text(GTK_EDITABLE(d().arama), "rapor");
  g_signal_emit_by_name(d().arama, "activate");
  ASSERT_TRUE(liste_gelsin());
  cek("posta-sonucsuz-arama");
}

TEST_F(PostaEkranTesti, OkumaBolmesi) {
  auto ac = [&](const Json& kimlik) {
    satir_tikla(kimlik);
    ASSERT_TRUE(bekle_ki([&] { return bul(GTK_WIDGET(d().okuma), VARDELIN_TYPE_MEKTUP_GOVDESI) != nullptr; }));
  };
  ac("a9f3-77");
  cek("okuma-bulten-1280x820");
  // A plain message with attachments of several kinds.
  Json ekler = Json::array();
  for (const char* ad : {"rapor.pdf", "tablo.xlsx", "foto.jpg"}) ekler.push_back({{"filename", ad}, {"size", 734003}});
  sunucu_->yeni_posta(DEMO, {{"id", "ekli"},
                             {"from", "Ozan Kurt <ozan@kod.example>"},
                             {"to", "Deniz <demo@vardelin.example>"},
                             {"cc", "Selin Koç <selin.koc@tasarim.example>"},
                             {"subject", "Proje raporu ve ekleri"},
                             {"seen", false},
                             {"body",
                              "Merhaba Deniz,\n\nRaporu ve tabloları ekte bulabilirsin. "
                              "Ayrıntılar https://kod.example/proje adresinde.\n\nOzan"},
                             {"attachments", ekler}});
  eylem("yenile");
  ASSERT_TRUE(liste_gelsin());
  ac("ekli");
  cek("okuma-ekler-1280x820");
  boyutla(360, 640);
  cek("okuma-360x640");
}

// Runs without a blank in the body and a subject too long for a label: the
// runs wrap at the pane's edge, the subject wraps like the body.
TEST_F(PostaEkranTesti, UzunRunlar) {
  std::string run, konu;
  for (int i = 0; i < 6000; ++i)
    run += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[(i * 7 + i / 64) % 64];
  while (konu.size() < 2600) konu += "Uzun konu satırı ";
  sunucu_->yeni_posta(DEMO, {{"id", "uzun"},
                             {"from", "Uzun <u@x.example>"},
                             {"subject", konu},
                             {"body", "Ekteki anahtar:\n\n" + run + "\n\nİzleme: https://iz.example/r?u=" +
                                          run.substr(0, 2100) + " bitti.\n\nSelamlar"}});
  eylem("yenile");
  ASSERT_TRUE(liste_gelsin());
  satir_tikla("uzun");
  ASSERT_TRUE(bekle_ki([&] { return bul(GTK_WIDGET(d().okuma), VARDELIN_TYPE_MEKTUP_GOVDESI) != nullptr; }));
  cek("okuma-uzun-run-1280x820");
}

}  // namespace
