#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/DataFolder.h"

namespace {

constexpr const char* kUsage =
    "Usage: sumora [--home DIR] VERB [ARGS...]\n"
    "\n"
    "Brings general-ledger figures of the accounting program into workbooks.\n"
    "\n"
    "Verbs:\n"
    "  demo        the whole tour on the bundled sample company\n"
    "  version     print the version\n"
    "\n"
    "Options:\n"
    "  --home DIR  the data folder (default $SUMORA_HOME, else $XDG_DATA_HOME/sumora)\n"
    "  --help      this text\n";

std::filesystem::path SampleFolder() {
  if (auto dir = sumora::cli::ProcessEnv("SUMORA_SAMPLE_DIR")) return *dir;
  return SUMORA_DEFAULT_SAMPLE_DIR;
}

int Demo() {
  std::cout << "Sumora " << SUMORA_VERSION << "\n";
  auto folder = SampleFolder();
  std::error_code error;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  if (error) {
    std::cerr << "sumora: cannot read the sample data folder " << folder << ": "
              << error.message() << "\n";
    return 1;
  }
  std::sort(names.begin(), names.end());
  std::cout << "Sample data (" << folder.string() << "):\n";
  for (const auto& name : names) std::cout << "  " << name << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kUsage;
    return args.empty() ? 2 : 0;
  }
  if (args[0] == "version" || args[0] == "--version") {
    std::cout << "sumora " << SUMORA_VERSION << "\n";
    return 0;
  }
  if (args[0] == "demo") return Demo();
  std::cerr << "sumora: unknown verb '" << args[0] << "' (see sumora --help)\n";
  return 2;
}
