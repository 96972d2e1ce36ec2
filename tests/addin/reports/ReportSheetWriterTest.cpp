// The writer on reports made by hand: layout, names, the linked sheet and
// the stored report data.
#include <gtest/gtest.h>

#include "addin/reports/ReportNames.h"
#include "addin/reports/ReportSheetWriter.h"
#include "base/AppError.h"
#include "base/StandardLocale.h"
#include "base/Text.h"
#include "platform/excel/XlConstants.h"
#include "tests/platform/ledger/LedgerTestSupport.h"
#include "tests/support/ReportRows.h"
#include "tests/support/TestSpreadsheet.h"

namespace sumora::reports {
namespace {

using ledger::kDataRow;
using ledger::kSubtotalRow;
using ledger::kTotalRow;
using test::CellsRow;
using test::HeadingRow;

struct Place {
  std::string sheet;
  std::int32_t row;
  std::int32_t column;
  bool operator==(const Place&) const = default;
};

void PrintTo(const Place& place, std::ostream* out) {
  *out << place.sheet << "!R" << place.row << "C" << place.column;
}

class ReportSheetWriterTest : public ::testing::Test {
 protected:
  ledger::GLReport Report(std::vector<ledger::ReportRow> rows,
                          std::deque<ledger::ReportColumn> columns) {
    ledger::GLReport report(ledger_.connection());
    report.SetBaseReport(ledger::kProfitAndLossReport);
    report.Columns().ReplaceColumns(std::move(columns));
    report.Rows().Replace(std::move(rows));
    return report;
  }

  // Label, amount, hours and date columns, one heading line each.
  static std::deque<ledger::ReportColumn> FourColumns() {
    std::deque<ledger::ReportColumn> columns;
    columns.push_back(test::Column(1, ledger::kTextColumn, {}));
    columns.push_back(test::Column(2, ledger::kAmountColumn, {"Amount"}));
    columns.push_back(test::Column(3, ledger::kNumberColumn, {"Hours"}));
    columns.push_back(test::Column(4, ledger::kDateColumn, {"Date"}));
    return columns;
  }

  // A section with an account, its subtotal and the closing total, with a
  // cell of every type; sheet rows in comments.
  static std::vector<ledger::ReportRow> IncomeRows() {
    std::vector<ledger::ReportRow> rows;
    rows.push_back(HeadingRow(0, "Ordinary Income/Expense"));  // 5
    rows.push_back(HeadingRow(1, "Income"));                   // 6
    rows.push_back(CellsRow(
        kDataRow, 2, {{1, "Sales"}, {2, "1234.5"}, {3, "PT1H30M"}, {4, "2013-01-05"}}));  // 7
    rows.push_back(
        CellsRow(kSubtotalRow, 1,
                 {{1, "Total Income"}, {2, "1234.50"}, {3, "1234.5"}, {4, "2013-01-31"}}));  // 8
    rows.push_back(CellsRow(
        kTotalRow, 0, {{1, "Net Income"}, {2, "-20"}, {3, "PT2H"}, {4, "2013-01-31"}}));  // 10
    return rows;
  }

  void Write(const ledger::GLReport& report, excel::Worksheet& data, excel::Worksheet* linked,
             std::string_view companyFile = "/files/harbor.qbw") {
    ReportSheetWriter(base::UsEnglishLocale(), report, data, linked).Write(companyFile);
  }

  // Where a workbook-level name points; nothing when there is no such name.
  std::optional<Place> Named(const std::string& name) {
    auto found = spreadsheet_.book->Names()->Find(name);
    if (!found) return std::nullopt;
    auto range = found->RefersToRange();
    return Place{range.Worksheet()->Name(), range.Row(), range.Column()};
  }

  ledger::test::SimulatedLedger ledger_;
  test::TestSpreadsheet spreadsheet_;
  std::shared_ptr<excel::Worksheet> data_ = spreadsheet_.Sheet("Q1 P&L");
  std::shared_ptr<excel::Worksheet> linked_ = spreadsheet_.Sheet("Linked");
};

TEST_F(ReportSheetWriterTest, DataSheetLayoutAndValues) {
  auto report = Report(IncomeRows(), FourColumns());
  Write(report, *data_, nullptr);
  auto value = [&](std::int32_t row, std::int32_t column) {
    return data_->Cells(row, column).Value();
  };
  auto text = [&](std::int32_t row, std::int32_t column) {
    return data_->Cells(row, column).Text();
  };

  EXPECT_TRUE(data_->Cells(1, 1).Font().Bold());
  auto heading = data_->Cells(4, 2);
  EXPECT_EQ(heading.Value(), base::Variant("Amount"));
  EXPECT_TRUE(heading.Font().Bold());
  EXPECT_EQ(heading.Font().Underline(), excel::kXlUnderlineStyleSingle);
  EXPECT_EQ(heading.HorizontalAlignment(), excel::kXlCenter);
  EXPECT_TRUE(value(4, 1).IsEmpty());

  EXPECT_EQ(value(5, 1), base::Variant("Ordinary Income/Expense"));
  EXPECT_EQ(value(6, 1), base::Variant("   Income"));
  EXPECT_EQ(value(7, 1), base::Variant("      Sales"));
  EXPECT_EQ(value(7, 2), base::Variant(1234.5));
  EXPECT_EQ(base::Trim(text(7, 2)), "$1,234.50");
  EXPECT_EQ(value(7, 3), base::Variant(1.5));  // PT1H30M in hours
  EXPECT_EQ(value(7, 4), base::Variant(base::Date::FromYmd(2013, 1, 5)));
  EXPECT_EQ(value(8, 1), base::Variant("   Total Income"));
  EXPECT_EQ(text(8, 3), "1,234.50");
  EXPECT_TRUE(value(9, 1).IsEmpty());
  EXPECT_EQ(value(10, 1), base::Variant("Net Income"));  // totals are not indented
  EXPECT_EQ(base::Trim(text(10, 2)), "($20.00)");
  EXPECT_EQ(value(10, 3), base::Variant(0.0));  // "PT2H" has no minutes
  EXPECT_TRUE(value(11, 1).IsEmpty());
  // The data sheet gets no formats of its own beyond the headings.
  EXPECT_FALSE(data_->Cells(7, 2).Font().Bold());
  EXPECT_EQ(data_->Cells(7, 2).HorizontalAlignment(), excel::kXlGeneral);
}

TEST_F(ReportSheetWriterTest, RowsAndCellsAreNamedAfterTheirSections) {
  auto report = Report(IncomeRows(), FourColumns());
  Write(report, *data_, nullptr);
  struct Case {
    std::string name;
    Place place;
  };
  const Case cases[] = {
      {"Q1PLOrdinaryIncomeExpense", {"Q1 P&L", 5, 1}},
      {"Q1PLOrdinaryIncomeExpenseIncome", {"Q1 P&L", 6, 1}},
      {"Q1PLOrdinaryIncomeExpenseIncomeSales1", {"Q1 P&L", 7, 1}},
      {"Q1PLOrdinaryIncomeExpenseIncomeSales2", {"Q1 P&L", 7, 2}},
      {"Q1PLOrdinaryIncomeExpenseIncomeSales3", {"Q1 P&L", 7, 3}},
      {"Q1PLOrdinaryIncomeExpenseTotalIncome4", {"Q1 P&L", 8, 4}},
      {"Q1PLTotalNetIncome2", {"Q1 P&L", 10, 2}},
      {"SumoraReportXMLQ1PL", {"Q1 P&L", 14, 1}},
      {"SumoraReportCompanyFileQ1PL", {"Q1 P&L", 15, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Named(c.name), c.place);
  }
  auto sheetLevel = data_->Names()->Find("SumoraReportCompanyFile");
  ASSERT_TRUE(sheetLevel);
  EXPECT_EQ(sheetLevel->RefersToRange().Row(), 15);
  EXPECT_EQ(data_->Cells(14, 1).Value(), base::Variant(report.XMLText()));
  EXPECT_EQ(data_->Cells(15, 1).Value(), base::Variant("/files/harbor.qbw"));

  auto stored = ReadStoredReport(*data_);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->xmlText, report.XMLText());
  EXPECT_EQ(stored->companyFile, "/files/harbor.qbw");
  EXPECT_FALSE(ReadStoredReport(*linked_));
}

TEST_F(ReportSheetWriterTest, LinkedSheetRefersToTheNames) {
  auto report = Report(IncomeRows(), FourColumns());
  Write(report, *data_, linked_.get());
  auto formula = [&](std::int32_t row, std::int32_t column) {
    return linked_->Cells(row, column).Formula();
  };
  auto format = [&](std::int32_t row, std::int32_t column) {
    return linked_->Cells(row, column).NumberFormat();
  };
  auto alignment = [&](std::int32_t row, std::int32_t column) {
    return linked_->Cells(row, column).HorizontalAlignment();
  };

  EXPECT_EQ(formula(2, 1), "='Q1 P&L'!A2");
  EXPECT_TRUE(linked_->Cells(2, 1).Font().Bold());
  EXPECT_EQ(formula(4, 2), "='Q1 P&L'!B4");
  EXPECT_TRUE(linked_->Cells(4, 2).Font().Bold());
  EXPECT_EQ(linked_->Cells(4, 2).Value(), base::Variant("Amount"));
  EXPECT_EQ(formula(4, 1), "");  // the label column has no caption
  EXPECT_EQ(formula(6, 1), "='Q1 P&L'!Q1PLOrdinaryIncomeExpenseIncome");
  EXPECT_EQ(linked_->Cells(6, 1).Value(), base::Variant("   Income"));
  EXPECT_EQ(formula(7, 2), "='Q1 P&L'!Q1PLOrdinaryIncomeExpenseIncomeSales2");
  EXPECT_EQ(linked_->Cells(7, 2).Value(), base::Variant(1234.5));

  // Amounts: currency format, right-aligned, in every kind of row.
  for (std::int32_t row : {7, 8, 10}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(format(row, 2), kCurrencyFormatLinked);
    EXPECT_EQ(alignment(row, 2), excel::kXlRight);
  }
  // Numbers: their format on data and total rows, not on subtotals.
  EXPECT_EQ(format(7, 3), kNumberFormatLinked);
  EXPECT_EQ(format(10, 3), kNumberFormatLinked);
  EXPECT_EQ(format(8, 3), "General");
  EXPECT_EQ(formula(8, 3), "='Q1 P&L'!Q1PLOrdinaryIncomeExpenseTotalIncome3");
  // Dates: a data row's is a value, the others keep their formula.
  EXPECT_EQ(linked_->Cells(7, 4).Value(), base::Variant(base::Date::FromYmd(2013, 1, 5)));
  EXPECT_FALSE(formula(7, 4).starts_with("="));
  EXPECT_EQ(formula(8, 4), "='Q1 P&L'!Q1PLOrdinaryIncomeExpenseTotalIncome4");
  EXPECT_EQ(formula(10, 4), "='Q1 P&L'!Q1PLTotalNetIncome4");
  EXPECT_EQ(linked_->Cells(10, 4).Value().NumericValue(),
            base::Date::FromYmd(2013, 1, 31).serial());
}

TEST_F(ReportSheetWriterTest, HeadingLinesDecideWhereTheRowsStart) {
  struct Case {
    std::string name;
    std::deque<ledger::ReportColumn> columns;
    std::int32_t firstRow;
  };
  std::deque<ledger::ReportColumn> twoLines;
  twoLines.push_back(test::Column(1, ledger::kTextColumn, {}));
  twoLines.push_back(test::Column(2, ledger::kAmountColumn, {"Jan 13", "Actual"}));
  const Case cases[] = {{"one heading line", FourColumns(), 5},
                        {"two heading lines", twoLines, 6},
                        {"no columns", {}, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Ten rows, two of them totals.
    std::vector<ledger::ReportRow> rows;
    for (int i = 0; i < 8; ++i) rows.push_back(HeadingRow(0, "Heading " + std::to_string(i)));
    rows.push_back(CellsRow(kSubtotalRow, 0, {}));
    rows.push_back(CellsRow(kTotalRow, 0, {}));
    auto report = Report(std::move(rows), c.columns);
    Write(report, *data_, nullptr);
    EXPECT_EQ(data_->Cells(c.firstRow, 1).Value(), base::Variant("Heading 0"));
    EXPECT_TRUE(data_->Cells(c.firstRow - 1, 1).Value().IsEmpty());
    std::int32_t textRow = c.firstRow + 14;  // final R + 10 rows + 3
    EXPECT_EQ(Named("SumoraReportXMLQ1PL"), (Place{"Q1 P&L", textRow, 1}));
    EXPECT_EQ(Named("SumoraReportCompanyFileQ1PL"), (Place{"Q1 P&L", textRow + 1, 1}));
  }
}

TEST_F(ReportSheetWriterTest, WritingAgainMovesTheNamesToTheNewCells) {
  auto report = Report(IncomeRows(), FourColumns());
  Write(report, *data_, linked_.get());
  auto first = spreadsheet_.book->Names()->Count();
  Write(report, *data_, linked_.get());
  EXPECT_EQ(spreadsheet_.book->Names()->Count(), first);
  EXPECT_EQ(Named("Q1PLOrdinaryIncomeExpenseIncomeSales2"), (Place{"Q1 P&L", 7, 2}));
  EXPECT_EQ(Named("SumoraReportXMLQ1PL"), (Place{"Q1 P&L", 14, 1}));

  // A shorter report: the rows it no longer has wait on B1.
  auto shorter = Report({HeadingRow(0, "Ordinary Income/Expense"),
                         CellsRow(kTotalRow, 0, {{1, "Net Income"}, {2, "5"}})},
                        FourColumns());
  Write(shorter, *data_, linked_.get());
  EXPECT_EQ(Named("Q1PLOrdinaryIncomeExpense"), (Place{"Q1 P&L", 5, 1}));
  EXPECT_EQ(Named("Q1PLTotalNetIncome2"), (Place{"Q1 P&L", 6, 2}));
  EXPECT_EQ(Named("Q1PLOrdinaryIncomeExpenseIncomeSales2"), (Place{"Q1 P&L", 1, 2}));
  EXPECT_EQ(Named("SumoraReportXMLQ1PL"), (Place{"Q1 P&L", 10, 1}));
  EXPECT_TRUE(data_->Cells(7, 2).Value().IsEmpty());
}

TEST_F(ReportSheetWriterTest, OnlyThisSheetsOwnRowNamesAreRetired) {
  auto sheet10 = spreadsheet_.Sheet("Sheet10");
  auto sheet1 = spreadsheet_.Sheet("Sheet1");
  auto symbols = spreadsheet_.Sheet("&&");
  auto report = Report(IncomeRows(), FourColumns());
  Write(report, *sheet10, nullptr);
  Write(report, *symbols, nullptr);
  // The user's own names: one on another sheet, one on a title cell of the
  // sheet written, one that merely begins like its row names.
  auto names = spreadsheet_.book->Names();
  names->Add("TaxRate", "='Linked'!$C$3");
  names->Add("Sheet1Title", "=Sheet1!$A$1");
  names->Add("Sheet1_Note", "=Sheet1!$D$9");

  Write(report, *sheet1, nullptr);
  Write(report, *sheet1, nullptr);
  EXPECT_EQ(Named("Sheet10OrdinaryIncomeExpenseIncomeSales2"), (Place{"Sheet10", 7, 2}));
  EXPECT_EQ(Named("SumoraReportXMLSheet10"), (Place{"Sheet10", 14, 1}));
  EXPECT_EQ(Named("Sheet1OrdinaryIncomeExpenseIncomeSales2"), (Place{"Sheet1", 7, 2}));

  // A sheet name without letters or digits touches nobody else's names.
  Write(report, *symbols, nullptr);
  EXPECT_EQ(Named("OrdinaryIncomeExpenseIncomeSales2"), (Place{"&&", 7, 2}));
  EXPECT_EQ(Named("SumoraReportXML"), (Place{"&&", 14, 1}));
  EXPECT_EQ(Named("TaxRate"), (Place{"Linked", 3, 3}));
  EXPECT_EQ(Named("Sheet1Title"), (Place{"Sheet1", 1, 1}));
  EXPECT_EQ(Named("Sheet1_Note"), (Place{"Sheet1", 9, 4}));
  EXPECT_EQ(Named("Sheet10TotalNetIncome2"), (Place{"Sheet10", 10, 2}));
  EXPECT_EQ(Named("Sheet1TotalNetIncome2"), (Place{"Sheet1", 10, 2}));
}

TEST_F(ReportSheetWriterTest, ASheetNameWithAnApostropheIsQuotedInFormulas) {
  auto data = spreadsheet_.Sheet("O'Brien");
  auto report = Report(IncomeRows(), FourColumns());
  Write(report, *data, linked_.get());
  EXPECT_EQ(linked_->Cells(1, 1).Formula(), "='O''Brien'!A1");
  EXPECT_EQ(linked_->Cells(7, 2).Formula(), "='O''Brien'!OBrienOrdinaryIncomeExpenseIncomeSales2");
  EXPECT_EQ(linked_->Cells(7, 2).Value(), base::Variant(1234.5));
  EXPECT_EQ(data->Names()->Find("SumoraReportCompanyFile")->RefersToRange().Row(), 15);
  ASSERT_TRUE(ReadStoredReport(*data));
}

TEST_F(ReportSheetWriterTest, TransactionDetailWithoutALinkedSheetNamesNoRows) {
  auto report = Report(IncomeRows(), FourColumns());
  report.SetBaseReport(ledger::kTransactionDetailReport);
  Write(report, *data_, nullptr);
  EXPECT_FALSE(Named("Q1PLOrdinaryIncomeExpense"));
  EXPECT_FALSE(Named("Q1PLOrdinaryIncomeExpenseIncomeSales2"));
  EXPECT_TRUE(Named("SumoraReportXMLQ1PL"));
  EXPECT_TRUE(Named("SumoraReportCompanyFileQ1PL"));
  EXPECT_TRUE(data_->Names()->Find("SumoraReportCompanyFile"));

  Write(report, *data_, linked_.get());
  EXPECT_EQ(Named("Q1PLOrdinaryIncomeExpenseIncomeSales2"), (Place{"Q1 P&L", 7, 2}));
}

TEST_F(ReportSheetWriterTest, NamesTheHostRefusesAreSkipped) {
  // Keys that begin with a digit are not names the host takes.
  auto data = spreadsheet_.Sheet("2013");
  auto report = Report(IncomeRows(), FourColumns());
  Write(report, *data, nullptr);
  EXPECT_EQ(data->Cells(7, 2).Value(), base::Variant(1234.5));
  EXPECT_EQ(spreadsheet_.book->Names()->Find("2013OrdinaryIncomeExpense"), nullptr);
  EXPECT_EQ(Named("SumoraReportXML2013"), (Place{"2013", 14, 1}));
}

TEST_F(ReportSheetWriterTest, ALevelBeyondTwentyStopsTheWrite) {
  auto report = Report({HeadingRow(0, "Fine"), HeadingRow(21, "Too deep")}, FourColumns());
  try {
    Write(report, *data_, nullptr);
    FAIL() << "no error";
  } catch (const base::AppError& error) {
    EXPECT_EQ(error.number(), 9u);
  }
  EXPECT_EQ(data_->Cells(5, 1).Value(), base::Variant("Fine"));
  EXPECT_FALSE(Named("SumoraReportXMLQ1PL"));
}

TEST_F(ReportSheetWriterTest, ReportTextNeverRunsAsAFormula) {
  std::deque<ledger::ReportColumn> columns;
  columns.push_back(test::Column(1, ledger::kTextColumn, {}));
  columns.push_back(test::Column(2, ledger::kTextColumn, {"Memo"}));
  auto report = Report({CellsRow(kDataRow, 0, {{2, "=1+1"}})}, columns);
  Write(report, *data_, linked_.get());
  EXPECT_EQ(data_->Cells(5, 2).Value(), base::Variant("=1+1"));
  EXPECT_EQ(linked_->Cells(5, 2).Value(), base::Variant("=1+1"));
}

// A refresh writes the data sheet alone; a transaction detail imported with a
// linked sheet keeps its row names, or the linked sheet would read B1.
TEST_F(ReportSheetWriterTest, RefreshingATransactionDetailKeepsTheLinkedSheetsNames) {
  auto report = Report(IncomeRows(), FourColumns());
  report.SetBaseReport(ledger::kTransactionDetailReport);
  Write(report, *data_, linked_.get());
  Write(report, *data_, nullptr);
  EXPECT_EQ(Named("Q1PLOrdinaryIncomeExpenseIncomeSales2"), (Place{"Q1 P&L", 7, 2}));
  EXPECT_EQ(linked_->Cells(7, 2).Value(), base::Variant(1234.5));
}

}  // namespace
}  // namespace sumora::reports
