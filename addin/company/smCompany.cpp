#include "addin/company/smCompany.h"

#include <filesystem>
#include <pugixml.hpp>

#include "addin/company/AccountIndex.h"
#include "addin/host/AddinProcess.h"
#include "addin/host/CompanyFileSwitch.h"
#include "addin/host/modGeneral.h"
#include "base/AppError.h"
#include "base/Text.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/LedgerContext.h"
#include "platform/ledger/QBConnection.h"

namespace sumora::company {
namespace {

// The text of an element: the character data of all its descendants in
// document order, with entity references decoded. Walks without recursion, so
// any depth of nesting is safe.
std::string TextContent(const pugi::xml_node& element) {
  std::string text;
  pugi::xml_node node = element.first_child();
  while (node && node != element) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != element && !node.next_sibling()) node = node.parent();
    if (node != element) node = node.next_sibling();
  }
  return text;
}

std::string Element(std::string_view name, std::string_view value) {
  std::string open(name);
  return "<" + open + ">" + host::XmlEscapeText(value) + "</" + open + ">";
}

// The report options the queries run with.
constexpr std::int32_t kDisplayOption = 25;
constexpr std::int32_t kLayoutOption = 3;
// The columns of the transaction-detail report, by code: type, date, number,
// memo, account, class, amount, balance.
constexpr std::int32_t kTransactionDetailColumns[] = {
    ledger::kTypeColumnCode,   ledger::kDateColumnCode,    ledger::kNumColumnCode,
    ledger::kMemoColumnCode,   ledger::kAccountColumnCode, ledger::kClassColumnCode,
    ledger::kAmountColumnCode, ledger::kBalanceColumnCode};

[[noreturn]] void Raise(std::string_view source, std::string description) {
  throw base::AppError(kErrObjectDefined, std::string(source), std::move(description));
}

std::string_view WithoutTrailingColon(std::string_view name) {
  if (name.ends_with(':')) name.remove_suffix(1);
  return name;
}

// Records a connection's exchanges in a trace file for as long as it lives,
// so that a failed run does not leave tracing on.
class TraceTo {
 public:
  TraceTo(ledger::QBConnection& connection, std::string file) : connection_(connection) {
    connection_.SetXMLLogFile(std::move(file));
  }
  ~TraceTo() { connection_.SetXMLLogFile(""); }
  TraceTo(const TraceTo&) = delete;
  TraceTo& operator=(const TraceTo&) = delete;

 private:
  ledger::QBConnection& connection_;
};

}  // namespace

// The chart of accounts as loaded, with its lookup indexes.
struct smCompany::LoadedAccounts {
  explicit LoadedAccounts(ledger::GLAccountList loaded) : list(std::move(loaded)), index(list) {}
  ledger::GLAccountList list;
  AccountIndex index;
};

smCompany::smCompany(host::AddinProcess& process) : process_(process) {}

smCompany::~smCompany() = default;

// --- Lists ---

const smCompany::LoadedAccounts& smCompany::LoadAccounts() {
  auto list = process_.Ledger().Accounts();
  std::int32_t loaded = 0;
  list.Load(ledger::kLoadAll, "", loaded);
  // Held only once loaded, so that a failed load is tried again next time.
  accounts_ = std::make_unique<LoadedAccounts>(std::move(list));
  return *accounts_;
}

const smCompany::LoadedAccounts& smCompany::Accounts() {
  if (accounts_) return *accounts_;
  std::string path = qbwPath_;
  host::SelectQBCompany(process_, path);  // failing that, the file the program has open
  return LoadAccounts();
}

const ledger::GLAccountList& smCompany::GLAccounts() {
  return Accounts().list;
}

const ledger::ClassList& smCompany::Classes() {
  if (classes_) return *classes_;
  std::string path = qbwPath_;
  host::SelectQBCompany(process_, path);  // failing that, the file the program has open
  auto list = process_.Ledger().Company().Classes();
  std::int32_t loaded = 0;
  list.Load(ledger::kLoadAll, "", loaded);
  classes_ = std::make_unique<ledger::ClassList>(std::move(list));
  return *classes_;
}

// --- Accounts ---

// The chart for looking accounts up: on first use the company's own file must
// be made the open one.
const smCompany::LoadedAccounts& smCompany::AccountsForLookup() {
  if (accounts_) return *accounts_;
  if (host::SelectQBCompany(process_, qbwPath_) != 0) {
    Raise("Sumora:FindGLAccount", process_.lastErrorText.empty()
                                      ? std::string(kCompanyFileMismatchText)
                                      : process_.lastErrorText);
  }
  return LoadAccounts();
}

const ledger::GLAccount* smCompany::FindGLAccount(std::string_view account, bool& ambiguous) {
  auto found = AccountsForLookup().index.Find(account, ambiguous);
  return found ? found->account : nullptr;
}

const ledger::GLAccount* smCompany::FindGLAccount(std::string_view account) {
  bool ambiguous = false;
  return FindGLAccount(account, ambiguous);
}

bool smCompany::IsBSAccount(std::string_view fullName) {
  const auto& accounts = GLAccounts();
  return accounts.Exists(fullName) &&
         ledger::IsBalanceSheetType(accounts.Item(fullName).AccountType());
}

bool smCompany::IsPLAccount(std::string_view fullName) {
  const auto& accounts = GLAccounts();
  return accounts.Exists(fullName) &&
         ledger::IsProfitAndLossType(accounts.Item(fullName).AccountType());
}

// --- Reports ---

void smCompany::OpenForReport(std::string_view source) {
  if (host::EnsureQBCompanyOpen(process_, qbwPath_, true) != 0)
    Raise(source, process_.lastErrorText);
}

// Runs the report with its exchange recorded in the trace file of that name.
void smCompany::RunReport(ledger::GLReport& report, std::string_view traceFile) {
  TraceTo trace(
      process_.Connection(),
      (std::filesystem::path(host::SettingsFolder(process_.DataFolder())) / traceFile).string());
  report.Refresh();
}

ReportCacheEntry& smCompany::AddBalanceSheet(base::Date endDate) {
  auto report = std::make_shared<ledger::GLReport>(process_.Connection());
  report->SetBaseReport(ledger::kBalanceSheetReport);
  report->SetDisplayOption(kDisplayOption);
  report->SetFromDate(base::Date::FromYmd(1990, 1, 1));
  report->SetToDate(endDate);
  report->SetLayoutOption(kLayoutOption);
  OpenForReport("Sumora:GetBalanceSheet");
  RunReport(*report, kBalanceSheetTraceFile);
  ReportCacheEntry entry;
  entry.report = std::move(report);
  entry.endDate = endDate;
  return balanceSheetCache_.Append(std::move(entry));
}

std::shared_ptr<ledger::GLReport> smCompany::GetBalanceSheet(base::Date endDate) {
  return AddBalanceSheet(endDate).report;
}

ReportCacheEntry& smCompany::AddProfitAndLoss(base::Date startDate, base::Date endDate,
                                              const std::string& classCode) {
  const auto& classes = Classes();
  if (!classCode.empty() && !classes.Exists(WithoutTrailingColon(classCode))) {
    Raise("Sumora:GetGLReport", std::string(kInvalidClassSpecifiedText));
  }
  auto report = std::make_shared<ledger::GLReport>(process_.Connection());
  report->SetBaseReport(ledger::kProfitAndLossReport);
  report->SetDisplayOption(kDisplayOption);
  report->SetFromDate(startDate);
  report->SetToDate(endDate);
  report->Filters().ClassFilter().Names().Add(classCode);
  report->Filters().ClassFilter().SetIncludeSubClasses(classCode.ends_with(':'));
  report->SetLayoutOption(kLayoutOption);
  OpenForReport("Sumora:GetGLReport");
  RunReport(*report, kProfitAndLossTraceFile);
  ReportCacheEntry entry;
  entry.report = std::move(report);
  entry.startDate = startDate;
  entry.endDate = endDate;
  entry.classCode = classCode;
  return profitAndLossCache_.Append(std::move(entry));
}

std::shared_ptr<ledger::GLReport> smCompany::GetPLReport(base::Date startDate, base::Date endDate,
                                                         const std::string& classCode) {
  return AddProfitAndLoss(startDate, endDate, classCode).report;
}

std::shared_ptr<ledger::GLReport> smCompany::GetTxnDetailReport(base::Date startDate,
                                                                base::Date endDate,
                                                                std::string accountFilter,
                                                                std::string classFilter) {
  constexpr std::string_view kSource = "Sumora:smCompany";
  if (startDate > endDate) Raise(kSource, std::string(kInvalidDatesText));
  if (!accountFilter.empty()) {
    bool ambiguous = false;
    const ledger::GLAccount* account = FindGLAccount(accountFilter, ambiguous);
    if (ambiguous) Raise(kSource, std::string(kAmbiguousAccountText));
    if (!account) Raise(kSource, std::string(kInvalidAccountText));
    accountFilter = account->FullName();
  }
  if (!classFilter.empty()) {
    const auto& classes = Classes();
    if (!classes.Exists(classFilter)) Raise(kSource, std::string(kInvalidClassText));
    classFilter = classes.Item(classFilter).FullName();
  }
  if (auto* cached = transactionDetailCache_.Find(startDate, endDate, classFilter, accountFilter)) {
    return cached->report;
  }
  auto report = std::make_shared<ledger::GLReport>(process_.Connection());
  report->SetBaseReport(ledger::kTransactionDetailReport);
  report->SetDisplayOption(kDisplayOption);
  report->SetFromDate(startDate);
  report->SetToDate(endDate);
  if (!accountFilter.empty()) {
    report->Filters().AccountFilter().Names().Add(accountFilter);
    report->Filters().AccountFilter().SetIncludeSubAccounts(true);
  }
  if (!classFilter.empty()) {
    report->Filters().ClassFilter().Names().Add(classFilter);
    report->Filters().ClassFilter().SetIncludeSubClasses(true);
  }
  for (std::int32_t code : kTransactionDetailColumns) report->Columns().Add(code);
  OpenForReport(kSource);
  RunReport(*report, kTransactionDetailTraceFile);
  ReportCacheEntry entry{
      report, startDate, endDate, std::move(classFilter), std::move(accountFilter), {}};
  transactionDetailCache_.Append(std::move(entry));
  return report;
}

void smCompany::Refresh() {
  if (host::SelectQBCompany(process_, qbwPath_) != 0) {
    process_.ui().MsgBox("Error connecting to " + name_ + " Error: " + process_.lastErrorText,
                         forms::kOkOnly, host::kAddinTitle);
    return;
  }
  for (auto* cache : {&profitAndLossCache_, &balanceSheetCache_}) {
    for (auto& entry : *cache) {
      entry.rowIndex.reset();
      entry.report->Refresh();
    }
  }
}

std::optional<ledger::QBCompany> smCompany::GetQBCompany(std::string& errorDescription) {
  if (host::SelectQBCompany(process_, qbwPath_) != 0) {
    errorDescription = process_.lastErrorText;
    return std::nullopt;
  }
  return process_.Connection().Company();
}

// --- Amounts ---

ReportRowIndex& smCompany::RowIndex(ReportCacheEntry& entry) {
  if (!entry.rowIndex || entry.rowIndex->RowCount() != entry.report->Rows().Count()) {
    entry.rowIndex = std::make_shared<ReportRowIndex>(entry.report->Rows());
  }
  return *entry.rowIndex;
}

base::Currency smCompany::AccountAmount(ReportCacheEntry& entry, std::string_view account,
                                        bool includeSubAccounts) {
  bool ambiguous = false;
  const AccountIndex& accounts = AccountsForLookup().index;
  auto found = accounts.Find(account, ambiguous);
  // Callers have validated the account; one that is not found shows nowhere.
  if (!found) return {};
  return RowIndex(entry).AccountAmount(entry.report->Rows(), *found, accounts.Count(),
                                       includeSubAccounts, process_.locale());
}

base::Currency smCompany::GLBalance(std::string_view account, base::Date endDate,
                                    bool includeSubAccounts) {
  ReportCacheEntry* entry = balanceSheetCache_.Find({}, endDate, "", "");
  if (!entry) entry = &AddBalanceSheet(endDate);
  if (account == kNetIncomeAccount) {
    return ReportRowIndex::RowAmount(entry->report->Rows(), RowIndex(*entry).NetIncomeLine(),
                                     process_.locale());
  }
  return AccountAmount(*entry, account, includeSubAccounts);
}

base::Currency smCompany::GLActual(std::string_view account, base::Date startDate,
                                   base::Date endDate, const std::string& classCode,
                                   bool includeSubAccounts) {
  ReportCacheEntry* entry = profitAndLossCache_.Find(startDate, endDate, classCode, "");
  if (!entry) entry = &AddProfitAndLoss(startDate, endDate, classCode);
  if (account == kNetIncomeAccount) {
    return ReportRowIndex::RowAmount(entry->report->Rows(), RowIndex(*entry).LastTotalRow(),
                                     process_.locale());
  }
  return AccountAmount(*entry, account, includeSubAccounts);
}

// --- Fields ---

void smCompany::SetBudgetPath(std::string path) {
  if (path == budgetPath_) return;
  budgetPath_ = std::move(path);
  budget_.Load(budgetPath_, process_.locale());
}

void smCompany::FromDOM(const pugi::xml_node& element) {
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (!child.first_child()) continue;
    std::string name = base::ToUpperAscii(child.name());
    if (name == "NAME") {
      name_ = TextContent(child);
    } else if (name == "QBWPATH") {
      qbwPath_ = TextContent(child);
    } else if (name == "BUDGETPATH") {
      SetBudgetPath(TextContent(child));
    }
  }
}

std::string smCompany::ToXML() const {
  return "<Company>" + Element("Name", name_) + Element("QBWPath", qbwPath_) +
         Element("BudgetPath", budgetPath_) + "</Company>";
}

}  // namespace sumora::company
