// The list's model: the folder the list shows, whether the service has a
// listing of it (the outbox is the client's own), the summaries in the
// list's order and the drawing of their rows, a part per frame for a long
// list. It is the only writer of these; the other files read them here and
// change the list through its operations: switch to a folder, take rows out,
// put rows back, draw.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vardelin_masaustu/posta/okuma_paneli.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"
#include "vardelin_masaustu/posta/secim.hpp"

namespace vardelin::posta {

struct ListeModeli;

// A row taken out of the list, with its place there.
using CikanSatir = std::pair<std::size_t, Kayit>;

// The model of page `s`'s list box (the page builds it once).
std::shared_ptr<ListeModeli> liste_modeli_yeni(PostaSayfasi* s, GtkListBox* liste);

const std::string& liste_klasoru(PostaSayfasi* s);
// Whether the service has a listing of the folder shown (not the outbox).
bool hizmet_klasoru(PostaSayfasi* s);
const std::vector<Kayit>& liste_ozetleri(PostaSayfasi* s);
// The summary with this id (kimlik_anahtari), or null.
Kayit liste_ozeti(PostaSayfasi* s, const std::string& anahtar);
// The ids in the list's order.
Secim::Sira liste_sirasi(PostaSayfasi* s);
// Whether every row of a list drawn in parts is in.
bool parcalar_bitti(PostaSayfasi* s);

// The list shows folder `kimlik` from now on (a real folder or the outbox):
// the summaries and rows of the one before go at once.
void klasore_gec(PostaSayfasi* s, const std::string& kimlik);
// Takes out the rows whose ids are in `anahtarlar` and returns them with
// their places, in the list's order (not redrawn yet).
std::vector<CikanSatir> satirlari_cikar(PostaSayfasi* s, const std::set<std::string>& anahtarlar);
// Puts rows taken out of `klasor` back at their places, if the list still
// shows that folder (one it holds again already stays where it is); returns
// them as the list now holds them (not redrawn yet).
std::vector<Kayit> satirlari_geri_koy(PostaSayfasi* s, const std::string& klasor,
                                      const std::vector<CikanSatir>& satirlar);
// The keyboard focus goes to the row at `yer` (the last one past the end).
void satira_odaklan(PostaSayfasi* s, std::size_t yer);

// Draws the list: `mektuplar` when given, else the summaries it has;
// `bos_baslik` is the empty page's title ("Bu klasör boş" by default).
void liste_ciz(PostaSayfasi* s, std::optional<std::vector<Kayit>> mektuplar = std::nullopt,
               std::optional<std::string> bos_baslik = std::nullopt);

}  // namespace vardelin::posta
