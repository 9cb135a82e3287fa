// The list's model: the folder, its summaries and the drawing of their rows.
#include "vardelin_masaustu/posta/liste_modeli.hpp"

#include <algorithm>
#include <unordered_map>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/posta/coklu_secim.hpp"
#include "vardelin_masaustu/posta/giden_kutusu.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/posta/posta_satiri.hpp"

namespace vardelin::posta {

struct ListeModeli {
  GtkListBox* liste = nullptr;  // the list pane's, which the page holds
  std::string klasor = "INBOX";
  bool hizmette = true;  // the service has a listing of `klasor`
  std::vector<Kayit> mektuplar;
  // A list drawn in parts: the summaries with rows so far, the tick callback
  // that adds the rest, and the frame during which the first part was built.
  std::size_t cizilecek = 0;
  guint parca_tiki = 0;
  gint64 parca_karesi = 0;
};

namespace {

ListeModeli& lm(PostaSayfasi* s) { return *durum(s).liste_modeli; }

// Rows built before the first frame of a list drawn in parts: as many as
// the list's height holds at the rows' least height (a 40 px avatar and the
// row's padding), the last one cut off. The list stands below the pane's
// header bar, which is never lower than a libadwaita header bar's least
// height. Every row costs a few milliseconds of the first frame (styles,
// text layout and drawing), so none is built that the frame cannot show.
// Later frames take the rest a part at a time, small enough that each such
// frame stays short.
constexpr int SATIR_EN_AZ_PX = 60;
constexpr int BASLIK_EN_AZ_PX = 46;
constexpr std::size_t SONRAKI_PARCA = 12;

std::size_t ilk_parca(PostaSayfasi* s) {
  auto* w = GTK_WIDGET(sayfa_penceresi(s));
  int yukseklik = gtk_widget_get_height(w);
  // Not laid out yet (the page of the window's first frame): the size it opens with.
  if (yukseklik <= 0) gtk_window_get_default_size(GTK_WINDOW(w), nullptr, &yukseklik);
  if (yukseklik <= 0) yukseklik = 1600;
  const int liste = std::max(yukseklik - BASLIK_EN_AZ_PX, SATIR_EN_AZ_PX);
  return static_cast<std::size_t>((liste + SATIR_EN_AZ_PX - 1) / SATIR_EN_AZ_PX);
}

bool giden_klasor(const std::string& klasor) { return klasor == "Sent" || klasor == "Drafts"; }

// The rows already in the list that can stay: same summary in the same kind
// of folder. Rows are matched by id, each used once.
std::vector<PostaSatiri*> eslestir(GtkListBox* liste, const std::vector<Kayit>& mektuplar, bool giden) {
  std::unordered_multimap<std::string, PostaSatiri*> havuz;
  for (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(liste)); c; c = gtk_widget_get_next_sibling(c))
    if (VARDELIN_IS_POSTA_SATIRI(c)) {
      auto* r = VARDELIN_POSTA_SATIRI(c);
      havuz.emplace(api::kimlik_anahtari(*posta_satiri_mail(r)), r);
    }
  std::vector<PostaSatiri*> hedef;
  hedef.reserve(mektuplar.size());
  for (const Kayit& k : mektuplar) {
    PostaSatiri* bulunan = nullptr;
    auto [bas, son] = havuz.equal_range(api::kimlik_anahtari(*k));
    for (auto it = bas; it != son; ++it) {
      PostaSatiri* r = it->second;
      if (posta_satiri_ayni(r, *k, giden)) {
        bulunan = r;
        havuz.erase(it);
        break;
      }
    }
    hedef.push_back(bulunan);
  }
  for (auto& [_, r] : havuz) gtk_list_box_remove(liste, GTK_WIDGET(r));
  return hedef;
}

// Reconciles the rows with the summaries up to `sinir` summaries; rows past it
// are not built yet.
void satirlari_kur(PostaSayfasi* s, std::size_t sinir) {
  ListeModeli& m = lm(s);
  const bool giden = giden_klasor(m.klasor);
  const std::vector<PostaSatiri*> hedef = eslestir(m.liste, m.mektuplar, giden);
  for (std::size_t i = 0; i < std::min(sinir, hedef.size()); ++i) {
    const int sira = static_cast<int>(i);
    PostaSatiri* r = hedef[i];
    if (!r) {
      GtkWidget* yeni = GTK_WIDGET(posta_satiri_yeni(m.mektuplar[i], giden));
      // Appending skips the search for the position.
      if (gtk_list_box_get_row_at_index(m.liste, sira))
        gtk_list_box_insert(m.liste, yeni, sira);
      else
        gtk_list_box_append(m.liste, yeni);
      continue;
    }
    posta_satiri_mail_ata(r, m.mektuplar[i]);
    if (gtk_list_box_get_row_at_index(m.liste, sira) == GTK_LIST_BOX_ROW(r)) continue;
    g_object_ref(r);
    gtk_list_box_remove(m.liste, GTK_WIDGET(r));
    gtk_list_box_insert(m.liste, GTK_WIDGET(r), sira);
    g_object_unref(r);
  }

  // The selected rows (the open message's, or several) show as selected;
  // selecting does not open them again.
  secimi_goster(s);
}

// One step of a list drawn in parts, at the start of a frame. The frame in
// which the first part appears is left alone, so that it is drawn as soon as
// possible; every later frame takes one more part.
gboolean parca_ekle(GtkWidget* w, GdkFrameClock* saat, gpointer) {
  try {
    ListeModeli& m = lm(VARDELIN_POSTA_SAYFASI(w));
    if (m.parca_karesi < 0) m.parca_karesi = gdk_frame_clock_get_frame_counter(saat) - 1;
    if (gdk_frame_clock_get_frame_counter(saat) <= m.parca_karesi + 1) return G_SOURCE_CONTINUE;
    m.cizilecek = std::min(m.cizilecek + SONRAKI_PARCA, m.mektuplar.size());
    satirlari_kur(VARDELIN_POSTA_SAYFASI(w), m.cizilecek);
    if (m.cizilecek < m.mektuplar.size()) return G_SOURCE_CONTINUE;
    m.parca_tiki = 0;
    return G_SOURCE_REMOVE;
  } catch (...) {
    gobj::kacan_hata();
    lm(VARDELIN_POSTA_SAYFASI(w)).parca_tiki = 0;
    return G_SOURCE_REMOVE;
  }
}

void parcalari_durdur(PostaSayfasi* s) {
  ListeModeli& m = lm(s);
  if (m.parca_tiki) gtk_widget_remove_tick_callback(GTK_WIDGET(s), m.parca_tiki);
  m.parca_tiki = 0;
}

}  // namespace

// Shows exactly what removing every row and building the list again would
// show, but keeps the rows whose summary did not change: a refresh that
// brings nothing new costs no rebuild, keeps the scroll position and leaves
// the keyboard focus where it was.
//
// A list drawn into an empty list box (the first load, a folder switch)
// builds only the rows of the first screen before its first frame; the rest
// follow, a part per frame, in the frames after it. Any later redraw first
// builds every row still missing, so a list drawn in parts always ends as
// the whole list would have.
void liste_ciz(PostaSayfasi* s, std::optional<std::vector<Kayit>> mektuplar, std::optional<std::string> bos_baslik) {
  ListeModeli& m = lm(s);
  if (mektuplar) m.mektuplar = std::move(*mektuplar);
  // A listing that comes while the list is still drawn in parts (a folder's
  // answer just after the rows it kept) goes on in parts from where they
  // were: built at once, the folder's whole hundred went into one frame.
  const std::size_t parcalarda = m.parca_tiki ? m.cizilecek : 0;
  parcalari_durdur(s);
  m.cizilecek = m.mektuplar.size();
  if (const std::size_t ilk = ilk_parca(s);
      m.cizilecek > std::max(ilk, parcalarda) && (parcalarda || !gtk_widget_get_first_child(GTK_WIDGET(m.liste)))) {
    m.cizilecek = std::max(ilk, parcalarda);
    // A page not shown yet (built with its listing already in) has no clock;
    // its parts count from its first frame, and the tick starts with it.
    GdkFrameClock* saat = gtk_widget_get_frame_clock(GTK_WIDGET(s));
    m.parca_karesi = saat ? gdk_frame_clock_get_frame_counter(saat) : -1;
    m.parca_tiki = gtk_widget_add_tick_callback(GTK_WIDGET(s), parca_ekle, nullptr, nullptr);
  }
  satirlari_kur(s, m.cizilecek);

  if (!m.mektuplar.empty()) {
    gtk_stack_set_visible_child_name(liste_paneli(s).liste_yigin, "liste");
  } else {
    adw_status_page_set_title(liste_paneli(s).bos, bos_baslik ? bos_baslik->c_str() : "Bu klasör boş");
    gtk_stack_set_visible_child_name(liste_paneli(s).liste_yigin, "bos");
  }
}

std::shared_ptr<ListeModeli> liste_modeli_yeni(PostaSayfasi*, GtkListBox* liste) {
  auto m = std::make_shared<ListeModeli>();
  m->liste = liste;
  return m;
}

const std::string& liste_klasoru(PostaSayfasi* s) { return lm(s).klasor; }

bool hizmet_klasoru(PostaSayfasi* s) { return lm(s).hizmette; }

const std::vector<Kayit>& liste_ozetleri(PostaSayfasi* s) { return lm(s).mektuplar; }

Kayit liste_ozeti(PostaSayfasi* s, const std::string& anahtar) {
  for (const Kayit& k : lm(s).mektuplar)
    if (api::kimlik_anahtari(*k) == anahtar) return k;
  return nullptr;
}

Secim::Sira liste_sirasi(PostaSayfasi* s) {
  const ListeModeli& m = lm(s);
  Secim::Sira v;
  v.reserve(m.mektuplar.size());
  for (const Kayit& k : m.mektuplar) v.push_back(api::kimlik_anahtari(*k));
  return v;
}

bool parcalar_bitti(PostaSayfasi* s) { return lm(s).parca_tiki == 0; }

void klasore_gec(PostaSayfasi* s, const std::string& kimlik) {
  ListeModeli& m = lm(s);
  m.klasor = kimlik;
  // The outbox is the client's own: the service has no listing of it.
  m.hizmette = kimlik != GIDEN_KUTUSU;
  parcalari_durdur(s);
  m.mektuplar.clear();
  // The rows of the folder left can go now, behind the loading page: the
  // new folder's rows then cost one main-loop turn less when they arrive.
  gtk_list_box_remove_all(m.liste);
}

std::vector<CikanSatir> satirlari_cikar(PostaSayfasi* s, const std::set<std::string>& anahtarlar) {
  ListeModeli& m = lm(s);
  auto iceride = [&](const Kayit& k) { return anahtarlar.count(api::kimlik_anahtari(*k)) > 0; };
  std::vector<CikanSatir> cikan;
  for (std::size_t i = 0; i < m.mektuplar.size(); ++i)
    if (iceride(m.mektuplar[i])) cikan.emplace_back(i, m.mektuplar[i]);
  std::erase_if(m.mektuplar, iceride);
  return cikan;
}

std::vector<Kayit> satirlari_geri_koy(PostaSayfasi* s, const std::string& klasor,
                                      const std::vector<CikanSatir>& satirlar) {
  ListeModeli& m = lm(s);
  std::vector<Kayit> konan;
  if (m.klasor != klasor) return konan;
  for (const auto& [yer, kayit] : satirlar) {
    // Back already (a listing brought it): the list's own record is the one.
    if (Kayit var = liste_ozeti(s, api::kimlik_anahtari(*kayit))) {
      konan.push_back(var);
      continue;
    }
    m.mektuplar.insert(m.mektuplar.begin() + static_cast<std::ptrdiff_t>(std::min(yer, m.mektuplar.size())), kayit);
    konan.push_back(kayit);
  }
  return konan;
}

void satira_odaklan(PostaSayfasi* s, std::size_t yer) {
  ListeModeli& m = lm(s);
  if (m.mektuplar.empty()) return;
  const int i = static_cast<int>(std::min(yer, m.mektuplar.size() - 1));
  if (GtkListBoxRow* r = gtk_list_box_get_row_at_index(m.liste, i)) gtk_widget_grab_focus(GTK_WIDGET(r));
}

}  // namespace vardelin::posta
