// The web module: the sealed view and its printing, with WebKitGTK, built as
// a module of its own that the program loads when the first sealed view is
// made (muhurlu_yukleyici.cpp), so that WebKit, GStreamer, ICU and the rest
// of its libraries are not mapped at the program's start.
#include <gmodule.h>
#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/paket_ayarlari.hpp"
#include "vardelin_masaustu/posta/web_modulu.hpp"

namespace vardelin::posta {
namespace {

constexpr const char* SEMA = "vardelin-ileti";
constexpr const char* BELGE_ADRESI = "vardelin-ileti://ileti/";

// Everything is blocked; then the document's own scheme, cid: and data:
// are let through again. The rule list is compiled once per run.
constexpr const char* KURALLAR =
    R"([{"trigger":{"url-filter":".*"},"action":{"type":"block"}},)"
    R"({"trigger":{"url-filter":"^vardelin-ileti:"},"action":{"type":"ignore-previous-rules"}},)"
    R"({"trigger":{"url-filter":"^cid:"},"action":{"type":"ignore-previous-rules"}},)"
    R"({"trigger":{"url-filter":"^data:"},"action":{"type":"ignore-previous-rules"}}])";

// What a mail page looks like whatever the desktop's style: mail is written
// for a light page; pictures never widen it past the pane.
constexpr const char* SAYFA_STILI =
    ":root{color-scheme:light only}"
    "html{background:#fff;color:#000}"
    "body{margin:16px 24px;overflow-wrap:break-word}"
    // Mail laid out at 600 px keeps its width in a pane of 600: the page's
    // own margins give way first.
    "@media (max-width:648px){body{margin:16px 0}}"
    "img{max-width:100%;height:auto}";

struct GorunumDurum {
  std::string belge;
  std::string politika;  // the page's Content-Security-Policy
  ResimKaynagi resimler;
  BaglantiAcici baglanti;
  std::function<void(bool)> bitti;
  std::function<void(bool)> cokunce;  // the same, for a process lost after the load
  bool belge_verildi = false;         // the one load the view lets through
  std::string fare_baglantisi, fare_yazisi;
};

GorunumDurum* durumu(WebKitWebView* v) {
  return v ? static_cast<GorunumDurum*>(g_object_get_data(G_OBJECT(v), "vardelin-muhurlu")) : nullptr;
}

void bitir(GorunumDurum* d, bool tamam) {
  if (!d || !d->bitti) return;
  auto f = std::move(d->bitti);
  d->bitti = nullptr;
  f(tamam);
}

void belge_ver(WebKitURISchemeRequest* istek, gpointer) {
  GorunumDurum* d = durumu(webkit_uri_scheme_request_get_web_view(istek));
  const std::string_view adres = webkit_uri_scheme_request_get_uri(istek);
  if (!d || adres != BELGE_ADRESI) {
    GError* h = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "yok");
    webkit_uri_scheme_request_finish_error(istek, h);
    g_error_free(h);
    return;
  }
  GBytes* b = g_bytes_new(d->belge.data(), d->belge.size());
  GInputStream* akis = g_memory_input_stream_new_from_bytes(b);
  WebKitURISchemeResponse* yanit = webkit_uri_scheme_response_new(akis, static_cast<gint64>(d->belge.size()));
  webkit_uri_scheme_response_set_content_type(yanit, "text/html; charset=utf-8");
  // A second wall behind the filter: the page itself may load nothing.
  SoupMessageHeaders* basliklar = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(basliklar, "Content-Security-Policy", d->politika.c_str());
  soup_message_headers_append(basliklar, "Content-Type", "text/html; charset=utf-8");
  webkit_uri_scheme_response_set_http_headers(yanit, basliklar);
  webkit_uri_scheme_request_finish_with_response(istek, yanit);
  g_object_unref(yanit);
  g_object_unref(akis);
  g_bytes_unref(b);
}

void resim_ver(WebKitURISchemeRequest* istek, gpointer) {
  GorunumDurum* d = durumu(webkit_uri_scheme_request_get_web_view(istek));
  auto yok = [](WebKitURISchemeRequest* r) {
    GError* h = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "yok");
    webkit_uri_scheme_request_finish_error(r, h);
    g_error_free(h);
  };
  if (!d || !d->resimler) return yok(istek);
  std::string_view adres = webkit_uri_scheme_request_get_uri(istek);
  adres.remove_prefix(std::min<std::size_t>(adres.size(), 4));  // "cid:"
  auto ref = gobj::Ref<WebKitURISchemeRequest>::paylas(istek);
  try {
    d->resimler(std::string(adres), [ref, yok](std::optional<Resim> r) {
      if (!r) return yok(ref.get());
      auto veri = std::make_shared<std::string>(std::move(r->veri));
      GBytes* b = g_bytes_new_with_free_func(
          veri->data(), veri->size(), [](gpointer p) { delete static_cast<std::shared_ptr<std::string>*>(p); },
          new std::shared_ptr<std::string>(veri));
      GInputStream* akis = g_memory_input_stream_new_from_bytes(b);
      webkit_uri_scheme_request_finish(ref.get(), akis, static_cast<gint64>(veri->size()), r->tur.c_str());
      g_object_unref(akis);
      g_bytes_unref(b);
    });
  } catch (...) {
    gobj::kacan_hata();
    yok(istek);
  }
}

// The filter of the run, compiled with the first view. The context and the
// network session are shared by the views that live at one time and go
// with the last of them (each view holds them): their web and network
// processes then end, and the text view costs what it did before.
struct Ortak {
  WebKitUserContentFilter* suzgec = nullptr;
  bool derleniyor = false, basarisiz = false;
  std::vector<gobj::ZayifRef<WebKitWebView>> bekleyenler;
  gobj::ZayifRef<WebKitWebContext> baglam;
  gobj::ZayifRef<WebKitNetworkSession> oturum;
  std::size_t sayi = 0;
  std::string suzgec_yolu;  // the folder the filter is compiled into
};

Ortak& ortak() {
  static Ortak* o = new Ortak;
  return *o;
}

gobj::Ref<WebKitWebContext> baglam_al() {
  Ortak& o = ortak();
  if (auto b = o.baglam.al()) return b;
  auto b = gobj::Ref<WebKitWebContext>::al(webkit_web_context_new());
  // Nothing is kept for a next page: no memory cache of pages or
  // resources, no process kept warm.
  webkit_web_context_set_cache_model(b.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(b.get(), SEMA, belge_ver, nullptr, nullptr);
  webkit_web_context_register_uri_scheme(b.get(), "cid", resim_ver, nullptr, nullptr);
  WebKitSecurityManager* g = webkit_web_context_get_security_manager(b.get());
  webkit_security_manager_register_uri_scheme_as_secure(g, SEMA);
  webkit_security_manager_register_uri_scheme_as_secure(g, "cid");
  o.baglam = gobj::ZayifRef<WebKitWebContext>(b.get());
  return b;
}

gobj::Ref<WebKitNetworkSession> oturum_al() {
  Ortak& o = ortak();
  if (auto s = o.oturum.al()) return s;
  auto s = gobj::Ref<WebKitNetworkSession>::al(webkit_network_session_new_ephemeral());
  webkit_cookie_manager_set_accept_policy(webkit_network_session_get_cookie_manager(s.get()),
                                          WEBKIT_COOKIE_POLICY_ACCEPT_NEVER);
  o.oturum = gobj::ZayifRef<WebKitNetworkSession>(s.get());
  return s;
}

void yuklemeye_basla(WebKitWebView* v) {
  Ortak& o = ortak();
  GorunumDurum* d = durumu(v);
  if (!d) return;
  if (o.basarisiz) return bitir(d, false);
  webkit_user_content_manager_add_filter(webkit_web_view_get_user_content_manager(v), o.suzgec);
  webkit_web_view_load_uri(v, BELGE_ADRESI);
}

void suzgec_hazir(GObject* kaynak, GAsyncResult* sonuc, gpointer) {
  Ortak& o = ortak();
  GError* h = nullptr;
  o.suzgec = webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(kaynak), sonuc, &h);
  if (!o.suzgec) {
    g_printerr("Vardelin: içerik süzgeci derlenemedi: %s\n", h ? h->message : "?");
    o.basarisiz = true;
  }
  if (h) g_error_free(h);
  o.derleniyor = false;
  auto bekleyenler = std::move(o.bekleyenler);
  for (auto& z : bekleyenler)
    if (auto v = z.al()) yuklemeye_basla(v.get());
}

// The filter is compiled into the user's cache folder once per run.
void suzgec_iste(WebKitWebView* v) {
  Ortak& o = ortak();
  if (o.suzgec || o.basarisiz) return yuklemeye_basla(v);
  o.bekleyenler.emplace_back(v);
  if (o.derleniyor) return;
  o.derleniyor = true;
  WebKitUserContentFilterStore* depo = webkit_user_content_filter_store_new(o.suzgec_yolu.c_str());
  GBytes* kurallar = g_bytes_new_static(KURALLAR, std::char_traits<char>::length(KURALLAR));
  webkit_user_content_filter_store_save(depo, "muhur", kurallar, nullptr, suzgec_hazir, nullptr);
  g_bytes_unref(kurallar);
  g_object_unref(depo);
}

bool acilabilir(std::string_view hedef) {
  gchar* sema = g_uri_parse_scheme(std::string(hedef).c_str());
  const std::string s = sema ? sema : "";
  g_free(sema);
  return s == "http" || s == "https" || s == "mailto";
}

gboolean karar_ver(WebKitWebView* v, WebKitPolicyDecision* karar, WebKitPolicyDecisionType tur) {
  GorunumDurum* d = durumu(v);
  if (tur == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // Only the document itself is shown; nothing is ever downloaded.
    WebKitResponsePolicyDecision* y = WEBKIT_RESPONSE_POLICY_DECISION(karar);
    const std::string_view adres = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(y));
    if (adres.starts_with("cid:") || adres.starts_with("data:") ||
        (adres == BELGE_ADRESI && webkit_response_policy_decision_is_main_frame_main_resource(y)))
      webkit_policy_decision_use(karar);
    else
      webkit_policy_decision_ignore(karar);
    return TRUE;
  }
  WebKitNavigationAction* a =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(karar));
  const std::string adres = webkit_uri_request_get_uri(webkit_navigation_action_get_request(a));
  if (d && !d->belge_verildi && tur == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && adres == BELGE_ADRESI) {
    d->belge_verildi = true;
    webkit_policy_decision_use(karar);
    return TRUE;
  }
  // Every other navigation is refused; a link the user followed opens in
  // the browser, after the deceptive-link question where it applies.
  webkit_policy_decision_ignore(karar);
  if (d && d->baglanti && webkit_navigation_action_get_navigation_type(a) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
      webkit_navigation_action_is_user_gesture(a) && acilabilir(adres)) {
    // The pointer's last link is this one only when it was clicked; a link
    // followed from the keyboard has no text the view can give.
    std::optional<std::string> yazi;
    if (d->fare_baglantisi == adres) yazi = d->fare_yazisi;
    // After the decision: the dialog must not run inside WebKit's signal.
    gobj::ZayifRef<WebKitWebView> zayif(v);
    gobj::bir_kez_sonra(0, [zayif, yazi, adres] {
      if (auto g = zayif.al())
        if (GorunumDurum* gd = durumu(g.get()); gd && gd->baglanti) gd->baglanti(GTK_WIDGET(g.get()), yazi, adres);
    });
  }
  return TRUE;
}

void ayarla(WebKitSettings* a) {
  webkit_settings_set_enable_javascript(a, FALSE);
  webkit_settings_set_enable_javascript_markup(a, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(a, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(a, FALSE);
  webkit_settings_set_enable_html5_local_storage(a, FALSE);
  webkit_settings_set_enable_html5_database(a, FALSE);
  webkit_settings_set_enable_page_cache(a, FALSE);
  // Hyperlink auditing (<a ping>) is off by default and deprecated to set.
  webkit_settings_set_enable_webgl(a, FALSE);
  webkit_settings_set_enable_webaudio(a, FALSE);
  webkit_settings_set_enable_media(a, FALSE);
  webkit_settings_set_enable_mediasource(a, FALSE);
  webkit_settings_set_enable_media_stream(a, FALSE);
  webkit_settings_set_enable_encrypted_media(a, FALSE);
  webkit_settings_set_enable_webrtc(a, FALSE);
  webkit_settings_set_enable_fullscreen(a, FALSE);
  webkit_settings_set_enable_developer_extras(a, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(a, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(a, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(a, FALSE);
  webkit_settings_set_allow_top_navigation_to_data_urls(a, FALSE);
  webkit_settings_set_allow_modal_dialogs(a, FALSE);
  webkit_settings_set_enable_site_specific_quirks(a, FALSE);
  webkit_settings_set_print_backgrounds(a, TRUE);
  // A mail page needs no GL: drawn in software it keeps no GPU context (or,
  // without a GPU, a software one of tens of megabytes) in its process.
  webkit_settings_set_hardware_acceleration_policy(a, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

std::size_t gorunum_sayisi() { return ortak().sayi; }

GtkWidget* gorunum_yeni(std::string belge, std::string politika, std::string suzgec_yolu, ResimKaynagi resimler,
                        BaglantiAcici baglanti, std::function<void(bool)> bitti) {
  Ortak& o = ortak();
  ++o.sayi;
  if (o.suzgec_yolu.empty()) o.suzgec_yolu = std::move(suzgec_yolu);
  WebKitSettings* ayarlar = webkit_settings_new();
  ayarla(ayarlar);
  WebKitUserContentManager* icerik = webkit_user_content_manager_new();
  WebKitUserStyleSheet* stil = webkit_user_style_sheet_new(SAYFA_STILI, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                           WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(icerik, stil);
  webkit_user_style_sheet_unref(stil);
  auto* v =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", baglam_al().get(), "network-session",
                                   oturum_al().get(), "settings", ayarlar, "user-content-manager", icerik, nullptr));
  g_object_unref(ayarlar);
  g_object_unref(icerik);
  auto* d =
      new GorunumDurum{std::move(belge), std::move(politika), std::move(resimler), std::move(baglanti), bitti, bitti};
  g_object_set_data_full(G_OBJECT(v), "vardelin-muhurlu", d, [](gpointer p) { delete static_cast<GorunumDurum*>(p); });
  // Mail is written for a white page, in the dark style too.
  const GdkRGBA beyaz{1.f, 1.f, 1.f, 1.f};
  webkit_web_view_set_background_color(v, &beyaz);

  gobj::baglan(v, "decide-policy",
               [](WebKitWebView* w, WebKitPolicyDecision* k, WebKitPolicyDecisionType t) -> gboolean {
                 return karar_ver(w, k, t);
               });
  gobj::baglan(v, "mouse-target-changed", [](WebKitWebView* w, WebKitHitTestResult* h, guint) {
    GorunumDurum* gd = durumu(w);
    if (!gd) return;
    const bool link = webkit_hit_test_result_context_is_link(h);
    const char* u = link ? webkit_hit_test_result_get_link_uri(h) : nullptr;
    const char* y = link ? webkit_hit_test_result_get_link_label(h) : nullptr;
    gd->fare_baglantisi = u ? u : "";
    gd->fare_yazisi = y ? y : "";
  });
  // Only what reads the message: copying and selecting. No reload, no
  // "open in a new window", no download, no inspector.
  gobj::baglan(v, "context-menu", [](WebKitWebView*, WebKitContextMenu* m, WebKitHitTestResult*) -> gboolean {
    GList* ogeler = g_list_copy(webkit_context_menu_get_items(m));
    for (GList* l = ogeler; l; l = l->next) {
      auto* oge = WEBKIT_CONTEXT_MENU_ITEM(l->data);
      const auto e = webkit_context_menu_item_get_stock_action(oge);
      if (e != WEBKIT_CONTEXT_MENU_ACTION_COPY && e != WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD &&
          e != WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL)
        webkit_context_menu_remove(m, oge);
    }
    g_list_free(ogeler);
    return webkit_context_menu_get_n_items(m) == 0;
  });
  gobj::baglan(v, "load-changed", [](WebKitWebView* w, WebKitLoadEvent e) {
    if (e == WEBKIT_LOAD_FINISHED) bitir(durumu(w), true);
  });
  gobj::baglan(v, "load-failed", [](WebKitWebView* w, WebKitLoadEvent, const char* adres, GError*) -> gboolean {
    if (adres && std::string_view(adres) == BELGE_ADRESI) bitir(durumu(w), false);
    return FALSE;
  });
  gobj::baglan(v, "web-process-terminated", [](WebKitWebView* w, WebKitWebProcessTerminationReason) {
    GorunumDurum* gd = durumu(w);
    if (gd && gd->bitti) return bitir(gd, false);
    if (gd && gd->cokunce) std::exchange(gd->cokunce, nullptr)(false);
  });
  suzgec_iste(v);
  return GTK_WIDGET(v);
}

bool gorunum_mu(GtkWidget* w) { return w && WEBKIT_IS_WEB_VIEW(w) && durumu(WEBKIT_WEB_VIEW(w)); }

// One print of a view: the operation, kept until it ends.
struct Baski {
  gobj::Ref<WebKitPrintOperation> islem;
  std::function<void(bool)> bitti;
  bool basarisiz = false;
};

void yazdir(GtkWidget* gorunum, GtkWindow* pencere, GtkPrintSettings* ayarlar, std::function<void(bool)> bitti) {
  auto b = std::make_shared<Baski>();
  b->bitti = std::move(bitti);
  b->islem = gobj::Ref<WebKitPrintOperation>::al(webkit_print_operation_new(WEBKIT_WEB_VIEW(gorunum)));
  gobj::baglan(b->islem.get(), "failed", [b](WebKitPrintOperation*, GError*) { b->basarisiz = true; });
  // The operation's handlers hold the print; it goes with the operation,
  // once its own signal has returned.
  auto bitir = [](const std::shared_ptr<Baski>& k) {
    if (!k->bitti) return;
    auto f = std::exchange(k->bitti, nullptr);
    auto islem = std::make_shared<gobj::Ref<WebKitPrintOperation>>(std::move(k->islem));
    gobj::bir_kez_sonra(0, [islem] { *islem = {}; });
    f(!k->basarisiz);
  };
  gobj::baglan(b->islem.get(), "finished", [b, bitir](WebKitPrintOperation*) { bitir(b); });
  if (ayarlar) {
    webkit_print_operation_set_print_settings(b->islem.get(), ayarlar);
    webkit_print_operation_print(b->islem.get());
    return;
  }
  // A cancelled dialog prints nothing and is no failure; the print ends
  // there, whether or not "finished" follows (its handler holds the print).
  if (webkit_print_operation_run_dialog(b->islem.get(), pencere) == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) bitir(b);
}

constexpr WebIslevleri ISLEVLER = {sizeof(WebIslevleri), VARDELIN_SURUM, gorunum_yeni,
                                   gorunum_sayisi,       gorunum_mu,     yazdir};

}  // namespace
}  // namespace vardelin::posta

// The table as the program's loader (modul.hpp) takes it.
extern "C" G_MODULE_EXPORT const void* vardelin_web_islevleri() { return &vardelin::posta::ISLEVLER; }
