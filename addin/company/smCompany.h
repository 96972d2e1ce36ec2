#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "addin/company/smBudget.h"
#include "base/Date.h"

namespace pugi {
class xml_node;
}
namespace sumora::host {
class AddinProcess;
}
namespace sumora::ledger {
class GLAccountList;
class ClassList;
class GLReport;
}  // namespace sumora::ledger

namespace sumora::company {

// One report run for a company, kept so that later questions over the same
// dates (and class, and account) need no new run. A balance-sheet entry sets
// only report and endDate; a profit-and-loss entry also startDate and
// classCode; a transaction-detail entry everything.
struct ReportCacheEntry {
  std::shared_ptr<ledger::GLReport> report;
  base::Date startDate;
  base::Date endDate;
  std::string classCode;
  std::string accountFilter;
};

// One configured company: the user's name for it, its company file and its
// budget. It answers the ledger questions about that file from reports that it
// runs once and keeps for as long as it stays in the registry.
class smCompany {
 public:
  explicit smCompany(host::AddinProcess& process);
  smCompany(const smCompany&) = delete;
  smCompany& operator=(const smCompany&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& QBWPath() const { return qbwPath_; }
  void SetQBWPath(std::string path) { qbwPath_ = std::move(path); }
  smBudget& Budget() { return budget_; }
  const smBudget& Budget() const { return budget_; }
  void SetBudget(smBudget budget) { budget_ = std::move(budget); }

  const std::string& BudgetPath() const { return budgetPath_; }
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

 private:
  host::AddinProcess& process_;
  std::string name_;
  std::string qbwPath_;
  std::string budgetPath_;
  smBudget budget_;

  // Ledger state, loaded on first need and kept for the life of the object.
  std::shared_ptr<ledger::GLAccountList> accounts_;
  std::shared_ptr<ledger::ClassList> classes_;
  std::vector<ReportCacheEntry> profitAndLossCache_;
  std::vector<ReportCacheEntry> balanceSheetCache_;
  std::vector<ReportCacheEntry> transactionDetailCache_;
};

}  // namespace sumora::company
