#include "addin/company/ReportRowIndex.h"

#include <algorithm>

#include "addin/company/RowAccountText.h"
#include "platform/ledger/LedgerCodes.h"

namespace sumora::company {
namespace {

std::string_view Label(const ledger::ReportRow& row) {
  const auto& cells = row.Cells();
  return cells.Count() >= 1 ? std::string_view(cells.Item(1).Value()) : std::string_view();
}

void KeepFirst(std::int32_t& slot, std::int32_t position) {
  if (slot == 0) slot = position;
}

// The earlier of two rows, where 0 is none.
std::int32_t Earlier(std::int32_t a, std::int32_t b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return std::min(a, b);
}

}  // namespace

ReportRowIndex::ReportRowIndex(const ledger::ReportRows& rows) : rowCount_(rows.Count()) {
  for (std::int32_t i = 1; i <= rowCount_; ++i) {
    const auto& row = rows.Item(i);
    if (row.RowKind() == ledger::kTotalRow) lastTotalRow_ = i;
    if (row.RowKind() == ledger::kDataRow || row.RowKind() == ledger::kSubtotalRow) {
      AddAccountRow(row, i);
    }
  }
}

void ReportRowIndex::AddAccountRow(const ledger::ReportRow& row, std::int32_t position) {
  std::string number = AccountNumberOfRowText(row.RowAccount());
  AccountRows& rows = number.empty() ? byName_[PlainFullNameOfRowText(row.RowAccount())]
                                     : byNumber_[number];
  if (!Label(row).ends_with(kOtherSuffix)) KeepFirst(rows.withSubAccounts, position);
  // A subtotal is the account's total with its sub-accounts, never its own postings.
  if (row.RowKind() == ledger::kDataRow) KeepFirst(rows.withoutSubAccounts, position);
}

std::int32_t ReportRowIndex::Pick(const RowsByKey& rows, std::string_view key, bool includeSubAccounts) {
  auto found = rows.find(key);
  if (found == rows.end()) return 0;
  return includeSubAccounts ? found->second.withSubAccounts : found->second.withoutSubAccounts;
}

std::int32_t ReportRowIndex::AccountRow(const ledger::GLAccount& account, bool includeSubAccounts) const {
  std::int32_t byName = Pick(byName_, account.FullName(), includeSubAccounts);
  if (account.AccountNumber().empty()) return byName;
  return Earlier(byName, Pick(byNumber_, account.AccountNumber(), includeSubAccounts));
}

}  // namespace sumora::company
