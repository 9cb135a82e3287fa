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

// Iterates the main context for `ms` milliseconds.
void dondur(int ms);

}  // namespace vardelin::test
