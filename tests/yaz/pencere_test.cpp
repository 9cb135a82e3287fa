// The compose dialog on Xvfb, sending to the stand-in service: the checks of
// the fields, what goes out, the attachment limit, choosing files in GTK's
// own file chooser, closing, and results that arrive after the dialog has
// closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/ortak/oturum_ortam.hpp"
#include "tests/yaz/x_girdi.hpp"
#include "tools/sunucu/yardimci.hpp"
#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/klasorler.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/widgets/aktarim_cubugu.hpp"
#include "vardelin_masaustu/yaz/gonderim.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

namespace vardelin::test {
namespace {

namespace fs = std::filesystem;

// GTK's in-process file chooser instead of the desktop portal; set before
// GTK starts.
const bool PORTALSIZ = g_setenv("GDK_DEBUG", "no-portals", TRUE);

class YazTesti : public OturumTesti {
 protected:
  void SetUp() override {
    OturumTesti::SetUp();
    api_ = std::make_shared<api::Api>(sunucu_->adres(), sunucu_->yenileme_tokeni(DEMO));
    // The access token is fetched now, so that a scripted answer meets the send.
    api_->yenile();
    klasor_ = fs::path(g_get_home_dir()) / "ekler";
    fs::create_directories(klasor_);
  }

  void TearDown() override {
    if (p_ && !yaz::kapali(p_.get())) adw_dialog_force_close(ADW_DIALOG(p_.get()));
    p_ = {};
    OturumTesti::TearDown();
  }

  // Opens the dialog over the window; sends and session checks are counted.
  YazPenceresi* ac(const metin::Taslak& t = {}, const std::string& gonderen_adi = "") {
    if (p_ && !yaz::kapali(p_.get())) adw_dialog_force_close(ADW_DIALOG(p_.get()));
    gonderildi_ = 0;
    oturum_sorulan_.clear();
    p_ = gobj::Ref<YazPenceresi>::paylas(yaz::yaz_penceresi_ac(
        pencere(), api_, t, gonderen_adi, [this] { ++gonderildi_; },
        [this](const api::Hata& h) {
          oturum_sorulan_.push_back(h.status);
          return h.oturum_bitti();
        }));
    return p_.get();
  }

  yaz::Parcalar parca() { return yaz::parcalar(p_.get()); }

  std::string afis() {
    AdwBanner* b = parca().banner;
    return adw_banner_get_revealed(b) ? adw_banner_get_title(b) : "";
  }

  void govde_yaz(const char* metin) { gtk_text_buffer_set_text(gtk_text_view_get_buffer(parca().govde), metin, -1); }

  // The body of the n-th send request (from 0) once it has arrived.
  Json gonderi(std::size_t n = 0) {
    if (!bekle_ki([&] { return istekler("/mail/send").size() > n; }, 15000)) return nullptr;
    return Json::parse(istekler("/mail/send")[n].govde);
  }

  fs::path dosya(const fs::path& ad, std::uintmax_t boyut) {
    const fs::path yol = klasor_ / ad;
    fs::create_directories(yol.parent_path());
    std::ofstream(yol).close();
    fs::resize_file(yol, boyut);  // sparse: nothing is written
    return yol;
  }

  // The texts of the attachment cards, in their order.
  std::vector<std::string> kartlar() {
    std::vector<std::string> v;
    for (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(parca().ek_kutu)); c; c = gtk_widget_get_next_sibling(c))
      v.push_back(gtk_label_get_text(GTK_LABEL(bul(c, GTK_TYPE_LABEL))));
    return v;
  }

  // The question before closing, once the dialog has asked it.
  AdwAlertDialog* soru() {
    AdwDialog* d = adw_application_window_get_visible_dialog(ADW_APPLICATION_WINDOW(pencere()));
    return d && ADW_IS_ALERT_DIALOG(d) ? ADW_ALERT_DIALOG(d) : nullptr;
  }

  // Clicks the response button with this label, as the user does.
  static bool yanitla(AdwAlertDialog* s, const char* etiket) {
    GtkWidget* d = dugme_bul(GTK_WIDGET(s), etiket);
    if (!d) return false;
    g_signal_emit_by_name(d, "clicked");
    return true;
  }

  std::shared_ptr<api::Api> api_;
  gobj::Ref<YazPenceresi> p_;
  fs::path klasor_;
  int gonderildi_ = 0;
  std::vector<int> oturum_sorulan_;
};

TEST_F(YazTesti, AlanlarTasliktanDolar) {
  ac({"ayse@ornek.com", "ali@ornek.com", "Ynt: Toplantı", "\n\nalıntı", "<abc@ornek.com>"});
  auto p = parca();
  EXPECT_STREQ(adw_dialog_get_title(ADW_DIALOG(p_.get())), "Yeni ileti");
  EXPECT_EQ(yaz::_metin(p_.get()), "\n\nalıntı");
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(p.konu)), "Ynt: Toplantı");
  // Prefilled copies show their row; the button still reveals the blind copies.
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(p.cc)));
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(p.bcc)));
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(p.bilgi_gizli)));
  g_signal_emit_by_name(p.bilgi_gizli, "clicked");
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(p.bcc)));
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(p.bilgi_gizli)));
  // With a recipient the text has the focus, its cursor at the very start.
  ASSERT_TRUE(bekle_ki([&] { return gtk_root_get_focus(GTK_ROOT(pencere())) == GTK_WIDGET(p.govde); }));
  GtkTextBuffer* tampon = gtk_text_view_get_buffer(p.govde);
  GtkTextIter imlec;
  gtk_text_buffer_get_iter_at_mark(tampon, &imlec, gtk_text_buffer_get_insert(tampon));
  EXPECT_EQ(gtk_text_iter_get_offset(&imlec), 0);

  ac();
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(parca().cc)));
  ASSERT_TRUE(bekle_ki([&] { return odakta(parca().kime); }));
}

struct GonderiDurumu {
  const char* ad;
  const char* kime;
  const char* cc;
  const char* bcc;
  const char* konu;
  const char* govde;
  const char* afis;  // the refusal; nullptr: sent with the members below
  const char* giden_kime;
  const char* giden_cc;
  const char* giden_konu;
};

void PrintTo(const GonderiDurumu& d, std::ostream* os) { *os << d.ad; }

const GonderiDurumu GONDERI_DURUMLARI[] = {
    {"bos_kime", "", "", "", "Konu", "", "“Kime” alanındaki e-posta adreslerini kontrol et."},
    {"yalniz_ayiricilar", ", ;", "", "", "Konu", "", "“Kime” alanındaki e-posta adreslerini kontrol et."},
    {"kotu_kime", "a@b", "", "", "Konu", "", "“Kime” alanındaki e-posta adreslerini kontrol et."},
    {"virgullu_ad", "\"Demir, Can\" <can@ornek.com>", "", "", "Konu", "",
     "“Kime” alanındaki e-posta adreslerini kontrol et."},
    {"kotu_cc", "a@b.c", "x@y", "", "Konu", "", "“Bilgi” alanındaki e-posta adreslerini kontrol et."},
    {"kotu_bcc", "a@b.c", "", "x y@z.w", "Konu", "", "“Gizli bilgi” alanındaki e-posta adreslerini kontrol et."},
    {"kime_once", "a@b", "x@y", "", "", "", "“Kime” alanındaki e-posta adreslerini kontrol et."},
    // A field that reads otherwise than it would be sent: a name that
    // reverses the address after it, an invisible character in an address.
    {"yon_denetimli_ad", "Ali Yılmaz \u202E <rt.moc.aknab@ila.ev>", "", "", "Konu", "",
     "“Kime” alanındaki bir adreste görünmeyen ya da yazı yönünü değiştiren bir karakter var; adresi yeniden yaz."},
    {"gorunmez_cc", "a@b.c", "x@ornek\u200B.com", "", "Konu", "",
     "“Bilgi” alanındaki bir adreste görünmeyen ya da yazı yönünü değiştiren bir karakter var; adresi yeniden yaz."},
    {"bos_ileti", "a@b.c", "", "", "  ", " \n\n\t", "Konu ya da ileti metni yaz."},
    // Sent as typed: names and separators stay, only the ends are trimmed.
    {"yazildigi_gibi", "  Ali <a@b.c>; d@e.f ", ", ;", "", " Selam ", "", nullptr, "Ali <a@b.c>; d@e.f", ", ;",
     "Selam"},
    {"bosluk_konu", "a@b.c", "", "", "   ", "\n\nmetin\n", nullptr, "a@b.c", "", ""},
};

class Gonderi : public YazTesti, public ::testing::WithParamInterface<GonderiDurumu> {};

TEST_P(Gonderi, DenetimVeGidenAlanlar) {
  const auto& d = GetParam();
  YazPenceresi* p = ac({}, "Ayşe");
  auto s = parca();
  yaz(s.kime, d.kime);
  yaz(s.cc, d.cc);
  yaz(s.bcc, d.bcc);  // hidden rows are checked too
  yaz(s.konu, d.konu);
  govde_yaz(d.govde);
  yaz::gonder_(p);
  if (d.afis) {
    EXPECT_EQ(afis(), d.afis);
    EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(s.gonder)));
    ASSERT_TRUE(arkaplan_bosalsin());  // a send it started would be recorded by now
    EXPECT_TRUE(istekler("/mail/send").empty());
    return;
  }
  EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(s.gonder)));
  EXPECT_STREQ(gtk_button_get_label(s.gonder), "Gönderiliyor…");
  const Json g = gonderi();
  EXPECT_EQ(g.value("to", ""), d.giden_kime);
  EXPECT_EQ(g.value("cc", ""), d.giden_cc);
  EXPECT_EQ(g.value("subject", "?"), d.giden_konu);
  EXPECT_EQ(g.value("body", "?"), d.govde);  // not trimmed
  EXPECT_EQ(g.value("from_name", ""), "Ayşe");
  ASSERT_TRUE(bekle_ki([&] { return gonderildi_ == 1; }));
  EXPECT_TRUE(yaz::kapali(p));
}

INSTANTIATE_TEST_SUITE_P(Durumlar, Gonderi, ::testing::ValuesIn(GONDERI_DURUMLARI),
                         [](const auto& bilgi) { return std::string(bilgi.param.ad); });

TEST_F(YazTesti, YanitKimligiVeEklerGider) {
  YazPenceresi* p = ac({"a@b.c", "", "Ynt: x", "\n\n> y", "<abc@ornek.com>"});
  ASSERT_TRUE(yaz::_ek_ekle(p, dosya("bir.txt", 3)));
  yaz::gonder_(p);
  // Attached while the send runs: not part of it.
  ASSERT_TRUE(yaz::_ek_ekle(p, dosya("iki.txt", 4)));
  const Json g = gonderi();
  EXPECT_EQ(g.value("in_reply_to", ""), "<abc@ornek.com>");
  ASSERT_EQ(g["attachments"].size(), 1u);
  EXPECT_EQ(g["attachments"][0].value("filename", ""), "bir.txt");
  ASSERT_TRUE(bekle_ki([&] { return gonderildi_ == 1; }));
}

TEST_F(YazTesti, BasarisizGonderimAlanlariKorur) {
  YazPenceresi* p = ac({"a@b.c", "", "Konu", "metin", ""});
  sunucu_->cevap(500, R"({"detail": "Sunucu yorgun"})");
  yaz::gonder_(p);
  ASSERT_TRUE(bekle_ki([&] { return !oturum_sorulan_.empty(); }));
  EXPECT_EQ(oturum_sorulan_, std::vector<int>{500});
  EXPECT_FALSE(afis().empty());
  EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(parca().gonder)));
  EXPECT_STREQ(gtk_button_get_label(parca().gonder), "Gönder");
  EXPECT_FALSE(yaz::kapali(p));
  EXPECT_EQ(gonderildi_, 0);
  EXPECT_EQ(yaz::_metin(p), "metin");

  // An attachment that vanished before the send fails it on the worker,
  // with a text of its own, and nothing is sent.
  const fs::path yol = dosya("gidecek.txt", 5);
  ASSERT_TRUE(yaz::_ek_ekle(p, yol));
  fs::remove(yol);
  const std::size_t once = istekler("/mail/send").size();
  yaz::gonder_(p);
  ASSERT_TRUE(bekle_ki([&] { return oturum_sorulan_.size() == 2; }));
  EXPECT_NE(afis().find("gidecek.txt"), std::string::npos) << afis();
  EXPECT_EQ(istekler("/mail/send").size(), once);
  EXPECT_FALSE(yaz::kapali(p));
}

TEST_F(YazTesti, OturumBitinceSormadanKapanir) {
  YazPenceresi* p = ac({"a@b.c", "", "Konu", "metin", ""});
  sunucu_->yetkisiz(2);  // the send and its resend after a refresh
  yaz::gonder_(p);
  ASSERT_TRUE(bekle_ki([&] { return yaz::kapali(p); }));
  EXPECT_EQ(oturum_sorulan_, std::vector<int>{401});
  EXPECT_EQ(soru(), nullptr);
  EXPECT_EQ(gonderildi_, 0);
}

TEST_F(YazTesti, KapandiktanSonraGelenSonuc) {
  YazPenceresi* p = ac({"a@b.c", "", "Konu", "metin", ""});
  yaz::gonder_(p);
  // Closed while sending: the question, then "Sil ve kapat".
  adw_dialog_close(ADW_DIALOG(p));
  ASSERT_NE(soru(), nullptr);
  ASSERT_TRUE(yanitla(soru(), "Sil ve kapat"));
  EXPECT_TRUE(yaz::kapali(p));
  p_ = {};  // only the send holds the dialog now
  ASSERT_TRUE(bekle_ki([&] { return gonderildi_ == 1; }));
  EXPECT_EQ(istekler("/mail/send").size(), 1u);
}

TEST_F(YazTesti, KapatmadanOnceSorar) {
  // Recipients alone do not count: it closes at once.
  YazPenceresi* p = ac({"a@b.c", "c@d.e", "", "", ""});
  adw_dialog_close(ADW_DIALOG(p));
  EXPECT_TRUE(yaz::kapali(p));
  EXPECT_EQ(soru(), nullptr);

  // A reply left untouched has a body: it asks; "Yazmaya devam et" keeps it.
  p = ac({"a@b.c", "", "", "\n\n> alıntı", ""});
  adw_dialog_close(ADW_DIALOG(p));
  AdwAlertDialog* s = soru();
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(adw_alert_dialog_get_heading(s), "İleti silinsin mi?");
  EXPECT_STREQ(adw_alert_dialog_get_close_response(s), "vazgec");
  ASSERT_TRUE(yanitla(s, "Yazmaya devam et"));
  EXPECT_FALSE(yaz::kapali(p));
  EXPECT_EQ(yaz::_metin(p), "\n\n> alıntı");
  ASSERT_TRUE(bekle_ki([&] { return soru() == nullptr; }));

  // An attachment alone counts too.
  p = ac();
  ASSERT_TRUE(yaz::_ek_ekle(p, dosya("ek.txt", 1)));
  adw_dialog_close(ADW_DIALOG(p));
  ASSERT_NE(soru(), nullptr);
  ASSERT_TRUE(yanitla(soru(), "Sil ve kapat"));
  EXPECT_TRUE(yaz::kapali(p));
}

// Escape asks; Enter, pressed on reflex, then answers the safe way: the
// message and its text stay.
TEST_F(YazTesti, EscapeSonraEnterYaziyiSilmez) {
  YazPenceresi* p = ac({"a@b.c", "", "", "", ""});
  klavye_odagi(GTK_WIDGET(pencere()));
  ASSERT_TRUE(bekle_ki([&] { return gtk_root_get_focus(GTK_ROOT(pencere())) == GTK_WIDGET(parca().govde); }));
  yaz_bas("yarim");
  ASSERT_TRUE(bekle_ki([&] { return yaz::_metin(p) == "yarim"; }));
  tus_bas(GDK_KEY_Escape);
  AdwAlertDialog* s = nullptr;
  // The question is up and has the keyboard.
  ASSERT_TRUE(bekle_ki([&] {
    s = soru();
    GtkWidget* odak = gtk_root_get_focus(GTK_ROOT(pencere()));
    return s && odak && gtk_widget_is_ancestor(odak, GTK_WIDGET(s));
  }));
  tus_bas(GDK_KEY_Return);
  ASSERT_TRUE(bekle_ki([&] { return soru() == nullptr; }));
  EXPECT_FALSE(yaz::kapali(p));
  EXPECT_EQ(yaz::_metin(p), "yarim");
}

// A dialog a mail link filled holds nothing of the user's until something is
// typed: it closes without a question; once typed into, it asks.
TEST_F(YazTesti, BaglantininDoldurduguDiyalogSormadanKapanir) {
  YazPenceresi* p = ac({"x@y.z", "", "s", "govde", ""});
  yaz::disaridan_dolduruldu(p);
  adw_dialog_close(ADW_DIALOG(p));
  EXPECT_TRUE(yaz::kapali(p));
  EXPECT_EQ(soru(), nullptr);

  p = ac({"x@y.z", "", "s", "govde", ""});
  yaz::disaridan_dolduruldu(p);
  gtk_editable_set_text(GTK_EDITABLE(parca().konu), "s2");
  adw_dialog_close(ADW_DIALOG(p));
  ASSERT_NE(soru(), nullptr);
  EXPECT_FALSE(yaz::kapali(p));
}

TEST_F(YazTesti, EklerAfisteBildirir) {
  // The strip's messages go to the dialog's banner.
  YazPenceresi* p = ac();
  EXPECT_FALSE(yaz::_ek_ekle(p, klasor_ / "yok.txt"));
  EXPECT_NE(afis().find("yok.txt"), std::string::npos) << afis();
  EXPECT_TRUE(yaz::_ek_ekle(p, dosya("var.txt", 1)));
  EXPECT_EQ(afis(), "");
}

// --- Choosing in GTK's own file chooser -----------------------------------------

// The button of this tooltip below `kok`.
GtkWidget* ipuclu_dugme(GtkWidget* kok, std::string_view ipucu) {
  if (GTK_IS_BUTTON(kok) && gtk_widget_get_tooltip_text(kok) && ipucu == gtk_widget_get_tooltip_text(kok)) return kok;
  for (GtkWidget* c = gtk_widget_get_first_child(kok); c; c = gtk_widget_get_next_sibling(c))
    if (GtkWidget* b = ipuclu_dugme(c, ipucu)) return b;
  return nullptr;
}

// The chooser's file list on screen: the list view inside its column view.
GtkWidget* dosya_listesi(GtkWidget* kok) {
  if (GTK_IS_COLUMN_VIEW(kok) && gtk_widget_get_mapped(kok)) return bul(kok, GTK_TYPE_LIST_VIEW);
  for (GtkWidget* c = gtk_widget_get_first_child(kok); c; c = gtk_widget_get_next_sibling(c))
    if (GtkWidget* l = dosya_listesi(c)) return l;
  return nullptr;
}

// The row of each listed file, by name.
std::map<std::string, guint> satirlar(GtkWidget* liste) {
  std::map<std::string, guint> sira;
  GtkSelectionModel* m = gtk_list_view_get_model(GTK_LIST_VIEW(liste));
  if (!m) return sira;
  for (guint i = 0; i < g_list_model_get_n_items(G_LIST_MODEL(m)); ++i) {
    auto bilgi = gobj::Ref<GObject>::al(static_cast<GObject*>(g_list_model_get_item(G_LIST_MODEL(m), i)));
    if (G_IS_FILE_INFO(bilgi.get()) &&
        g_file_info_has_attribute(G_FILE_INFO(bilgi.get()), G_FILE_ATTRIBUTE_STANDARD_NAME))
      sira[g_file_info_get_name(G_FILE_INFO(bilgi.get()))] = i;
  }
  return sira;
}

TEST_F(YazTesti, GercekSecicideBirdenCokDosya) {
  ASSERT_TRUE(PORTALSIZ);
  YazPenceresi* p = ac();
  // Together past the limit: the last one in the list's order does not fit.
  const fs::path a = dosya("secim/a.txt", 700);
  const fs::path b = dosya("secim/b.pdf", 10 * 1048576);
  const fs::path c = dosya("secim/c.bin", 11 * 1048576);

  GtkWidget* ekle = ipuclu_dugme(bul(GTK_WIDGET(p), ADW_TYPE_HEADER_BAR), "Dosya ekle");
  ASSERT_NE(ekle, nullptr);
  g_signal_emit_by_name(ekle, "clicked");
  GtkWindow* secici = nullptr;
  ASSERT_TRUE(bekle_ki([&] { return (secici = secici_penceresi()) != nullptr; }));
  EXPECT_STREQ(gtk_window_get_title(secici), "Eklenecek dosyaları seç");
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkFileChooser* fc = GTK_FILE_CHOOSER(secici);
  EXPECT_TRUE(gtk_file_chooser_get_select_multiple(fc));
  auto klasor = gobj::Ref<GFile>::al(g_file_new_for_path((klasor_ / "secim").c_str()));
  ASSERT_TRUE(gtk_file_chooser_set_current_folder(fc, klasor.get(), nullptr));
  G_GNUC_END_IGNORE_DEPRECATIONS

  GtkWidget* liste = nullptr;
  std::map<std::string, guint> sira;
  auto listelendi = [&] {
    liste = dosya_listesi(GTK_WIDGET(secici));
    if (liste) sira = satirlar(liste);
    return sira.size() == 3;
  };
  ASSERT_TRUE(bekle_ki(listelendi)) << "listed: " << sira.size();
  // The path bar names the folder once it has looked up every folder above
  // it. Closed before that, GTK's path bar drops its half-built buttons with
  // gtk_box_remove on a box that never held them: a critical, fatal here.
  ASSERT_TRUE(bekle_ki([&] { return yazi_var(bul(GTK_WIDGET(secici), g_type_from_name("GtkPathBar")), "secim"); }));
  // A click on the first row and Ctrl+clicks on the others: the list's own
  // action, which its rows' click gesture activates.
  bool ctrl = false;
  for (const char* ad : {"a.txt", "b.pdf", "c.bin"}) {
    ASSERT_TRUE(gtk_widget_activate_action(liste, "list.select-item", "(ubb)", sira.at(ad), ctrl, FALSE)) << ad;
    ctrl = true;
  }
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  auto secilen = gobj::Ref<GListModel>::al(gtk_file_chooser_get_files(fc));
  ASSERT_EQ(g_list_model_get_n_items(secilen.get()), 3u);
  GtkWidget* ac_dugmesi = gtk_dialog_get_widget_for_response(GTK_DIALOG(secici), GTK_RESPONSE_ACCEPT);
  G_GNUC_END_IGNORE_DEPRECATIONS
  ASSERT_NE(ac_dugmesi, nullptr);
  g_signal_emit_by_name(ac_dugmesi, "clicked");
  ASSERT_TRUE(bekle_ki([&] { return secici_penceresi() == nullptr && !yaz::ekler(p).empty(); }))
      << "chooser open: " << (secici_penceresi() != nullptr);

  EXPECT_EQ(yaz::ekler(p), (std::vector<fs::path>{a, b}));
  EXPECT_EQ(kartlar(),
            (std::vector<std::string>{"a.txt · " + metin::boyut(700), "b.pdf · " + metin::boyut(10 * 1048576)}));
  EXPECT_EQ(afis(), "Eklerin toplamı en çok 20 MB olabilir.");

  // What goes out: the two files, whole.
  yaz(parca().kime, "a@b.c");
  yaz(parca().konu, "Ekler");
  g_signal_emit_by_name(parca().gonder, "clicked");
  const Json g = gonderi();
  ASSERT_EQ(g["attachments"].size(), 2u);
  const std::pair<const char*, std::size_t> beklenen[] = {{"a.txt", 700}, {"b.pdf", 10 * 1048576}};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(g["attachments"][i].value("filename", ""), beklenen[i].first);
    const auto icerik = sunucu::base64_coz(g["attachments"][i].value("content", ""));
    ASSERT_TRUE(icerik) << beklenen[i].first;
    EXPECT_EQ(icerik->size(), beklenen[i].second) << beklenen[i].first;
  }
  ASSERT_TRUE(bekle_ki([&] { return gonderildi_ == 1; }));
}

// --- Files pasted (through the X server) and dropped ---------------------------

// A second connection to the X server: another program, as far as the
// dialog's display can tell. What it puts on the clipboard reaches the dialog
// only through the server's selection transfer.
class BaskaUygulama {
 public:
  BaskaUygulama() : ekran_(gdk_display_open(g_getenv("DISPLAY"))) {}
  ~BaskaUygulama() { gdk_display_close(ekran_); }
  GdkDisplay* ekran() { return ekran_; }

  static gobj::Ref<GdkContentProvider> dosyalar(const std::vector<fs::path>& yollar) {
    std::vector<GFile*> v;
    for (const auto& y : yollar) v.push_back(g_file_new_for_path(y.c_str()));
    GdkFileList* liste = gdk_file_list_new_from_array(v.data(), v.size());
    for (GFile* f : v) g_object_unref(f);
    GValue deger = G_VALUE_INIT;
    g_value_init(&deger, GDK_TYPE_FILE_LIST);
    g_value_take_boxed(&deger, liste);
    auto p = gobj::Ref<GdkContentProvider>::al(gdk_content_provider_new_for_value(&deger));
    g_value_unset(&deger);
    return p;
  }

 private:
  GdkDisplay* ekran_;
};

std::string yazi(AdwEntryRow* s) { return gtk_editable_get_text(GTK_EDITABLE(s)); }

// Whether the dialog's clipboard, as the server reports it, offers `tur`.
bool panoda(GtkWidget* w, GType tur) {
  GdkClipboard* pano = gtk_widget_get_clipboard(w);
  if (gdk_clipboard_is_local(pano)) return false;
  GdkContentFormats* f =
      gdk_content_formats_union_deserialize_gtypes(gdk_content_formats_ref(gdk_clipboard_get_formats(pano)));
  const bool var = gdk_content_formats_contain_gtype(f, tur);
  gdk_content_formats_unref(f);
  return var;
}

TEST_F(YazTesti, CtrlEnterGonderir) {
  YazPenceresi* p = ac({"a@b.c", "", "Konu", "", ""});
  ASSERT_TRUE(bekle_ki([&] { return gtk_root_get_focus(GTK_ROOT(pencere())) == GTK_WIDGET(parca().govde); }));
  govde_yaz("Merhaba");
  // In the text, where Enter alone makes a new line.
  ctrl_bas(GTK_WIDGET(pencere()), GDK_KEY_Return);
  const Json g = gonderi();
  EXPECT_EQ(g.value("subject", "?"), "Konu");
  EXPECT_EQ(g.value("body", "?"), "Merhaba");  // no line end typed
  ASSERT_TRUE(bekle_ki([&] { return gonderildi_ == 1; }));
  EXPECT_TRUE(yaz::kapali(p));

  // From a field whose check fails: the check speaks, nothing is sent.
  ac({"yanlis", "", "Konu", "Metin", ""});
  gtk_widget_grab_focus(GTK_WIDGET(parca().konu));
  ASSERT_TRUE(bekle_ki([&] { return odakta(parca().konu); }));
  ctrl_bas(GTK_WIDGET(pencere()), GDK_KEY_Return);
  ASSERT_TRUE(bekle_ki([&] { return !afis().empty(); }));
  EXPECT_EQ(afis(), "“Kime” alanındaki e-posta adreslerini kontrol et.");
  EXPECT_EQ(istekler("/mail/send").size(), 1u);
}

TEST_F(YazTesti, PanodanDosyaVeMetinYapistirilir) {
  YazPenceresi* p = ac({"a@b.c", "", "Konu", "", ""});
  const auto a = dosya("pano/a.txt", 5);
  const auto fazla = dosya("pano/fazla.bin", api::EK_SINIRI);
  const auto c = dosya("pano/c.pdf", 7);
  ASSERT_TRUE(bekle_ki([&] { return gtk_root_get_focus(GTK_ROOT(pencere())) == GTK_WIDGET(parca().govde); }));

  // Files copied in another program: Ctrl+V in the text attaches them in
  // order, through the limit, and types nothing.
  BaskaUygulama diger;
  gdk_clipboard_set_content(gdk_display_get_clipboard(diger.ekran()), BaskaUygulama::dosyalar({a, fazla, c}).get());
  ASSERT_TRUE(bekle_ki([&] { return panoda(GTK_WIDGET(p), GDK_TYPE_FILE_LIST); }));
  ctrl_bas(GTK_WIDGET(pencere()), GDK_KEY_v);
  // The files come from the other connection's answer: slow on a loaded machine.
  ASSERT_TRUE(bekle_ki([&] { return yaz::ekler(p).size() == 2; }, 20000)) << yaz::ekler(p).size();
  EXPECT_EQ(yaz::ekler(p), (std::vector<fs::path>{a, c}));
  EXPECT_EQ(afis(), "");  // the third fitted after the second was refused
  EXPECT_EQ(yaz::_metin(p), "");

  // Text copied: the focused field pastes it as before, nothing is attached.
  gdk_clipboard_set_text(gdk_display_get_clipboard(diger.ekran()), "Yapıştırılan satır");
  // (A file list is offered as text too: the text alone shows the change.)
  ASSERT_TRUE(
      bekle_ki([&] { return panoda(GTK_WIDGET(p), G_TYPE_STRING) && !panoda(GTK_WIDGET(p), GDK_TYPE_FILE_LIST); }));
  ctrl_bas(GTK_WIDGET(pencere()), GDK_KEY_v);
  ASSERT_TRUE(bekle_ki([&] { return yaz::_metin(p) == "Yapıştırılan satır"; }, 20000)) << yaz::_metin(p);
  gtk_widget_grab_focus(GTK_WIDGET(parca().konu));
  ASSERT_TRUE(bekle_ki([&] { return odakta(parca().konu); }));
  ctrl_bas(GTK_WIDGET(pencere()), GDK_KEY_v);
  ASSERT_TRUE(bekle_ki([&] { return yazi(parca().konu).find("Yapıştırılan satır") != std::string::npos; }))
      << yazi(parca().konu);
  EXPECT_EQ(yaz::ekler(p).size(), 2u);
}

TEST_F(YazTesti, BirakilanDosyalarEklenir) {
  YazPenceresi* p = ac({"a@b.c", "", "Konu", "", ""});
  const auto a = dosya("birak/a.txt", 3);
  const auto fazla = dosya("birak/fazla.bin", api::EK_SINIRI);
  const auto b = dosya("birak/b.txt", 4);

  // The dialog's own drop target, given the file list GDK hands over for a
  // drop (the value a GdkDrop of text/uri-list deserializes to).
  GtkDropTarget* hedef = nullptr;
  auto denetciler = gobj::Ref<GListModel>::al(gtk_widget_observe_controllers(GTK_WIDGET(p)));
  for (guint i = 0; i < g_list_model_get_n_items(denetciler.get()) && !hedef; ++i) {
    auto d = gobj::Ref<GObject>::al(static_cast<GObject*>(g_list_model_get_item(denetciler.get(), i)));
    if (GTK_IS_DROP_TARGET(d.get())) hedef = GTK_DROP_TARGET(d.get());
  }
  ASSERT_NE(hedef, nullptr);
  // It takes file lists only, before the text view and the rows do.
  EXPECT_EQ(gtk_event_controller_get_propagation_phase(GTK_EVENT_CONTROLLER(hedef)), GTK_PHASE_CAPTURE);
  GType tur = G_TYPE_INVALID;
  gsize n = 0;
  const GType* turler = gdk_content_formats_get_gtypes(gtk_drop_target_get_formats(hedef), &n);
  ASSERT_EQ(n, 1u);
  tur = turler[0];
  EXPECT_EQ(tur, GDK_TYPE_FILE_LIST);

  auto icerik = BaskaUygulama::dosyalar({a, fazla, b});
  GValue deger = G_VALUE_INIT;
  g_value_init(&deger, GDK_TYPE_FILE_LIST);
  ASSERT_TRUE(gdk_content_provider_get_value(icerik.get(), &deger, nullptr));
  gboolean alindi = FALSE;
  g_signal_emit_by_name(hedef, "drop", &deger, 10.0, 10.0, &alindi);
  g_value_unset(&deger);
  EXPECT_TRUE(alindi);
  // In order, through the limit: the second is refused, the third fits.
  EXPECT_EQ(yaz::ekler(p), (std::vector<fs::path>{a, b}));
  EXPECT_EQ(afis(), "");
  EXPECT_EQ(yaz::_metin(p), "");
}

// --- A send with attachments shows its progress and can be stopped -----------------

class IlerlemeTesti : public YazTesti {
 protected:
  static constexpr int UZUN = 60000;  // ms: bound on waits for events

  // A dialog with a 12 MB attachment (more than the socket buffers hold
  // while the service does not read); the bar's fractions are recorded.
  YazPenceresi* buyuk_ekli() {
    YazPenceresi* p = ac({"a@b.c", "", "Büyük ek", "Ekte.", ""});
    EXPECT_TRUE(yaz::_ek_ekle(p, dosya("buyuk.bin", 12u << 20)));
    kesirler_.clear();
    gobj::baglan(
        cubuk(), "notify::fraction",
        [this](GtkProgressBar* c, GParamSpec*) { kesirler_.push_back(gtk_progress_bar_get_fraction(c)); }, p);
    return p;
  }
  GtkProgressBar* cubuk() { return widgets::aktarim_cubugu_cubuk(parca().ilerleme); }
  GtkWidget* vazgec() { return GTK_WIDGET(widgets::aktarim_cubugu_vazgec(parca().ilerleme)); }
  bool gorunur(GtkWidget* w) { return gtk_widget_get_visible(w); }
  // The bar stands part way.
  bool yarida() { return !kesirler_.empty() && kesirler_.back() > 0 && kesirler_.back() < 1; }

  std::vector<double> kesirler_;
};

TEST_F(IlerlemeTesti, BarRisesToTheWhole) {
  YazPenceresi* p = buyuk_ekli();
  sunucu_->yavas_oku(std::chrono::milliseconds(UZUN));
  yaz::gonder_(p);
  EXPECT_TRUE(gorunur(GTK_WIDGET(parca().ilerleme)));
  ASSERT_TRUE(bekle_ki([&] { return yarida(); }, UZUN));
  EXPECT_TRUE(gorunur(vazgec()));
  ASSERT_TRUE(bekle_ki([&] { return sunucu_->bekleyen_sayisi() == 1; }, UZUN));
  sunucu_->birak();
  ASSERT_TRUE(bekle_ki([&] { return gonderildi_ == 1; }, UZUN));
  EXPECT_TRUE(std::is_sorted(kesirler_.begin(), kesirler_.end()));
  EXPECT_EQ(kesirler_.back(), 1.0);
  EXPECT_EQ(istekler("/mail/send").size(), 1u);
}

TEST_F(IlerlemeTesti, StopBeforeWrittenKeepsTheDialog) {
  YazPenceresi* p = buyuk_ekli();
  gtk_editable_set_text(GTK_EDITABLE(parca().cc), "c@d.e");
  const std::size_t gonderilmis = sunucu_->kutu(DEMO).at("Sent").size();
  sunucu_->yavas_oku(std::chrono::milliseconds(UZUN));
  yaz::gonder_(p);
  ASSERT_TRUE(bekle_ki([&] { return yarida(); }, UZUN));
  ASSERT_TRUE(gtk_widget_activate(vazgec()));
  ASSERT_TRUE(bekle_ki([&] { return !oturum_sorulan_.empty(); }, UZUN));
  EXPECT_EQ(afis(), yaz::GONDERIM_DURDURULDU);
  EXPECT_FALSE(yaz::kapali(p));
  EXPECT_FALSE(gorunur(GTK_WIDGET(parca().ilerleme)));
  EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(parca().gonder)));
  EXPECT_STREQ(gtk_button_get_label(parca().gonder), "Gönder");
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(parca().kime)), "a@b.c");
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(parca().cc)), "c@d.e");
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(parca().konu)), "Büyük ek");
  EXPECT_EQ(yaz::_metin(p), "Ekte.");
  EXPECT_EQ(yaz::ekler(p), std::vector<fs::path>{klasor_ / "buyuk.bin"});
  EXPECT_EQ(kartlar().size(), 1u);
  EXPECT_EQ(gonderildi_, 0);
  // The service reads what came: a request cut off before its end.
  ASSERT_TRUE(bekle_ki([&] { return sunucu_->bekleyen_sayisi() == 1; }, UZUN));
  sunucu_->birak();
  ASSERT_TRUE(bekle_ki([&] { return sunucu_->yarim_istek_sayisi() == 1; }, UZUN));
  EXPECT_TRUE(istekler("/mail/send").empty());
  EXPECT_EQ(sunucu_->kutu(DEMO).at("Sent").size(), gonderilmis);

  // The next send starts over, with the stop offered again.
  yaz::gonder_(p);
  EXPECT_TRUE(gorunur(vazgec()));
  EXPECT_TRUE(gtk_widget_get_sensitive(vazgec()));
  ASSERT_TRUE(bekle_ki([&] { return gonderildi_ == 1; }, UZUN));
}

TEST_F(IlerlemeTesti, WrittenRequestLosesTheStop) {
  YazPenceresi* p = ac({"a@b.c", "", "Ek", "Ekte.", ""});
  ASSERT_TRUE(yaz::_ek_ekle(p, dosya("kucuk.txt", 1000)));
  sunucu_->gecikme(std::chrono::milliseconds(UZUN));  // the request is in, the answer waits
  yaz::gonder_(p);
  ASSERT_TRUE(bekle_ki([&] { return gtk_progress_bar_get_fraction(cubuk()) == 1.0; }, UZUN));
  EXPECT_FALSE(gorunur(vazgec()));
  EXPECT_TRUE(gorunur(GTK_WIDGET(parca().ilerleme)));
  ASSERT_TRUE(bekle_ki([&] { return sunucu_->bekleyen_sayisi() == 1; }, UZUN));
  sunucu_->birak();
  ASSERT_TRUE(bekle_ki([&] { return gonderildi_ == 1; }, UZUN));
}

// The service delivers the message, then the connection drops before the
// answer: the banner says it may have gone, every field stays, and the
// service has it once.
TEST_F(YazTesti, MayHaveGoneWhenNoAnswerCame) {
  YazPenceresi* p = ac({"a@b.c", "", "Konu", "metin", ""});
  const std::size_t gonderilmis = sunucu_->kutu(DEMO).at("Sent").size();
  sunucu_->isleyip_sifirla();
  yaz::gonder_(p);
  ASSERT_TRUE(bekle_ki([&] { return !oturum_sorulan_.empty(); }));
  EXPECT_EQ(afis(), "Sunucu zamanında yanıt vermedi. Biraz sonra tekrar dene. " + std::string(yaz::GITMIS_OLABILIR));
  EXPECT_FALSE(yaz::kapali(p));
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(parca().kime)), "a@b.c");
  EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(parca().konu)), "Konu");
  EXPECT_EQ(yaz::_metin(p), "metin");
  EXPECT_EQ(istekler("/mail/send").size(), 1u);
  EXPECT_EQ(sunucu_->kutu(DEMO).at("Sent").size(), gonderilmis + 1);
}

}  // namespace
}  // namespace vardelin::test
