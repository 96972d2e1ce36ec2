#include <benchmark/benchmark.h>

#include "base/StandardLocale.h"

namespace {

void BM_ToCurrency(benchmark::State& state) {
  const auto& locale = sumora::base::UsEnglishLocale();
  for (auto _ : state) benchmark::DoNotOptimize(locale.ToCurrency("($1,234,567.89)"));
}
BENCHMARK(BM_ToCurrency);

void BM_ToDate(benchmark::State& state) {
  const auto& locale = sumora::base::UsEnglishLocale();
  for (auto _ : state) benchmark::DoNotOptimize(locale.ToDate("12/31/2013"));
}
BENCHMARK(BM_ToDate);

}  // namespace

BENCHMARK_MAIN();
