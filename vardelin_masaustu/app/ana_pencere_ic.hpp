// The window's instance data, shared by the files that implement it.
#pragma once

#include <memory>

#include "vardelin_masaustu/app/ana_pencere.hpp"

namespace vardelin::app {

struct AnaPencereDurum {
  std::shared_ptr<api::Api> api;
  Json ben = Json::object();
  AdwToastOverlay* toasts = nullptr;  // owned by the window (its content)
};

}  // namespace vardelin::app

struct _AnaPencere {
  AdwApplicationWindow parent_instance;
  vardelin::app::AnaPencereDurum* d;
};
