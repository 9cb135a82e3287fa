// The account's kept draft, opened again when the mailbox shows.
#pragma once

#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

namespace vardelin::posta {

// Opens the account's kept draft in the compose dialog with a toast, if there
// is one; a draft file that cannot be used is set aside and said so.
void taslagi_getir(PostaSayfasi* s);

}  // namespace vardelin::posta
