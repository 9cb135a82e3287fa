// Writing from the mailbox: Ctrl+N, reply and forward open the compose
// dialog with the drafted fields; a send says so and reloads "Sent".
#include "vardelin_masaustu/metin/yanit.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

class YanitTesti : public PostaTesti {
 protected:
  YazPenceresi* pencere_bul() {
    GtkWidget* w = bul(GTK_WIDGET(pencere()), VARDELIN_TYPE_YAZ_PENCERESI);
    return w ? VARDELIN_YAZ_PENCERESI(w) : nullptr;
  }
  YazPenceresi* gelsin() {
    YazPenceresi* p = nullptr;
    bekle_ki([&] { return (p = pencere_bul()) != nullptr; });
    return p;
  }
  static std::string yazi(AdwEntryRow* r) { return gtk_editable_get_text(GTK_EDITABLE(r)); }
  void ac(const Json& kimlik) {
    satir_tikla(kimlik);
    ASSERT_TRUE(bekle_ki([&] { return bul(okuma(), VARDELIN_TYPE_MEKTUP_GOVDESI) != nullptr; }));
    ASSERT_TRUE(arkaplan_bosalsin());  // the opening's other requests (the read mark) are answered too
  }
};

TEST_F(YanitTesti, YeniIletiBosPencereAcar) {
  eylem("yaz");
  YazPenceresi* p = gelsin();
  ASSERT_NE(p, nullptr);
  const auto parca = yaz::parcalar(p);
  EXPECT_EQ(yazi(parca.kime), "");
  EXPECT_EQ(yazi(parca.konu), "");
  yaz::_kapat_sor(p);  // nothing written: closes at once
  EXPECT_TRUE(bekle_ki([&] { return pencere_bul() == nullptr; }));
}

TEST_F(YanitTesti, YanitGonderilirVeGonderilenlerYenilenir) {
  ac(1042);
  eylem("yanitla");
  YazPenceresi* p = gelsin();
  ASSERT_NE(p, nullptr);
  auto parca = yaz::parcalar(p);
  EXPECT_EQ(yazi(parca.kime), "ayse.kaya@ornek.example");
  EXPECT_EQ(yazi(parca.konu), "Ynt: Sprint planlama toplantısı");
  const std::size_t gonderim = istekler("/mail/send").size();
  yaz::gonder_(p);
  ASSERT_TRUE(bekle_ki([&] { return toast_var("İleti gönderildi."); }));
  ASSERT_EQ(istekler("/mail/send").size(), gonderim + 1);
  const Json g = Json::parse(istekler("/mail/send").back().govde);
  EXPECT_EQ(g["in_reply_to"], "<sprint-2026-12-18@ornek.example>");
  EXPECT_EQ(g["from_name"], "Deniz Yılmaz");
  // The sent reply's dialog is gone before the next one is looked for.
  ASSERT_TRUE(bekle_ki([&] { return pencere_bul() == nullptr; }));

  // Forwarding from "Sent": after the send the folder is reloaded silently.
  klasor_tikla("Sent");
  ASSERT_TRUE(liste_gelsin());
  const std::size_t satir_sayisi = satirlar().size();
  ac(satirlar().front() ? (*posta::posta_satiri_mail(satirlar().front()))["id"] : Json());
  eylem("ilet");
  p = gelsin();
  ASSERT_NE(p, nullptr);
  parca = yaz::parcalar(p);
  EXPECT_EQ(yazi(parca.konu).rfind("İlt: ", 0), 0u) << yazi(parca.konu);
  gtk_editable_set_text(GTK_EDITABLE(parca.kime), "mehmet.demir@ornek.example");
  const std::size_t yuklemeler = istekler("/mail/messages").size();
  yaz::gonder_(p);
  ASSERT_TRUE(istek_gelsin("/mail/messages", yuklemeler));
  ASSERT_TRUE(bekle_ki([&] { return satirlar().size() == satir_sayisi + 1; }));
  EXPECT_NE(istekler("/mail/messages").back().hedef.find("folder=Sent"), std::string::npos);
}

// A reply to a message with a huge unbroken run and subject: the dialog
// opens with the quotation laid out in short pieces, and what is sent is the
// drafted text exactly, without the layout's hidden line ends.
TEST_F(YanitTesti, UzunRunAlintisiAynenGider) {
  std::string run;
  for (int i = 0; i < 200000; ++i) run += "0123456789abcdefghijklmnopqrstuvwxyz=&%"[i % 39];
  std::string konu;
  while (konu.size() < 200000) konu += "Uzun konu ";
  sunucu_->yeni_posta(DEMO, {{"id", "uzun"}, {"from", "Uzun <u@x.example>"}, {"subject", konu}, {"body", run}});
  eylem("yenile");
  ASSERT_TRUE(liste_gelsin());
  ac("uzun");
  eylem("yanitla");
  YazPenceresi* p = gelsin();
  ASSERT_NE(p, nullptr);
  const metin::Taslak beklenen = metin::yanit_taslagi(*acik(), metin::YanitTuru::yanitla, "");
  const std::string& taslak = beklenen.govde;
  ASSERT_NE(taslak.find("> " + run), std::string::npos);
  EXPECT_EQ(yaz::_metin(p), taslak);
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(yaz::parcalar(p).govde);
  EXPECT_GT(gtk_text_buffer_get_line_count(tampon), 200000 / 1000);  // laid out in short pieces
  gtk_editable_set_text(GTK_EDITABLE(yaz::parcalar(p).kime), "mehmet.demir@ornek.example");
  const std::size_t gonderim = istekler("/mail/send").size();
  yaz::gonder_(p);
  ASSERT_TRUE(istek_gelsin("/mail/send", gonderim));
  EXPECT_EQ(Json::parse(istekler("/mail/send").back().govde)["body"], taslak);
}

}  // namespace
