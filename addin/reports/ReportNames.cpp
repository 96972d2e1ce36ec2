/*
 * Builds the sheet key, the quoted sheet reference and the workbook names under which a report
 * write stores its text. It also reads that stored text and the company file back from a sheet.
 */
#include "addin/reports/ReportNames.h"

#include "addin/host/modGeneral.h"
#include "base/AppError.h"

namespace sumora::reports {

namespace {

// The text of a named cell on the sheet; nothing when the name does not
// resolve there.
std::optional<std::string> NamedCellText(excel::Worksheet& sheet, const std::string& name) {
  try {
    auto cell = sheet.Range(name);
    base::Variant value = cell.Value();
    // A value that is text is returned as it is; any other value falls back to the cell's
    // displayed text.
    return value.IsText() ? value.AsText() : cell.Text();
  } catch (const base::AppError&) {
    return std::nullopt;
  }
}

}  // namespace

std::string SheetKey(std::string_view sheetName) {
  return host::KeepLettersAndDigits(sheetName);
}

std::string SheetReference(std::string_view sheetName) {
  std::string quoted = "'";
  for (char c : sheetName) {
    quoted += c;
    // Each apostrophe is written twice, so O'Brien becomes 'O''Brien'!.
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'!";
}

std::string StoredReportXmlName(std::string_view sheetKey) {
  return std::string(kReportXmlName) + std::string(sheetKey);
}

std::string StoredCompanyFileName(std::string_view sheetKey) {
  return std::string(kReportCompanyFileName) + std::string(sheetKey);
}

std::optional<StoredReport> ReadStoredReport(excel::Worksheet& sheet) {
  std::string key = SheetKey(sheet.Name());
  auto xmlText = NamedCellText(sheet, StoredReportXmlName(key));
  if (!xmlText) return std::nullopt;
  auto companyFile = NamedCellText(sheet, StoredCompanyFileName(key));
  // Only the stored report text decides whether the sheet is a raw-report sheet; when the
  // company-file name does not resolve, the company file is an empty string.
  return StoredReport{*xmlText, companyFile.value_or("")};
}

}  // namespace sumora::reports
