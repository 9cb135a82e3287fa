// The program's keyboard shortcuts, in one table: the application's
// accelerators, the compose dialog's send key and the shortcuts window are
// made from it, and README's keyboard table is checked against it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vardelin::app {

struct Kisayol {
  std::string_view grup;                 // the shortcuts window's group
  std::string_view baslik;               // what it does, as the window says it
  std::vector<std::string_view> tuslar;  // GTK accelerators ("<Primary>n", "F5")
  // The action the keys are bound to: "app." and "win." actions through the
  // application's accelerators, "yaz." in the compose dialog. Empty where a
  // widget handles the keys itself (lists, text fields, the mailbox's keys).
  std::string_view eylem;
  std::string_view aciklama;  // the same in README's keyboard table
};

std::span<const Kisayol> kisayollar();

// One accelerator as a person writes it: "<Primary>n" is "Ctrl+N",
// "<Primary>question" "Ctrl+?", "Page_Up" "Page Up".
std::string tus_yazisi(std::string_view hizlandirici);

// All keys of a shortcut, joined by ", ".
std::string tuslar_yazisi(const Kisayol& k);

}  // namespace vardelin::app
