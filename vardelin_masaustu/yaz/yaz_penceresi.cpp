/*
 * Builds the compose dialog from a draft and takes a written message through field checks to the
 * outbox or a background send, then to closing. The widgets, callbacks and flags live in one
 * `YazDurum`, which the GObject instance owns and the other functions reach through `p->d`. The
 * dialog refuses ordinary closing, so a user's attempt goes through `_kapat_sor`, while `kapat`
 * settles the draft and forces the close. The `kapali` flag ties these paths together: once it is
 * set, neither `kapat` nor dispose touches the draft again.
 */
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

#include <string>
#include <utility>

#include "vardelin_masaustu/api/giden.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/widgets/aktarim_cubugu.hpp"
#include "vardelin_masaustu/widgets/uzun_metin.hpp"
#include "vardelin_masaustu/widgets/yikici_soru.hpp"
#include "vardelin_masaustu/yaz/dosya_birakma.hpp"
#include "vardelin_masaustu/yaz/ek_seridi.hpp"
#include "vardelin_masaustu/yaz/gonderim.hpp"
#include "vardelin_masaustu/yaz/tamamlama.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi_ic.hpp"
#include "vardelin_masaustu/yaz/yazim.hpp"

using Durum = vardelin::yaz::YazDurum;

struct _YazPenceresi {
  AdwDialog parent_instance;
  // Owned through a raw pointer because GObject allocates the instance and runs no C++ constructor
  // or destructor on it: init creates it, finalize deletes it.
  Durum* d;
};

G_DEFINE_FINAL_TYPE(YazPenceresi, yaz_penceresi, ADW_TYPE_DIALOG)

static void yaz_penceresi_dispose(GObject* o) {
  auto* p = VARDELIN_YAZ_PENCERESI(o);
  // Going with its window (its close button, the application quitting): what
  // is written is kept.
  if (!p->d->kapali) {
    // Runs before the parent's dispose, while the fields can still be read. Dispose may run more
    // than once, and the flag keeps a second run from saving emptied fields.
    vardelin::yaz::taslak_kaydet(p);
    p->d->kapali = true;  // its widgets go now
  }
  G_OBJECT_CLASS(yaz_penceresi_parent_class)->dispose(o);
}

static void yaz_penceresi_finalize(GObject* o) {
  // Comes before the delete, since the draft's path is part of the state freed on the next line.
  vardelin::yaz::taslak_birak(VARDELIN_YAZ_PENCERESI(o));
  delete VARDELIN_YAZ_PENCERESI(o)->d;
  G_OBJECT_CLASS(yaz_penceresi_parent_class)->finalize(o);
}

static void yaz_penceresi_class_init(YazPenceresiClass* k) {
  G_OBJECT_CLASS(k)->dispose = yaz_penceresi_dispose;
  G_OBJECT_CLASS(k)->finalize = yaz_penceresi_finalize;
}

static void yaz_penceresi_init(YazPenceresi* p) { p->d = new Durum; }

namespace vardelin::yaz {
namespace {

constexpr const char* EK_SIMGESI = "mail-attachment-symbolic";

// The list box holds the row, so the returned pointer is borrowed and lasts as long as the
// dialog's widgets do.
AdwEntryRow* satir(GtkWidget* liste, const char* baslik, const std::string& metin) {
  auto* s = ADW_ENTRY_ROW(adw_entry_row_new());
  adw_preferences_row_set_title(ADW_PREFERENCES_ROW(s), baslik);
  gtk_editable_set_text(GTK_EDITABLE(s), metin.c_str());
  gtk_list_box_append(GTK_LIST_BOX(liste), GTK_WIDGET(s));
  return s;
}

// Copies the text, as the pointer GTK returns belongs to the row and changes with the next edit.
std::string yazi(AdwEntryRow* s) { return gtk_editable_get_text(GTK_EDITABLE(s)); }

// Closes by force. `taslak_kalsin`: the message was not finished (the session
// ended), so its draft is saved now; otherwise it is gone.
void kapat(YazPenceresi* p, bool taslak_kalsin = false) {
  // A repeated call does nothing at all, not even to the draft. A send that succeeds after the
  // dialog has closed therefore removes the draft itself.
  if (p->d->kapali) return;
  if (taslak_kalsin)
    taslak_kaydet(p);
  else
    taslak_at(p);
  // Set before the forced close: that may lead to dispose, which would otherwise save again the
  // draft just thrown away.
  p->d->kapali = true;
  adw_dialog_force_close(ADW_DIALOG(p));
}

// Undoes what `gonder_` did to the button and the bar. Both outcomes of a send call it first, so
// the dialog is usable again if it stays open.
void hazir(YazPenceresi* p) {
  Durum& d = *p->d;
  gtk_widget_set_sensitive(GTK_WIDGET(d.gonder), TRUE);
  gtk_button_set_label(d.gonder, std::string(DUGME_HAZIR).c_str());
  // The bar goes: a keyboard user who stopped the send lands on "Gönder".
  GtkWidget* odak = adw_dialog_get_focus(ADW_DIALOG(p));
  // Looked at before the bar is hidden, because hiding it moves the focus. With no bar shown (a
  // send without attachments) the focus is left where the user put it.
  if (gtk_widget_get_visible(GTK_WIDGET(d.ilerleme)) && (!odak || gtk_widget_is_ancestor(odak, GTK_WIDGET(d.ilerleme))))
    adw_dialog_set_focus(ADW_DIALOG(p), GTK_WIDGET(d.gonder));
  gtk_widget_set_visible(GTK_WIDGET(d.ilerleme), FALSE);
  d.takip.reset();
}

// A send with attachments shows how much of the request is written, and
// can be stopped until all of it is.
void ilerleme_baslat(Durum& d) {
  // A new object for each send, so a stop asked of an earlier one cannot reach this one.
  d.takip = std::make_shared<api::Takip>();
  widgets::aktarim_cubugu_goster(d.ilerleme, 0, 0);
  // The bar is reused: an earlier send may have left its stop button unusable, so it is shown and
  // enabled again.
  gtk_widget_set_visible(GTK_WIDGET(widgets::aktarim_cubugu_vazgec(d.ilerleme)), TRUE);
  gtk_widget_set_sensitive(GTK_WIDGET(widgets::aktarim_cubugu_vazgec(d.ilerleme)), TRUE);
  gtk_widget_set_visible(GTK_WIDGET(d.ilerleme), TRUE);
}

void ilerleme_goster(Durum& d, const api::Ilerleme& i) {
  widgets::aktarim_cubugu_goster(d.ilerleme, i.gonderilen, i.gonderilecek);
  // A total of 0 is not taken as finished. With 0 of 0 or 500 of 1000 written the send can still
  // be stopped; at 1000 of 1000 it no longer can.
  if (i.gonderilecek > 0 && i.gonderilen >= i.gonderilecek) widgets::aktarim_cubugu_durdurulamaz(d.ilerleme);
}

// Called by GTK when the file chooser ends; `veri` is a heap weak reference.
void secildi(GObject* kaynak, GAsyncResult* sonuc, gpointer veri) noexcept {
  // Takes over the reference that `_ek_sec` allocated, so it is freed on each way out, cancelling
  // included. An exception must not leave this function, as its caller is C code.
  std::unique_ptr<gobj::ZayifRef<YazPenceresi>> zayif(static_cast<gobj::ZayifRef<YazPenceresi>*>(veri));
  try {
    GListModel* dosyalar = gtk_file_dialog_open_multiple_finish(GTK_FILE_DIALOG(kaynak), sonuc, nullptr);
    if (!dosyalar) return;  // cancelled or failed: nothing to say
    auto liste = gobj::Ref<GListModel>::al(dosyalar);
    // The dialog may have gone while the chooser was open; the weak reference then gives null and
    // the choice is dropped.
    if (auto p = zayif->al()) _secilenleri_ekle(p.get(), liste.get());
  } catch (...) {
    gobj::kacan_hata();
  }
}

}  // namespace

YazPenceresi* yaz_penceresi_yeni(std::shared_ptr<api::Api> api, const metin::Taslak& taslak, std::string gonderen_adi,
                                 GonderildiFn on_sent, OturumFn oturum_mu) {
  auto* p = static_cast<YazPenceresi*>(g_object_new(VARDELIN_TYPE_YAZ_PENCERESI, nullptr));
  Durum& d = *p->d;
  d.api = std::move(api);
  d.yanit_kimligi = taslak.yanit_kimligi;
  d.gonderen_adi = std::move(gonderen_adi);
  d.on_sent = std::move(on_sent);
  d.oturum_mu = std::move(oturum_mu);

  adw_dialog_set_title(ADW_DIALOG(p), "Yeni ileti");
  adw_dialog_set_content_width(ADW_DIALOG(p), 720);
  adw_dialog_set_content_height(ADW_DIALOG(p), 680);
  // With this off, the close button and Escape emit "close-attempt" instead of closing. Only a
  // forced close gets through, which is what `kapat` uses.
  adw_dialog_set_can_close(ADW_DIALOG(p), FALSE);
  gobj::baglan(p, "close-attempt", [p](AdwDialog*) { _kapat_sor(p); });
  gobj::baglan(p, "closed", [p](AdwDialog*) { p->d->kapali = true; });

  GtkWidget* ust = adw_header_bar_new();
  GtkWidget* ekle = gtk_button_new_from_icon_name(EK_SIMGESI);
  gtk_widget_set_tooltip_text(ekle, "Dosya ekle");
  gobj::baglan(ekle, "clicked", [p](GtkButton*) { _ek_sec(p); });
  adw_header_bar_pack_start(ADW_HEADER_BAR(ust), ekle);
  d.gonder = GTK_BUTTON(gtk_button_new_with_label(std::string(DUGME_HAZIR).c_str()));
  gtk_widget_add_css_class(GTK_WIDGET(d.gonder), "suggested-action");
  gobj::baglan(d.gonder, "clicked", [p](GtkButton*) { gonder_(p); });
  adw_header_bar_pack_end(ADW_HEADER_BAR(ust), GTK_WIDGET(d.gonder));

  d.banner = ADW_BANNER(adw_banner_new(""));
  // Errors carry the service's own text: shown as written, never as markup.
  adw_banner_set_use_markup(d.banner, FALSE);
  adw_banner_set_revealed(d.banner, FALSE);
  d.ilerleme = widgets::aktarim_cubugu_yeni("Gönderiliyor");
  gtk_widget_set_visible(GTK_WIDGET(d.ilerleme), FALSE);
  gobj::baglan(widgets::aktarim_cubugu_vazgec(d.ilerleme), "clicked", [p](GtkButton*) {
    // Null unless a send with attachments is running. This only asks for the stop; the dialog is
    // made ready again by the send's own callbacks.
    if (p->d->takip) p->d->takip->durdur();
  });

  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  gtk_widget_set_margin_top(kutu, 12);
  gtk_widget_set_margin_bottom(kutu, 16);
  gtk_widget_set_margin_start(kutu, 16);
  gtk_widget_set_margin_end(kutu, 16);

  GtkWidget* liste = gtk_list_box_new();
  gtk_widget_add_css_class(liste, "boxed-list");
  gtk_list_box_set_selection_mode(GTK_LIST_BOX(liste), GTK_SELECTION_NONE);
  d.kime = satir(liste, "Kime", taslak.kime);
  adw_entry_row_set_input_purpose(d.kime, GTK_INPUT_PURPOSE_EMAIL);
  d.bilgi_gizli = GTK_BUTTON(gtk_button_new_with_label("Bilgi/Gizli"));
  gtk_widget_add_css_class(GTK_WIDGET(d.bilgi_gizli), "flat");
  gtk_widget_set_valign(GTK_WIDGET(d.bilgi_gizli), GTK_ALIGN_CENTER);
  adw_entry_row_add_suffix(d.kime, GTK_WIDGET(d.bilgi_gizli));
  d.cc = satir(liste, "Bilgi (Cc)", taslak.cc);
  // A copy row shows at once only if the draft fills it. A draft with Cc but no Bcc shows Cc, and
  // the button still brings out Bcc.
  gtk_widget_set_visible(GTK_WIDGET(d.cc), !taslak.cc.empty());
  d.bcc = satir(liste, "Gizli bilgi (Bcc)", taslak.bcc);
  gtk_widget_set_visible(GTK_WIDGET(d.bcc), !taslak.bcc.empty());
  d.konu = satir(liste, "Konu", taslak.konu);
  for (AdwEntryRow* alici : {d.kime, d.cc, d.bcc}) tamamlama_bagla(alici);
  gobj::baglan(d.bilgi_gizli, "clicked", [p](GtkButton* b) {
    gtk_widget_set_visible(GTK_WIDGET(p->d->cc), TRUE);
    gtk_widget_set_visible(GTK_WIDGET(p->d->bcc), TRUE);
    gtk_widget_set_visible(GTK_WIDGET(b), FALSE);
  });
  gtk_box_append(GTK_BOX(kutu), liste);

  d.govde = yazim_gorunumu_yeni();
  gtk_text_view_set_wrap_mode(d.govde, GTK_WRAP_WORD_CHAR);
  gtk_accessible_update_property(GTK_ACCESSIBLE(d.govde), GTK_ACCESSIBLE_PROPERTY_LABEL, "İleti metni", -1);
  gtk_text_view_set_top_margin(d.govde, 12);
  gtk_text_view_set_bottom_margin(d.govde, 12);
  gtk_text_view_set_left_margin(d.govde, 12);
  gtk_text_view_set_right_margin(d.govde, 12);
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(d.govde);
  // A quoted message may hold a huge paragraph or run: it goes in with the
  // hidden line ends that keep its layout short.
  GtkTextIter son;
  gtk_text_buffer_get_end_iter(tampon, &son);
  widgets::duz_metin_ekle(tampon, &son, taslak.govde);
  // A reply's text starts with blank lines for the answer: the cursor goes
  // before them, not after the quotation.
  GtkTextIter bas;
  gtk_text_buffer_get_start_iter(tampon, &bas);
  gtk_text_buffer_place_cursor(tampon, &bas);
  // Bound after the draft's text is in, so the quoted text is there when checking starts. The view
  // has to be the one `yazim_gorunumu_yeni` made.
  yazim_bagla(d.govde);
  GtkWidget* govde_kaydirma = gtk_scrolled_window_new();
  gtk_widget_add_css_class(govde_kaydirma, "card");
  gtk_widget_set_vexpand(govde_kaydirma, TRUE);
  gtk_widget_set_size_request(govde_kaydirma, -1, 280);
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(govde_kaydirma), GTK_WIDGET(d.govde));
  gtk_box_append(GTK_BOX(kutu), govde_kaydirma);

  // The strip reports its refusals in this dialog's banner, and a change in the attachments counts
  // as a change of the draft.
  d.seridi = ek_seridi_yeni([p](std::string_view m) { _hata(p, m); }, [p] { taslak_degisti(p); });
  gtk_box_append(GTK_BOX(kutu), GTK_WIDGET(d.seridi));
  dosya_alicilari_kur(GTK_WIDGET(p), d.seridi);

  GtkWidget* kaydirma = gtk_scrolled_window_new();
  // The form never scrolls sideways, and scrolls down only when the window is too low for it. The
  // body has its own scroller with a minimum height of 280, so long text moves inside it.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(kaydirma), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(kaydirma), kutu);

  GtkWidget* gorunum = adw_toolbar_view_new();
  adw_toolbar_view_add_top_bar(ADW_TOOLBAR_VIEW(gorunum), ust);
  adw_toolbar_view_add_top_bar(ADW_TOOLBAR_VIEW(gorunum), GTK_WIDGET(d.banner));
  adw_toolbar_view_add_top_bar(ADW_TOOLBAR_VIEW(gorunum), GTK_WIDGET(d.ilerleme));
  adw_toolbar_view_set_content(ADW_TOOLBAR_VIEW(gorunum), kaydirma);
  adw_dialog_set_child(ADW_DIALOG(p), gorunum);

  gonder_tusu_kur(p);
  // Without a recipient the user starts at "Kime"; a reply, which has one, starts in the body.
  adw_dialog_set_focus(ADW_DIALOG(p), taslak.kime.empty() ? GTK_WIDGET(d.kime) : GTK_WIDGET(d.govde));
  return p;
}

// The returned pointer is borrowed: once presented, the dialog lives until it closes, and a caller
// keeping it longer needs a reference of its own.
YazPenceresi* yaz_penceresi_ac(AnaPencere* win, std::shared_ptr<api::Api> api, const metin::Taslak& taslak,
                               std::string gonderen_adi, GonderildiFn on_sent, OturumFn oturum_mu) {
  YazPenceresi* p =
      yaz_penceresi_yeni(std::move(api), taslak, std::move(gonderen_adi), std::move(on_sent), std::move(oturum_mu));
  adw_dialog_present(ADW_DIALOG(p), GTK_WIDGET(win));
  return p;
}

void _hata(YazPenceresi* p, std::string_view metin) {
  // The banner needs a null-terminated string, which a `string_view` does not promise.
  const std::string m(metin);
  adw_banner_set_title(p->d->banner, m.c_str());
  adw_banner_set_revealed(p->d->banner, !m.empty());
}

// The buffer may hold the hidden line ends that `duz_metin_ekle` put in, so its text is not read
// straight from GTK.
std::string _metin(YazPenceresi* p) { return widgets::gorunen_metin(gtk_text_view_get_buffer(p->d->govde)); }

void _ek_sec(YazPenceresi* p) {
  auto secici = gobj::Ref<GtkFileDialog>::al(gtk_file_dialog_new());
  gtk_file_dialog_set_title(secici.get(), "Eklenecek dosyaları seç");
  GtkRoot* kok = gtk_widget_get_root(GTK_WIDGET(p));
  // The chooser answers after this function has returned, so the weak reference goes on the heap
  // and `secildi` frees it. Being weak, it does not keep a closed dialog alive.
  gtk_file_dialog_open_multiple(secici.get(), GTK_IS_WINDOW(kok) ? GTK_WINDOW(kok) : nullptr, nullptr, secildi,
                                new gobj::ZayifRef<YazPenceresi>(p));
}

void _secilenleri_ekle(YazPenceresi* p, GListModel* dosyalar) { dosyalari_ekle(p->d->seridi, dosyalar); }

bool _ek_ekle(YazPenceresi* p, const std::filesystem::path& yol) { return ekle(p->d->seridi, yol); }

// The fields are read once, so what is checked is what is sent, even if the user types on during
// the send. The body is kept untrimmed.
void gonder_(YazPenceresi* p) {
  Durum& d = *p->d;
  std::string kime = metin::kirp(yazi(d.kime));
  std::string konu = metin::kirp(yazi(d.konu));
  std::string govde = _metin(p);
  std::string cc = metin::kirp(yazi(d.cc));
  std::string bcc = metin::kirp(yazi(d.bcc));

  // The entries refer to the local strings, so the loop must finish before those are moved into
  // the send. The first field that fails ends the attempt. Only "Kime" must hold an address.
  const struct {
    const std::string& deger;
    const char* ad;
    bool gerekli;
  } alanlar[] = {{kime, "Kime", true}, {cc, "Bilgi", false}, {bcc, "Gizli bilgi", false}};
  for (const auto& a : alanlar) {
    const auto denetim = metin::adresler_gecerli(a.deger);
    const std::string ad = std::string("“") + a.ad + "”";
    // Tested before general validity, so this more exact message wins when both apply.
    if (denetim.gorunmez) {
      // The field reads otherwise than it would be sent: said as such, as
      // the user sees nothing wrong in it.
      _hata(
          p,
          ad + " alanındaki bir adreste görünmeyen ya da yazı yönünü değiştiren bir karakter var; adresi yeniden yaz.");
      return;
    }
    if (!denetim.gecerli || (a.gerekli && denetim.parcalar.empty())) {
      _hata(p, ad + " alanındaki e-posta adreslerini kontrol et.");
      return;
    }
  }
  // One of the two is enough: a subject with an empty body goes out, and so does a body without a
  // subject.
  if (konu.empty() && metin::kirp_gorunum(govde).empty()) {
    _hata(p, "Konu ya da ileti metni yaz.");
    return;
  }

  // Offline the message goes to the outbox at once.
  if (d.cevrimdisi && d.giden_koy && d.cevrimdisi() && d.giden_koy(_alanlar(p))) {
    kapat(p);
    return;
  }

  // Keeps a second click from sending the message twice; `hazir` enables the button again.
  gtk_widget_set_sensitive(GTK_WIDGET(d.gonder), FALSE);
  gtk_button_set_label(d.gonder, std::string(DUGME_GONDERILIYOR).c_str());

  // The callbacks hold the dialog itself: a send that is still running keeps
  // its state alive after the dialog has closed, and still reports.
  auto guclu = gobj::Ref<YazPenceresi>::paylas(p);
  // Without attachments `takip` stays null, and the send runs with no bar and no stop.
  if (!ekler(d.seridi).empty()) ilerleme_baslat(d);
  gobj::ZayifRef<YazPenceresi> zayif(p);
  // Built as a statement of its own because the call below moves these strings away, and C++ does
  // not fix the order in which arguments are evaluated.
  Json alicilar{{"to", kime}, {"cc", cc}, {"bcc", bcc}};
  api::run_async(
      d.takip,
      [zayif](const api::Ilerleme& i) {
        if (auto gp = zayif.al(); gp && !gp->d->kapali) ilerleme_goster(*gp->d, i);
      },
      [a = d.api, kime = std::move(kime), konu = std::move(konu), govde = std::move(govde), cc = std::move(cc),
       bcc = std::move(bcc), ek_listesi = ekler(d.seridi), yanit_kimligi = d.yanit_kimligi,
       gonderen_adi = d.gonderen_adi, takip = d.takip] {
        return a->gonder(kime, konu, govde, cc, bcc, ek_listesi, yanit_kimligi, gonderen_adi, takip.get());
      },
      [guclu, alicilar = std::move(alicilar)](Json) {
        // Stays valid after `kapat`, because `guclu` holds the dialog until the callback is
        // destroyed.
        Durum& gd = *guclu->d;
        hazir(guclu.get());
        taslak_at(guclu.get());  // also when the dialog has closed meanwhile
        kapat(guclu.get());
        if (gd.gonderilen) gd.gonderilen(alicilar);
        if (gd.on_sent) gd.on_sent();
      },
      [guclu](const api::Hata& h) {
        Durum& gd = *guclu->d;
        hazir(guclu.get());
        // Asked first, so a failure that ends the session neither reaches the outbox nor the
        // banner. The dialog closes with its draft saved, not thrown away.
        if (gd.oturum_mu && gd.oturum_mu(h)) {
          kapat(guclu.get(), true);
          return;
        }
        // The service cannot have it: it waits in the outbox, as written
        // now (what was typed during the attempt included).
        if (api::giden_kutusuna(h) && !gd.kapali && gd.giden_koy && gd.giden_koy(_alanlar(guclu.get()))) {
          kapat(guclu.get());
          return;
        }
        _hata(guclu.get(), gonderim_hatasi(h));
      });
}

// `gonder_` calls these at the time of a send, so bind them before the user can send. Without
// `cevrimdisi`, `giden_koy` still serves sends that fail.
void giden_kutusu_bagla(YazPenceresi* p, CevrimdisiFn cevrimdisi, GidenKoyFn koy) {
  p->d->cevrimdisi = std::move(cevrimdisi);
  p->d->giden_koy = std::move(koy);
}

// Takes a snapshot, so it must come after the outside values are in the fields. An edit that is
// undone makes them equal again, and closing then asks nothing.
void disaridan_dolduruldu(YazPenceresi* p) { p->d->disaridan = _alanlar(p); }

void _kapat_sor(YazPenceresi* p) {
  Durum& d = *p->d;
  if (d.disaridan && *d.disaridan == _alanlar(p)) {
    kapat(p);
    return;
  }
  // Recipients do not count as written work: a message with only "Kime" filled closes unasked,
  // while a single attachment brings up the question.
  if (metin::kirp(yazi(d.konu)).empty() && metin::kirp_gorunum(_metin(p)).empty() && ekler(d.seridi).empty()) {
    kapat(p);
    return;
  }
  AdwDialog* soru = widgets::yikici_soru("İleti silinsin mi?", "Yazdığın ileti gönderilmeden kapanacak.",
                                         "Yazmaya devam et", "Sil ve kapat");
  gobj::baglan(
      soru, "response",
      [p](AdwAlertDialog*, const char* yanit) {
        // Any other answer leaves the dialog and its draft as they are.
        if (std::string_view(yanit) == widgets::SORU_EVET) kapat(p);
      },
      p);
  adw_dialog_present(soru, GTK_WIDGET(p));
}

Parcalar parcalar(YazPenceresi* p) {
  const Durum& d = *p->d;
  // Filled by position, so the order must follow the members of `Parcalar`. The first four share a
  // type, and the compiler would not notice two of them swapped.
  return {d.kime, d.cc, d.bcc, d.konu, d.bilgi_gizli, d.govde, kutu(d.seridi), d.gonder, d.banner, d.ilerleme};
}

// Refers to the strip's own list, not a copy, so take a copy to keep the paths beyond the dialog
// or a later change.
const std::vector<std::filesystem::path>& ekler(YazPenceresi* p) { return ekler(p->d->seridi); }

void gonderilince(YazPenceresi* p, GonderilenFn fn) { p->d->gonderilen = std::move(fn); }

void kisiler_ver(YazPenceresi* p, std::shared_ptr<const metin::KisiDizini> dizin) {
  for (AdwEntryRow* alici : {p->d->kime, p->d->cc, p->d->bcc}) tamamlama_kisileri(alici, dizin);
}

// The instance struct is defined only in this source file, so the other files of the dialog reach
// its state through here.
YazDurum& durum(YazPenceresi* p) { return *p->d; }

// Reads the state, so the object must still exist; a caller asking after the close needs a
// reference to it.
bool kapali(YazPenceresi* p) { return p->d->kapali; }

}  // namespace vardelin::yaz
