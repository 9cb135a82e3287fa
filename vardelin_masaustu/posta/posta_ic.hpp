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

#include "vardelin_masaustu/api/tazelik.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/json.hpp"
#include "vardelin_masaustu/metin/yanit.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

namespace vardelin::posta {

// A summary as the list and the open message share it: edits made through
// one (read mark, star) are seen by the other.
using Kayit = std::shared_ptr<Json>;

struct Acik {
  std::string klasor;  // the folder current when the message was opened
  Kayit kayit;
};

struct PostaDurum {
  AnaPencere* win = nullptr;  // valid while `pencere` holds
  gobj::ZayifRef<AnaPencere> pencere;
  std::shared_ptr<api::Api> api;
  std::string klasor = "INBOX";
  std::vector<Kayit> mektuplar;
  // A list drawn in parts: the summaries with rows so far, the tick callback
  // that adds the rest, and the frame during which the first part was built.
  std::size_t cizilecek = 0;
  guint parca_tiki = 0;
  gint64 parca_karesi = 0;
  std::optional<Acik> acik;
  std::optional<std::unordered_set<std::string>> bilinen;  // ids as kimlik_anahtari
  std::string gonderen_adi;
  // Judges late listing and statistics answers against the user's changes.
  api::Tazelik tazelik;
  int yuklenen = 0;  // listings under way; refresh is offered again when none is

  AdwOverlaySplitView* dis = nullptr;
  AdwNavigationSplitView* ic = nullptr;
  AdwToolbarView* okuma = nullptr;
  guint zamanlayici = 0;
  GtkListBox* klasor_listesi = nullptr;
  std::map<std::string, GtkLabel*> sayaclar;
  GtkLevelBar* kota_cubuk = nullptr;
  GtkLabel* kota_yazi = nullptr;
  GtkToggleButton* klasor_dugme = nullptr;
  AdwNavigationPage* liste_sayfasi = nullptr;
  AdwHeaderBar* liste_cubugu = nullptr;
  AdwWindowTitle* liste_baslik = nullptr;
  GtkButton* yenile_dugme = nullptr;
  GtkToggleButton* arama_dugme = nullptr;
  GtkSearchBar* arama_cubugu = nullptr;
  GtkSearchEntry* arama = nullptr;
  GtkListBox* liste = nullptr;
  GtkStack* liste_yigin = nullptr;
  AdwStatusPage* bos = nullptr;
  std::vector<GtkWidget*> okuma_son_dugmeleri;  // the header's four message actions
  GtkBox* kayitlar = nullptr;                   // one bar per attachment being saved

  // The actions this page added, so that leaving the window removes only its own.
  std::vector<gobj::Ref<GAction>> eylemler;
  gobj::Ref<GAction> web;
};

PostaDurum& durum(PostaSayfasi* s);

// The page behind a callback's weak reference while it is still the page its
// window shows; empty once it was dropped or replaced, so that a late answer
// never acts on (or ends) a newer session.
gobj::Ref<PostaSayfasi> canli(const gobj::ZayifRef<PostaSayfasi>& zayif);

// Panes, one file each.
GtkWidget* _klasor_paneli(PostaSayfasi* s);
GtkWidget* _liste_paneli(PostaSayfasi* s);
GtkWidget* _okuma_bari(PostaSayfasi* s);
GtkWidget* _okuma_alt_bari(PostaSayfasi* s);
GtkWidget* _kayit_kutusu(PostaSayfasi* s);

void _bos_okuma(PostaSayfasi* s);

// Gives the compose dialog `p` the known people to complete addresses from,
// once they are gathered (kisiler.cpp).
void kisileri_ver(PostaSayfasi* s, YazPenceresi* p);
void _eylemler(PostaSayfasi* s);
void _okuma_eylemleri(PostaSayfasi* s, bool acik);
void _klasor_sec(PostaSayfasi* s, const std::string& kimlik);
void _arama_ac(PostaSayfasi* s);

// The message list.
void liste_ciz(PostaSayfasi* s, std::optional<std::vector<Kayit>> mektuplar = std::nullopt,
               std::optional<std::string> bos_baslik = std::nullopt);
void _ara(PostaSayfasi* s);
bool _otomatik(PostaSayfasi* s);
void _yeni_bildir(PostaSayfasi* s, const std::vector<Kayit>& mektuplar);

// The reading pane: opening a message of the current folder, the widget
// showing a full message opened from `klasor`, saving attachment `sira` of
// message `kimlik`, and the actions "sil", "arsivle", "okunmadi" and "yildiz"
// on the open message.
void ac(PostaSayfasi* s, const Kayit& ozet);
// Opens the message after (`yon` 1) or before (-1) the open one in the list
// and selects its row; nothing at either end.
void _komsu_ac(PostaSayfasi* s, int yon);
// `isaret` is the body's markup (govde_isareti of the message), made off the
// main loop.
GtkWidget* _mektup(PostaSayfasi* s, const Json& mesaj, const std::string& klasor, const std::string& isaret);
void _ek_kaydet(PostaSayfasi* s, const std::string& klasor, const Json& kimlik, std::int64_t sira,
                const std::string& ad);
void _islem(PostaSayfasi* s, const std::string& tur);
// The save itself, once a file was chosen: downloads the attachment on a
// worker and puts it at `dosya`, with a bar under the pane's header that
// shows how far it is and can stop it.
void ek_yaz(PostaSayfasi* s, const std::string& klasor, const Json& kimlik, std::int64_t sira, GFile* dosya);

// The summaries of a listing answer; anything but an array reads as empty.
std::vector<Kayit> kayitlar(const Json& liste);

// The compose dialog: a new message with the fields of `taslak`, or the
// reply ("yanitla"), reply to all ("tumu") or forward ("ilet") of the open
// message.
void yaz(PostaSayfasi* s, const metin::Taslak& taslak = {});
void _yanit(PostaSayfasi* s, const std::string& tur);

// The web-mail address opened by app.web.
std::string web_posta_adresi();

}  // namespace vardelin::posta
