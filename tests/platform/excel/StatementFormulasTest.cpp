// The formulas that the statement builder and the report writer write, laid
// out as they lay them out, evaluated through the object model.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/excel/XlConstants.h"
#include "tests/platform/excel/ExcelTestSupport.h"

namespace sumora::excel::test {
namespace {

using base::ErrorValue;
using base::Variant;

// GLActual(account, start, end, company, class): an amount per account for
// the one period and company the test knows, an error text otherwise.
class Ledger final : public AutomationObject {
 public:
  explicit Ledger(int& calls) : calls_(calls) {}
  Variant Invoke(std::string_view, const std::vector<Variant>& args) override {
    ++calls_;
    static const std::map<std::string, std::int64_t> kAmounts = {
        {"Consulting", 12'000}, {"Product Sales", 3'500}, {"Rent", 1'800}, {"Utilities", 250}};
    if (args.size() != 5 || args[1] != Variant("1/1/2013") || args[2] != Variant("12/31/2013") ||
        args[3] != Variant("Acme Supply") || args[4] != Variant("")) {
      return "#Invalid Date Range";
    }
    auto found = kAmounts.find(args[0].AsText());
    if (found == kAmounts.end()) return "#Invalid Account";
    return base::Currency::FromWhole(found->second);
  }

 private:
  int& calls_;
};

struct StatementFixture {
  StatementFixture() {
    registry.CreateKey(kOptionsKey);
    registry.SetValue(kOptionsKey,
                      registry::RegistryValue::Text("OPEN", "/A \"Sumora.QBFunctions\""));
    AutomationClassTable classes;
    classes.Register("Sumora.QBFunctions",
                     {{"GLActual"}, [this] { return std::make_shared<Ledger>(calls); }});
    app = engine::CreateApplication(base::UsEnglishLocale(), registry, classes);
    app->Workbooks()->Add();
  }
  int calls = 0;
  registry::MemoryRegistry registry;
  std::shared_ptr<Application> app;
};

TEST(StatementFormulas, AProfitAndLossStatementEvaluatesAsTheHostEvaluatesIt) {
  StatementFixture f;
  auto sheet = f.app->Worksheets()->Item(1);
  sheet->SetEnableCalculation(false);
  sheet->UsedRange().ClearContents();
  sheet->UsedRange().ClearFormats();
  auto put = [&](int row, int column, const std::string& value) {
    sheet->Cells(row, column).SetValue(value);
  };
  put(1, 1, "Acme Supply");
  put(1, 2, "Profit & Loss");
  put(2, 1, "Start Date");
  put(2, 2, "1/1/2013");
  put(3, 1, "End Date");
  put(3, 2, "12/31/2013");
  put(4, 1, "Class Filter");
  put(6, 2, "Jan - Dec 13");
  sheet->Cells(6, 2).Font().SetBold(true);
  sheet->Cells(6, 2).Font().SetUnderline(kXlUnderlineStyleSingle);
  sheet->Cells(6, 2).SetHorizontalAlignment(kXlCenter);
  put(7, 1, "Ordinary Income/Expense");
  put(8, 1, "   Income");
  const std::map<int, std::string> accounts = {
      {9, "Consulting"}, {10, "Product Sales"}, {14, "Rent"}, {15, "Utilities"}, {16, "Unknown"}};
  for (const auto& [row, account] : accounts) {
    put(row, 1, "      " + account);
    put(row, 2, "=GLActual(Trim(A" + std::to_string(row) + "),$B$2,$B$3,$A$1,$B$4)");
  }
  put(11, 1, "   Total Income");
  put(11, 2, "=SUM(B10:B9)");
  put(13, 1, "   Expense");
  put(17, 1, "   Total Expense");
  put(17, 2, "=B15+B14");
  put(19, 1, "Net Ordinary Income");
  put(19, 2, "=B11-B17");
  put(21, 1, "Net Income");
  put(21, 2, "=B19");
  put(22, 2, "=-B17");
  put(23, 2, "0");
  EXPECT_EQ(f.calls, 0);  // nothing is evaluated while calculation is off
  sheet->Columns("A:B").AutoFit();
  sheet->SetEnableCalculation(true);
  sheet->Calculate();

  struct Case {
    const char* address;
    Variant value;
  };
  const Case cases[] = {
      {"B2", base::Date::FromYmd(2013, 1, 1)},
      {"B9", 12'000.0},
      {"B10", 3'500.0},
      {"B11", 15'500.0},
      {"B16", "#Invalid Account"},
      {"B17", 2'050.0},
      {"B19", 13'450.0},
      {"B21", 13'450.0},
      {"B22", -2'050.0},
      {"B23", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(sheet->Range(c.address).Value(), c.value);
  }
  EXPECT_EQ(sheet->Range("B9").Formula(), "=GLActual(Trim(A9),$B$2,$B$3,$A$1,$B$4)");
  EXPECT_EQ(sheet->Range("B11").Formula(), "=SUM(B10:B9)");

  // Changing a header cell re-evaluates the statement without new formulas.
  sheet->Range("B3").SetValue("6/30/2013");
  EXPECT_EQ(sheet->Range("B9").Value(), Variant("#Invalid Date Range"));
  EXPECT_EQ(sheet->Range("B11").Value(), Variant(0.0));                // SUM passes over texts
  EXPECT_EQ(sheet->Range("B17").Value(), Variant(ErrorValue::Value));  // + does not
}

TEST(StatementFormulas, AWrongRowReferenceIsRefusedAsTheHostRefusesIt) {
  StatementFixture f;
  auto sheet = f.app->Worksheets()->Item(1);
  try {
    sheet->Range("B30").SetValue("=-B0");
    ADD_FAILURE() << "accepted";
  } catch (const base::AppError& error) {
    EXPECT_EQ(error.number(), 1004u);
  }
}

TEST(StatementFormulas, ALinkedSheetFollowsTheNamesOfARewrittenReport) {
  StatementFixture f;
  auto sheets = f.app->Worksheets();
  auto data = sheets->Item(1);
  data->SetName("Q1 P&L");
  auto linked = sheets->AddAfter(data);
  linked->SetName("Linked1");

  // First write: Sales on row 8.
  data->Range("A8").SetValue("      Sales");
  data->Range("B8").SetValue("$1,500.00");
  data->Range("A8").SetName("Q1PLOrdinaryIncomeExpenseIncomeSales1");
  data->Range("B8").SetName("Q1PLOrdinaryIncomeExpenseIncomeSales2");
  linked->Range("B8").SetValue("='Q1 P&L'!Q1PLOrdinaryIncomeExpenseIncomeSales2");
  linked->Range("B8").SetNumberFormat("$#,##0.00_);[Red]($#,##0.00)");
  linked->Range("B8").SetHorizontalAlignment(kXlRight);
  EXPECT_EQ(linked->Range("B8").Value(), Variant(1500.0));
  EXPECT_EQ(linked->Range("B8").Text(), "$1,500.00 ");

  // A refresh parks the sheet's names, rewrites the data a row lower and
  // names the new cells; the linked sheet follows without being touched.
  auto names = f.app->Names();
  for (std::int64_t i = 1; i <= names->Count(); ++i) {
    auto name = names->Item(i);
    if (name->NameText().rfind("Q1PL", 0) == 0) name->SetRefersTo("=B1");
  }
  EXPECT_EQ(linked->Range("B8").Value(), Variant(0.0));
  data->UsedRange().ClearContents();
  data->Range("A9").SetValue("      Sales");
  data->Range("B9").SetValue("$1,750.00");
  data->Range("A9").SetName("Q1PLOrdinaryIncomeExpenseIncomeSales1");
  data->Range("B9").SetName("Q1PLOrdinaryIncomeExpenseIncomeSales2");
  EXPECT_EQ(linked->Range("B8").Value(), Variant(1750.0));
  EXPECT_EQ(names->Item("Q1PLOrdinaryIncomeExpenseIncomeSales2")->RefersTo(), "='Q1 P&L'!$B$9");
  EXPECT_EQ(data->Range("Q1PLOrdinaryIncomeExpenseIncomeSales2").Value(), Variant(1750.0));
}

}  // namespace
}  // namespace sumora::excel::test
