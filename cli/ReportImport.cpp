#include "cli/ReportImport.h"

#include "addin/host/CompanyFileSwitch.h"
#include "addin/reports/ReportSheetWriter.h"
#include "base/AppError.h"
#include "platform/ledger/GLReport.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/QBConnection.h"

namespace sumora::cli {
namespace {

constexpr std::string_view kSource = "sumora:import";
constexpr std::int32_t kDisplayOption = 25;

[[noreturn]] void Fail(std::uint32_t number, std::string description) {
  throw base::AppError(number, std::string(kSource), std::move(description));
}

bool IsAsOfReport(std::int32_t baseReport) {
  return baseReport == ledger::kBalanceSheetReport || baseReport == ledger::kTrialBalanceReport;
}

ledger::GLReport RequestedReport(SumoraHost& host, const ImportRequest& request) {
  ledger::GLReport report(host.Process().Connection());
  report.SetBaseReport(request.baseReport);
  report.SetDisplayOption(kDisplayOption);
  base::Date to = request.to.value_or(host.Clock().Today());
  base::Date from = request.from.value_or(IsAsOfReport(request.baseReport)
                                              ? base::Date::FromYmd(1990, 1, 1)
                                              : base::Date::FromYmd(to.Year(), 1, 1));
  if (from > to) Fail(base::kErrInvalidProcedureCall, "Invalid dates selected");
  report.SetFromDate(from);
  report.SetToDate(to);
  if (!request.classCode.empty()) {
    report.Filters().ClassFilter().Names().Add(request.classCode);
    report.Filters().ClassFilter().SetIncludeSubClasses(request.classCode.back() == ':');
  }
  if (request.baseReport == ledger::kTransactionDetailReport) {
    for (std::int32_t code : kTransactionDetailColumns) report.Columns().Add(code);
  }
  return report;
}

}  // namespace

std::int32_t ImportReport(SumoraHost& host, BookFile& book, const ImportRequest& request) {
  Progress& progress = host.progress();
  progress.Begin(3);
  progress.Status("Connecting to QuickBooks.");
  auto report = RequestedReport(host, request);
  if (!host::OpenQBCompany(host.Process(), "")) {
    Fail(ledger::kErrNoCompanyFileOpen,
         "the report could not be run: no company file could be opened in QuickBooks");
  }
  progress.Status("Retrieving report.");
  report.Refresh();
  auto dataSheet = book.SheetOrNew(request.dataSheet);
  auto linkedSheet = request.linkedSheet.empty() ? nullptr : book.SheetOrNew(request.linkedSheet);
  progress.Status("Writing " + std::to_string(report.Rows().Count()) + " report rows to sheet " +
                  dataSheet->Name() + ".");
  reports::WriteReportToSheet(host.Process(), report, *dataSheet, linkedSheet.get());
  host.Process().Connection().CloseConnection();
  progress.Clear();
  return report.Rows().Count();
}

}  // namespace sumora::cli
