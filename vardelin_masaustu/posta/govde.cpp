#include "vardelin_masaustu/posta/govde.hpp"

#include <adwaita.h>

#include <algorithm>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/app/stil.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"
#include "vardelin_masaustu/posta/baglanti_sorusu.hpp"
#include "vardelin_masaustu/posta/govde_ic.hpp"
#include "vardelin_masaustu/widgets/ekran_stili.hpp"
#include "vardelin_masaustu/widgets/govdeli_sayfa.hpp"
#include "vardelin_masaustu/widgets/uzun_metin.hpp"

G_DEFINE_FINAL_TYPE(MektupGovdesi, mektup_govdesi, GTK_TYPE_TEXT_VIEW)

static void mektup_govdesi_finalize(GObject* o) {
  // The idle callback that fills the text holds a bare pointer to the view, so it is removed
  // first, while the state it uses still exists. Chaining up comes last because it ends the
  // instance.
  vardelin::posta::_dolumu_durdur(VARDELIN_MEKTUP_GOVDESI(o));
  delete VARDELIN_MEKTUP_GOVDESI(o)->d;
  G_OBJECT_CLASS(mektup_govdesi_parent_class)->finalize(o);
}

// Quote bars and rules go under the text.
static void mektup_govdesi_snapshot_layer(GtkTextView* v, GtkTextViewLayer katman, GtkSnapshot* resim) {
  if (katman != GTK_TEXT_VIEW_LAYER_BELOW_TEXT) return;
  try {
    vardelin::posta::_sekil_ciz(v, VARDELIN_MEKTUP_GOVDESI(v)->d->sekil, resim);
  } catch (...) {
    vardelin::gobj::kacan_hata();
  }
}

// The tab stops fit the view again once the allocation or the style change
// is done (a tag changed inside either would lay the text out again within
// it); with `olc` the columns are measured again first.
static void sekmeleri_planla(MektupGovdesi* g, bool olc) {
  auto& s = g->d->sekil;
  s.yeniden_olc = s.yeniden_olc || olc;
  if (s.satir_etiketleri.empty() || s.sekme_zamani) return;
  s.sekme_zamani = g_idle_add_full(
      G_PRIORITY_HIGH_IDLE,
      [](gpointer veri) -> gboolean {
        auto* gv = VARDELIN_MEKTUP_GOVDESI(veri);
        auto& sk = gv->d->sekil;
        sk.sekme_zamani = 0;
        try {
          vardelin::posta::_sekmeleri_yeniden(GTK_TEXT_VIEW(gv), sk, gtk_widget_get_width(GTK_WIDGET(gv)),
                                              sk.yeniden_olc);
        } catch (...) {
          vardelin::gobj::kacan_hata();
        }
        sk.yeniden_olc = false;
        return G_SOURCE_REMOVE;
      },
      g, nullptr);
}

static void mektup_govdesi_size_allocate(GtkWidget* w, int en, int boy, int taban) {
  GTK_WIDGET_CLASS(mektup_govdesi_parent_class)->size_allocate(w, en, boy, taban);
  const auto& s = VARDELIN_MEKTUP_GOVDESI(w)->d->sekil;
  if (en != s.son_genislik || s.yeniden_olc) sekmeleri_planla(VARDELIN_MEKTUP_GOVDESI(w), false);
}

// Another font or text size: the tables are measured again.
static void mektup_govdesi_css_changed(GtkWidget* w, GtkCssStyleChange* degisim) {
  GTK_WIDGET_CLASS(mektup_govdesi_parent_class)->css_changed(w, degisim);
  sekmeleri_planla(VARDELIN_MEKTUP_GOVDESI(w), true);
}

static void mektup_govdesi_dispose(GObject* o) {
  auto& s = VARDELIN_MEKTUP_GOVDESI(o)->d->sekil;
  if (s.sekme_zamani) g_source_remove(s.sekme_zamani);
  s.sekme_zamani = 0;
  G_OBJECT_CLASS(mektup_govdesi_parent_class)->dispose(o);
}

static void mektup_govdesi_class_init(MektupGovdesiClass* k) {
  G_OBJECT_CLASS(k)->finalize = mektup_govdesi_finalize;
  G_OBJECT_CLASS(k)->dispose = mektup_govdesi_dispose;
  GTK_WIDGET_CLASS(k)->size_allocate = mektup_govdesi_size_allocate;
  GTK_WIDGET_CLASS(k)->css_changed = mektup_govdesi_css_changed;
  GTK_TEXT_VIEW_CLASS(k)->snapshot_layer = mektup_govdesi_snapshot_layer;
}

static void mektup_govdesi_init(MektupGovdesi* g) { g->d = new vardelin::posta::GovdeDurum; }

namespace vardelin::posta {

// The links of the markup by character offsets of its text: GMarkup reads
// the whole markup (the Pango check has passed for it without the links);
// the text Pango makes of it is the concatenation of the text nodes.
std::vector<Baglanti> _baglantilari_bul(const std::string& isaret) {
  struct Okuyucu {
    std::vector<Baglanti> v;
    std::vector<std::size_t> acik;  // indices into v of open links
    int konum = 0;
  } o;
  GMarkupParser p{};
  p.start_element = [](GMarkupParseContext*, const char* ad, const char** adlar, const char** degerler, gpointer veri,
                       GError** hata) {
    auto* ok = static_cast<Okuyucu*>(veri);
    if (std::string_view(ad) != "a") return;
    // Called from GMarkup's C code: an exception stops the parse with an
    // error instead of unwinding through it, and the body shows unlinked.
    try {
      Baglanti b;
      b.bas = ok->konum;
      for (int i = 0; adlar[i]; ++i)
        if (std::string_view(adlar[i]) == "href") b.hedef = degerler[i];
      // An index rather than a pointer, since v may move its elements when a later link is added.
      ok->acik.push_back(ok->v.size());
      ok->v.push_back(std::move(b));
    } catch (...) {
      gobj::kacan_hata();
      g_set_error_literal(hata, G_MARKUP_ERROR, G_MARKUP_ERROR_INVALID_CONTENT, "link");
    }
  };
  p.end_element = [](GMarkupParseContext*, const char* ad, gpointer veri, GError**) {
    auto* ok = static_cast<Okuyucu*>(veri);
    if (std::string_view(ad) != "a" || ok->acik.empty()) return;
    ok->v[ok->acik.back()].son = ok->konum;
    ok->acik.pop_back();
  };
  p.text = [](GMarkupParseContext*, const char* metin, gsize uzunluk, gpointer veri, GError**) {
    // Counts characters, not bytes, to match GtkTextBuffer offsets. With "ab" before a link
    // reading "çd", the link gets bas 2 and son 4, although "çd" takes three bytes.
    static_cast<Okuyucu*>(veri)->konum += static_cast<int>(g_utf8_strlen(metin, static_cast<gssize>(uzunluk)));
  };
  // GMarkup accepts text only inside an element, so the fragment gets a root of its own; the
  // wrapper adds no text and leaves the offsets alone.
  const std::string sarili = "<isaret>" + isaret + "</isaret>";
  GMarkupParseContext* bg = g_markup_parse_context_new(&p, GMarkupParseFlags(0), &o, nullptr);
  const bool iyi = g_markup_parse_context_parse(bg, sarili.data(), static_cast<gssize>(sarili.size()), nullptr) &&
                   g_markup_parse_context_end_parse(bg, nullptr);
  g_markup_parse_context_free(bg);
  // A failed parse gives up every link of this markup, including those already collected.
  if (!iyi) return {};
  // A link without a target or without any characters can be neither opened nor hit, so it is
  // dropped.
  std::erase_if(o.v, [](const Baglanti& b) { return b.hedef.empty() || b.son <= b.bas; });
  return o.v;
}

namespace {

// Opens a link; its shown text decides whether a question comes first.
void baglantiyi_ac(MektupGovdesi* g, const Baglanti& b) {
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
  GtkTextIter bas, son;
  gtk_text_buffer_get_iter_at_offset(tampon, &bas, b.bas);
  gtk_text_buffer_get_iter_at_offset(tampon, &son, b.son);
  gchar* yazi = gtk_text_buffer_get_text(tampon, &bas, &son, FALSE);
  const std::string y = yazi;
  g_free(yazi);
  baglanti_ac(GTK_WIDGET(g), y, b.hedef);
}

// Widget coordinates become buffer coordinates first, which takes scrolling into account. A point
// that is not over text, such as the blank space after a short line, gives null instead of the
// nearest link.
const Baglanti* noktadaki(MektupGovdesi* g, double x, double y) {
  int bx = 0, by = 0;
  gtk_text_view_window_to_buffer_coords(GTK_TEXT_VIEW(g), GTK_TEXT_WINDOW_WIDGET, static_cast<int>(x),
                                        static_cast<int>(y), &bx, &by);
  GtkTextIter it;
  int sonra = 0;
  if (!gtk_text_view_get_iter_at_position(GTK_TEXT_VIEW(g), &it, &sonra, bx, by)) return nullptr;
  return baglanti_bul(g->d->baglantilar, gtk_text_iter_get_offset(&it));
}

int imlec_konumu(MektupGovdesi* g) {
  GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
  GtkTextIter it;
  gtk_text_buffer_get_iter_at_mark(b, &it, gtk_text_buffer_get_insert(b));
  return gtk_text_iter_get_offset(&it);
}

void sec(MektupGovdesi* g, const Baglanti& b) {
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
  GtkTextIter bas, son;
  gtk_text_buffer_get_iter_at_offset(tampon, &bas, b.bas);
  gtk_text_buffer_get_iter_at_offset(tampon, &son, b.son);
  // The insert mark goes to the link's start and the selection bound to its end. imlec_konumu
  // therefore returns an offset inside the link; its end would already lie outside [bas, son).
  gtk_text_buffer_select_range(tampon, &bas, &son);
  gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(g), gtk_text_buffer_get_insert(tampon));
  gtk_widget_set_tooltip_text(GTK_WIDGET(g), b.hedef.c_str());
}

void denetleyiciler(MektupGovdesi* g) {
  GtkEventController* hareket = gtk_event_controller_motion_new();
  gobj::baglan(hareket, "motion", [g](GtkEventControllerMotion*, double x, double y) {
    const bool uzerinde = noktadaki(g, x, y) != nullptr;
    if (uzerinde == g->d->imlec_elde) return;
    g->d->imlec_elde = uzerinde;
    gtk_widget_set_cursor_from_name(GTK_WIDGET(g), uzerinde ? "pointer" : "text");
  });
  gtk_widget_add_controller(GTK_WIDGET(g), hareket);

  // The target shows before the link is opened.
  gtk_widget_set_has_tooltip(GTK_WIDGET(g), TRUE);
  gobj::baglan(g, "query-tooltip", [](MektupGovdesi* gv, int x, int y, gboolean klavye, GtkTooltip* ipucu) -> gboolean {
    const Baglanti* b = klavye ? baglanti_bul(gv->d->baglantilar, imlec_konumu(gv)) : noktadaki(gv, x, y);
    if (!b) return FALSE;
    gtk_tooltip_set_text(ipucu, b->hedef.c_str());
    return TRUE;
  });

  // A click on a link opens it, unless the press started a selection.
  GtkGesture* tik = gtk_gesture_click_new();
  gtk_event_controller_set_name(GTK_EVENT_CONTROLLER(tik), "baglanti-tik");
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(tik), GDK_BUTTON_PRIMARY);
  gobj::baglan(tik, "released", [g](GtkGestureClick*, int, double x, double y) {
    GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
    if (gtk_text_buffer_get_has_selection(b)) return;
    if (const Baglanti* l = noktadaki(g, x, y)) baglantiyi_ac(g, *l);
  });
  gtk_widget_add_controller(GTK_WIDGET(g), GTK_EVENT_CONTROLLER(tik));

  // Tab and Shift+Tab move between the links (then on out of the text);
  // Enter opens the one reached.
  GtkEventController* tus = gtk_event_controller_key_new();
  gtk_event_controller_set_name(tus, "baglanti-tus");
  gobj::baglan(
      tus, "key-pressed", [g](GtkEventControllerKey*, guint tus_degeri, guint, GdkModifierType durum) -> gboolean {
        const auto& v = g->d->baglantilar;
        if (v.empty()) return FALSE;
        GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(g));
        GtkTextIter sb, ss;
        const bool secili = gtk_text_buffer_get_selection_bounds(b, &sb, &ss);
        const int konum = imlec_konumu(g);
        if (tus_degeri == GDK_KEY_Return || tus_degeri == GDK_KEY_KP_Enter) {
          const Baglanti* l = secili ? baglanti_bul(v, gtk_text_iter_get_offset(&sb)) : baglanti_bul(v, konum);
          if (!l) return FALSE;
          baglantiyi_ac(g, *l);
          return TRUE;
        }
        const bool ileri = tus_degeri == GDK_KEY_Tab && !(durum & GDK_SHIFT_MASK);
        const bool geri = tus_degeri == GDK_KEY_ISO_Left_Tab || (tus_degeri == GDK_KEY_Tab && (durum & GDK_SHIFT_MASK));
        if ((!ileri && !geri) || (durum & GDK_CONTROL_MASK)) return FALSE;
        const int bas = secili ? gtk_text_iter_get_offset(&sb) : konum;
        if (ileri) {
          for (const Baglanti& l : v)
            if (l.bas > bas || (!secili && l.bas == bas)) return sec(g, l), TRUE;
        } else {
          for (auto it = v.rbegin(); it != v.rend(); ++it)
            if (it->bas < bas) return sec(g, *it), TRUE;
        }
        return FALSE;
      });
  gtk_widget_add_controller(GTK_WIDGET(g), tus);
}

// Valid UTF-8 without the control characters markup may not hold (line
// ends and tabs stay).
std::string gosterilebilir(const std::string& metin) {
  // Invalid bytes, NUL among them, become the replacement character, so the loop below can run to
  // the terminator without cutting the text short.
  gchar* gecerli = g_utf8_make_valid(metin.data(), static_cast<gssize>(metin.size()));
  std::string h;
  for (const char* p = gecerli; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    // Testing single bytes is enough: in UTF-8 the bytes of a multi-byte character are all 0x80 or
    // above, so none is taken for a control character.
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    if (c == 0x7F) continue;
    h += *p;
  }
  g_free(gecerli);
  return h;
}

// A text view paints the view background; the body reads as part of the
// page, as text on it, so its background is cleared once per display.
void saydam_zemin(GtkWidget* w) {
  widgets::ekran_stili(w, "vardelin-govde-zemini",
                       "textview.mektup-govde, textview.mektup-govde > text { background: none; }",
                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// Text tags take no CSS: the link colour follows the style's accent by hand,
// with its dark counterpart while the dark style is on.
void baglanti_rengi(MektupGovdesi* g, GtkTextTag* etiket) {
  auto boya = [etiket](AdwStyleManager* y) {
    const std::string renk(app::vurgu_rengi(adw_style_manager_get_dark(y)));
    g_object_set(etiket, "foreground", renk.c_str(), nullptr);
  };
  AdwStyleManager* y = adw_style_manager_get_default();
  // notify::dark fires only on a change, so the first colour has to be set here.
  boya(y);
  gobj::baglan(
      y, "notify::dark", [boya](AdwStyleManager* m, GParamSpec*) { boya(m); }, g);
}

constexpr char BOS_ILETI[] = "<i>(Boş ileti)</i>";

}  // namespace

bool pango_kabul(std::string_view isaret) {
  // Pango markup has no link element, so a body with links would be refused if they were left in.
  const std::string linksiz = metin::linkleri_cikar(isaret);
  return pango_parse_markup(linksiz.c_str(), static_cast<int>(linksiz.size()), 0, nullptr, nullptr, nullptr, nullptr);
}

std::string govde_isareti(const Json& mesaj) {
  std::string isaret;
  const std::string html = api::yazi(mesaj, "body_html");
  const auto has_html = mesaj.is_object() ? mesaj.find("has_html") : mesaj.end();
  if (mesaj.is_object() && has_html != mesaj.end() && *has_html == true && !html.empty()) {
    isaret = metin::html_isaretle(html);
    if (!pango_kabul(isaret)) isaret = metin::isaretle(api::yazi(mesaj, "body"));
  } else {
    isaret = metin::isaretle(metin::kirp(api::yazi(mesaj, "body")));
  }
  // Plain text that Pango still refuses (invalid UTF-8, a NUL or another
  // control character) would show nothing at all: show what can be shown.
  if (!isaret.empty() && !pango_kabul(isaret))
    isaret = metin::isaretle(metin::kirp(gosterilebilir(api::yazi(mesaj, "body"))));
  if (isaret.empty() || !pango_kabul(isaret)) return BOS_ILETI;
  return isaret;
}

metin::GovdeBelgesi govde_belgesi(const Json& mesaj) {
  const std::string html = api::yazi(mesaj, "body_html");
  const auto has_html = mesaj.is_object() ? mesaj.find("has_html") : mesaj.end();
  const bool html_var = mesaj.is_object() && has_html != mesaj.end() && *has_html == true && !html.empty();
  if (html_var) {
    metin::GovdeBelgesi b = metin::html_belgesi(html);
    const auto& v = b.bloklar;
    if (std::all_of(v.begin(), v.end(), [](const metin::Blok& k) { return pango_kabul(k.isaret); })) {
      if (v.empty()) return metin::isaret_belgesi(BOS_ILETI);
      return b;
    }
  } else if (const std::string govde = api::yazi(mesaj, "body");
             !metin::kirp(govde).empty() && pango_kabul(metin::isaretle(govde))) {
    // The plain body with its quotes.
    return metin::duz_belgesi(govde);
  }
  // What one markup text falls back to.
  return metin::isaret_belgesi(govde_isareti(mesaj));
}

// The end is exclusive: for links [3, 8) and [8, 12), offset 8 belongs to the second. The pointer
// leads into v, and the view's list may still grow from idle calls, so use it before returning to
// the main loop.
const Baglanti* baglanti_bul(const std::vector<Baglanti>& v, int konum) {
  for (const Baglanti& b : v)
    if (konum >= b.bas && konum < b.son) return &b;
  return nullptr;
}

MektupGovdesi* mektup_govdesi_yeni(const std::string& isaret) {
  return _kur(static_cast<MektupGovdesi*>(g_object_new(VARDELIN_TYPE_MEKTUP_GOVDESI, nullptr)),
              metin::isaret_belgesi(isaret));
}

MektupGovdesi* _kur(MektupGovdesi* g, metin::GovdeBelgesi belge) {
  GtkTextView* tv = GTK_TEXT_VIEW(g);
  gtk_text_view_set_editable(tv, FALSE);
  gtk_text_view_set_cursor_visible(tv, FALSE);
  gtk_text_view_set_wrap_mode(tv, GTK_WRAP_WORD_CHAR);
  gtk_widget_add_css_class(GTK_WIDGET(g), "mektup-govde");
  saydam_zemin(GTK_WIDGET(g));
  gtk_widget_set_halign(GTK_WIDGET(g), GTK_ALIGN_FILL);
  gtk_widget_set_valign(GTK_WIDGET(g), GTK_ALIGN_START);
  gtk_accessible_update_property(GTK_ACCESSIBLE(g), GTK_ACCESSIBLE_PROPERTY_LABEL, "İleti metni", -1);

  GtkTextBuffer* tampon = gtk_text_view_get_buffer(tv);
  g->d->baglanti_etiketi = gtk_text_buffer_create_tag(tampon, "baglanti", "underline", PANGO_UNDERLINE_SINGLE, nullptr);
  baglanti_rengi(g, g->d->baglanti_etiketi);
  g->d->yumusak_etiketi = widgets::yumusak_etiket(tampon);
  _renkleri_izle(tv, g->d->sekil);
  gobj::baglan(
      adw_style_manager_get_default(), "notify::dark",
      [g](AdwStyleManager*, GParamSpec*) { _renkleri_uygula(g->d->sekil); }, g);
  // A new text size reaches the view's font with the next layout: the
  // tables are measured again after it.
  for (const char* ozellik : {"notify::gtk-xft-dpi", "notify::gtk-font-name"})
    gobj::baglan(
        gtk_widget_get_settings(GTK_WIDGET(g)), ozellik,
        [g](GtkSettings*, GParamSpec*) {
          if (g->d->sekil.satir_etiketleri.empty()) return;
          g->d->sekil.yeniden_olc = true;
          gtk_widget_queue_resize(GTK_WIDGET(g));
        },
        g);
  _doldur(g, std::move(belge));
  GtkTextIter bas;
  gtk_text_buffer_get_start_iter(tampon, &bas);
  gtk_text_buffer_place_cursor(tampon, &bas);
  denetleyiciler(g);
  return g;
}

MektupGovdesi* mektup_govdesi_belgeden(metin::GovdeBelgesi belge) {
  auto* g = static_cast<MektupGovdesi*>(g_object_new(VARDELIN_TYPE_MEKTUP_GOVDESI, nullptr));
  g->d->resim.liste = std::move(belge.resimler);
  g->d->resim.yuklenmeyen = belge.yuklenmeyen_resim;
  return _kur(g, std::move(belge));
}

GtkWidget* govde_kaydirmasi(GtkWidget* ust, MektupGovdesi* g, GtkWidget* alt) {
  GtkWidget* sayfa = GTK_WIDGET(widgets::govdeli_sayfa_yeni(ust, GTK_TEXT_VIEW(g), alt, 16));
  gtk_widget_set_margin_start(sayfa, 24);
  gtk_widget_set_margin_end(sayfa, 24);
  // The scrollable clamp passes the scroll adjustments on to the page. A plain clamp would be
  // wrapped in a viewport and scrolled as one widget of full height.
  GtkWidget* kiskac = adw_clamp_scrollable_new();
  adw_clamp_scrollable_set_maximum_size(ADW_CLAMP_SCROLLABLE(kiskac), 860);
  adw_clamp_scrollable_set_child(ADW_CLAMP_SCROLLABLE(kiskac), sayfa);
  GtkWidget* kaydirma = gtk_scrolled_window_new();
  // Without horizontal scrolling the page has to fit the window's width, so long lines wrap.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(kaydirma), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(kaydirma), kiskac);
  return kaydirma;
}

GtkWidget* uzun_yazi_yeni(const std::string& yazi, std::initializer_list<const char*> siniflar) {
  // Markup refuses control characters that a label would show as boxes.
  const std::string gosterilen = gosterilebilir(yazi);
  char* kacisli = g_markup_escape_text(gosterilen.data(), static_cast<gssize>(gosterilen.size()));
  MektupGovdesi* g = mektup_govdesi_yeni(kacisli);
  g_free(kacisli);
  gtk_widget_add_css_class(GTK_WIDGET(g), "uzun-yazi");
  // A text view lays out only what its allocation shows and measures only
  // what it laid out: allocated no height at first, it would never grow.
  gtk_widget_set_size_request(GTK_WIDGET(g), -1, 1);
  for (const char* s : siniflar) gtk_widget_add_css_class(GTK_WIDGET(g), s);
  gtk_accessible_update_property(GTK_ACCESSIBLE(g), GTK_ACCESSIBLE_PROPERTY_LABEL, yazi.c_str(), -1);
  return GTK_WIDGET(g);
}

// Refers to the live list, not a copy: while the body is filling, links are added and the last
// one's end can move as its next piece arrives.
const std::vector<Baglanti>& mektup_govdesi_baglantilar(MektupGovdesi* g) { return g->d->baglantilar; }

}  // namespace vardelin::posta
