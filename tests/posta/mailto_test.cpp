// The program as the desktop's mail application: a mailto: address handed
// to it opens the compose dialog filled from the address, in a running
// program, in a window made for it, after a sign-in, and from a second start
// that GTK's launcher makes through the desktop entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/posta/posta_ortam.hpp"
#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/store/taslak.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

using namespace vardelin;
using namespace vardelin::test;

namespace {

constexpr const char* ADRES =
    "mailto:ayla@x.example,berk@x.example?cc=can@x.example&bcc=gizli@x.example&subject=Toplant%C4%B1%20notlar%C4%B1"
    "&body=Merhaba%2C%0D%0Ayar%C4%B1n%2010%3A00%27da.&attach=%2Fetc%2Fpasswd";

// Every compose dialog below `kok`.
std::vector<YazPenceresi*> diyaloglar(GtkWidget* kok) {
  std::vector<YazPenceresi*> v;
  if (VARDELIN_IS_YAZ_PENCERESI(kok)) v.push_back(VARDELIN_YAZ_PENCERESI(kok));
  for (GtkWidget* c = gtk_widget_get_first_child(kok); c; c = gtk_widget_get_next_sibling(c))
    for (YazPenceresi* p : diyaloglar(c)) v.push_back(p);
  return v;
}

class MailtoTesti : public PostaTesti {
 protected:
  static void ac(const std::string& adres) {
    GFile* f = g_file_new_for_uri(adres.c_str());
    g_application_open(G_APPLICATION(uygulama()), &f, 1, "");
    g_object_unref(f);
  }
  YazPenceresi* diyalog() {
    if (!pencere()) return nullptr;
    AdwDialog* d = adw_application_window_get_visible_dialog(ADW_APPLICATION_WINDOW(pencere()));
    return d && VARDELIN_IS_YAZ_PENCERESI(d) ? VARDELIN_YAZ_PENCERESI(d) : nullptr;
  }
  bool diyalog_gelsin() {
    return bekle_ki([this] { return diyalog() != nullptr; }, 15000);
  }
  static std::string yazi(AdwEntryRow* s) { return gtk_editable_get_text(GTK_EDITABLE(s)); }
  // The fields of ADRES, as the dialog shows them; no file attached.
  void alanlar_dogru() {
    YazPenceresi* p = diyalog();
    ASSERT_NE(p, nullptr);
    const auto parca = yaz::parcalar(p);
    EXPECT_EQ(yazi(parca.kime), "ayla@x.example, berk@x.example");
    EXPECT_EQ(yazi(parca.cc), "can@x.example");
    EXPECT_EQ(yazi(parca.bcc), "gizli@x.example");
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(parca.cc)));
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(parca.bcc)));
    EXPECT_EQ(yazi(parca.konu), "Toplantı notları");
    EXPECT_EQ(yaz::_metin(p), "Merhaba,\nyarın 10:00'da.");
    EXPECT_TRUE(yaz::ekler(p).empty());
  }
};

TEST_F(MailtoTesti, AcikPostaKutusundaDoluYazmaPenceresi) {
  ac(ADRES);
  ASSERT_TRUE(diyalog_gelsin());
  alanlar_dogru();
}

// Every compose dialog keeps a draft of its own: a mail link opened while a
// written message is open brings a second dialog and a second file. Closing
// the link's dialog untouched asks nothing and leaves the first one's text
// alone; after the window goes, every draft comes back.
TEST_F(MailtoTesti, HerDiyalogunKendiTaslagi) {
  auto diskteki = [] {
    std::vector<std::string> konular;
    for (const auto& yol : store::taslak_yollari(SUNUCU(), DEMO)) {
      const auto metin = store::dosya_oku(yol);
      const auto t = metin ? store::taslak_coz(*metin) : std::nullopt;
      konular.push_back(t ? t->konu : "?");
    }
    std::sort(konular.begin(), konular.end());
    return konular;
  };
  auto yaz_ = [](YazPenceresi* p, const char* konu) {
    gtk_editable_set_text(GTK_EDITABLE(yaz::parcalar(p).konu), konu);
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(yaz::parcalar(p).govde), "Yazılan metin", -1);
  };
  eylem("yaz");
  ASSERT_TRUE(diyalog_gelsin());
  YazPenceresi* ilk = diyalog();
  yaz_(ilk, "Birinci");
  ASSERT_TRUE(bekle_ki([&] { return diskteki() == std::vector<std::string>{"Birinci"}; }, 10000));

  ac("mailto:x@y.z?subject=s");
  ASSERT_TRUE(bekle_ki([&] { return diyalog() && diyalog() != ilk; }, 15000));
  YazPenceresi* ikinci = diyalog();
  const auto tutulan = gobj::Ref<YazPenceresi>::paylas(ikinci);
  adw_dialog_close(ADW_DIALOG(ikinci));
  EXPECT_TRUE(yaz::kapali(ikinci)) << "nothing typed: no question";
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(diskteki(), std::vector<std::string>{"Birinci"});
  EXPECT_EQ(diyalog(), ilk);

  // Typed into, the link's dialog keeps its own file beside the first.
  ac("mailto:x@y.z?subject=s");
  ASSERT_TRUE(bekle_ki([&] { return diyalog() && diyalog() != ilk; }, 15000));
  yaz_(diyalog(), "Ikinci");
  ASSERT_TRUE(bekle_ki([&] { return diskteki() == std::vector<std::string>{"Birinci", "Ikinci"}; }, 10000));

  yeniden_ac();
  ASSERT_TRUE(posta_sayfasi_gelsin());
  std::vector<std::string> acilan;
  ASSERT_TRUE(bekle_ki([&] {
    acilan.clear();
    for (YazPenceresi* p : diyaloglar(GTK_WIDGET(pencere()))) acilan.push_back(yazi(yaz::parcalar(p).konu));
    std::sort(acilan.begin(), acilan.end());
    return acilan == std::vector<std::string>{"Birinci", "Ikinci"};
  })) << acilan.size();
  EXPECT_EQ(diskteki(), (std::vector<std::string>{"Birinci", "Ikinci"}));
}

TEST_F(MailtoTesti, MailtoOlmayanAdresSoylenir) {
  ac("file:///etc/passwd");
  EXPECT_TRUE(toast_goruldu("Vardelin yalnızca e-posta adreslerini (mailto:) açar."));
  EXPECT_EQ(diyalog(), nullptr);
}

TEST_F(MailtoTesti, PencereYokkenAcilirVeOturumGelinceYazar) {
  gtk_window_destroy(GTK_WINDOW(pencere()));
  ASSERT_TRUE(bekle_ki([this] { return pencere() == nullptr; }));
  ac(ADRES);
  ASSERT_TRUE(bekle_ki([this] { return posta_sayfasi() != nullptr; }, 15000));
  ASSERT_TRUE(diyalog_gelsin());
  alanlar_dogru();
}

TEST_F(MailtoTesti, OturumKapalikenPostaKutusunuBekler) {
  gtk_widget_activate_action(GTK_WIDGET(pencere()), "win.cikis", nullptr);
  ASSERT_TRUE(giris_sayfasi_gelsin());
  ac(ADRES);
  // Nothing to write from on the sign-in page; the address waits.
  ASSERT_TRUE(arkaplan_bosalsin());
  EXPECT_EQ(diyalog(), nullptr);
  giris_yap(DEMO, DEMO_SIFRE);
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(diyalog_gelsin());
  alanlar_dogru();
}

TEST_F(MailtoTesti, IkinciBaslangicMasaustuGirdisiyle) {
  // The installed desktop entry, pointing at this build's program, as the
  // default mail application of this test's own data folder.
  const std::filesystem::path veri = g_get_user_data_dir();
  std::filesystem::create_directories(veri / "applications");
  std::ifstream kaynak(VARDELIN_MASAUSTU_GIRDISI);
  std::stringstream girdi;
  girdi << kaynak.rdbuf();
  std::string metin = girdi.str();
  const std::size_t exec = metin.find("\nExec=vardelin ");
  ASSERT_NE(exec, std::string::npos) << metin;
  metin.replace(exec, std::string("\nExec=vardelin ").size(), std::string("\nExec=") + VARDELIN_PROGRAMI + " ");
  ASSERT_NE(metin.find(std::string("Exec=") + VARDELIN_PROGRAMI + " %u"), std::string::npos) << metin;
  ASSERT_NE(metin.find("MimeType=x-scheme-handler/mailto;"), std::string::npos) << metin;
  std::ofstream(veri / "applications" / "vardelin-deneme.desktop") << metin;
  std::ofstream(std::filesystem::path(g_get_user_config_dir()) / "mimeapps.list")
      << "[Default Applications]\nx-scheme-handler/mailto=vardelin-deneme.desktop\n";

  // A browser's click on the link, through GTK's launcher.
  GtkUriLauncher* l = gtk_uri_launcher_new(ADRES);
  bool bitti = false, basarili = false;
  struct Sonuc {
    bool* bitti;
    bool* basarili;
  };
  auto* sonuc = new Sonuc{&bitti, &basarili};
  gtk_uri_launcher_launch(
      l, GTK_WINDOW(pencere()), nullptr,
      [](GObject* o, GAsyncResult* r, gpointer v) {
        auto* s = static_cast<Sonuc*>(v);
        *s->basarili = gtk_uri_launcher_launch_finish(GTK_URI_LAUNCHER(o), r, nullptr);
        *s->bitti = true;
        delete s;
      },
      sonuc);
  ASSERT_TRUE(bekle_ki([&] { return bitti; }, 15000));
  EXPECT_TRUE(basarili);
  g_object_unref(l);
  // The second process handed the address to this one and ended.
  ASSERT_TRUE(diyalog_gelsin());
  alanlar_dogru();
}

}  // namespace
