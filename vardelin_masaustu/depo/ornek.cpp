// Made-up mail for filling a store in benches and tests of the screens.
#include <array>
#include <cstdio>
#include <string>

#include "vardelin_masaustu/depo/depo.hpp"

namespace vardelin::depo::test {

namespace {

constexpr std::array<const char*, 12> ADLAR = {"Ayşe Yılmaz", "Çağrı Öztürk", "İlkay Şahin", "Irmak Doğan",
                                               "Gökhan Ünal", "Şule Kılıç",   "Ömer Çelik",  "Ilgın Aydın",
                                               "Ümit Koç",    "Zeynep Işık",  "Barış Güneş", "Derya Aksoy"};
constexpr std::array<const char*, 16> KELIMELER = {
    "toplantı",   "rapor",  "bütçe",  "sözleşme", "ışık",    "İstanbul", "çizelge", "öneri",
    "güncelleme", "fatura", "şirket", "ılık",     "müşteri", "görüşme",  "proje",   "teklif"};
// Monday comes first, which puts Saturday at index 5; `tarih` counts its weekday from that number.
constexpr std::array<const char*, 7> GUNLER = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

std::string kelime(std::size_t i) { return KELIMELER[i % KELIMELER.size()]; }

// An RFC 5322 date `i` minutes before 2 Jan 2027 12:00 UTC.
std::string tarih(std::size_t i) {
  // 2 Jan 2027 is a Saturday.
  long long dakika = 12 * 60 - static_cast<long long>(i);
  long long gun = 0;
  // Borrows whole days until the minute of the day is no longer negative: i = 721 starts at -1 and
  // becomes 1439 with gun = -1, which is 23:59 on Friday, 1 Jan 2027.
  while (dakika < 0) {
    dakika += 24 * 60;
    --gun;
  }
  // Days before 2 Jan 2027 walk back through December 2026 and earlier, in
  // a 28-day month each: a made-up date need not be a calendar's.
  long long g = 2 + gun, ay = 1, yil = 2027;
  // With i = 2161, gun is -2 and g starts at 0, so it becomes 28 and the month steps back to
  // December 2026.
  while (g < 1) {
    g += 28;
    if (--ay < 1) {
      ay = 12;
      --yil;
    }
  }
  static constexpr std::array<const char*, 12> AY = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char b[64];
  // The weekday is reduced twice because a C++ remainder keeps the sign: gun = -6 gives -1, then
  // 6, which is Sunday.
  std::snprintf(b, sizeof b, "%s, %lld %s %lld %02lld:%02lld:00 +0000",
                GUNLER[static_cast<std::size_t>(((5 + gun) % 7 + 7) % 7)], g, AY[static_cast<std::size_t>(ay - 1)], yil,
                dakika / 60, dakika % 60);
  return b;
}

}  // namespace

Json ornek_ozet(std::size_t i) {
  const std::string ad = ADLAR[i % ADLAR.size()];
  Json o = Json::object();
  o["id"] = i;
  // Names repeat after 12 messages and addresses after 50, so one address occurs under several
  // names: kisi0 is Ayşe Yılmaz at i = 0 and İlkay Şahin at i = 50.
  o["from"] = ad + " <kisi" + std::to_string(i % 50) + "@ornek.com.tr>";
  o["to"] = "ben@ornek.com.tr";
  o["subject"] = kelime(i) + " " + kelime(i / 3 + 5) + " #" + std::to_string(i);
  o["date"] = tarih(i);
  o["seen"] = i % 3 != 0;
  o["flagged"] = i % 17 == 0;
  o["preview"] = "Merhaba, " + kelime(i + 7) + " ve " + kelime(i + 11) + " hakkında kısa bir not.";
  return o;
}

Json ornek_ileti(std::size_t i, std::size_t govde_bayt) {
  Json m = ornek_ozet(i);
  m["cc"] = "";
  m["reply_to"] = "";
  std::string g = "Merhaba,\n\n";
  // Stops at the first whole word that reaches `govde_bayt`, counted in bytes, so the body can run
  // slightly over; at 10 or less only the greeting remains.
  for (std::size_t k = 0; g.size() < govde_bayt; ++k) {
    g += kelime(i + k * 7);
    g += (k % 12 == 11) ? ".\n" : " ";
  }
  m["body"] = g;
  m["body_html"] = "";
  m["has_html"] = false;
  m["attachments"] = Json::array();
  m["message_id"] = "<" + std::to_string(i) + "@ornek.com.tr>";
  return m;
}

// Index 0 has the latest date, so the listing runs newest first. A `govde_bayt` of 0 stores the
// listing alone.
void doldur(Depo& depo, std::string_view klasor, std::size_t n, std::size_t govde_bayt) {
  Json liste = Json::array();
  for (std::size_t i = 0; i < n; ++i) liste.push_back(ornek_ozet(i));
  depo.liste_yaz(klasor, liste);
  if (govde_bayt == 0) return;
  for (std::size_t i = 0; i < n; ++i) depo.ileti_yaz(klasor, ornek_ileti(i, govde_bayt));
}

}  // namespace vardelin::depo::test
