#include "cli/SheetRefresh.h"

#include "addin/host/CompanyFileSwitch.h"
#include "addin/reports/ReportNames.h"
#include "addin/reports/ReportSheetWriter.h"
#include "base/AppError.h"
#include "base/Text.h"
#include "platform/ledger/GLReport.h"
#include "platform/ledger/LedgerErrors.h"
#include "platform/ledger/QBConnection.h"

namespace sumora::cli {
namespace {

void RefreshSheet(SumoraHost& host, excel::Worksheet& sheet) {
  auto stored = reports::ReadStoredReport(sheet);
  if (!stored) {
    throw base::AppError(base::kErrInvalidProcedureCall, "sumora:refresh",
                         "Worksheet:  " + sheet.Name() + " does not have raw report data.");
  }
  ledger::QBConnection& connection = host.Process().Connection();
  if (stored->companyFile.empty() ||
      !base::EqualsIgnoreCase(connection.CompanyFilePath(), stored->companyFile)) {
    if (!host::OpenQBCompany(host.Process(), stored->companyFile)) {
      throw base::AppError(ledger::kErrCannotOpenCompanyFile, "sumora:refresh",
                           "Sheet " + sheet.Name() + " cannot be refreshed.");
    }
  }
  ledger::GLReport report(connection);
  report.LoadFromXML(stored->xmlText);
  report.Refresh();
  reports::WriteReportToSheet(host.Process(), report, sheet, nullptr);
}

}  // namespace

std::vector<std::shared_ptr<excel::Worksheet>> RawReportSheets(excel::Workbook& book) {
  std::vector<std::shared_ptr<excel::Worksheet>> sheets;
  auto worksheets = book.Worksheets();
  for (std::int64_t i = 1; i <= worksheets->Count(); ++i) {
    auto sheet = worksheets->Item(i);
    if (reports::ReadStoredReport(*sheet)) sheets.push_back(sheet);
  }
  return sheets;
}

void RefreshReportSheets(SumoraHost& host,
                         const std::vector<std::shared_ptr<excel::Worksheet>>& sheets) {
  Progress& progress = host.progress();
  progress.Begin(static_cast<int>(sheets.size()) + 1);
  for (const auto& sheet : sheets) {
    progress.Status("Refreshing sheet: " + sheet->Name());
    RefreshSheet(host, *sheet);
  }
  progress.Status("Refresh complete.");
  host.Process().Connection().CloseConnection();
  progress.Clear();
}

}  // namespace sumora::cli
