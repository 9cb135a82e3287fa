// Fixture of the mailbox tests: the demo account signed in as a returning
// user against the stand-in service, with the real window on Xvfb.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ortak/dongu.hpp"
#include "tests/ortak/oturum_ortam.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/posta/posta_satiri.hpp"

namespace vardelin::test {

class PostaTesti : public OturumTesti {
 protected:
  // A notification server on the test's own bus (python3-dbusmock's
  // notification daemon), so that new mail is announced for real.
  static void SetUpTestSuite();
  static GDBusConnection* bus();

  void SetUp() override;
  void TearDown() override;

  // Resumes a stored session of `eposta` and waits for the first listing.
  void oturum_ac(const char* eposta = DEMO);

  posta::PostaDurum& d() { return posta::durum(posta_sayfasi()); }
  // The folder pane's and the list pane's own states.
  posta::KlasorPaneli& kp() { return posta::klasor_paneli(posta_sayfasi()); }
  posta::ListePaneli& lp() { return posta::liste_paneli(posta_sayfasi()); }

  // The reading pane as its own file keeps it: the pane, what it shows now,
  // the open message's record (null when none is open) and the strip of
  // attachment saves.
  GtkWidget* okuma() { return posta::okuma_paneli(posta_sayfasi()); }
  GtkWidget* okuma_icerigi() { return posta::okuma_icerigi(posta_sayfasi()); }
  Json* acik();
  GtkWidget* kayit_cubuklari() { return GTK_WIDGET(posta::okuma_kayit_cubuklari(posta_sayfasi())); }

  // The search: its entry and bar, and a search typed and sent with Enter.
  GtkSearchEntry* arama();
  GtkSearchBar* arama_cubugu();
  void arama_yap(const std::string& metin);

  // The folder the list shows ("giden-kutusu" for the outbox).
  const std::string& gosterilen_klasor() { return posta::liste_klasoru(posta_sayfasi()); }
  // The list: its list box, the summaries it shows in order, whether every
  // row of a list drawn in parts is in, and the page of an empty list.
  GtkListBox* liste();
  const std::vector<posta::Kayit>& mektuplar();
  bool parcalar_bitti();
  AdwStatusPage* bos_sayfa();

  // The page the list pane's stack shows: "yukleniyor", "liste" or "bos".
  std::string yigin();
  // Waits until no load is running and the stack shows a list or the empty
  // page; the rows of a list drawn in parts may still be coming.
  bool liste_gosterildi(int ms = 15000);
  // The same, and every row of the list is in.
  bool liste_gelsin(int ms = 15000);
  // Waits until more than `once` requests whose target contains `yol` were
  // recorded (`once` counted before the action that sends one).
  bool istek_gelsin(const std::string& yol, std::size_t once, int ms = 15000);

  std::vector<PostaSatiri*> satirlar();
  // The row of the summary with this id (by value and type), or null.
  PostaSatiri* satir(const Json& kimlik);
  // A click on that row, as the list delivers it.
  void satir_tikla(const Json& kimlik);
  // The texts of the row's labels with this style class ("kimden", "konu", ...).
  static std::string yazi(GtkWidget* kok, const char* sinif);

  // A click on the folder row of `kimlik`.
  void klasor_tikla(const char* kimlik);
  // Resizes the window and waits until the page has its new width.
  void boyutla(int en, int boy);

  // Registers, in this test's own data folder, the default handler for https
  // and mailto addresses: a script that writes the address it gets into the
  // returned file.
  static std::filesystem::path https_kaydedici();
  // The same handler, also the default for files of the MIME type `tur`
  // (GIO hands a local file over as its path).
  static std::filesystem::path dosya_kaydedici(const char* tur);
  // Waits for that file and returns the address in it ("" when none came).
  static std::string acilan_adres(const std::filesystem::path& kayit);

  // The event controller of `w` named `ad`, or null.
  static GtkEventController* denetci(GtkWidget* w, const char* ad);

  // Whether a toast with this text is on screen.
  bool toast_var(const std::string& metin);
  // Waits until a toast with this text has been on screen since SetUp. A
  // toast leaves after a few seconds, or waits behind another one: its texts
  // are recorded as it appears, so the check races neither. Fixtures that
  // skip this SetUp record nothing.
  bool toast_goruldu(const std::string& metin, int ms = 15000);
  // Every toast text seen since SetUp, in order.
  const std::vector<std::string>& toastlar() const { return toastlar_; }

  // The offline banner's title while it shows, else "".
  std::string bant();
  // A click on the banner's "Tekrar dene".
  void bant_tikla();

  // What `is` gives on the thread of the window's store, after the work
  // given to it before; a default value when the window has no store.
  template <class F>
  auto depoda(F is) -> decltype(is(std::declval<depo::Depo&>())) {
    using T = decltype(is(std::declval<depo::Depo&>()));
    auto k = app::depo(pencere());
    if (!k) return T{};
    std::optional<T> sonuc;
    k->is(std::move(is), [&sonuc](T r) { sonuc = std::move(r); });
    EXPECT_TRUE(bekle_ki([&] { return sonuc.has_value(); }));
    return sonuc ? std::move(*sonuc) : T{};
  }

  // Tests of the page call the actions by name, as buttons and shortcuts do.
  bool eylem_etkin(const char* ad);
  void eylem(const char* ad);

 private:
  static gboolean toast_kaydet(GSignalInvocationHint*, guint, const GValue* degerler, gpointer veri);
  gulong toast_kancasi_ = 0;
  std::vector<std::string> toastlar_;
};

}  // namespace vardelin::test
