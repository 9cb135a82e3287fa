// Drafts kept by the client: what was written comes back at the next show of
// the account's mailbox, whatever closed the window; sending, throwing away and
// signing out remove it; another account never sees it; a bad draft file is set
// aside and the mailbox opens; a folder that refuses the write leaves the
// dialog working. Against the stand-in service, with the real window.
#include "vardelin_masaustu/store/taslak.hpp"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/api/klasorler.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/store/store.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

namespace fs = std::filesystem;

const char* const GERI_GELDI = "Yazdığın ileti taslaktan geri getirildi.";

class TaslakTesti : public PostaTesti {
 protected:
  static fs::path taslak(const char* hesap = DEMO) { return store::taslak_yolu(SUNUCU(), hesap); }

  static std::optional<store::YazTaslagi> diskteki(const char* hesap = DEMO) {
    const auto metin = store::dosya_oku(taslak(hesap));
    return metin ? store::taslak_coz(*metin) : std::nullopt;
  }

  // The compose dialog over the window, once it is there.
  YazPenceresi* diyalog() {
    GtkWidget* w = bul(GTK_WIDGET(pencere()), VARDELIN_TYPE_YAZ_PENCERESI);
    return w ? VARDELIN_YAZ_PENCERESI(w) : nullptr;
  }
  YazPenceresi* yeni_ileti() {
    eylem("yaz");
    YazPenceresi* p = nullptr;
    EXPECT_TRUE(bekle_ki([&] { return (p = diyalog()) != nullptr; }));
    return p;
  }

  static std::string yazi(AdwEntryRow* s) { return gtk_editable_get_text(GTK_EDITABLE(s)); }
  static std::string afis(YazPenceresi* p) {
    AdwBanner* b = yaz::parcalar(p).banner;
    return adw_banner_get_revealed(b) ? adw_banner_get_title(b) : "";
  }
  static void doldur(YazPenceresi* p, const store::YazTaslagi& t) {
    const auto s = yaz::parcalar(p);
    gtk_editable_set_text(GTK_EDITABLE(s.kime), t.kime.c_str());
    gtk_editable_set_text(GTK_EDITABLE(s.cc), t.cc.c_str());
    gtk_editable_set_text(GTK_EDITABLE(s.bcc), t.bcc.c_str());
    gtk_editable_set_text(GTK_EDITABLE(s.konu), t.konu.c_str());
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(s.govde), t.govde.c_str(), -1);
  }
  // What the dialog shows, in the draft's form.
  static store::YazTaslagi ekrandaki(YazPenceresi* p) {
    const auto s = yaz::parcalar(p);
    store::YazTaslagi t{yazi(s.kime), yazi(s.cc), yazi(s.bcc), yazi(s.konu), yaz::_metin(p), {}, {}, {}};
    for (const auto& y : yaz::ekler(p)) t.ekler.push_back(y.string());
    return t;
  }

  fs::path dosya(const char* ad, std::uintmax_t boyut) {
    const fs::path yol = fs::path(g_get_home_dir()) / "taslak-ekleri" / ad;
    fs::create_directories(yol.parent_path());
    std::ofstream(yol).close();
    fs::resize_file(yol, boyut);
    return yol;
  }

  // Answers the close question with the button of this label.
  void soruya(const char* etiket) {
    AdwDialog* d = nullptr;
    ASSERT_TRUE(bekle_ki([&] {
      d = adw_application_window_get_visible_dialog(ADW_APPLICATION_WINDOW(pencere()));
      return d && ADW_IS_ALERT_DIALOG(d);
    }));
    GtkWidget* dugme = nullptr;
    std::function<void(GtkWidget*)> ara = [&](GtkWidget* w) {
      if (GTK_IS_BUTTON(w) && gtk_button_get_label(GTK_BUTTON(w)) &&
          std::string_view(gtk_button_get_label(GTK_BUTTON(w))) == etiket)
        dugme = w;
      for (GtkWidget* c = gtk_widget_get_first_child(w); c && !dugme; c = gtk_widget_get_next_sibling(c)) ara(c);
    };
    ara(GTK_WIDGET(d));
    ASSERT_NE(dugme, nullptr);
    g_signal_emit_by_name(dugme, "clicked");
  }
};

TEST_F(TaslakTesti, YazilanPencereKapaninaKalirVeGeriGelir) {
  oturum_ac();
  YazPenceresi* p = yeni_ileti();
  ASSERT_NE(p, nullptr);
  const auto kalan = dosya("kalan.txt", 12);
  const auto giden = dosya("giden.pdf", 34);
  const auto buyuyen = dosya("buyuyen.bin", 10);
  store::YazTaslagi t{"Ayşe <ayse@ornek.com>, ali@ornek.com; can@ornek.com",
                      "ceren@ornek.com",
                      "gizli@ornek.com",
                      "Çarşamba toplantısı",
                      "Merhaba,\n\nŞu iğneli çözüm ÖĞÜŞİ ı ile\n\tgirintili satır.\n",
                      {},
                      "",
                      ""};
  g_signal_emit_by_name(yaz::parcalar(p).bilgi_gizli, "clicked");
  doldur(p, t);
  for (const auto& y : {kalan, giden, buyuyen}) ASSERT_TRUE(yaz::_ek_ekle(p, y));
  t.ekler = {kalan.string(), giden.string(), buyuyen.string()};
  t.gonderen_adi = d().gonderen_adi;

  // Once typing pauses, the file holds the fields and nothing else, owner-only.
  ASSERT_TRUE(bekle_ki([&] { return diskteki() == t; }, 10000));
  struct stat st {};
  ASSERT_EQ(::stat(taslak().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  const std::string metin = *store::dosya_oku(taslak());
  EXPECT_EQ(metin.find(sunucu_->yenileme_tokeni(DEMO).substr(0, 12)), std::string::npos);
  EXPECT_EQ(metin.find("token"), std::string::npos);

  // A last change and the window closed at once: no wait, no question.
  gtk_text_buffer_insert_at_cursor(gtk_text_view_get_buffer(yaz::parcalar(p).govde), "Son söz.", -1);
  t.govde = yaz::_metin(p);
  fs::remove(giden);
  fs::resize_file(buyuyen, api::EK_SINIRI);
  yeniden_ac();
  EXPECT_EQ(diskteki(), t);

  // The next show of the mailbox opens it again, as it was, with a toast; the
  // attachments that are gone or no longer fit are named.
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(bekle_ki([&] { return (p = diyalog()) != nullptr; }));
  EXPECT_TRUE(toast_goruldu(GERI_GELDI));
  store::YazTaslagi beklenen = t;
  beklenen.ekler = {kalan.string()};
  beklenen.gonderen_adi = "";
  EXPECT_EQ(ekrandaki(p), beklenen);
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(yaz::parcalar(p).bcc)));
  EXPECT_NE(afis(p).find("“giden.pdf”"), std::string::npos) << afis(p);
  EXPECT_NE(afis(p).find("“buyuyen.bin”"), std::string::npos) << afis(p);
  EXPECT_EQ(afis(p).find("kalan.txt"), std::string::npos) << afis(p);

  // "Sil ve kapat" throws it away for good. The dialog is held, so that it
  // can still be asked after the window let it go.
  const auto tutulan = gobj::Ref<YazPenceresi>::paylas(p);
  adw_dialog_close(ADW_DIALOG(p));
  soruya("Sil ve kapat");
  ASSERT_TRUE(yaz::kapali(p));
  EXPECT_FALSE(fs::exists(taslak()));
  oturum_ac();
  EXPECT_EQ(diyalog(), nullptr);
  EXPECT_FALSE(toast_var(GERI_GELDI));
}

// The window's close button (its close request) with the compose dialog
// open: the window goes at once, with no question in between, and what was
// written is back at the next start.
TEST_F(TaslakTesti, KapatmaDugmesiSormadanKapatir) {
  oturum_ac();
  YazPenceresi* p = yeni_ileti();
  ASSERT_NE(p, nullptr);
  store::YazTaslagi t{"ali@ornek.com", "", "", "Yarım kalan", "Kapanırken yazılan satır.\n", {}, "", ""};
  doldur(p, t);
  t.gonderen_adi = d().gonderen_adi;
  gtk_window_close(GTK_WINDOW(pencere()));
  ASSERT_TRUE(bekle_ki([&] { return gtk_application_get_windows(GTK_APPLICATION(uygulama())) == nullptr; }));
  EXPECT_EQ(diskteki(), t);
  yeniden_ac();
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(bekle_ki([&] { return (p = diyalog()) != nullptr; }));
  t.gonderen_adi = "";
  EXPECT_EQ(ekrandaki(p), t);
}

TEST_F(TaslakTesti, GonderilinceSilinir) {
  oturum_ac();
  YazPenceresi* p = yeni_ileti();
  ASSERT_NE(p, nullptr);
  doldur(p, {"a@b.c", "", "", "Gidecek", "metin", {}, "", ""});
  ASSERT_TRUE(bekle_ki([&] { return fs::exists(taslak()); }, 10000));
  g_signal_emit_by_name(yaz::parcalar(p).gonder, "clicked");
  ASSERT_TRUE(bekle_ki([&] { return toast_var("İleti gönderildi."); }, 15000));
  EXPECT_FALSE(fs::exists(taslak()));
  oturum_ac();
  EXPECT_EQ(diyalog(), nullptr);
}

TEST_F(TaslakTesti, BaskaHesapGormezCikisSiler) {
  oturum_ac();
  YazPenceresi* p = yeni_ileti();
  ASSERT_NE(p, nullptr);
  doldur(p, {"", "", "", "Demo'nun yazısı", "", {}, "", ""});

  // The window closes with the dialog open (saved at once); the other
  // account's mailbox shows nothing of it, and leaves the file alone.
  oturum_ac(IKI);
  EXPECT_EQ(diyalog(), nullptr);
  EXPECT_FALSE(toast_var(GERI_GELDI));
  ASSERT_TRUE(diskteki(DEMO));
  EXPECT_EQ(diskteki(DEMO)->konu, "Demo'nun yazısı");
  EXPECT_FALSE(fs::exists(taslak(IKI)));

  oturum_ac(DEMO);
  ASSERT_TRUE(bekle_ki([&] { return (p = diyalog()) != nullptr; }));
  EXPECT_EQ(yazi(yaz::parcalar(p).konu), "Demo'nun yazısı");
  adw_dialog_force_close(ADW_DIALOG(p));  // left open: the draft stays
  ASSERT_TRUE(fs::exists(taslak()));

  // Signing out removes it: whoever signs in next does not find it.
  gtk_widget_activate_action(GTK_WIDGET(pencere()), "win.cikis", nullptr);
  ASSERT_TRUE(giris_sayfasi_gelsin());
  EXPECT_FALSE(fs::exists(taslak()));
}

struct BozukDosya {
  const char* ad;
  std::string icerik;  // written as the draft file; empty: a folder in its place
};

void PrintTo(const BozukDosya& b, std::ostream* os) { *os << b.ad; }

class BozukTaslak : public TaslakTesti, public testing::WithParamInterface<BozukDosya> {};

TEST_P(BozukTaslak, KenaraAlinirPostaAcilir) {
  const auto& b = GetParam();
  fs::create_directories(taslak().parent_path());
  if (b.icerik.empty())
    fs::create_directories(taslak());
  else
    std::ofstream(taslak(), std::ios::binary) << b.icerik;

  // The mailbox shows and lists as always, with no dialog.
  yeniden_ac();
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(liste_gelsin());
  EXPECT_EQ(diyalog(), nullptr);
  EXPECT_FALSE(fs::exists(taslak()));
  // Set aside whole, beside where it was.
  std::vector<fs::path> kenarda;
  for (const auto& g : fs::directory_iterator(taslak().parent_path()))
    if (g.path().filename().string().starts_with(taslak().filename().string() + ".bozuk-")) kenarda.push_back(g.path());
  ASSERT_EQ(kenarda.size(), 1u);
  if (!b.icerik.empty()) {
    EXPECT_EQ(store::dosya_oku(kenarda[0]), b.icerik);
  }
  // A toast tells the user, naming the file it was set aside as.
  EXPECT_TRUE(
      toast_goruldu("Kayıtlı taslak okunamadı. “" + kenarda[0].filename().string() + "” adıyla kenara alındı."));
  fs::remove_all(kenarda[0]);
}

INSTANTIATE_TEST_SUITE_P(Durumlar, BozukTaslak,
                         testing::Values(BozukDosya{"yarim_json", R"({"surum": 1, "konu": "yar)"},
                                         BozukDosya{"baska_surum", R"({"surum": 2, "konu": "yeni biçim"})"},
                                         BozukDosya{"utf8_degil", "{\"surum\": 1, \"konu\": \"\xff\xfe\"}"},
                                         BozukDosya{"okunamaz", ""}),
                         [](const auto& bilgi) { return std::string(bilgi.param.ad); });

// Makes a folder refuse writes, also for root (whom permissions do not stop):
// a read-only bind mount of it onto itself. Taken back on destruction.
class SaltOkunur {
 public:
  explicit SaltOkunur(const fs::path& klasor) : klasor_(klasor) {
    if (::mount(klasor_.c_str(), klasor_.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
    bagli_ = true;
    tamam_ = ::mount(nullptr, klasor_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  }
  ~SaltOkunur() { birak(); }
  void birak() {
    if (bagli_) ::umount(klasor_.c_str());
    bagli_ = tamam_ = false;
  }
  bool tamam() const { return tamam_; }

 private:
  fs::path klasor_;
  bool bagli_ = false, tamam_ = false;
};

// A settings folder that cannot even be looked into (a symbolic link to
// itself) still opens the dialog, whose save then says why it failed.
TEST_F(TaslakTesti, BakilamayanKlasordeDiyalogAcilir) {
  oturum_ac();
  const fs::path klasor = store::CONFIG_DIR(), kenar = klasor.string() + ".kenar";
  fs::rename(klasor, kenar);
  fs::create_directory_symlink(klasor.filename(), klasor);
  YazPenceresi* p = yeni_ileti();
  ASSERT_NE(p, nullptr);
  doldur(p, {"a@b.c", "", "", "Kalacak", "Yazı ekranda kalır.", {}, "", ""});
  EXPECT_TRUE(bekle_ki([&] { return afis(p).starts_with(yaz::TASLAK_HATASI); }, 10000)) << afis(p);
  adw_dialog_force_close(ADW_DIALOG(p));
  fs::remove(klasor);
  fs::rename(kenar, klasor);
}

TEST_F(TaslakTesti, YazilamayanKlasordeDiyalogCalisir) {
  oturum_ac();
  fs::create_directories(store::CONFIG_DIR());
  SaltOkunur kilit(store::CONFIG_DIR());
  ASSERT_TRUE(kilit.tamam()) << "the settings folder could not be made read-only";
  YazPenceresi* p = yeni_ileti();
  ASSERT_NE(p, nullptr);
  doldur(p, {"a@b.c", "", "", "Kalacak", "Yazı ekranda kalır.", {}, "", ""});
  ASSERT_TRUE(bekle_ki([&] { return afis(p).starts_with(yaz::TASLAK_HATASI); }, 10000)) << afis(p);
  EXPECT_FALSE(fs::exists(taslak()));
  EXPECT_EQ(yazi(yaz::parcalar(p).konu), "Kalacak");
  EXPECT_EQ(yaz::_metin(p), "Yazı ekranda kalır.");
  EXPECT_FALSE(yaz::kapali(p));

  // The disk takes writes again: the next pause saves, and the banner's
  // word about the failure goes.
  kilit.birak();
  gtk_editable_set_text(GTK_EDITABLE(yaz::parcalar(p).konu), "Kalacak 2");
  ASSERT_TRUE(bekle_ki([&] { return diskteki() && diskteki()->konu == "Kalacak 2"; }, 10000));
  EXPECT_EQ(afis(p), "");

  // It still sends.
  g_signal_emit_by_name(yaz::parcalar(p).gonder, "clicked");
  ASSERT_TRUE(bekle_ki([&] { return toast_var("İleti gönderildi."); }, 15000));
}

}  // namespace
