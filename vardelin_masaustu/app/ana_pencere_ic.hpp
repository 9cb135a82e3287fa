// The window's instance data, shared by the files that implement it.
#pragma once

#include <memory>

#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/app/kayitli_kutu.hpp"

namespace vardelin::app {

struct AnaPencereDurum {
  std::shared_ptr<api::Api> api;
  Json ben = Json::object();
  DepoRef depo;                       // the signed-in account's local store; none while signed out
  AdwToastOverlay* toasts = nullptr;  // owned by the window (its content)
};

}  // namespace vardelin::app

struct _AnaPencere {
  AdwApplicationWindow parent_instance;
  vardelin::app::AnaPencereDurum* d;
};
