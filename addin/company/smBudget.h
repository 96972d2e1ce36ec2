#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "addin/company/BudgetLines.h"
#include "base/Currency.h"
#include "base/Date.h"
#include "base/Locale.h"

namespace sumora::company {

// CreatedDate before any load, and after a load that failed.
inline constexpr std::string_view kBudgetNotAvailable = "Not available";
inline constexpr std::string_view kInvalidBudgetFile = "Invalid budget file.";

// A company's budget, read whole from the IIF file the accounting program
// exports (tab-separated text): the HDR line gives the date the file was made,
// each BUD line twelve monthly amounts of an account and optionally a class.
class smBudget {
 public:
  const std::string& CreatedDate() const { return createdDate_; }
  void SetCreatedDate(std::string createdDate) { createdDate_ = std::move(createdDate); }
  bool BudgetValid() const { return budgetValid_; }
  void SetBudgetValid(bool valid) { budgetValid_ = valid; }

  // The amount budgeted for `account` (exact text) from the first day of
  // startDate's month through the last day of endDate's month, with the sign
  // it has in the file. An empty classCode counts every line; "Parent:" the
  // lines of every class that begins with "Parent" (the class and its
  // sub-classes); any other text the lines of exactly that class. Does not look
  // at BudgetValid. Raises AppError kErrOverflow when the total does not fit.
  base::Currency GLBudget(std::string_view account, base::Date startDate, base::Date endDate,
                          std::string_view classCode) const;

  // Replaces the lines with the file's. Never raises: a file that cannot be
  // read, a line with fewer fields than its kind needs or a start date that
  // does not convert (through `locale`) stops the load with BudgetValid false
  // and CreatedDate "Invalid budget file."; the lines before it stay.
  void Load(const std::filesystem::path& path, const base::Locale& locale);
  void Load(std::istream& in, const base::Locale& locale);

  // The BUD lines read by the last load, in file order.
  std::size_t LineCount() const { return lines_.size(); }
  BudgetLine Line(std::size_t index) const { return lines_.Line(index); }

 private:
  struct Fields;

  void Finish(bool complete);
  bool ReadLines(std::istream& in, const base::Locale& locale);
  bool ReadLine(std::string_view text, const base::Locale& locale);
  bool ReadBudgetLine(const Fields& fields, const base::Locale& locale);

  std::string createdDate_{kBudgetNotAvailable};
  bool budgetValid_ = false;
  BudgetLines lines_;
};

}  // namespace sumora::company
