// GLActual, GLBalance and account lookups on warm caches (the chart loaded, the
// report run and indexed) for synthetic companies of 500, 5,000 and 50,000
// accounts. Each company is written at run time as an IIF company file into a
// temporary folder, opened by the simulated accounting program and removed
// afterwards. One call should cost the same whatever the size of the chart.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "addin/company/smCompany.h"
#include "addin/host/AddinProcess.h"
#include "base/FakeClock.h"
#include "base/StandardLocale.h"
#include "platform/forms/RecordingUiServices.h"
#include "platform/ledger/LedgerContext.h"
#include "platform/ledger/sim/SimulatedQuickBooks.h"
#include "platform/log/MemoryLogWriter.h"

namespace {

using sumora::base::Currency;
using sumora::base::Date;
using sumora::company::smCompany;

constexpr int kChildrenPerParent = 9;
const Date kYearStart = Date::FromYmd(2013, 1, 1);
const Date kYearEnd = Date::FromYmd(2013, 12, 31);

// Account i of the chart: every tenth a parent, the nine after it its
// sub-accounts; the first half expenses, the second half other current assets.
struct ChartAccount {
  std::string fullName;
  std::string number;
  const char* type;
};

ChartAccount AccountAt(int i, int accounts) {
  int parent = i - i % (kChildrenPerParent + 1);
  std::string parentName = "Account " + std::to_string(parent);
  std::string fullName = i == parent ? parentName : parentName + ":Account " + std::to_string(i);
  return {fullName, std::to_string(100000 + i), i < accounts / 2 ? "EXP" : "OCASSET"};
}

// A company of `accounts` accounts besides its bank account, each with one
// posting of its own in 2013 against the bank.
std::filesystem::path WriteCompany(const std::filesystem::path& folder, int accounts) {
  auto path = folder / ("company-" + std::to_string(accounts) + ".iif");
  std::ofstream out(path, std::ios::binary);
  out << "!ACCNT\tNAME\tACCNTTYPE\tACCNUM\tDESC\tHIDDEN\r\n"
         "ACCNT\tChecking\tBANK\t1000\t\tN\r\n";
  for (int i = 0; i < accounts; ++i) {
    auto account = AccountAt(i, accounts);
    out << "ACCNT\t" << account.fullName << '\t' << account.type << '\t' << account.number
        << "\t\tN\r\n";
  }
  out << "!TRNS\tTRNSTYPE\tDATE\tACCNT\tCLASS\tAMOUNT\tDOCNUM\tMEMO\r\n"
         "!SPL\tTRNSTYPE\tDATE\tACCNT\tCLASS\tAMOUNT\tDOCNUM\tMEMO\r\n"
         "!ENDTRNS\r\n";
  for (int i = 0; i < accounts; ++i) {
    std::string amount = std::to_string(1 + i % 997) + "." + std::to_string(10 + i % 90);
    std::string date = std::to_string(1 + i % 12) + "/15/2013";
    out << "TRNS\tCHECK\t" << date << "\tChecking\t\t-" << amount << '\t' << i << "\tCost\r\n"
        << "SPL\tCHECK\t" << date << '\t' << AccountAt(i, accounts).fullName << "\t\t" << amount
        << '\t' << i << "\tCost\r\n"
        << "ENDTRNS\r\n";
  }
  return path;
}

// A process with the simulated program over a temporary data folder, and one
// company of each size in it.
class Companies {
 public:
  Companies()
      : folder_(std::filesystem::temp_directory_path() /
                ("sumora-bench-queries-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    process_ = std::make_unique<sumora::host::AddinProcess>(sumora::host::AddinPorts{
        clock_, sumora::base::UsEnglishLocale(), ui_, folder_.string(), folder_.string(),
        std::make_unique<sumora::log::MemoryLogWriter>()});
    process_->ledger = std::make_shared<sumora::ledger::LedgerContext>(
        sumora::ledger::sim::MakeSimulatedBackend(folder_.string()), folder_.string());
  }
  ~Companies() {
    companies_.clear();
    process_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  Companies(const Companies&) = delete;
  Companies& operator=(const Companies&) = delete;

  // The company of that size with its chart loaded and the year's reports
  // run and indexed.
  smCompany& Warm(int accounts) {
    auto& company = companies_[accounts];
    if (!company) {
      company = std::make_unique<smCompany>(*process_);
      company->SetQBWPath(WriteCompany(folder_, accounts).string());
      company->GLActual(AccountAt(0, accounts).fullName, kYearStart, kYearEnd, "", true);
      company->GLBalance(AccountAt(accounts - 1, accounts).fullName, kYearEnd, true);
    }
    return *company;
  }

 private:
  std::filesystem::path folder_;
  sumora::base::FakeClock clock_;
  sumora::forms::RecordingUiServices ui_;
  std::unique_ptr<sumora::host::AddinProcess> process_;
  std::map<int, std::unique_ptr<smCompany>> companies_;
};

// 1024 account texts of one half of the chart, drawn at random.
std::vector<std::string> AccountTexts(int accounts, bool profitAndLoss, bool byNumber) {
  std::mt19937 random(static_cast<unsigned>(accounts));
  int half = accounts / 2;
  std::uniform_int_distribution<int> pick(profitAndLoss ? 0 : half,
                                          profitAndLoss ? half - 1 : accounts - 1);
  std::vector<std::string> texts;
  for (int k = 0; k < 1024; ++k) {
    auto account = AccountAt(pick(random), accounts);
    texts.push_back(byNumber ? account.number : account.fullName);
  }
  return texts;
}

void GLActualCalls(benchmark::State& state, Companies& companies) {
  int accounts = static_cast<int>(state.range(0));
  smCompany& company = companies.Warm(accounts);
  auto texts = AccountTexts(accounts, true, false);
  std::size_t i = 0;
  for (auto _ : state) {
    std::size_t k = i++ & 1023;
    benchmark::DoNotOptimize(company.GLActual(texts[k], kYearStart, kYearEnd, "", (k & 1) != 0));
  }
  if (company.ProfitAndLossCacheCount() != 1) state.SkipWithError("a report ran during the calls");
}

void GLBalanceCalls(benchmark::State& state, Companies& companies) {
  int accounts = static_cast<int>(state.range(0));
  smCompany& company = companies.Warm(accounts);
  auto texts = AccountTexts(accounts, false, false);
  std::size_t i = 0;
  for (auto _ : state) {
    std::size_t k = i++ & 1023;
    benchmark::DoNotOptimize(company.GLBalance(texts[k], kYearEnd, (k & 1) != 0));
  }
  if (company.BalanceSheetCacheCount() != 1) state.SkipWithError("a report ran during the calls");
}

void FindByNumberCalls(benchmark::State& state, Companies& companies) {
  int accounts = static_cast<int>(state.range(0));
  smCompany& company = companies.Warm(accounts);
  auto texts = AccountTexts(accounts, true, true);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(company.FindGLAccount(texts[i++ & 1023]));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Companies companies;
  auto sizes = [](benchmark::internal::Benchmark* bench) {
    bench->Arg(500)->Arg(5000)->Arg(50000);
  };
  benchmark::RegisterBenchmark("BM_GLActual_warm", [&](benchmark::State& state) {
    GLActualCalls(state, companies);
  })->Apply(sizes);
  benchmark::RegisterBenchmark("BM_GLBalance_warm", [&](benchmark::State& state) {
    GLBalanceCalls(state, companies);
  })->Apply(sizes);
  benchmark::RegisterBenchmark("BM_FindGLAccount_by_number", [&](benchmark::State& state) {
    FindByNumberCalls(state, companies);
  })->Apply(sizes);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
