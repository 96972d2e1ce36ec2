#include "cli/StatementTask.h"

#include "addin/company/smCompanies.h"
#include "addin/host/CompanyFileSwitch.h"
#include "addin/statements/StatementBuilder.h"
#include "base/AppError.h"
#include "cli/FailedFunctionCells.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/QBConnection.h"

namespace sumora::cli {
namespace {

constexpr std::string_view kSource = "sumora:statement";
constexpr std::int32_t kDisplayOption = 25;

[[noreturn]] void Fail(std::uint32_t number, std::string description) {
  throw base::AppError(number, std::string(kSource), std::move(description));
}

company::smCompany& ConfiguredCompany(SumoraHost& host, const std::string& name) {
  auto& companies = host.Companies();
  if (!companies.ItemExists(name)) {
    Fail(base::kErrInvalidProcedureCall,
         "no company named '" + name + "' is configured (see sumora companies list)");
  }
  return *companies.Item(name);
}

// The report of active accounts only, which the Report Tool requests itself.
// The flag goes with the request in both kinds, so that it restricts a
// Balance Sheet's rows as it restricts a Profit & Loss's.
std::shared_ptr<ledger::GLReport> ActiveAccountsReport(SumoraHost& host,
                                                       const StatementRequest& request,
                                                       const std::string& classCode) {
  auto report = std::make_shared<ledger::GLReport>(host.Process().Connection());
  report->SetBaseReport(request.balanceSheet ? ledger::kBalanceSheetReport
                                             : ledger::kProfitAndLossReport);
  report->SetDisplayOption(kDisplayOption);
  report->SetFromDate(request.balanceSheet ? base::Date::FromYmd(1990, 1, 1) : request.from);
  report->SetToDate(request.to);
  if (!classCode.empty()) {
    report->Filters().ClassFilter().Names().Add(classCode);
    report->Filters().ClassFilter().SetIncludeSubClasses(classCode.back() == ':');
  }
  report->SetOnlyActiveAccounts(true);
  report->Refresh();
  return report;
}

std::shared_ptr<ledger::GLReport> FetchReport(SumoraHost& host, company::smCompany& company,
                                              const StatementRequest& request,
                                              const std::string& classCode) {
  if (request.activeOnly) return ActiveAccountsReport(host, request, classCode);
  if (request.balanceSheet) return company.GetBalanceSheet(request.to);
  return company.GetPLReport(request.from, request.to, classCode);
}

}  // namespace

std::shared_ptr<excel::Worksheet> BuildStatement(SumoraHost& host, BookFile& book,
                                                 const StatementRequest& request) {
  if (!request.balanceSheet && request.from > request.to) {
    Fail(base::kErrInvalidProcedureCall, "Invalid dates selected");
  }
  company::smCompany& company = ConfiguredCompany(host, request.company);
  Progress& progress = host.progress();
  progress.Begin(3);
  auto sheet = request.sheet.empty() ? book.NewSheet() : book.SheetOrNew(request.sheet);
  std::string classCode =
      request.className.empty() ? "" : request.className + (request.subClasses ? ":" : "");

  progress.Status("Connecting to QuickBooks.");
  std::string path = company.QBWPath();
  if (std::uint32_t code = host::EnsureQBCompanyOpen(host.Process(), path, true); code != 0) {
    Fail(code,
         "Could not open company file " + company.QBWPath() + ": " + host.Process().lastErrorText);
  }
  progress.Status("Retrieving report.");
  auto report = FetchReport(host, company, request, classCode);
  progress.Status("Generating spreadsheet.");
  statements::BuildFormulaStatement(host.Process(), company, *report, *sheet,
                                    request.budget && !request.balanceSheet, request.balanceSheet);
  progress.Clear();
  FailedFunctionCells failed;
  failed.Scan(*sheet, host.Locale());
  if (auto failure = failed.Describe()) Fail(base::kErrApplicationDefined, *failure);
  return sheet;
}

}  // namespace sumora::cli
