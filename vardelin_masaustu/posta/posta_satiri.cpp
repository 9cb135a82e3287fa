#include "vardelin_masaustu/posta/posta_satiri.hpp"

#include <array>
#include <string>

#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/satir.hpp"
#include "vardelin_masaustu/widgets/ekran_stili.hpp"

namespace {

struct SatirDurum {
  vardelin::posta::Kayit mail;
  // What the row was drawn from: the record itself may be edited in place
  // later (read mark, star), and the short date depends on the day.
  vardelin::Json cizilen;
  std::string zaman;
  bool giden = false;
  GtkWidget* kutu = nullptr;     // the row's line: check box, avatar, texts
  GtkWidget* kutucuk = nullptr;  // the selection mode's check box, once shown
};

}  // namespace

struct _PostaSatiri {
  GtkListBoxRow parent_instance;
  SatirDurum* d;
};

G_DEFINE_FINAL_TYPE(PostaSatiri, posta_satiri, GTK_TYPE_LIST_BOX_ROW)

static void posta_satiri_finalize(GObject* o) {
  delete VARDELIN_POSTA_SATIRI(o)->d;
  G_OBJECT_CLASS(posta_satiri_parent_class)->finalize(o);
}

static void posta_satiri_class_init(PostaSatiriClass* k) { G_OBJECT_CLASS(k)->finalize = posta_satiri_finalize; }

static void posta_satiri_init(PostaSatiri* r) { r->d = new SatirDurum; }

namespace vardelin::posta {
namespace {

// The eight avatar colours as classes of one style sheet for the display,
// at application priority plus one (above the style sheet's own avatar
// rule). A provider attached to each label would give every avatar a style
// cascade of its own, which made a hundred rows markedly slower to build
// and to draw; the colours shown are the same.
const char* renk_sinifi(GtkWidget* w, std::size_t sira) {
  static const std::array<std::string, metin::AVATAR_RENK.size()> SINIFLAR = [] {
    std::array<std::string, metin::AVATAR_RENK.size()> s;
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = "avatar-renk-" + std::to_string(i);
    return s;
  }();
  static const std::string CSS = [] {
    std::string css;
    for (std::size_t i = 0; i < SINIFLAR.size(); ++i)
      css += "label." + SINIFLAR[i] + " { background-color: " + metin::AVATAR_RENK[i] + "; }\n";
    return css;
  }();
  widgets::ekran_stili(w, "vardelin-avatar-renkleri", CSS.c_str(), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  return SINIFLAR[sira].c_str();
}

GtkWidget* etiket(const std::string& yazi, const char* sinif, PangoEllipsizeMode kisalt) {
  // One ellipsized line: a field of any length shows only its start, and a
  // label lays out all it holds.
  GtkWidget* l = gtk_label_new(metin::satir_kesiti(yazi).c_str());
  gtk_widget_add_css_class(l, sinif);
  gtk_label_set_xalign(GTK_LABEL(l), 0);
  gtk_label_set_ellipsize(GTK_LABEL(l), kisalt);
  return l;
}

}  // namespace

GtkWidget* harf_avatar(std::string_view kim, int boyut) {
  // Screen readers hear the name on the row or beside it; the letter alone
  // says nothing. The role keeps it out of the tree: a hidden state would
  // not last, since showing a widget clears it.
  GtkWidget* l = GTK_WIDGET(g_object_new(GTK_TYPE_LABEL, "label", metin::bas_harf(kim).c_str(), "accessible-role",
                                         GTK_ACCESSIBLE_ROLE_PRESENTATION, nullptr));
  gtk_widget_add_css_class(l, "avatar-harf");
  gtk_widget_set_valign(l, GTK_ALIGN_CENTER);
  gtk_widget_set_size_request(l, boyut, boyut);
  gtk_widget_set_can_target(l, FALSE);
  gtk_widget_add_css_class(l, renk_sinifi(l, metin::avatar_renk_sirasi(kim)));
  return l;
}

PostaSatiri* posta_satiri_yeni(Kayit mail, bool giden) {
  auto* r = static_cast<PostaSatiri*>(g_object_new(VARDELIN_TYPE_POSTA_SATIRI, nullptr));
  r->d->mail = std::move(mail);
  r->d->giden = giden;
  r->d->cizilen = *r->d->mail;
  const Json& m = r->d->cizilen;
  gtk_widget_add_css_class(GTK_WIDGET(r), "posta-satir");
  const bool yeni = api::okunmamis(m);
  if (yeni) gtk_widget_add_css_class(GTK_WIDGET(r), "okunmamis");

  const std::string kim = api::yazi(m, giden ? "to" : "from");
  // Several recipients of an outgoing message are all named; the avatar is
  // the first one's.
  std::string ad, avatar_kim = kim;
  if (giden) {
    ad = "Kime: " + metin::kisiler(kim);
    const auto parcalar = metin::adres_listesi(kim);
    if (parcalar.size() > 1) avatar_kim = parcalar.front();
  } else {
    ad = metin::adres(kim).ad;
  }

  GtkWidget* kutu = r->d->kutu = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_widget_set_margin_start(kutu, 4);
  gtk_widget_set_margin_end(kutu, 4);
  // The selection mode's check box is made when that mode first shows: every
  // row of the first frame paid for a hidden one before.
  gtk_box_append(GTK_BOX(kutu), harf_avatar(avatar_kim, 40));

  GtkWidget* dikey = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  gtk_widget_set_hexpand(dikey, TRUE);
  GtkWidget* ust = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  GtkWidget* isim = etiket(ad, "kimden", PANGO_ELLIPSIZE_END);
  gtk_widget_set_hexpand(isim, TRUE);
  gtk_box_append(GTK_BOX(ust), isim);
  if (api::yildizli(m)) {
    GtkWidget* yildiz = gtk_image_new_from_icon_name("starred-symbolic");
    gtk_image_set_pixel_size(GTK_IMAGE(yildiz), 12);
    gtk_widget_add_css_class(yildiz, "accent");
    gtk_box_append(GTK_BOX(ust), yildiz);
  }
  if (yeni) {
    GtkWidget* nokta = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_add_css_class(nokta, "okunmamis-nokta");
    gtk_widget_set_valign(nokta, GTK_ALIGN_CENTER);
    gtk_box_append(GTK_BOX(ust), nokta);
  }
  r->d->zaman = metin::tarih(api::yazi(m, "date"));
  const std::string& zaman = r->d->zaman;
  GtkWidget* tarih = gtk_label_new(zaman.c_str());
  gtk_widget_add_css_class(tarih, "zaman");
  gtk_box_append(GTK_BOX(ust), tarih);
  gtk_box_append(GTK_BOX(dikey), ust);

  const std::string konu = metin::konu_yazisi(api::yazi(m, "subject"));
  gtk_box_append(GTK_BOX(dikey), etiket(konu, "konu", PANGO_ELLIPSIZE_END));
  const std::string onizleme = api::yazi(m, "preview");
  if (!onizleme.empty())
    gtk_box_append(GTK_BOX(dikey), etiket(metin::ozet_satiri(onizleme), "ozet", PANGO_ELLIPSIZE_END));
  gtk_box_append(GTK_BOX(kutu), dikey);
  gtk_list_box_row_set_child(GTK_LIST_BOX_ROW(r), kutu);

  // What a screen reader says for the row: sender, subject, date and state.
  std::string soz = ad + ", " + konu + ", " + zaman;
  if (yeni) soz += ", okunmadı";
  if (api::yildizli(m)) soz += ", yıldızlı";
  gtk_accessible_update_property(GTK_ACCESSIBLE(r), GTK_ACCESSIBLE_PROPERTY_LABEL, soz.c_str(), -1);
  return r;
}

const Kayit& posta_satiri_mail(PostaSatiri* r) { return r->d->mail; }

bool posta_satiri_ayni(PostaSatiri* r, const Json& mail, bool giden) {
  return r->d->giden == giden && r->d->cizilen == mail && r->d->zaman == metin::tarih(api::yazi(mail, "date"));
}
void posta_satiri_secim_kipi(PostaSatiri* r, bool kip, bool secili) {
  if (!r->d->kutucuk) {
    if (!kip) return;
    // Only a sign of the row's own selected state, which screen readers hear
    // from the row: clicks and keys go to the list.
    r->d->kutucuk =
        GTK_WIDGET(g_object_new(GTK_TYPE_CHECK_BUTTON, "accessible-role", GTK_ACCESSIBLE_ROLE_PRESENTATION, nullptr));
    gtk_widget_set_can_target(r->d->kutucuk, FALSE);
    gtk_widget_set_focusable(r->d->kutucuk, FALSE);
    gtk_widget_set_valign(r->d->kutucuk, GTK_ALIGN_CENTER);
    gtk_box_prepend(GTK_BOX(r->d->kutu), r->d->kutucuk);
  }
  if (static_cast<bool>(gtk_widget_get_visible(r->d->kutucuk)) != kip) gtk_widget_set_visible(r->d->kutucuk, kip);
  if (static_cast<bool>(gtk_check_button_get_active(GTK_CHECK_BUTTON(r->d->kutucuk))) != secili)
    gtk_check_button_set_active(GTK_CHECK_BUTTON(r->d->kutucuk), secili);
}

void posta_satiri_mail_ata(PostaSatiri* r, Kayit mail) { r->d->mail = std::move(mail); }

}  // namespace vardelin::posta
