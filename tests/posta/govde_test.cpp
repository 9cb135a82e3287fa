// Which markup the reading pane shows for a message record: the HTML body
// when it passes the Pango check, else the plain body, else "(Boş ileti)".
#include "vardelin_masaustu/posta/govde.hpp"

#include <gtest/gtest.h>

#include <string>

using vardelin::Json;
namespace posta = vardelin::posta;

namespace {

TEST(Govde, IsaretSecimi) {
  const std::string bozuk_html = std::string("<b>bozuk \xff\xfe</b>");  // not UTF-8: Pango refuses the result
  const struct {
    Json kayit;
    std::string beklenen;
  } durumlar[] = {
      {{{"has_html", true}, {"body_html", "<p>Merhaba <b>Deniz</b></p>"}, {"body", "düz"}}, "Merhaba <b>Deniz</b>"},
      // HTML announced but empty: the plain body, trimmed.
      {{{"has_html", true}, {"body_html", ""}, {"body", "  düz metin \n"}}, "düz metin"},
      // Not announced: the HTML is ignored.
      {{{"has_html", false}, {"body_html", "<b>x</b>"}, {"body", "  düz  "}}, "düz"},
      {{{"has_html", "true"}, {"body_html", "<b>x</b>"}, {"body", "düz"}}, "düz"},
      {{{"has_html", true}, {"body_html", ""}, {"body", ""}}, "<i>(Boş ileti)</i>"},
      {Json::object(), "<i>(Boş ileti)</i>"},
      {{{"body", " \t\n "}}, "<i>(Boş ileti)</i>"},
  };
  for (const auto& d : durumlar) {
    const std::string isaret = posta::govde_isareti(d.kayit);
    EXPECT_NE(isaret.find(d.beklenen), std::string::npos) << d.kayit.dump() << " -> " << isaret;
    EXPECT_TRUE(posta::pango_kabul(isaret)) << isaret;
  }
  // Refused after conversion: the plain body as it stands, untrimmed.
  Json k = {{"has_html", true}, {"body_html", bozuk_html}, {"body", "  düz  "}};
  EXPECT_EQ(posta::govde_isareti(k), "  düz  ");
}

TEST(Govde, BaglantiAramasi) {
  const std::vector<posta::Baglanti> v = {{0, 5, "https://a.example/"}, {10, 12, "mailto:b@x.example"}};
  EXPECT_EQ(posta::baglanti_bul(v, 0)->hedef, "https://a.example/");
  EXPECT_EQ(posta::baglanti_bul(v, 4)->hedef, "https://a.example/");
  EXPECT_EQ(posta::baglanti_bul(v, 5), nullptr);
  EXPECT_EQ(posta::baglanti_bul(v, 11)->hedef, "mailto:b@x.example");
  EXPECT_EQ(posta::baglanti_bul(v, 12), nullptr);
}

}  // namespace
