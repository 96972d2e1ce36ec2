#include "addin/functions/QBFunctions.h"

#include "addin/company/smCompanies.h"
#include "addin/company/smCompany.h"
#include "addin/host/AddinProcess.h"
#include "addin/host/modGeneral.h"
#include "base/AppError.h"
#include "base/Text.h"
#include "platform/excel/Application.h"
#include "platform/ledger/GLAccount.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/QBConnection.h"

namespace sumora::functions {
namespace {

using base::Variant;

constexpr std::string_view kOtherSuffix = " - Other";
constexpr std::string_view kNetIncome = "Net Income";

// Whether sub-accounts count: "Parent:" asks for them (the colon goes), the
// parent's own " - Other" row does not, anything else does.
bool ApplyAccountSuffix(std::string& account) {
  if (!account.empty() && account.back() == ':') {
    account.pop_back();
    return true;
  }
  return !account.ends_with(kOtherSuffix);
}

bool IsIncomeType(std::int16_t type) {
  return type == ledger::kIncome || type == ledger::kOtherIncome;
}

std::string ArgumentText(const std::vector<Variant>& arguments, std::size_t index) {
  if (index >= arguments.size() || !arguments[index].IsText()) return "";
  return arguments[index].AsText();
}

}  // namespace

QBFunctions::QBFunctions(host::AddinProcess& process) : process_(process) {
  company::InitializeOnce(process_);
}

Variant QBFunctions::GLEcho(const std::string& s) { return s; }

company::smCompany* QBFunctions::CompanyOfOpenFile() {
  const std::string& path = process_.Connection().CompanyFilePath();
  if (path.empty()) return nullptr;
  for (const auto& company : company::ProcessCompanies(process_)) {
    if (company->QBWPath() == path) return company.get();
  }
  return nullptr;
}

std::optional<std::string> QBFunctions::ResolveCompany(std::string company) {
  if (company.empty()) {
    company::smCompany* open = CompanyOfOpenFile();
    if (open == nullptr) return std::nullopt;
    return open->Name();
  }
  bool closed = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (process_.Connection().CompanyFilePath().empty()) return company;
    company::smCompany* open = CompanyOfOpenFile();
    if (open != nullptr && open->Name() == company) return company;
    if (closed) return std::nullopt;
    // Another company's file is open: let the company's own query switch.
    process_.Connection().CloseConnection();
    closed = true;
  }
  return company;
}

Variant QBFunctions::GLBalance(std::string account, const std::string& endDate,
                               std::string company) {
  auto end = process_.locale().ToDate(endDate);
  if (!end) return "Invalid EndDate";
  auto resolved = ResolveCompany(std::move(company));
  if (!resolved) return "#Company";
  company::smCompany& target = *company::ProcessCompanies(process_).Item(*resolved);
  bool includeSubAccounts = ApplyAccountSuffix(account);
  // The balance sheet's own Net Income line, so that a statement built from
  // that report foots; no account is named so.
  if (account == kNetIncome) return target.GLBalance(account, *end, includeSubAccounts);
  bool ambiguous = false;
  const ledger::GLAccount* found = target.FindGLAccount(account, ambiguous);
  if (found == nullptr) return ambiguous ? "Ambiguous Account" : "Invalid Account";
  if (!target.IsBSAccount(found->FullName())) return "#Invalid Account Type";
  return target.GLBalance(account, *end, includeSubAccounts);
}

Variant QBFunctions::GLActual(std::string account, std::string startDate, std::string endDate,
                              std::string company, std::string classCode) {
  try {
    return Actual(std::move(account), std::move(startDate), std::move(endDate),
                  std::move(company), std::move(classCode));
  } catch (const base::AppError& error) {
    return "#ERROR " + error.description();
  } catch (const std::exception& error) {
    return std::string("#ERROR ") + error.what();
  }
}

Variant QBFunctions::Actual(std::string account, std::string startDate, std::string endDate,
                            std::string company, std::string classCode) {
  if (process_.initialized && process_.excelApp) process_.excelApp->Volatile(true);
  const base::Locale& locale = process_.locale();
  std::optional<base::Date> start, end;
  if (locale.IsDate(startDate)) {
    start = locale.ToDate(startDate);
    end = locale.ToDate(endDate);
    if (!end) return "#Invalid EndDate";
    if (*end < *start) return "#Invalid Date Range";
  } else {
    if (!host::ExpandMonthPeriod(startDate, endDate, locale)) return "#Invalid StartDate";
    start = locale.ToDate(startDate);
    end = locale.ToDate(endDate);
    if (!start || !end) return "#Invalid StartDate";
  }
  auto resolved = ResolveCompany(std::move(company));
  if (!resolved) return "#Company";
  auto& companies = company::ProcessCompanies(process_);
  if (!companies.ItemExists(*resolved)) return "#Invalid Company";
  company::smCompany& target = *companies.Item(*resolved);
  if (!classCode.empty()) {
    std::string_view className = classCode;
    if (className.ends_with(':')) className.remove_suffix(1);
    if (!target.Classes().Exists(className)) return "#Invalid class";
  }
  bool includeSubAccounts = ApplyAccountSuffix(account);
  if (account == kNetIncome) {
    return target.GLActual(account, *start, *end, classCode, includeSubAccounts);
  }
  bool ambiguous = false;
  const ledger::GLAccount* found = target.FindGLAccount(account, ambiguous);
  if (found == nullptr) return ambiguous ? "#Ambiguous Account" : "#Invalid Account";
  if (!target.IsPLAccount(found->FullName())) return "#Not supported";
  return target.GLActual(account, *start, *end, classCode, includeSubAccounts);
}

Variant QBFunctions::GLBudget(const std::string& account, const std::string& startDate,
                              const std::string& endDate, std::string company,
                              const std::string& classCode) {
  const base::Locale& locale = process_.locale();
  auto start = locale.ToDate(startDate);
  if (!start) return "Invalid StartDate";
  auto end = locale.ToDate(endDate);
  if (!end) return "Invalid EndDate";
  if (*end < *start) return "Invalid Date Range";
  auto& companies = company::ProcessCompanies(process_);
  if (company.empty()) company = companies.Item(std::size_t{1})->Name();
  company::smCompany& target = *companies.Item(company);
  bool ambiguous = false;
  const ledger::GLAccount* found = target.FindGLAccount(account, ambiguous);
  if (found == nullptr) return ambiguous ? "Ambiguous Account" : "Invalid Account";
  if (!target.Budget().BudgetValid()) return "No Budgets";
  base::Currency amount = target.Budget().GLBudget(found->FullName(), *start, *end, classCode);
  return IsIncomeType(found->AccountType()) ? -amount : amount;
}

Variant QBFunctions::GLBudgetDate(std::string company) {
  auto& companies = company::ProcessCompanies(process_);
  if (company.empty()) company = companies.Item(std::size_t{1})->Name();
  return companies.Item(company)->Budget().CreatedDate();
}

Variant QBFunctions::Invoke(std::string_view method, const std::vector<Variant>& arguments) {
  auto text = [&](std::size_t index) { return ArgumentText(arguments, index); };
  if (method == "GLEcho") return GLEcho(text(0));
  if (method == "GLBalance") return GLBalance(text(0), text(1), text(2));
  if (method == "GLActual") return GLActual(text(0), text(1), text(2), text(3), text(4));
  if (method == "GLBudget") return GLBudget(text(0), text(1), text(2), text(3), text(4));
  if (method == "GLBudgetDate") return GLBudgetDate(text(0));
  throw base::AppError(438, "Sumora.QBFunctions",
                       "Object doesn't support this property or method");
}

void RegisterQBFunctionsClass(excel::AutomationClassTable& table, host::AddinProcess& process) {
  table.Register(std::string(kQBFunctionsProgId),
                 {{"GLEcho", "GLBalance", "GLActual", "GLBudget", "GLBudgetDate"},
                  [&process] { return std::make_shared<QBFunctions>(process); }});
}

}  // namespace sumora::functions
