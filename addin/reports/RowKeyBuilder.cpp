/*
 * Turns each report row into a key by storing a label in the slot for the row's level. The key is
 * the sheet key joined with the slot labels from level 0 down to the row's level, so each key
 * depends on the labels that earlier rows left behind.
 */
#include "addin/reports/RowKeyBuilder.h"

#include "addin/host/modGeneral.h"
#include "base/AppError.h"
#include "platform/excel/XlConstants.h"
#include "platform/ledger/LedgerCodes.h"

namespace sumora::reports {

std::string RowKeyBuilder::Next(const ledger::ReportRow& row) {
  int level = row.Level();
  // Rows without a label of their own are told apart by a counter that
  // restarts on every change of level.
  if (level != previousLevel_) documentCounter_ = 1;
  const auto& cells = row.Cells();
  std::string key;
  if (row.RowKind() == ledger::kHeadingRow) {
    LevelEntry(level) = host::KeepLettersAndDigits(row.Label());
  } else if (cells.Count() > 0) {
    const auto& first = cells.Item(1);
    if (first.ColID() == 1) {
      LevelEntry(level) = host::KeepLettersAndDigits(first.Value());
    } else {
      // A row whose first cell is not in column 1 gets a counted label; after a level change the
      // first such row is 1DOCUMENT and the next one at that level is 2DOCUMENT.
      LevelEntry(level) = std::to_string(documentCounter_) + "DOCUMENT";
      ++documentCounter_;
    }
  }
  // A non-heading row with no cells keeps an empty key and leaves depth_ alone, but previousLevel_
  // still moves to its level.
  if (row.RowKind() == ledger::kHeadingRow || cells.Count() > 0) {
    depth_ = level;
    key = Key();
  }
  previousLevel_ = level;
  if (row.RowKind() == ledger::kTotalRow && cells.Count() > 0) {
    // This replaces the nested key, so two totals with the same label anywhere in the report get
    // the same key.
    key = sheetKey_ + "Total" + host::KeepLettersAndDigits(cells.Item(1).Value());
  }
  return key;
}

std::string& RowKeyBuilder::LevelEntry(int level) {
  if (level < 0 || level >= kLevels) {
    throw base::AppError(excel::kErrSubscriptOutOfRange, "Sumora:WriteReportToSheet",
                         "Subscript out of range");
  }
  return levelLabels_[static_cast<std::size_t>(level)];
}

std::string RowKeyBuilder::Key() const {
  std::string key = sheetKey_;
  // Labels that earlier rows left at deeper levels are not used; with sheet key Sheet1 and Income
  // at level 0 and Sales at level 1, a level 1 row gives Sheet1IncomeSales.
  for (int level = 0; level <= depth_; ++level)
    key += levelLabels_[static_cast<std::size_t>(level)];
  return key;
}

}  // namespace sumora::reports
