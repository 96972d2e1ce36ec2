#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sumora::ledger {

// The names of a report filter, kept exactly as added (an empty name means no
// restriction; a trailing ":" is allowed and ignored by the program).
class ReportNameList {
 public:
  void Add(std::string name) { names_.push_back(std::move(name)); }
  std::int32_t Count() const { return static_cast<std::int32_t>(names_.size()); }
  // From 1; raises AppError kErrSubscriptOutOfRange outside 1..Count.
  const std::string& Item(std::int32_t index) const;
  void Clear() { names_.clear(); }
  auto begin() const { return names_.cbegin(); }
  auto end() const { return names_.cend(); }
  const std::vector<std::string>& names() const { return names_; }
  void Assign(std::vector<std::string> names) { names_ = std::move(names); }

 private:
  std::vector<std::string> names_;
};

// Restricts a report to the named classes, with or without their sub-classes.
class ReportClassFilter {
 public:
  ReportNameList& Names() { return names_; }
  const ReportNameList& Names() const { return names_; }
  bool IncludeSubClasses() const { return includeSubClasses_; }
  void SetIncludeSubClasses(bool include) { includeSubClasses_ = include; }

 private:
  ReportNameList names_;
  bool includeSubClasses_ = false;
};

// Restricts a report to the named accounts, with or without their sub-accounts.
class ReportAccountFilter {
 public:
  ReportNameList& Names() { return names_; }
  const ReportNameList& Names() const { return names_; }
  bool IncludeSubAccounts() const { return includeSubAccounts_; }
  void SetIncludeSubAccounts(bool include) { includeSubAccounts_ = include; }

 private:
  ReportNameList names_;
  bool includeSubAccounts_ = false;
};

class ReportFilters {
 public:
  ReportClassFilter& ClassFilter() { return classFilter_; }
  const ReportClassFilter& ClassFilter() const { return classFilter_; }
  ReportAccountFilter& AccountFilter() { return accountFilter_; }
  const ReportAccountFilter& AccountFilter() const { return accountFilter_; }

 private:
  ReportClassFilter classFilter_;
  ReportAccountFilter accountFilter_;
};

}  // namespace sumora::ledger
