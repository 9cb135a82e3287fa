// Folding a text for matching what a user types against names and addresses.
#pragma once

#include <string>
#include <string_view>

namespace vardelin::metin {

// `s` lower-cased by the client's locale-independent rules, with the four
// Turkish i letters made one: "İ" (lower-cased to i with a combining dot),
// "I", "ı" and "i" all fold to "i". Typed in either case, on a keyboard with
// or without the Turkish letters, each of them can stand for the other, so
// "ilker" finds "İlker" and "ISIK" finds "Işık". Other letters keep their
// marks: "ş" finds "Ş" and "ŞEN", not "sen". Bytes that are not UTF-8 come
// out as U+FFFD.
std::string katla(std::string_view s);

}  // namespace vardelin::metin
