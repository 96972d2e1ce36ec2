#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace sumora::cli {

// Wrong usage of the command: the message is shown with the verb's usage and
// the command exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A verb's command line split into positional arguments, options that take a
// value (--from DATE) and flags (--budget). Unknown options are usage errors.
class Args {
 public:
  Args(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
       const std::set<std::string>& flags);

  const std::vector<std::string>& positional() const { return positional_; }
  std::optional<std::string> Value(const std::string& option) const;
  std::string Required(const std::string& option) const;
  bool Flag(const std::string& flag) const { return flags_.contains(flag); }
  bool Help() const { return help_; }
  // Raises a UsageError unless there are between min and max positionals.
  void ExpectPositionals(std::size_t min, std::size_t max) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> values_;
  std::set<std::string> flags_;
  bool help_ = false;
};

}  // namespace sumora::cli
