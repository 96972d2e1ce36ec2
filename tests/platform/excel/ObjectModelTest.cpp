#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AppError.h"
#include "platform/excel/XlConstants.h"
#include "tests/platform/excel/ExcelTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ExpectAppError.h"

namespace sumora::excel::test {
namespace {

using base::Variant;

std::vector<std::string> SheetNames(const std::shared_ptr<Workbook>& workbook) {
  std::vector<std::string> names;
  auto sheets = workbook->Worksheets();
  for (std::int64_t i = 1; i <= sheets->Count(); ++i) names.push_back(sheets->Item(i)->Name());
  return names;
}

TEST(Workbooks, AddOpenAndActivate) {
  registry::MemoryRegistry registry;
  auto app = engine::CreateApplication(base::UsEnglishLocale(), registry, {});
  EXPECT_EQ(app->ActiveWorkbook(), nullptr);
  EXPECT_EQ(app->ActiveSheet(), nullptr);
  EXPECT_FALSE(app->ActiveCell());
  sumora::test::ExpectAppError([&] { app->Worksheets(); }, 1004, "Application-defined or object-defined error");
  auto first = app->Workbooks()->Add();
  auto second = app->Workbooks()->Add();
  EXPECT_EQ(first->Name(), "Book1");
  EXPECT_EQ(second->Name(), "Book2");
  EXPECT_EQ(app->ActiveWorkbook(), second);
  EXPECT_EQ(app->Workbooks()->Item("book1"), first);
  sumora::test::ExpectAppError([&] { app->Workbooks()->Item(3); }, 9, "Subscript out of range");
  first->Activate();
  EXPECT_EQ(app->Worksheets()->Item(1)->Parent(), first);
  first->Close();
  EXPECT_EQ(app->Workbooks()->Count(), 1);
  sumora::test::ExpectAppError([&] { first->Worksheets(); }, 424, "Object required");
}

TEST(Worksheets, AddWithTheHostsPlacementMoveAndRename) {
  ExcelFixture f;
  std::vector<std::string> activated;
  auto subscription = f.app->SheetActivateEvent().Subscribe(
      [&](const std::shared_ptr<Worksheet>& sheet) { activated.push_back(sheet->Name()); });
  auto added = f.workbook->Worksheets()->Add();  // before the active sheet, and made active
  EXPECT_EQ(SheetNames(f.workbook), (std::vector<std::string>{"Sheet2", "Sheet1"}));
  EXPECT_EQ(f.app->ActiveSheet(), added);
  EXPECT_EQ(activated, (std::vector<std::string>{"Sheet2"}));
  auto sheets = f.workbook->Worksheets();
  auto last = sheets->Item(sheets->Count());
  auto data = sheets->Add();
  data->MoveAfter(last);
  data->SetName("Data1");
  EXPECT_EQ(SheetNames(f.workbook), (std::vector<std::string>{"Sheet2", "Sheet1", "Data1"}));
  EXPECT_EQ(data->Index(), 3);
  EXPECT_EQ(sheets->Item("DATA1"), data);
  sumora::test::ExpectAppError([&] { sheets->Item("Nope"); }, 9, "Subscript out of range");
  sumora::test::ExpectAppError([&] { data->SetName("a/b"); }, 1004,
                  "You typed an invalid name for a sheet or chart.");
  sumora::test::ExpectAppError([&] { data->SetName("sheet1"); }, 1004,
                  "That name is already taken. Try a different one.");
  f.sheet->Activate();
  f.sheet->Activate();  // already active: no second event
  EXPECT_EQ(activated, (std::vector<std::string>{"Sheet2", "Sheet3", "Sheet1"}));
}

TEST(Worksheets, FormulasFollowARenamedSheet) {
  ExcelFixture f;
  auto data = f.workbook->Worksheets()->Add();
  data->SetName("Data");
  data->Range("A1").SetValue("4");
  f.Put("B1", "=Data!A1*2");
  data->SetName("Q1 P&L");
  EXPECT_EQ(f.sheet->Range("B1").Formula(), "='Q1 P&L'!A1*2");
  data->Range("A1").SetValue("5");
  EXPECT_EQ(f.ValueOf("B1"), Variant(10.0));
}

TEST(Ranges, UsedRangeClearAndCounts) {
  ExcelFixture f;
  EXPECT_EQ(f.sheet->UsedRange().Area(), (CellArea{1, 1, 1, 1}));
  f.Put("B2", "1");
  f.sheet->Range("D5").Font().SetBold(true);
  EXPECT_EQ(f.sheet->UsedRange().Area(), (CellArea{2, 2, 5, 4}));
  EXPECT_EQ(f.sheet->UsedRange().Rows().Count(), 4);
  EXPECT_EQ(f.sheet->UsedRange().Columns().Count(), 3);
  EXPECT_EQ(f.sheet->UsedRange().Count(), 12);
  f.sheet->UsedRange().ClearContents();
  EXPECT_EQ(f.ValueOf("B2"), Variant());
  EXPECT_TRUE(f.sheet->Range("D5").Font().Bold());
  f.sheet->UsedRange().ClearFormats();
  EXPECT_EQ(f.sheet->UsedRange().Area(), (CellArea{1, 1, 1, 1}));
  f.Put("C3", "x");
  f.sheet->Range("C3").Font().SetUnderline(kXlUnderlineStyleSingle);
  f.sheet->UsedRange().Clear();
  EXPECT_EQ(f.sheet->Range("C3").Font().Underline(), kXlUnderlineStyleNone);
  sumora::test::ExpectAppError([&] { f.sheet->Cells(0, 1); }, 1004,
                  "Application-defined or object-defined error");
  sumora::test::ExpectAppError([&] { f.sheet->Range("nowhere"); }, 1004,
                  "Method 'Range' of object '_Worksheet' failed");
}

TEST(Ranges, FormatsAndTheirRefusals) {
  ExcelFixture f;
  auto cell = f.sheet->Range("A1:B1");
  cell.Font().SetBold(true);
  cell.Font().SetUnderline(kXlUnderlineStyleSingle);
  cell.SetHorizontalAlignment(kXlCenter);
  cell.SetNumberFormat("#,##0.00_);[Red](#,##0.00)");
  auto b1 = f.sheet->Range("B1");
  EXPECT_TRUE(b1.Font().Bold());
  EXPECT_EQ(b1.Font().Underline(), kXlUnderlineStyleSingle);
  EXPECT_EQ(b1.HorizontalAlignment(), kXlCenter);
  EXPECT_EQ(b1.NumberFormat(), "#,##0.00_);[Red](#,##0.00)");
  f.Put("B1", "-1234.5");
  EXPECT_EQ(f.TextOf("B1"), "(1,234.50)");
  sumora::test::ExpectAppError([&] { b1.SetHorizontalAlignment(12345); }, 1004,
                  "Unable to set the HorizontalAlignment property of the Range class");
  sumora::test::ExpectAppError([&] { b1.Font().SetUnderline(99); }, 1004,
                  "Unable to set the Underline property of the Font class");
}

TEST(Ranges, AutoFitMeasuresTheTextShown) {
  ExcelFixture f;
  f.Put("A1", "Total Other Income");
  f.Put("B1", "1234567.5");
  f.sheet->Range("B1").SetNumberFormat("#,##0.00");
  f.sheet->Range("A2").SetValue("      Sales");
  f.sheet->Range("A1").Font().SetBold(true);
  f.sheet->Columns("A:C").AutoFit();
  EXPECT_DOUBLE_EQ(f.sheet->Columns("A").ColumnWidth(), 20.57);  // 18 bold characters, whole pixels
  EXPECT_DOUBLE_EQ(f.sheet->Columns("B").ColumnWidth(), 12.71);  // "1,234,567.50"
  EXPECT_DOUBLE_EQ(f.sheet->Columns("C").ColumnWidth(), kStandardColumnWidth);
  sumora::test::ExpectAppError([&] { f.sheet->Range("A1").AutoFit(); }, 1004,
                  "AutoFit method of Range class failed");
  f.sheet->Columns().AutoFit();
  EXPECT_DOUBLE_EQ(f.sheet->Columns("B").ColumnWidth(), 12.71);
}

TEST(Ranges, ActiveCellFollowsActivation) {
  ExcelFixture f;
  auto active = f.app->ActiveCell();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->Rows().Count(), 1);
  EXPECT_EQ(active->Columns().Count(), 1);
  EXPECT_EQ(active->Area(), (CellArea{1, 1, 1, 1}));
  f.sheet->Range("C5").Activate();
  f.app->ActiveCell()->SetValue("=GLBudget(Account, StartDate, EndDate, Company, Class)");
  EXPECT_EQ(f.sheet->Range("C5").Formula(),
            "=GLBudget(Account, StartDate, EndDate, Company, Class)");
  EXPECT_EQ(f.ValueOf("C5"), Variant(base::ErrorValue::Name));
}

TEST(Application, CursorCanBeSet) {
  ExcelFixture f;
  EXPECT_EQ(f.app->Cursor(), kXlDefault);
  f.app->SetCursor(kXlWait);
  EXPECT_EQ(f.app->Cursor(), kXlWait);
}

TEST(CommandBars, ToolsMenuButtonsAreFoundByTagAndClicked) {
  ExcelFixture f;
  auto tools = f.app->CommandBars()->Item("Tools");
  EXPECT_EQ(tools->FindControl("Sumora..."), nullptr);
  auto button = tools->Controls()->Add(kMsoControlButton, "Sumora...");
  button->SetStyle(kMsoButtonIconAndCaption);
  button->SetCaption("Sumora...");
  button->SetTag("Sumora...");
  button->SetFaceId(162);
  button->SetTooltipText("Sumora by Quenlark,Inc.");
  button->SetOnAction("!<Sumora.Connect>");
  EXPECT_EQ(f.app->CommandBars()->FindControl("Sumora..."), button);
  EXPECT_EQ(tools->FindControl("Sumora...")->Parameter(), "Sumora...");
  int clicks = 0;
  auto subscription = button->ClickEvent().Subscribe(
      [&](const std::shared_ptr<CommandBarControl>& control, bool& cancel) {
        EXPECT_EQ(control, button);
        EXPECT_FALSE(cancel);
        ++clicks;
      });
  button->Execute();
  EXPECT_EQ(clicks, 1);
  button->Delete();
  EXPECT_EQ(tools->FindControl("Sumora..."), nullptr);
  sumora::test::ExpectAppError([&] { button->Caption(); }, 5, "Invalid procedure call or argument");
  sumora::test::ExpectAppError([&] { f.app->CommandBars()->Item("Nope"); }, 5,
                  "Invalid procedure call or argument");
  sumora::test::ExpectAppError([&] { tools->Controls()->Add(99); }, 5, "Invalid procedure call or argument");
}

TEST(CommandBars, KeepControlsThatAreNotTemporaryForTheNextRun) {
  sumora::test::TempFolder folder;
  engine::EngineOptions options;
  options.commandBarsFile = folder.path() / "Excel.xlb";
  registry::MemoryRegistry registry;
  {
    auto app = engine::CreateApplication(base::UsEnglishLocale(), registry, {}, options);
    auto controls = app->CommandBars()->Item("Tools")->Controls();
    auto kept = controls->Add(kMsoControlButton, "Sumora...");
    kept->SetTag("Sumora...");
    kept->SetFaceId(162);
    controls->Add(kMsoControlButton, "", 0, true)->SetTag("Temporary");
  }
  auto next = engine::CreateApplication(base::UsEnglishLocale(), registry, {}, options);
  auto kept = next->CommandBars()->FindControl("Sumora...");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->FaceId(), 162);
  EXPECT_EQ(kept->Parameter(), "Sumora...");
  EXPECT_EQ(next->CommandBars()->FindControl("Temporary"), nullptr);
  EXPECT_EQ(next->CommandBars()->Item("Tools")->Controls()->Count(), 1);
}

}  // namespace
}  // namespace sumora::excel::test
