#include "vardelin_masaustu/yaz/ek_seridi.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include "vardelin_masaustu/api/ekler.hpp"
#include "vardelin_masaustu/api/klasorler.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"

namespace {

struct Durum {
  vardelin::yaz::BildirFn bildir;
  vardelin::yaz::DegistiFn degisti;
  std::vector<std::filesystem::path> ekler;
  GtkFlowBox* kutu = nullptr;
};

}  // namespace

struct _EkSeridi {
  GtkWidget parent_instance;
  Durum* d;
};

G_DEFINE_FINAL_TYPE(EkSeridi, ek_seridi, GTK_TYPE_WIDGET)

static void ek_seridi_dispose(GObject* o) {
  auto* s = VARDELIN_EK_SERIDI(o);
  // Dispose can run more than once, so the pointer is cleared after the first time. A plain
  // GtkWidget subclass has to unparent its children itself, and Durum must outlive this step,
  // which is why it is deleted in finalize.
  if (s->d->kutu) {
    gtk_widget_unparent(GTK_WIDGET(s->d->kutu));
    s->d->kutu = nullptr;
  }
  G_OBJECT_CLASS(ek_seridi_parent_class)->dispose(o);
}

static void ek_seridi_finalize(GObject* o) {
  delete VARDELIN_EK_SERIDI(o)->d;
  G_OBJECT_CLASS(ek_seridi_parent_class)->finalize(o);
}

static void ek_seridi_class_init(EkSeridiClass* k) {
  G_OBJECT_CLASS(k)->dispose = ek_seridi_dispose;
  G_OBJECT_CLASS(k)->finalize = ek_seridi_finalize;
  gtk_widget_class_set_layout_manager_type(GTK_WIDGET_CLASS(k), GTK_TYPE_BIN_LAYOUT);
}

static void ek_seridi_init(EkSeridi* s) { s->d = new Durum; }

namespace vardelin::yaz {
namespace {

constexpr const char* EK_SIMGESI = "mail-attachment-symbolic";

void degisti(Durum& d) {
  if (d.degisti) d.degisti();
}

void bildir(Durum& d, std::string_view metin) {
  if (d.bildir) d.bildir(metin);
}

// The size on the card is the one read when the file was attached; it is not updated if the file
// changes later.
GtkWidget* kart_yap(EkSeridi* s, const std::filesystem::path& yol, std::uintmax_t boyut) {
  GtkWidget* kart = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  gtk_widget_add_css_class(kart, "card");
  gtk_widget_set_margin_top(kart, 2);
  gtk_widget_set_margin_bottom(kart, 2);
  GtkWidget* simge = gtk_image_new_from_icon_name(EK_SIMGESI);
  gtk_widget_set_margin_start(simge, 8);
  gtk_box_append(GTK_BOX(kart), simge);
  const std::string etiket = yol.filename().string() + " · " + metin::boyut(static_cast<double>(boyut));
  GtkWidget* l = gtk_label_new(etiket.c_str());
  gtk_label_set_ellipsize(GTK_LABEL(l), PANGO_ELLIPSIZE_MIDDLE);
  gtk_label_set_max_width_chars(GTK_LABEL(l), 28);
  // The card takes its column's width: the name fills it, the remove
  // button stays at the card's end.
  gtk_label_set_xalign(GTK_LABEL(l), 0);
  gtk_widget_set_hexpand(l, TRUE);
  gtk_box_append(GTK_BOX(kart), l);
  GtkWidget* kaldir = gtk_button_new_from_icon_name("window-close-symbolic");
  gtk_widget_add_css_class(kaldir, "flat");
  gtk_widget_add_css_class(kaldir, "circular");
  gtk_widget_set_tooltip_text(kaldir, "Kaldır");
  // Several cards each have one: the name says which file goes.
  gtk_accessible_update_property(GTK_ACCESSIBLE(kaldir), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 ("“" + yol.filename().string() + "” ekini kaldır").c_str(), -1);
  gtk_box_append(GTK_BOX(kart), kaldir);
  gobj::baglan(
      kaldir, "clicked",
      [s, yol, kart](GtkButton*) {
        Durum& d = *s->d;
        // The same path may be attached twice. Only one equal entry is erased, so two cards for
        // one file leave one card and one entry.
        if (auto it = std::find(d.ekler.begin(), d.ekler.end(), yol); it != d.ekler.end()) d.ekler.erase(it);
        // The flow box wrapped the card in a GtkFlowBoxChild when it was appended; removing by the
        // card takes that wrapper out too.
        gtk_flow_box_remove(d.kutu, kart);
        degisti(d);
      },
      s);
  return kart;
}

}  // namespace

EkSeridi* ek_seridi_yeni(BildirFn bildir, DegistiFn on_degisti) {
  auto* s = static_cast<EkSeridi*>(g_object_new(VARDELIN_TYPE_EK_SERIDI, nullptr));
  Durum& d = *s->d;
  d.bildir = std::move(bildir);
  d.degisti = std::move(on_degisti);
  d.kutu = GTK_FLOW_BOX(gtk_flow_box_new());
  gtk_flow_box_set_selection_mode(d.kutu, GTK_SELECTION_NONE);
  // Cards of one width line up in columns whatever their names' lengths.
  gtk_flow_box_set_homogeneous(d.kutu, TRUE);
  gtk_flow_box_set_max_children_per_line(d.kutu, 3);
  gtk_flow_box_set_column_spacing(d.kutu, 6);
  gtk_flow_box_set_row_spacing(d.kutu, 6);
  gtk_widget_set_parent(GTK_WIDGET(d.kutu), GTK_WIDGET(s));
  return s;
}

bool ekle(EkSeridi* s, const std::filesystem::path& yol) {
  Durum& d = *s->d;
  // Only a regular file, from wherever it comes (a draft, the chooser, a
  // drop, a paste): a device or a file of /proc reports a size of 0 and
  // would pass the limit whatever it holds.
  if (const auto neden = api::ek_engeli(yol)) {
    bildir(d, "“" + yol.filename().string() + "” eklenemez (" + *neden + ").");
    return false;
  }
  // Sizes are read again now: a file may have grown since it was attached.
  std::error_code hata;
  const std::uintmax_t yeni = std::filesystem::file_size(yol, hata);
  if (hata) {
    bildir(d, "“" + yol.filename().string() + "” dosyasının boyutu okunamadı.");
    return false;
  }
  std::uintmax_t toplam = yeni;
  for (const auto& ek : d.ekler) {
    const std::uintmax_t b = std::filesystem::file_size(ek, hata);
    // An attachment that can no longer be read fails the send itself; here
    // it counts for nothing.
    if (!hata) toplam += b;
  }
  if (toplam > api::EK_SINIRI) {
    bildir(d, "Eklerin toplamı en çok " + std::to_string(api::EK_SINIRI / 1048576) + " MB olabilir.");
    return false;
  }
  bildir(d, "");
  d.ekler.push_back(yol);
  gtk_flow_box_append(d.kutu, kart_yap(s, yol, yeni));
  degisti(d);
  return true;
}

// Each file is judged on its own and a refusal does not end the loop: with 5 MB left, files of 8
// and 3 MB leave the first out and attach the second.
void dosyalari_ekle(EkSeridi* s, GListModel* dosyalar) {
  for (guint i = 0; i < g_list_model_get_n_items(dosyalar); ++i) {
    auto dosya = gobj::Ref<GFile>::al(static_cast<GFile*>(g_list_model_get_item(dosyalar, i)));
    char* yol = g_file_get_path(dosya.get());
    if (!yol) continue;  // no local path: skipped silently
    const std::filesystem::path y(yol);
    g_free(yol);
    ekle(s, y);
  }
}

// This is the live list, not a copy: attaching or removing a file changes it and can invalidate
// iterators into it.
const std::vector<std::filesystem::path>& ekler(EkSeridi* s) { return s->d->ekler; }

GtkFlowBox* kutu(EkSeridi* s) { return s->d->kutu; }

}  // namespace vardelin::yaz
