#include <gtest/gtest.h>

#include "addin/reports/ReportNames.h"
#include "addin/reports/RowKeyBuilder.h"
#include "base/AppError.h"
#include "platform/ledger/LedgerCodes.h"

namespace sumora::reports {
namespace {

using ledger::ReportCell;
using ledger::ReportRow;

ReportRow Heading(std::int16_t level, std::string label) {
  return ReportRow(ledger::kHeadingRow, level, "", std::move(label));
}

ReportRow Row(std::int16_t kind, std::int16_t level, std::vector<ReportCell> cells) {
  ReportRow row(kind, level, "", cells.empty() ? "" : cells.front().Value());
  for (auto& cell : cells) row.Cells().Append(std::move(cell));
  return row;
}

TEST(SheetNames, KeyAndReferenceOfASheet) {
  EXPECT_EQ(SheetKey("Q1 P&L"), "Q1PL");
  EXPECT_EQ(SheetKey("&&"), "");
  EXPECT_EQ(SheetReference("Q1 P&L"), "'Q1 P&L'!");
  EXPECT_EQ(SheetReference("O'Brien"), "'O''Brien'!");
  EXPECT_EQ(StoredReportXmlName("Q1PL"), "SumoraReportXMLQ1PL");
  EXPECT_EQ(StoredCompanyFileName("Q1PL"), "SumoraReportCompanyFileQ1PL");
}

TEST(RowKeyBuilder, KeysFollowTheEnclosingSections) {
  RowKeyBuilder keys(SheetKey("Q1 P&L"));
  EXPECT_EQ(keys.Next(Heading(0, "Ordinary Income/Expense")), "Q1PLOrdinaryIncomeExpense");
  EXPECT_EQ(keys.Next(Heading(1, "Income")), "Q1PLOrdinaryIncomeExpenseIncome");
  EXPECT_EQ(keys.Next(Row(ledger::kDataRow, 2, {{1, "Sales"}, {2, "10.00"}})),
            "Q1PLOrdinaryIncomeExpenseIncomeSales");
  // A subtotal's label replaces its level's entry.
  EXPECT_EQ(keys.Next(Row(ledger::kSubtotalRow, 1, {{1, "Total Income"}, {2, "10.00"}})),
            "Q1PLOrdinaryIncomeExpenseTotalIncome");
  // A total is keyed by its label alone, whatever its level.
  EXPECT_EQ(keys.Next(Row(ledger::kTotalRow, 1, {{1, "Net Income"}, {2, "10.00"}})),
            "Q1PLTotalNetIncome");
  EXPECT_EQ(keys.LevelLabels()[1], "NetIncome");
}

TEST(RowKeyBuilder, RowsWithoutALabelAreCountedPerLevel) {
  RowKeyBuilder keys("Sheet1");
  auto transaction = [] { return Row(ledger::kDataRow, 0, {{2, "2013-01-01"}, {8, "5.00"}}); };
  EXPECT_EQ(keys.Next(transaction()), "Sheet10DOCUMENT");
  EXPECT_EQ(keys.Next(transaction()), "Sheet11DOCUMENT");
  EXPECT_EQ(keys.Next(Row(ledger::kDataRow, 1, {{2, "2013-01-02"}})), "Sheet11DOCUMENT1DOCUMENT");
  EXPECT_EQ(keys.Next(Row(ledger::kDataRow, 1, {{2, "2013-01-03"}})), "Sheet11DOCUMENT2DOCUMENT");
  // Back at level 0 the counter restarts at 1.
  EXPECT_EQ(keys.Next(transaction()), "Sheet11DOCUMENT");
  EXPECT_EQ(keys.Next(Row(ledger::kDataRow, 0, {})), "");
  EXPECT_EQ(keys.Next(Row(7, 0, {})), "");
}

TEST(RowKeyBuilder, LevelsBeyondTwentyAreRefused) {
  RowKeyBuilder keys("Sheet1");
  EXPECT_NO_THROW(keys.Next(Heading(20, "Deep")));
  try {
    keys.Next(Heading(21, "Deeper"));
    FAIL() << "no error";
  } catch (const base::AppError& error) {
    EXPECT_EQ(error.number(), 9u);
    EXPECT_EQ(error.description(), "Subscript out of range");
  }
  EXPECT_THROW(keys.Next(Row(ledger::kDataRow, -1, {{1, "x"}})), base::AppError);
}

}  // namespace
}  // namespace sumora::reports
