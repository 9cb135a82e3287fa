// Known people: who wrote to the user and to whom the user wrote, gathered
// from what the store is given, each message counted once.
#include <glib.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/depo/depo_ic.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/metin/yanit.hpp"

namespace vardelin::depo {

namespace {

// Folders whose messages say nothing of whom the user knows: starred ones
// are copies of messages of other folders, drafts were not sent, junk was
// not wanted.
bool sayilmaz(std::string_view klasor) { return klasor == "STARRED" || klasor == "Drafts" || klasor == "Junk"; }

// The instant of a message's date. A date in the service's short form
// (d.m.yyyy h:mm) carries no zone and is read as UTC: off by the zone's
// hours at most, which the order of whom the user wrote to last can bear.
std::int64_t unix_zamani(const std::string& tarih) {
  GTimeZone* utc = g_time_zone_new_utc();
  const auto t = metin::tarih_coz(tarih, utc);
  std::int64_t sonuc = 0;
  if (t) {
    GDateTime* d = g_date_time_new(utc, t->yil, t->ay, t->gun, t->saat, t->dakika, t->saniye);
    if (d) {
      sonuc = g_date_time_to_unix(d);
      g_date_time_unref(d);
    }
  }
  g_time_zone_unref(utc);
  return sonuc;
}

// The mailboxes of an address header ("," or ";" between them), each a bare
// address or a name with an address in angle brackets.
std::vector<metin::Adres> adresler(const std::string& alan) {
  std::vector<metin::Adres> sonuc;
  for (const auto& p : metin::adresler_gecerli(metin::_coz(alan)).parcalar) {
    metin::Adres a = metin::adres(p);
    if (metin::ADRES(a.adres)) sonuc.push_back(std::move(a));
  }
  return sonuc;
}

// A time ahead of now is no time: only an older version stored one, from a
// mail's own date.
std::int64_t inanilir_zaman(std::int64_t zaman, std::int64_t simdi) { return zaman > simdi ? 0 : zaman; }

void kisiye_ekle(sqlite3* db, const metin::Adres& a, bool yazilan, std::int64_t zaman) {
  // The name is the one of the newest message seen with the address. A
  // time stored ahead of now (by an older version, which kept a mail's own
  // date) is no time at all, as `inanilir_zaman` reads it, and is replaced.
  const auto inanilir = [](const char* sutun) {
    return std::string("(CASE WHEN ") + sutun + " > ?9 THEN 0 ELSE " + sutun + " END)";
  };
  const std::string son = "max(" + inanilir("son_yazilan") + ", " + inanilir("son_gelen") + ")";
  Sorgu s(db,
          "INSERT INTO kisiler(anahtar, ad, adres, yazilan, son_yazilan, gelen, son_gelen)"
          " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)"
          " ON CONFLICT(anahtar) DO UPDATE SET"
          "  ad = CASE WHEN excluded.ad <> '' AND ?8 >= " +
              son +
              " THEN excluded.ad ELSE ad END,"
              "  adres = CASE WHEN ?8 >= " +
              son +
              " THEN excluded.adres ELSE adres END,"
              "  yazilan = yazilan + excluded.yazilan, son_yazilan = max(" +
              inanilir("son_yazilan") +
              ", excluded.son_yazilan),"
              "  gelen = gelen + excluded.gelen, son_gelen = max(" +
              inanilir("son_gelen") + ", excluded.son_gelen)");
  s.bagla(1, hesap_anahtari(a.adres)).bagla(2, a.ad).bagla(3, a.adres);
  s.bagla(4, std::int64_t{yazilan ? 1 : 0}).bagla(5, yazilan ? zaman : 0);
  s.bagla(6, std::int64_t{yazilan ? 0 : 1}).bagla(7, yazilan ? 0 : zaman);
  s.bagla(8, zaman).bagla(9, _simdi());
  s.yap();
}

// What a sent message and its copy in the sent folder have in common: the
// subject and the addresses it went to.
std::string iz(const Json& ileti) {
  std::vector<std::string> alicilar;
  for (const auto& a : adresler(yazi(ileti, "to"))) alicilar.push_back(hesap_anahtari(a.adres));
  std::sort(alicilar.begin(), alicilar.end());
  std::string s = katla(metin::kirp(metin::_coz(yazi(ileti, "subject"))));
  for (const auto& a : alicilar) s += "\n" + a;
  return s;
}

void alicilara_ekle(sqlite3* db, const Json& ileti, std::initializer_list<const char*> alanlar, std::int64_t zaman) {
  for (const char* alan : alanlar)
    for (const auto& a : adresler(yazi(ileti, alan))) kisiye_ekle(db, a, true, zaman);
}

// A trace of the user's own sending older than this is not waited for any
// longer: its copy was never listed.
constexpr std::int64_t IZ_OMRU = 30LL * 24 * 3600;

}  // namespace

void _kisileri_say(sqlite3* db, std::string_view klasor, const std::string& kimlik, const Json& kayit, bool tam) {
  if (sayilmaz(klasor)) return;
  bool vardi = false, tamdi = false;
  {
    Sorgu s(db, "SELECT tam FROM kisi_sayilan WHERE klasor = ?1 AND kimlik = ?2");
    s.bagla(1, klasor).bagla(2, kimlik);
    if (s.adim()) {
      vardi = true;
      tamdi = s.sayi(0) != 0;
    }
  }
  if (vardi && (tamdi || !tam)) return;
  // A mail's own date is the sender's to write: one dated years ahead would
  // keep its name and the first place for good. No mail is newer than now.
  const std::int64_t zaman = std::min(unix_zamani(yazi(kayit, "date")), _simdi());
  bool hepsi_sayildi = tam;
  if (klasor == "Sent") {
    bool gonderirken_sayildi = false;
    if (!vardi) {
      Sorgu s(db, "SELECT rowid FROM gonderim_izleri WHERE iz = ?1 ORDER BY zaman LIMIT 1");
      s.bagla(1, iz(kayit));
      if (s.adim()) {
        const std::int64_t r = s.sayi(0);
        s.sifirla();
        Sorgu d(db, "DELETE FROM gonderim_izleri WHERE rowid = ?1");
        d.bagla(1, r).yap();
        gonderirken_sayildi = true;
        hepsi_sayildi = true;  // gonderildi counted its copies as well
      }
    }
    if (!gonderirken_sayildi) {
      if (!vardi) alicilara_ekle(db, kayit, {"to"}, zaman);
      if (tam) alicilara_ekle(db, kayit, {"cc", "bcc"}, zaman);
    }
  } else if (!vardi) {
    for (const auto& a : adresler(yazi(kayit, "from"))) kisiye_ekle(db, a, false, zaman);
  }
  Sorgu y(db, "INSERT OR REPLACE INTO kisi_sayilan(klasor, kimlik, tam) VALUES(?1, ?2, ?3)");
  y.bagla(1, klasor).bagla(2, kimlik).bagla(3, std::int64_t{hepsi_sayildi ? 1 : 0}).yap();
}

std::vector<metin::Kisi> Depo::kisiler() {
  std::vector<metin::Kisi> sonuc;
  const std::int64_t simdi = _simdi();
  _oku([&](Baglanti& b) {
    Sorgu s(b.db, "SELECT ad, adres, yazilan, son_yazilan, gelen, son_gelen FROM kisiler");
    while (s.adim()) {
      metin::Kisi k;
      k.ad = s.metin(0);
      k.adres = s.metin(1);
      k.yazilan = static_cast<int>(s.sayi(2));
      // Ahead of now only in a store of an older version: no time at all.
      k.son_yazilan = inanilir_zaman(s.sayi(3), simdi);
      k.gelen = static_cast<int>(s.sayi(4));
      k.son_gelen = inanilir_zaman(s.sayi(5), simdi);
      sonuc.push_back(std::move(k));
    }
  });
  return sonuc;
}

bool Depo::gonderildi(const Json& ileti) {
  if (!ileti.is_object()) return false;
  return _yaz([&](Baglanti& b) {
    const std::int64_t simdi = _simdi();
    alicilara_ekle(b.db, ileti, {"to", "cc", "bcc"}, simdi);
    Sorgu eski(b.db, "DELETE FROM gonderim_izleri WHERE zaman < ?1");
    eski.bagla(1, simdi - IZ_OMRU).yap();
    Sorgu s(b.db, "INSERT INTO gonderim_izleri(iz, zaman) VALUES(?1, ?2)");
    s.bagla(1, iz(ileti)).bagla(2, simdi).yap();
  });
}

}  // namespace vardelin::depo
