// A person the account has exchanged mail with, as the local store knows
// them: the address, the display name last seen with it, and how often and
// when last mail went each way.
#pragma once

#include <cstdint>
#include <string>

namespace vardelin::metin {

struct Kisi {
  std::string ad;
  std::string adres;
  int yazilan = 0;               // mails the user sent to them
  std::int64_t son_yazilan = 0;  // the last of those, Unix seconds (0: never)
  int gelen = 0;                 // mails they sent the user
  std::int64_t son_gelen = 0;    // the last of those, Unix seconds (0: never)
};

}  // namespace vardelin::metin
