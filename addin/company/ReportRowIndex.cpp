#include "addin/company/ReportRowIndex.h"

#include <algorithm>

#include "addin/company/RowAccountText.h"
#include "base/AppError.h"
#include "platform/ledger/LedgerCodes.h"

namespace sumora::company {
namespace {

std::string_view Label(const ledger::ReportRow& row) {
  const auto& cells = row.Cells();
  return cells.Count() >= 1 ? std::string_view(cells.Item(1).Value()) : std::string_view();
}

constexpr std::string_view kNetIncomeLabel = "Net Income";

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
    if (row.RowKind() == ledger::kDataRow && row.RowAccount().empty() &&
        Label(row) == kNetIncomeLabel) {
      KeepFirst(netIncomeLine_, i);
    }
    if (row.RowKind() == ledger::kDataRow || row.RowKind() == ledger::kSubtotalRow) {
      AddAccountRow(row, i);
    }
  }
}

void ReportRowIndex::AddAccountRow(const ledger::ReportRow& row, std::int32_t position) {
  std::string number = AccountNumberOfRowText(row.RowAccount());
  AccountRows& rows =
      number.empty() ? byName_[PlainFullNameOfRowText(row.RowAccount())] : byNumber_[number];
  if (!Label(row).ends_with(kOtherSuffix)) KeepFirst(rows.withSubAccounts, position);
  // A subtotal is the account's total with its sub-accounts, never its own postings.
  if (row.RowKind() == ledger::kDataRow) KeepFirst(rows.withoutSubAccounts, position);
}

std::int32_t ReportRowIndex::Pick(const RowsByKey& rows, std::string_view key,
                                  bool includeSubAccounts) {
  auto found = rows.find(key);
  if (found == rows.end()) return 0;
  return includeSubAccounts ? found->second.withSubAccounts : found->second.withoutSubAccounts;
}

std::int32_t ReportRowIndex::AccountRow(const ledger::GLAccount& account,
                                        bool includeSubAccounts) const {
  std::int32_t byName = Pick(byName_, account.FullName(), includeSubAccounts);
  if (account.AccountNumber().empty()) return byName;
  return Earlier(byName, Pick(byNumber_, account.AccountNumber(), includeSubAccounts));
}

base::Currency ReportRowIndex::RowAmount(const ledger::ReportRows& rows, std::int32_t row,
                                         const base::Locale& locale) {
  if (row == 0) return {};
  const std::string& value = rows.Item(row).Cells().Item(2).Value();
  if (auto amount = base::Currency::ParsePlain(value)) return *amount;
  if (auto amount = locale.ToCurrency(value)) return *amount;
  throw base::AppError(base::kErrTypeMismatch, "Sumora:smCompany", "Type mismatch");
}

base::Currency ReportRowIndex::AccountAmount(const ledger::ReportRows& rows,
                                             const AccountRef& account, std::size_t accountCount,
                                             bool includeSubAccounts, const base::Locale& locale) {
  if (remembered_.size() < accountCount) remembered_.resize(accountCount);
  if (account.position >= remembered_.size()) remembered_.resize(account.position + 1);
  Remembered& remembered = remembered_[account.position];
  std::size_t choice = includeSubAccounts ? 1 : 0;
  if (!remembered.known[choice]) {
    remembered.amount[choice] =
        RowAmount(rows, AccountRow(*account.account, includeSubAccounts), locale);
    remembered.known[choice] = true;
  }
  return remembered.amount[choice];
}

}  // namespace sumora::company
