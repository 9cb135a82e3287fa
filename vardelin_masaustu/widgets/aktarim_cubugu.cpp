/*
 * A horizontal GTK box that shows one transfer: a label, a progress bar with text, and a cancel
 * button. aktarim_cubugu_yeni builds the children and records them in Durum, which the other
 * functions then use, so a widget made by g_object_new alone has null pointers there. The owner
 * reports progress through aktarim_cubugu_goster and connects its own handler to the button it
 * gets from aktarim_cubugu_vazgec; none is connected here.
 */
#include "vardelin_masaustu/widgets/aktarim_cubugu.hpp"

#include <algorithm>

#include "vardelin_masaustu/metin/bicim.hpp"

namespace {

struct Durum {
  // Borrowed pointers: the box holds the references to its children, so they are valid only as
  // long as it keeps them.
  GtkLabel* baslik = nullptr;
  GtkProgressBar* cubuk = nullptr;
  GtkButton* vazgec = nullptr;
};

}  // namespace

struct _AktarimCubugu {
  // Must stay first, since GObject treats a pointer to the instance as a pointer to its parent.
  GtkBox parent_instance;
  Durum* d;
};

G_DEFINE_FINAL_TYPE(AktarimCubugu, aktarim_cubugu, GTK_TYPE_BOX)

static void aktarim_cubugu_finalize(GObject* o) {
  delete VARDELIN_AKTARIM_CUBUGU(o)->d;
  // Chained up last so that GtkBox and its ancestors release their own part too.
  G_OBJECT_CLASS(aktarim_cubugu_parent_class)->finalize(o);
}

static void aktarim_cubugu_class_init(AktarimCubuguClass* k) { G_OBJECT_CLASS(k)->finalize = aktarim_cubugu_finalize; }

// GObject hands out zeroed memory and runs no C++ constructor, so the state is created by hand
// here and deleted in finalize.
static void aktarim_cubugu_init(AktarimCubugu* c) { c->d = new Durum; }

namespace vardelin::widgets {

// The result carries a floating reference, which the container it is added to takes over.
AktarimCubugu* aktarim_cubugu_yeni(const std::string& baslik) {
  auto* c = static_cast<AktarimCubugu*>(
      g_object_new(VARDELIN_TYPE_AKTARIM_CUBUGU, "orientation", GTK_ORIENTATION_HORIZONTAL, "spacing", 12, nullptr));
  Durum& d = *c->d;
  gtk_widget_set_margin_top(GTK_WIDGET(c), 6);
  gtk_widget_set_margin_bottom(GTK_WIDGET(c), 6);
  gtk_widget_set_margin_start(GTK_WIDGET(c), 12);
  gtk_widget_set_margin_end(GTK_WIDGET(c), 12);

  d.baslik = GTK_LABEL(gtk_label_new(baslik.c_str()));
  // A long title is shortened in its middle, keeping its start and end visible, and the width
  // limit leaves room for the bar.
  gtk_label_set_ellipsize(d.baslik, PANGO_ELLIPSIZE_MIDDLE);
  gtk_label_set_max_width_chars(d.baslik, 28);
  gtk_box_append(GTK_BOX(c), GTK_WIDGET(d.baslik));

  d.cubuk = GTK_PROGRESS_BAR(gtk_progress_bar_new());
  gtk_progress_bar_set_show_text(d.cubuk, TRUE);
  gtk_progress_bar_set_text(d.cubuk, aktarim_yazisi(0, 0).c_str());
  gtk_widget_set_hexpand(GTK_WIDGET(d.cubuk), TRUE);
  gtk_widget_set_valign(GTK_WIDGET(d.cubuk), GTK_ALIGN_CENTER);
  gtk_accessible_update_property(GTK_ACCESSIBLE(d.cubuk), GTK_ACCESSIBLE_PROPERTY_LABEL, baslik.c_str(), -1);
  gtk_box_append(GTK_BOX(c), GTK_WIDGET(d.cubuk));

  d.vazgec = GTK_BUTTON(gtk_button_new_with_label("Vazgeç"));
  gtk_widget_set_valign(GTK_WIDGET(d.vazgec), GTK_ALIGN_CENTER);
  // Several transfers may each have one: the description says which stops.
  gtk_accessible_update_property(GTK_ACCESSIBLE(d.vazgec), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                 (baslik + ": durdur").c_str(), -1);
  gtk_box_append(GTK_BOX(c), GTK_WIDGET(d.vazgec));
  return c;
}

void aktarim_cubugu_goster(AktarimCubugu* c, std::uint64_t yapilan, std::uint64_t toplam) {
  Durum& d = *c->d;
  if (toplam > 0) {
    // 50 of 200 gives 0.25; 300 of 200 is capped at 1.0, for a count that runs past the announced
    // total.
    gtk_progress_bar_set_fraction(d.cubuk, std::min(1.0, static_cast<double>(yapilan) / static_cast<double>(toplam)));
  } else if (yapilan > 0) {
    // With an unknown total each call moves the block one step, so the motion follows the reports
    // and stops with them.
    gtk_progress_bar_pulse(d.cubuk);
  } else {
    gtk_progress_bar_set_fraction(d.cubuk, 0);  // a new transfer
  }
  gtk_progress_bar_set_text(d.cubuk, aktarim_yazisi(yapilan, toplam).c_str());
}

// The button is only hidden, so a pointer obtained from aktarim_cubugu_vazgec stays valid.
void aktarim_cubugu_durdurulamaz(AktarimCubugu* c) { gtk_widget_set_visible(GTK_WIDGET(c->d->vazgec), FALSE); }

GtkButton* aktarim_cubugu_vazgec(AktarimCubugu* c) { return c->d->vazgec; }

GtkProgressBar* aktarim_cubugu_cubuk(AktarimCubugu* c) { return c->d->cubuk; }

std::string aktarim_yazisi(std::uint64_t yapilan, std::uint64_t toplam) {
  std::string s = metin::boyut(static_cast<double>(yapilan));
  // A total of 0 means unknown and is left out, so the text is then the amount done alone.
  if (toplam > 0) s += " / " + metin::boyut(static_cast<double>(toplam));
  return s;
}

}  // namespace vardelin::widgets
