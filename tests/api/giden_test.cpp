// The outbox's rules: what a failed send makes of a message, and its form in
// the store.
#include "vardelin_masaustu/api/giden.hpp"

#include <gtest/gtest.h>

namespace vardelin::api {
namespace {

Hata hata(bool api_hatasi, int status, bool gitti) {
  Hata h;
  h.api_hatasi = api_hatasi;
  h.status = status;
  h.istek_gitti = gitti;
  h.mesaj = "x";
  return h;
}

TEST(Giden, BasarisizGonderimSonrasi) {
  const struct {
    const char* ad;
    Hata h;
    bool kutuya;  // from the dialog into the outbox
    GidenDurumu sonra;
  } durumlar[] = {
      {"no connection", hata(true, 0, false), true, GidenDurumu::bekliyor},
      {"reset after the request went", hata(true, 0, true), false, GidenDurumu::belirsiz},
      {"cut-short answer after it went", hata(false, 0, true), false, GidenDurumu::belirsiz},
      {"cut-short answer before it went", hata(false, 0, false), false, GidenDurumu::hata},
      {"refused", hata(true, 400, false), false, GidenDurumu::hata},
      {"too large", hata(true, 413, false), false, GidenDurumu::hata},
      {"a 5xx answer", hata(true, 502, false), false, GidenDurumu::hata},
      {"session ended", hata(true, 401, false), false, GidenDurumu::bekliyor},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(giden_kutusuna(d.h), d.kutuya) << d.ad;
    EXPECT_EQ(gonderim_sonrasi(d.h), d.sonra) << d.ad;
  }
}

TEST(Giden, SaklananBicimGeriOkunur) {
  const Giden g{{"Ali <a@b.c>", "c@d.e", "", "Konu ğüşİ", "metin\n", {"/tmp/ek.pdf"}, "<x@y>", "Ayşe"},
                GidenDurumu::belirsiz,
                "Sunucu zamanında yanıt vermedi.",
                {EkKimligi{true, false, 2049, 1234567, 48213, 1798884000123456789}}};
  const auto geri = giden_oku(giden_json(g));
  ASSERT_TRUE(geri);
  EXPECT_EQ(geri->ileti, g.ileti);
  EXPECT_EQ(geri->durum, g.durum);
  EXPECT_EQ(geri->hata, g.hata);
  EXPECT_EQ(geri->ek_kimlikleri, g.ek_kimlikleri);
  // An identity that cannot be read, or one missing, names no file: that
  // attachment is refused, never sent unchecked.
  for (const char* kimlikler : {R"([{"var": true, "aygit": "x"}])", R"([])", R"([7])"}) {
    Json j = giden_json(g);
    j["ek_kimlikleri"] = Json::parse(kimlikler);
    const auto k = giden_oku(j);
    ASSERT_TRUE(k) << kimlikler;
    ASSERT_EQ(k->ek_kimlikleri.size(), 1u) << kimlikler;
    EXPECT_FALSE(k->ek_kimlikleri[0].var) << kimlikler;
  }
  EXPECT_EQ(giden_durum_yazisi(*geri), GONDERILMIS_OLABILIR);
  // A damaged record is nothing; a state this program does not know is not
  // taken as one to send.
  for (const char* bozuk : {R"([])", R"({"durum": "bekliyor"})", R"({"ileti": {"surum": 99}, "durum": "bekliyor"})"})
    EXPECT_FALSE(giden_oku(Json::parse(bozuk))) << bozuk;
  Json yeni = giden_json(g);
  yeni["durum"] = "gidiyor";
  EXPECT_EQ(giden_oku(yeni)->durum, GidenDurumu::hata);
}

}  // namespace
}  // namespace vardelin::api
