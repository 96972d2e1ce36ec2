#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/DataFolder.h"
#include "regtool/RegistryFunctions.h"

namespace sumora::regtool {

inline constexpr std::string_view kProgramTitle = "SumoraReg";
inline constexpr std::string_view kEntryData = "/A \"Sumora.QBFunctions\"";
inline constexpr std::string_view kUnknownOption =
    "Unknown command option.  Use either /REGISTER or /UNREGISTER";

// Exit statuses of SumoraReg.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;

// The whole argument text: the arguments joined by single blanks.
std::string CommandLineText(const std::vector<std::string>& args);

// SumoraReg's work over a registry: finds the highest Excel options key
// (versions 16 down to 11) and, as the command line says, adds the automation
// add-in entry for the worksheet functions or removes it. Messages go to a
// stream as "SumoraReg: <text>" lines, for a program without a window.
class RegistrationCommand {
 public:
  RegistrationCommand(RegistryFunctions& functions, std::ostream& messages);

  // Runs the program on the whole argument text; returns the exit status:
  // kExitSuccess, kExitUsage after the unknown-option message, kExitError
  // after an "Error: " message.
  int Run(std::string_view commandLine);

  // The options key found at start ("" when none), as handed to the registry.
  const std::string& OptionsKey() const { return optionsKey_; }

 private:
  void FindOptionsKey();
  void Register();
  void Unregister();

  RegistryFunctions& functions_;
  std::ostream& messages_;
  std::string optionsKey_;
};

// The whole program: the registry file named by the environment, then the
// command on the arguments.
int RunSumoraReg(const std::vector<std::string>& args, const base::EnvLookup& env,
                 std::ostream& messages);

}  // namespace sumora::regtool
