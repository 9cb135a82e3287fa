// The folder pane: compose button, the folders with their counters, the
// account row with its menu, and the quota. Its widgets, the web-mail action
// it adds and the inbox ids the new-mail notification compares with are its
// own state, made by its file (klasor_paneli.cpp) and kept current by what
// the refresh brings beside the list (yan_bilgi.cpp).
#pragma once

#include <adwaita.h>

#include <map>
#include <optional>
#include <string>
#include <unordered_set>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

namespace vardelin::posta {

struct KlasorPaneli {
  GtkListBox* klasor_listesi = nullptr;
  std::map<std::string, GtkLabel*> sayaclar;  // per folder id
  GtkLevelBar* kota_cubuk = nullptr;
  GtkLabel* kota_yazi = nullptr;
  gobj::Ref<GAction> web;                                  // app.web, while this page holds it
  std::optional<std::unordered_set<std::string>> bilinen;  // inbox ids as kimlik_anahtari, last listing
};

KlasorPaneli& klasor_paneli(PostaSayfasi* s);

}  // namespace vardelin::posta
