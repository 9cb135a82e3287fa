/*
 * A box of toggle buttons joined in one GTK group, so turning one on turns the previous one off.
 * Buttons come in through ekle, whose toggled handler records the new name in etkin and then calls
 * on_change. Lookups by name walk the entries in the order of adding, so of two with the same name
 * the first is found.
 */
#include "vardelin_masaustu/widgets/secim_grubu.hpp"

#include <utility>
#include <vector>

#include "vardelin_masaustu/gobj.hpp"

namespace {

struct Durum {
  vardelin::widgets::SecimFn on_change;
  // Entries in the order they were added.
  std::vector<std::pair<std::string, GtkToggleButton*>> dugmeler;
  std::string etkin;
};

}  // namespace

struct _SecimGrubu {
  GtkBox parent_instance;
  // Held by pointer because GObject only zeroes the instance memory and runs no C++ constructors.
  Durum* d;
};

G_DEFINE_FINAL_TYPE(SecimGrubu, secim_grubu, GTK_TYPE_BOX)

static void secim_grubu_finalize(GObject* o) {
  delete VARDELIN_SECIM_GRUBU(o)->d;
  G_OBJECT_CLASS(secim_grubu_parent_class)->finalize(o);
}

static void secim_grubu_class_init(SecimGrubuClass* k) { G_OBJECT_CLASS(k)->finalize = secim_grubu_finalize; }

static void secim_grubu_init(SecimGrubu* g) {
  g->d = new Durum;
  gtk_widget_add_css_class(GTK_WIDGET(g), "secim");
  gtk_box_set_spacing(GTK_BOX(g), 2);
}

namespace vardelin::widgets {

SecimGrubu* secim_grubu_yeni(SecimFn on_change, bool homogeneous, GtkOrientation yon) {
  auto* g = static_cast<SecimGrubu*>(
      g_object_new(VARDELIN_TYPE_SECIM_GRUBU, "orientation", yon, "homogeneous", homogeneous, nullptr));
  g->d->on_change = std::move(on_change);
  return g;
}

GtkToggleButton* ekle(SecimGrubu* g, const std::string& ad, const std::string& etiket) {
  Durum& d = *g->d;
  GtkToggleButton* ilk = d.dugmeler.empty() ? nullptr : d.dugmeler.front().second;
  auto* b = GTK_TOGGLE_BUTTON(gtk_toggle_button_new_with_label(etiket.c_str()));
  if (ilk) gtk_toggle_button_set_group(b, ilk);
  // Set before the handler is connected, so the first button turns on without a report; etkin is
  // therefore filled in by hand further down.
  gtk_toggle_button_set_active(b, ilk == nullptr);
  gtk_widget_set_hexpand(GTK_WIDGET(b), gtk_box_get_homogeneous(GTK_BOX(g)));
  gobj::baglan(
      b, "toggled",
      [g, ad](GtkToggleButton* dugme) {
        Durum& dd = *g->d;
        // A switch from A to B emits toggled on both buttons; A is inactive by then and stops
        // here, so on_change runs once, for B.
        if (!gtk_toggle_button_get_active(dugme) || ad == dd.etkin) return;
        dd.etkin = ad;
        if (dd.on_change) dd.on_change(ad);
      },
      g);
  d.dugmeler.emplace_back(ad, b);
  if (!ilk) d.etkin = ad;
  gtk_box_append(GTK_BOX(g), GTK_WIDGET(b));
  return b;
}

GtkToggleButton* dugme(SecimGrubu* g, const std::string& ad) {
  for (auto& [a, b] : g->d->dugmeler)
    if (a == ad) return b;
  return nullptr;
}

void etiket(SecimGrubu* g, const std::string& ad, const std::string& metin) {
  if (GtkToggleButton* b = dugme(g, ad)) gtk_button_set_label(GTK_BUTTON(b), metin.c_str());
}

const std::string& etkin(SecimGrubu* g) { return g->d->etkin; }

}  // namespace vardelin::widgets
