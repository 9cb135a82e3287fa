#include "tests/posta/ozgun_ortam.hpp"

#include <optional>

#include "vardelin_masaustu/api/kayit.hpp"

namespace vardelin::test {
namespace {

// WebKit runs its web process in a bubblewrap sandbox, which needs a user
// namespace; the build root is a chroot, where the kernel refuses to make
// one. Only there, and only for the tests, the sandbox is turned off, with
// WebKit's own variable, set here before the first web view; the program
// never sets it.
const bool KUM_HAVUZU = [] {
  gchar* cikti = nullptr;
  gint durum = -1;
  const gchar* komut[] = {"bwrap", "--unshare-user", "--ro-bind", "/", "/", "true", nullptr};
  const bool calisti = g_spawn_sync(nullptr, const_cast<gchar**>(komut), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                                    &cikti, &cikti, &durum, nullptr) &&
                       g_spawn_check_wait_status(durum, nullptr);
  g_free(cikti);
  if (!calisti) g_setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", TRUE);
  return calisti;
}();

}  // namespace

bool OzgunTesti::ac(const Json& kayit) {
  sunucu_->yeni_posta(DEMO, kayit);
  eylem("yenile");
  if (!liste_gelsin() || !arkaplan_bosalsin() || !satir(kayit["id"])) return false;
  satir_tikla(kayit["id"]);
  return bekle_ki(
      [&] {
        const Json* m = posta::gosterilen_mesaj(posta_sayfasi());
        return m && api::yazi(*m, "subject") == api::yazi(kayit, "subject");
      },
      15000);
}

WebKitWebView* OzgunTesti::ozgun_yuklensin() {
  WebKitWebView* v = nullptr;
  const bool tamam = bekle_ki(
      [&] {
        GtkWidget* g = posta::ozgun_web_gorunumu(posta_sayfasi());
        v = g ? WEBKIT_WEB_VIEW(g) : nullptr;
        return v && !webkit_web_view_is_loading(v) && webkit_web_view_get_uri(v) &&
               std::string(webkit_web_view_get_uri(v)) == "vardelin-ileti://ileti/" &&
               webkit_web_view_get_estimated_load_progress(v) >= 1.0;
      },
      30000);
  return tamam ? v : nullptr;
}

// One search of WebKit's find controller: whether the page has `yazi` now.
static bool bir_kez_ara(WebKitWebView* v, const std::string& yazi) {
  WebKitFindController* b = webkit_web_view_get_find_controller(v);
  std::optional<bool> bulundu;
  const gulong a = g_signal_connect(b, "found-text", G_CALLBACK(+[](WebKitFindController*, guint, gpointer p) {
                                      *static_cast<std::optional<bool>*>(p) = true;
                                    }),
                                    &bulundu);
  const gulong y = g_signal_connect(
      b, "failed-to-find-text",
      G_CALLBACK(+[](WebKitFindController*, gpointer p) { *static_cast<std::optional<bool>*>(p) = false; }), &bulundu);
  webkit_find_controller_search(b, yazi.c_str(), WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE, 1);
  bekle_ki([&] { return bulundu.has_value(); }, 15000);
  webkit_find_controller_search_finish(b);
  g_signal_handler_disconnect(b, a);
  g_signal_handler_disconnect(b, y);
  return bulundu.value_or(false);
}

bool OzgunTesti::sayfada(WebKitWebView* v, const std::string& yazi) {
  // The page may still be laid out for the pane's size after its load:
  // searched again until the text is there.
  return bekle_ki([&] { return bir_kez_ara(v, yazi); }, 15000);
}

bool OzgunTesti::sayfada_yok(WebKitWebView* v, const std::string& yazi) { return !bir_kez_ara(v, yazi); }

Json OzgunTesti::html_ileti(const std::string& kimlik, const std::string& kimden, const std::string& konu,
                            const std::string& html, const std::string& duz) {
  return Json{{"id", kimlik},
              {"from", kimden},
              {"to", "demo@vardelin.example"},
              {"subject", konu},
              {"has_html", true},
              {"body_html", html},
              {"body", duz},
              {"date", "Mon, 4 Jan 2027 09:00:00 +0300"}};
}

}  // namespace vardelin::test
