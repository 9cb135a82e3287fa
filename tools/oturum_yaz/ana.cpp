// vardelin-oturum-yaz SERVER < TOKEN: stores a refresh token for SERVER the
// way the client does after a sign-in, so that `./dev run` starts the client
// as a returning user. The token comes on standard input, never as an argument.
#include <iostream>
#include <string>

#include "vardelin_masaustu/store/store.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vardelin-oturum-yaz SERVER < TOKEN\n";
    return 2;
  }
  std::string token;
  std::getline(std::cin, token);
  if (!token.empty() && token.back() == '\r') token.pop_back();
  if (token.empty()) {
    std::cerr << "vardelin-oturum-yaz: no token on standard input\n";
    return 1;
  }
  try {
    vardelin::store::save_token(argv[1], token);
  } catch (const std::exception& e) {
    std::cerr << "vardelin-oturum-yaz: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
