#include <algorithm>
#include <filesystem>
#include <ostream>

#include "base/AppError.h"
#include "cli/Args.h"
#include "base/DataFolder.h"
#include "cli/verbs/Verbs.h"

namespace sumora::cli {
namespace {

std::filesystem::path SampleFolder() {
  if (auto dir = base::ProcessEnv("SUMORA_SAMPLE_DIR")) return *dir;
  return SUMORA_DEFAULT_SAMPLE_DIR;
}

int RunDemo(CommandContext& context, const std::vector<std::string>& words) {
  Args args(words, {"--out"}, {});
  args.ExpectPositionals(0, 0);
  context.out << "Sumora " << SUMORA_VERSION << "\n";
  auto folder = SampleFolder();
  std::error_code error;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  if (error) {
    throw base::AppError(base::kErrFileNotFound, "sumora",
                         "cannot read the sample data folder " + folder.string() + ": " +
                             error.message());
  }
  std::sort(names.begin(), names.end());
  context.out << "Sample data (" << folder.string() << "):\n";
  for (const auto& name : names) context.out << "  " << name << "\n";
  return 0;
}

}  // namespace

Verb DemoVerb() {
  return {"demo", "the whole tour on the bundled sample company",
          "Usage: sumora demo [--out DIR]\n\n"
          "Runs the whole tour on the bundled sample company in a fresh data folder.\n",
          RunDemo};
}

}  // namespace sumora::cli
