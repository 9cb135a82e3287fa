// The senders whose HTML mail opens in its original layout: a choice of the
// user's, so a refused write throws, as the queue's do.
#include <string>
#include <vector>

#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/depo/depo_ic.hpp"

namespace vardelin::depo {

std::vector<std::string> Depo::ozgun_gonderenler() {
  std::vector<std::string> sonuc;
  _oku([&](Baglanti& b) {
    Sorgu s(b.db, "SELECT adres FROM ozgun_gonderenler ORDER BY adres");
    while (s.adim()) sonuc.push_back(s.metin(0));
  });
  return sonuc;
}

void Depo::ozgun_gonderen_yaz(std::string_view adres, bool ozgun) {
  const std::string anahtar = hesap_anahtari(adres);
  if (anahtar.empty()) return;
  _yaz(
      [&](Baglanti& b) {
        Sorgu s(b.db, ozgun ? "INSERT OR IGNORE INTO ozgun_gonderenler(adres) VALUES(?1)"
                            : "DELETE FROM ozgun_gonderenler WHERE adres = ?1");
        s.bagla(1, anahtar).yap();
      },
      true);
}

}  // namespace vardelin::depo
