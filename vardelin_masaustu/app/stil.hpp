// The program's one style text: the accent block and the class rules.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace vardelin::app {

// Accent colours, in output order.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> VURGU{{
    {"accent-bg", "#2563eb"},
    {"accent-fg", "#ffffff"},
    {"accent", "#2563eb"},
}};

// Their dark counterparts, laid over them while the dark style is on. The
// accent as a text colour (links, the active toggle's label) reads at about
// 3:1 on dark surfaces; a lighter blue of the same hue keeps 6:1.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 1> VURGU_KOYU{{
    {"accent", "#60a5fa"},
}};

extern const std::string_view CSS;

// The accent block in the form the running libadwaita reads.
std::string renk_css();
// The same for a given libadwaita version: custom properties on :root from
// 1.6 on, redefined named colours before.
std::string renk_css_surum(unsigned major, unsigned minor);

// The whole text installed at start-up. From libadwaita 1.6 on the accent
// custom properties do not reach the named colours (@accent_bg_color) that
// our own rules use, so the named colours are redefined after them as well.
std::string stil_metni();
std::string stil_metni_surum(unsigned major, unsigned minor);

// The dark counterparts in the same forms, installed above the style text
// while the style manager reports the dark style.
std::string koyu_metni();
std::string koyu_metni_surum(unsigned major, unsigned minor);

// The accent as a text colour for the light or the dark style, for colours
// that code sets outside CSS (the links of the message body).
std::string_view vurgu_rengi(bool koyu);

// Installs the style text for the default display, and the dark counterparts
// whenever the dark style is on.
void stil_kur();

}  // namespace vardelin::app
