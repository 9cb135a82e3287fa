// The list pane: its header (the folder toggle, the title with the folder's
// menu, search, refresh and the selection mode), the search bar, and the
// stack of its pages ("yukleniyor", "liste", "bos" and the outbox's). Its
// widgets and the listings under way are its own state, made by its file
// (liste_paneli.cpp) and kept current by the list's files (liste.cpp,
// liste_modeli.cpp); the others read them here.
#pragma once

#include <adwaita.h>

#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

namespace vardelin::posta {

struct ListePaneli {
  GtkToggleButton* klasor_dugme = nullptr;  // shows the folder pane in the narrow layouts
  AdwHeaderBar* liste_cubugu = nullptr;
  AdwWindowTitle* liste_baslik = nullptr;  // the folder's name
  GtkButton* yenile_dugme = nullptr;
  GtkToggleButton* arama_dugme = nullptr;
  GtkSearchBar* arama_cubugu = nullptr;
  GtkSearchEntry* arama = nullptr;
  GtkListBox* liste = nullptr;  // the message rows
  GtkStack* liste_yigin = nullptr;
  AdwStatusPage* bos = nullptr;  // the empty list's page
  int yuklenen = 0;              // listings under way; refresh is offered again when none is
};

ListePaneli& liste_paneli(PostaSayfasi* s);

}  // namespace vardelin::posta
