#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AppError.h"
#include "tests/platform/excel/ExcelTestSupport.h"

namespace sumora::excel::test {
namespace {

using base::ErrorValue;
using base::Variant;

std::string Row(int row) {
  return std::to_string(row);
}

TEST(Recalculation, FollowsLongChainsInDependencyOrder) {
  ExcelFixture f;
  constexpr int kLength = 5000;
  f.Put("A1", "1");
  for (int row = 2; row <= kLength; ++row) f.Put("A" + Row(row), "=A" + Row(row - 1) + "+1");
  EXPECT_EQ(f.ValueOf("A" + Row(kLength)), Variant(static_cast<double>(kLength)));
  f.Put("A1", "=B1*2");
  f.Put("B1", "10");
  EXPECT_EQ(f.ValueOf("A" + Row(kLength)), Variant(20.0 + kLength - 1));
}

TEST(Recalculation, ReachesOtherSheetsAndWholeColumns) {
  ExcelFixture f;
  auto second = f.workbook->Worksheets()->Add();
  second->SetName("Q1 P&L");
  second->Range("A1").SetValue("='Sheet1'!A1*2");
  second->Range("A2").SetValue("=SUM(Sheet1!B:B)");
  f.Put("A1", "21");
  f.Put("B500", "7");
  EXPECT_EQ(second->Range("A1").Value(), Variant(42.0));
  EXPECT_EQ(second->Range("A2").Value(), Variant(7.0));
  f.sheet->Range("B500").ClearContents();
  EXPECT_EQ(second->Range("A2").Value(), Variant(0.0));
}

TEST(Recalculation, CircularReferencesBecomeZeroAndAreReported) {
  ExcelFixture f;
  f.Put("A1", "=B1+1");
  f.Put("B1", "=A1+1");
  EXPECT_EQ(f.ValueOf("A1"), Variant(0.0));
  EXPECT_EQ(f.ValueOf("B1"), Variant(0.0));
  ASSERT_TRUE(f.sheet->CircularReference());
  f.Put("B1", "5");
  EXPECT_EQ(f.ValueOf("A1"), Variant(6.0));
  f.Put("C1", "=C1");
  EXPECT_EQ(f.ValueOf("C1"), Variant(0.0));
}

TEST(Recalculation, WaitsWhileASheetsCalculationIsOff) {
  ExcelFixture f;
  int calculated = 0;
  auto subscription = f.sheet->CalculateEvent().Subscribe([&] { ++calculated; });
  f.sheet->SetEnableCalculation(false);
  f.Put("A1", "2");
  f.Put("B1", "=A1*10");
  f.sheet->Calculate();
  f.app->Calculate();
  EXPECT_EQ(f.ValueOf("B1"), Variant());
  EXPECT_EQ(calculated, 0);
  f.sheet->SetEnableCalculation(true);
  EXPECT_EQ(f.ValueOf("B1"), Variant(20.0));
  EXPECT_EQ(calculated, 1);
  f.Put("A1", "3");
  EXPECT_EQ(f.ValueOf("B1"), Variant(30.0));
  EXPECT_EQ(calculated, 2);
}

TEST(Recalculation, RaisesSheetAndApplicationCalculateEvents) {
  ExcelFixture f;
  auto other = f.workbook->Worksheets()->Add();
  std::vector<std::string> seen;
  auto sheetEvents = f.sheet->CalculateEvent().Subscribe([&] { seen.push_back("sheet"); });
  auto appEvents = f.app->SheetCalculateEvent().Subscribe(
      [&](const std::shared_ptr<Worksheet>& sheet) { seen.push_back("app:" + sheet->Name()); });
  f.Put("A1", "1");  // no formula: nothing calculated
  EXPECT_TRUE(seen.empty());
  f.Put("B1", "=A1+1");
  EXPECT_EQ(seen, (std::vector<std::string>{"sheet", "app:Sheet1"}));
  seen.clear();
  other->Calculate();  // a sheet calculated on request raises its events even without formulas
  EXPECT_EQ(seen, (std::vector<std::string>{"app:Sheet2"}));
  sheetEvents.Disconnect();
  seen.clear();
  f.Put("A1", "5");
  EXPECT_EQ(seen, (std::vector<std::string>{"app:Sheet1"}));
}

TEST(Recalculation, NamesChangingMoveTheirReaders) {
  ExcelFixture f;
  f.Put("A1", "5");
  f.Put("A2", "7");
  f.Put("B1", "=Total*2");
  EXPECT_EQ(f.ValueOf("B1"), Variant(ErrorValue::Name));
  f.sheet->Range("A1").SetName("Total");
  EXPECT_EQ(f.ValueOf("B1"), Variant(10.0));
  f.sheet->Range("A2").SetName("Total");
  EXPECT_EQ(f.ValueOf("B1"), Variant(14.0));
  f.Put("A2", "8");
  EXPECT_EQ(f.ValueOf("B1"), Variant(16.0));
  f.workbook->Names()->Item("total")->Delete();
  EXPECT_EQ(f.ValueOf("B1"), Variant(ErrorValue::Name));
}

TEST(Recalculation, RefusesChangesFromInsideACalculation) {
  AutomationFixture f;
  for (const char* what : {"value", "format", "name", "close"}) {
    SCOPED_TRACE(what);
    EXPECT_EQ(f.Put("A1", std::string("=Write(\"") + what + "\")"), Variant(ErrorValue::Value));
  }
  EXPECT_EQ(f.sheet->Range("Z1").Value(), Variant());
  EXPECT_FALSE(f.sheet->Range("Z1").Font().Bold());
  EXPECT_EQ(f.app->Names()->Count(), 0);
  EXPECT_EQ(f.app->Workbooks()->Count(), 1);
  // An event handler runs after the calculation, so it may write.
  auto subscription = f.sheet->CalculateEvent().Subscribe([&] {
    if (f.sheet->Range("C1").Value().IsEmpty()) f.sheet->Range("C1").SetValue("done");
  });
  f.Put("A2", "=Echo(1)");
  EXPECT_EQ(f.sheet->Range("C1").Value(), Variant("done"));
}

}  // namespace
}  // namespace sumora::excel::test
