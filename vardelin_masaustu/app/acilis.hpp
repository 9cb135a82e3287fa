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

#include "vardelin_masaustu/app/kayitli_kutu.hpp"
#include "vardelin_masaustu/json.hpp"

namespace vardelin::api {
class Api;
}

namespace vardelin::app {

// What the start read before it asked the service anything: the token and,
// in the first instance, the session's Api and what the store kept of the
// account. In as soon as the disk answered, so that a returning user's
// first frame shows the stored mailbox whatever the network does.
struct KayitliAcilis {
  std::optional<std::string> token;
  std::shared_ptr<api::Api> api;  // set when the session is resumed ahead
  KayitliKutu kutu;
};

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
// `kayitli` is its first stage, in before any answer of the service.
struct OndenAcilis {
  std::shared_future<KayitliAcilis> kayitli;
  std::shared_future<Acilis> sonuc;
};
std::optional<OndenAcilis> acilis_al();

// After the application ran: waits for a start that is still going (a second
// instance hands its start to the first and ends), so that it does not
// outlive the program's objects.
void acilisi_bekle();

// The token read now, on the calling thread (no start was begun ahead).
std::optional<std::string> token_oku();

}  // namespace vardelin::app
