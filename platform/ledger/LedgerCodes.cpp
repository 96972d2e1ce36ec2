/*
 * Classifies account types into balance-sheet and profit-and-loss groups, holds the table of all
 * sixteen account types in code order, and maps report column codes to a caption and a data type.
 * The table is a function-local constexpr array, so every pointer the lookups return points into
 * the same static storage for the program's life. FindAccountType relies on entry i holding code i
 * + 1, while FindAccountTypeByImportName scans the table by name.
 */
#include "platform/ledger/LedgerCodes.h"

#include "base/Text.h"

namespace sumora::ledger {

// kNonPosting (16) falls to the default and, being absent from IsProfitAndLossType as well,
// belongs to neither group.
bool IsBalanceSheetType(std::int16_t type) {
  switch (type) {
    case kAccountsPayable:
    case kAccountsReceivable:
    case kBank:
    case kCreditCard:
    case kEquity:
    case kFixedAsset:
    case kLongTermLiability:
    case kOtherAsset:
    case kOtherCurrentAsset:
    case kOtherCurrentLiability:
      return true;
    default:
      return false;
  }
}

bool IsProfitAndLossType(std::int16_t type) {
  return type == kCostOfGoodsSold || type == kExpense || type == kIncome || type == kOtherExpense ||
         type == kOtherIncome;
}

const std::array<AccountTypeEntry, 16>& AllAccountTypes() {
  // The order must match codes 1..16, because FindAccountType indexes by code - 1; inserting or
  // reordering an entry would make it return the wrong type.
  static constexpr std::array<AccountTypeEntry, 16> kTypes = {{
      {kAccountsPayable, "Accounts Payable", "AP"},
      {kAccountsReceivable, "Accounts Receivable", "AR"},
      {kBank, "Bank", "BANK"},
      {kCostOfGoodsSold, "Cost of Goods Sold", "COGS"},
      {kCreditCard, "Credit Card", "CCARD"},
      {kEquity, "Equity", "EQUITY"},
      {kExpense, "Expense", "EXP"},
      {kFixedAsset, "Fixed Asset", "FIXASSET"},
      {kIncome, "Income", "INC"},
      {kLongTermLiability, "Long Term Liability", "LTLIAB"},
      {kOtherAsset, "Other Asset", "OASSET"},
      {kOtherCurrentAsset, "Other Current Asset", "OCASSET"},
      {kOtherCurrentLiability, "Other Current Liability", "OCLIAB"},
      {kOtherExpense, "Other Expense", "EXEXP"},
      {kOtherIncome, "Other Income", "EXINC"},
      {kNonPosting, "Non-Posting", "NONPOSTING"},
  }};
  return kTypes;
}

// Linear scan that returns the first match, so "bank" finds the kBank entry; a name not in the
// table gives nullptr.
const AccountTypeEntry* FindAccountTypeByImportName(std::string_view importName) {
  for (const auto& entry : AllAccountTypes()) {
    if (base::EqualsIgnoreCase(entry.importName, importName)) return &entry;
  }
  return nullptr;
}

const AccountTypeEntry* FindAccountType(std::int16_t code) {
  // Codes outside 1..16 give nullptr; code 3 reads index 2, the Bank entry.
  if (code < 1 || code > static_cast<std::int16_t>(AllAccountTypes().size())) return nullptr;
  return &AllAccountTypes()[static_cast<std::size_t>(code - 1)];
}

ColumnKind ColumnKindOf(std::int32_t code) {
  switch (code) {
    case kLabelColumnCode:
      return {"", kTextColumn};
    case kBudgetColumnCode:
      return {"Budget", kAmountColumn};
    case kClassColumnCode:
      return {"Class", kTextColumn};
    case kDateColumnCode:
      return {"Date", kDateColumn};
    case kAccountColumnCode:
      return {"Account", kTextColumn};
    case kDebitColumnCode:
      return {"Debit", kAmountColumn};
    case kCreditColumnCode:
      return {"Credit", kAmountColumn};
    case kNumColumnCode:
      return {"Num", kTextColumn};
    case kBalanceColumnCode:
      return {"Balance", kAmountColumn};
    case kMemoColumnCode:
      return {"Memo", kTextColumn};
    case kTypeColumnCode:
      return {"Type", kTextColumn};
    case kAmountColumnCode:
      return {"Amount", kAmountColumn};
    // An unlisted code such as 0 or 99 becomes an untitled text column, the same as the label
    // column (code 1).
    default:
      return {"", kTextColumn};
  }
}

}  // namespace sumora::ledger
