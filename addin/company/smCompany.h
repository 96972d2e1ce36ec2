#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "addin/company/ReportCache.h"
#include "addin/company/smBudget.h"
#include "base/Currency.h"
#include "base/Date.h"
#include "platform/ledger/ClassList.h"
#include "platform/ledger/GLAccountList.h"
#include "platform/ledger/GLReport.h"
#include "platform/ledger/QBCompany.h"

namespace pugi {
class xml_node;
}
namespace sumora::host {
class AddinProcess;
}

namespace sumora::company {

// The number of the errors the ledger queries raise: the base for errors of
// the add-in's own objects.
inline constexpr std::uint32_t kErrObjectDefined = 0x80040000;

// The texts of those errors.
inline constexpr std::string_view kCompanyFileMismatchText =
    "Open company file does not match company file specified.";
inline constexpr std::string_view kInvalidClassSpecifiedText = "Invalid class specified.";
inline constexpr std::string_view kInvalidDatesText = "Invalid dates specified";
inline constexpr std::string_view kAmbiguousAccountText = "Ambiguous account";
inline constexpr std::string_view kInvalidAccountText = "Invalid Acccount";  // spelled so
inline constexpr std::string_view kInvalidClassText = "Invalid Class";

// The account whose total is the profit-and-loss report's last total row.
inline constexpr std::string_view kNetIncomeAccount = "Net Income";

// The trace files of the reports' exchanges, in the settings folder.
inline constexpr std::string_view kBalanceSheetTraceFile = "BSReport.xml";
inline constexpr std::string_view kProfitAndLossTraceFile = "P&LReport.xml";
inline constexpr std::string_view kTransactionDetailTraceFile = "CustomTxnReport.xml";

// One configured company: the user's name for it, its company file and its
// budget. It answers the ledger questions about that file from reports that it
// runs once and keeps for as long as it stays in the registry.
//
// Questions that need the accounting program make the company's file the open
// one first (lists and lookups through SelectQBCompany, reports through
// EnsureQBCompanyOpen); a cached report needs the program no more. Failures
// are base::AppError, with kErrObjectDefined for the company's own.
class smCompany {
 public:
  explicit smCompany(host::AddinProcess& process);
  smCompany(const smCompany&) = delete;
  smCompany& operator=(const smCompany&) = delete;
  ~smCompany();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& QBWPath() const { return qbwPath_; }
  void SetQBWPath(std::string path) { qbwPath_ = std::move(path); }
  smBudget& Budget() { return budget_; }
  const smBudget& Budget() const { return budget_; }
  void SetBudget(smBudget budget) { budget_ = std::move(budget); }

  // Runs every cached profit-and-loss and balance-sheet report again on the
  // company's file, keeping the entries. When the file cannot be made the open
  // one, says so in a message box and changes nothing.
  void Refresh();

  const std::string& BudgetPath() const { return budgetPath_; }

  // The company of the company's file; nothing, with `errorDescription` set,
  // when that file cannot be made the open one.
  std::optional<ledger::QBCompany> GetQBCompany(std::string& errorDescription);

  // The account an account text denotes (full name, name, display name or
  // number; a text ending in " - Other" also as the text without it), or
  // nullptr; `ambiguous` is true when the text denotes several accounts.
  // Loads the chart of accounts on first use, raising kErrObjectDefined when
  // the company's file cannot be made the open one.
  const ledger::GLAccount* FindGLAccount(std::string_view account, bool& ambiguous);
  const ledger::GLAccount* FindGLAccount(std::string_view account);

  // The class list and the chart of accounts, loaded once from the company's
  // file (or, when it cannot be opened, from the file the program has open).
  const ledger::ClassList& Classes();
  const ledger::GLAccountList& GLAccounts();

  // A transaction-detail report over the dates, optionally for one account
  // (with its sub-accounts) and one class (with its sub-classes); cached by all
  // four after the texts are resolved to full names.
  std::shared_ptr<ledger::GLReport> GetTxnDetailReport(base::Date startDate, base::Date endDate,
                                                       std::string accountFilter,
                                                       std::string classFilter);
  // A new balance-sheet report as of `endDate`, added to the cache.
  std::shared_ptr<ledger::GLReport> GetBalanceSheet(base::Date endDate);
  // A new profit-and-loss report, added to the cache. A class code ending in
  // ":" asks for the class with its sub-classes.
  std::shared_ptr<ledger::GLReport> GetPLReport(base::Date startDate, base::Date endDate,
                                                const std::string& classCode);

  // Whether the chart holds that full name as an account of a balance-sheet
  // (profit-and-loss) type.
  bool IsBSAccount(std::string_view fullName);
  bool IsPLAccount(std::string_view fullName);

  // The account's ending balance at `endDate`, from the first cached balance
  // sheet of that date (run when there is none); 0 when the report shows the
  // account nowhere. "Net Income" gives the balance sheet's net income line,
  // the year's profit so far, so that a statement built from it foots.
  base::Currency GLBalance(std::string_view account, base::Date endDate, bool includeSubAccounts);
  // The account's activity over the dates, for a class code as GetPLReport
  // takes it (compared exactly with the cached ones); "Net Income" gives the
  // report's net income.
  base::Currency GLActual(std::string_view account, base::Date startDate, base::Date endDate,
                          const std::string& classCode, bool includeSubAccounts);

  // Storing a different text loads that file into Budget at once; storing the
  // text already held does nothing.
  void SetBudgetPath(std::string path);

  // The key of the company in the registry: its Name.
  const std::string& CollectionKey() const { return name_; }

  // Fills the fields from a "Company" element: its "Name", "QBWPath" and
  // "BudgetPath" children in any letter case; the budget path goes through
  // SetBudgetPath. Empty and unknown children are passed over.
  void FromDOM(const pugi::xml_node& element);
  // "<Company><Name>..</Name><QBWPath>..</QBWPath><BudgetPath>..</BudgetPath></Company>"
  // with &, < and > written as entities.
  std::string ToXML() const;

  // The reports run so far, of each kind.
  std::size_t ProfitAndLossCacheCount() const { return profitAndLossCache_.Count(); }
  std::size_t BalanceSheetCacheCount() const { return balanceSheetCache_.Count(); }
  std::size_t TransactionDetailCacheCount() const { return transactionDetailCache_.Count(); }

 private:
  struct LoadedAccounts;

  const LoadedAccounts& Accounts();
  const LoadedAccounts& AccountsForLookup();
  const LoadedAccounts& LoadAccounts();
  void OpenForReport(std::string_view source);
  void RunReport(ledger::GLReport& report, std::string_view traceFile);
  ReportCacheEntry& AddBalanceSheet(base::Date endDate);
  ReportCacheEntry& AddProfitAndLoss(base::Date startDate, base::Date endDate,
                                     const std::string& classCode);
  ReportRowIndex& RowIndex(ReportCacheEntry& entry);
  base::Currency AccountAmount(ReportCacheEntry& entry, std::string_view account,
                               bool includeSubAccounts);

  host::AddinProcess& process_;
  std::string name_;
  std::string qbwPath_;
  std::string budgetPath_;
  smBudget budget_;

  // Ledger state, loaded on first need and kept for the life of the object.
  std::unique_ptr<LoadedAccounts> accounts_;
  std::unique_ptr<ledger::ClassList> classes_;
  ReportCache profitAndLossCache_;
  ReportCache balanceSheetCache_;
  ReportCache transactionDetailCache_;
};

}  // namespace sumora::company
