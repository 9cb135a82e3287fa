// The stored session token, read while the toolkit starts: main begins the
// read before the application runs, and the window's first page takes its
// result. The read is a round trip to the password store that would
// otherwise hold up the first frame.
#pragma once

#include <optional>
#include <string>

namespace vardelin::app {

// Starts reading the token on a thread of its own.
void token_okumaya_basla();

// The token read ahead when a read was started and not yet taken, else the
// token read now. Each read ahead is taken once.
std::optional<std::string> token_al();

// Waits for a read ahead that was never taken (a second instance hands its
// start to the first and ends), so that it does not outlive the program's
// objects.
void token_okumasini_bekle();

}  // namespace vardelin::app
