#include <iostream>
#include <string>
#include <vector>

#include "cli/Verb.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  return sumora::cli::RunCommand(words, std::cout, std::cerr);
}
