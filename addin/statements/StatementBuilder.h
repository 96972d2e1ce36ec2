#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/Locale.h"
#include "base/Variant.h"
#include "platform/excel/Worksheet.h"
#include "platform/ledger/GLReport.h"

namespace sumora::host {
class AddinProcess;
}
namespace sumora::company {
class smCompany;
}

namespace sumora::statements {

// Header cells the statement's formulas read.
inline constexpr std::string_view kCompanyCell = "$A$1";
inline constexpr std::string_view kStartDateCell = "$B$2";  // Profit & Loss
inline constexpr std::string_view kEndDateCell = "$B$3";    // Profit & Loss
inline constexpr std::string_view kAsOfCell = "$B$2";       // Balance Sheet
inline constexpr std::string_view kClassCell = "$B$4";

inline constexpr std::int32_t kFirstHeadingRow = 6;
inline constexpr std::int32_t kBudgetColumnId = 3;
// Asks the access library for a budget column; the budget cells carry "6".
inline constexpr std::int32_t kBudgetColumnCode = 8;
inline constexpr std::string_view kBudgetCellDataType = "6";

// The account formulas of a data row on sheet row `row`.
std::string ActualFormula(std::int32_t row);
std::string BudgetFormula(std::int32_t row);
std::string BalanceFormula(std::int32_t row);

// Lays a Profit & Loss or Balance Sheet report out on `sheet` as live
// formulas: the header cells (company, dates, class), the column headings, a
// worksheet-function call per account amount and a sheet formula per subtotal
// and total. The report supplies the structure only; the builder appends the
// budget column and cells to it and stores each row's sheet row in its Tag.
// Errors reach the caller; the sheet's calculation is switched back on either
// way.
void BuildFormulaStatement(host::AddinProcess& process, const company::smCompany& company,
                           ledger::GLReport& report, excel::Worksheet& sheet, bool addBudget,
                           bool isBalanceSheet);

// One build. Rows are counted as the host counts them, up to its last row.
class StatementBuilder {
 public:
  StatementBuilder(const base::Locale& locale, ledger::GLReport& report, excel::Worksheet& sheet,
                   bool addBudget, bool isBalanceSheet);

  // Writes the whole statement with the sheet's calculation off, then
  // switches it back on (also when the build fails) and recalculates once.
  void Build(std::string_view companyName);

  // The Profit & Loss totals that other totals are formed from.
  enum NamedRow {
    kTotalIncome,
    kTotalCogs,
    kGrossProfit,
    kTotalExpense,
    kNetOrdinaryIncome,
    kTotalOtherIncome,
    kTotalOtherExpense,
    kNetOtherIncome,
    kNetIncome,
    kNamedRowCount
  };

 private:
  struct Term {
    char sign;
    NamedRow row;
  };

  void ClearSheet();
  void WriteHeaderBlock(std::string_view companyName);
  void WriteColumnHeadings();
  void AddBudgetColumn();
  void WriteRows();
  void WriteDataRow(ledger::ReportRow& row);
  void WriteTotalRow(std::int32_t index);
  void AppendBudgetCell(ledger::ReportRow& row);
  void Finish();

  std::optional<std::string> AmountFormula(std::int32_t colId) const;
  std::optional<std::string> ChildrenFormula(std::int32_t index, std::string_view letter) const;
  std::string NamedFormula(NamedRow row, std::string_view letter) const;
  std::string CombineTerms(std::initializer_list<Term> terms, std::string_view letter) const;

  std::string Indented(const ledger::ReportRow& row, std::string_view text) const;
  // The report's own figure of a cell in a named format.
  std::string Figure(const ledger::ReportCell& cell, std::string_view format) const;
  void WriteHeading(std::int32_t row, std::int32_t column, std::string_view text);
  void Write(std::int32_t row, std::int32_t column, const base::Variant& value);

  const base::Locale& locale_;
  ledger::GLReport& report_;
  excel::Worksheet& sheet_;
  bool addBudget_;
  bool isBalanceSheet_;
  std::int32_t currentRow_ = kFirstHeadingRow;
  std::int32_t headingLines_ = 0;
  // Sheet rows of the named totals met so far; 0 until met.
  std::array<std::int32_t, kNamedRowCount> namedRows_{};
};

}  // namespace sumora::statements
