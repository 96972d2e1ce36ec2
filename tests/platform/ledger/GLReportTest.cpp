#include <gtest/gtest.h>

#include "base/AppError.h"
#include "platform/ledger/GLReport.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/LedgerErrors.h"
#include "tests/platform/ledger/LedgerTestSupport.h"

namespace sumora::ledger::test {
namespace {

class Report : public ::testing::Test {
 protected:
  void SetUp() override { ledger_.Open(SampleFile("sample-company.iif")); }
  SimulatedLedger ledger_;
};

// Everything that the next run must reproduce: rows with their cells.
std::vector<std::string> Snapshot(const GLReport& report) {
  auto rows = Describe(report);
  rows.insert(rows.begin(), report.Title() + "|" + report.Subtitle() + "|" + report.Subtitle2());
  for (const auto& column : report.Columns())
    rows.push_back(std::to_string(column.ColID()) + ":" + column.ColLabel());
  return rows;
}

TEST_F(Report, XmlTextRestoresTheSameReport) {
  GLReport original(ledger_.connection());
  original.SetBaseReport(kProfitAndLossReport);
  original.SetDisplayOption(25);
  original.SetLayoutOption(3);
  original.SetFromDate(Ymd(2013, 2, 1));
  original.SetToDate(Ymd(2013, 11, 30));
  original.Filters().ClassFilter().Names().Add("Retail:");
  original.Filters().ClassFilter().SetIncludeSubClasses(true);
  original.SetOnlyActiveAccounts(true);
  original.Refresh();
  auto text = original.XMLText();
  EXPECT_LT(text.size(), 1000u);

  GLReport restored(ledger_.connection());
  restored.LoadFromXML(text);
  EXPECT_EQ(restored.Rows().Count(), 0);
  EXPECT_EQ(restored.BaseReport(), kProfitAndLossReport);
  EXPECT_EQ(restored.DisplayOption(), 25);
  EXPECT_EQ(restored.LayoutOption(), 3);
  EXPECT_EQ(restored.FromDate(), Ymd(2013, 2, 1));
  EXPECT_EQ(restored.Filters().ClassFilter().Names().Item(1), "Retail:");
  EXPECT_TRUE(restored.Filters().ClassFilter().IncludeSubClasses());
  EXPECT_TRUE(restored.OnlyActiveAccounts());
  EXPECT_EQ(restored.XMLText(), text);
  restored.Refresh();
  EXPECT_EQ(Snapshot(restored), Snapshot(original));
  EXPECT_GT(restored.Rows().Count(), 10);
}

TEST_F(Report, TransactionDetailShowsTheColumnsAskedFor) {
  GLReport report(ledger_.connection());
  report.SetBaseReport(kTransactionDetailReport);
  report.SetDisplayOption(25);
  report.SetFromDate(Ymd(2013, 3, 1));
  report.SetToDate(Ymd(2013, 3, 31));
  report.Filters().AccountFilter().Names().Add("Utilities");
  report.Filters().AccountFilter().SetIncludeSubAccounts(true);
  report.Filters().ClassFilter().Names().Add("Overhead");
  report.Filters().ClassFilter().SetIncludeSubClasses(true);
  for (auto code : {58, 16, 27, 51, 17, 14, 87, 31}) report.Columns().Add(code);
  EXPECT_EQ(report.Columns().Count(), 8);
  report.Refresh();

  std::vector<std::string> columns;
  for (const auto& column : report.Columns()) {
    columns.push_back(std::to_string(column.ColID()) + " " + column.ColLabel() + " " +
                      std::to_string(column.ColType()));
  }
  EXPECT_EQ(columns,
            (std::vector<std::string>{"1  1", "2 Type 1", "3 Date 7", "4 Num 1", "5 Memo 1",
                                      "6 Account 1", "7 Class 1", "8 Amount 6", "9 Balance 6"}));
  ASSERT_EQ(report.Rows().Count(), 4);  // electricity, telephone and water, then the total
  const auto& first = report.Rows().Item(1);
  EXPECT_EQ(first.RowKind(), kDataRow);
  EXPECT_EQ(first.Cells().Item(1).ColID(), 2);  // no label cell on detail rows
  EXPECT_EQ(first.Cells().Item(1).Value(), "CHECK");
  EXPECT_EQ(first.Cells().Item(2).Value(), "2013-03-18");
  EXPECT_EQ(first.Cells().Item(4).Value(), "Utility bills");
  EXPECT_EQ(first.Cells().Item(5).Value(), "6800 · Utilities:6810 · Electricity");
  EXPECT_EQ(first.Cells().Item(6).Value(), "Overhead");
  const auto& total = report.Rows().Item(4);
  EXPECT_EQ(total.RowKind(), kTotalRow);
  EXPECT_EQ(total.Label(), "TOTAL");
  EXPECT_EQ(total.Cells().Item(2).Value(),
            report.Rows().Item(3).Cells().Item(8).Value());  // balance = total

  GLReport restored(ledger_.connection());
  restored.LoadFromXML(report.XMLText());
  EXPECT_EQ(restored.Columns().Count(), 8);
  restored.Refresh();
  EXPECT_EQ(Snapshot(restored), Snapshot(report));
}

TEST_F(Report, CallersMayExtendARunReport) {
  auto report = ledger_.Run(kProfitAndLossReport, Ymd(2013, 1, 1), Ymd(2013, 12, 31));
  auto& budget = report.Columns().Add(kBudgetColumnCode);
  budget.SetColID(3);
  budget.SetColType(kAmountColumn);
  EXPECT_EQ(report.Columns().Count(), 3);
  EXPECT_EQ(report.Columns().Item(3).ColType(), kAmountColumn);
  EXPECT_EQ(report.Columns().Item(3).TitleLine(1), "Budget");

  auto& row = report.Rows().Item(4);
  EXPECT_TRUE(row.Tag().IsEmpty());
  row.SetTag(base::Variant(9));
  EXPECT_EQ(report.Rows().Item(4).Tag(), base::Variant(9));
  auto& cell = row.Cells().Add();
  cell.SetDataType("6");
  cell.SetColID(3);
  EXPECT_EQ(row.Cells().Count(), 3);
  EXPECT_EQ(row.Cells().Item(3).ColID(), 3);
  EXPECT_EQ(row.Cells().Item(3).Value(), "");
  EXPECT_EQ(row.Cells().Item(3).DataType(), "6");

  for (auto index : {0, report.Rows().Count() + 1}) {
    try {
      report.Rows().Item(index);
      ADD_FAILURE() << index;
    } catch (const base::AppError& error) {
      EXPECT_EQ(error.number(), kErrSubscriptOutOfRange);
    }
  }
  EXPECT_THROW(report.Columns().Item(4), base::AppError);
  EXPECT_THROW(report.Columns().Item(1).TitleLine(2), base::AppError);
}

TEST_F(Report, LoadFromXmlRefusesOtherTexts) {
  GLReport report(ledger_.connection());
  for (std::string text :
       {"", "not xml", "<QBXML><QBXMLMsgsRq><AccountQueryRq/></QBXMLMsgsRq></QBXML>",
        "<QBXML><QBXMLMsgsRq><GeneralSummaryReportQueryRq><BaseReport>x</BaseReport>"
        "</GeneralSummaryReportQueryRq></QBXMLMsgsRq></QBXML>"}) {
    SCOPED_TRACE(text);
    try {
      report.LoadFromXML(text);
      ADD_FAILURE() << "no error";
    } catch (const base::AppError& error) {
      EXPECT_EQ(error.number(), kErrRequestRejected);
      EXPECT_TRUE(error.description().starts_with("Malformed request: ")) << error.description();
    }
  }
}

}  // namespace
}  // namespace sumora::ledger::test
