// Search as you type: each change of the search entry filters the current
// folder's kept messages at once, through the store's full-text index
// (subject, sender, recipients, preview and the bodies kept), folded by the
// client's case rules. Enter, or a pause in typing, asks the service as
// before; its results, when they come, take the list's place (the rows
// already shown stay), since the service is the truth.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"

namespace vardelin::posta {

struct YazarkenArama {
  std::string son;         // the last text filtered for
  std::string gosterilen;  // the text whose kept matches the list shows
  std::string sorulan;     // the text the service was last asked about
  // The number of the last search handed to the store, read on its thread:
  // an older one is dropped there before it runs.
  std::shared_ptr<std::atomic<std::uint64_t>> son_arama = std::make_shared<std::atomic<std::uint64_t>>(0);
};

namespace {

// At most this many kept matches are looked at per keystroke.
constexpr int EN_COK = 5000;
// A pause this long in typing asks the service, as Enter does.
constexpr guint DURAKLAMA_MS = 700;

void suz(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  if (!sayfa_deposu(s) || !gtk_search_bar_get_search_mode(liste_paneli(s).arama_cubugu) || !hizmet_klasoru(s)) return;
  const std::string sorgu = depo::arama_kesiti(metin::kirp(gtk_editable_get_text(GTK_EDITABLE(liste_paneli(s).arama))));
  if (sorgu == d.yazarken_arama->son) return;
  d.yazarken_arama->son = sorgu;
  d.yazarken_arama->gosterilen.clear();
  d.yazarken_arama->sorulan.clear();
  const std::string klasor = liste_klasoru(s);
  if (sorgu.empty()) {
    // The whole folder again, then brought up to date, as an emptied search
    // always was. Replacing the text empties it for a moment on the way: the
    // entry is looked at again once the change is over.
    gobj::bir_kez_sonra(0, [zayif = gobj::ZayifRef<PostaSayfasi>(s), klasor] {
      auto p = canli(zayif);
      if (!p) return;
      PostaDurum& pd = durum(p.get());
      if (liste_klasoru(p.get()) != klasor || !pd.yazarken_arama->son.empty() ||
          !metin::kirp(gtk_editable_get_text(GTK_EDITABLE(liste_paneli(p.get()).arama))).empty())
        return;
      _kayitli_ciz(p.get(), klasor);
      if (gtk_search_bar_get_search_mode(liste_paneli(p.get()).arama_cubugu)) yukle(p.get(), true);
    });
    return;
  }
  const std::uint64_t baslangic = d.tazelik.basla();
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  const std::uint64_t bu_arama = ++*d.yazarken_arama->son_arama;
  app::depoda_ara(
      sayfa_deposu(s), klasor, sorgu, EN_COK,
      [zayif, klasor, sorgu, baslangic](std::vector<std::string> anahtarlar) {
        auto p = canli(zayif);
        if (!p) return;
        PostaDurum& pd = durum(p.get());
        // Once the service is asked about this text its answer is awaited instead.
        if (liste_klasoru(p.get()) != klasor || pd.yazarken_arama->son != sorgu || pd.yazarken_arama->sorulan == sorgu)
          return;
        const std::unordered_set<std::string> bulunan(anahtarlar.begin(), anahtarlar.end());
        std::vector<Kayit> sonuc = _kayitli_suz(p.get(), klasor, bulunan);
        // A later answer of the service for this folder keeps its place.
        if (!pd.tazelik.liste_geldi(klasor, baslangic, sonuc)) return;
        liste_ciz(p.get(), std::move(sonuc), "\u201c" + sorgu + "\u201d için kayıtlı sonuç yok");
        pd.yazarken_arama->gosterilen = sorgu;
      },
      [son = d.yazarken_arama->son_arama, bu_arama] { return *son == bu_arama; });
}

}  // namespace

std::shared_ptr<YazarkenArama> yazarken_arama_yeni() { return std::make_shared<YazarkenArama>(); }

void _yazarken_arama_kur(PostaSayfasi* s) {
  gtk_search_entry_set_search_delay(liste_paneli(s).arama, DURAKLAMA_MS);
  gobj::baglan(
      liste_paneli(s).arama, "changed", [s](GtkEditable*) { suz(s); }, s);
  gobj::baglan(
      liste_paneli(s).arama, "search-changed",
      [s](GtkSearchEntry* e) {
        // An emptied entry is handled at once by suz; only a pause over a
        // text asks the service.
        // Offline only Enter asks the service.
        if (!metin::kirp(gtk_editable_get_text(GTK_EDITABLE(e))).empty() &&
            gtk_search_bar_get_search_mode(liste_paneli(s).arama_cubugu) && !cevrimdisi(s))
          _ara(s);
      },
      s);
  // Closing the search forgets the last filter.
  gobj::baglan(
      liste_paneli(s).arama_cubugu, "notify::search-mode-enabled",
      [s](GtkSearchBar*, GParamSpec*) {
        durum(s).yazarken_arama->son.clear();
        durum(s).yazarken_arama->gosterilen.clear();
        durum(s).yazarken_arama->sorulan.clear();
      },
      s);
}

bool _servise_soruldu(PostaSayfasi* s, const std::string& sorgu) {
  YazarkenArama& c = *durum(s).yazarken_arama;
  c.sorulan = sorgu;
  return !sorgu.empty() && c.gosterilen == sorgu && liste_gorunuyor(s);
}

}  // namespace vardelin::posta
