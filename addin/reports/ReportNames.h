#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/Worksheet.h"

// The names through which a raw-report sheet is found again: every
// workbook-level name the writer gives starts with the sheet's key, and the
// stored report text and company file sit under names formed from it.
namespace sumora::reports {

inline constexpr std::string_view kReportXmlName = "SumoraReportXML";
inline constexpr std::string_view kReportCompanyFileName = "SumoraReportCompanyFile";

// The sheet's name reduced to its ASCII letters and digits ("Q1 P&L" -> "Q1PL").
std::string SheetKey(std::string_view sheetName);

// "'Q1 P&L'!": the sheet's name as a formula refers to it, quoted, with an
// apostrophe inside the name doubled ("'O''Brien'!").
std::string SheetReference(std::string_view sheetName);

// "SumoraReportXML" & key and "SumoraReportCompanyFile" & key.
std::string StoredReportXmlName(std::string_view sheetKey);
std::string StoredCompanyFileName(std::string_view sheetKey);

// What a write stores below the report: the report's serialised text and the
// company file it was run on.
struct StoredReport {
  std::string xmlText;
  std::string companyFile;  // empty when none was open or its name is gone
};

// The stored report of a raw-report sheet; nothing when the sheet is not one
// (its stored-text name does not resolve on the sheet).
std::optional<StoredReport> ReadStoredReport(excel::Worksheet& sheet);

}  // namespace sumora::reports
