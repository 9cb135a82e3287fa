// PostaSayfasi: the mailbox page shown while a user is signed in. Folder
// pane, message list and reading pane in an adaptive layout; the page object
// coordinates them and owns the window actions while it is shown.
#pragma once

#include <adwaita.h>

#include <memory>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"

G_BEGIN_DECLS
#define VARDELIN_TYPE_POSTA_SAYFASI (posta_sayfasi_get_type())
G_DECLARE_FINAL_TYPE(PostaSayfasi, posta_sayfasi, VARDELIN, POSTA_SAYFASI, AdwBreakpointBin)
G_END_DECLS

namespace vardelin::posta {

// Seconds between two automatic refreshes.
inline constexpr unsigned YENILEME_SN = 60;

// Builds the whole page for `win` and starts the first loads.
PostaSayfasi* posta_sayfasi_yeni(AnaPencere* win);

// The session check of every mailbox failure: a 401 ends the session (the
// window returns to the sign-in page) and answers true.
bool _oturum(PostaSayfasi* s, const api::Hata& h);

// Loads the current folder; `sessiz` keeps a failure off the screen.
void yukle(PostaSayfasi* s, bool sessiz = false);

// Fetches counters and quota and shows them.
void yan_bilgi(PostaSayfasi* s);

std::shared_ptr<api::Api> api(PostaSayfasi* s);

// Whether the list pane shows messages (not its loading or empty page).
bool liste_gorunuyor(PostaSayfasi* s);

}  // namespace vardelin::posta
