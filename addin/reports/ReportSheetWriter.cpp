#include "addin/reports/ReportSheetWriter.h"

#include <algorithm>

#include "addin/host/AddinProcess.h"
#include "addin/host/ReportValueText.h"
#include "addin/host/modGeneral.h"
#include "addin/reports/ReportNames.h"
#include "addin/reports/RowKeyBuilder.h"
#include "base/AppError.h"
#include "base/Text.h"
#include "platform/excel/Name.h"
#include "platform/excel/Names.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/XlConstants.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/LedgerContext.h"

namespace sumora::reports {

namespace {

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string Indent(std::int16_t level) {
  return std::string(3 * static_cast<std::size_t>(std::max<int>(level, 0)), ' ');
}

}  // namespace

void WriteReportToSheet(host::AddinProcess& process, const ledger::GLReport& report,
                        excel::Worksheet& dataSheet, excel::Worksheet* linkedSheet) {
  std::string companyFile = process.ledger ? process.ledger->Connection().CompanyFilePath() : "";
  ReportSheetWriter(process.locale(), report, dataSheet, linkedSheet).Write(companyFile);
}

ReportSheetWriter::ReportSheetWriter(const base::Locale& locale, const ledger::GLReport& report,
                                     excel::Worksheet& dataSheet, excel::Worksheet* linkedSheet)
    : locale_(locale),
      report_(report),
      dataSheet_(dataSheet),
      linkedSheet_(linkedSheet),
      // A transaction detail report without a linked sheet has too many
      // cells to be worth naming.
      createRowNames_(!(report.BaseReport() == ledger::kTransactionDetailReport && !linkedSheet)),
      sheetKey_(SheetKey(dataSheet.Name())),
      dataSheetReference_(SheetReference(dataSheet.Name())) {}

void ReportSheetWriter::Write(std::string_view companyFilePath) {
  ClearSheet(dataSheet_);
  // A refresh writes without the linked sheet, whose formulas read the names
  // an earlier write gave the rows: rows named before are named again.
  if (!createRowNames_ && HasEarlierRowNames()) createRowNames_ = true;
  RetireEarlierRowNames();
  if (linkedSheet_) ClearSheet(*linkedSheet_);
  WriteHeadingLines();
  WriteColumnHeadings();
  WriteRows();
  FitColumns();  // before the stored text, which would widen column A
  StoreReport(companyFilePath);
}

void ReportSheetWriter::ClearSheet(excel::Worksheet& sheet) {
  auto used = sheet.UsedRange();
  used.ClearContents();
  used.ClearFormats();
}

// Names of rows that the new report no longer has would otherwise point at
// whatever lands in their old cells; they wait on B1 until a write reuses
// them. Only this sheet's own row names are touched, and the ones this write
// gives again go straight to their new cells instead of by way of B1.
void ReportSheetWriter::RetireEarlierRowNames() {
  auto names = dataSheet_.Parent()->Names();
  auto given = NamesToGive();
  std::string retired = "=" + dataSheetReference_ + "$B$1";
  for (std::int64_t i = 1; i <= names->Count(); ++i) {
    auto name = names->Item(i);
    if (IsEarlierRowName(*name) && !given.contains(name->NameText())) {
      name->SetRefersTo(retired);
    }
  }
}

bool ReportSheetWriter::HasEarlierRowNames() const {
  auto names = dataSheet_.Parent()->Names();
  for (std::int64_t i = 1; i <= names->Count(); ++i) {
    if (IsEarlierRowName(*names->Item(i))) return true;
  }
  return false;
}

// The row and cell names the rows will be given, as far as their keys can be
// formed (a row that cannot be keyed stops the write later, where it stands).
ReportSheetWriter::NameSet ReportSheetWriter::NamesToGive() const {
  NameSet given;
  if (!createRowNames_) return given;
  RowKeyBuilder keys(sheetKey_);
  try {
    for (const auto& row : report_.Rows()) {
      std::string key = keys.Next(row);
      std::int16_t kind = row.RowKind();
      if (kind == ledger::kHeadingRow && !key.empty()) given.insert(key);
      if (kind == ledger::kDataRow || kind == ledger::kTotalRow || kind == ledger::kSubtotalRow) {
        for (const auto& cell : row.Cells()) given.insert(key + std::to_string(cell.ColID()));
      }
    }
  } catch (const base::AppError&) {
  }
  return given;
}

// A row name of an earlier write: workbook-level, the sheet key followed by
// letters and digits, on one cell of this sheet below the title lines (or on
// B1, where an earlier write retired it).
bool ReportSheetWriter::IsEarlierRowName(const excel::Name& name) const {
  if (name.IsSheetLevel()) return false;
  std::string text = name.NameText();
  if (text.size() <= sheetKey_.size() || !base::StartsWithIgnoreCase(text, sheetKey_)) return false;
  if (!std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sheetKey_.size()), text.end(),
                   IsLetterOrDigit)) {
    return false;
  }
  try {
    auto range = name.RefersToRange();
    const auto& area = range.Area();
    if (!area.IsSingleCell() || range.Worksheet().get() != &dataSheet_) return false;
    return area.top >= kFirstHeadingRow || (area.top == 1 && area.left == 2);
  } catch (const base::AppError&) {
    return false;  // a name that refers to no range is not a row name
  }
}

void ReportSheetWriter::WriteHeadingLines() {
  const std::string* lines[] = {&report_.Title(), &report_.Subtitle(), &report_.Subtitle2()};
  for (std::int32_t row = 1; row <= 3; ++row) {
    auto cell = dataSheet_.Cells(row, 1);
    cell.SetValue(host::ReportTextInput(*lines[row - 1]));
    cell.Font().SetBold(true);
    if (linkedSheet_) {
      auto linked = linkedSheet_->Cells(row, 1);
      linked.SetFormula(LinkFormula("A" + std::to_string(row)));
      linked.Font().SetBold(true);
    }
  }
}

void ReportSheetWriter::WriteColumnHeadings() {
  std::int32_t widest = 0;
  std::int32_t position = 0;
  for (const auto& column : report_.Columns()) {
    ++position;
    for (std::int32_t i = 1; i <= column.TitleLineCount(); ++i) {
      std::int32_t row = baseRow_ + i - 1;
      auto cell = dataSheet_.Cells(row, position);
      cell.SetValue(host::ReportTextInput(column.TitleLine(i)));
      MakeHeading(cell);
      widest = std::max(widest, i);
      if (linkedSheet_ && !column.ColLabel().empty()) {
        auto linked = linkedSheet_->Cells(row, position);
        linked.SetFormula(LinkFormula(host::ColumnLetters(position) + std::to_string(row)));
        MakeHeading(linked);
      }
    }
  }
  if (widest > 1) baseRow_ += widest - 1;
}

void ReportSheetWriter::WriteRows() {
  RowKeyBuilder keys(sheetKey_);
  const auto& rows = report_.Rows();
  for (std::int32_t i = 1; i <= rows.Count(); ++i) {
    const auto& row = rows.Item(i);
    std::int32_t sheetRow = baseRow_ + i;
    std::string key = keys.Next(row);
    switch (row.RowKind()) {
      case ledger::kHeadingRow:
        WriteHeadingRow(sheetRow, row, key);
        break;
      case ledger::kDataRow:
        WriteCells(sheetRow, row, key);
        break;
      case ledger::kTotalRow:
      case ledger::kSubtotalRow:
        WriteCells(sheetRow, row, key);
        ++baseRow_;  // a blank sheet row after every total
        break;
      default:
        break;  // its sheet row stays empty
    }
  }
}

void ReportSheetWriter::WriteHeadingRow(std::int32_t sheetRow, const ledger::ReportRow& row,
                                        const std::string& key) {
  auto cell = dataSheet_.Cells(sheetRow, 1);
  cell.SetValue(host::ReportTextInput(Indent(row.Level()) + row.Label()));
  if (key.empty()) return;
  if (createRowNames_) NameCell(cell, key);
  if (linkedSheet_) linkedSheet_->Cells(sheetRow, 1).SetFormula(LinkFormula(key));
}

void ReportSheetWriter::WriteCells(std::int32_t sheetRow, const ledger::ReportRow& row,
                                   const std::string& key) {
  for (const auto& reportCell : row.Cells()) {
    std::int32_t column = reportCell.ColID();
    std::int16_t colType = report_.Columns().Item(column).ColType();
    auto cell = dataSheet_.Cells(sheetRow, column);
    cell.SetValue(host::ReportTextInput(DataValue(reportCell, colType, row)));
    std::string cellName = key + std::to_string(column);
    if (createRowNames_) NameCell(cell, cellName);
    if (linkedSheet_) {
      WriteLinkedCell(sheetRow, column, colType, row.RowKind(), cellName, reportCell.Value());
    }
  }
}

void ReportSheetWriter::WriteLinkedCell(std::int32_t sheetRow, std::int32_t column,
                                        std::int16_t colType, std::int16_t rowKind,
                                        const std::string& cellName, const std::string& value) {
  auto linked = linkedSheet_->Cells(sheetRow, column);
  linked.SetFormula(LinkFormula(cellName));
  switch (colType) {
    case ledger::kNumberColumn:
      if (rowKind == ledger::kDataRow || rowKind == ledger::kTotalRow) {
        linked.SetNumberFormat(kNumberFormatLinked);
      }
      break;
    case ledger::kAmountColumn:
      linked.SetNumberFormat(kCurrencyFormatLinked);
      linked.SetHorizontalAlignment(excel::kXlRight);
      break;
    case ledger::kDateColumn:
      // A transaction's date is shown as a date value, not a formula.
      if (rowKind == ledger::kDataRow) {
        linked.SetValue(host::FormatReportValue(value, host::kShortDateFormat, locale_));
      }
      break;
    default:
      break;
  }
}

void ReportSheetWriter::FitColumns() {
  std::int32_t columns = std::max(report_.Columns().Count(), 1);
  dataSheet_.Columns("A:" + host::ColumnLetters(columns)).AutoFit();
  if (linkedSheet_) linkedSheet_->Columns().AutoFit();
}

void ReportSheetWriter::StoreReport(std::string_view companyFilePath) {
  std::int32_t textRow = baseRow_ + report_.Rows().Count() + 3;
  auto textCell = dataSheet_.Cells(textRow, 1);
  textCell.SetValue(host::ReportTextInput(report_.XMLText()));
  textCell.SetName(StoredReportXmlName(sheetKey_));
  auto fileCell = dataSheet_.Cells(textRow + 1, 1);
  fileCell.SetValue(host::ReportTextInput(companyFilePath));
  fileCell.SetName(StoredCompanyFileName(sheetKey_));
  dataSheet_.Names()->Add(kReportCompanyFileName,
                          "=" + dataSheetReference_ + "$A$" + std::to_string(textRow + 1));
}

std::string ReportSheetWriter::DataValue(const ledger::ReportCell& cell, std::int16_t colType,
                                         const ledger::ReportRow& row) const {
  const std::string& text = cell.Value();
  switch (colType) {
    case ledger::kNumberColumn:
      if (text.starts_with("PT")) return host::DurationToHours(text, locale_);
      return host::FormatReportValue(text, host::kStandardFormat, locale_);
    case ledger::kAmountColumn:
      return host::FormatReportValue(text, host::kCurrencyFormat, locale_);
    case ledger::kDateColumn:
      return host::FormatReportValue(text, host::kShortDateFormat, locale_);
    default:
      break;
  }
  bool indented = cell.ColID() == 1 &&
                  (row.RowKind() == ledger::kDataRow || row.RowKind() == ledger::kSubtotalRow);
  return indented ? Indent(row.Level()) + text : text;
}

std::string ReportSheetWriter::LinkFormula(std::string_view target) const {
  return "=" + dataSheetReference_ + std::string(target);
}

void ReportSheetWriter::MakeHeading(excel::Range cell) {
  cell.Font().SetBold(true);
  cell.Font().SetUnderline(excel::kXlUnderlineStyleSingle);
  cell.SetHorizontalAlignment(excel::kXlCenter);
}

void ReportSheetWriter::NameCell(excel::Range cell, const std::string& name) {
  try {
    cell.SetName(name);
  } catch (const base::AppError&) {
    // A name the host refuses (a key that begins with a digit, or reads as
    // a cell reference) is skipped; the cell keeps its value.
  }
}

}  // namespace sumora::reports
