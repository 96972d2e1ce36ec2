#include "addin/company/BudgetLines.h"

#include <algorithm>

#include "base/AppError.h"
#include "base/Text.h"

namespace sumora::company {

std::uint32_t BudgetLines::NamePool::Intern(std::string_view name) {
  if (auto found = ids_.find(name); found != ids_.end()) return found->second;
  auto id = static_cast<std::uint32_t>(names_.size());
  auto [inserted, added] = ids_.emplace(std::string(name), id);
  names_.push_back(&inserted->first);
  return id;
}

std::optional<std::uint32_t> BudgetLines::NamePool::Find(std::string_view name) const {
  auto found = ids_.find(name);
  if (found == ids_.end()) return std::nullopt;
  return found->second;
}

void BudgetLines::NamePool::Clear() {
  ids_.clear();
  names_.clear();
}

void BudgetLines::Clear() {
  lines_.clear();
  accounts_.Clear();
  classes_.Clear();
  index_.clear();
}

namespace {

// Line numbers are 32-bit; no real budget comes near, but a file must not wrap
// them.
void CheckRoomForLine(std::size_t lines, std::uint32_t limit) {
  if (lines >= limit) {
    throw base::AppError(base::kErrOverflow, "Sumora:smBudget", "Too many budget lines.");
  }
}

}  // namespace

void BudgetLines::Append(std::string_view account, const std::array<base::Currency, 12>& amount,
                         base::Date startDate, std::string_view className) {
  CheckRoomForLine(lines_.size(), kNoAccount);
  lines_.push_back({amount, startDate, MonthNumber(startDate), accounts_.Intern(account),
                    classes_.Intern(className)});
}

void BudgetLines::AppendEmpty() {
  CheckRoomForLine(lines_.size(), kNoAccount);
  lines_.push_back({{}, base::Date(), 0, kNoAccount, 0});
}

BudgetLine BudgetLines::Line(std::size_t index) const {
  const StoredLine& stored = lines_.at(index);
  if (stored.account == kNoAccount) return {};
  return {accounts_.Name(stored.account), stored.amount, stored.startDate,
          classes_.Name(stored.className)};
}

// Each class's place in the order of class names.
std::vector<std::uint32_t> BudgetLines::ClassRanks() const {
  std::vector<std::uint32_t> byName(classes_.size());
  for (std::uint32_t id = 0; id < byName.size(); ++id) byName[id] = id;
  std::sort(byName.begin(), byName.end(), [this](std::uint32_t a, std::uint32_t b) {
    return classes_.Name(a) < classes_.Name(b);
  });
  std::vector<std::uint32_t> rank(byName.size());
  for (std::uint32_t place = 0; place < byName.size(); ++place) rank[byName[place]] = place;
  return rank;
}

void BudgetLines::IndexAccount(AccountLines& account,
                               const std::vector<std::uint32_t>& classRank) const {
  std::stable_sort(account.all.begin(), account.all.end(),
                   [this](std::uint32_t a, std::uint32_t b) {
                     return lines_[a].firstMonth < lines_[b].firstMonth;
                   });
  account.byClass = account.all;
  std::stable_sort(account.byClass.begin(), account.byClass.end(),
                   [&](std::uint32_t a, std::uint32_t b) {
                     return classRank[lines_[a].className] < classRank[lines_[b].className];
                   });
  for (std::uint32_t i = 0; i < account.byClass.size(); ++i) {
    std::uint32_t className = lines_[account.byClass[i]].className;
    if (account.classes.empty() || account.classes.back().className != className) {
      account.classes.push_back({className, i, i});
    }
    account.classes.back().end = i + 1;
  }
}

void BudgetLines::BuildIndex() {
  index_.assign(accounts_.size(), {});
  for (std::uint32_t number = 0; number < lines_.size(); ++number) {
    if (lines_[number].account != kNoAccount) index_[lines_[number].account].all.push_back(number);
  }
  std::vector<std::uint32_t> classRank = ClassRanks();
  for (AccountLines& account : index_) IndexAccount(account, classRank);
}

base::Currency BudgetLines::SumLines(LineSpan lines, MonthRange months) const {
  // A line covers its first month and the eleven after it, so only lines that
  // start at most eleven months before the range can reach into it.
  auto reaching = std::partition_point(lines.begin(), lines.end(), [&](std::uint32_t number) {
    return lines_[number].firstMonth < months.first - 11;
  });
  base::Currency total;
  for (auto it = reaching; it != lines.end() && lines_[*it].firstMonth <= months.last; ++it) {
    const StoredLine& line = lines_[*it];
    std::int32_t from = std::max(0, months.first - line.firstMonth);
    std::int32_t to = std::min(11, months.last - line.firstMonth);
    for (std::int32_t m = from; m <= to; ++m) total += line.amount[static_cast<std::size_t>(m)];
  }
  return total;
}

base::Currency BudgetLines::SumClasses(const AccountLines& account, std::string_view classCode,
                                       MonthRange months) const {
  bool withSubClasses = !classCode.empty() && classCode.back() == ':';
  std::string_view wanted = withSubClasses ? classCode.substr(0, classCode.size() - 1) : classCode;
  auto from =
      std::partition_point(account.classes.begin(), account.classes.end(),
                           [&](const ClassRun& c) { return classes_.Name(c.className) < wanted; });
  base::Currency total;
  for (auto it = from; it != account.classes.end(); ++it) {
    const std::string& name = classes_.Name(it->className);
    bool passes = withSubClasses ? base::StartsWith(name, wanted) : name == wanted;
    if (!passes) break;
    total += SumLines(LineSpan(account.byClass).subspan(it->begin, it->end - it->begin), months);
  }
  return total;
}

base::Currency BudgetLines::Sum(std::string_view account, std::string_view classCode,
                                MonthRange months) const {
  auto number = accounts_.Find(account);
  if (!number || *number >= index_.size()) return {};
  const AccountLines& lines = index_[*number];
  if (classCode.empty()) return SumLines(lines.all, months);
  return SumClasses(lines, classCode, months);
}

}  // namespace sumora::company
