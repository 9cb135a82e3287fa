// The widget that shows one full message: subject, sender, recipients, date,
// the body and the attachment buttons.
#include <string>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/satir.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/posta/ileti_resimleri.hpp"
#include "vardelin_masaustu/posta/kucuk_resimler.hpp"
#include "vardelin_masaustu/posta/ozgun_gorunum.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/posta/posta_satiri.hpp"
#include "vardelin_masaustu/posta/yerinde_resimler.hpp"

namespace vardelin::posta {
namespace {

// Above this many bytes a wrapping label takes too long to lay out.
constexpr std::size_t ETIKET_SINIRI = 2000;

constexpr int ARALIK = 16;  // between the parts of the message

// One line of the header as selectable, wrapping text. The limit counts UTF-8 bytes, not letters:
// 1001 letters "ş" take 2002 bytes and so already go to uzun_yazi_yeni.
GtkWidget* satir(const std::string& yazi, std::initializer_list<const char*> siniflar) {
  if (yazi.size() > ETIKET_SINIRI) return uzun_yazi_yeni(yazi, siniflar);
  GtkWidget* l = gtk_label_new(yazi.c_str());
  for (const char* s : siniflar) gtk_widget_add_css_class(l, s);
  gtk_label_set_xalign(GTK_LABEL(l), 0);
  gtk_label_set_wrap(GTK_LABEL(l), TRUE);
  // Breaks inside a word when it does not fit a line, so a long address without spaces cannot
  // force the pane wider.
  gtk_label_set_wrap_mode(GTK_LABEL(l), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_selectable(GTK_LABEL(l), TRUE);
  return l;
}

// An address wraps where it must but gets no hyphen there: "kod.exa-" and
// "mple" would read as another address. A line too long for a label is a
// text view, whose buffer takes the same rule as a tag.
GtkWidget* tiresiz(GtkWidget* l) {
  if (GTK_IS_TEXT_VIEW(l)) {
    GtkTextBuffer* tampon = gtk_text_view_get_buffer(GTK_TEXT_VIEW(l));
    GtkTextTag* etiket = gtk_text_buffer_create_tag(tampon, nullptr, "insert-hyphens", FALSE, nullptr);
    GtkTextIter bas, son;
    gtk_text_buffer_get_bounds(tampon, &bas, &son);
    gtk_text_buffer_apply_tag(tampon, etiket, &bas, &son);
    return l;
  }
  PangoAttrList* oz = pango_attr_list_new();
  pango_attr_list_insert(oz, pango_attr_insert_hyphens_new(FALSE));
  gtk_label_set_attributes(GTK_LABEL(l), oz);
  pango_attr_list_unref(oz);
  return l;
}

GtkWidget* baslik_satiri(const Json& m) {
  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  const std::string kimden = api::yazi(m, "from");
  GtkWidget* avatar = harf_avatar(kimden, 44);
  // Beside the sender's line, however many lines the recipients take.
  gtk_widget_set_valign(avatar, GTK_ALIGN_START);
  gtk_box_append(GTK_BOX(kutu), avatar);
  GtkWidget* bilgi = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  gtk_widget_set_hexpand(bilgi, TRUE);
  gtk_box_append(GTK_BOX(bilgi), tiresiz(satir(metin::gonderen_satiri(kimden), {"heading"})));
  // The date on a line of its own under the sender, whole at any width: set
  // beside the names it was cut on a narrow pane and squeezed the addresses
  // until they broke mid-word. A date the client could not read shows as it
  // came, wrapping like the rest.
  gtk_box_append(GTK_BOX(bilgi),
                 satir(metin::tarih(api::yazi(m, "date"), true), {"caption", "dim-label", "mektup-tarih"}));
  if (const std::string kime = api::yazi(m, "to"); !kime.empty())
    gtk_box_append(GTK_BOX(bilgi), tiresiz(satir("Kime: " + metin::yalit(kime), {"caption", "dim-label"})));
  if (const std::string bilgi_ = api::yazi(m, "cc"); !bilgi_.empty())
    gtk_box_append(GTK_BOX(bilgi), tiresiz(satir("Bilgi: " + metin::yalit(bilgi_), {"caption", "dim-label"})));
  gtk_box_append(GTK_BOX(kutu), bilgi);
  return kutu;
}

GtkWidget* ek_dugmesi(PostaSayfasi* s, const Json& ek, const std::string& klasor, const Json& kimlik,
                      std::int64_t sira) {
  std::string ad = api::yazi(ek, "filename");
  if (ad.empty()) ad = "ek";
  const double boyut = api::ondalik(ek, "size");
  GtkWidget* icerik = adw_button_content_new();
  adw_button_content_set_icon_name(ADW_BUTTON_CONTENT(icerik), "mail-attachment-symbolic");
  // The name without direction controls, in the order it is stored (its real
  // extension shows), and isolated so that it cannot move the size; a name
  // of any length ellipsizes instead of widening the window.
  const std::string gorunen = metin::yalit(metin::satir_kesiti(metin::gorunen_dosya_adi(ad)));
  adw_button_content_set_label(ADW_BUTTON_CONTENT(icerik), (gorunen + " \u00b7 " + metin::boyut(boyut)).c_str());
  adw_button_content_set_use_underline(ADW_BUTTON_CONTENT(icerik), FALSE);
  adw_button_content_set_can_shrink(ADW_BUTTON_CONTENT(icerik), TRUE);
  GtkWidget* b = gtk_button_new();
  gtk_widget_add_css_class(b, "ek-dugme");
  gtk_button_set_child(GTK_BUTTON(b), icerik);
  gobj::baglan(
      b, "clicked", [s, klasor, kimlik, sira, ad](GtkButton*) { _ek_kaydet(s, klasor, kimlik, sira, ad); }, s);
  return b;
}

}  // namespace

GtkWidget* _mektup_basi(const Json& m, GtkWidget* yan) {
  GtkWidget* ust = gtk_box_new(GTK_ORIENTATION_VERTICAL, ARALIK);
  gtk_widget_set_margin_top(ust, 20);
  GtkWidget* konu = satir(metin::konu_yazisi(api::yazi(m, "subject")), {"mektup-konu"});
  if (yan) {
    GtkWidget* konu_satiri = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_widget_set_hexpand(konu, TRUE);
    gtk_widget_set_valign(yan, GTK_ALIGN_START);
    gtk_box_append(GTK_BOX(konu_satiri), konu);
    gtk_box_append(GTK_BOX(konu_satiri), yan);
    konu = konu_satiri;
  }
  gtk_box_append(GTK_BOX(ust), konu);
  gtk_box_append(GTK_BOX(ust), baslik_satiri(m));
  gtk_box_append(GTK_BOX(ust), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL));
  return ust;
}

GtkWidget* _mektup_ekleri(PostaSayfasi* s, const Json& m, const std::string& klasor, IletiResimleri* resimler) {
  GtkWidget* alt = gtk_box_new(GTK_ORIENTATION_VERTICAL, ARALIK);
  gtk_widget_set_margin_bottom(alt, 36);
  if (GtkWidget* kucukler = kucuk_resimler_yeni(s, resimler, klasor)) {
    gtk_widget_set_margin_top(alt, ARALIK);
    gtk_box_append(GTK_BOX(alt), kucukler);
  }
  const auto ekler = m.is_object() ? m.find("attachments") : m.end();
  if (ekler != m.end() && ekler->is_array() && !ekler->empty()) {
    gtk_widget_set_margin_top(alt, ARALIK);
    GtkWidget* baslik = gtk_label_new((std::to_string(ekler->size()) + " ek").c_str());
    gtk_widget_add_css_class(baslik, "heading");
    gtk_label_set_xalign(GTK_LABEL(baslik), 0);
    gtk_box_append(GTK_BOX(alt), baslik);
    GtkWidget* akis = gtk_flow_box_new();
    gtk_flow_box_set_selection_mode(GTK_FLOW_BOX(akis), GTK_SELECTION_NONE);
    gtk_flow_box_set_max_children_per_line(GTK_FLOW_BOX(akis), 4);
    gtk_flow_box_set_column_spacing(GTK_FLOW_BOX(akis), 8);
    gtk_flow_box_set_row_spacing(GTK_FLOW_BOX(akis), 8);
    const Json kimlik = m.value("id", Json());
    std::int64_t sira = 0;
    for (const Json& ek : *ekler) gtk_flow_box_append(GTK_FLOW_BOX(akis), ek_dugmesi(s, ek, klasor, kimlik, sira++));
    gtk_box_append(GTK_BOX(alt), akis);
  }
  return alt;
}

GtkWidget* _mektup(PostaSayfasi* s, const Json& m, const std::string& klasor, metin::GovdeBelgesi belge) {
  MektupGovdesi* govde = mektup_govdesi_belgeden(std::move(belge));
  GtkWidget* ust = _mektup_basi(m, ozgun_dugmeleri(s, m));
  gtk_box_append(GTK_BOX(ust), mektup_govdesi_resim_notu(govde));
  // The message's pictures live as long as its body, which shows them.
  IletiResimleri* resimler = ileti_resimleri_bagla(GTK_WIDGET(govde), durum(s).api, klasor, m);
  yerinde_resimler_bagla(govde, resimler);
  GtkWidget* metin_gorunumu = govde_kaydirmasi(ust, govde, _mektup_ekleri(s, m, klasor, resimler));
  // An HTML message can also be shown as its sender laid it out.
  return ozgun_sar(s, m, klasor, metin_gorunumu);
}

}  // namespace vardelin::posta
