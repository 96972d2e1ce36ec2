// SumoraReg: adds (/REGISTER) or removes (/UNREGISTER) the spreadsheet's
// automation add-in entry for the worksheet functions, in the current user's
// registry file.
#include <iostream>
#include <string>
#include <vector>

#include "regtool/RegistrationCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return sumora::regtool::RunSumoraReg(args, sumora::base::ProcessEnv, std::cerr);
}
