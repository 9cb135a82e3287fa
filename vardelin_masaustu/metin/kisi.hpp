// A person the user has exchanged mail with, as the local store gathers them
// from listings, opened messages and sent mail: the address completion ranks
// them.
#pragma once

#include <cstdint>
#include <string>

namespace vardelin::metin {

struct Kisi {
  std::string ad;                // the display name last seen with the address
  std::string adres;             // as last seen; compared case-folded
  int yazilan = 0;               // mails the user sent to this address
  std::int64_t son_yazilan = 0;  // Unix seconds of the last of them, 0 if none
  int gelen = 0;                 // mails from this address to the user
  std::int64_t son_gelen = 0;    // Unix seconds of the last of them, 0 if none
  bool operator==(const Kisi&) const = default;
};

}  // namespace vardelin::metin
