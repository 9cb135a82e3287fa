// Main-loop helpers for tests that drive the real interface.
#pragma once

#include <functional>

namespace vardelin::test {

// How many times longer than usual an event may take to come: the whole
// number in VARDELIN_BEKLEME_KATI (a sanitizer build runs several times
// slower), else 1.
int bekleme_kati();

// Iterates the default main context until `kosul` holds or `ms` milliseconds
// (times bekleme_kati()) pass; returns whether it held.
bool bekle_ki(const std::function<bool()>& kosul, int ms = 5000);

// Waits until every task handed to api::run_async before this call has
// delivered its outcome on the main loop (tasks that those callbacks start
// are not included). A check that something did not happen after an answer
// comes after this: it shows the answer was handled.
bool arkaplan_bosalsin(int ms = 15000);

}  // namespace vardelin::test
