// The attached pictures (PNG, JPEG, GIF, WebP by their names) as thumbnails
// under the body. A click opens the picture in the desktop's image viewer,
// as a file of its own written to a private temporary folder (the bytes are
// already here: no save dialog stands between the user and a look at it);
// the attachment buttons below still save it where the user chooses. A
// picture that could not be shown opens the save dialog instead.
#pragma once

#include <gtk/gtk.h>

#include "vardelin_masaustu/posta/ileti_resimleri.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

namespace vardelin::posta {

// The thumbnails of the message whose pictures `resimler` holds; null when
// it has no attached picture.
GtkWidget* kucuk_resimler_yeni(PostaSayfasi* s, IletiResimleri* resimler, const std::string& klasor);

}  // namespace vardelin::posta
