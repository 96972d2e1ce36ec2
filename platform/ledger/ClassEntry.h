#pragma once

#include <cstdint>
#include <string>

namespace sumora::ledger {

// One class of a company's class list.
class ClassEntry {
 public:
  ClassEntry(std::string name, std::string fullName, std::int16_t level, bool active = true)
      : name_(std::move(name)), fullName_(std::move(fullName)), level_(level), active_(active) {}

  const std::string& Name() const { return name_; }
  // Colon-separated names from the top: "Region:West"; the key of the list.
  const std::string& FullName() const { return fullName_; }
  std::int16_t Level() const { return level_; }
  bool IsActive() const { return active_; }

 private:
  std::string name_;
  std::string fullName_;
  std::int16_t level_;
  bool active_;
};

}  // namespace sumora::ledger
