#include "addin/company/smBudget.h"

#include <array>
#include <fstream>

#include "addin/company/IifLineReader.h"
#include "base/AppError.h"
#include "base/Text.h"

namespace sumora::company {
namespace {

// The fields the rules read: 0 the kind of line, 1 the account, 5 the HDR
// line's date, 3 to 14 the amounts, 15 the start date, 16 the class.
constexpr std::size_t kAccountField = 1;
constexpr std::size_t kCreatedDateField = 5;
constexpr std::size_t kFirstAmountField = 3;
constexpr std::size_t kStartDateField = 15;
constexpr std::size_t kClassField = 16;

// A text in double quotes without its first and last characters.
std::string_view Unquoted(std::string_view field) {
  if (field.empty() || field.front() != '"') return field;
  return field.size() < 2 ? std::string_view() : field.substr(1, field.size() - 2);
}

// Empty, or not a number the locale reads, gives 0.
base::Currency Amount(std::string_view field, const base::Locale& locale) {
  if (field.empty()) return {};
  return locale.ToCurrency(Unquoted(field)).value_or(base::Currency());
}

}  // namespace

// The tab-separated fields of one line, as many as the rules read.
struct smBudget::Fields {
  std::array<std::string_view, kClassField + 1> items;
  std::size_t count = 0;

  explicit Fields(std::string_view text) {
    while (count + 1 < items.size()) {
      std::size_t tab = text.find('\t');
      if (tab == std::string_view::npos) break;
      items[count++] = text.substr(0, tab);
      text.remove_prefix(tab + 1);
    }
    items[count++] = text.substr(0, text.find('\t'));
  }
};

base::Currency smBudget::GLBudget(std::string_view account, base::Date startDate,
                                  base::Date endDate, std::string_view classCode) const {
  return lines_.Sum(account, classCode,
                    {BudgetLines::MonthNumber(startDate), BudgetLines::MonthNumber(endDate)});
}

void smBudget::Load(const std::filesystem::path& path, const base::Locale& locale) {
  // Only a regular file can be a budget: a folder, a device such as
  // /dev/zero or a pipe would never end or never read.
  std::error_code error;
  bool regular = std::filesystem::is_regular_file(path, error);
  std::ifstream in;
  if (regular) in.open(path, std::ios::binary);
  if (!regular || !in) {
    lines_.Clear();
    Finish(false);
    return;
  }
  Load(in, locale);
}

void smBudget::Load(std::istream& in, const base::Locale& locale) {
  lines_.Clear();
  bool complete = false;
  try {
    complete = ReadLines(in, locale);
  } catch (const base::AppError&) {
    complete = false;  // more lines than the index can number
  }
  Finish(complete);
}

void smBudget::Finish(bool complete) {
  lines_.BuildIndex();
  budgetValid_ = complete;
  if (!complete) createdDate_ = kInvalidBudgetFile;
}

bool smBudget::ReadLines(std::istream& in, const base::Locale& locale) {
  IifLineReader reader(in);
  std::string line;
  while (reader.Next(line)) {
    // The accounting program writes its files in the Windows ANSI code page;
    // a line that is not UTF-8 is read as such.
    if (!base::IsValidUtf8(line)) line = base::Windows1252ToUtf8(line);
    if (!ReadLine(line, locale)) return false;
  }
  return !reader.Failed();
}

bool smBudget::ReadLine(std::string_view text, const base::Locale& locale) {
  Fields fields(text);
  if (fields.count <= kAccountField) return false;
  fields.items[kAccountField] = Unquoted(fields.items[kAccountField]);
  if (fields.items[0] == "HDR") {
    if (fields.count <= kCreatedDateField) return false;
    createdDate_ = fields.items[kCreatedDateField];
  } else if (fields.items[0] == "BUD") {
    return ReadBudgetLine(fields, locale);
  }
  return true;
}

bool smBudget::ReadBudgetLine(const Fields& fields, const base::Locale& locale) {
  if (fields.count <= kStartDateField) return false;
  std::string_view startText = fields.items[kStartDateField];
  if (startText.empty()) {
    lines_.AppendEmpty();
    return true;
  }
  auto startDate = locale.ToDate(startText);
  if (!startDate) return false;
  std::array<base::Currency, 12> amounts;
  for (std::size_t m = 0; m < amounts.size(); ++m) {
    amounts[m] = Amount(fields.items[kFirstAmountField + m], locale);
  }
  std::string_view className = fields.count > kClassField ? fields.items[kClassField] : "";
  lines_.Append(fields.items[kAccountField], amounts, *startDate, className);
  return true;
}

}  // namespace sumora::company
