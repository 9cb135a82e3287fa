// YazPenceresi: the dialog in which the user writes a message (recipients,
// copies, blind copies, subject, text, attachments), checks it, and sends it
// in the background. It asks before throwing a written message away. The
// same dialog serves a new message, a reply, a reply to all and a forward.
#pragma once

#include <adwaita.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/metin/tamamlama.hpp"
#include "vardelin_masaustu/metin/yanit.hpp"
#include "vardelin_masaustu/store/taslak.hpp"
#include "vardelin_masaustu/widgets/aktarim_cubugu.hpp"

G_BEGIN_DECLS
#define VARDELIN_TYPE_YAZ_PENCERESI (yaz_penceresi_get_type())
G_DECLARE_FINAL_TYPE(YazPenceresi, yaz_penceresi, VARDELIN, YAZ_PENCERESI, AdwDialog)
G_END_DECLS

namespace vardelin::yaz {

// Called once after a successful send, after the dialog has closed.
using GonderildiFn = std::function<void()>;
// Told every failure of sending; answers whether it ended the session.
using OturumFn = std::function<bool(const api::Hata&)>;

inline constexpr std::string_view DUGME_HAZIR = "Gönder";
inline constexpr std::string_view DUGME_GONDERILIYOR = "Gönderiliyor…";
// The start of the banner's text when the draft cannot be written.
inline constexpr std::string_view TASLAK_HATASI = "Taslak kaydedilemedi: ";

// A new dialog with the fields of `taslak`; the caller presents it.
YazPenceresi* yaz_penceresi_yeni(std::shared_ptr<api::Api> api, const metin::Taslak& taslak, std::string gonderen_adi,
                                 GonderildiFn on_sent, OturumFn oturum_mu);

// Builds the dialog and presents it over `win`.
YazPenceresi* yaz_penceresi_ac(AnaPencere* win, std::shared_ptr<api::Api> api, const metin::Taslak& taslak,
                               std::string gonderen_adi, GonderildiFn on_sent, OturumFn oturum_mu);

// The outbox: `cevrimdisi` tells whether the client knows it is offline;
// `koy` takes the message (its fields as written) into the outbox and
// answers whether it did. "Gönder" then puts the message there instead of
// sending it while offline, or when the send fails for lack of a connection
// before the request went out; the dialog closes.
using CevrimdisiFn = std::function<bool()>;
using GidenKoyFn = std::function<bool(const store::YazTaslagi&)>;
void giden_kutusu_bagla(YazPenceresi* p, CevrimdisiFn cevrimdisi, GidenKoyFn koy);

// Keeps the dialog's fields in the draft file `yol` from now on: written
// shortly after typing pauses and at once when the dialog goes with its
// window or the application; removed when the message is sent or thrown away.
void taslak_bagla(YazPenceresi* p, std::filesystem::path yol);

// A draft file of the account signed in on `win` for a new dialog: one that
// no open dialog holds and that is not on disk.
std::filesystem::path bos_taslak_dosyasi(AnaPencere* win);

// Whether an open dialog (or one whose send still runs) keeps its draft in `yol`.
bool taslak_tutuluyor(const std::filesystem::path& yol);

// Builds the dialog from a kept draft and presents it over `win`. Attachments
// whose files are gone or no longer fit the limit are left out and named in
// the banner.
YazPenceresi* taslaktan_ac(AnaPencere* win, std::shared_ptr<api::Api> api, const store::YazTaslagi& taslak,
                           GonderildiFn on_sent, OturumFn oturum_mu);

// The known people that Kime, Bilgi and Gizli bilgi complete from.
void kisiler_ver(YazPenceresi* p, std::shared_ptr<const metin::KisiDizini> dizin);

// Told the recipients of a successful send ({"to", "cc", "bcc"} as sent),
// before on_sent, so the people written to count from now on.
using GonderilenFn = std::function<void(const Json& ileti)>;
void gonderilince(YazPenceresi* p, GonderilenFn fn);

// Shows `metin` in the banner; the empty text hides it.
void _hata(YazPenceresi* p, std::string_view metin);

// The whole text of the body.
std::string _metin(YazPenceresi* p);

// Lets the user choose files to attach.
void _ek_sec(YazPenceresi* p);

// Attaches the chosen files in order, each tested against the running total;
// files without a local path are skipped.
void _secilenleri_ekle(YazPenceresi* p, GListModel* dosyalar);

// Attaches one file when the attachments stay within EK_SINIRI; otherwise
// (or when its size cannot be read) says so in the banner. Whether it was
// attached.
bool _ek_ekle(YazPenceresi* p, const std::filesystem::path& yol);

// Checks the fields and starts the send.
void gonder_(YazPenceresi* p);

// Ctrl+Enter (the shortcuts table's send keys) sends from anywhere in the dialog.
void gonder_tusu_kur(YazPenceresi* p);

// Answers a close attempt: closes an empty message, asks about a written one.
void _kapat_sor(YazPenceresi* p);

// The fields as they are now came from outside (a mail link), not from the
// user: while they stay so, closing asks nothing.
void disaridan_dolduruldu(YazPenceresi* p);

// The dialog's widgets and attachments, for tests.
struct Parcalar {
  AdwEntryRow* kime;
  AdwEntryRow* cc;
  AdwEntryRow* bcc;
  AdwEntryRow* konu;
  GtkButton* bilgi_gizli;
  GtkTextView* govde;
  GtkFlowBox* ek_kutu;
  GtkButton* gonder;
  AdwBanner* banner;
  AktarimCubugu* ilerleme;  // a send's progress and its "Vazgeç"
};
Parcalar parcalar(YazPenceresi* p);
const std::vector<std::filesystem::path>& ekler(YazPenceresi* p);
// Whether the dialog has closed.
bool kapali(YazPenceresi* p);

}  // namespace vardelin::yaz
