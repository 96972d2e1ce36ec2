// Budget lookups on generated budget files of growing size, and loading a
// 100,000-line and a 200 MB file (reporting the process's peak memory). The files are written at
// run time into a temporary folder and removed afterwards.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "addin/company/smBudget.h"
#include "base/StandardLocale.h"

namespace {

using sumora::base::Date;
using sumora::company::smBudget;

constexpr int kClassesPerAccount = 10;
constexpr int kYears = 5;
const char* const kClasses[kClassesPerAccount] = {
    "",           "East",       "East:North", "East:South",    "West",
    "West:North", "West:South", "Central",    "Central:Lakes", "Online"};

std::string AccountName(int number) {
  return std::to_string(6000 + number) + " \xC2\xB7 Expense " + std::to_string(number);
}

// One account's budget for one class and year, as the exporter writes it.
void WriteLine(std::ofstream& out, int account, int className, int year, std::mt19937& random) {
  out << "BUD\t" << AccountName(account) << "\tMONTH";
  for (int m = 0; m < 12; ++m) {
    int cents = std::uniform_int_distribution<int>(0, 999999)(random);
    out << '\t';
    if (cents >= 100000) out << '"' << cents / 100000 << ',';
    out << (cents / 100) % 1000 << '.' << cents % 100 / 10 << cents % 10;
    if (cents >= 100000) out << '"';
  }
  out << "\t1/1/" << year << '\t' << kClasses[className] << "\r\n";
}

// A budget of `lines` lines: accounts x 10 classes x 5 years.
std::filesystem::path WriteBudget(const std::filesystem::path& folder, int lines) {
  std::filesystem::path path = folder / ("budget-" + std::to_string(lines) + ".iif");
  std::ofstream out(path, std::ios::binary);
  out << "!HDR\tPROD\tVER\tREL\tIIFVER\tDATE\tTIME\tACCNTNT\tACCNTNTSPLITTIME\r\n"
         "HDR\tQuickBooks Pro\tVersion 23.0\tRelease R1\t1\t01/05/2013\t1357400000\tN\t0\r\n"
         "!BUD\tACCNT\tPERIOD\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT"
         "\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT\tSTARTDATE\tCLASS\r\n";
  std::mt19937 random(static_cast<unsigned>(lines));
  int accounts = lines / (kClassesPerAccount * kYears);
  for (int account = 0; account < accounts; ++account) {
    for (int c = 0; c < kClassesPerAccount; ++c) {
      for (int year = 0; year < kYears; ++year) WriteLine(out, account, c, 2011 + year, random);
    }
  }
  return path;
}

// The generated files, written on first use and removed at the end, and the
// budgets loaded from them for the lookup benchmarks.
class Budgets {
 public:
  Budgets()
      : folder_(std::filesystem::temp_directory_path() /
                ("sumora-bench-budget-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
  }
  ~Budgets() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  Budgets(const Budgets&) = delete;
  Budgets& operator=(const Budgets&) = delete;

  const std::filesystem::path& File(int lines) {
    auto& path = files_[lines];
    if (path.empty()) path = WriteBudget(folder_, lines);
    return path;
  }
  const smBudget& Loaded(int lines) {
    auto& budget = loaded_[lines];
    if (!budget) {
      budget = std::make_unique<smBudget>();
      budget->Load(File(lines), sumora::base::UsEnglishLocale());
    }
    return *budget;
  }

 private:
  std::filesystem::path folder_;
  std::map<int, std::filesystem::path> files_;
  std::map<int, std::unique_ptr<smBudget>> loaded_;
};

// One GLBudget call over a quarter, for a random account, with `classCode`.
void GLBudgetCalls(benchmark::State& state, Budgets& budgets, const char* classCode) {
  int lines = static_cast<int>(state.range(0));
  const smBudget& budget = budgets.Loaded(lines);
  if (!budget.BudgetValid()) state.SkipWithError("budget did not load");
  int accounts = lines / (kClassesPerAccount * kYears);
  std::mt19937 random(7);
  std::vector<std::string> names;
  std::vector<Date> starts;
  for (int i = 0; i < 1024; ++i) {
    names.push_back(AccountName(std::uniform_int_distribution<int>(0, accounts - 1)(random)));
    starts.push_back(Date::FromYmd(std::uniform_int_distribution<int>(2011, 2015)(random),
                                   std::uniform_int_distribution<int>(1, 10)(random), 15));
  }
  std::size_t i = 0;
  for (auto _ : state) {
    std::size_t k = i++ & 1023;
    benchmark::DoNotOptimize(
        budget.GLBudget(names[k], starts[k], starts[k].AddMonths(2), classCode));
  }
}

void LoadFile(benchmark::State& state, const std::filesystem::path& path) {
  for (auto _ : state) {
    smBudget budget;
    budget.Load(path, sumora::base::UsEnglishLocale());
    if (!budget.BudgetValid()) state.SkipWithError("budget did not load");
  }
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Budgets budgets;
  for (const auto& [name, classCode] :
       {std::pair{"all_classes", ""}, {"one_class", "West"}, {"with_sub_classes", "West:"}}) {
    benchmark::RegisterBenchmark((std::string("BM_GLBudget/") + name).c_str(),
                                 [&budgets, code = classCode](benchmark::State& state) {
                                   GLBudgetCalls(state, budgets, code);
                                 })
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000);
  }
  benchmark::RegisterBenchmark("BM_LoadBudget/100000", [&budgets](benchmark::State& state) {
    LoadFile(state, budgets.File(100'000));
  })->Unit(benchmark::kMillisecond);
  // About 200 MB: 1.15 million lines.
  benchmark::RegisterBenchmark(
      "BM_LoadBudget/200MB",
      [&budgets](benchmark::State& state) { LoadFile(state, budgets.File(1'150'000)); })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
