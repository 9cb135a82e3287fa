// What the store holds of the service's answers: listings, full messages
// within the bound, the account's records, and search over them.
#include <sqlite3.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/depo/depo_ic.hpp"

namespace vardelin::depo {

namespace {

struct EskiSatir {
  std::int64_t satir;
  std::string ozet;
  bool kullanildi = false;
};

// The stored full message's body text for the index, or "".
std::string saklanan_govde(sqlite3* db, std::string_view klasor, const std::string& kimlik) {
  Sorgu s(db, "SELECT ileti FROM iletiler WHERE klasor = ?1 AND kimlik = ?2");
  s.bagla(1, klasor).bagla(2, kimlik);
  if (!s.adim()) return {};
  auto j = _json_oku(s.metin(0));
  return j ? _govde_metni(*j) : std::string();
}

// The index keeps no copy of the text (a contentless table): an entry is
// replaced whole, both columns at once.
void dizinle(sqlite3* db, std::int64_t satir, const std::string& ozet, const std::string& govde) {
  Sorgu s(db, "INSERT OR REPLACE INTO arama(rowid, ozet, govde) VALUES(?1, ?2, ?3)");
  s.bagla(1, satir).bagla(2, ozet).bagla(3, govde).yap();
}

// The index entries of the message's rows in `klasor`, with a new body text.
void govdeyi_dizinle(sqlite3* db, std::string_view klasor, const std::string& kimlik, const std::string& metin) {
  std::vector<std::pair<std::int64_t, std::string>> satirlar;
  {
    Sorgu s(db, "SELECT satir, ozet FROM listeler WHERE klasor = ?1 AND kimlik = ?2");
    s.bagla(1, klasor).bagla(2, kimlik);
    while (s.adim()) satirlar.emplace_back(s.sayi(0), s.metin(1));
  }
  for (const auto& [satir, ozet] : satirlar) {
    auto o = _json_oku(ozet);
    dizinle(db, satir, o ? _ozet_metni(*o) : std::string(), metin);
  }
}

// The bound's total and the next mark of reading, from the file itself (both
// through the index on okunma, without reading a body): another connection
// to the same store, of this process or another, writes bodies too.
std::int64_t govde_toplami(sqlite3* db) {
  Sorgu s(db, "SELECT coalesce(sum(boyut), 0) FROM iletiler");
  return s.adim() ? s.sayi(0) : 0;
}

// The listings' share of the bound: the bytes of the stored summaries
// (octet_length reads each row's header, not its text).
std::int64_t liste_toplami(sqlite3* db) {
  Sorgu s(db, "SELECT coalesce(sum(octet_length(ozet)), 0) FROM listeler");
  return s.adim() ? s.sayi(0) : 0;
}

// Within the bound again, listings and bodies counted together: the least
// recently read bodies leave first. The listings themselves stay (each is
// capped), so a bound smaller than they are keeps no body.
void siniri_koru(sqlite3* db, std::int64_t siniri) {
  std::int64_t toplam = govde_toplami(db) + liste_toplami(db);
  Sorgu en_eski(db, "SELECT klasor, kimlik, boyut FROM iletiler ORDER BY okunma LIMIT 1");
  Sorgu sil(db, "DELETE FROM iletiler WHERE klasor = ?1 AND kimlik = ?2");
  while (toplam > siniri && en_eski.adim()) {
    const std::string k = en_eski.metin(0), i = en_eski.metin(1);
    const std::int64_t n = en_eski.sayi(2);
    en_eski.sifirla();
    sil.bagla(1, k).bagla(2, i).yap();
    toplam -= n;
    govdeyi_dizinle(db, k, i, "");
  }
}

std::int64_t sonraki_okunma(sqlite3* db) {
  // Reads are ordered by this counter, not by the clock, which may step back.
  Sorgu s(db, "SELECT coalesce(max(okunma), 0) + 1 FROM iletiler");
  return s.adim() ? s.sayi(0) : 1;
}

}  // namespace

bool Depo::liste_yaz(std::string_view klasor, const Json& verilen) {
  if (!verilen.is_array()) return false;
  // What is kept of each summary, and of the folder, within their bounds.
  Json ozetler = Json::array();
  for (const Json& o : verilen) {
    if (ozetler.size() >= LISTE_SINIRI) break;
    if (auto k = ozet_siniri(o)) ozetler.push_back(std::move(*k));
  }
  return _yaz([&](Baglanti& b) {
    sqlite3* db = b.db;
    // The rows kept are those whose id is still listed: a refresh that only
    // moves or re-flags messages rewrites no index entry of their text.
    std::unordered_multimap<std::string, EskiSatir> eski;
    {
      Sorgu s(db, "SELECT satir, kimlik, ozet FROM listeler WHERE klasor = ?1 ORDER BY sira");
      s.bagla(1, klasor);
      while (s.adim()) eski.emplace(s.metin(1), EskiSatir{s.sayi(0), s.metin(2)});
    }
    Sorgu sira(db, "UPDATE listeler SET sira = ?2 WHERE satir = ?1");
    Sorgu degisen(db, "UPDATE listeler SET sira = ?2, ozet = ?3 WHERE satir = ?1");
    Sorgu ekle(db, "INSERT INTO listeler(klasor, sira, kimlik, ozet) VALUES(?1, ?2, ?3, ?4)");
    std::int64_t p = 0;
    for (const Json& o : ozetler) {
      const std::string kimlik = kimlik_anahtari(o);
      const std::string metin = _json_yaz(o);
      EskiSatir* e = nullptr;
      auto [bas, son] = eski.equal_range(kimlik);
      for (auto it = bas; it != son; ++it)
        if (!it->second.kullanildi) {
          e = &it->second;
          break;
        }
      if (e) {
        e->kullanildi = true;
        if (e->ozet == metin) {
          sira.bagla(1, e->satir).bagla(2, p).yap();
        } else {
          degisen.bagla(1, e->satir).bagla(2, p).bagla(3, metin).yap();
          // A change of flags leaves the indexed text as it was.
          const std::string yeni_metin = _ozet_metni(o);
          auto eski_ozet = _json_oku(e->ozet);
          if (!eski_ozet || _ozet_metni(*eski_ozet) != yeni_metin)
            dizinle(db, e->satir, yeni_metin, saklanan_govde(db, klasor, kimlik));
        }
      } else {
        ekle.bagla(1, klasor).bagla(2, p).bagla(3, kimlik).bagla(4, metin).yap();
        const std::int64_t satir = sqlite3_last_insert_rowid(db);
        dizinle(db, satir, _ozet_metni(o), saklanan_govde(db, klasor, kimlik));
        _kisileri_say(db, klasor, kimlik, o, false);
      }
      ++p;
    }
    Sorgu sil(db, "DELETE FROM listeler WHERE satir = ?1");
    Sorgu dizin_sil(db, "DELETE FROM arama WHERE rowid = ?1");
    for (auto& [k, e] : eski) {
      if (e.kullanildi) continue;
      sil.bagla(1, e.satir).yap();
      dizin_sil.bagla(1, e.satir).yap();
    }
    Sorgu z(db, "INSERT OR REPLACE INTO klasorler(klasor, zaman) VALUES(?1, ?2)");
    z.bagla(1, klasor).bagla(2, _simdi()).yap();
    siniri_koru(db, b.govde_siniri);
  });
}

std::optional<Json> Depo::liste_oku(std::string_view klasor) {
  std::optional<Json> sonuc;
  _oku([&](Baglanti& b) {
    Sorgu k(b.db, "SELECT 1 FROM klasorler WHERE klasor = ?1");
    k.bagla(1, klasor);
    if (!k.adim()) return;
    Json liste = Json::array();
    Sorgu s(b.db, "SELECT ozet FROM listeler WHERE klasor = ?1 ORDER BY sira");
    s.bagla(1, klasor);
    while (s.adim())
      if (auto o = _json_oku(s.metin(0))) liste.push_back(std::move(*o));
    sonuc = std::move(liste);
  });
  return sonuc;
}

bool Depo::ileti_yaz(std::string_view klasor, const Json& ileti) {
  if (!ileti.is_object()) return false;
  const std::string kimlik = kimlik_anahtari(ileti);
  const std::string metin = _json_yaz(ileti);
  const auto boyut = static_cast<std::int64_t>(metin.size());
  return _yaz([&](Baglanti& b) {
    sqlite3* db = b.db;
    if (boyut > b.govde_siniri) {
      // Larger than the whole bound: not kept, and an older copy goes.
      Sorgu d(db, "DELETE FROM iletiler WHERE klasor = ?1 AND kimlik = ?2");
      d.bagla(1, klasor).bagla(2, kimlik).yap();
      govdeyi_dizinle(db, klasor, kimlik, "");
      return;
    }
    Sorgu y(db, "INSERT OR REPLACE INTO iletiler(klasor, kimlik, ileti, boyut, okunma) VALUES(?1, ?2, ?3, ?4, ?5)");
    y.bagla(1, klasor).bagla(2, kimlik).bagla(3, metin).bagla(4, boyut).bagla(5, sonraki_okunma(db)).yap();
    govdeyi_dizinle(db, klasor, kimlik, _govde_metni(ileti));
    _kisileri_say(db, klasor, kimlik, ileti, true);
    siniri_koru(db, b.govde_siniri);
  });
}

std::optional<Json> Depo::ileti_oku(std::string_view klasor, const Json& kimlik) {
  Json kayit = Json::object();
  kayit["id"] = kimlik;
  const std::string anahtar = kimlik_anahtari(kayit);
  std::optional<Json> sonuc;
  _oku([&](Baglanti& b) {
    Sorgu s(b.db, "SELECT ileti FROM iletiler WHERE klasor = ?1 AND kimlik = ?2");
    s.bagla(1, klasor).bagla(2, anahtar);
    if (!s.adim()) return;
    sonuc = _json_oku(s.metin(0));
    if (!sonuc) return;
    // Counts as read. A disk that refuses this leaves the order as it was.
    try {
      Sorgu o(b.db, "UPDATE iletiler SET okunma = ?3 WHERE klasor = ?1 AND kimlik = ?2");
      o.bagla(1, klasor).bagla(2, anahtar).bagla(3, sonraki_okunma(b.db)).yap();
    } catch (const SqlHatasi&) {
    }
  });
  return sonuc;
}

std::int64_t Depo::govde_boyutu() {
  std::int64_t n = 0;
  _oku([&](Baglanti& b) { n = govde_toplami(b.db); });
  return n;
}

bool Depo::kayit_yaz(std::string_view anahtar, const Json& deger) {
  const std::string metin = _json_yaz(deger);
  return _yaz([&](Baglanti& b) {
    Sorgu s(b.db, "INSERT OR REPLACE INTO kayitlar(anahtar, deger) VALUES(?1, ?2)");
    s.bagla(1, anahtar).bagla(2, metin).yap();
  });
}

std::optional<Json> Depo::kayit_oku(std::string_view anahtar) {
  std::optional<Json> sonuc;
  _oku([&](Baglanti& b) {
    Sorgu s(b.db, "SELECT deger FROM kayitlar WHERE anahtar = ?1");
    s.bagla(1, anahtar);
    if (s.adim()) sonuc = _json_oku(s.metin(0));
  });
  return sonuc;
}

std::vector<Json> Depo::ara(std::string_view klasor, std::string_view sorgu, std::size_t en_cok) {
  std::vector<Json> sonuc;
  const std::string q = fts_sorgusu(sorgu);
  if (q.empty() || en_cok == 0) return sonuc;
  _oku([&](Baglanti& b) {
    Sorgu s(b.db,
            // CROSS JOIN keeps the index outermost: led by the listing's
            // order instead, SQLite would run the full-text query once per
            // stored row.
            "SELECT l.ozet FROM arama CROSS JOIN listeler l ON l.satir = arama.rowid"
            " WHERE arama MATCH ?1 AND l.klasor = ?2 ORDER BY l.sira LIMIT ?3");
    s.bagla(1, q).bagla(2, klasor).bagla(3, static_cast<std::int64_t>(en_cok));
    while (s.adim())
      if (auto o = _json_oku(s.metin(0))) sonuc.push_back(std::move(*o));
  });
  return sonuc;
}

}  // namespace vardelin::depo
