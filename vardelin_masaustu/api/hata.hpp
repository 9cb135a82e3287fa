// ApiError: every failure the service client classifies, with a finished
// Turkish message for the user.
#pragma once

#include <stdexcept>
#include <string>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::api {

class ApiError : public std::runtime_error {
 public:
  // An absent or non-object body becomes an empty mapping.
  explicit ApiError(const std::string& mesaj, int durum = 0, Json govde = Json::object())
      : std::runtime_error(mesaj), status(durum), veri(govde.is_object() ? std::move(govde) : Json::object()) {}

  int status;  // HTTP status; 0 when no answer arrived
  Json veri;   // the decoded error body when it was an object, else {}
  // No answer came although the whole request went out: the service may
  // have acted on it.
  bool istek_gitti = false;
};

// An answer came but could not be used (cut short, not valid HTTP): not an
// ApiError. `istek_gitti` when the whole request had gone out before it, so
// the service may have acted on it.
class BozukYanit : public std::runtime_error {
 public:
  BozukYanit(const std::string& mesaj, bool gitti) : std::runtime_error(mesaj), istek_gitti(gitti) {}
  bool istek_gitti;
};

// A transfer stopped at the user's request before it was done.
class Durduruldu : public std::runtime_error {
 public:
  Durduruldu() : std::runtime_error("Aktarım durduruldu.") {}
};

}  // namespace vardelin::api
