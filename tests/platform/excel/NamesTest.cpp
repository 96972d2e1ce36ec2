#include <gtest/gtest.h>

#include <string>

#include "base/AppError.h"
#include "tests/platform/excel/ExcelTestSupport.h"
#include "tests/support/ExpectAppError.h"

namespace sumora::excel::test {
namespace {

using base::ErrorValue;
using base::Variant;

TEST(Names, DefineListAndLookUpWithoutRegardToCase) {
  ExcelFixture f;
  auto names = f.workbook->Names();
  auto total = names->Add("Total", "=Sheet1!$B$1");
  EXPECT_EQ(total->NameText(), "Total");
  EXPECT_EQ(total->RefersTo(), "=Sheet1!$B$1");
  f.sheet->Range("C3:D4").SetName("Block");
  EXPECT_EQ(names->Count(), 2);
  EXPECT_EQ(names->Item(2)->RefersTo(), "=Sheet1!$C$3:$D$4");
  EXPECT_EQ(names->Item("TOTAL")->NameText(), "Total");
  EXPECT_EQ(f.sheet->Range("B1").Name()->NameText(), "Total");
  EXPECT_EQ(f.sheet->Range("Block").Area(), (CellArea{3, 3, 4, 4}));
  sumora::test::ExpectAppError([&] { names->Item(3); }, 1004, "Application-defined or object-defined error");
  sumora::test::ExpectAppError([&] { names->Item("None"); }, 1004,
                  "Application-defined or object-defined error");
  sumora::test::ExpectAppError([&] { f.sheet->Range("A9").Name(); }, 1004,
                  "Application-defined or object-defined error");
  EXPECT_EQ(names->Find("None"), nullptr);
}

TEST(Names, RefusesNamesTheHostRefuses) {
  ExcelFixture f;
  for (const char* name : {"1abc", "AB12", "R1C1", "A B", "", "TRUE", "Sheet1!1x"}) {
    SCOPED_TRACE(name);
    sumora::test::ExpectAppError([&] { f.sheet->Range("A1").SetName(name); }, 1004,
                    "The name that you entered is not valid.");
    sumora::test::ExpectAppError([&] { f.workbook->Names()->Add(name, "=Sheet1!$A$1"); }, 1004,
                    "The name that you entered is not valid.");
  }
  EXPECT_EQ(f.workbook->Names()->Count(), 0);
}

TEST(Names, SheetLevelNamesComeBeforeWorkbookLevelOnes) {
  ExcelFixture f;
  auto report = f.workbook->Worksheets()->Add();
  report->SetName("Q1 P&L");
  auto other = f.workbook->Worksheets()->Add();
  f.Put("A1", "5");
  report->Range("A1").SetValue("7");
  f.sheet->Range("A1").SetName("Q1PLSales2");
  auto own = report->Names()->Add("Q1PLSales2", "=$A$1");
  EXPECT_EQ(own->NameText(), "'Q1 P&L'!Q1PLSales2");
  EXPECT_EQ(own->RefersTo(), "='Q1 P&L'!$A$1");
  EXPECT_EQ(report->Names()->Count(), 1);
  EXPECT_EQ(f.workbook->Names()->Count(), 2);
  EXPECT_EQ(f.workbook->Names()->Item("'Q1 P&L'!Q1PLSales2")->RefersTo(), "='Q1 P&L'!$A$1");

  struct Case {
    std::shared_ptr<Worksheet> sheet;
    const char* formula;
    double value;
  };
  const Case cases[] = {
      {f.sheet, "='Q1 P&L'!Q1PLSales2", 7},
      {f.sheet, "=Q1PLSales2", 5},
      {report, "=Q1PLSales2", 7},
      {other, "=Sheet1!Q1PLSales2", 5},
      {other, "='Q1 P&L'!Q1PLSales2+Q1PLSales2", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    c.sheet->Range("C1").SetValue(c.formula);
    EXPECT_EQ(c.sheet->Range("C1").Value(), Variant(c.value));
  }
  EXPECT_EQ(report->Range("Q1PLSales2").Area(), (CellArea{1, 1, 1, 1}));
  sumora::test::ExpectAppError([&] { other->Range("Q1PLSales2"); }, 1004,
                  "Method 'Range' of object '_Worksheet' failed");
}

TEST(Names, PointElsewhereAndKeepNamesInFormulas) {
  ExcelFixture f;
  f.Put("B1", "3");
  f.Put("A5", "4");
  f.sheet->Range("A5").SetName("Sheet1TotalNetIncome2");
  f.Put("C1", "=Sheet1TotalNetIncome2");
  auto name = f.workbook->Names()->Item(1);
  name->SetRefersTo("=B1");  // relative to the active sheet, as the report writer parks names
  EXPECT_EQ(name->RefersTo(), "=Sheet1!B1");
  EXPECT_EQ(f.ValueOf("C1"), Variant(3.0));
  name->SetRefersTo("=Sheet1!$A$5*2");
  EXPECT_EQ(name->RefersTo(), "=Sheet1!$A$5*2");
  EXPECT_EQ(f.ValueOf("C1"), Variant(8.0));
  sumora::test::ExpectAppError([&] { name->SetRefersTo("=1+"); }, 1004,
                  "Application-defined or object-defined error");
  sumora::test::ExpectAppError([&] { name->SetRefersTo("=\"" + std::string(9000, 'x') + "\""); }, 1004,
                  "Formulas cannot be longer than 8,192 characters.");
  name->SetRefersTo("Net Income");  // a text without "=" is a constant
  EXPECT_EQ(name->RefersTo(), "=\"Net Income\"");
  EXPECT_EQ(f.ValueOf("C1"), Variant("Net Income"));
  name->SetRefersTo("=Sheet1!$A$5*2");
  sumora::test::ExpectAppError([&] { name->RefersToRange(); }, 1004,
                  "Application-defined or object-defined error");
  name->Delete();
  sumora::test::ExpectAppError([&] { name->RefersTo(); }, 1004, "Application-defined or object-defined error");
}

TEST(Names, ManyNamesStayDirectlyAddressable) {
  ExcelFixture f;
  constexpr int kCount = 100'000;
  for (int i = 1; i <= kCount; ++i) {
    f.sheet->Cells(i, 1).SetName("Row" + std::to_string(i) + "Name");
  }
  auto names = f.workbook->Names();
  EXPECT_EQ(names->Count(), kCount);
  EXPECT_EQ(names->Item("row77777name")->RefersTo(), "=Sheet1!$A$77777");
  EXPECT_EQ(names->Item(kCount)->NameText(), "Row100000Name");
  EXPECT_EQ(f.sheet->Cells(4242, 1).Name()->NameText(), "Row4242Name");
}

}  // namespace
}  // namespace sumora::excel::test
