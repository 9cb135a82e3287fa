// Links whose text names another place than their target.
#include "vardelin_masaustu/metin/baglanti.hpp"

#include <gtest/gtest.h>

namespace vardelin::metin {
namespace {

// One row of the tables below. The text and the target are both plain string pointers, so a row
// with the two swapped still compiles and then tests the opposite direction. The pointers refer to
// string literals, which outlive the copies of the rows that the parameter generators keep.
struct Durum {
  // A label for failure output only, not part of the comparison. The instantiations pass no name
  // generator, so the tests themselves are numbered by position, as in Web/AldaticiHedef.Yargi/0,
  // and inserting a row renumbers those after it.
  const char* ad;
  const char* yazi;
  const char* hedef;
  std::optional<std::string> beklenen;  // nothing: opens without a question
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing row would be shown as raw bytes.
void PrintTo(const Durum& d, std::ostream* os) { *os << d.ad; }

// Holds no state. The four tables below share it, each under a prefix of its own, which must stay
// unique for this suite.
class AldaticiHedef : public testing::TestWithParam<Durum> {};
// Both sides are compared as optionals: an expected nothing matches only a result of nothing, not
// an empty string. Each row runs as a separate test, so one failure doesn't hide the rest.
TEST_P(AldaticiHedef, Yargi) { EXPECT_EQ(aldatici_hedef(GetParam().yazi, GetParam().hedef), GetParam().beklenen); }

INSTANTIATE_TEST_SUITE_P(
    Web, AldaticiHedef,
    testing::Values(
        Durum{"ayni_host", "https://banka.example/giris", "https://banka.example/giris?x=1", std::nullopt},
        Durum{"buyuk_kucuk_harf", "HTTPS://Banka.Example", "https://banka.EXAMPLE/", std::nullopt},
        Durum{"www_iki_yanda", "www.banka.example", "https://banka.example/", std::nullopt},
        Durum{"www_hedefte", "banka.example", "https://www.banka.example/", std::nullopt},
        Durum{"sema_yalniz_hedefte", "Hesabınız için banka.example/giris adresine gidin.",
              "https://banka.example/giris", std::nullopt},
        Durum{"baska_host", "https://banka.example/giris", "https://kotu.example/banka", "kotu.example"},
        Durum{"semasiz_baska_host", "banka.example", "http://kotu.example", "kotu.example"},
        Durum{"www_korunur_adda", "banka.example", "https://www.kotu.example/", "www.kotu.example"},
        Durum{"alt_alan_farkli", "banka.example", "https://giris.banka.example/", "giris.banka.example"},
        Durum{"ust_alan_farkli", "giris.banka.example", "https://banka.example/", "banka.example"},
        Durum{"ek_alan_aldatmasi", "banka.example", "https://banka.example.kotu.example/",
              "banka.example.kotu.example"},
        Durum{"kullanici_bilgisi", "banka.example", "https://banka.example@kotu.example/", "kotu.example"},
        Durum{"port_ve_nokta", "banka.example:8443", "https://BANKA.example.:8443/", std::nullopt},
        Durum{"yuzde_kodlu_host", "banka.example", "https://%62anka.example/", std::nullopt},
        // A Cyrillic "а" in the target: the question shows its ASCII form.
        Durum{"benzer_harf_hedefte", "paypal.example", "https://p\u0430ypal.example/", "xn--pypal-4ve.example"},
        Durum{"benzer_harf_yazida", "p\u0430ypal.example", "https://paypal.example/", "paypal.example"},
        Durum{"unicode_ve_ascii_ayni", "bücher.example", "https://xn--bcher-kva.example/", std::nullopt},
        Durum{"ip_adresi", "192.168.1.1", "https://kotu.example/", "kotu.example"},
        Durum{"herhangi_biri_farkli", "banka.example ya da kotu.example", "https://banka.example/", "banka.example"},
        Durum{"tirnak_ve_parantez", "(\u201cbanka.example\u201d).", "https://kotu.example", "kotu.example"},
        Durum{"turkce_ek", "banka.example'dan", "https://kotu.example", "kotu.example"},
        // Read as a browser reads it: the backslash ends the host.
        Durum{"ters_bolu_host_biter", "banka.example", "https://kotu.example\\@banka.example/", "kotu.example"},
        Durum{"ters_bolu_yolda", "banka.example", "https://banka.example\\giris", "banka.example"},
        Durum{"sekme_ve_satir_atlanir", "banka.example", " https://kot\tu.exa\nmple/ ", "kotu.example"},
        // User information in the target always asks, naming the real host.
        Durum{"kullanici_bilgisi_yazida_da", "https://banka.example@kotu.example/",
              "https://banka.example@kotu.example/", "kotu.example"},
        Durum{"kullanici_bilgisi_kelimede", "Giriş yap", "https://banka.example@kotu.example/", "kotu.example"}));

// The text as the user sees it: format characters take no room.
INSTANTIATE_TEST_SUITE_P(
    Gorunmez, AldaticiHedef,
    testing::Values(Durum{"sifir_genislik_bosluk", "b\u200Bank.example", "https://kotu.example/", "kotu.example"},
                    Durum{"sifir_genislik_birlestirmez", "ba\u200Cnk.example", "https://kotu.example/", "kotu.example"},
                    Durum{"yumusak_tire", "bank\u00AD.example", "https://kotu.example/", "kotu.example"},
                    Durum{"kelime_birlestirici", "bank.\u2060example", "https://kotu.example/", "kotu.example"},
                    Durum{"bom", "\uFEFFbank.example", "https://kotu.example/", "kotu.example"},
                    Durum{"gorunmez_ama_ayni", "b\u200Bank.example", "https://bank.example/", std::nullopt},
                    // Shows "bank.example"; whatever it holds, reordered text asks.
                    Durum{"sagdan_sola_zorlama", "\u202Eelpmaxe.knab", "https://kotu.example/", "kotu.example"},
                    Durum{"sagdan_sola_zorlama_ayni_host", "\u202Eelpmaxe.knab", "https://elpmaxe.knab/",
                          "elpmaxe.knab"},
                    Durum{"yalitim", "\u2067bank.example\u2069", "https://bank.example/", "bank.example"}));

// Recipients are gathered from the path and from the to, cc and bcc members, percent-decoded, and
// compared without regard to case or order. In "birden_cok_alici" the path gives ali and, from
// "ayse%40banka.example", ayse; the text names only ayse, so the question lists both, in the
// target's order. Subject and body members pass freely, while an attachment or another header such
// as In-Reply-To asks even if the recipient matches.
INSTANTIATE_TEST_SUITE_P(
    Mail, AldaticiHedef,
    testing::Values(
        Durum{"ayni_adres", "Destek@Banka.example", "mailto:destek@banka.example?subject=Soru", std::nullopt},
        Durum{"iki_alici_ikisi_yazida", "ayse@banka.example, ali@banka.example",
              "mailto:ali@banka.example,ayse%40banka.example", std::nullopt},
        // Every recipient the target adds beyond the text asks.
        Durum{"birden_cok_alici", "ayse@banka.example", "mailto:ali@banka.example,ayse%40banka.example",
              "ali@banka.example, ayse@banka.example"},
        Durum{"ek_alici", "destek@banka.example", "mailto:destek@banka.example,saldirgan@kotu.example",
              "destek@banka.example, saldirgan@kotu.example"},
        Durum{"gizli_kopya", "destek@banka.example",
              "mailto:destek@banka.example?bcc=saldirgan@kotu.example&body=Merhaba",
              "destek@banka.example, saldirgan@kotu.example"},
        Durum{"kopya_kelimede", "Bize yaz", "mailto:destek@banka.example?cc=saldirgan@kotu.example",
              "destek@banka.example, saldirgan@kotu.example"},
        Durum{"to_uyesi", "destek@banka.example", "mailto:?to=destek@banka.example", std::nullopt},
        Durum{"ek_dosya", "destek@banka.example", "mailto:destek@banka.example?attach=/etc/passwd",
              "destek@banka.example"},
        Durum{"ek_dosya_buyuk_harf", "Bize yaz", "mailto:destek@banka.example?Attachment=%2Fetc%2Fpasswd",
              "destek@banka.example"},
        Durum{"baska_baslik", "destek@banka.example", "mailto:destek@banka.example?In-Reply-To=%3Cx%40y%3E",
              "destek@banka.example"},
        Durum{"konu_ve_govde_serbest", "Bize yaz", "mailto:destek@banka.example?subject=Soru&body=Merhaba",
              std::nullopt},
        Durum{"baska_adres", "destek@banka.example", "mailto:toplayici@kotu.example", "toplayici@kotu.example"},
        Durum{"mail_yazi_web_hedef", "destek@banka.example", "https://kotu.example/form", "kotu.example"},
        Durum{"web_yazi_mail_hedef", "banka.example", "mailto:x@kotu.example", "x@kotu.example"},
        Durum{"mailto_yazida", "mailto:destek@banka.example", "mailto:destek@banka.example", std::nullopt}));

// Ordinary words open as before, whatever the target.
INSTANTIATE_TEST_SUITE_P(
    Sozcukler, AldaticiHedef,
    testing::Values(Durum{"tikla", "Tıkla", "https://kotu.example/", std::nullopt},
                    Durum{"ok_isareti", "Sepete ekle \u2192", "https://bulten.example/r?u=1", std::nullopt},
                    Durum{"kisaltma", "Örnek A.Ş. ve v1.2 sürümü", "https://kotu.example/", std::nullopt},
                    Durum{"yalniz_at", "@ekip", "mailto:x@kotu.example", std::nullopt},
                    Durum{"bos_yazi", "", "https://kotu.example/", std::nullopt}));

// What reaches the mail program: never an attachment member.
TEST(AcilacakHedef, EkUyeleriAtilir) {
  // Member names are matched after percent-decoding and without regard to case, so "%61ttach" and
  // "ATTACHMENT" both go. In the third row that leaves only "subject=S", which must then follow
  // the "?" directly. What stays keeps its spelling, including an upper-case scheme and a
  // fragment, and a web address keeps its attach member.
  struct {
    const char* hedef;
    // The complete target, so a "?" or "&" left behind by a dropped member fails the row, as in
    // the first one, where nothing remains after the address.
    const char* beklenen;
  } const durumlar[] = {
      {"mailto:a@b.example?attach=/etc/passwd", "mailto:a@b.example"},
      {"mailto:a@b.example?subject=S&attach=/etc/passwd&body=B", "mailto:a@b.example?subject=S&body=B"},
      {"mailto:a@b.example?ATTACHMENT=x&%61ttach=y&subject=S", "mailto:a@b.example?subject=S"},
      {"MAILTO:a@b.example?body=x#parca", "MAILTO:a@b.example?body=x#parca"},
      {"https://b.example/?attach=x", "https://b.example/?attach=x"},
  };
  // The rows share one test, so the check is a non-fatal one that lets later rows run, and the
  // target is printed to tell which row failed.
  for (const auto& d : durumlar) EXPECT_EQ(acilacak_hedef(d.hedef), d.beklenen) << d.hedef;
}

}  // namespace
}  // namespace vardelin::metin
