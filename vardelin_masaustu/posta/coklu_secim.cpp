// Selecting many messages: Ctrl and Shift clicks, Shift+Up/Down, Ctrl+A, the
// selection mode of the one-column layout, and what the reading pane and a
// screen reader say about a selection of several.
#include "vardelin_masaustu/posta/coklu_secim.hpp"

#include <string>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/posta/posta_satiri.hpp"

namespace vardelin::posta {
namespace {

CokluSecim& cs(PostaSayfasi* s) { return *durum(s).coklu_secim; }

// The key that ties a row to the selection, taken from its message; "" for a row that is not a
// message row.
std::string anahtar(GtkListBoxRow* r) {
  return VARDELIN_IS_POSTA_SATIRI(r) ? api::kimlik_anahtari(*posta_satiri_mail(VARDELIN_POSTA_SATIRI(r))) : "";
}

// Walks the list's children in order and gives null when no row carries the key, so callers must
// check before they focus the result.
GtkListBoxRow* satir_bul(PostaSayfasi* s, const std::string& k) {
  for (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(liste_paneli(s).liste)); c;
       c = gtk_widget_get_next_sibling(c))
    if (GTK_IS_LIST_BOX_ROW(c) && anahtar(GTK_LIST_BOX_ROW(c)) == k) return GTK_LIST_BOX_ROW(c);
  return nullptr;
}

// The row with the keyboard focus, or null.
GtkListBoxRow* odaktaki(PostaSayfasi* s) {
  // The focus child is the list's direct child on the way to the focus, so a focused widget inside
  // a row still yields that row.
  GtkWidget* c = gtk_widget_get_focus_child(GTK_WIDGET(liste_paneli(s).liste));
  return c && GTK_IS_LIST_BOX_ROW(c) ? GTK_LIST_BOX_ROW(c) : nullptr;
}

// Whether the selection, not the open message, is what the actions act on.
bool secim_etkin(CokluSecim& c) { return c.secim.adet() > 1 || (c.kip && c.secim.adet() > 0); }

// Whether every selected message is starred: the star action then takes the stars off.
bool hepsi_yildizli(PostaSayfasi* s) {
  // One unstarred message is enough for false: two starred and one plain give false. A key without
  // a summary is passed over and does not decide the answer.
  for (const std::string& k : coklu_secili(s))
    if (Kayit r = liste_ozeti(s, k); r && !api::yildizli(*r)) return false;
  return true;
}

// Brings the bar in line with the mode, the count and the layout. In the mode it shows even with
// nothing selected; without the mode it needs at least two messages, and in the wide layout it
// stays hidden.
void cubugu_goster(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  CokluSecim& c = cs(s);
  // The layout can change before secim_cubugu has built the bar; there is nothing to update then.
  if (!c.alt_acilir) return;
  const bool goster = (c.kip || c.secim.adet() > 1) && adw_navigation_split_view_get_collapsed(d.ic);
  gtk_label_set_text(c.alt_sayi, coklu_secim_yazisi(c.secim.adet()).c_str());
  gtk_revealer_set_reveal_child(c.alt_acilir, goster);
}

// Turns the selection mode on or off from any source: the button, Escape or a layout change.
// Leaving it drops the selection as well.
void kip_ayarla(PostaSayfasi* s, bool kip) {
  CokluSecim& c = cs(s);
  // Ends the round trip with the button: setting it active below emits "toggled", which calls this
  // again with the value `c.kip` already holds. `c.kip` must therefore be set before the button
  // is.
  if (c.kip == kip) return;
  c.kip = kip;
  if (!kip) c.secim.temizle();
  if (c.kip_dugme && gtk_toggle_button_get_active(c.kip_dugme) != kip) gtk_toggle_button_set_active(c.kip_dugme, kip);
  secim_degisti(s);
}

bool yukari_asagi(guint tus, int& yon) {
  switch (tus) {
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      yon = -1;
      return true;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      yon = 1;
      return true;
    default:
      return false;
  }
}

// Handles the selection keys ahead of the list; TRUE keeps a key from the list's own bindings,
// FALSE lets it through.
gboolean tus_basildi(PostaSayfasi* s, guint tus, GdkModifierType kip) {
  CokluSecim& c = cs(s);
  const auto mod = kip & gtk_accelerator_get_default_mod_mask();
  // The modifiers are compared as a whole, so Ctrl+Shift+A is neither `ctrl` nor `shift` and goes
  // on to the list.
  const bool ctrl = mod == GDK_CONTROL_MASK, shift = mod == GDK_SHIFT_MASK;
  int yon = 0;
  if (ctrl && (tus == GDK_KEY_a || tus == GDK_KEY_A)) {
    liste_ciz(s);  // every row of a list drawn in parts is in first
    c.secim.tumu(liste_sirasi(s));
    secim_degisti(s);
    return TRUE;
  }
  if (shift && yukari_asagi(tus, yon)) {
    // When the focus has moved off the selection's cursor, the selection starts again from the
    // focused row, so the range grows from where the user is.
    if (GtkListBoxRow* r = odaktaki(s); r && anahtar(r) != c.secim.imlec()) c.secim.tek(anahtar(r));
    if (GtkListBoxRow* r = satir_bul(s, c.secim.uzat(liste_sirasi(s), yon))) gtk_widget_grab_focus(GTK_WIDGET(r));
    secim_degisti(s);
    return TRUE;
  }
  // Escape is taken only when there is something to leave. The mode goes first, and kip_ayarla
  // clears the selection and refreshes the page itself.
  if (!mod && tus == GDK_KEY_Escape && (c.kip || c.secim.adet() > 1)) {
    if (c.kip) return kip_ayarla(s, false), TRUE;
    c.secim.temizle();
    secim_degisti(s);
    return TRUE;
  }
  // In the mode these keys toggle the focused row instead of opening it, and they are swallowed
  // even when no row has the focus.
  if (!mod && c.kip && (tus == GDK_KEY_space || tus == GDK_KEY_Return || tus == GDK_KEY_KP_Enter)) {
    if (GtkListBoxRow* r = odaktaki(s)) {
      c.secim.degistir(anahtar(r));
      secim_degisti(s);
    }
    return TRUE;
  }
  return FALSE;
}

}  // namespace

std::string coklu_secim_yazisi(std::size_t n) { return std::to_string(n) + " ileti seçili"; }

GtkWidget* secim_kipi_dugmesi(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  CokluSecim& c = cs(s);
  c.kip_dugme = GTK_TOGGLE_BUTTON(gtk_toggle_button_new());
  gtk_button_set_icon_name(GTK_BUTTON(c.kip_dugme), "selection-mode-symbolic");
  gtk_widget_set_tooltip_text(GTK_WIDGET(c.kip_dugme), "İletileri seç");
  // Wider layouts select with Ctrl and Shift; a touch screen's one column
  // has no keys to hold.
  g_object_bind_property(d.ic, "collapsed", c.kip_dugme, "visible", G_BINDING_SYNC_CREATE);
  gobj::baglan(
      c.kip_dugme, "toggled", [s](GtkToggleButton* b) { kip_ayarla(s, gtk_toggle_button_get_active(b)); }, s);
  gobj::baglan(
      d.ic, "notify::collapsed",
      [s](AdwNavigationSplitView* v, GParamSpec*) {
        // The button is hidden in the wide layout, so the mode could not be ended there with it.
        if (!adw_navigation_split_view_get_collapsed(v)) kip_ayarla(s, false);
        // Needed besides kip_ayarla, which returns early when the mode was off: several messages
        // picked with Ctrl also show the bar once the layout collapses.
        cubugu_goster(s);
      },
      s);
  return GTK_WIDGET(c.kip_dugme);
}

GtkWidget* secim_cubugu(PostaSayfasi* s) {
  CokluSecim& c = cs(s);
  c.alt_cubuk = GTK_ACTION_BAR(gtk_action_bar_new());
  c.alt_sayi = GTK_LABEL(gtk_label_new(""));
  gtk_widget_add_css_class(GTK_WIDGET(c.alt_sayi), "heading");
  gtk_action_bar_pack_start(c.alt_cubuk, GTK_WIDGET(c.alt_sayi));
  const struct {
    const char* simge;
    const char* eylem;
    const char* ipucu;
  } DUGMELER[] = {{"user-trash-symbolic", "win.sil", "Sil"},
                  {"folder-symbolic", "win.arsivle", "Arşivle"},
                  {"mail-mark-read-symbolic", "win.okundu", "Okundu olarak işaretle"},
                  {"mail-unread-symbolic", "win.okunmadi", "Okunmadı olarak işaretle"},
                  {"starred-symbolic", "win.yildiz", "Yıldızla / yıldızı kaldır"}};
  // pack_end fills from the end inwards, so the first entry, "Sil", sits outermost and the star
  // nearest the middle.
  for (const auto& b : DUGMELER) {
    GtkWidget* d = gtk_button_new_from_icon_name(b.simge);
    gtk_actionable_set_action_name(GTK_ACTIONABLE(d), b.eylem);
    gtk_widget_set_tooltip_text(d, b.ipucu);
    gtk_action_bar_pack_end(c.alt_cubuk, d);
  }
  c.alt_acilir = GTK_REVEALER(gtk_revealer_new());
  gtk_revealer_set_transition_type(c.alt_acilir, GTK_REVEALER_TRANSITION_TYPE_SLIDE_UP);
  gtk_revealer_set_child(c.alt_acilir, GTK_WIDGET(c.alt_cubuk));
  return GTK_WIDGET(c.alt_acilir);
}

void secim_baglan(PostaSayfasi* s) {
  // In the single mode, selecting a second row would unselect the first.
  gtk_list_box_set_selection_mode(liste_paneli(s).liste, GTK_SELECTION_MULTIPLE);

  // Ahead of the list's own click, which would open the message: Ctrl adds
  // or removes the row, Shift takes the range, and the selection mode takes
  // every click.
  GtkGesture* tik = gtk_gesture_click_new();
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(tik), GDK_BUTTON_PRIMARY);
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(tik), GTK_PHASE_CAPTURE);
  gtk_event_controller_set_name(GTK_EVENT_CONTROLLER(tik), "secim-tiklari");
  gobj::baglan(
      tik, "pressed",
      [s](GtkGestureClick* g, int, double, double y) {
        CokluSecim& c = cs(s);
        const auto mod = gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(g)) &
                         gtk_accelerator_get_default_mod_mask();
        const bool ctrl = mod & GDK_CONTROL_MASK, shift = mod & GDK_SHIFT_MASK;
        // A plain click outside the mode is left unclaimed, so the list opens the message as
        // usual.
        if (!ctrl && !shift && !c.kip) return;
        GtkListBoxRow* r = gtk_list_box_get_row_at_y(liste_paneli(s).liste, static_cast<int>(y));
        if (!r || anahtar(r).empty()) return;
        // Claiming the sequence cancels the list's own click gesture, which would otherwise
        // activate the row.
        gtk_gesture_set_state(GTK_GESTURE(g), GTK_EVENT_SEQUENCE_CLAIMED);
        // Shift wins when both keys are held: Ctrl+Shift takes the range.
        if (shift)
          c.secim.aralik(liste_sirasi(s), anahtar(r));
        else
          c.secim.degistir(anahtar(r));
        // The next arrow key or Shift step then starts from the clicked row.
        gtk_widget_grab_focus(GTK_WIDGET(r));
        secim_degisti(s);
      },
      s);
  gtk_widget_add_controller(GTK_WIDGET(liste_paneli(s).liste), GTK_EVENT_CONTROLLER(tik));

  GtkEventController* tuslar = gtk_event_controller_key_new();
  // In the capture phase the handler sees Ctrl+A, Escape and Return before the focused row and the
  // list do.
  gtk_event_controller_set_propagation_phase(tuslar, GTK_PHASE_CAPTURE);
  gtk_event_controller_set_name(tuslar, "secim-tuslari");
  gobj::baglan(
      tuslar, "key-pressed",
      [s](GtkEventControllerKey*, guint tus, guint, GdkModifierType kip) -> gboolean {
        return tus_basildi(s, tus, kip);
      },
      s);
  gtk_widget_add_controller(GTK_WIDGET(liste_paneli(s).liste), tuslar);

  // The list's own keys move the cursor: without Ctrl the selection is the
  // cursor's row alone (it is not opened); Ctrl+Space adds or removes it.
  gobj::baglan(
      liste_paneli(s).liste, "move-cursor",
      [s](GtkListBox*, GtkMovementStep, int, gboolean uzat, gboolean degistir) {
        // Ctrl with an arrow moves the focus alone, and in the mode moving must not lose the rows
        // already picked.
        if (uzat || degistir || cs(s).kip) return;
        if (GtkListBoxRow* r = odaktaki(s)) {
          cs(s).secim.tek(anahtar(r));
          secim_degisti(s);
        }
      },
      s, true);
  gobj::baglan(
      liste_paneli(s).liste, "toggle-cursor-row",
      [s](GtkListBox*) {
        if (GtkListBoxRow* r = odaktaki(s)) {
          cs(s).secim.degistir(anahtar(r));
          secim_degisti(s);
        }
      },
      s, true);
  gobj::baglan(
      liste_paneli(s).liste, "unselect-all",
      [s](GtkListBox*) {
        cs(s).secim.temizle();
        secim_degisti(s);
      },
      s, true);
}

// Copies the selection in `c.secim` onto the rows; the list box follows it and is not the source.
// Rows already in the right state are not selected or unselected again, but each message row is
// told the mode.
void secimi_goster(PostaSayfasi* s) {
  CokluSecim& c = cs(s);
  c.secim.suz(liste_sirasi(s));
  // Raised while the rows are changed from here, since selecting a row makes the list box emit its
  // own selection signals.
  c.uyguluyor = true;
  for (GtkWidget* w = gtk_widget_get_first_child(GTK_WIDGET(liste_paneli(s).liste)); w;
       w = gtk_widget_get_next_sibling(w)) {
    if (!VARDELIN_IS_POSTA_SATIRI(w)) continue;
    auto* r = GTK_LIST_BOX_ROW(w);
    const bool secili = c.secim.secili(anahtar(r));
    if (secili != static_cast<bool>(gtk_list_box_row_is_selected(r))) {
      if (secili)
        gtk_list_box_select_row(liste_paneli(s).liste, r);
      else
        gtk_list_box_unselect_row(liste_paneli(s).liste, r);
    }
    posta_satiri_secim_kipi(VARDELIN_POSTA_SATIRI(w), c.kip, secili);
  }
  c.uyguluyor = false;
}

// The common step after a change to `c.secim`: rows, reading pane, bar and screen reader follow
// it. `c.coklu` remembers whether the pane shows the count. Going from three messages to two
// updates the count; going from two to one opens the remaining message; moving from one single row
// to another leaves the pane as it is.
void secim_degisti(PostaSayfasi* s) {
  CokluSecim& c = cs(s);
  secimi_goster(s);
  const std::size_t n = c.secim.adet();
  // Kept from before the update, so that the end of a multiple selection is announced once and a
  // move between single rows not at all.
  const bool onceki = c.coklu;
  if (secim_etkin(c)) {
    c.coklu = true;
    okuma_goster(s, OkumaHali::coklu(n, hepsi_yildizli(s)));
  } else if (c.coklu) {
    c.coklu = false;
    // Null when nothing is left or the message has no summary; the pane is then emptied.
    Kayit tek = n == 1 ? liste_ozeti(s, c.secim.sirali(liste_sirasi(s)).front()) : nullptr;
    if (tek && !c.kip)
      ac(s, tek);
    else
      okuma_goster(s, OkumaHali::bos());
  }
  cubugu_goster(s);
  // What a screen reader says: the count as it changes, and the list's
  // description while several are selected.
  const std::string yazi = c.coklu ? coklu_secim_yazisi(n) : "";
  // An empty text takes back the description of an earlier multiple selection.
  gtk_accessible_update_property(GTK_ACCESSIBLE(liste_paneli(s).liste), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                 yazi.c_str(), -1);
#if GTK_CHECK_VERSION(4, 14, 0)
  if (c.coklu || onceki)
    gtk_accessible_announce(GTK_ACCESSIBLE(liste_paneli(s).liste), c.coklu ? yazi.c_str() : "Seçim kaldırıldı",
                            GTK_ACCESSIBLE_ANNOUNCEMENT_PRIORITY_MEDIUM);
#endif
}

// The selected keys in list order, or none while only an ordinary single row is selected, even
// though `c.secim` then holds its key.
std::vector<std::string> coklu_secili(PostaSayfasi* s) {
  CokluSecim& c = cs(s);
  if (!secim_etkin(c)) return {};
  return c.secim.sirali(liste_sirasi(s));
}

// Drops the selection without touching the reading pane. `c.coklu` must be false before
// kip_ayarla, whose secim_degisti would otherwise see a multiple selection ending and empty the
// pane.
void secimi_birak(PostaSayfasi* s) {
  CokluSecim& c = cs(s);
  c.secim.temizle();
  c.coklu = false;
  if (c.kip) kip_ayarla(s, false);
  cubugu_goster(s);
}

void secimi_ata(PostaSayfasi* s, const std::vector<std::string>& anahtarlar) {
  CokluSecim& c = cs(s);
  c.secim.temizle();
  // Each key is toggled onto an empty selection, so a key given twice would be taken out again.
  for (const std::string& k : anahtarlar) c.secim.degistir(k);
  secim_degisti(s);
}

void coklu_secimi_yenile(PostaSayfasi* s) {
  // Recounts and checks the stars again after the list changed; with no count on display the pane
  // belongs to the open message and is left alone.
  if (cs(s).coklu) secim_degisti(s);
}

// Makes the opened message the whole selection. `c.coklu` is reset by hand and secim_degisti
// avoided, because that would treat this as a multiple selection shrinking to one and call `ac`
// again.
void secim_acildi(PostaSayfasi* s, const std::string& k) {
  CokluSecim& c = cs(s);
  c.secim.tek(k);
  c.coklu = false;
  secimi_goster(s);
  cubugu_goster(s);
}

}  // namespace vardelin::posta
