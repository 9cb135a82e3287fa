// Opening a message whose body the store kept: the body is read and its
// markup made on the store's thread, and it shows as soon as that is done,
// without waiting on the service. A body never changes, so the service is
// asked only when the store has none, or to mark an unread message read
// (fetching a message is what marks it read at the service).
#include <memory>
#include <optional>
#include <string>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"

namespace vardelin::posta {

void _kayitli_ac(PostaSayfasi* s, const std::string& klasor, const std::string& anahtar, const Json& kimlik,
                 std::uint64_t okundu) {
  struct Okunan {
    std::optional<Json> ileti;
    metin::GovdeBelgesi belge;
  };
  auto okunan = std::make_shared<Okunan>();
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  app::depoda(
      sayfa_deposu(s),
      [okunan, klasor, kimlik, ozet = *acik_ileti(s)->kayit](depo::Depo& kutu) {
        okunan->ileti = kutu.ileti_oku(klasor, kimlik);
        if (okunan->ileti) {
          // The flags shown are the listing's, newer than the kept copy's.
          Json m = _birlestir(ozet, *okunan->ileti);
          for (const char* ad : {"seen", "flagged"})
            if (ozet.is_object() && ozet.contains(ad)) m[ad] = ozet[ad];
          okunan->ileti = std::move(m);
          okunan->belge = govde_belgesi(*okunan->ileti);
        }
      },
      [zayif, klasor, anahtar, kimlik, okundu, okunan] {
        auto p = canli(zayif);
        if (!p) return;
        if (!okunan->ileti || !acik_mi(p.get(), anahtar))
          return _ileti_iste(p.get(), klasor, anahtar, kimlik, okundu, false);
        auto birlesik = std::make_shared<Json>(std::move(*okunan->ileti));
        okuma_goster(p.get(), OkumaHali::ileti({klasor, birlesik}, std::move(okunan->belge)));
        if (okundu) _ileti_iste(p.get(), klasor, anahtar, kimlik, okundu, true);
      });
}

}  // namespace vardelin::posta
