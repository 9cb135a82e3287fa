// Opening a file in its default application, through GTK's launcher; a
// failure other than the user's own dismissal is a toast.
#pragma once

#include <gio/gio.h>

#include "vardelin_masaustu/app/ana_pencere.hpp"

namespace vardelin::posta {

// `win` (the parent of any question the desktop asks; may be null) is where
// the toast goes.
void dosya_ac(AnaPencere* win, GFile* dosya);

}  // namespace vardelin::posta
