// Selecting many messages in the list: the state behind it and the widgets
// that show it (the rows' selection, the check boxes of the selection mode,
// the reading pane's count with its actions, the one-column layout's bar).
#pragma once

#include <adwaita.h>

#include <memory>
#include <string>
#include <vector>

#include "vardelin_masaustu/posta/posta_sayfasi.hpp"
#include "vardelin_masaustu/posta/secim.hpp"

namespace vardelin::posta {

struct CokluSecim {
  Secim secim;
  bool kip = false;        // the selection mode: a click adds or removes a row
  bool uyguluyor = false;  // the rows are being set from `secim`: their signals are ours
  bool coklu = false;      // the reading pane shows the count of several
  GtkToggleButton* kip_dugme = nullptr;
  GtkActionBar* alt_cubuk = nullptr;  // the one-column layout's actions
  GtkLabel* alt_sayi = nullptr;
  GtkRevealer* alt_acilir = nullptr;
};

// The list pane's header button of the selection mode.
GtkWidget* secim_kipi_dugmesi(PostaSayfasi* s);
// The bar under the list with the count and the actions, for one column.
GtkWidget* secim_cubugu(PostaSayfasi* s);
// Clicks with Ctrl or Shift, the selection mode's clicks, Shift+Up/Down,
// Ctrl+A and Escape on the list.
void secim_baglan(PostaSayfasi* s);

// The rows show `secim` (after every redraw of the list).
void secimi_goster(PostaSayfasi* s);
// The selection changed: rows, the reading pane, the actions, and what a
// screen reader announces.
void secim_degisti(PostaSayfasi* s);
// The ids of the selected messages, in list order, when more than one is
// selected; empty otherwise.
std::vector<std::string> coklu_secili(PostaSayfasi* s);
// A message was opened: it is the selection.
void secim_acildi(PostaSayfasi* s, const std::string& anahtar);
// Forgets the selection (a folder switch).
void secimi_birak(PostaSayfasi* s);
// Exactly these messages are selected (rows an undo brought back).
void secimi_ata(PostaSayfasi* s, const std::vector<std::string>& anahtarlar);
// The list changed under a selection of several: it shows what it is now
// (fewer rows, other stars).
void coklu_secimi_yenile(PostaSayfasi* s);
// "3 ileti seçili": the reading pane's title and the bar's count.
std::string coklu_secim_yazisi(std::size_t n);

}  // namespace vardelin::posta
