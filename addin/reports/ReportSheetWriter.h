#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/Locale.h"
#include "base/Text.h"
#include "platform/excel/Worksheet.h"
#include "platform/ledger/GLReport.h"

namespace sumora::host {
class AddinProcess;
}

namespace sumora::reports {

// Where the writer puts things: the three heading lines, then the column
// headings from row 4, the report rows below them.
inline constexpr std::int32_t kFirstHeadingRow = 4;
inline constexpr std::string_view kNumberFormatLinked = "#,##0.00_);[Red](#,##0.00)";
inline constexpr std::string_view kCurrencyFormatLinked = "$#,##0.00_);[Red]($#,##0.00)";

// Lays a report that has been run out on `dataSheet`, names its rows and
// cells after the sheet and the report's sections, fills `linkedSheet` (when
// given) with formulas over those names, and stores the report's text and the
// company file the shared connection has open below the report, so that a
// later run can find and refresh the sheet. Errors other than a refused name
// reach the caller.
void WriteReportToSheet(host::AddinProcess& process, const ledger::GLReport& report,
                        excel::Worksheet& dataSheet, excel::Worksheet* linkedSheet);

// One write.
class ReportSheetWriter {
 public:
  ReportSheetWriter(const base::Locale& locale, const ledger::GLReport& report,
                    excel::Worksheet& dataSheet, excel::Worksheet* linkedSheet);

  void Write(std::string_view companyFilePath);

 private:
  using NameSet =
      std::unordered_set<std::string, base::CaseInsensitiveHash, base::CaseInsensitiveEqual>;

  void ClearSheet(excel::Worksheet& sheet);
  // Whether the sheet carries row names of an earlier write.
  bool HasEarlierRowNames() const;
  void RetireEarlierRowNames();
  NameSet NamesToGive() const;
  bool IsEarlierRowName(const excel::Name& name) const;
  void WriteHeadingLines();
  void WriteColumnHeadings();
  void WriteRows();
  void WriteHeadingRow(std::int32_t sheetRow, const ledger::ReportRow& row, const std::string& key);
  void WriteCells(std::int32_t sheetRow, const ledger::ReportRow& row, const std::string& key);
  void WriteLinkedCell(std::int32_t sheetRow, std::int32_t column, std::int16_t colType,
                       std::int16_t rowKind, const std::string& cellName, const std::string& value);
  void FitColumns();
  void StoreReport(std::string_view companyFilePath);

  std::string DataValue(const ledger::ReportCell& cell, std::int16_t colType,
                        const ledger::ReportRow& row) const;
  std::string LinkFormula(std::string_view target) const;
  void MakeHeading(excel::Range cell);
  void NameCell(excel::Range cell, const std::string& name);

  const base::Locale& locale_;
  const ledger::GLReport& report_;
  excel::Worksheet& dataSheet_;
  excel::Worksheet* linkedSheet_;
  bool createRowNames_;
  std::string sheetKey_;
  std::string dataSheetReference_;  // "'Data'!"
  std::int32_t baseRow_ = kFirstHeadingRow;
};

}  // namespace sumora::reports
