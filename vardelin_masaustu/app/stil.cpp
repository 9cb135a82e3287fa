/*
 * Builds the program's CSS and installs it on the default display. The colour tables are written
 * in the syntax the given libadwaita version reads, and the class rules follow them. The functions
 * ending in _surum take the version as arguments, and their counterparts without it pass the
 * running library's. stil_kur loads two providers: the full style stays installed, while the dark
 * colours come and go with the style manager's dark state.
 */
#include "vardelin_masaustu/app/stil.hpp"

#include <adwaita.h>

#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::app {

// Font sizes are in points: GTK turns them into pixels at the desktop's text
// scaling (its font resolution, 96 dpi by default), so that large text also
// reaches the message. At the default setting each is the pixel size the
// design gives (1 pt = 4/3 px at 96 dpi: 15 px is 11.25 pt); pixel font
// sizes would stay fixed.
const std::string_view CSS =
    "\n"
    ".marka-baslik { font-weight: 800; font-size: 21pt; letter-spacing: -0.02em; }\n"
    ".marka-alt { opacity: .7; font-size: 11.25pt; }\n"
    ".posta-satir { padding: 10px 8px; }\n"
    ".posta-satir .kimden { font-weight: 600; }\n"
    ".posta-satir.okunmamis .kimden, .posta-satir.okunmamis .konu { font-weight: 800; }\n"
    ".posta-satir .ozet { opacity: .6; font-size: 9.75pt; }\n"
    ".posta-satir .zaman { opacity: .6; font-size: 9pt; }\n"
    ".okunmamis-nokta { background: @accent_bg_color; border-radius: 99px; min-width: 8px; min-height: 8px; }\n"
    ".avatar-harf { border-radius: 99px; min-width: 40px; min-height: 40px; font-weight: 800; font-size: 12pt; "
    "color: white; }\n"
    ".mektup-konu { font-weight: 800; font-size: 18pt; letter-spacing: -0.01em; }\n"
    ".mektup-govde { font-size: 11.25pt; }\n"
    ".ek-dugme { border-radius: 10px; }\n"
    ".klasor-sayac { font-size: 9pt; font-weight: 700; opacity: .8; }\n"
    ".kota-yazi { font-size: 9pt; opacity: .7; }\n"
    ".secim { background: alpha(currentColor, 0.07); border-radius: 10px; padding: 3px; }\n"
    ".secim > button.toggle { background: none; box-shadow: none; border-radius: 8px; font-weight: 700; "
    "min-height: 30px; }\n"
    ".secim > button.toggle:checked { background: alpha(@accent_bg_color, .15); color: @accent_color; }\n";

namespace {

// True for 1.6 and for 2.0, false for 1.5: the minor number counts only when the major is 1.
bool yeni_surum(unsigned major, unsigned minor) { return major > 1 || (major == 1 && minor >= 6); }

// Writes one colour table in one of two forms. For "accent-bg" the newer is "--accent-bg-color:
// #2563eb;" inside :root, the older "@define-color accent_bg_color #2563eb;". N lets the light and
// dark tables differ in length.
template <std::size_t N>
std::string renk_blogu(unsigned major, unsigned minor,
                       const std::array<std::pair<std::string_view, std::string_view>, N>& tablo) {
  std::string s;
  if (yeni_surum(major, minor)) {
    s = ":root {";
    for (auto& [ad, deger] : tablo) {
      s += " --";
      s += ad;
      s += "-color: ";
      s += deger;
      s += ";";
    }
    s += " }\n";
  } else {
    for (auto& [ad, deger] : tablo) {
      std::string n(ad);
      // Named colours are spelled with underscores, while the tables use the hyphens of custom
      // properties.
      for (char& c : n)
        if (c == '-') c = '_';
      s += "@define-color " + n + "_color " + std::string(deger) + ";\n";
    }
  }
  return s;
}

}  // namespace

std::string renk_css_surum(unsigned major, unsigned minor) { return renk_blogu(major, minor, VURGU); }

std::string stil_metni_surum(unsigned major, unsigned minor) {
  std::string s = renk_css_surum(major, minor);
  // The fixed 1, 5 asks for the @define-color form whatever version runs. Older versions already
  // got that form from the line above, so it is not added twice.
  if (yeni_surum(major, minor)) s += renk_css_surum(1, 5);
  return s + std::string(CSS);
}

// Carries colours only, no class rules. Names missing from the dark table, such as accent-bg, keep
// the value of the style text beneath.
std::string koyu_metni_surum(unsigned major, unsigned minor) {
  std::string s = renk_blogu(major, minor, VURGU_KOYU);
  if (yeni_surum(major, minor)) s += renk_blogu(1, 5, VURGU_KOYU);
  return s;
}

std::string koyu_metni() { return koyu_metni_surum(adw_get_major_version(), adw_get_minor_version()); }

// Relies on "accent" being the last entry of both tables; an entry appended after it would change
// the colour returned here.
std::string_view vurgu_rengi(bool koyu) { return koyu ? VURGU_KOYU.back().second : VURGU.back().second; }

// Needs an open default display, so it is called from the startup handler. Call it once: a second
// run would replace the display's reference to the dark provider, which the first handler still
// uses.
void stil_kur() {
  GdkDisplay* ekran = gdk_display_get_default();
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_string(css, stil_metni().c_str());
  gtk_style_context_add_provider_for_display(ekran, GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The display keeps its own reference to the provider.
  g_object_unref(css);

  // Above the style text, so that its colours win; present only while dark.
  GtkCssProvider* koyu = gtk_css_provider_new();
  gtk_css_provider_load_from_string(koyu, koyu_metni().c_str());
  // Captures the dark provider as a bare pointer, so something else must keep it alive as long as
  // the handler can run.
  auto uygula = [koyu, ekran](AdwStyleManager* y) {
    if (adw_style_manager_get_dark(y))
      gtk_style_context_add_provider_for_display(ekran, GTK_STYLE_PROVIDER(koyu),
                                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    else
      gtk_style_context_remove_provider_for_display(ekran, GTK_STYLE_PROVIDER(koyu));
  };
  AdwStyleManager* y = adw_style_manager_get_default();
  // The notify signal reports only later changes, so the current state is applied by hand.
  uygula(y);
  // Hands our reference to the display, which releases the provider when it is itself destroyed.
  g_object_set_data_full(G_OBJECT(ekran), "vardelin-koyu-stil", koyu, g_object_unref);
  gobj::baglan(y, "notify::dark", [uygula](AdwStyleManager* m, GParamSpec*) { uygula(m); });
}

std::string stil_metni() { return stil_metni_surum(adw_get_major_version(), adw_get_minor_version()); }

std::string renk_css() { return renk_css_surum(adw_get_major_version(), adw_get_minor_version()); }

}  // namespace vardelin::app
