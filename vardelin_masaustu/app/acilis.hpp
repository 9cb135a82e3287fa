// A returning user's start, begun while the toolkit starts. main reads the
// stored token on a thread of its own and, in the program's first instance,
// resumes the session there too: the account and the inbox's listing are in
// by the time the window is built, so that its first frame can show the
// mailbox instead of a spinner. Every request is the one the window would
// have sent; only the time it goes out changes.
#pragma once

#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::api {
class Api;
}

namespace vardelin::app {

struct Acilis {
  std::optional<std::string> token;  // what the password store held
  std::shared_ptr<api::Api> api;     // set when the session was resumed ahead
  std::optional<Json> ben;           // the account, when it answered
  std::exception_ptr hata;           // else why it did not
};

// The session's Api: every rotation of the token is written back at once,
// on the worker that refreshed.
std::shared_ptr<api::Api> oturum_api(std::optional<std::string> yenileme);

// From main, before the application runs (again once the last one was
// taken: tests start windows one after another).
void acilisa_basla();

// The start begun ahead, once; nullopt when none was begun or it was taken.
std::optional<std::shared_future<Acilis>> acilis_al();

// After the application ran: waits for a start that is still going (a second
// instance hands its start to the first and ends), so that it does not
// outlive the program's objects.
void acilisi_bekle();

// The token read now, on the calling thread (no start was begun ahead).
std::optional<std::string> token_oku();

}  // namespace vardelin::app
