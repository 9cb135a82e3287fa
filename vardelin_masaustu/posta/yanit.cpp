// Writing from the mailbox: a new message, and a reply, a reply to all or a
// forward of the open message, in the compose dialog; and the account's kept
// draft opened again when the mailbox shows.
#include <string>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"
#include "vardelin_masaustu/posta/giden_kutusu.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/posta/taslak.hpp"
#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/store/taslak.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi_ic.hpp"

namespace vardelin::posta {

namespace {

// What the dialog reports back: a send said on the window ("Sent", when it is
// shown, gets the new message), and its failures checked for the session's end.
yaz::GonderildiFn gonderildi(PostaSayfasi* s) {
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  gobj::ZayifRef<AnaPencere> pencere(sayfa_penceresi(s));
  return [zayif, pencere] {
    if (auto w = pencere.al()) app::bildir(w.get(), "İleti gönderildi.");
    auto p = canli(zayif);
    if (!p) return;
    _hizmet_yanitladi(p.get());
    if (liste_klasoru(p.get()) == "Sent") yukle(p.get(), true);
  };
}

yaz::OturumFn oturum_mu(PostaSayfasi* s) {
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  return [zayif](const api::Hata& h) {
    auto p = canli(zayif);
    return p ? _oturum(p.get(), h) : false;
  };
}

// The dialog's way to the outbox: while offline, or when the service cannot
// have the message, it waits there.
void giden_bagla(PostaSayfasi* s, YazPenceresi* p) {
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  yaz::giden_kutusu_bagla(
      p,
      [zayif] {
        auto sp = canli(zayif);
        return sp && cevrimdisi(sp.get());
      },
      [zayif](const store::YazTaslagi& t) {
        auto sp = canli(zayif);
        return sp && giden_kutusuna_koy(sp.get(), t);
      });
}

}  // namespace

YazPenceresi* yaz(PostaSayfasi* s, const metin::Taslak& taslak) {
  PostaDurum& d = durum(s);
  YazPenceresi* p =
      yaz::yaz_penceresi_ac(sayfa_penceresi(s), d.api, taslak, d.gonderen_adi, gonderildi(s), oturum_mu(s));
  yaz::taslak_bagla(p, yaz::bos_taslak_dosyasi(sayfa_penceresi(s)));
  kisileri_ver(s, p);
  giden_bagla(s, p);
  return p;
}

void _giden_duzenle(PostaSayfasi* s, const store::YazTaslagi& ileti) {
  PostaDurum& d = durum(s);
  YazPenceresi* p = yaz::taslaktan_ac(sayfa_penceresi(s), d.api, ileti, gonderildi(s), oturum_mu(s));
  yaz::taslak_bagla(p, yaz::bos_taslak_dosyasi(sayfa_penceresi(s)));
  // Out of the outbox, the draft file keeps it from now on.
  yaz::taslak_kaydet(p);
  giden_bagla(s, p);
  kisileri_ver(s, p);
}

void yeni_ileti(PostaSayfasi* s, const metin::Taslak& taslak) {
  // Opened by a mail link: what is in it is the link's, not the user's.
  yaz::disaridan_dolduruldu(yaz(s, taslak));
}

void taslagi_getir(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  int getirilen = 0;
  // Every dialog had a draft of its own: all of them come back, each in its
  // own dialog and file. A file that a dialog still open from before the
  // session ended holds is that dialog's already.
  for (const auto& yol : store::taslak_yollari(SUNUCU(), api::yazi(app::ben(sayfa_penceresi(s)), "email"))) {
    if (yaz::taslak_tutuluyor(yol)) continue;
    const store::TaslakOkuma okuma = store::taslak_oku(yol);
    if (okuma.bozuk) {
      const std::string nerede =
          okuma.kenara.empty() ? "" : " “" + store::yol_utf8(okuma.kenara.filename()) + "” adıyla kenara alındı.";
      app::bildir(sayfa_penceresi(s), "Kayıtlı taslak okunamadı." + nerede);
      continue;
    }
    if (!okuma.taslak) continue;
    YazPenceresi* p = yaz::taslaktan_ac(sayfa_penceresi(s), d.api, *okuma.taslak, gonderildi(s), oturum_mu(s));
    yaz::taslak_bagla(p, yol);
    kisileri_ver(s, p);
    giden_bagla(s, p);
    ++getirilen;
  }
  if (getirilen == 1) app::bildir(sayfa_penceresi(s), "Yazdığın ileti taslaktan geri getirildi.");
  if (getirilen > 1)
    app::bildir(sayfa_penceresi(s), "Yazdığın " + std::to_string(getirilen) + " ileti taslaklarından geri getirildi.");
}

void _yanit(PostaSayfasi* s, metin::YanitTuru tur) {
  const Acik* acik = acik_ileti(s);
  if (!acik) return;
  yaz(s, metin::yanit_taslagi(*acik->kayit, tur, api::yazi(app::ben(sayfa_penceresi(s)), "email")));
}

}  // namespace vardelin::posta
