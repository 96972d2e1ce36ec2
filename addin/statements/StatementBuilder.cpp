/*
 * Writes a financial statement onto a sheet as live formulas. Rows 1 to 4 hold the inputs the
 * formulas read; below them come the column headings and then each report row. An account amount
 * becomes a GLActual, GLBudget or GLBalance call on the account name in column A, and a total
 * becomes a sum of its child rows or a combination of named totals. WriteRows tags every report
 * row with its sheet row before the row is written, and ChildrenFormula reads those tags back.
 * Named totals store their sheet rows in namedRows_ as they are reached, so a combining total can
 * only refer to totals above it. Calculation stays off for the whole build and is turned on again
 * in Finish, or before an exception leaves Build.
 */
#include "addin/statements/StatementBuilder.h"

#include <algorithm>
#include <vector>

#include "addin/company/smCompany.h"
#include "addin/host/AddinProcess.h"
#include "addin/host/ReportValueText.h"
#include "addin/host/modGeneral.h"
#include "base/AppError.h"
#include "platform/excel/XlConstants.h"
#include "platform/ledger/LedgerCodes.h"

namespace sumora::statements {

namespace {

// How a total's label decides its formula: a named total is remembered for
// the totals below it, and some are formed from other named totals instead
// of from their children.
struct NamedLabel {
  std::string_view label;
  // The slot in namedRows_ where this total's sheet row is stored and where NamedFormula looks it
  // up.
  StatementBuilder::NamedRow row;
  // Net Income is matched but not stored, since no other total combines it.
  bool records;
  // When true, the total sums its child rows like an ordinary total; when false, NamedFormula
  // combines earlier named totals.
  bool usesChildren;
};

constexpr std::array<NamedLabel, 9> kNamedLabels = {{
    {"Total Income", StatementBuilder::kTotalIncome, true, true},
    {"Total COGS", StatementBuilder::kTotalCogs, true, true},
    {"Total Expense", StatementBuilder::kTotalExpense, true, true},
    {"Total Other Income", StatementBuilder::kTotalOtherIncome, true, true},
    {"Total Other Expense", StatementBuilder::kTotalOtherExpense, true, true},
    {"Gross Profit", StatementBuilder::kGrossProfit, true, false},
    {"Net Ordinary Income", StatementBuilder::kNetOrdinaryIncome, true, false},
    {"Net Other Income", StatementBuilder::kNetOtherIncome, true, false},
    {"Net Income", StatementBuilder::kNetIncome, false, false},
}};

// Exact, case-sensitive: "Net income" is an ordinary total.
const NamedLabel* FindNamedLabel(std::string_view label) {
  auto found = std::find_if(kNamedLabels.begin(), kNamedLabels.end(),
                            [&](const NamedLabel& named) { return named.label == label; });
  return found == kNamedLabels.end() ? nullptr : &*found;
}

// The sheet row a row's Tag holds, 0 when it holds none.
std::int32_t TaggedRow(const ledger::ReportRow& row) {
  const base::Variant& tag = row.Tag();
  // WriteRows stores the sheet row as a double; any tag of another type reads as 0, and
  // ChildrenFormula passes such rows over.
  return tag.IsDouble() ? static_cast<std::int32_t>(tag.AsDouble()) : 0;
}

std::string AccountFormula(std::string_view function, std::int32_t row,
                           std::string_view arguments) {
  // For row 12 and GLActual this gives =GLActual(Trim(A12),$B$2,$B$3,$A$1,$B$4).
  return "=" + std::string(function) + "(Trim(A" + std::to_string(row) + ")," +
         std::string(arguments) + ")";
}

}  // namespace

std::string ActualFormula(std::int32_t row) {
  // The arguments are the cells WriteHeaderBlock fills: start date B2, end date B3, company name
  // A1 and class filter B4.
  return AccountFormula("GLActual", row, "$B$2,$B$3,$A$1,$B$4");
}

std::string BudgetFormula(std::int32_t row) {
  return AccountFormula("GLBudget", row, "$B$2,$B$3,$A$1,$B$4");
}

std::string BalanceFormula(std::int32_t row) {
  // A balance is taken at one date, so only the As of date in B2 and the company name in A1 are
  // passed.
  return AccountFormula("GLBalance", row, "$B$2,$A$1");
}

void BuildFormulaStatement(host::AddinProcess& process, const company::smCompany& company,
                           ledger::GLReport& report, excel::Worksheet& sheet, bool addBudget,
                           bool isBalanceSheet) {
  // The company's name goes to A1, which every account formula reads.
  StatementBuilder(process.locale(), report, sheet, addBudget, isBalanceSheet)
      .Build(company.Name());
}

StatementBuilder::StatementBuilder(const base::Locale& locale, ledger::GLReport& report,
                                   excel::Worksheet& sheet, bool addBudget, bool isBalanceSheet)
    : locale_(locale),
      report_(report),
      sheet_(sheet),
      addBudget_(addBudget),
      isBalanceSheet_(isBalanceSheet) {}

void StatementBuilder::Build(std::string_view companyName) {
  // Every formula is evaluated once, at the end, rather than after each write.
  sheet_.SetEnableCalculation(false);
  // Any exception, not only AppError, is caught so that calculation can be turned back on before
  // it propagates.
  try {
    ClearSheet();
    WriteHeaderBlock(companyName);
    WriteColumnHeadings();
    if (addBudget_) AddBudgetColumn();
    // When some column has three title lines, report rows start two sheet rows lower, below the
    // extra title lines.
    if (headingLines_ > 1) currentRow_ += headingLines_ - 1;
    WriteRows();
    Finish();
  } catch (...) {
    // A failed build must not leave the sheet dead to recalculation.
    try {
      sheet_.SetEnableCalculation(true);
    } catch (const base::AppError&) {
      // The original failure is the one to report.
    }
    throw;
  }
}

void StatementBuilder::ClearSheet() {
  auto used = sheet_.UsedRange();
  used.ClearContents();
  used.ClearFormats();
}

void StatementBuilder::WriteHeaderBlock(std::string_view companyName) {
  // A1 and B2 to B4 are the inputs of the account formulas, so their positions must match the
  // argument lists in ActualFormula, BudgetFormula and BalanceFormula.
  Write(1, 1, host::ReportTextInput(companyName));
  Write(1, 2, host::ReportTextInput(report_.Title()));
  // On a balance sheet B3 stays empty, and BalanceFormula does not read it.
  if (isBalanceSheet_) {
    Write(2, 1, "As of");
    Write(2, 2, report_.ToDate());
  } else {
    Write(2, 1, "Start Date");
    Write(2, 2, report_.FromDate());
    Write(3, 1, "End Date");
    Write(3, 2, report_.ToDate());
  }
  Write(4, 1, "Class Filter");
  const auto& classes = report_.Filters().ClassFilter().Names();
  // Only the first class of the filter is shown; with no classes, B4 stays empty after ClearSheet.
  if (classes.Count() > 0) Write(4, 2, host::ReportTextInput(classes.Item(1)));
}

void StatementBuilder::WriteColumnHeadings() {
  std::int32_t position = 0;
  for (const auto& column : report_.Columns()) {
    ++position;
    std::int32_t lines = column.TitleLineCount();
    for (std::int32_t i = 1; i <= lines; ++i) {
      std::int32_t row = kFirstHeadingRow + i - 1;
      WriteHeading(row, position, column.TitleLine(i));
      // The next column's own heading overwrites this; it stays beside the last.
      if (addBudget_) WriteHeading(row, position + 1, "Budget");
    }
    // headingLines_ ends as the largest title-line count over all columns, and Build uses it to
    // move the rows down.
    headingLines_ = std::max(headingLines_, lines);
  }
}

void StatementBuilder::AddBudgetColumn() {
  // The column is added after the headings are written, so WriteColumnHeadings never iterates it.
  // The caller's report is changed, and Finish then counts this column when it fits the columns.
  auto& column = report_.Columns().Add(kBudgetColumnCode);
  column.SetColID(kBudgetColumnId);
  column.SetColType(ledger::kAmountColumn);
}

void StatementBuilder::WriteRows() {
  auto& rows = report_.Rows();
  for (std::int32_t i = 1; i <= rows.Count(); ++i) {
    auto& row = rows.Item(i);
    ++currentRow_;
    // Every row gets a tag, even a row that is left empty, so ChildrenFormula can map any earlier
    // report row to its sheet row.
    row.SetTag(base::Variant(currentRow_));
    switch (row.RowKind()) {
      case ledger::kHeadingRow:
        Write(currentRow_, 1, Indented(row, row.Label()));
        break;
      case ledger::kDataRow:
        WriteDataRow(row);
        break;
      case ledger::kTotalRow:
      case ledger::kSubtotalRow:
        WriteTotalRow(i);
        // The blank row gets no tag; a SUM range over children that follow a subtotal can span
        // such a blank row, and the blank adds nothing.
        ++currentRow_;  // an empty sheet row after every total
        break;
      default:
        break;  // the row keeps its sheet row, empty
    }
  }
}

void StatementBuilder::AppendBudgetCell(ledger::ReportRow& row) {
  // A budget cell has no value of its own: WriteDataRow turns it into a GLBudget formula, and
  // WriteTotalRow turns it into a sum of the children's budget cells.
  auto& cell = row.Cells().Add();
  cell.SetDataType(std::string(kBudgetCellDataType));
  cell.SetColID(kBudgetColumnId);
}

void StatementBuilder::WriteDataRow(ledger::ReportRow& row) {
  if (addBudget_) AppendBudgetCell(row);
  auto& cells = row.Cells();
  for (std::int32_t j = 1; j <= cells.Count(); ++j) {
    const auto& cell = cells.Item(j);
    std::int32_t colId = cell.ColID();
    base::Variant value;
    switch (report_.Columns().Item(colId).ColType()) {
      case ledger::kAmountColumn: {
        auto formula = AmountFormula(colId);
        // Only column 2 and the budget column become formulas; any other amount column keeps the
        // report's formatted figure.
        value = formula ? *formula : Figure(cell, host::kStandardFormat);
        break;
      }
      case ledger::kNumberColumn:
        value = Figure(cell, host::kStandardFormat);
        break;
      case ledger::kDateColumn:
        value = Figure(cell, host::kShortDateFormat);
        break;
      default:
        // Column 1 holds the account name, indented by level; the Trim in each account formula
        // strips that indent off again.
        value = colId == 1 ? Indented(row, cell.Value()) : host::ReportTextInput(cell.Value());
        break;
    }
    Write(currentRow_, colId, value);
  }
}

void StatementBuilder::WriteTotalRow(std::int32_t index) {
  auto& row = report_.Rows().Item(index);
  if (addBudget_) AppendBudgetCell(row);
  auto& cells = row.Cells();
  // The first cell's value is the total's label; a total with no cells matches no name and sums
  // its children.
  std::string label = cells.Count() > 0 ? cells.Item(1).Value() : std::string();
  const NamedLabel* named = FindNamedLabel(label);
  // The row is stored before its own formula is built; NamedFormula reads only other slots, so the
  // order does not matter for this row.
  if (named && named->records) namedRows_[named->row] = currentRow_;
  // An unnamed total sums its children, and so does any named total whose usesChildren is true.
  bool usesChildren = !named || named->usesChildren;

  for (std::int32_t j = 1; j <= cells.Count(); ++j) {
    const auto& cell = cells.Item(j);
    std::int32_t colId = cell.ColID();
    std::int16_t colType = report_.Columns().Item(colId).ColType();
    base::Variant value;
    if (colType == ledger::kAmountColumn || colType == ledger::kNumberColumn) {
      std::optional<std::string> formula;
      // Column 1 holds the label, so it never gets a formula and shows the report's figure.
      if (colId != 1) {
        std::string letter = host::ColumnLetters(colId);
        // named is never null when usesChildren is false, because an unnamed label sets
        // usesChildren to true.
        formula = usesChildren ? ChildrenFormula(index, letter) : NamedFormula(named->row, letter);
      }
      // Without children to add up, the report's own figure stands.
      value = formula ? *formula : Figure(cell, host::kStandardFormat);
    } else if (colType == ledger::kDateColumn) {
      value = Figure(cell, host::kShortDateFormat);
    } else {
      value = colId == 1 ? Indented(row, cell.Value()) : host::ReportTextInput(cell.Value());
    }
    Write(currentRow_, colId, value);
  }
}

void StatementBuilder::Finish() {
  std::int32_t columns = std::max(report_.Columns().Count(), 1);
  sheet_.Columns("A:" + host::ColumnLetters(columns)).AutoFit();
  // Calculation is turned on and run once here, after every formula is in place.
  sheet_.SetEnableCalculation(true);
  sheet_.Calculate();
}

std::optional<std::string> StatementBuilder::AmountFormula(std::int32_t colId) const {
  // The budget check comes first, so the budget column can never take the actual formula.
  if (addBudget_ && colId == kBudgetColumnId) return BudgetFormula(currentRow_);
  // A balance sheet reads a balance as of B2; any other statement reads actuals from B2 to B3.
  if (colId == 2) return isBalanceSheet_ ? BalanceFormula(currentRow_) : ActualFormula(currentRow_);
  return std::nullopt;
}

// The rows one level deeper than the total, back to the previous row at its
// own level; headings among them are passed over.
std::optional<std::string> StatementBuilder::ChildrenFormula(std::int32_t index,
                                                             std::string_view letter) const {
  const auto& rows = report_.Rows();
  int level = rows.Item(index).Level();
  std::vector<std::int32_t> children;
  bool contiguous = true;
  std::int32_t taken = 0;
  // The scan runs backwards, so children are collected from the highest sheet row down.
  for (std::int32_t k = index - 1; k >= 1; --k) {
    const auto& prev = rows.Item(k);
    // Rows deeper than one level below the total are passed over, but they still break contiguity
    // because taken does not advance past them.
    if (prev.Level() == level + 1 && TaggedRow(prev) != 0) {
      // A child-level heading is skipped without moving taken, so data, heading, data becomes a
      // list of terms instead of a range.
      if (prev.RowKind() == ledger::kHeadingRow) continue;
      children.push_back(TaggedRow(prev));
      // taken holds the last report index that kept the run unbroken; the run stays contiguous
      // only while each new child sits directly above it.
      if (taken != 0 && k != taken - 1) {
        contiguous = false;
      } else {
        taken = k;
      }
    } else if (prev.Level() == level) {
      break;
    }
  }
  // With no children, the caller writes the report's own figure instead.
  if (children.empty()) return std::nullopt;
  std::string column(letter);
  // Children at report rows 7 to 9 on sheet rows 15 to 17 give =SUM(B17:B15), which covers the
  // same cells as B15:B17.
  if (contiguous) {
    return "=SUM(" + column + std::to_string(children.front()) + ":" + column +
           std::to_string(children.back()) + ")";
  }
  // Otherwise the terms are listed from the highest row down, for example =B17+B12.
  std::string formula = "=";
  for (std::size_t n = 0; n < children.size(); ++n) {
    if (n > 0) formula += "+";
    formula += column + std::to_string(children[n]);
  }
  return formula;
}

std::string StatementBuilder::NamedFormula(NamedRow row, std::string_view letter) const {
  switch (row) {
    case kGrossProfit:
      return CombineTerms({{'+', kTotalIncome}, {'-', kTotalCogs}}, letter);
    case kNetOrdinaryIncome:
      // Net Ordinary Income subtracts expenses from Gross Profit when that total was reached;
      // otherwise it subtracts them from Total Income.
      if (namedRows_[kGrossProfit] != 0) {
        return CombineTerms({{'+', kGrossProfit}, {'-', kTotalExpense}}, letter);
      }
      return CombineTerms({{'+', kTotalIncome}, {'-', kTotalExpense}}, letter);
    case kNetOtherIncome:
      return CombineTerms({{'+', kTotalOtherIncome}, {'-', kTotalOtherExpense}}, letter);
    case kNetIncome:
      return CombineTerms({{'+', kNetOrdinaryIncome}, {'+', kNetOtherIncome}}, letter);
    default:
      return "0";
  }
}

// "=B12-B18" from the named totals that were met; a total not met is left
// out, and with none left the figure is 0.
std::string StatementBuilder::CombineTerms(std::initializer_list<Term> terms,
                                           std::string_view letter) const {
  std::string formula;
  for (const Term& term : terms) {
    std::int32_t row = namedRows_[term.row];
    if (row == 0) continue;
    if (formula.empty()) {
      // The first term that was reached carries its own sign: when Total Income was not reached
      // and Total COGS is on row 18, Gross Profit becomes =-B18.
      formula = term.sign == '-' ? "=-" : "=";
    } else {
      formula += term.sign;
    }
    formula += std::string(letter) + std::to_string(row);
  }
  return formula.empty() ? "0" : formula;
}

// Report texts never run as formulas.
std::string StatementBuilder::Indented(const ledger::ReportRow& row, std::string_view text) const {
  // Three spaces per level, and none for a negative level; level 2 gives six spaces.
  std::size_t spaces = 3 * static_cast<std::size_t>(std::max<int>(row.Level(), 0));
  return host::ReportTextInput(std::string(spaces, ' ') + std::string(text));
}

std::string StatementBuilder::Figure(const ledger::ReportCell& cell,
                                     std::string_view format) const {
  // The value is formatted for the locale and then passed through ReportTextInput, like every
  // other text written.
  return host::ReportTextInput(host::FormatReportValue(cell.Value(), format, locale_));
}

void StatementBuilder::WriteHeading(std::int32_t row, std::int32_t column, std::string_view text) {
  auto cell = sheet_.Cells(row, column);
  cell.SetValue(text);
  cell.Font().SetBold(true);
  cell.Font().SetUnderline(excel::kXlUnderlineStyleSingle);
  cell.SetHorizontalAlignment(excel::kXlCenter);
}

void StatementBuilder::Write(std::int32_t row, std::int32_t column, const base::Variant& value) {
  sheet_.Cells(row, column).SetValue(value);
}

}  // namespace sumora::statements
