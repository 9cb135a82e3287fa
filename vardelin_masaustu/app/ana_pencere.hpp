// AnaPencere: the one main window. It owns the session's Api and account
// record and shows one page at a time inside its toast overlay.
#pragma once

#include <adwaita.h>

#include <memory>
#include <string_view>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::api {
class Api;
}
namespace vardelin::depo {
class Depo;
}

G_BEGIN_DECLS
#define VARDELIN_TYPE_ANA_PENCERE (ana_pencere_get_type())
G_DECLARE_FINAL_TYPE(AnaPencere, ana_pencere, VARDELIN, ANA_PENCERE, AdwApplicationWindow)
G_END_DECLS

namespace vardelin::app {

AnaPencere* ana_pencere_yeni(AdwApplication* app);

// Shows `mesaj` as a 3-second toast over whichever page is shown.
void bildir(AnaPencere* w, std::string_view mesaj);

AdwToastOverlay* toasts(AnaPencere* w);
std::shared_ptr<api::Api> api(AnaPencere* w);
const Json& ben(AnaPencere* w);
// The signed-in account's local store, or none.
std::shared_ptr<depo::Depo> depo(AnaPencere* w);

// The session resumed with account record `b`: the window's record, and the
// signed-in account named in the settings for the next start.
void ben_ata(AnaPencere* w, Json b);
// The kept session was refused: the token goes and the sign-in page shows.
void surdurme_reddedildi(AnaPencere* w);
// The kept session belongs to another account than the store the window
// showed: the mailbox of account `ben` is built anew, from the service.
void baska_hesap(AnaPencere* w, Json ben);

// Session flow.
void baslat(AnaPencere* w);
void giris_goster(AnaPencere* w, std::string_view hata = {});
void giris_tamam(AnaPencere* w, std::shared_ptr<api::Api> a, Json ben);
void posta_goster(AnaPencere* w);
void oturum_bitti(AnaPencere* w);
void cikis(AnaPencere* w);

// Makes `sayfa` the overlay's only child, dropping the page shown before.
void sayfa_koy(AnaPencere* w, GtkWidget* sayfa);

}  // namespace vardelin::app
