// Main-loop helpers for tests that drive the real interface.
#pragma once

#include <functional>

namespace vardelin::test {

// Iterates the default main context until `kosul` holds or `ms` milliseconds
// pass; returns whether it held.
bool bekle_ki(const std::function<bool()>& kosul, int ms = 5000);

// Iterates the main context for `ms` milliseconds.
void dondur(int ms);

}  // namespace vardelin::test
