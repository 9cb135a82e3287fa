// Main-loop helpers for tests that drive the real interface.
#pragma once

#include <functional>

namespace vardelin::test {

// Iterates the default main context until `kosul` holds or `ms` milliseconds
// pass; returns whether it held.
bool bekle_ki(const std::function<bool()>& kosul, int ms = 5000);

// Waits until every task handed to api::run_async before this call has
// delivered its outcome on the main loop (tasks that those callbacks start
// are not included). A check that something did not happen after an answer
// comes after this: it shows the answer was handled.
bool arkaplan_bosalsin(int ms = 15000);

}  // namespace vardelin::test
