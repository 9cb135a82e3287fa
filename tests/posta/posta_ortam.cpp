/*
 * Drives the real mailbox window for the tests: signs an account in, sends clicks, searches and
 * actions as signals, and reads back what the widgets show. A test starts in SetUp, which hooks
 * toast recording in before oturum_ac stores a session, restarts the window and waits for the
 * first load to settle. After that, helpers that act return at once, and the waiting ones poll
 * through bekle_ki until the page catches up. The notification server is shared by the whole
 * process, while the recorded toasts belong to one fixture object.
 */
#include "tests/posta/posta_ortam.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "vardelin_masaustu/paket.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"
#include "vardelin_masaustu/store/store.hpp"

namespace vardelin::test {
namespace {

// GLib picks the notification backend when the application registers; the
// test environment names the freedesktop one, which a desktop session
// without a portal uses too.
const bool ARKA_UC = g_setenv("GNOTIFICATION_BACKEND", "freedesktop", TRUE);

// Shared by every suite in the process; null until the server has been spawned.
GSubprocess* bildirim_sunucusu = nullptr;

// A failed call counts as "no owner yet": the reply is null, `var` stays FALSE, and the caller's
// polling simply asks again.
bool isim_sahipli(GDBusConnection* b) {
  GVariant* v = g_dbus_connection_call_sync(b, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                            "NameHasOwner", g_variant_new("(s)", "org.freedesktop.Notifications"),
                                            G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  gboolean var = FALSE;
  if (v) {
    g_variant_get(v, "(b)", &var);
    g_variant_unref(v);
  }
  return var;
}

}  // namespace

GDBusConnection* PostaTesti::bus() {
  // The static keeps the result of the first call, so later callers get the same connection.
  static GDBusConnection* b = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  return b;
}

void PostaTesti::SetUpTestSuite() {
  ASSERT_TRUE(ARKA_UC);
  // GoogleTest runs this once for each suite built on the fixture; the later ones reuse the server
  // already spawned instead of competing for its bus name.
  if (bildirim_sunucusu) return;
  GError* e = nullptr;
  const char* argv[] = {"python3", "-m", "dbusmock", "--session", "--template", "notification_daemon", nullptr};
  bildirim_sunucusu = g_subprocess_newv(argv, G_SUBPROCESS_FLAGS_STDOUT_SILENCE, &e);
  ASSERT_NE(bildirim_sunucusu, nullptr) << (e ? e->message : "");
  // A spawned process is not yet a ready one: notifications have a receiver only once the name is
  // owned on the bus.
  ASSERT_TRUE(bekle_ki([] { return isim_sahipli(bus()); }, 20000)) << "the notification server did not start";
}

void PostaTesti::SetUp() {
  OturumTesti::SetUp();
  // A fatal failure in the base SetUp returns only from that function, so it has to be checked
  // here before going on.
  if (HasFatalFailure()) return;
  // Hooked before the sign-in so that toasts of the first start are recorded too. An emission hook
  // sees "map" on every widget, which spares finding each toast as it is made.
  toast_kancasi_ = g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, toast_kaydet, this, nullptr);
  oturum_ac();
}

void PostaTesti::TearDown() {
  OturumTesti::TearDown();
  // Fixtures that skip this SetUp have none.
  if (toast_kancasi_) g_signal_remove_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), toast_kancasi_);
  toast_kancasi_ = 0;
}

// A label that maps inside a toast overlay but outside the page it holds
// belongs to a toast. Found from the label itself: the hook also runs while
// windows come and go.
gboolean PostaTesti::toast_kaydet(GSignalInvocationHint*, guint, const GValue* degerler, gpointer veri) {
  auto* w = static_cast<GtkWidget*>(g_value_get_object(&degerler[0]));
  // Returning TRUE keeps the hook installed; FALSE would remove it after the first widget that is
  // not a label.
  if (!GTK_IS_LABEL(w)) return TRUE;
  GtkWidget* o = gtk_widget_get_ancestor(w, ADW_TYPE_TOAST_OVERLAY);
  GtkWidget* sayfa = o ? adw_toast_overlay_get_child(ADW_TOAST_OVERLAY(o)) : nullptr;
  if (o && !(sayfa && gtk_widget_is_ancestor(w, sayfa)))
    static_cast<PostaTesti*>(veri)->toastlar_.emplace_back(gtk_label_get_text(GTK_LABEL(w)));
  return TRUE;
}

void PostaTesti::oturum_ac(const char* eposta) {
  store::save_token(SUNUCU(), sunucu_->yenileme_tokeni(eposta));
  // As a returning user's settings name the account whose session is kept.
  store::save_config(Json{{"eposta", eposta}});
  // The restarted window reads the token and the settings, so both must be stored before this.
  yeniden_ac();
  ASSERT_TRUE(posta_sayfasi_gelsin());
  ASSERT_TRUE(liste_gelsin());
  // The counters, quota and settings of the first start have arrived too.
  ASSERT_TRUE(bekle_ki([this] { return gtk_widget_get_visible(GTK_WIDGET(kp().kota_yazi)); }, 15000));
  ASSERT_TRUE(bekle_ki([this] { return !istekler("/settings").empty(); }, 15000));
  // With background work drained, a test can count requests from here without late ones of the
  // start mixing in.
  ASSERT_TRUE(arkaplan_bosalsin());
}

Json* PostaTesti::acik() {
  // The pointer is borrowed from the open message's record; the caller must not free it or keep it
  // past that message.
  const posta::Acik* a = posta::acik_ileti(posta_sayfasi());
  return a ? a->kayit.get() : nullptr;
}

GtkSearchEntry* PostaTesti::arama() { return lp().arama; }

GtkSearchBar* PostaTesti::arama_cubugu() { return lp().arama_cubugu; }

void PostaTesti::arama_yap(const std::string& metin) {
  gtk_editable_set_text(GTK_EDITABLE(arama()), metin.c_str());
  // Emitting "activate" stands for Enter, so the search does not depend on the entry's delayed
  // "search-changed".
  g_signal_emit_by_name(arama(), "activate");
}

GtkListBox* PostaTesti::liste() { return lp().liste; }

const std::vector<posta::Kayit>& PostaTesti::mektuplar() { return posta::liste_ozetleri(posta_sayfasi()); }

bool PostaTesti::parcalar_bitti() { return posta::parcalar_bitti(posta_sayfasi()); }

AdwStatusPage* PostaTesti::bos_sayfa() { return lp().bos; }

std::string PostaTesti::yigin() {
  const char* ad = gtk_stack_get_visible_child_name(lp().liste_yigin);
  return ad ? ad : "";
}

bool PostaTesti::liste_gosterildi(int ms) {
  return bekle_ki(
      [this] {
        // The page is tested first because lp() needs it. The refresh button being sensitive
        // stands for no load running.
        return posta_sayfasi() && gtk_widget_get_sensitive(GTK_WIDGET(lp().yenile_dugme)) && yigin() != "yukleniyor";
      },
      ms);
}

bool PostaTesti::liste_gelsin(int ms) {
  // Each of the two waits gets the full `ms`, so with the default 15000 this can take up to 30
  // seconds before it fails.
  return liste_gosterildi(ms) && bekle_ki([this] { return parcalar_bitti(); }, ms);
}

bool PostaTesti::istek_gelsin(const std::string& yol, std::size_t once, int ms) {
  // Strictly more than `once`: with 2 requests counted before the action, the third one ends the
  // wait.
  return bekle_ki([&] { return istekler(yol).size() > once; }, ms);
}

std::vector<PostaSatiri*> PostaTesti::satirlar() {
  std::vector<PostaSatiri*> v;
  // Walks the children and keeps only mail rows, as a list box can hold other widgets among them.
  // The pointers are borrowed and go stale once the list is redrawn.
  for (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(liste())); c; c = gtk_widget_get_next_sibling(c))
    if (VARDELIN_IS_POSTA_SATIRI(c)) v.push_back(VARDELIN_POSTA_SATIRI(c));
  return v;
}

PostaSatiri* PostaTesti::satir(const Json& kimlik) {
  for (PostaSatiri* r : satirlar())
    if ((*posta::posta_satiri_mail(r))["id"] == kimlik) return r;
  return nullptr;
}

void PostaTesti::satir_tikla(const Json& kimlik) {
  PostaSatiri* r = satir(kimlik);
  ASSERT_NE(r, nullptr) << kimlik;
  g_signal_emit_by_name(liste(), "row-activated", r);
}

// Searches depth first from `kok` itself and returns the first non-empty text; a matching label
// that is empty is passed over. "" means none was found.
std::string PostaTesti::yazi(GtkWidget* kok, const char* sinif) {
  if (GTK_IS_LABEL(kok) && gtk_widget_has_css_class(kok, sinif)) return gtk_label_get_text(GTK_LABEL(kok));
  for (GtkWidget* c = gtk_widget_get_first_child(kok); c; c = gtk_widget_get_next_sibling(c)) {
    std::string s = yazi(c, sinif);
    if (!s.empty()) return s;
  }
  return "";
}

void PostaTesti::klasor_tikla(const char* kimlik) {
  GtkListBox* l = kp().klasor_listesi;
  for (int i = 0; GtkListBoxRow* r = gtk_list_box_get_row_at_index(l, i); ++i) {
    auto* k = static_cast<const char*>(g_object_get_data(G_OBJECT(r), "vardelin-kimlik"));
    if (k && std::string(k) == kimlik) {
      // Selecting a row does not emit "row-activated", so a click needs both steps, in the order a
      // real one has.
      gtk_list_box_select_row(l, r);
      g_signal_emit_by_name(l, "row-activated", r);
      return;
    }
  }
  // Not fatal: the test goes on, with the folder unchanged.
  ADD_FAILURE() << "no folder row " << kimlik;
}

void PostaTesti::boyutla(int en, int boy) {
  // The window's frame takes a few pixels around the page: size the window
  // so that the page itself gets `en`.
  GtkWidget* w = GTK_WIDGET(pencere());
  // The frame is measured on a page that has been laid out at the window's size.
  ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_width(GTK_WIDGET(posta_sayfasi())) > 0; }));
  ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(posta_sayfasi())));
  int varsayilan = 0;
  gtk_window_get_default_size(GTK_WINDOW(w), &varsayilan, nullptr);
  // The difference in width is what the frame takes. With a default width of 1000 and a page of
  // 988 it is 12, so asking for 600 sets the window to 612.
  const int cerceve = varsayilan - gtk_widget_get_width(GTK_WIDGET(posta_sayfasi()));
  gtk_window_set_default_size(GTK_WINDOW(w), en + cerceve, boy + cerceve);
  // Waits for the exact width, so a width below the page's minimum ends as a failure after 5
  // seconds. The height is not checked.
  ASSERT_TRUE(bekle_ki([&] { return gtk_widget_get_width(GTK_WIDGET(posta_sayfasi())) == en; }, 5000))
      << gtk_widget_get_width(GTK_WIDGET(posta_sayfasi())) << " for " << en;
  ASSERT_TRUE(kare_cizilsin(GTK_WIDGET(posta_sayfasi())));
}

std::filesystem::path PostaTesti::https_kaydedici() {
  const std::filesystem::path ev = g_get_home_dir();
  const std::filesystem::path kayit = ev / "acilan-adres";
  const std::filesystem::path betik = ev / "kaydet.sh";
  // A record left by an earlier call would make acilan_adres return the old address at once.
  std::filesystem::remove(kayit);
  // The script writes to a ".yeni" file and then renames it. The rename is one step, so a test
  // polling for the record never reads a half-written address.
  std::ofstream(betik) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << kayit.string() << ".yeni'\nmv '" << kayit.string()
                       << ".yeni' '" << kayit.string() << "'\n";
  std::filesystem::permissions(betik, std::filesystem::perms::owner_all);
  const std::filesystem::path uygulamalar = std::filesystem::path(g_get_user_data_dir()) / "applications";
  std::filesystem::create_directories(uygulamalar);
  std::ofstream(uygulamalar / "vardelin-kaydedici.desktop")
      << "[Desktop Entry]\nType=Application\nName=Kaydedici\nExec=" << betik.string()
      << " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;\nNoDisplay=true\n";
  std::ofstream(std::filesystem::path(g_get_user_config_dir()) / "mimeapps.list")
      << "[Default Applications]\nx-scheme-handler/https=vardelin-kaydedici.desktop\n"
      << "x-scheme-handler/mailto=vardelin-kaydedici.desktop\n";
  return kayit;
}

std::filesystem::path PostaTesti::dosya_kaydedici(const char* tur) {
  // Must come first: it rewrites both files from scratch, and the steps below extend them. The
  // line appended to mimeapps.list lands under [Default Applications], the only group there.
  const std::filesystem::path kayit = https_kaydedici();
  std::ofstream(std::filesystem::path(g_get_user_config_dir()) / "mimeapps.list", std::ios::app)
      << tur << "=vardelin-kaydedici.desktop\n";
  const auto masaustu = std::filesystem::path(g_get_user_data_dir()) / "applications" / "vardelin-kaydedici.desktop";
  std::ifstream f(masaustu);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string girdi = ss.str();
  // Puts the type in front of the existing ones, 9 being the length of "MimeType=": for
  // "application/pdf" the line becomes "MimeType=application/pdf;x-scheme-handler/https;" and so
  // on.
  girdi.replace(girdi.find("MimeType="), 9, std::string("MimeType=") + tur + ";");
  std::ofstream(masaustu) << girdi;
  return kayit;
}

std::string PostaTesti::acilan_adres(const std::filesystem::path& kayit) {
  if (!bekle_ki([&] { return std::filesystem::exists(kayit); }, 15000)) return "";
  gchar* icerik = nullptr;
  if (!g_file_get_contents(kayit.c_str(), &icerik, nullptr, nullptr)) return "";
  std::string adres = icerik;
  g_free(icerik);
  return adres;
}

GtkEventController* PostaTesti::denetci(GtkWidget* w, const char* ad) {
  GtkEventController* bulunan = nullptr;
  // The returned model and each item taken from it are new references, released here; the
  // controller handed back is borrowed from the widget.
  GListModel* denetciler = gtk_widget_observe_controllers(w);
  for (guint i = 0; i < g_list_model_get_n_items(denetciler) && !bulunan; ++i) {
    auto* c = static_cast<GtkEventController*>(g_list_model_get_item(denetciler, i));
    const char* n = gtk_event_controller_get_name(c);
    if (n && std::string(n) == ad) bulunan = c;
    g_object_unref(c);  // the widget keeps it
  }
  g_object_unref(denetciler);
  return bulunan;
}

bool PostaTesti::toast_var(const std::string& metin) { return yazi_var(GTK_WIDGET(app::toasts(pencere())), metin); }

bool PostaTesti::toast_goruldu(const std::string& metin, int ms) {
  // Matches the whole text, and a toast seen earlier in the same test satisfies it at once.
  return bekle_ki([&] { return std::find(toastlar_.begin(), toastlar_.end(), metin) != toastlar_.end(); }, ms);
}

bool PostaTesti::eylem_etkin(const char* ad) {
  GAction* e = g_action_map_lookup_action(G_ACTION_MAP(pencere()), ad);
  // An action the window does not have gives false, just like a disabled one.
  return e && g_action_get_enabled(e);
}

void PostaTesti::eylem(const char* ad) {
  // The result is dropped, so a disabled or unknown action does nothing and reports no failure;
  // eylem_etkin tells beforehand.
  gtk_widget_activate_action(GTK_WIDGET(pencere()), (std::string("win.") + ad).c_str(), nullptr);
}

std::string PostaTesti::bant() {
  AdwBanner* b = posta::_cevrimdisi_bandi(posta_sayfasi());
  return adw_banner_get_revealed(b) ? adw_banner_get_title(b) : "";
}

void PostaTesti::bant_tikla() {
  // The banner offers no accessor for its button, so it is looked up by type among the banner's
  // descendants.
  GtkWidget* dugme = bul(GTK_WIDGET(posta::_cevrimdisi_bandi(posta_sayfasi())), GTK_TYPE_BUTTON);
  ASSERT_NE(dugme, nullptr);
  g_signal_emit_by_name(dugme, "clicked");
}

}  // namespace vardelin::test
