// Address completion under a recipient row of the compose dialog: while the
// user types, a list of known people whose name or address holds what was
// typed since the last "," or ";". Down and Up move in it, Enter or Tab take
// the highlighted person, Escape closes it, a click takes one; what was typed
// stays when nothing is taken.
#pragma once

#include <adwaita.h>

#include <memory>

#include "vardelin_masaustu/metin/tamamlama.hpp"

namespace vardelin::yaz {

// How many people the list offers at most.
inline constexpr std::size_t ONERI_SAYISI = 8;

// Gives `satir` its completion list; without people it offers nothing.
void tamamlama_bagla(AdwEntryRow* satir);

// The people `satir` offers from now on (shared by the dialog's rows).
void tamamlama_kisileri(AdwEntryRow* satir, std::shared_ptr<const metin::KisiDizini> dizin);

// The list's popover and its rows, for tests.
GtkPopover* tamamlama_acilir(AdwEntryRow* satir);
GtkListBox* tamamlama_listesi(AdwEntryRow* satir);

}  // namespace vardelin::yaz
