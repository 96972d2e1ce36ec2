/*
 * Exercises the worksheet functions of QBFunctions against a simulated ledger by calling
 * GLBalance, GLActual, GLBudget, GLBudgetDate and GLEcho directly or through formulas in a
 * spreadsheet engine. Results are compared with the company objects' own figures, with ledger
 * reports, or with fixed error texts. The fixture starts the simulated program, opens the sample
 * file, registers two companies and opens the sample file on the connection before it builds the
 * functions object, so each test begins with the sample company current. Formula tests register
 * the automation class and an OPEN registry value before creating the application, then clear the
 * process's application pointer at the end.
 */
#include "addin/functions/QBFunctions.h"

#include <gtest/gtest.h>

#include <map>

#include "addin/company/smCompanies.h"
#include "addin/company/smCompany.h"
#include "addin/host/CompanyFileSwitch.h"
#include "addin/statements/StatementBuilder.h"
#include "base/Currency.h"
#include "platform/excel/Application.h"
#include "platform/excel/engine/ExcelEngine.h"
#include "platform/ledger/GLReport.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/QBConnection.h"
#include "platform/registry/MemoryRegistry.h"
#include "tests/support/SimulatedLedger.h"

namespace sumora::functions {
namespace {

using base::Currency;
using base::Date;
using base::Variant;

// Each name is used both as the key the company is registered under and as the company argument
// passed to the functions.
constexpr const char* kSample = "Harbor Lane Cycles";
constexpr const char* kBakery = "Maple Street Bakery";

// The sample company (with its budget) and the bakery (without) configured,
// the sample company's file open in the program and on the connection.
class QBFunctionsTest : public ::testing::Test {
 protected:
  // The order matters: the program is started and logged in before its file is opened, and the
  // companies exist before the connection opens and before the functions object is built over the
  // process.
  QBFunctionsTest() {
    samplePath = test::SimulatedLedger::SampleFile("sample-company.iif");
    bakeryPath = test::SimulatedLedger::SampleFile("second-company.iif");
    ledger.program.Start();
    ledger.program.LogIn(true);
    ledger.program.OpenFile(samplePath);
    // ProcessCompanies returns the process-wide collection, the same one Sample() later looks the
    // company up in.
    auto& companies = company::ProcessCompanies(ledger.process);
    Configure(companies, kSample, samplePath,
              test::SimulatedLedger::SampleFile("sample-budget-2013.iif"));
    // An empty budget path leaves the bakery without a budget, which the "No Budgets" and "Not
    // available" error cases rely on.
    Configure(companies, kBakery, bakeryPath, "");
    // The connection starts on the sample file, so the tests that switch to the bakery's file and
    // back start from a known state.
    ledger.process.Connection().OpenCompanyFile("", "Sumora", 2, "0060851953", samplePath);
    functions = std::make_unique<QBFunctions>(ledger.process);
  }

  // Adds a company under `name` and sets its file and budget paths; an empty budget path means no
  // budget.
  static void Configure(company::smCompanies& companies, const char* name, const std::string& path,
                        const std::string& budget) {
    auto& company = companies.Add(name);
    company->SetName(name);
    company->SetQBWPath(path);
    company->SetBudgetPath(budget);
  }
  // Dereferences the lookup unchecked, relying on the constructor having added the sample company.
  company::smCompany& Sample() { return *company::ProcessCompanies(ledger.process).Item(kSample); }

  test::SimulatedLedger ledger;
  std::string samplePath, bakeryPath;
  std::unique_ptr<QBFunctions> functions;
};

// Each case feeds one function a single bad input, such as a bad date, reversed range, unknown or
// ambiguous account, unknown company or unknown class, and checks the exact text returned.
TEST_F(QBFunctionsTest, EveryErrorTextHasItsCause) {
  struct Case {
    const char* cause;
    std::function<Variant(QBFunctions&)> call;
    const char* text;
  };
  // The GLActual texts start with '#', while GLBalance and GLBudget texts do not, except "#Invalid
  // Account Type"; the strings must match exactly. The echo case returns its argument unchanged.
  const Case cases[] = {
      {"balance end date", [](auto& f) { return f.GLBalance("Checking", "soon", kSample); },
       "Invalid EndDate"},
      {"balance ambiguous", [](auto& f) { return f.GLBalance("Repairs and Maintenance", "12/31/2013", kSample); },
       "Ambiguous Account"},
      {"balance unknown", [](auto& f) { return f.GLBalance("Nope", "12/31/2013", kSample); },
       "Invalid Account"},
      {"balance of income", [](auto& f) { return f.GLBalance("Sales", "12/31/2013", kSample); },
       "#Invalid Account Type"},
      {"actual month name", [](auto& f) { return f.GLActual("Sales", "January", "2013", kSample); },
       "#Invalid StartDate"},
      {"actual end date", [](auto& f) { return f.GLActual("Sales", "1/1/2013", "soon", kSample); },
       "#Invalid EndDate"},
      {"actual range", [](auto& f) { return f.GLActual("Sales", "2/1/2013", "1/1/2013", kSample); },
       "#Invalid Date Range"},
      {"actual company", [](auto& f) { return f.GLActual("Sales", "jan", "13", "Nobody"); },
       "#Invalid Company"},
      {"actual class", [](auto& f) { return f.GLActual("Sales", "jan", "13", kSample, "Nope:"); },
       "#Invalid class"},
      {"actual ambiguous", [](auto& f) { return f.GLActual("Repairs and Maintenance", "jan", "13", kSample); },
       "#Ambiguous Account"},
      {"actual unknown", [](auto& f) { return f.GLActual("Nope", "jan", "13", kSample); },
       "#Invalid Account"},
      {"actual of a bank", [](auto& f) { return f.GLActual("Checking", "jan", "13", kSample); },
       "#Not supported"},
      {"budget start", [](auto& f) { return f.GLBudget("Sales", "soon", "1/31/2013", kSample); },
       "Invalid StartDate"},
      {"budget end", [](auto& f) { return f.GLBudget("Sales", "1/1/2013", "soon", kSample); },
       "Invalid EndDate"},
      {"budget range", [](auto& f) { return f.GLBudget("Sales", "2/1/2013", "1/1/2013", kSample); },
       "Invalid Date Range"},
      {"budget ambiguous", [](auto& f) { return f.GLBudget("Repairs and Maintenance", "1/1/2013", "1/31/2013", kSample); },
       "Ambiguous Account"},
      {"budget unknown", [](auto& f) { return f.GLBudget("Nope", "1/1/2013", "1/31/2013", kSample); },
       "Invalid Account"},
      {"budget of the bakery", [](auto& f) { return f.GLBudget("Rent", "1/1/2013", "1/31/2013", kBakery); },
       "No Budgets"},
      {"budget date of the bakery", [](auto& f) { return f.GLBudgetDate(kBakery); }, "Not available"},
      {"echo", [](auto& f) { return f.GLEcho("wired"); }, "wired"},
  };
  for (const auto& c : cases) {
    // Tags any failure with the case's cause, so one bad case is identified without stopping the
    // loop.
    SCOPED_TRACE(c.cause);
    EXPECT_EQ(c.call(*functions), Variant(c.text));
  }
}

// With the connection closed there is no open file to resolve an empty company name against.
TEST_F(QBFunctionsTest, CompanyIsResolvedAgainstTheOpenFile) {
  ledger.process.Connection().CloseConnection();
  // Balance and actual give "#Company", yet GLBudget without a company still yields an amount.
  EXPECT_EQ(functions->GLBalance("Checking", "12/31/2013"), Variant("#Company"));
  EXPECT_EQ(functions->GLActual("Sales", "jan", "13"), Variant("#Company"));
  EXPECT_TRUE(functions->GLBudget("Sales", "1/1/2013", "1/31/2013").IsCurrency());  // first company

  // The bakery's file open: naming the sample company closes it and lets the
  // company switch; an empty name means the bakery.
  ledger.process.Connection().OpenCompanyFile("", "Sumora", 2, "0060851953", bakeryPath);
  // Naming the sample company while the bakery's file is open switches the connection to the
  // sample file, as the next line checks.
  EXPECT_TRUE(functions->GLActual("Sales", "jan", "13", kSample).IsCurrency());
  EXPECT_EQ(ledger.process.Connection().CompanyFilePath(), samplePath);
  // After the switch, an empty company name resolves to the sample company, so both calls agree.
  EXPECT_EQ(functions->GLActual("Sales", "jan", "13"),
            functions->GLActual("Sales", "jan", "13", kSample));
}

TEST_F(QBFunctionsTest, AmountsComeFromTheCompanyWithTheSuffixRules) {
  const Date jan1 = Date::FromYmd(2013, 1, 1), jan31 = Date::FromYmd(2013, 1, 31);
  // Helper for January 2013 actuals; a non-currency result fails the check and returns a zero
  // Currency so the remaining comparisons still run.
  auto actual = [&](const std::string& account, const std::string& classCode = "") {
    Variant value = functions->GLActual(account, "1/1/2013", "1/31/2013", kSample, classCode);
    EXPECT_TRUE(value.IsCurrency()) << account;
    return value.IsCurrency() ? value.AsCurrency() : Currency();
  };
  EXPECT_EQ(actual("Sales"), Sample().GLActual("Sales", jan1, jan31, "", true));
  // A trailing colon names the same account as the bare name.
  EXPECT_EQ(actual("Sales:"), actual("Sales"));
  // The parent's total is the sum of "Sales - Other" and the two subaccounts, and the next line
  // shows "Sales - Other" is not the whole.
  EXPECT_EQ(actual("Sales - Other") + actual("Sales:Retail") + actual("Sales:Wholesale"),
            actual("Sales"));
  EXPECT_NE(actual("Sales - Other"), actual("Sales"));
  // A number prefix with the middle-dot separator resolves to the same account.
  EXPECT_EQ(actual("4000 · Sales"), actual("Sales"));
  // "jan" with "13" covers the same period as 1/1/2013 to 1/31/2013.
  EXPECT_EQ(functions->GLActual("Sales", "jan", "13", kSample), Variant(actual("Sales")));
  EXPECT_EQ(actual("Sales", "Retail:"), Sample().GLActual("Sales", jan1, jan31, "Retail:", true));
  EXPECT_EQ(actual("Net Income"), Sample().GLActual("Net Income", jan1, jan31, "", true));
  // The balance sheet's Net Income line is the year's profit so far.
  EXPECT_EQ(functions->GLBalance("Net Income", "3/31/2013", kSample),
            functions->GLActual("Net Income", "1/1/2013", "3/31/2013", kSample));
  // Guards against the equality above holding only because both sides are zero.
  EXPECT_NE(functions->GLBalance("Net Income", "3/31/2013", kSample), Variant(Currency()));
  EXPECT_EQ(functions->GLBalance("Checking", "12/31/2013", kSample),
            Variant(Sample().GLBalance("Checking", Date::FromYmd(2013, 12, 31), true)));
}

TEST_F(QBFunctionsTest, BudgetsOfIncomeAccountsArePositive) {
  Variant retail = functions->GLBudget("Sales:Retail", "1/1/2013", "12/31/2013", kSample);
  // ASSERT stops the test here, because AsCurrency below needs a currency value.
  ASSERT_TRUE(retail.IsCurrency());
  Currency raw = Sample().Budget().GLBudget("Sales:Retail", Date::FromYmd(2013, 1, 1),
                                            Date::FromYmd(2013, 12, 31), "");
  // The raw budget of an income account is stored negative; the function returns it with its sign
  // flipped.
  EXPECT_LT(raw, Currency());
  EXPECT_EQ(retail.AsCurrency(), -raw);
  // An empty company name takes the current company, here the sample, whose budget creation date
  // is returned.
  EXPECT_EQ(functions->GLBudgetDate(""), Variant(Sample().Budget().CreatedDate()));
}

// With the connection closed and the program quit, GLActual turns the failure into a "#ERROR "
// text, while GLBalance with an unknown company throws AppError.
TEST_F(QBFunctionsTest, FailuresInsideGLActualBecomeErrorTexts) {
  ledger.process.Connection().CloseConnection();
  ledger.program.Quit();
  Variant result = functions->GLActual("Sales", "jan", "13", kSample);
  ASSERT_TRUE(result.IsText());
  EXPECT_TRUE(result.AsText().starts_with("#ERROR ")) << result.AsText();
  EXPECT_THROW(functions->GLBalance("Checking", "12/31/2013", "Nobody"), base::AppError);
}

// Without the OPEN value, the engine does not know GLActual and the cell shows #NAME.
TEST_F(QBFunctionsTest, FormulasReachTheFunctionsOnlyWhenRegistered) {
  registry::MemoryRegistry registry;
  excel::AutomationClassTable classes;
  RegisterQBFunctionsClass(classes, ledger.process);
  const std::string formula =
      "=GLActual(\"4000 · Sales\",\"jan\",\"13\",\"Harbor Lane Cycles\")";

  auto unregistered = excel::engine::CreateApplication(base::UsEnglishLocale(), registry, classes);
  auto sheet = unregistered->Workbooks()->Add()->ActiveSheet();
  sheet->Cells(1, 1).SetFormula(formula);
  EXPECT_EQ(sheet->Cells(1, 1).Value(), Variant(base::ErrorValue::Name));

  registry.SetValue("HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\16.0\\Excel\\Options",
                    registry::RegistryValue::Text("OPEN", "/A \"Sumora.QBFunctions\""));
  // With the OPEN value present, this application exposes the registered class's functions to
  // formulas.
  auto app = excel::engine::CreateApplication(base::UsEnglishLocale(), registry, classes);
  ledger.process.excelApp = app;
  sheet = app->Workbooks()->Add()->ActiveSheet();
  sheet->Cells(1, 1).SetFormula(formula);
  sheet->Cells(2, 1).SetFormula("=GLBalance(\"Checking\",\"12/31/2013\",\"Nobody\")");
  Currency expected = Sample().GLActual("Sales", Date::FromYmd(2013, 1, 1),
                                        Date::FromYmd(2013, 1, 31), "", true);
  EXPECT_EQ(sheet->Cells(1, 1).Value(), Variant(expected.ToDouble()));
  // The AppError thrown by GLBalance for an unknown company shows in the cell as #VALUE.
  EXPECT_EQ(sheet->Cells(2, 1).Value(), Variant(base::ErrorValue::Value));
  // Clears the process's reference so the application does not outlive the test.
  ledger.process.excelApp.reset();
}

// Statements of the sample company built and recalculated over the real
// functions: every line equals the report it was built from, and the balance
// sheet foots.
TEST_F(QBFunctionsTest, SampleStatementsEqualTheirReports) {
  // The key is created before the OPEN value is set under it.
  registry::MemoryRegistry registry;
  registry.CreateKey("HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\16.0\\Excel\\Options");
  registry.SetValue("HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\16.0\\Excel\\Options",
                    registry::RegistryValue::Text("OPEN", "/A \"Sumora.QBFunctions\""));
  excel::AutomationClassTable classes;
  RegisterQBFunctionsClass(classes, ledger.process);
  auto app = excel::engine::CreateApplication(base::UsEnglishLocale(), registry, classes);
  ledger.process.excelApp = app;
  auto book = app->Workbooks()->Add();

  struct Case {
    const char* name;
    std::int32_t baseReport;
    std::string classCode;
    bool addBudget;
  };
  // Three statements: the full-year profit and loss with budget, the same report filtered to the
  // Retail class, and the balance sheet.
  const Case cases[] = {{"P&L", ledger::kProfitAndLossReport, "", true},
                        {"Retail", ledger::kProfitAndLossReport, "Retail:", false},
                        {"BS", ledger::kBalanceSheetReport, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ledger::GLReport report(ledger.process.Connection());
    report.SetBaseReport(c.baseReport);
    // The balance sheet starts in 1990 so its balances include all earlier activity; the profit
    // and loss covers only 2013.
    report.SetFromDate(c.baseReport == ledger::kBalanceSheetReport ? Date::FromYmd(1990, 1, 1)
                                                                   : Date::FromYmd(2013, 1, 1));
    report.SetToDate(Date::FromYmd(2013, 12, 31));
    if (!c.classCode.empty()) {
      report.Filters().ClassFilter().Names().Add(c.classCode);
      report.Filters().ClassFilter().SetIncludeSubClasses(true);
    }
    report.Refresh();
    std::vector<std::pair<std::string, Currency>> figures;  // label and amount of each line
    for (const auto& row : report.Rows()) {
      // Heading rows carry no amount and get zero; other rows parse column 2 and dereference the
      // result unchecked, so these must parse.
      figures.emplace_back(row.Label(), row.RowKind() == ledger::kHeadingRow
                                            ? Currency()
                                            : *Currency::ParsePlain(row.Cells().Item(2).Value()));
    }
    auto sheet = book->Worksheets()->Add();
    // Builds formulas on the new sheet and stores each report row's sheet row in its Tag, which
    // the loop below reads.
    statements::BuildFormulaStatement(ledger.process, Sample(), report, *sheet, c.addBudget,
                                      c.baseReport == ledger::kBalanceSheetReport);
    std::map<std::string, Currency> shown;
    for (std::int32_t i = 1; i <= report.Rows().Count(); ++i) {
      const auto& row = report.Rows().Item(i);
      if (row.RowKind() == ledger::kHeadingRow) continue;
      auto sheetRow = static_cast<std::int32_t>(row.Tag().AsDouble());
      Variant value = sheet->Cells(sheetRow, 2).Value();
      // Rows is 1-based and `figures` was filled in the same row order, hence index i - 1.
      SCOPED_TRACE(figures[static_cast<std::size_t>(i - 1)].first + " = " +
                   sheet->Cells(sheetRow, 2).Text());
      ASSERT_TRUE(value.IsDouble());
      EXPECT_EQ(Currency::FromDouble(value.AsDouble()), figures[static_cast<std::size_t>(i - 1)].second);
      shown[figures[static_cast<std::size_t>(i - 1)].first] = Currency::FromDouble(value.AsDouble());
    }
    // The balance sheet must foot, and its Net Income line must be non-zero.
    if (c.baseReport == ledger::kBalanceSheetReport) {
      EXPECT_EQ(shown["TOTAL ASSETS"], shown["TOTAL LIABILITIES & EQUITY"]);
      EXPECT_NE(shown["Net Income"], Currency());
    }
  }
  ledger.process.excelApp.reset();
}

}  // namespace
}  // namespace sumora::functions
