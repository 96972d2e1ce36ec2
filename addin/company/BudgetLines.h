#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Currency.h"
#include "base/Date.h"

namespace sumora::company {

// One BUD line of a budget file: twelve monthly amounts of an account, and of a
// class when the line names one, from the month of startDate on. A line whose
// start date was empty in the file stays empty and matches nothing.
struct BudgetLine {
  std::string account;
  std::array<base::Currency, 12> amount{};  // amount[0] is the line's first month
  base::Date startDate;
  std::string className;
  bool operator==(const BudgetLine&) const = default;
};

// The budget lines of one file, kept compactly (account and class names stored
// once) and indexed by account, class and first month, so that a budget
// question reads only the lines that can contribute to it.
class BudgetLines {
 public:
  // The months a question covers, as year * 12 + month - 1, both included.
  struct MonthRange {
    std::int32_t first;
    std::int32_t last;
  };

  void Clear();
  void Append(std::string_view account, const std::array<base::Currency, 12>& amount,
              base::Date startDate, std::string_view className);
  void AppendEmpty();
  // Builds the index over the lines appended since Clear; Sum needs it.
  void BuildIndex();

  std::size_t size() const { return lines_.size(); }
  BudgetLine Line(std::size_t index) const;

  // The sum of the amounts that `account`'s lines (exact text) budget for the
  // months in `months`. An empty class code takes every line; one ending in
  // ":" the lines of every class that begins with the rest (the class and its
  // sub-classes); any other the lines of exactly that class.
  base::Currency Sum(std::string_view account, std::string_view classCode, MonthRange months) const;

  static std::int32_t MonthNumber(base::Date date) { return date.Year() * 12 + date.Month() - 1; }

 private:
  // A text stored once and referred to by number.
  class NamePool {
   public:
    std::uint32_t Intern(std::string_view name);
    std::optional<std::uint32_t> Find(std::string_view name) const;
    const std::string& Name(std::uint32_t id) const { return *names_[id]; }
    std::size_t size() const { return names_.size(); }
    void Clear();

   private:
    struct Hash {
      using is_transparent = void;
      std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
      }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> ids_;
    std::vector<const std::string*> names_;  // keys of ids_, which never move
  };

  static constexpr std::uint32_t kNoAccount = UINT32_MAX;
  struct StoredLine {
    std::array<base::Currency, 12> amount;
    base::Date startDate;
    std::int32_t firstMonth;
    std::uint32_t account;  // kNoAccount for an empty line
    std::uint32_t className;
  };
  // Line numbers ordered by first month, then by position in the file.
  using LineList = std::vector<std::uint32_t>;
  using LineSpan = std::span<const std::uint32_t>;
  // The lines of one class: a stretch of AccountLines::byClass.
  struct ClassRun {
    std::uint32_t className;
    std::uint32_t begin;
    std::uint32_t end;
  };
  struct AccountLines {
    LineList all;
    LineList byClass;               // grouped by class name, then as in `all`
    std::vector<ClassRun> classes;  // ordered by class name
  };

  std::vector<std::uint32_t> ClassRanks() const;
  void IndexAccount(AccountLines& account, const std::vector<std::uint32_t>& classRank) const;
  base::Currency SumLines(LineSpan lines, MonthRange months) const;
  base::Currency SumClasses(const AccountLines& account, std::string_view classCode,
                            MonthRange months) const;

  std::vector<StoredLine> lines_;
  NamePool accounts_;
  NamePool classes_;
  std::vector<AccountLines> index_;  // by account number
};

}  // namespace sumora::company
