#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "addin/company/smBudget.h"
#include "base/Currency.h"
#include "base/Locale.h"
#include "base/Variant.h"
#include "platform/excel/Automation.h"
#include "platform/ledger/GLAccountList.h"
#include "platform/ledger/GLReport.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/QBConnection.h"

namespace sumora::statements::test {

// "4000 · Sales:4010 · Retail" -> "Sales:Retail".
inline std::string PlainFullName(std::string_view rowAccount) {
  std::string plain;
  std::size_t start = 0;
  while (start <= rowAccount.size()) {
    std::size_t colon = rowAccount.find(':', start);
    std::string_view segment = rowAccount.substr(
        start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
    std::size_t dot = segment.rfind("\xC2\xB7 ");
    if (!plain.empty()) plain += ':';
    plain += dot == std::string_view::npos ? segment : segment.substr(dot + 3);
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return plain;
}

// Stands in for the worksheet functions while the statement's formulas are
// checked: GLActual, GLBalance and GLBudget answer from reports run on the
// same program for the same period and class, an account's amount being the
// figure on its own line ("Net Income" included), a budget the budget file's
// sum for the account with the sign the worksheet function gives it.
class ReportAnsweringFunctions final : public excel::AutomationObject {
 public:
  ReportAnsweringFunctions(ledger::QBConnection& connection, const company::smBudget& budget,
                           const base::Locale& locale)
      : connection_(connection), budget_(budget), locale_(locale), accounts_(connection) {
    std::int32_t loaded = 0;
    accounts_.Load(ledger::kLoadAll, "", loaded);
  }

  static excel::AutomationClass Class(ledger::QBConnection& connection,
                                      const company::smBudget& budget, const base::Locale& locale) {
    return {{"GLActual", "GLBalance", "GLBudget"}, [&connection, &budget, &locale] {
              return std::make_shared<ReportAnsweringFunctions>(connection, budget, locale);
            }};
  }

  base::Variant Invoke(std::string_view method, const std::vector<base::Variant>& args) override {
    auto text = [&](std::size_t i) {
      return i < args.size() && args[i].IsText() ? args[i].AsText() : std::string();
    };
    if (method == "GLBalance") {
      auto end = locale_.ToDate(text(1));
      return Figure(Report(ledger::kBalanceSheetReport, *end, *end, ""), text(0));
    }
    auto start = locale_.ToDate(text(1));
    auto end = locale_.ToDate(text(2));
    const auto& report = Report(ledger::kProfitAndLossReport, *start, *end, text(4));
    if (method == "GLActual") return Figure(report, text(0));
    const auto* row = AccountRow(report, text(0));
    if (!row) return base::Variant("Invalid Account");
    return base::Variant(Budget(row->RowAccount(), *start, *end, text(4)));
  }

  // The budget of a report line's account, as GLBudget gives it.
  base::Currency Budget(std::string_view rowAccount, base::Date start, base::Date end,
                        std::string_view classCode) const {
    std::string account = PlainFullName(rowAccount);
    base::Currency amount = budget_.GLBudget(account, start, end, classCode);
    std::int16_t type = accounts_.Item(account).AccountType();
    return type == ledger::kIncome || type == ledger::kOtherIncome ? -amount : amount;
  }

  const ledger::GLReport& Report(std::int32_t baseReport, base::Date start, base::Date end,
                                 const std::string& classCode) {
    auto key = std::make_tuple(baseReport, start.serial(), end.serial(), classCode);
    auto& report = reports_[key];
    if (!report) {
      report = std::make_unique<ledger::GLReport>(connection_);
      report->SetBaseReport(baseReport);
      report->SetFromDate(start);
      report->SetToDate(end);
      if (!classCode.empty()) {
        report->Filters().ClassFilter().Names().Add(classCode);
        report->Filters().ClassFilter().SetIncludeSubClasses(classCode.ends_with(":"));
      }
      report->Refresh();
    }
    return *report;
  }

 private:
  static const ledger::ReportRow* AccountRow(const ledger::GLReport& report,
                                             std::string_view label) {
    for (const auto& row : report.Rows()) {
      bool line = row.RowKind() == ledger::kDataRow ||
                  (label == "Net Income" && row.RowKind() == ledger::kTotalRow);
      if (line && row.Label() == label) return &row;
    }
    return nullptr;
  }

  static base::Variant Figure(const ledger::GLReport& report, std::string_view label) {
    const auto* row = AccountRow(report, label);
    if (!row) return base::Variant("Invalid Account");
    for (const auto& cell : row->Cells()) {
      if (cell.ColID() == 2) return base::Variant(*base::Currency::ParsePlain(cell.Value()));
    }
    return base::Variant("Invalid Account");
  }

  ledger::QBConnection& connection_;
  const company::smBudget& budget_;
  const base::Locale& locale_;
  ledger::GLAccountList accounts_;
  std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::string>,
           std::unique_ptr<ledger::GLReport>>
      reports_;
};

}  // namespace sumora::statements::test
