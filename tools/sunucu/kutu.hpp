// The accounts and their in-memory mailboxes, seeded from the demo data
// file. Not thread-safe; the server holds its state lock around it.
// Failures are thrown as HttpHata with the service's own details.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::sunucu {

struct Ek {
  std::string filename, mime_type;
  std::string content_id;             // the part's Content-ID as a record carries it; empty: the record has none
  std::optional<std::string> icerik;  // none: bytes generated from the name (large demo files)
  std::uint64_t size = 0;
  std::string baytlar() const;
};

struct Mesaj {
  Json kayit;  // the wire members except `attachments`
  std::vector<Ek> ekler;
  std::string klasor;      // a real folder, never "STARRED"
  std::int64_t zaman = 0;  // for sorting newest first
  std::uint64_t sira = 0;  // arrival order, for equal dates
};

struct Hesap {
  std::string eposta, sifre, kod, display_name;  // `kod`: the two-step code, empty without one
  std::uint64_t kota = 0, taban = 0;             // quota and the usage outside these messages, bytes
  std::vector<Mesaj> mesajlar;
};

struct EkYaniti {
  std::string baytlar, tur, ad;
};

class Kutu {
 public:
  // Reads the demo data; throws std::runtime_error naming the file and the fault.
  void yukle(const std::string& dosya);

  Hesap* hesap(const std::string& eposta);  // letter case of the address ignored
  const std::map<std::string, Hesap>& hesaplar() const { return hesaplar_; }

  Json mesajlar(Hesap& h, const std::string& klasor, std::size_t limit) const;
  Json ara(Hesap& h, const std::string& klasor, const std::string& sorgu, std::size_t limit) const;
  Json mesaj(Hesap& h, const std::string& klasor,
             const std::string& kimlik);  // marks it read, as a fetch of the body does
  EkYaniti ek(Hesap& h, const std::string& klasor, const std::string& kimlik, long long sira) const;

  // `ids` are matched by value and JSON type; unknown ones are skipped.
  // Each returns the number of messages changed.
  int okundu(Hesap& h, const std::string& klasor, const Json& ids, bool okundu);
  int yildiz(Hesap& h, const std::string& klasor, const Json& ids, bool yildizli);
  int sil(Hesap& h, const std::string& klasor, const Json& ids);
  int arsivle(Hesap& h, const std::string& klasor, const Json& ids);
  Json gonder(Hesap& h, const Json& istek);
  // New mail arriving in the inbox from outside: `kayit` holds the wire
  // members as the service would list them; only a missing id, date,
  // preview or has_html is filled in (a new number, now, from the body), so
  // tests can also deliver summaries that lack members. Returns the id.
  Json gelen(Hesap& h, Json kayit);

  Json istatistik(const Hesap& h) const;
  Json kota(const Hesap& h) const;
  static Json ayarlar(const Hesap& h);
  static Json ben(const Hesap& h);

  Json durum(const Hesap& h) const;  // every real folder's full messages

 private:
  Mesaj& _ekle(Hesap& h, Mesaj m);
  std::vector<const Mesaj*> _klasor(const Hesap& h, const std::string& klasor) const;
  std::vector<Mesaj*> _secilenler(Hesap& h, const std::string& klasor, const Json& ids);

  std::map<std::string, Hesap> hesaplar_;  // by lower-case address
  std::uint64_t sira_ = 0;
};

// The seven folders in display order; "STARRED" is derived from `flagged`.
bool klasor_gecerli(const std::string& klasor);

}  // namespace vardelin::sunucu
