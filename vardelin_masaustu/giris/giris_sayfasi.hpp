// GirisSayfasi: the page shown while nobody is signed in. It collects the
// address, the password and, when the service asks, the two-step code, and
// hands the signed-in Api and account record to the window.
#pragma once

#include <adwaita.h>

#include <functional>
#include <string_view>

#include "vardelin_masaustu/app/ana_pencere.hpp"

G_BEGIN_DECLS
#define VARDELIN_TYPE_GIRIS_SAYFASI (giris_sayfasi_get_type())
G_DECLARE_FINAL_TYPE(GirisSayfasi, giris_sayfasi, VARDELIN, GIRIS_SAYFASI, AdwBin)
G_END_DECLS

namespace vardelin::giris {

// A new page for `win`; a non-empty `hata` is shown in the banner at once.
GirisSayfasi* giris_sayfasi_yeni(AnaPencere* win, std::string_view hata = {});

// Shows `metin` in the banner; an empty text hides it.
void _mesaj(GirisSayfasi* s, std::string_view metin);

// One sign-in attempt with the rows' current contents.
void giris(GirisSayfasi* s);

// The kept session could not be resumed for want of a connection or an
// answer. The banner keeps its error and offers "Tekrar dene", and `dene`
// (one more attempt with the kept token) also runs by itself: after a few
// seconds, then less and less often down to once a minute, and at once when
// the system reports the network back. Each attempt's failure comes back
// through surdurme_basarisiz; its success replaces the page.
void surdurmeyi_sun(GirisSayfasi* s, std::function<void()> dene);
// An attempt failed with `hata`; a refusal (`reddedildi`) ends the offer.
void surdurme_basarisiz(GirisSayfasi* s, std::string_view hata, bool reddedildi);
// Whether an attempt runs now.
bool surduruluyor(GirisSayfasi* s);

// The page's widgets, for the window's tests.
struct Parcalar {
  AdwBanner* mesaj;
  AdwEntryRow* eposta;
  AdwEntryRow* sifre;
  AdwEntryRow* kod;
  GtkButton* dugme;
};
Parcalar parcalar(GirisSayfasi* s);

}  // namespace vardelin::giris
