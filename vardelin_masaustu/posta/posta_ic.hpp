// The mailbox page's state and the operations its pane files share. Only the
// posta module and its tests include this.
#pragma once

#include <adwaita.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "vardelin_masaustu/api/islem_kurallari.hpp"
#include "vardelin_masaustu/api/tazelik.hpp"
#include "vardelin_masaustu/app/kayitli_kutu.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/json.hpp"
#include "vardelin_masaustu/metin/govde_belgesi.hpp"
#include "vardelin_masaustu/metin/yanit.hpp"
#include "vardelin_masaustu/posta/klasor_paneli.hpp"
#include "vardelin_masaustu/posta/liste_modeli.hpp"
#include "vardelin_masaustu/posta/liste_paneli.hpp"
#include "vardelin_masaustu/posta/okuma_paneli.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

namespace vardelin::posta {

struct CokluSecim;
struct IslemKuyrugu;
// Concerns with their own state, each in its own file.
struct CevrimdisiDurum;  // cevrimdisi.cpp
struct KayitliListeler;  // kayitli_liste.cpp
struct EskiPosta;        // eski_posta.cpp
struct YazarkenArama;    // yazarken_arama.cpp
struct GidenKutusu;      // giden_kutusu.cpp

struct PostaDurum {
  // The session's handles, given when the page was built.
  gobj::ZayifRef<AnaPencere> pencere;
  std::shared_ptr<api::Api> api;
  app::DepoRef depo;
  // The folder shown, its summaries and their rows (liste_modeli.cpp).
  std::shared_ptr<ListeModeli> liste_modeli;
  std::string gonderen_adi;
  // Judges late listing and statistics answers against the user's changes.
  api::Tazelik tazelik;
  // Each in a file of its own: the selection of many (coklu_secim) and the
  // actions waiting for the service (islem_kuyrugu).
  std::shared_ptr<CokluSecim> coklu_secim;
  std::shared_ptr<IslemKuyrugu> islem_kuyrugu;
  std::shared_ptr<CevrimdisiDurum> cevrimdisi;
  std::shared_ptr<KayitliListeler> kayitli;
  std::shared_ptr<EskiPosta> eski;
  std::shared_ptr<YazarkenArama> yazarken_arama;
  std::shared_ptr<GidenKutusu> giden;
  // The panes' own states (klasor_paneli.hpp, liste_paneli.hpp).
  std::shared_ptr<KlasorPaneli> klasor_paneli;
  std::shared_ptr<ListePaneli> liste_paneli;
  // The layout: the folder pane beside the rest, the list beside the
  // reading pane, the list's page in it.
  AdwOverlaySplitView* dis = nullptr;
  AdwNavigationSplitView* ic = nullptr;
  AdwNavigationPage* liste_sayfasi = nullptr;
  OkumaPaneli* okuma = nullptr;  // the reading pane, which owns what it shows
  guint zamanlayici = 0;
  // The actions this page added, so that leaving the window removes only its own.
  std::vector<gobj::Ref<GAction>> eylemler;
};

PostaDurum& durum(PostaSayfasi* s);

// The concerns' states, each made by its own file and held by the page.
std::shared_ptr<CevrimdisiDurum> cevrimdisi_durumu_yeni();
std::shared_ptr<KayitliListeler> kayitli_listeler_yeni();
std::shared_ptr<EskiPosta> eski_posta_yeni();
std::shared_ptr<YazarkenArama> yazarken_arama_yeni();

// The window the page stands in (null once it is gone) and the account's
// store the page was given (null without one).
AnaPencere* sayfa_penceresi(PostaSayfasi* s);
const app::DepoRef& sayfa_deposu(PostaSayfasi* s);

// The page behind a callback's weak reference while it is still the page its
// window shows; empty once it was dropped or replaced, so that a late answer
// never acts on (or ends) a newer session.
gobj::Ref<PostaSayfasi> canli(const gobj::ZayifRef<PostaSayfasi>& zayif);
// The same for a failure: empty also when the failure ended the session
// (which then ends here, through _oturum).
gobj::Ref<PostaSayfasi> canli(const gobj::ZayifRef<PostaSayfasi>& zayif, const api::Hata& h);

// The page with its panes and actions; `yukle_baslat`: the first loads go
// out now (a page built from the store waits for the session instead).
PostaSayfasi* _posta_sayfasi(AnaPencere* win, SayfaOturumu oturum, bool yukle_baslat);
// Asks the service for the settings (the sender's display name).
void _ayarlari_al(PostaSayfasi* s);

// Panes, one file each.
GtkWidget* _klasor_paneli(PostaSayfasi* s);
GtkWidget* _liste_paneli(PostaSayfasi* s);

// Gives the compose dialog `p` the known people to complete addresses from,
// once they are gathered (kisiler.cpp).
void kisileri_ver(PostaSayfasi* s, YazPenceresi* p);
void _eylemler(PostaSayfasi* s);
// An action a pane added to the window for this page: the page takes it
// away when it leaves the window, as its own.
void _eylem_tut(PostaSayfasi* s, gobj::Ref<GAction> eylem);
void _okuma_eylemleri(PostaSayfasi* s, bool acik);
void _klasor_sec(PostaSayfasi* s, const std::string& kimlik);
void _arama_ac(PostaSayfasi* s);

// The message list.
void _ara(PostaSayfasi* s);
bool _otomatik(PostaSayfasi* s);
void _yeni_bildir(PostaSayfasi* s, const std::vector<Kayit>& mektuplar);

// The reading pane: opening a message of the current folder, the widget
// showing a full message opened from `klasor`, and saving attachment `sira`
// of message `kimlik`.
void ac(PostaSayfasi* s, const Kayit& ozet);
// The open message `anahtar` (if it still is) fetched from the service;
// `gosteriliyor`: its body is on screen already (from the store), so the
// answer is only kept. `okundu` is the read mark laid over listings until
// the answer comes (0 for none).
void _ileti_iste(PostaSayfasi* s, const std::string& klasor, const std::string& anahtar, const Json& kimlik,
                 std::uint64_t okundu, bool gosteriliyor);
// The open message from the store (kayitli_ileti.cpp): its kept body at once,
// and a request only when one is needed.
void _kayitli_ac(PostaSayfasi* s, const std::string& klasor, const std::string& anahtar, const Json& kimlik,
                 std::uint64_t okundu);
// The summary with all members of the full message laid over it.
Json _birlestir(const Json& ozet, const Json& tam);
// Opens the message after (`yon` 1) or before (-1) the open one in the list
// and selects its row; nothing at either end.
void _komsu_ac(PostaSayfasi* s, int yon);
// `belge` is the body's document (govde_belgesi of the message), made off
// the main loop.
GtkWidget* _mektup(PostaSayfasi* s, const Json& mesaj, const std::string& klasor, metin::GovdeBelgesi belge);
void _ek_kaydet(PostaSayfasi* s, const std::string& klasor, const Json& kimlik, std::int64_t sira,
                const std::string& ad);
// The actions on the selection of several, or else on the open message:
// delete, archive, read and unread marks; the star action stars them, or
// takes the stars off when all of them have one; and every unread message
// of the list marked read.
void _islem(PostaSayfasi* s, api::IslemTuru tur);
// The service answered what the user asked of it (a listing, a search, a
// message, an action, a send; a refusal too): the offline banner goes, and
// what waited for the service goes now through _hizmete_gonder. The
// counters and the settings that follow a refresh say nothing of it: a
// service that stalls the listings may still answer those.
void _hizmet_yanitladi(PostaSayfasi* s);
// The action queue and the outbox send what waited for the service (the
// service answered, the session resumed, or the system reports the network
// back); each waits again by itself if the service still does not answer.
void _hizmete_gonder(PostaSayfasi* s);
// "Geri al" (the toast's button, Ctrl+Z): the held action is taken back and
// the rows it brought back are selected again, or opened again when it was
// the open message alone.
void _geri_al(PostaSayfasi* s);
void _yildiz(PostaSayfasi* s);
void _klasoru_okundu(PostaSayfasi* s);
// The save itself, once a file was chosen: downloads the attachment on a
// worker and puts it at `dosya`, with a bar under the pane's header that
// shows how far it is and can stop it.
void ek_yaz(PostaSayfasi* s, const std::string& klasor, const Json& kimlik, std::int64_t sira, GFile* dosya);

// An inbox listing has been drawn: opens the message a notification asked
// for, when it is in it (bekleyen.cpp).
void _acilacak_geldi(PostaSayfasi* s);

// The summaries of a listing answer; anything but an array is a failed
// listing (std::runtime_error with the message to show). Called on the
// worker, so that the failure reaches the listing's `fail`.
std::vector<Kayit> ozet_kayitlari(const Json& liste);

// The listing of `klasor` with `limit`, on a worker; an answer that is not a
// list is a failure.
Json _liste_al(api::Api& a, const std::string& klasor, std::int64_t limit);
// A listing of `klasor` asked for with `limit` at tick `baslangic` came.
void _liste_geldi(PostaSayfasi* s, const std::string& klasor, std::uint64_t baslangic, const Json& liste,
                  std::int64_t limit);

// The listings the store kept (kayitli_liste.cpp): what a folder showed
// last, drawn in the same frame as a switch to it. `_liste_sakla` lays a
// listing answer of `limit` messages over the kept one (the older mail
// paged in stays below it), keeps and stores the result, and returns it;
// an answer that is not a list is returned as it came and kept nowhere.
void _kayitli_listeler(PostaSayfasi* s, const std::map<std::string, Json>& listeler);
bool _kayitli_ciz(PostaSayfasi* s, const std::string& klasor);
std::vector<Kayit> _kayitli_ozetler(PostaSayfasi* s, const std::string& klasor);
// Only those of them whose ids (as kimlik_anahtari) are in `anahtarlar`, in
// the kept order: a search over a large folder copies only what it shows.
std::vector<Kayit> _kayitli_suz(PostaSayfasi* s, const std::string& klasor,
                                const std::unordered_set<std::string>& anahtarlar);
Json _liste_sakla(PostaSayfasi* s, const std::string& klasor, const Json& liste, std::int64_t limit,
                  std::uint64_t baslangic);

// Older mail (eski_posta.cpp): scrolling to the end of the list asks for the
// listing with a limit grown by ESKI_POSTA_ADIMI, up to ESKI_POSTA_SINIRI.
inline constexpr std::int64_t ESKI_POSTA_ADIMI = 100;
inline constexpr std::int64_t ESKI_POSTA_SINIRI = 1000;
void _eski_posta_kur(PostaSayfasi* s);

// Search as you type (yazarken_arama.cpp). The service is asked about `sorgu`
// now: whether the list shows its kept matches (which then stay until the
// answer), while later kept matches of the same text are no longer drawn.
void _yazarken_arama_kur(PostaSayfasi* s);
bool _servise_soruldu(PostaSayfasi* s, const std::string& sorgu);

// Counters and quota as the store kept them (yan_bilgi.cpp).
void _yan_bilgi_kayittan(PostaSayfasi* s, const std::optional<Json>& istatistik, const std::optional<Json>& kota);

// The compose dialog: a new message with the fields of `taslak`, or the
// reply ("yanitla"), reply to all ("tumu") or forward ("ilet") of the open
// message.
YazPenceresi* yaz(PostaSayfasi* s, const metin::Taslak& taslak = {});
void _yanit(PostaSayfasi* s, metin::YanitTuru tur);

// The web-mail address opened by app.web.
std::string web_posta_adresi();

}  // namespace vardelin::posta
