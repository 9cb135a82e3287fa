// The mailbox of the mailbox benchmarks: the demo account with 100 messages
// in the inbox and 100 in the archive, written to a data file of the
// stand-in service. With `buyukler` every tenth inbox message is a 1 MB
// newsletter.
#pragma once

#include <fstream>
#include <string>

#include "bench/posta/bulten.hpp"
#include "vardelin_masaustu/json.hpp"

namespace vardelin::bench {

inline constexpr const char* DEMO = "demo@vardelin.example";

inline void yuz_mesajli_veri(const std::string& yol, bool buyukler = false) {
  static const char* const ADLAR[] = {"Ayşe Kaya", "Mehmet Demir", "Zeynep Arslan", "İlker Şahin",
                                      "Çağrı Öz",  "Selin Koç",    "Burak Aydın",   "Elif Çelik"};
  Json mesajlar = Json::array();
  for (const char* klasor : {"INBOX", "Archive"}) {
    for (int i = 0; i < 100; ++i) {
      const std::string ad = ADLAR[i % 8];
      const int gun = 1 + i % 28;
      mesajlar.push_back(
          {{"id", std::string(klasor) + "-" + std::to_string(i)},
           {"folder", klasor},
           {"from", ad + " <kisi" + std::to_string(i % 8) + "@ornek.example>"},
           {"to", "Deniz <{eposta}>"},
           {"subject", "İleti " + std::to_string(i) + ": proje planı ve haftalık notlar"},
           {"date", std::to_string(gun) + ".11.2026 09:" + (i % 60 < 10 ? "0" : "") + std::to_string(i % 60)},
           {"seen", i % 3 != 0},
           {"flagged", i % 7 == 0},
           {"body",
            "Merhaba Deniz,\n\nBu haftaki toplantı notlarını paylaşıyorum. Gündemde yeni sürüm, "
            "hata listesi ve bütçe var. Bir göz atabilirsen sevinirim.\n\nSevgiler"}});
      if (buyukler && std::string(klasor) == "INBOX" && i % 10 == 5) mesajlar.back()["body_html"] = bulten(1000000);
    }
  }
  Json veri = {{"hesaplar",
                {{{"kullanici", "demo"}, {"sifre", "demo1234"}, {"display_name", "Deniz"}, {"mesajlar", mesajlar}}}}};
  std::ofstream(yol) << veri.dump();
}

}  // namespace vardelin::bench
