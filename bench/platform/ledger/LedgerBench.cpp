// Opening a large company file and running a year's reports over it, against
// the plain floor of each: reading and splitting the file's lines, and one
// pass over the splits in memory. The company is made at run time in a
// temporary folder: 500 accounts in four levels, 20 classes (four with four
// sub-classes each) and 1,000,000 transactions of 2-4 splits over 2010-2013.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/Currency.h"
#include "base/Date.h"
#include "base/Files.h"
#include "platform/ledger/GLReport.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/LedgerContext.h"
#include "platform/ledger/sim/IifReader.h"
#include "platform/ledger/sim/ReportEngine.h"
#include "platform/ledger/sim/SimulatedQuickBooks.h"

namespace {

using namespace sumora;
using namespace sumora::ledger;

constexpr int kAccounts = 500;
constexpr int kTransactions = 1'000'000;

std::string Money(std::int64_t cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                static_cast<long long>(std::llabs(cents) / 100),
                static_cast<long long>(std::llabs(cents) % 100));
  return text;
}

// Full names of 500 accounts in four levels: 20 tops, 40 children, 160
// grandchildren and 280 great-grandchildren, with their types.
std::vector<std::pair<std::string, const char*>> MakeAccounts() {
  static const char* kTypes[] = {"BANK", "AR",    "OCASSET", "FIXASSET", "OASSET",
                                 "AP",   "CCARD", "OCLIAB",  "LTLIAB",   "EQUITY",
                                 "INC",  "COGS",  "EXP",     "EXINC",    "EXEXP"};
  std::vector<std::pair<std::string, const char*>> accounts;
  std::vector<std::size_t> level;
  for (int i = 0; i < 20; ++i) {
    accounts.push_back({"Account " + std::to_string(i), kTypes[i % 15]});
    level.push_back(accounts.size() - 1);
  }
  for (int perParent : {2, 4, 2}) {
    std::vector<std::size_t> next;
    for (auto parent : level) {
      for (int c = 0; c < perParent && static_cast<int>(accounts.size()) < kAccounts; ++c) {
        accounts.push_back(
            {accounts[parent].first + ":Sub " + std::to_string(c), accounts[parent].second});
        next.push_back(accounts.size() - 1);
      }
    }
    level = std::move(next);
  }
  for (std::size_t i = 0; static_cast<int>(accounts.size()) < kAccounts; ++i) {
    auto parent = level[i % level.size()];
    accounts.push_back(
        {accounts[parent].first + ":Extra " + std::to_string(i), accounts[parent].second});
  }
  return accounts;
}

std::vector<std::string> MakeClasses() {
  std::vector<std::string> classes;
  for (int top = 0; top < 4; ++top) {
    classes.push_back("Region " + std::to_string(top));
    for (int sub = 0; sub < 4; ++sub)
      classes.push_back(classes[static_cast<std::size_t>(top * 5)] + ":Store " +
                        std::to_string(sub));
  }
  return classes;
}

void WriteCompany(const std::filesystem::path& path) {
  auto accounts = MakeAccounts();
  auto classes = MakeClasses();
  std::string text = "!ACCNT\tNAME\tACCNTTYPE\tACCNUM\tDESC\n";
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    text += "ACCNT\t" + accounts[i].first + "\t" + accounts[i].second + "\t" +
            std::to_string(10000 + i) + "\t\n";
  }
  text += "!CLASS\tNAME\n";
  for (const auto& name : classes) text += "CLASS\t" + name + "\n";
  text +=
      "!TRNS\tTRNSTYPE\tDATE\tACCNT\tCLASS\tAMOUNT\tDOCNUM\tMEMO\n"
      "!SPL\tTRNSTYPE\tDATE\tACCNT\tCLASS\tAMOUNT\tDOCNUM\tMEMO\n!ENDTRNS\n";
  std::mt19937_64 random(2013);
  auto first = base::Date::FromYmd(2010, 1, 1).serial();
  for (int t = 0; t < kTransactions; ++t) {
    auto date = base::Date::FromSerial(
        first + static_cast<std::int32_t>(static_cast<std::int64_t>(t) * 1461 / kTransactions));
    std::string dateText = std::to_string(date.Month()) + "/" + std::to_string(date.Day()) + "/" +
                           std::to_string(date.Year());
    std::string doc = std::to_string(100000 + t);
    int splits = 2 + static_cast<int>(random() % 3);
    std::int64_t balance = 0;
    for (int s = 0; s < splits; ++s) {
      std::int64_t cents =
          s + 1 < splits ? static_cast<std::int64_t>(random() % 200000) - 100000 : -balance;
      balance += cents;
      const auto& account = accounts[random() % accounts.size()].first;
      const std::string& cls =
          random() % 4 == 0 ? std::string() : classes[random() % classes.size()];
      text += s == 0 ? "TRNS" : "SPL";
      text += "\tGENERAL JOURNAL\t" + dateText + "\t" + account + "\t" + cls + "\t" + Money(cents) +
              "\t" + doc + "\tmemo " + std::to_string(t % 9973) + "\n";
    }
    text += "ENDTRNS\n";
  }
  base::WriteFileAtomically(path, text);
}

// The company file, made once per run, and the company read from it.
struct Company {
  Company()
      : folder(std::filesystem::temp_directory_path() /
               ("sumora-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
    file = folder / "synthetic.iif";
    WriteCompany(file);
    loaded = std::make_shared<sim::CompanyFile>(sim::ReadIifCompany(file));
  }
  ~Company() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  std::filesystem::path file;
  std::shared_ptr<sim::CompanyFile> loaded;
};

Company& Synthetic() {
  static Company company;
  return company;
}

qbxml::ReportRequest YearRequest(std::int32_t report) {
  qbxml::ReportRequest request;
  request.baseReport = report;
  request.fromDate = base::Date::FromYmd(2013, 1, 1);
  request.toDate = base::Date::FromYmd(2013, 12, 31);
  return request;
}

// The floor for opening: read the file, split every line at its tabs, and
// convert the date and amount of every split line (nothing is looked up or
// kept).
void BM_ReadSplitAndConvertLines(benchmark::State& state) {
  const auto& path = Synthetic().file;
  for (auto _ : state) {
    auto text = base::ReadWholeFile(path);
    std::int64_t total = 0;
    std::int32_t days = 0;
    std::vector<std::string_view> fields;
    std::string_view rest(text);
    while (!rest.empty()) {
      auto end = rest.find('\n');
      auto line = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      fields.clear();
      for (std::size_t at = 0;;) {
        auto tab = line.find('\t', at);
        fields.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
        if (tab == std::string_view::npos) break;
        at = tab + 1;
      }
      if (fields.size() < 6 || (fields[0] != "TRNS" && fields[0] != "SPL")) continue;
      if (auto amount = base::Currency::ParsePlain(fields[5])) total += amount->ticks();
      int month = 0, day = 0, year = 0;
      auto date = fields[2];
      auto next = std::from_chars(date.data(), date.data() + date.size(), month).ptr + 1;
      next = std::from_chars(next, date.data() + date.size(), day).ptr + 1;
      std::from_chars(next, date.data() + date.size(), year);
      if (auto serial = base::Date::TryFromYmd(year, month, day)) days += serial->serial() & 1;
    }
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(days);
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_ReadSplitAndConvertLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Resident memory figures of this process from /proc, in kB.
long StatusKb(std::string_view key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(key)) return std::atol(line.c_str() + key.size());
  }
  return 0;
}

void BM_OpenCompanyFile(benchmark::State& state) {
  const auto& path = Synthetic().file;
  std::size_t bytes = 0, splits = 0;
  for (auto _ : state) {
    auto company = sim::ReadIifCompany(path);
    bytes = company.SplitMemoryBytes();
    splits = company.splits.size();
  }
  // The peak of resident memory while a file opens, over what was resident
  // before (the peak is reset through clear_refs).
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  auto before = StatusKb("VmRSS:");
  {
    auto company = sim::ReadIifCompany(path);
    benchmark::DoNotOptimize(company.splits.size());
  }
  auto peak = StatusKb("VmHWM:") - before;
  auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
  state.counters["splits"] = static_cast<double>(splits);
  state.counters["held_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["held_per_file_byte"] = static_cast<double>(bytes) / fileBytes;
  state.counters["open_peak_MB"] = static_cast<double>(peak) / 1e3;
  state.counters["open_peak_per_file_byte"] = static_cast<double>(peak) * 1e3 / fileBytes;
}
BENCHMARK(BM_OpenCompanyFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OnePassOverSplits(benchmark::State& state) {
  const auto& company = *Synthetic().loaded;
  const auto& splits = company.splits;
  for (auto _ : state) {
    std::vector<std::int64_t> sums(company.accounts.size());
    for (std::size_t i = 0; i < splits.size(); ++i) sums[splits.account[i]] += splits.amount[i];
    benchmark::DoNotOptimize(sums.data());
  }
  state.counters["splits"] = static_cast<double>(splits.size());
}
BENCHMARK(BM_OnePassOverSplits)->Unit(benchmark::kMillisecond);

void BM_ProfitAndLossYear(benchmark::State& state) {
  const auto& company = *Synthetic().loaded;
  auto request = YearRequest(kProfitAndLossReport);
  for (auto _ : state) benchmark::DoNotOptimize(sim::RunReport(company, request));
}
BENCHMARK(BM_ProfitAndLossYear)->Unit(benchmark::kMillisecond);

void BM_ProfitAndLossYearOneClass(benchmark::State& state) {
  const auto& company = *Synthetic().loaded;
  auto request = YearRequest(kProfitAndLossReport);
  request.classFilter = {{"Region 1:"}, true};
  for (auto _ : state) benchmark::DoNotOptimize(sim::RunReport(company, request));
}
BENCHMARK(BM_ProfitAndLossYearOneClass)->Unit(benchmark::kMillisecond);

void BM_BalanceSheetYearEnd(benchmark::State& state) {
  const auto& company = *Synthetic().loaded;
  auto request = YearRequest(kBalanceSheetReport);
  for (auto _ : state) benchmark::DoNotOptimize(sim::RunReport(company, request));
}
BENCHMARK(BM_BalanceSheetYearEnd)->Unit(benchmark::kMillisecond);

// The whole road of the add-in: the qbXML request, the program's answer as a
// document, and the library's rows.
void BM_ProfitAndLossThroughTheLibrary(benchmark::State& state) {
  auto& synthetic = Synthetic();
  auto data = (synthetic.folder / "data").string();
  LedgerContext context(sim::MakeSimulatedBackend(data), data);
  context.Connection().OpenCompanyFile("", "Sumora", 2, "0060851953", synthetic.file.string());
  for (auto _ : state) {
    GLReport report(context.Connection());
    report.SetBaseReport(kProfitAndLossReport);
    report.SetFromDate(base::Date::FromYmd(2013, 1, 1));
    report.SetToDate(base::Date::FromYmd(2013, 12, 31));
    report.Refresh();
    benchmark::DoNotOptimize(report.Rows().Count());
  }
}
BENCHMARK(BM_ProfitAndLossThroughTheLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
