#include "cli/Args.h"

namespace sumora::cli {

Args::Args(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
           const std::set<std::string>& flags) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (optionsEnded || word.size() < 2 || word.rfind("--", 0) != 0) {
      positional_.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "--help") {
      help_ = true;
    } else if (valueOptions.contains(word)) {
      if (i + 1 >= words.size()) throw UsageError("option " + word + " needs a value");
      values_[word] = words[++i];
    } else if (flags.contains(word)) {
      flags_.insert(word);
    } else {
      throw UsageError("unknown option " + word);
    }
  }
}

std::optional<std::string> Args::Value(const std::string& option) const {
  auto it = values_.find(option);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string Args::Required(const std::string& option) const {
  auto value = Value(option);
  if (!value) throw UsageError("option " + option + " is required");
  return *value;
}

void Args::ExpectPositionals(std::size_t min, std::size_t max) const {
  if (positional_.size() < min) throw UsageError("missing arguments");
  if (positional_.size() > max) throw UsageError("unexpected argument '" + positional_[max] + "'");
}

}  // namespace sumora::cli
