#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "addin/company/AccountIndex.h"
#include "base/Currency.h"
#include "base/Locale.h"
#include "platform/ledger/GLAccount.h"
#include "platform/ledger/ReportRow.h"

namespace sumora::company {

// Which row of a summary report holds an account's amount, found without
// walking the rows: the rows are indexed once, and each question gives the
// row a walk from the top would take first. The amount found for an account
// is remembered by its position in the chart, so that asking again costs an
// array look-up.
//
// Only account rows (data and subtotal rows) count. A row belongs to an
// account by the number of its account text when it has one, else by its
// plain full name. With sub-accounts, the row is one whose label does not end
// in " - Other": a parent's subtotal or the account's only row. Without them,
// it is a data row: the parent's " - Other" row of its own postings or the
// account's only row, never the subtotal of its sub-accounts (a parent
// without postings of its own has no amount of its own).
class ReportRowIndex {
 public:
  explicit ReportRowIndex(const ledger::ReportRows& rows);

  // The row (from 1) of the account's amount, or 0 when the report shows none.
  std::int32_t AccountRow(const ledger::GLAccount& account, bool includeSubAccounts) const;
  // The last report total row (the "Net Income" of a profit-and-loss report),
  // or 0 when there is none.
  std::int32_t LastTotalRow() const { return lastTotalRow_; }
  // The first data row labelled "Net Income" that names no account (the
  // balance sheet's line for the current year's profit), or 0.
  std::int32_t NetIncomeLine() const { return netIncomeLine_; }
  // The number of rows indexed, to tell whether the report was run again.
  std::int32_t RowCount() const { return rowCount_; }

  // The amount of AccountRow in `rows` (the rows indexed), 0 when there is no
  // such row. `accountCount` is the size of the chart `account` comes from.
  base::Currency AccountAmount(const ledger::ReportRows& rows, const AccountRef& account,
                               std::size_t accountCount, bool includeSubAccounts,
                               const base::Locale& locale);

  // The amount (cell 2) of a row, 0 for row 0. The library writes amounts with
  // a point; a locale's own form is taken too. Raises AppError
  // base::kErrTypeMismatch for a text that is no amount.
  static base::Currency RowAmount(const ledger::ReportRows& rows, std::int32_t row,
                                  const base::Locale& locale);

 private:
  // The first row of an account for each choice of sub-accounts, 0 for none.
  struct AccountRows {
    std::int32_t withSubAccounts = 0;
    std::int32_t withoutSubAccounts = 0;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>{}(text);
    }
  };
  using RowsByKey = std::unordered_map<std::string, AccountRows, Hash, std::equal_to<>>;

  void AddAccountRow(const ledger::ReportRow& row, std::int32_t position);
  static std::int32_t Pick(const RowsByKey& rows, std::string_view key, bool includeSubAccounts);

  // An account's amounts once asked for, with and without sub-accounts.
  struct Remembered {
    bool known[2] = {false, false};
    base::Currency amount[2];
  };

  RowsByKey byNumber_;  // rows whose account text carries a number
  RowsByKey byName_;    // the others, by plain full name
  std::int32_t lastTotalRow_ = 0;
  std::int32_t netIncomeLine_ = 0;
  std::int32_t rowCount_ = 0;
  std::vector<Remembered> remembered_;  // by position in the chart
};

}  // namespace sumora::company
