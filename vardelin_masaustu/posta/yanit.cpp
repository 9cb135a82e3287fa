// Writing from the mailbox: a new message, and a reply, a reply to all or a
// forward of the open message, in the compose dialog.
#include <string>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

namespace vardelin::posta {

void yaz(PostaSayfasi* s, const metin::Taslak& taslak) {
  PostaDurum& d = durum(s);
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  gobj::ZayifRef<AnaPencere> pencere(d.win);
  yaz::yaz_penceresi_ac(
      d.win, d.api, taslak, d.gonderen_adi,
      // After the dialog closed itself: said on the window; "Sent", when it
      // is shown, gets the new message.
      [zayif, pencere] {
        if (auto w = pencere.al()) app::bildir(w.get(), "İleti gönderildi.");
        if (auto p = canli(zayif); p && durum(p.get()).klasor == "Sent") yukle(p.get(), true);
      },
      [zayif](const api::Hata& h) {
        auto p = canli(zayif);
        return p ? _oturum(p.get(), h) : false;
      });
}

void _yanit(PostaSayfasi* s, const std::string& tur) {
  PostaDurum& d = durum(s);
  if (!d.acik) return;
  const metin::YanitTuru t = tur == "tumu"   ? metin::YanitTuru::tumu
                             : tur == "ilet" ? metin::YanitTuru::ilet
                                             : metin::YanitTuru::yanitla;
  yaz(s, metin::yanit_taslagi(*d.acik->kayit, t, api::yazi(app::ben(d.win), "email")));
}

}  // namespace vardelin::posta
