// Links whose text names another place than their target.
#include "vardelin_masaustu/metin/baglanti.hpp"

#include <gtest/gtest.h>

namespace vardelin::metin {
namespace {

// Runs aldatici_hedef over tables of links, each row pairing the visible text and the target with
// the expected verdict. An empty optional means the text does not contradict the target; a string
// is the name of the real destination to show in the question. The one parameterized test, Yargi,
// serves the web, mail and plain word tables, so a new case needs only a new row.
struct Durum {
  const char* ad;
  const char* yazi;
  const char* hedef;
  std::optional<std::string> beklenen;  // nothing: opens without a question
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Durum.
// Failures then show the row's name instead of its raw bytes.
void PrintTo(const Durum& d, std::ostream* os) { *os << d.ad; }

// The fixture holds no state; it only fixes the parameter type the tables below must supply.
class AldaticiHedef : public testing::TestWithParam<Durum> {};
// Comparing optionals checks both whether a question is asked and which name it carries.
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
        Durum{"turkce_ek", "banka.example'dan", "https://kotu.example", "kotu.example"}));

// An address in the text need match only one recipient: "ayse%40banka.example", second in its
// list, decodes to the address shown. Case and the "?subject=" part do not count. The kind of
// target decides what is returned, a full address for mailto and a host for a web link, even when
// the text is of the other kind.
INSTANTIATE_TEST_SUITE_P(
    Mail, AldaticiHedef,
    testing::Values(
        Durum{"ayni_adres", "Destek@Banka.example", "mailto:destek@banka.example?subject=Soru", std::nullopt},
        Durum{"birden_cok_alici", "ayse@banka.example", "mailto:ali@banka.example,ayse%40banka.example", std::nullopt},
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

}  // namespace
}  // namespace vardelin::metin
