// The spelling module: the compose dialog's checking with libspelling, built
// as a module of its own that the program loads when the first dialog opens,
// so that libspelling, GtkSourceView, enchant and their dictionaries stay
// off the program's start (see yazim.cpp).
#include "vardelin_masaustu/yaz/yazim_modulu.hpp"

#include <gmodule.h>
#include <libspelling.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/paket_ayarlari.hpp"
#include "vardelin_masaustu/yaz/yazim.hpp"
#include "vardelin_masaustu/yaz/yazim_dilim.hpp"

namespace vardelin::yaz {
namespace {

constexpr const char* ANAHTAR = "vardelin-yazim";

// The checking of one text view, living as long as the view.
struct Yazim {
  GtkTextBuffer* tampon = nullptr;  // held by `tampon_ref` until the view goes
  gobj::Ref<GtkTextBuffer> tampon_ref;
  gobj::Ref<SpellingTextBufferAdapter> uyarlayici;
  gobj::Ref<GMenuModel> menu;    // the context menu's spelling part
  gobj::Ref<GMenu> uzun_bolumu;  // its section that says lines are too long to be checked
  GtkTextTag* alinti = nullptr;
  // Lines changed since the quoted lines were last marked, and the idle
  // that marks them before the next frame.
  int ilk_satir = -1;
  int son_satir = -1;
  guint bekleyen = 0;
};

Yazim* yazim(GtkTextView* g) { return static_cast<Yazim*>(g_object_get_data(G_OBJECT(g), ANAHTAR)); }

bool alinti_mi(const GtkTextIter& satir_basi) { return gtk_text_iter_get_char(&satir_basi) == '>'; }

// Marks the lines ilk..son (clamped to the buffer) quoted or not. A line
// that becomes quoted loses its misspelling marks; one that stops being
// quoted has the text checked again.
void satirlari_isaretle(Yazim& y, int ilk, int son) {
  const int satir_sayisi = gtk_text_buffer_get_line_count(y.tampon);
  son = std::min(son, satir_sayisi - 1);
  bool yeniden = false;
  GtkTextTag* yanlis = y.uyarlayici ? spelling_text_buffer_adapter_get_tag(y.uyarlayici.get()) : nullptr;
  for (int n = std::max(ilk, 0); n <= son; ++n) {
    GtkTextIter bas, sonu;
    gtk_text_buffer_get_iter_at_line(y.tampon, &bas, n);
    sonu = bas;
    if (!gtk_text_iter_ends_line(&sonu)) gtk_text_iter_forward_to_line_end(&sonu);
    const bool isaretli = gtk_text_iter_has_tag(&bas, y.alinti);
    if (alinti_mi(bas)) {
      gtk_text_buffer_apply_tag(y.tampon, y.alinti, &bas, &sonu);
      if (yanlis) gtk_text_buffer_remove_tag(y.tampon, yanlis, &bas, &sonu);
    } else if (isaretli) {
      gtk_text_buffer_remove_tag(y.tampon, y.alinti, &bas, &sonu);
      yeniden = true;
    }
  }
  // Only these lines, not the whole text: a long message checked anew at
  // once would hold the main loop.
  if (yeniden) dilim_yeniden_denet(y.tampon, std::max(ilk, 0), son);
}

gboolean bekleyenleri_isaretle(gpointer veri) noexcept {
  auto* y = static_cast<Yazim*>(veri);
  y->bekleyen = 0;
  try {
    const int ilk = y->ilk_satir, son = y->son_satir;
    y->ilk_satir = y->son_satir = -1;
    if (ilk >= 0) {
      satirlari_isaretle(*y, ilk, son);
      dilim_satirlar(y->tampon, ilk, son);
    }
  } catch (...) {
    gobj::kacan_hata();
  }
  return G_SOURCE_REMOVE;
}

// The line breaks of an inserted text, as the buffer counts them (CR LF
// once, a lone CR or LF, U+2029).
int satir_sonlari(const char* metin, int uzunluk) {
  int n = 0;
  const std::string_view s(metin, uzunluk < 0 ? std::strlen(metin) : static_cast<std::size_t>(uzunluk));
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n'))) ++n;
    if (s.compare(i, 3, "\u2029") == 0) ++n;
  }
  return n;
}

void degisti(Yazim& y, int ilk, int son) {
  y.ilk_satir = y.ilk_satir < 0 ? ilk : std::min(y.ilk_satir, ilk);
  y.son_satir = std::max(y.son_satir, son);
  if (!y.bekleyen) y.bekleyen = g_idle_add_full(G_PRIORITY_HIGH_IDLE, bekleyenleri_isaretle, &y, nullptr);
}

// The menu's section for lines too long to be checked.
void uzun_bolumunu_guncelle(GtkTextBuffer* b, gpointer veri) {
  auto* bolum = static_cast<GMenu*>(veri);
  const bool var = uzun_satir_var(b);
  if (var == (g_menu_model_get_n_items(G_MENU_MODEL(bolum)) > 0)) return;
  g_menu_remove_all(bolum);
  // No action: a line that says so and does nothing.
  if (var) g_menu_append(bolum, UZUN_SATIR_YAZISI, nullptr);
}

void sil(gpointer veri) noexcept {
  auto* y = static_cast<Yazim*>(veri);
  if (y->bekleyen) g_source_remove(y->bekleyen);
  delete y;
}

std::string& istenen_dil() {
  static std::string dil = YAZIM_DILI;
  return dil;
}

// The checker every dialog shares: its dictionary is loaded once, and a
// language the user picks holds for the next message too. Where the system
// has no dictionary for the language asked for, it stands on the provider's
// own default language, turned off: the dialogs say so rather than seem to
// check a Turkish text against another language's words.
struct Denetleyici {
  SpellingChecker* denetleyici = nullptr;
  bool sozluk_var = false;
};

const Denetleyici& denetleyici() {
  static const Denetleyici ortak = [] {
    SpellingProvider* saglayici = spelling_provider_get_default();
    const bool var = spelling_provider_supports_language(saglayici, istenen_dil().c_str());
    const char* dil = var ? istenen_dil().c_str() : spelling_provider_get_default_code(saglayici);
    return Denetleyici{spelling_checker_new(saglayici, dil), var};
  }();
  return ortak;
}

// The adapter's menu, after the line that says the language has no
// dictionary when it has none: one line, once per menu.
gobj::Ref<GMenuModel> yazim_menusu_yap(GMenuModel* uyarlayici_menusu, bool sozluk_var) {
  if (sozluk_var) return gobj::Ref<GMenuModel>::paylas(uyarlayici_menusu);
  GMenu* menu = g_menu_new();
  GMenu* uyari = g_menu_new();
  // No action: the line is shown and cannot be chosen.
  g_menu_append(uyari, SOZLUK_YOK_YAZISI, nullptr);
  g_menu_append_section(menu, nullptr, G_MENU_MODEL(uyari));
  g_object_unref(uyari);
  g_menu_append_section(menu, nullptr, uyarlayici_menusu);
  return gobj::Ref<GMenuModel>::al(G_MENU_MODEL(menu));
}

GtkTextView* yazim_gorunumu_yeni() {
  static const bool hazir = (spelling_init(), true);
  (void)hazir;
  GtkSourceBuffer* tampon = gtk_source_buffer_new(nullptr);
  // The view looks like any text view: no colour scheme, no bracket marks.
  gtk_source_buffer_set_style_scheme(tampon, nullptr);
  gtk_source_buffer_set_highlight_matching_brackets(tampon, FALSE);
  gtk_source_buffer_set_highlight_syntax(tampon, FALSE);
  GtkWidget* g = gtk_source_view_new_with_buffer(tampon);
  g_object_unref(tampon);
  return GTK_TEXT_VIEW(g);
}

void yazim_bagla(GtkTextView* g) {
  auto* y = new Yazim;
  g_object_set_data_full(G_OBJECT(g), ANAHTAR, y, sil);
  y->tampon = gtk_text_view_get_buffer(g);
  y->tampon_ref = gobj::Ref<GtkTextBuffer>::paylas(y->tampon);
  // The adapter's checking runs in idle steps over its buffer: it goes
  // first, with the view, while the buffer is still there.
  gobj::baglan(g, "destroy", [y](GtkWidget* w) {
    if (y->bekleyen) g_source_remove(y->bekleyen);
    y->bekleyen = 0;
    dilim_degisince(y->tampon, nullptr, nullptr);
    // The view's menu and actions hold it too, and its own parts hold one
    // another: it is disposed here, which ends its work and lets them go.
    gtk_widget_insert_action_group(w, "spelling", nullptr);
    gtk_text_view_set_extra_menu(GTK_TEXT_VIEW(w), nullptr);
    if (y->uyarlayici) g_object_run_dispose(G_OBJECT(y->uyarlayici.get()));
    y->uyarlayici = {};
    y->menu = {};
    y->tampon_ref = {};
  });
  y->alinti = gtk_text_buffer_create_tag(y->tampon, nullptr, nullptr);
  satirlari_isaretle(*y, 0, gtk_text_buffer_get_line_count(y->tampon) - 1);

  const Denetleyici& ortak = denetleyici();
  y->uyarlayici = gobj::Ref<SpellingTextBufferAdapter>::al(
      spelling_text_buffer_adapter_new(GTK_SOURCE_BUFFER(y->tampon), ortak.denetleyici));
  spelling_text_buffer_adapter_set_enabled(y->uyarlayici.get(), ortak.sozluk_var);
  // After the adapter, which takes the tag as it is added to the table.
  dilim_bagla(y->tampon);
  // A misspelling mark never lands on a quoted line. (The marks are applied
  // by the adapter as it goes through the text; stopping the tag's
  // application keeps them off the lines this file marks as quoted.)
  gobj::baglan(
      y->tampon, "apply-tag",
      [y](GtkTextBuffer* b, GtkTextTag* t, GtkTextIter* bas, GtkTextIter*) {
        if (!y->uyarlayici || t != spelling_text_buffer_adapter_get_tag(y->uyarlayici.get())) return;
        GtkTextIter satir = *bas;
        gtk_text_iter_set_line_offset(&satir, 0);
        // Nor on a line too long to be checked: libspelling may still go
        // through one that a word next to it drew in.
        if (alinti_mi(satir) || gtk_text_iter_get_chars_in_line(&satir) > UZUN_SATIR)
          g_signal_stop_emission_by_name(b, "apply-tag");
      },
      g);
  // Switched on again or to another language, libspelling checks the whole
  // text anew: in slices too.
  for (const char* ozellik : {"notify::enabled", "notify::language"})
    gobj::baglan(
        y->uyarlayici.get(), ozellik,
        [y](SpellingTextBufferAdapter* u, GParamSpec*) {
          if (spelling_text_buffer_adapter_get_enabled(u)) dilim_hepsini(y->tampon);
        },
        g);
  // The menu, and after it a section that says when lines are too long to
  // be checked.
  GMenu* tum = g_menu_new();
  g_menu_append_section(
      tum, nullptr,
      yazim_menusu_yap(spelling_text_buffer_adapter_get_menu_model(y->uyarlayici.get()), ortak.sozluk_var).get());
  y->uzun_bolumu = gobj::Ref<GMenu>::al(g_menu_new());
  g_menu_append_section(tum, nullptr, G_MENU_MODEL(y->uzun_bolumu.get()));
  y->menu = gobj::Ref<GMenuModel>::al(G_MENU_MODEL(tum));
  dilim_degisince(y->tampon, uzun_bolumunu_guncelle, y->uzun_bolumu.get());
  uzun_bolumunu_guncelle(y->tampon, y->uzun_bolumu.get());
  gtk_text_view_set_extra_menu(g, y->menu.get());
  gtk_widget_insert_action_group(GTK_WIDGET(g), "spelling", G_ACTION_GROUP(y->uyarlayici.get()));

  // The lines an edit touches are marked again once it is in.
  gobj::baglan(
      y->tampon, "insert-text",
      [y](GtkTextBuffer*, GtkTextIter* yer, const char* metin, int uzunluk) {
        // After the default handler `yer` stands at the end of the insertion:
        // the insertion began as many lines up as it held line breaks.
        const int son = gtk_text_iter_get_line(yer);
        degisti(*y, son - satir_sonlari(metin, uzunluk), son);
      },
      g, true);
  gobj::baglan(
      y->tampon, "delete-range",
      [y](GtkTextBuffer*, GtkTextIter* bas, GtkTextIter*) {
        const int n = gtk_text_iter_get_line(bas);
        degisti(*y, n, n);
      },
      g, true);

  // A right click puts the cursor on the word clicked (the menu's
  // suggestions are for the word at the cursor), and the suggestions are
  // read then rather than after the adapter's pause; so is the keyboard's menu.
  GtkGesture* tik = gtk_gesture_click_new();
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(tik), GDK_BUTTON_SECONDARY);
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(tik), GTK_PHASE_CAPTURE);
  gobj::baglan(tik, "pressed", [g, y](GtkGestureClick*, int, double x, double yy) {
    int bx = 0, by = 0;
    gtk_text_view_window_to_buffer_coords(g, GTK_TEXT_WINDOW_WIDGET, static_cast<int>(x), static_cast<int>(yy), &bx,
                                          &by);
    GtkTextIter yer, s1, s2;
    gtk_text_view_get_iter_at_location(g, &yer, bx, by);
    if (!gtk_text_buffer_get_selection_bounds(y->tampon, &s1, &s2) || !gtk_text_iter_in_range(&yer, &s1, &s2))
      gtk_text_buffer_place_cursor(y->tampon, &yer);
    if (y->uyarlayici) spelling_text_buffer_adapter_update_corrections(y->uyarlayici.get());
  });
  gtk_widget_add_controller(GTK_WIDGET(g), GTK_EVENT_CONTROLLER(tik));
  GtkEventController* tuslar = gtk_event_controller_key_new();
  gtk_event_controller_set_propagation_phase(tuslar, GTK_PHASE_CAPTURE);
  gobj::baglan(tuslar, "key-pressed", [y](GtkEventControllerKey*, guint tus, guint, GdkModifierType kip) {
    if (y->uyarlayici && (tus == GDK_KEY_Menu || (tus == GDK_KEY_F10 && (kip & GDK_SHIFT_MASK))))
      spelling_text_buffer_adapter_update_corrections(y->uyarlayici.get());
    return FALSE;
  });
  gtk_widget_add_controller(GTK_WIDGET(g), tuslar);
}

GtkTextTag* yazim_etiketi(GtkTextView* g) {
  Yazim* y = yazim(g);
  return y && y->uyarlayici ? spelling_text_buffer_adapter_get_tag(y->uyarlayici.get()) : nullptr;
}

GMenuModel* yazim_menusu(GtkTextView* g) {
  Yazim* y = yazim(g);
  return y ? y->menu.get() : nullptr;
}

GtkTextTag* alinti_etiketi(GtkTextView* g) {
  Yazim* y = yazim(g);
  return y ? y->alinti : nullptr;
}

bool yazim_acik(GtkTextView* g) {
  Yazim* y = yazim(g);
  return y && y->uyarlayici && spelling_text_buffer_adapter_get_enabled(y->uyarlayici.get());
}

void dili_ata(const char* dil) { istenen_dil() = dil; }

constexpr YazimIslevleri ISLEVLER = {
    sizeof(YazimIslevleri), VARDELIN_SURUM, yazim_gorunumu_yeni, yazim_bagla, yazim_etiketi,
    yazim_menusu,           alinti_etiketi, yazim_acik,          dili_ata,
};

}  // namespace
}  // namespace vardelin::yaz

// The table as the program's loader (modul.hpp) takes it.
extern "C" G_MODULE_EXPORT const void* vardelin_yazim_islevleri() { return &vardelin::yaz::ISLEVLER; }
