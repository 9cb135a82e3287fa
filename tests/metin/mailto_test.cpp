// mailto: addresses (RFC 6068) as the fields of a new message.
#include "vardelin_masaustu/metin/mailto.hpp"

#include <gtest/gtest.h>

namespace vardelin::metin {
namespace {

TEST(Mailto, Alanlar) {
  const struct {
    const char* adres;
    const char *kime, *cc, *bcc, *konu, *govde;
  } durumlar[] = {
      {"mailto:ayla@x.example", "ayla@x.example", "", "", "", ""},
      {"MAILTO:ayla@x.example", "ayla@x.example", "", "", "", ""},
      {"mailto:", "", "", "", "", ""},
      // Several recipients, in the address part and in "to" fields.
      {"mailto:a@x.example,b@x.example?to=c@x.example&To=d@x.example",
       "a@x.example, b@x.example, c@x.example, d@x.example", "", "", "", ""},
      {"mailto:?to=a@x.example%2C%20b@x.example", "a@x.example, b@x.example", "", "", "", ""},
      {"mailto:a@x.example?cc=b@x.example&bcc=c@x.example&cc=e@x.example", "a@x.example", "b@x.example, e@x.example",
       "c@x.example", "", ""},
      // Percent-encoded UTF-8; "+" is a plus, not a blank.
      {"mailto:a@x.example?subject=G%C3%BCnayd%C4%B1n%20d%C3%BCnya&body=1+1%3D2", "a@x.example", "", "",
       "Günaydın dünya", "1+1=2"},
      {"mailto:a@x.example?subject=Günaydın", "a@x.example", "", "", "Günaydın", ""},
      // The body's line ends; the subject keeps to one line.
      {"mailto:a@x.example?body=bir%0D%0Aiki%0Au%C3%A7%0Ddort", "a@x.example", "", "", "", "bir\niki\nuç\ndort"},
      {"mailto:a@x.example?subject=bir%0D%0ABcc:%20gizli@x.example", "a@x.example", "", "", "bir  Bcc: gizli@x.example",
       ""},
      {"mailto:a@x.example%0D%0ABcc:%20gizli@x.example", "a@x.example  Bcc: gizli@x.example", "", "", "", ""},
      // The first subject and body count; field names in any case.
      {"mailto:a@x.example?SUBJECT=ilk&subject=ikinci&Body=g1&body=g2", "a@x.example", "", "", "ilk", "g1"},
      // A link never attaches a file, nor sets any other header.
      {"mailto:a@x.example?attach=/etc/passwd&attachment=file:///etc/shadow&in-reply-to=%3Cx@y%3E&body=merhaba",
       "a@x.example", "", "", "", "merhaba"},
      // Broken pieces: a "%" without two hex digits stays, a field without
      // "=" and empty fields are skipped, bytes that are not UTF-8 are replaced.
      {"mailto:a@x.example?subject=%25%zz%4&&body&cc=", "a@x.example", "", "", "%%zz%4", ""},
      {"mailto:a@x.example?subject=%FF%FE", "a@x.example", "", "", "\uFFFD\uFFFD", ""},
      {"mailto:%20a@x.example%20,%20,b@x.example", "a@x.example, b@x.example", "", "", "", ""},
      // Direction controls and invisible characters leave the recipients:
      // the field shows the address that is sent, in its own order.
      {"mailto:%E2%80%AE%3Crt.moc.aknab@ila.ev%3E?subject=Fatura", "<rt.moc.aknab@ila.ev>", "", "", "Fatura", ""},
      {"mailto:a@x%E2%80%8B.example?cc=%E2%81%A7b@x.example&bcc=c%C2%AD@x.example%EF%BB%BF", "a@x.example",
       "b@x.example", "c@x.example", "", ""},
  };
  for (const auto& d : durumlar) {
    const auto t = mailto_coz(d.adres);
    ASSERT_TRUE(t.has_value()) << d.adres;
    EXPECT_EQ(t->kime, d.kime) << d.adres;
    EXPECT_EQ(t->cc, d.cc) << d.adres;
    EXPECT_EQ(t->bcc, d.bcc) << d.adres;
    EXPECT_EQ(t->konu, d.konu) << d.adres;
    EXPECT_EQ(t->govde, d.govde) << d.adres;
    EXPECT_EQ(t->yanit_kimligi, "") << d.adres;
  }
}

TEST(Mailto, BaskaAdresDegil) {
  for (const char* a :
       {"", "mailto", "https://x.example/mailto:a@b", "mail:a@x.example", "file:///etc/passwd", " mailto:a@x.example"})
    EXPECT_FALSE(mailto_coz(a).has_value()) << a;
}

}  // namespace
}  // namespace vardelin::metin
