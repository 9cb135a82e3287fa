// The message list: drawing it, loading and searching a folder, and the
// automatic refresh.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/app/ilk_kare.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"
#include "vardelin_masaustu/posta/coklu_secim.hpp"
#include "vardelin_masaustu/posta/giden_kutusu.hpp"
#include "vardelin_masaustu/posta/islem_kuyrugu.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/posta/posta_satiri.hpp"

namespace vardelin::posta {
namespace {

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
  auto* w = GTK_WIDGET(durum(s).win);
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

// Whether the list holds at most `n` rows: no more than its first part.
bool en_cok_satir(GtkListBox* liste, std::size_t n) {
  std::size_t sayi = 0;
  for (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(liste)); c; c = gtk_widget_get_next_sibling(c))
    if (++sayi > n) return false;
  return true;
}

// Reconciles the rows with d.mektuplar up to `sinir` summaries; rows past it
// are not built yet.
void satirlari_kur(PostaSayfasi* s, std::size_t sinir) {
  PostaDurum& d = durum(s);
  const bool giden = giden_klasor(d.klasor);
  const std::vector<PostaSatiri*> hedef = eslestir(d.liste, d.mektuplar, giden);
  for (std::size_t i = 0; i < std::min(sinir, hedef.size()); ++i) {
    const int sira = static_cast<int>(i);
    PostaSatiri* r = hedef[i];
    if (!r) {
      GtkWidget* yeni = GTK_WIDGET(posta_satiri_yeni(d.mektuplar[i], giden));
      // Appending skips the search for the position.
      if (gtk_list_box_get_row_at_index(d.liste, sira))
        gtk_list_box_insert(d.liste, yeni, sira);
      else
        gtk_list_box_append(d.liste, yeni);
      continue;
    }
    posta_satiri_mail_ata(r, d.mektuplar[i]);
    if (gtk_list_box_get_row_at_index(d.liste, sira) == GTK_LIST_BOX_ROW(r)) continue;
    g_object_ref(r);
    gtk_list_box_remove(d.liste, GTK_WIDGET(r));
    gtk_list_box_insert(d.liste, GTK_WIDGET(r), sira);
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
    PostaDurum& d = durum(VARDELIN_POSTA_SAYFASI(w));
    if (d.parca_karesi < 0) d.parca_karesi = gdk_frame_clock_get_frame_counter(saat) - 1;
    if (gdk_frame_clock_get_frame_counter(saat) <= d.parca_karesi + 1) return G_SOURCE_CONTINUE;
    d.cizilecek = std::min(d.cizilecek + SONRAKI_PARCA, d.mektuplar.size());
    satirlari_kur(VARDELIN_POSTA_SAYFASI(w), d.cizilecek);
    if (d.cizilecek < d.mektuplar.size()) return G_SOURCE_CONTINUE;
    d.parca_tiki = 0;
    return G_SOURCE_REMOVE;
  } catch (...) {
    gobj::kacan_hata();
    durum(VARDELIN_POSTA_SAYFASI(w)).parca_tiki = 0;
    return G_SOURCE_REMOVE;
  }
}

void parcalari_durdur(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  if (d.parca_tiki) gtk_widget_remove_tick_callback(GTK_WIDGET(s), d.parca_tiki);
  d.parca_tiki = 0;
}

}  // namespace

std::vector<Kayit> ozet_kayitlari(const Json& liste) {
  // Not a list is a failed listing, never an empty folder.
  if (!liste.is_array()) throw std::runtime_error("Sunucudan gelen liste okunamadı. Biraz sonra tekrar dene.");
  std::vector<Kayit> v;
  v.reserve(liste.size());
  for (const Json& m : liste)
    if (m.is_object()) v.push_back(std::make_shared<Json>(m));
  return v;
}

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
  PostaDurum& d = durum(s);
  if (mektuplar) d.mektuplar = std::move(*mektuplar);
  parcalari_durdur(s);
  d.cizilecek = d.mektuplar.size();
  // Drawn in parts into a list that holds no more than its first screen:
  // an empty one, or one that shows just the first part of the rows the
  // folder kept (a folder's listing coming in just after them had its whole
  // hundred built in the one frame).
  if (const std::size_t ilk = ilk_parca(s); d.cizilecek > ilk && en_cok_satir(d.liste, ilk)) {
    d.cizilecek = ilk;
    // A page not shown yet (built with its listing already in) has no clock;
    // its parts count from its first frame, and the tick starts with it.
    GdkFrameClock* saat = gtk_widget_get_frame_clock(GTK_WIDGET(s));
    d.parca_karesi = saat ? gdk_frame_clock_get_frame_counter(saat) : -1;
    d.parca_tiki = gtk_widget_add_tick_callback(GTK_WIDGET(s), parca_ekle, nullptr, nullptr);
  }
  satirlari_kur(s, d.cizilecek);

  if (!d.mektuplar.empty()) {
    gtk_stack_set_visible_child_name(d.liste_yigin, "liste");
  } else {
    adw_status_page_set_title(d.bos, bos_baslik ? bos_baslik->c_str() : "Bu klasör boş");
    gtk_stack_set_visible_child_name(d.liste_yigin, "bos");
  }
}

namespace {

// The status page's title when a listing failed with nothing to show.
constexpr std::string_view LISTE_ALINAMADI = "Liste alınamadı";

}  // namespace

Json _liste_al(api::Api& a, const std::string& klasor, std::int64_t limit) {
  Json liste = a.mesajlar(klasor, limit);
  // Not a list is a failed listing, never an empty folder (kayitlar says so).
  if (!liste.is_array()) ozet_kayitlari(liste);
  return liste;
}

// A folder's listing has come: it is kept (with the older mail paged in
// below it), and the list shows it unless the user has left the folder or
// changed it meanwhile.
void _liste_geldi(PostaSayfasi* s, const std::string& klasor, std::uint64_t baslangic, const Json& liste,
                  std::int64_t limit) {
  PostaDurum& d = durum(s);
  const Json birlesik = _liste_sakla(s, klasor, liste, limit, baslangic);
  if (cevrimdisi(s)) _cevap_geldi(s);
  // The service answers: actions that waited for it go (without a store
  // there is no banner to bring them back).
  islemleri_surdur(s);
  if (d.klasor != klasor) return;
  std::vector<Kayit> yeni = ozet_kayitlari(birlesik);
  if (!d.tazelik.liste_geldi(klasor, baslangic, yeni)) return;
  if (klasor == "INBOX") _yeni_bildir(s, yeni);
  app::iz("list arrived");
  liste_ciz(s, std::move(yeni));
  if (klasor == "INBOX") _acilacak_geldi(s);
}

void yukle(PostaSayfasi* s, bool sessiz, std::function<void()> sonra) {
  PostaDurum& d = durum(s);
  // The outbox is the client's own: the service has no listing of it.
  if (d.klasor == GIDEN_KUTUSU) return;
  if (d.mektuplar.empty()) gtk_stack_set_visible_child_name(d.liste_yigin, "yukleniyor");
  const std::string klasor = d.klasor;
  const std::uint64_t baslangic = d.tazelik.basla();
  auto a = d.api;
  // The newest messages; older ones paged in stay below them (eski_posta.cpp).
  const std::int64_t limit = 100;
  // Asked for before the page was built and already in: the page's first
  // frame shows it.
  if (std::optional<Json> hazir = a->onden_gelen(klasor); hazir && hazir->is_array()) {
    _liste_geldi(s, klasor, baslangic, *hazir, limit);
    if (sonra) sonra();
    return;
  }
  ++d.yuklenen;
  gtk_widget_set_sensitive(GTK_WIDGET(d.yenile_dugme), FALSE);
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  auto bitti = [](PostaDurum& pd) {
    if (--pd.yuklenen == 0) gtk_widget_set_sensitive(GTK_WIDGET(pd.yenile_dugme), TRUE);
  };
  api::run_async([a, klasor, limit] { return _liste_al(*a, klasor, limit); },
                 [zayif, klasor, baslangic, bitti, limit, sonra](Json liste) {
                   auto p = canli(zayif);
                   if (!p) return;
                   bitti(durum(p.get()));
                   _liste_geldi(p.get(), klasor, baslangic, liste, limit);
                   if (sonra) sonra();
                 },
                 [zayif, klasor, sessiz, bitti, sonra](const api::Hata& h) {
                   auto p = canli(zayif);
                   if (!p) return;
                   PostaDurum& pd = durum(p.get());
                   bitti(pd);
                   if (_oturum(p.get(), h)) return;
                   if (sonra) sonra();
                   // The service no longer answers: the kept listing stays, under the banner.
                   const bool cevrimdisi_oldu = h.cevap_yok() && cevrimdisi_ol(p.get(), h);
                   // A failure of a folder the user has left says nothing of the one shown.
                   if (pd.klasor != klasor) return;
                   if (!sessiz) app::bildir(pd.win, h.mesaj);
                   // What the list shows stays; with nothing to show, no
                   // "empty folder" either.
                   liste_ciz(p.get(), std::nullopt,
                             std::string(cevrimdisi_oldu ? std::string_view("Bu klasör bu bilgisayarda kayıtlı değil")
                                                         : LISTE_ALINAMADI));
                 });
}

void _ara(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  const std::string sorgu = metin::kirp(gtk_editable_get_text(GTK_EDITABLE(d.arama)));
  if (sorgu.empty()) {
    yukle(s);
    return;
  }
  // The kept matches of this very text, found as it was typed, stay until
  // the service answers.
  if (!_servise_soruldu(s, sorgu)) gtk_stack_set_visible_child_name(d.liste_yigin, "yukleniyor");
  // The starred folder is a view of the inbox's flags; the service searches real folders.
  const std::string aranan = d.klasor == "STARRED" ? "INBOX" : d.klasor;
  const std::string klasor = d.klasor;
  const std::uint64_t baslangic = d.tazelik.basla();
  auto a = d.api;
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  api::run_async([a, aranan, sorgu] { return ozet_kayitlari(a->ara(aranan, sorgu)); },
                 [zayif, klasor, sorgu, baslangic](std::vector<Kayit> sonuc) {
                   auto p = canli(zayif);
                   if (!p) return;
                   if (cevrimdisi(p.get())) _cevap_geldi(p.get());
                   if (durum(p.get()).klasor != klasor) return;
                   // Results are a listing of the folder like any other.
                   if (!durum(p.get()).tazelik.liste_geldi(klasor, baslangic, sonuc)) return;
                   liste_ciz(p.get(), std::move(sonuc), "\u201c" + sorgu + "\u201d için sonuç yok");
                 },
                 [zayif, klasor](const api::Hata& h) {
                   auto p = canli(zayif, h);
                   if (!p) return;
                   if (durum(p.get()).klasor != klasor) return;
                   app::bildir(durum(p.get()).win, h.mesaj);
                   // The folder as it was before the search (the kept matches
                   // shown while typing were not the service's answer).
                   if (!_kayitli_ciz(p.get(), klasor)) liste_ciz(p.get(), std::nullopt, std::string(LISTE_ALINAMADI));
                 });
}

bool liste_gorunuyor(PostaSayfasi* s) {
  const char* ad = gtk_stack_get_visible_child_name(durum(s).liste_yigin);
  return ad && std::string_view(ad) == "liste";
}

bool _otomatik(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  if (!gtk_widget_get_root(GTK_WIDGET(s))) {
    d.zamanlayici = 0;
    return false;
  }
  if (!gtk_search_bar_get_search_mode(d.arama_cubugu)) yukle(s, true);
  yan_bilgi(s);
  return true;
}

}  // namespace vardelin::posta
