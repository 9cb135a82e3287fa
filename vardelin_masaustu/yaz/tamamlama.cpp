/*
 * Offers matching people while text is typed into an entry row and writes the chosen one back. A
 * text change queues one idle read, which finds the piece at the cursor, looks it up and fills the
 * list, keeping copies of the people in row order. A click or a key caught ahead of the text field
 * then picks an index into those copies, and the piece remembered from the lookup is replaced. The
 * handlers share one state object owned by the row.
 */
#include "vardelin_masaustu/yaz/tamamlama.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/harf.hpp"

namespace vardelin::yaz {
namespace {

constexpr const char* ANAHTAR = "vardelin-tamamlama";

// The list of one row. It lives as long as the row (the row's data) and
// belongs to the interface thread.
struct Tamamlama {
  AdwEntryRow* satir = nullptr;
  // Becomes null when the row is destroyed; the key, focus and change handlers test it before they
  // touch the list.
  GtkPopover* acilir = nullptr;
  GtkListBox* liste = nullptr;
  // May be null, and then no one is offered.
  std::shared_ptr<const metin::KisiDizini> dizin;
  std::vector<metin::Kisi> sunulan;  // the rows' people, in order
  metin::YazilanParca parca;         // the piece they were found for
  bool kendi_degisikligi = false;    // the text is being set by taking a person
  guint bekleyen = 0;                // the idle that reads the text after a change
};

// Null for a row that was never given a list, so the public functions below must test it.
Tamamlama* tamamlama(AdwEntryRow* satir) {
  return static_cast<Tamamlama*>(g_object_get_data(G_OBJECT(satir), ANAHTAR));
}

GtkWidget* metin_alani(const Tamamlama& t) { return GTK_WIDGET(gtk_editable_get_delegate(GTK_EDITABLE(t.satir))); }

bool acik(const Tamamlama& t) { return gtk_widget_get_visible(GTK_WIDGET(t.acilir)); }

// Byte offset of the character offset `n` in `s`.
std::size_t bayt(const std::string& s, int n) {
  // A negative offset means the end of the text and one past the end is cut to it. In "şa" offset
  // 1 gives byte 2, since "ş" takes two bytes.
  if (n < 0) return s.size();
  const char* p = g_utf8_offset_to_pointer(s.c_str(), std::min<glong>(n, g_utf8_strlen(s.c_str(), -1)));
  return static_cast<std::size_t>(p - s.c_str());
}

void ilan(const Tamamlama& t, const std::string& yazi) {
  gtk_accessible_announce(GTK_ACCESSIBLE(t.satir), yazi.c_str(), GTK_ACCESSIBLE_ANNOUNCEMENT_PRIORITY_MEDIUM);
}

// Leaves the offered people and the piece in place. The early return keeps the expanded state from
// being reported again for a list already closed.
void kapat(Tamamlama& t) {
  if (!acik(t)) return;
  gtk_popover_popdown(t.acilir);
  gtk_accessible_update_state(GTK_ACCESSIBLE(t.satir), GTK_ACCESSIBLE_STATE_EXPANDED, FALSE, -1);
}

// What a screen reader says for a person: the full entry text, or the bare address when there is
// no name to add.
std::string erisim_adi(const metin::Kisi& k) {
  const std::string girdi = metin::girdi_metni(k);
  return k.ad.empty() || girdi == k.adres ? k.adres : girdi;
}

GtkWidget* oneri_satiri(const metin::Kisi& k) {
  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  gtk_widget_set_margin_top(kutu, 6);
  gtk_widget_set_margin_bottom(kutu, 6);
  gtk_widget_set_margin_start(kutu, 10);
  gtk_widget_set_margin_end(kutu, 10);
  const std::string girdi = metin::girdi_metni(k);
  // When the entry text is just the address, the row shows it once as a plain line, not again as a
  // dimmed second one. Otherwise the name is cut at the last " <", so an earlier one inside the
  // name stays.
  const bool adli = girdi != metin::kirp(k.adres);
  if (adli) {
    // The name as it will be written, without the characters the field drops.
    const std::string ad = girdi.substr(0, girdi.rfind(" <"));
    GtkWidget* ad_yazi = gtk_label_new(ad.c_str());
    gtk_label_set_xalign(GTK_LABEL(ad_yazi), 0);
    gtk_label_set_ellipsize(GTK_LABEL(ad_yazi), PANGO_ELLIPSIZE_END);
    gtk_widget_add_css_class(ad_yazi, "heading");
    gtk_box_append(GTK_BOX(kutu), ad_yazi);
  }
  GtkWidget* adres = gtk_label_new(metin::kirp(k.adres).c_str());
  gtk_label_set_xalign(GTK_LABEL(adres), 0);
  gtk_label_set_ellipsize(GTK_LABEL(adres), PANGO_ELLIPSIZE_MIDDLE);
  if (adli) {
    gtk_widget_add_css_class(adres, "dim-label");
    gtk_widget_add_css_class(adres, "caption");
  }
  gtk_box_append(GTK_BOX(kutu), adres);
  GtkWidget* satir = gtk_list_box_row_new();
  gtk_list_box_row_set_child(GTK_LIST_BOX_ROW(satir), kutu);
  // The keyboard stays in the field: the list is moved in from there.
  gtk_widget_set_focusable(satir, FALSE);
  gtk_accessible_update_property(GTK_ACCESSIBLE(satir), GTK_ACCESSIBLE_PROPERTY_LABEL, erisim_adi(k).c_str(), -1);
  return satir;
}

// Reads the field and shows the people for the piece being typed, or closes
// the list when there are none.
void guncelle(Tamamlama& t) {
  const std::string alan = gtk_editable_get_text(GTK_EDITABLE(t.satir));
  // GTK counts the cursor in characters, while the piece search works on byte offsets.
  const std::size_t imlec = bayt(alan, gtk_editable_get_position(GTK_EDITABLE(t.satir)));
  t.parca = metin::yazilan_parca(alan, imlec);
  std::vector<const metin::Kisi*> bulunan;
  if (t.dizin) bulunan = t.dizin->ara(t.parca.sorgu, ONERI_SAYISI, alan, t.parca);
  if (bulunan.empty()) {
    kapat(t);
    t.sunulan.clear();
    gtk_list_box_remove_all(t.liste);
    return;
  }
  gtk_list_box_remove_all(t.liste);
  t.sunulan.clear();
  // Rows and copies are appended together, so a row's index is also its person's index. The copies
  // keep the list usable after another directory is set.
  for (const metin::Kisi* k : bulunan) {
    t.sunulan.push_back(*k);
    gtk_list_box_append(t.liste, oneri_satiri(*k));
  }
  const int genislik = gtk_widget_get_width(GTK_WIDGET(t.satir));
  // As wide as the entry row; before the first layout the width is 0, and -1 leaves the natural
  // size.
  gtk_widget_set_size_request(GTK_WIDGET(t.liste), genislik > 0 ? genislik : -1, -1);
  const bool zaten = acik(t);
  if (!zaten) {
    gtk_popover_popup(t.acilir);
    gtk_accessible_update_state(GTK_ACCESSIBLE(t.satir), GTK_ACCESSIBLE_STATE_EXPANDED, TRUE, -1);
  } else {
    // Already open: presenting it again fits the popover to its new rows.
    gtk_popover_present(t.acilir);
  }
  const std::size_t n = t.sunulan.size();
  ilan(t, n == 1 ? "1 öneri: " + erisim_adi(t.sunulan.front()) : std::to_string(n) + " öneri");
}

void al(Tamamlama& t, std::size_t sira) {
  // Also refuses a row index of -1, which becomes a huge number when cast to size_t.
  if (sira >= t.sunulan.size()) return;
  const std::string alan = gtk_editable_get_text(GTK_EDITABLE(t.satir));
  const metin::Alim a = metin::girdi_al(alan, t.parca, t.sunulan[sira]);
  const std::string alinan = erisim_adi(t.sunulan[sira]);
  kapat(t);
  // Setting the text emits "changed" at once; the flag keeps that from queueing a read that would
  // reopen the list.
  t.kendi_degisikligi = true;
  gtk_editable_set_text(GTK_EDITABLE(t.satir), a.metin.c_str());
  // The cursor comes back in bytes and is set in characters: after "Şule, " byte 7 is position 6.
  gtk_editable_set_position(GTK_EDITABLE(t.satir),
                            static_cast<int>(g_utf8_strlen(a.metin.c_str(), static_cast<gssize>(a.imlec))));
  t.kendi_degisikligi = false;
  gtk_widget_grab_focus(metin_alani(t));
  // Taking the focus selects the whole text, and the next key typed would replace it; setting the
  // position again drops the selection.
  gtk_editable_set_position(GTK_EDITABLE(t.satir),
                            static_cast<int>(g_utf8_strlen(a.metin.c_str(), static_cast<gssize>(a.imlec))));
  ilan(t, alinan + " eklendi");
}

int secili(const Tamamlama& t) {
  GtkListBoxRow* r = gtk_list_box_get_selected_row(t.liste);
  return r ? gtk_list_box_row_get_index(r) : -1;
}

// A negative index clears the highlight, so that Enter takes no one.
void sec(Tamamlama& t, int sira) {
  if (sira < 0) {
    gtk_list_box_unselect_all(t.liste);
    return;
  }
  GtkListBoxRow* r = gtk_list_box_get_row_at_index(t.liste, sira);
  if (!r) return;
  gtk_list_box_select_row(t.liste, r);
  ilan(t, erisim_adi(t.sunulan[static_cast<std::size_t>(sira)]) + ", " + std::to_string(sira + 1) + "/" +
              std::to_string(t.sunulan.size()));
}

// TRUE keeps the key from the field; FALSE lets it do its usual work there.
gboolean tus(Tamamlama& t, guint tus_degeri, GdkModifierType kip) {
  const bool yalin = (kip & (GDK_CONTROL_MASK | GDK_ALT_MASK | GDK_SHIFT_MASK)) == 0;
  switch (tus_degeri) {
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      if (!acik(t)) {
        // Down on a closed list looks up the present text at once. If nothing matches, the key
        // goes on.
        guncelle(t);
        if (acik(t)) sec(t, 0);
        return acik(t);
      }
      // Stops at the last row: with 3 rows and index 2, min(3, 2) stays 2. With none highlighted,
      // -1 + 1 gives the first.
      sec(t, std::min(secili(t) + 1, static_cast<int>(t.sunulan.size()) - 1));
      return TRUE;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      if (!acik(t)) return FALSE;
      // From the first row this gives -1, which returns to no highlight.
      sec(t, secili(t) - 1);
      return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
      if (!acik(t)) return FALSE;
      if (yalin && secili(t) >= 0) {
        al(t, static_cast<std::size_t>(secili(t)));
        return TRUE;
      }
      // With no row highlighted, or with Ctrl, Alt or Shift held, the list only closes and the key
      // still acts as it would without it.
      kapat(t);
      return FALSE;
    case GDK_KEY_Escape:
      if (!acik(t)) return FALSE;
      kapat(t);
      return TRUE;
    default:
      return FALSE;
  }
}

gboolean oku_bekleyen(gpointer veri) noexcept {
  auto* t = static_cast<Tamamlama*>(veri);
  // Cleared before anything can throw: the source ends with this call, and a stale id would block
  // later reads and be removed a second time in sil.
  t->bekleyen = 0;
  try {
    // Text set by the program while the focus is elsewhere must not open a list.
    if (gtk_widget_has_focus(metin_alani(*t)))
      guncelle(*t);
    else
      kapat(*t);
  } catch (...) {
    gobj::kacan_hata();
  }
  return G_SOURCE_REMOVE;
}

void sil(gpointer veri) noexcept {
  auto* t = static_cast<Tamamlama*>(veri);
  // The queued read holds a bare pointer to this state and must not outlive it.
  if (t->bekleyen) g_source_remove(t->bekleyen);
  delete t;
}

}  // namespace

void tamamlama_bagla(AdwEntryRow* satir) {
  auto* t = new Tamamlama;
  t->satir = satir;
  // The row owns the state from here. Call this once per row: a second call would free the state
  // that the first call's handlers still hold.
  g_object_set_data_full(G_OBJECT(satir), ANAHTAR, t, sil);

  t->liste = GTK_LIST_BOX(gtk_list_box_new());
  gtk_list_box_set_selection_mode(t->liste, GTK_SELECTION_SINGLE);
  gtk_list_box_set_activate_on_single_click(t->liste, TRUE);
  gtk_widget_add_css_class(GTK_WIDGET(t->liste), "navigation-sidebar");
  gtk_widget_set_focusable(GTK_WIDGET(t->liste), FALSE);
  gtk_accessible_update_property(GTK_ACCESSIBLE(t->liste), GTK_ACCESSIBLE_PROPERTY_LABEL, "Öneriler", -1);

  t->acilir = GTK_POPOVER(gtk_popover_new());
  gtk_popover_set_child(t->acilir, GTK_WIDGET(t->liste));
  // An autohiding popover would take the input from the field while the user types; closing is
  // left to the keys, the focus handler and the lookup.
  gtk_popover_set_autohide(t->acilir, FALSE);
  gtk_popover_set_has_arrow(t->acilir, FALSE);
  gtk_popover_set_position(t->acilir, GTK_POS_BOTTOM);
  gtk_widget_set_halign(GTK_WIDGET(t->acilir), GTK_ALIGN_START);
  gtk_widget_set_can_focus(GTK_WIDGET(t->acilir), FALSE);
  gtk_widget_set_parent(GTK_WIDGET(t->acilir), GTK_WIDGET(satir));
  // The row does not know its popover: it goes when the row is destroyed.
  gobj::baglan(satir, "destroy", [t](GtkWidget*) {
    if (t->acilir) gtk_widget_unparent(GTK_WIDGET(t->acilir));
    t->acilir = nullptr;
  });

  gtk_accessible_update_property(GTK_ACCESSIBLE(satir), GTK_ACCESSIBLE_PROPERTY_AUTOCOMPLETE,
                                 GTK_ACCESSIBLE_AUTOCOMPLETE_LIST, -1);
  gtk_accessible_update_relation(GTK_ACCESSIBLE(satir), GTK_ACCESSIBLE_RELATION_CONTROLS, t->liste, nullptr, -1);
  gtk_accessible_update_state(GTK_ACCESSIBLE(satir), GTK_ACCESSIBLE_STATE_EXPANDED, FALSE, -1);

  gobj::baglan(t->liste, "row-activated",
               [t](GtkListBox*, GtkListBoxRow* r) { al(*t, static_cast<std::size_t>(gtk_list_box_row_get_index(r))); });

  // The text is read once the change is in (the cursor moves after the
  // inserted text is), before the next frame is drawn.
  gobj::baglan(satir, "changed", [t](GtkEditable*) {
    // Several changes before the idle runs share one read, which sees the latest text.
    if (t->kendi_degisikligi || t->bekleyen || !t->acilir) return;
    t->bekleyen = g_idle_add_full(G_PRIORITY_HIGH_IDLE, oku_bekleyen, t, nullptr);
  });

  GtkEventController* tuslar = gtk_event_controller_key_new();
  // The text widget inside the row would otherwise get Enter, Tab and the arrows first.
  gtk_event_controller_set_propagation_phase(tuslar, GTK_PHASE_CAPTURE);
  gobj::baglan(tuslar, "key-pressed", [t](GtkEventControllerKey*, guint deger, guint, GdkModifierType kip) {
    return t->acilir ? tus(*t, deger, kip) : FALSE;
  });
  gtk_widget_add_controller(GTK_WIDGET(satir), tuslar);

  GtkEventController* odak = gtk_event_controller_focus_new();
  gobj::baglan(odak, "leave", [t](GtkEventControllerFocus*) {
    if (t->acilir) kapat(*t);
  });
  gtk_widget_add_controller(GTK_WIDGET(satir), odak);
}

void tamamlama_kisileri(AdwEntryRow* satir, std::shared_ptr<const metin::KisiDizini> dizin) {
  // An open list keeps its rows; the new people count from the next lookup. A row without a list
  // is left alone.
  if (Tamamlama* t = tamamlama(satir)) t->dizin = std::move(dizin);
}

// Null as well once the row has been destroyed.
GtkPopover* tamamlama_acilir(AdwEntryRow* satir) {
  Tamamlama* t = tamamlama(satir);
  return t ? t->acilir : nullptr;
}

GtkListBox* tamamlama_listesi(AdwEntryRow* satir) {
  Tamamlama* t = tamamlama(satir);
  return t ? t->liste : nullptr;
}

}  // namespace vardelin::yaz
