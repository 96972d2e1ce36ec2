// The sample company's reports written, saved, opened again and refreshed
// from the text stored with them.
#include <gtest/gtest.h>

#include <map>

#include "addin/host/AddinProcess.h"
#include "addin/reports/ReportNames.h"
#include "addin/reports/ReportSheetWriter.h"
#include "base/FakeClock.h"
#include "base/StandardLocale.h"
#include "platform/excel/Name.h"
#include "platform/excel/Names.h"
#include "platform/forms/RecordingUiServices.h"
#include "platform/log/MemoryLogWriter.h"
#include "tests/platform/ledger/LedgerTestSupport.h"
#include "tests/support/TestSpreadsheet.h"

namespace sumora::reports {
namespace {

using ledger::test::Ymd;

// Every name of a workbook with what it refers to.
std::map<std::string, std::string> AllNames(excel::Workbook& book) {
  std::map<std::string, std::string> all;
  auto names = book.Names();
  for (std::int64_t i = 1; i <= names->Count(); ++i) {
    auto name = names->Item(i);
    all[name->NameText()] = name->RefersTo();
  }
  return all;
}

class SampleReport : public ::testing::Test {
 protected:
  SampleReport() {
    ledger_.Open(ledger::test::SampleFile("sample-company.iif"));
    process_.ledger = std::shared_ptr<ledger::LedgerContext>(&ledger_.context, [](auto*) {});
  }

  ledger::GLReport ProfitAndLoss() {
    return ledger_.Run(ledger::kProfitAndLossReport, Ymd(2013, 1, 1), Ymd(2013, 12, 31));
  }

  base::FakeClock clock_;
  forms::RecordingUiServices ui_;
  ledger::test::SimulatedLedger ledger_;
  host::AddinProcess process_{{clock_, base::UsEnglishLocale(), ui_, ledger_.folder.str(),
                               ledger_.folder.str(), std::make_unique<log::MemoryLogWriter>()}};
  test::TestSpreadsheet spreadsheet_;
};

TEST_F(SampleReport, SurvivesSaveAndLoadAndRefreshesFromItsStoredText) {
  auto data = spreadsheet_.Sheet("P&L 2013");
  auto linked = spreadsheet_.Sheet("Linked");
  auto report = ProfitAndLoss();
  WriteReportToSheet(process_, report, *data, linked.get());
  auto stored = ReadStoredReport(*data);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->companyFile, ledger_.connection().CompanyFilePath());
  EXPECT_FALSE(stored->companyFile.empty());
  auto names = AllNames(*spreadsheet_.book);
  EXPECT_TRUE(names.count("PL2013TotalNetIncome2"));
  EXPECT_EQ(linked->Cells(1, 1).Value(), base::Variant("Profit & Loss"));

  auto path = (ledger_.folder.path() / "report.xlsx").string();
  spreadsheet_.book->SaveAs(path);
  spreadsheet_.book->Close();
  auto book = spreadsheet_.app->Workbooks()->Open(path);
  EXPECT_EQ(AllNames(*book), names);
  auto reopened = book->Worksheets()->Item("P&L 2013");
  auto reopenedLinked = book->Worksheets()->Item("Linked");
  auto netIncome = reopened->Range("PL2013TotalNetIncome2");
  EXPECT_EQ(netIncome.Value(), base::Variant(109800.52));
  EXPECT_EQ(reopened->Names()->Find("SumoraReportCompanyFile")->RefersToRange().Value(),
            base::Variant(stored->companyFile));

  // Refresh as a later run does: the stored text, run again, rewritten.
  auto restoredText = ReadStoredReport(*reopened);
  ASSERT_TRUE(restoredText);
  ledger::GLReport restored(ledger_.connection());
  restored.LoadFromXML(restoredText->xmlText);
  restored.Refresh();
  EXPECT_EQ(ledger::test::Describe(restored), ledger::test::Describe(report));
  WriteReportToSheet(process_, restored, *reopened, nullptr);
  EXPECT_EQ(AllNames(*book), names);
  book->Worksheets()->Item(1)->Calculate();
  reopenedLinked->Calculate();
  auto linkedRow = netIncome.Row();
  EXPECT_EQ(reopenedLinked->Cells(linkedRow, 2).Value(), base::Variant(109800.52));
}

TEST_F(SampleReport, TransactionDetailWithALinkedSheet) {
  auto data = spreadsheet_.Sheet("January");
  auto linked = spreadsheet_.Sheet("Linked");
  ledger::GLReport report(ledger_.connection());
  report.SetBaseReport(ledger::kTransactionDetailReport);
  report.SetFromDate(Ymd(2013, 1, 1));
  report.SetToDate(Ymd(2013, 1, 31));
  for (std::int32_t code :
       {ledger::kDateColumnCode, ledger::kTypeColumnCode, ledger::kMemoColumnCode,
        ledger::kAccountColumnCode, ledger::kAmountColumnCode}) {
    report.Columns().Add(code);
  }
  report.Refresh();
  WriteReportToSheet(process_, report, *data, linked.get());
  // The first transaction line: no label of its own, so a counted key.
  EXPECT_EQ(data->Range("January0DOCUMENT6").Value(), base::Variant(-3500.0));
  EXPECT_EQ(data->Range("January0DOCUMENT2").Value(), base::Variant(Ymd(2013, 1, 1)));
  EXPECT_EQ(linked->Cells(5, 2).Value(), base::Variant(Ymd(2013, 1, 1)));
  EXPECT_EQ(linked->Cells(5, 6).Formula(), "='January'!January0DOCUMENT6");
  EXPECT_EQ(linked->Cells(5, 6).Value(), base::Variant(-3500.0));
  EXPECT_EQ(linked->Cells(6, 6).Formula(), "='January'!January1DOCUMENT6");
}

}  // namespace
}  // namespace sumora::reports
