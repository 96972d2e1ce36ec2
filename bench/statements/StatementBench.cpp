// Formula statements and report writes on the in-memory spreadsheet:
//  - building the sample company's Profit & Loss statement, and a generated
//    one of 500 to 5,000 accounts (the build includes its one final
//    recalculation), and recalculating a built statement alone;
//  - writing a transaction-detail report of 5,000 to 50,000 rows with a
//    linked sheet, reported per row.
// The worksheet functions are stood in for by an object that answers each
// account from a table, so the figures are the add-in's and the spreadsheet's
// own cost, not the accounting program's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "addin/reports/ReportSheetWriter.h"
#include "addin/statements/StatementBuilder.h"
#include "base/Currency.h"
#include "base/StandardLocale.h"
#include "platform/excel/Application.h"
#include "platform/excel/Automation.h"
#include "platform/excel/engine/AutomationHost.h"
#include "platform/excel/engine/ExcelEngine.h"
#include "platform/ledger/GLReport.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/LedgerContext.h"
#include "platform/ledger/sim/SimulatedQuickBooks.h"
#include "platform/registry/MemoryRegistry.h"

namespace {

namespace excel = sumora::excel;
namespace ledger = sumora::ledger;
using sumora::base::Currency;
using sumora::base::Date;
using sumora::base::UsEnglishLocale;
using sumora::base::Variant;

// Answers GLActual, GLBalance and GLBudget from a table of account amounts.
class TableFunctions final : public excel::AutomationObject {
 public:
  explicit TableFunctions(std::shared_ptr<const std::unordered_map<std::string, Currency>> amounts)
      : amounts_(std::move(amounts)) {}
  Variant Invoke(std::string_view, const std::vector<Variant>& args) override {
    if (args.empty() || !args[0].IsText()) return Variant("Invalid Account");
    auto found = amounts_->find(args[0].AsText());
    return found == amounts_->end() ? Variant("Invalid Account") : Variant(found->second);
  }

 private:
  std::shared_ptr<const std::unordered_map<std::string, Currency>> amounts_;
};

// A spreadsheet run with the stand-in functions loaded, and a workbook.
struct Spreadsheet {
  explicit Spreadsheet(std::shared_ptr<const std::unordered_map<std::string, Currency>> amounts) {
    excel::AutomationClassTable classes;
    classes.Register("Sumora.QBFunctions", {{"GLActual", "GLBalance", "GLBudget"}, [amounts] {
                                              return std::make_shared<TableFunctions>(amounts);
                                            }});
    auto options = excel::engine::AutomationHost::OptionsKey("16.0");
    registry.CreateKey(options);
    registry.SetValue(options,
                      sumora::registry::RegistryValue::Text("OPEN", "/A \"Sumora.QBFunctions\""));
    app = excel::engine::CreateApplication(UsEnglishLocale(), registry, classes);
    book = app->Workbooks()->Add();
  }
  std::shared_ptr<excel::Worksheet> NewSheet(std::string_view name) {
    auto sheets = book->Worksheets();
    auto sheet = sheets->AddAfter(sheets->Item(sheets->Count()));
    sheet->SetName(name);
    return sheet;
  }
  sumora::registry::MemoryRegistry registry;
  std::shared_ptr<excel::Application> app;
  std::shared_ptr<excel::Workbook> book;
};

// The simulated program in a temporary data folder, for report objects.
struct Ledger {
  Ledger() {
    folder = std::filesystem::temp_directory_path() /
             ("sumora-bench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    backend = ledger::sim::MakeSimulatedBackend(folder.string());
    context = std::make_unique<ledger::LedgerContext>(backend, folder.string());
  }
  ~Ledger() {
    context.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  std::shared_ptr<ledger::sim::SimulatedQuickBooks> backend;
  std::unique_ptr<ledger::LedgerContext> context;
};

Ledger& SharedLedger() {
  static Ledger shared;
  return shared;
}

ledger::ReportRow AmountRow(std::int16_t kind, std::int16_t level, const std::string& label,
                            const std::string& amount) {
  ledger::ReportRow row(kind, level, "", label);
  row.Cells().Append(ledger::ReportCell(1, label));
  row.Cells().Append(ledger::ReportCell(2, amount));
  return row;
}

void SetColumns(ledger::GLReport& report,
                std::vector<std::pair<std::int16_t, std::string>> columns) {
  std::deque<ledger::ReportColumn> made;
  std::int32_t id = 0;
  for (auto& [type, caption] : columns) {
    ++id;
    std::vector<std::string> lines;
    if (!caption.empty()) lines.push_back(caption);
    made.emplace_back(id, 0, type, std::move(lines), caption);
  }
  report.Columns().ReplaceColumns(std::move(made));
}

// A Profit & Loss laid out as the program lays it out: income, cost of
// goods and expense sections of parent accounts with sub-accounts.
struct GeneratedStatement {
  std::vector<ledger::ReportRow> rows;
  std::shared_ptr<std::unordered_map<std::string, Currency>> amounts =
      std::make_shared<std::unordered_map<std::string, Currency>>();
};

GeneratedStatement GenerateProfitAndLoss(int accounts) {
  GeneratedStatement made;
  const int subAccounts = 20;
  const char* sections[] = {"Income", "Cost of Goods Sold", "Expense"};
  const char* totals[] = {"Total Income", "Total COGS", "Total Expense"};
  int perSection = accounts / 3;
  int number = 1000;
  made.rows.push_back(ledger::ReportRow(ledger::kHeadingRow, 0, "", "Ordinary Income/Expense"));
  for (int s = 0; s < 3; ++s) {
    made.rows.push_back(ledger::ReportRow(ledger::kHeadingRow, 1, "", sections[s]));
    for (int done = 0; done < perSection; done += subAccounts) {
      std::string parent = std::to_string(++number) + " \xC2\xB7 Parent";
      made.rows.push_back(ledger::ReportRow(ledger::kHeadingRow, 2, "", parent));
      for (int a = 0; a < subAccounts; ++a) {
        std::string label = std::to_string(++number) + " \xC2\xB7 Account";
        made.rows.push_back(AmountRow(ledger::kDataRow, 3, label, "12.50"));
        (*made.amounts)[label] = Currency::FromWhole(12) + Currency::FromTicks(5000);
      }
      made.rows.push_back(AmountRow(ledger::kSubtotalRow, 2, "Total " + parent, "250.00"));
    }
    made.rows.push_back(AmountRow(ledger::kSubtotalRow, 1, totals[s], "0.00"));
    if (s == 1) made.rows.push_back(AmountRow(ledger::kTotalRow, 1, "Gross Profit", "0.00"));
  }
  made.rows.push_back(AmountRow(ledger::kTotalRow, 0, "Net Ordinary Income", "0.00"));
  made.rows.push_back(AmountRow(ledger::kTotalRow, 0, "Net Income", "0.00"));
  return made;
}

ledger::GLReport StatementReport(const GeneratedStatement& statement) {
  ledger::GLReport report(SharedLedger().context->Connection());
  report.SetBaseReport(ledger::kProfitAndLossReport);
  report.SetFromDate(Date::FromYmd(2013, 1, 1));
  report.SetToDate(Date::FromYmd(2013, 12, 31));
  SetColumns(report, {{ledger::kTextColumn, ""}, {ledger::kAmountColumn, "Jan - Dec 13"}});
  report.Rows().Replace(statement.rows);
  return report;
}

// The sample company's own Profit & Loss, as its report gives it.
GeneratedStatement SampleProfitAndLoss() {
  auto& shared = SharedLedger();
  auto& connection = shared.context->Connection();
  connection.OpenCompanyFile("", "Sumora", 2, "0060851953",
                             std::string(SUMORA_SOURCE_DIR) + "/data/sample/sample-company.iif");
  ledger::GLReport report(connection);
  report.SetBaseReport(ledger::kProfitAndLossReport);
  report.SetFromDate(Date::FromYmd(2013, 1, 1));
  report.SetToDate(Date::FromYmd(2013, 12, 31));
  report.Refresh();
  GeneratedStatement sample;
  for (const auto& row : report.Rows()) {
    sample.rows.push_back(row);
    if (row.RowKind() == ledger::kDataRow) {
      (*sample.amounts)[row.Label()] = *Currency::ParsePlain(row.Cells().Item(2).Value());
    }
  }
  return sample;
}

void BuildStatement(benchmark::State& state, const GeneratedStatement& statement) {
  Spreadsheet spreadsheet(statement.amounts);
  auto sheet = spreadsheet.NewSheet("Statement");
  for (auto _ : state) {
    state.PauseTiming();
    auto report = StatementReport(statement);
    state.ResumeTiming();
    sumora::statements::StatementBuilder(UsEnglishLocale(), report, *sheet, true, false)
        .Build("Harbor Lane Cycles");
  }
  state.counters["rows"] = static_cast<double>(statement.rows.size());
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(statement.rows.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RecalculateStatement(benchmark::State& state, const GeneratedStatement& statement) {
  Spreadsheet spreadsheet(statement.amounts);
  auto sheet = spreadsheet.NewSheet("Statement");
  auto report = StatementReport(statement);
  sumora::statements::StatementBuilder(UsEnglishLocale(), report, *sheet, true, false)
      .Build("Harbor Lane Cycles");
  for (auto _ : state) sheet->Calculate();
  state.counters["rows"] = static_cast<double>(statement.rows.size());
}

void BM_BuildSampleProfitAndLoss(benchmark::State& state) {
  static const GeneratedStatement sample = SampleProfitAndLoss();
  BuildStatement(state, sample);
}
BENCHMARK(BM_BuildSampleProfitAndLoss)->Unit(benchmark::kMillisecond);

void BM_RecalculateSampleProfitAndLoss(benchmark::State& state) {
  static const GeneratedStatement sample = SampleProfitAndLoss();
  RecalculateStatement(state, sample);
}
BENCHMARK(BM_RecalculateSampleProfitAndLoss)->Unit(benchmark::kMillisecond);

void BM_BuildGeneratedStatement(benchmark::State& state) {
  BuildStatement(state, GenerateProfitAndLoss(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildGeneratedStatement)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_RecalculateGeneratedStatement(benchmark::State& state) {
  RecalculateStatement(state, GenerateProfitAndLoss(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RecalculateGeneratedStatement)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A transaction detail report as the program gives it: one row per split.
ledger::GLReport TransactionDetail(int rows) {
  ledger::GLReport report(SharedLedger().context->Connection());
  report.SetBaseReport(ledger::kTransactionDetailReport);
  SetColumns(report, {{ledger::kTextColumn, ""},
                      {ledger::kDateColumn, "Date"},
                      {ledger::kTextColumn, "Type"},
                      {ledger::kTextColumn, "Num"},
                      {ledger::kTextColumn, "Memo"},
                      {ledger::kTextColumn, "Account"},
                      {ledger::kTextColumn, "Class"},
                      {ledger::kAmountColumn, "Amount"},
                      {ledger::kAmountColumn, "Balance"}});
  std::vector<ledger::ReportRow> made;
  made.reserve(static_cast<std::size_t>(rows) + 1);
  for (int i = 0; i < rows; ++i) {
    ledger::ReportRow row(ledger::kDataRow, 0, "", "");
    auto date = Date::FromYmd(2013, 1, 1).AddDays(i % 365).ToIso();
    for (auto [colId, value] : std::initializer_list<std::pair<std::int32_t, std::string>>{
             {2, date},
             {3, "GENERAL JOURNAL"},
             {4, std::to_string(1000 + i)},
             {5, "Weekly shop takings"},
             {6, "4000 \xC2\xB7 Sales:4010 \xC2\xB7 Retail"},
             {7, "Retail:Downtown"},
             {8, std::to_string(i % 5000) + ".25"},
             {9, "0.00"}}) {
      row.Cells().Append(ledger::ReportCell(colId, value));
    }
    made.push_back(std::move(row));
  }
  ledger::ReportRow total(ledger::kTotalRow, 0, "", "TOTAL");
  total.Cells().Append(ledger::ReportCell(1, "TOTAL"));
  total.Cells().Append(ledger::ReportCell(8, "0.00"));
  made.push_back(std::move(total));
  report.Rows().Replace(std::move(made));
  return report;
}

void BM_WriteTransactionDetailWithLinkedSheet(benchmark::State& state) {
  auto rows = static_cast<int>(state.range(0));
  auto report = TransactionDetail(rows);
  auto amounts = std::make_shared<std::unordered_map<std::string, Currency>>();
  for (auto _ : state) {
    state.PauseTiming();
    auto spreadsheet = std::make_unique<Spreadsheet>(amounts);
    auto data = spreadsheet->NewSheet("Detail");
    auto linked = spreadsheet->NewSheet("Linked");
    state.ResumeTiming();
    sumora::reports::ReportSheetWriter(UsEnglishLocale(), report, *data, linked.get())
        .Write("/files/harbor.qbw");
    state.PauseTiming();
    spreadsheet.reset();
    state.ResumeTiming();
  }
  state.counters["per_row"] =
      benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WriteTransactionDetailWithLinkedSheet)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// Writing the same report again over its own earlier write (a refresh).
void BM_RewriteTransactionDetailWithLinkedSheet(benchmark::State& state) {
  auto rows = static_cast<int>(state.range(0));
  auto report = TransactionDetail(rows);
  Spreadsheet spreadsheet(std::make_shared<std::unordered_map<std::string, Currency>>());
  auto data = spreadsheet.NewSheet("Detail");
  auto linked = spreadsheet.NewSheet("Linked");
  sumora::reports::ReportSheetWriter(UsEnglishLocale(), report, *data, linked.get()).Write("");
  for (auto _ : state) {
    sumora::reports::ReportSheetWriter(UsEnglishLocale(), report, *data, linked.get()).Write("");
  }
  state.counters["per_row"] =
      benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RewriteTransactionDetailWithLinkedSheet)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// A refresh whose report has lost half its rows, then one that has them again:
// the names of the missing rows wait on one cell and come back from there.
void BM_RefreshTransactionDetailHalvedAndBack(benchmark::State& state) {
  auto rows = static_cast<int>(state.range(0));
  auto full = TransactionDetail(rows);
  auto half = TransactionDetail(rows / 2);
  Spreadsheet spreadsheet(std::make_shared<std::unordered_map<std::string, Currency>>());
  auto data = spreadsheet.NewSheet("Detail");
  auto linked = spreadsheet.NewSheet("Linked");
  sumora::reports::ReportSheetWriter(UsEnglishLocale(), full, *data, linked.get()).Write("");
  for (auto _ : state) {
    sumora::reports::ReportSheetWriter(UsEnglishLocale(), half, *data, linked.get()).Write("");
    sumora::reports::ReportSheetWriter(UsEnglishLocale(), full, *data, linked.get()).Write("");
  }
  state.counters["per_row"] =
      benchmark::Counter(1.5 * static_cast<double>(rows) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RefreshTransactionDetailHalvedAndBack)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
