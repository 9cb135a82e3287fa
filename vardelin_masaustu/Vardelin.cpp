// The start file: runs the program with its arguments and exits with its status.
#include <string>
#include <vector>

#include "vardelin_masaustu/app/uygulama.hpp"

int main(int argc, char** argv) {
  return vardelin::app::main(std::vector<std::string>(argv, argv + argc));
}
