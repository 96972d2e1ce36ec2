#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The access library's numeric codes: account types, report kinds, row kinds,
// column data types and the codes of the columns a report can carry.
namespace sumora::ledger {

// Account types (`GLAccount::AccountType`). Balance-sheet types are 1, 2, 3,
// 5, 6, 8, 10, 11, 12 and 13; profit-and-loss types 4, 7, 9, 14 and 15.
// Non-posting accounts (orders, estimates) are neither and never reach a report.
inline constexpr std::int16_t kAccountsPayable = 1;
inline constexpr std::int16_t kAccountsReceivable = 2;
inline constexpr std::int16_t kBank = 3;
inline constexpr std::int16_t kCostOfGoodsSold = 4;
inline constexpr std::int16_t kCreditCard = 5;
inline constexpr std::int16_t kEquity = 6;
inline constexpr std::int16_t kExpense = 7;
inline constexpr std::int16_t kFixedAsset = 8;
inline constexpr std::int16_t kIncome = 9;
inline constexpr std::int16_t kLongTermLiability = 10;
inline constexpr std::int16_t kOtherAsset = 11;
inline constexpr std::int16_t kOtherCurrentAsset = 12;
inline constexpr std::int16_t kOtherCurrentLiability = 13;
inline constexpr std::int16_t kOtherExpense = 14;
inline constexpr std::int16_t kOtherIncome = 15;
inline constexpr std::int16_t kNonPosting = 16;

bool IsBalanceSheetType(std::int16_t type);
bool IsProfitAndLossType(std::int16_t type);

// One entry of `QBConnection::AccountTypes`.
struct AccountTypeEntry {
  std::int16_t code;
  std::string_view name;        // "Accounts Payable"
  std::string_view importName;  // the company file's spelling: "AP"
  std::string_view Name() const { return name; }
  std::int16_t Code() const { return code; }
};

// Every account type in code order.
const std::array<AccountTypeEntry, 16>& AllAccountTypes();
// The entry of an import name ("BANK"), compared without regard to case.
const AccountTypeEntry* FindAccountTypeByImportName(std::string_view importName);
const AccountTypeEntry* FindAccountType(std::int16_t code);

// Options of the lists' `Load`.
inline constexpr std::int32_t kLoadAll = 0;
inline constexpr std::int32_t kLoadActiveOnly = 1;

// Reports (`GLReport::BaseReport`).
inline constexpr std::int32_t kBalanceSheetReport = 39;
inline constexpr std::int32_t kProfitAndLossReport = 52;
inline constexpr std::int32_t kTransactionDetailReport = 88;
inline constexpr std::int32_t kTrialBalanceReport = 89;

// Row kinds (`ReportRow::RowKind`).
inline constexpr std::int16_t kHeadingRow = 1;
inline constexpr std::int16_t kDataRow = 2;
inline constexpr std::int16_t kTotalRow = 3;
inline constexpr std::int16_t kSubtotalRow = 4;

// Column data types (`ReportColumn::ColType`); any other value is text.
inline constexpr std::int16_t kTextColumn = 1;
inline constexpr std::int16_t kNumberColumn = 4;
inline constexpr std::int16_t kAmountColumn = 6;
inline constexpr std::int16_t kDateColumn = 7;

// Column codes (`ReportColumns::Add`): what a column shows.
inline constexpr std::int32_t kLabelColumnCode = 1;
inline constexpr std::int32_t kBudgetColumnCode = 8;
inline constexpr std::int32_t kClassColumnCode = 14;
inline constexpr std::int32_t kDateColumnCode = 16;
inline constexpr std::int32_t kAccountColumnCode = 17;
inline constexpr std::int32_t kDebitColumnCode = 20;
inline constexpr std::int32_t kCreditColumnCode = 21;
inline constexpr std::int32_t kNumColumnCode = 27;
inline constexpr std::int32_t kBalanceColumnCode = 31;
inline constexpr std::int32_t kMemoColumnCode = 51;
inline constexpr std::int32_t kTypeColumnCode = 58;
inline constexpr std::int32_t kAmountColumnCode = 87;

// The caption and data type a column of that code has; unknown codes are an
// untitled text column.
struct ColumnKind {
  std::string_view caption;
  std::int16_t colType;
};
ColumnKind ColumnKindOf(std::int32_t code);

}  // namespace sumora::ledger
