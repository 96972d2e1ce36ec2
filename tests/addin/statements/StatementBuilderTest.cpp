// The statement's layout and formula texts, on reports made by hand.
#include <gtest/gtest.h>

#include "addin/statements/StatementBuilder.h"
#include "base/AppError.h"
#include "base/StandardLocale.h"
#include "platform/excel/XlConstants.h"
#include "tests/platform/ledger/LedgerTestSupport.h"
#include "tests/support/ReportRows.h"
#include "tests/support/TestSpreadsheet.h"

namespace sumora::statements {
namespace {

using ledger::kDataRow;
using ledger::kSubtotalRow;
using ledger::kTotalRow;
using test::AmountRow;
using test::HeadingRow;

class StatementBuilderTest : public ::testing::Test {
 protected:
  ledger::GLReport Report(std::vector<ledger::ReportRow> rows,
                          std::vector<std::string> heading = {"Jan - Dec 13"}) {
    ledger::GLReport report(ledger_.connection());
    report.SetBaseReport(ledger::kProfitAndLossReport);
    report.SetFromDate(base::Date::FromYmd(2013, 1, 1));
    report.SetToDate(base::Date::FromYmd(2013, 12, 31));
    test::SetSummaryColumns(report, std::move(heading));
    report.Rows().Replace(std::move(rows));
    return report;
  }

  void Build(ledger::GLReport& report, bool addBudget = false, bool isBalanceSheet = false) {
    StatementBuilder(base::UsEnglishLocale(), report, *sheet_, addBudget, isBalanceSheet)
        .Build("Harbor Lane Cycles");
  }

  std::string Formula(std::int32_t row, std::int32_t column) {
    return sheet_->Cells(row, column).Formula();
  }
  base::Variant Value(std::int32_t row, std::int32_t column) {
    return sheet_->Cells(row, column).Value();
  }

  ledger::test::SimulatedLedger ledger_;
  test::TestSpreadsheet spreadsheet_;
  std::shared_ptr<excel::Worksheet> sheet_ = spreadsheet_.Sheet("Statement");
};

// A small Profit & Loss; the comments give each row's sheet row.
std::vector<ledger::ReportRow> SmallProfitAndLoss() {
  std::vector<ledger::ReportRow> rows;
  rows.push_back(HeadingRow(0, "Ordinary Income/Expense"));                  // 7
  rows.push_back(HeadingRow(1, "Income"));                                   // 8
  rows.push_back(AmountRow(kDataRow, 2, "4000 · Sales", "100.00"));          // 9
  rows.push_back(AmountRow(kDataRow, 2, "4100 · Service", "50.00"));         // 10
  rows.push_back(AmountRow(kSubtotalRow, 1, "Total Income", "150.00"));      // 11, 12 empty
  rows.push_back(HeadingRow(1, "Cost of Goods Sold"));                       // 13
  rows.push_back(AmountRow(kDataRow, 2, "5000 · COGS", "40.00"));            // 14
  rows.push_back(AmountRow(kSubtotalRow, 1, "Total COGS", "40.00"));         // 15
  rows.push_back(AmountRow(kTotalRow, 1, "Gross Profit", "110.00"));         // 17
  rows.push_back(HeadingRow(1, "Expense"));                                  // 19
  rows.push_back(AmountRow(kDataRow, 2, "6000 · Rent", "30.00"));            // 20
  rows.push_back(HeadingRow(2, "6100 · Auto"));                              // 21
  rows.push_back(AmountRow(kDataRow, 3, "6110 · Fuel", "5.00"));             // 22
  rows.push_back(AmountRow(kDataRow, 3, "6120 · Repairs", "6.00"));          // 23
  rows.push_back(AmountRow(kSubtotalRow, 2, "Total 6100 · Auto", "11.00"));  // 24
  rows.push_back(AmountRow(kDataRow, 2, "6900 · Office", "9.00"));           // 26
  rows.push_back(AmountRow(kSubtotalRow, 1, "Total Expense", "50.00"));      // 27
  rows.push_back(AmountRow(kTotalRow, 0, "Net Ordinary Income", "60.00"));   // 29
  rows.push_back(AmountRow(kTotalRow, 0, "Net Income", "60.00"));            // 31
  return rows;
}

TEST_F(StatementBuilderTest, ProfitAndLossLayout) {
  auto report = Report(SmallProfitAndLoss());
  report.Filters().ClassFilter().Names().Add("Retail:");
  report.Filters().ClassFilter().Names().Add("Wholesale");
  Build(report);

  EXPECT_EQ(Value(1, 1), base::Variant("Harbor Lane Cycles"));
  EXPECT_EQ(Value(2, 1), base::Variant("Start Date"));
  EXPECT_EQ(Value(2, 2), base::Variant(base::Date::FromYmd(2013, 1, 1)));
  EXPECT_EQ(Value(3, 1), base::Variant("End Date"));
  EXPECT_EQ(Value(3, 2), base::Variant(base::Date::FromYmd(2013, 12, 31)));
  EXPECT_EQ(Value(4, 1), base::Variant("Class Filter"));
  EXPECT_EQ(Value(4, 2), base::Variant("Retail:"));
  EXPECT_TRUE(Value(5, 1).IsEmpty());

  auto heading = sheet_->Cells(6, 2);
  EXPECT_EQ(heading.Value(), base::Variant("Jan - Dec 13"));
  EXPECT_TRUE(heading.Font().Bold());
  EXPECT_EQ(heading.Font().Underline(), excel::kXlUnderlineStyleSingle);
  EXPECT_EQ(heading.HorizontalAlignment(), excel::kXlCenter);
  EXPECT_TRUE(Value(6, 3).IsEmpty());

  EXPECT_EQ(Value(7, 1), base::Variant("Ordinary Income/Expense"));
  EXPECT_EQ(Value(8, 1), base::Variant("   Income"));
  EXPECT_EQ(Value(9, 1), base::Variant("      4000 · Sales"));
  EXPECT_EQ(Formula(9, 2), "=GLActual(Trim(A9),$B$2,$B$3,$A$1,$B$4)");
  EXPECT_EQ(Value(11, 1), base::Variant("   Total Income"));
  // One empty sheet row after each subtotal and total, none after the others.
  for (std::int32_t empty : {12, 16, 18, 25, 28, 30, 32}) {
    SCOPED_TRACE(empty);
    EXPECT_TRUE(Value(empty, 1).IsEmpty());
    EXPECT_TRUE(Value(empty, 2).IsEmpty());
  }
  EXPECT_EQ(Value(22, 1), base::Variant("         6110 · Fuel"));
  EXPECT_EQ(report.Rows().Item(1).Tag(), base::Variant(7));
  EXPECT_EQ(report.Rows().Item(19).Tag(), base::Variant(31));
  EXPECT_TRUE(sheet_->EnableCalculation());
}

TEST_F(StatementBuilderTest, TotalsAddUpTheirChildrenAndTheNamedTotals) {
  auto report = Report(SmallProfitAndLoss());
  Build(report);
  struct Case {
    std::int32_t row;
    std::string formula;
  };
  const Case cases[] = {
      {11, "=SUM(B10:B9)"},                         // consecutive children, nearest first
      {15, "=SUM(B14:B14)"}, {17, "=B11-B15"},      // Gross Profit
      {24, "=SUM(B23:B22)"}, {27, "=B26+B24+B20"},  // a parent's heading and its rows between
      {29, "=B17-B27"},                             // Net Ordinary Income
      {31, "=B29"},                                 // Net Income without other income
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(Formula(c.row, 2), c.formula);
  }
}

TEST_F(StatementBuilderTest, ChildrenAreRowsOneLevelDeeperBackToTheTotalsOwnLevel) {
  auto report = Report({
      AmountRow(kDataRow, 0, "Before the section", "1.00"),  // 7
      HeadingRow(0, "Section"),                              // 8
      AmountRow(kDataRow, 1, "A", "1.00"),                   // 9
      AmountRow(kDataRow, 2, "Too deep", "1.00"),            // 10
      AmountRow(kSubtotalRow, 1, "Total Deep", "1.00"),      // 11
      HeadingRow(1, "Heading at the child level"),           // 13
      AmountRow(kDataRow, 1, "B", "1.00"),                   // 14
      ledger::ReportRow(9, 1, "", "unknown kind"),           // 15, counted and empty
      AmountRow(kSubtotalRow, 0, "Total Section", "4.00"),   // 16
  });
  Build(report);
  EXPECT_EQ(Formula(16, 2), "=B15+B14+B11+B9");
  EXPECT_TRUE(Value(15, 1).IsEmpty());
  EXPECT_EQ(report.Rows().Item(8).Tag(), base::Variant(15));
}

TEST_F(StatementBuilderTest, NamedTotalsLeaveOutTheTotalsThatAreMissing) {
  struct Case {
    std::string name;
    std::vector<ledger::ReportRow> rows;
    std::vector<std::pair<std::int32_t, std::string>> formulas;
  };
  auto total = [](std::string label, std::int16_t level = 1) {
    return AmountRow(kSubtotalRow, level, std::move(label), "1.00");
  };
  auto data = [] { return AmountRow(kDataRow, 2, "Account", "1.00"); };
  const Case cases[] = {
      {"gross profit without cost of goods",
       {data(), total("Total Income"), total("Gross Profit")},
       {{10, "=B8"}}},
      {"gross profit without income",
       {data(), total("Total COGS"), total("Gross Profit")},
       {{10, "=-B8"}}},
      {"net ordinary income from income alone",
       {data(), total("Total Income"), total("Net Ordinary Income", 0)},
       {{10, "=B8"}}},
      {"net ordinary income from expense alone",
       {data(), total("Total Expense"), total("Net Ordinary Income", 0)},
       {{10, "=-B8"}}},
      {"net ordinary income from nothing", {data(), total("Net Ordinary Income", 0)}, {{8, "0"}}},
      {"other income and expense",
       {data(), total("Total Other Income"), data(), total("Total Other Expense"),
        total("Net Other Income", 0), total("Net Income", 0)},
       {{13, "=B8-B11"}, {15, "=B13"}}},
      {"net other income without other income",
       {data(), total("Total Other Expense"), total("Net Other Income", 0)},
       {{10, "=-B8"}}},
      {"net other income from nothing",
       {data(), total("Net Other Income", 0), total("Net Income", 0)},
       {{8, "0"}, {10, "=B8"}}},
      {"net income from nothing", {data(), total("Net Income", 0)}, {{8, "0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto report = Report(c.rows);
    Build(report);
    for (const auto& [row, formula] : c.formulas) {
      SCOPED_TRACE(row);
      EXPECT_EQ(Formula(row, 2), formula);
    }
  }
  EXPECT_EQ(Value(8, 2), base::Variant(0.0));
}

TEST_F(StatementBuilderTest, LabelsMatchNamedTotalsExactly) {
  auto report = Report({
      AmountRow(kDataRow, 1, "A", "1.00"),                  // 7
      AmountRow(kSubtotalRow, 0, "Total income", "1.00"),   // 8
      AmountRow(kDataRow, 1, "B", "2.00"),                  // 10
      AmountRow(kSubtotalRow, 0, "Gross Profit ", "2.00"),  // 11
  });
  Build(report);
  EXPECT_EQ(Formula(8, 2), "=SUM(B7:B7)");
  EXPECT_EQ(Formula(11, 2), "=SUM(B10:B10)");
}

TEST_F(StatementBuilderTest, TotalWithoutChildrenShowsTheReportsFigure) {
  auto report = Report({
      HeadingRow(0, "Section"), AmountRow(kSubtotalRow, 0, "Total Section", "1234.50"),  // 8
      AmountRow(kDataRow, 2, "Deep", "7.00"),                                            // 10
      AmountRow(kSubtotalRow, 0, "Total Deep", "7.00"),                                  // 11
  });
  Build(report);
  EXPECT_EQ(Value(8, 2), base::Variant(1234.5));
  EXPECT_EQ(Value(11, 2), base::Variant(7.0));
}

TEST_F(StatementBuilderTest, BudgetColumn) {
  auto report = Report(SmallProfitAndLoss(), {"Jan - Dec", "2013"});
  Build(report, true);
  for (std::int32_t line : {6, 7}) {
    SCOPED_TRACE(line);
    auto budget = sheet_->Cells(line, 3);
    EXPECT_EQ(budget.Value(), base::Variant("Budget"));
    EXPECT_TRUE(budget.Font().Bold());
    EXPECT_EQ(budget.HorizontalAlignment(), excel::kXlCenter);
  }
  // Two heading lines: every row one further down than with one.
  EXPECT_EQ(Formula(10, 2), "=GLActual(Trim(A10),$B$2,$B$3,$A$1,$B$4)");
  EXPECT_EQ(Formula(10, 3), "=GLBudget(Trim(A10),$B$2,$B$3,$A$1,$B$4)");
  EXPECT_EQ(Formula(12, 3), "=SUM(C11:C10)");
  EXPECT_EQ(Formula(18, 3), "=C12-C16");
  EXPECT_EQ(Formula(32, 3), "=C30");
  ASSERT_EQ(report.Columns().Count(), 3);
  EXPECT_EQ(report.Columns().Item(3).ColID(), kBudgetColumnId);
  EXPECT_EQ(report.Columns().Item(3).ColType(), ledger::kAmountColumn);
  const auto& budgetCell = report.Rows().Item(3).Cells().Item(3);
  EXPECT_EQ(budgetCell.ColID(), 3);
  EXPECT_EQ(budgetCell.DataType(), "6");
}

TEST_F(StatementBuilderTest, BalanceSheetLayout) {
  auto report = Report({
      HeadingRow(0, "ASSETS"),                                      // 7
      AmountRow(kDataRow, 1, "1000 · Checking", "10.00"),           // 8
      AmountRow(kSubtotalRow, 1, "Total Current Assets", "10.00"),  // 9
      HeadingRow(1, "Fixed Assets"),                                // 11
      AmountRow(kDataRow, 2, "1500 · Furniture", "5.00"),           // 12
      AmountRow(kSubtotalRow, 1, "Total Fixed Assets", "5.00"),     // 13
      AmountRow(kTotalRow, 0, "TOTAL ASSETS", "15.00"),             // 15
  });
  report.SetToDate(base::Date::FromYmd(2013, 6, 30));
  Build(report, false, true);
  EXPECT_EQ(Value(2, 1), base::Variant("As of"));
  EXPECT_EQ(Value(2, 2), base::Variant(base::Date::FromYmd(2013, 6, 30)));
  EXPECT_TRUE(Value(3, 1).IsEmpty());
  EXPECT_TRUE(Value(3, 2).IsEmpty());
  EXPECT_EQ(Formula(8, 2), "=GLBalance(Trim(A8),$B$2,$A$1)");
  EXPECT_EQ(Formula(15, 2), "=B13+B9+B8");
  EXPECT_EQ(report.Columns().Count(), 2);
}

TEST_F(StatementBuilderTest, NumberAndDateColumnsHoldTheReportsValues) {
  auto report = Report({
      test::CellsRow(kDataRow, 1, {{1, "Units"}, {2, "-1234.5"}, {3, "2013-02-01"}}),
      test::CellsRow(kSubtotalRow, 0, {{1, "Total"}, {2, "-1234.5"}, {3, "2013-02-01"}}),
  });
  std::deque<ledger::ReportColumn> columns;
  columns.push_back(test::Column(1, ledger::kTextColumn, {}));
  columns.push_back(test::Column(2, ledger::kNumberColumn, {"Qty"}));
  columns.push_back(test::Column(3, ledger::kDateColumn, {"Date"}));
  report.Columns().ReplaceColumns(std::move(columns));
  Build(report);
  EXPECT_EQ(Value(7, 2), base::Variant(-1234.5));
  EXPECT_EQ(sheet_->Cells(7, 2).Text(), "-1,234.50");
  EXPECT_EQ(Value(7, 3), base::Variant(base::Date::FromYmd(2013, 2, 1)));
  EXPECT_EQ(Formula(8, 2), "=SUM(B7:B7)");
  EXPECT_EQ(Value(8, 3), base::Variant(base::Date::FromYmd(2013, 2, 1)));
}

TEST_F(StatementBuilderTest, ReportTextNeverRunsAsAFormula) {
  auto report = Report({AmountRow(kDataRow, 0, "=1+1", "1.00")});
  Build(report);
  EXPECT_EQ(Value(7, 1), base::Variant("=1+1"));
}

TEST_F(StatementBuilderTest, RowsGoOnPastRow32767) {
  std::vector<ledger::ReportRow> rows(40'000, ledger::ReportRow(0, 0, "", ""));
  rows.push_back(AmountRow(kDataRow, 1, "Last account", "1.00"));
  rows.push_back(AmountRow(kSubtotalRow, 0, "Total", "1.00"));
  auto report = Report(std::move(rows));
  Build(report);
  EXPECT_EQ(Formula(40'007, 2), "=GLActual(Trim(A40007),$B$2,$B$3,$A$1,$B$4)");
  EXPECT_EQ(Formula(40'008, 2), "=SUM(B40007:B40007)");
}

TEST_F(StatementBuilderTest, AReportWithoutRowsStillGetsItsHeadings) {
  auto report = Report({});
  Build(report);
  EXPECT_EQ(Value(6, 2), base::Variant("Jan - Dec 13"));
  EXPECT_GT(sheet_->Columns("B").ColumnWidth(), excel::kStandardColumnWidth);
}

TEST_F(StatementBuilderTest, AFailedBuildLeavesCalculationOn) {
  sheet_->Cells(40, 1).SetValue("old");
  // A cell of a column the report does not have.
  auto report = Report(
      {AmountRow(kDataRow, 0, "A", "1.00"), test::CellsRow(kDataRow, 0, {{1, "B"}, {5, "1.00"}})});
  EXPECT_THROW(Build(report), base::AppError);
  EXPECT_TRUE(sheet_->EnableCalculation());
  EXPECT_TRUE(Value(40, 1).IsEmpty());
  EXPECT_EQ(Formula(7, 2), "=GLActual(Trim(A7),$B$2,$B$3,$A$1,$B$4)");
}

}  // namespace
}  // namespace sumora::statements
