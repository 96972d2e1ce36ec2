#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/ledger/GLReport.h"
#include "platform/ledger/LedgerCodes.h"

// Report rows and columns made by hand, for writers that lay reports out.
namespace sumora::test {

inline ledger::ReportRow HeadingRow(std::int16_t level, std::string label) {
  return ledger::ReportRow(ledger::kHeadingRow, level, "", std::move(label));
}

// A row of any kind with cells given as (ColID, value); its label is its first
// cell's value.
inline ledger::ReportRow CellsRow(std::int16_t kind, std::int16_t level,
                                  std::vector<std::pair<std::int32_t, std::string>> cells) {
  ledger::ReportRow row(kind, level, "", cells.empty() ? "" : cells.front().second);
  for (auto& [colId, value] : cells) row.Cells().Append(ledger::ReportCell(colId, value));
  return row;
}

// A label in column 1 and an amount in column 2.
inline ledger::ReportRow AmountRow(std::int16_t kind, std::int16_t level, std::string label,
                                   std::string amount) {
  return CellsRow(kind, level, {{1, std::move(label)}, {2, std::move(amount)}});
}

inline ledger::ReportColumn Column(std::int32_t colId, std::int16_t colType,
                                   std::vector<std::string> titleLines) {
  std::string label = titleLines.empty() ? "" : titleLines.back();
  return ledger::ReportColumn(colId, 0, colType, std::move(titleLines), std::move(label));
}

// The label column and one amount column headed by `heading`, as summary
// reports have them.
inline void SetSummaryColumns(ledger::GLReport& report, std::vector<std::string> heading) {
  std::deque<ledger::ReportColumn> columns;
  columns.push_back(Column(1, ledger::kTextColumn, {}));
  columns.push_back(Column(2, ledger::kAmountColumn, std::move(heading)));
  report.Columns().ReplaceColumns(std::move(columns));
}

}  // namespace sumora::test
