// PostaSayfasi: the page shown while a user is signed in. It takes the
// window's Api and account record when it is built.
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

PostaSayfasi* posta_sayfasi_yeni(AnaPencere* win);

// The session check of every mailbox failure: a 401 ends the session
// (the window returns to the sign-in page) and answers true.
bool _oturum(PostaSayfasi* s, const api::Hata& h);

// Lists the current folder again.
void yukle(PostaSayfasi* s);

std::shared_ptr<api::Api> api(PostaSayfasi* s);

}  // namespace vardelin::posta
