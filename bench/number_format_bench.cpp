/*
 * Times one FormatNumber call per iteration, for a double and an integer as "N0" and a double as
 * "0.##", changing the value after each call.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/text/number_format.h"

namespace {

// HUD amounts are formatted "N0" many times per redraw.
void BM_FormatDoubleN0(benchmark::State& state) {
  double value = 1234567.891;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Engine::FormatNumber(value, "N0", Engine::Culture::TrTR));
    value += 1.0;
  }
}
BENCHMARK(BM_FormatDoubleN0);

void BM_FormatInt64N0(benchmark::State& state) {
  int64_t value = 1234567;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Engine::FormatNumber(value, "N0", Engine::Culture::EnUS));
    ++value;
  }
}
BENCHMARK(BM_FormatInt64N0);

void BM_FormatDoubleCustom(benchmark::State& state) {
  double value = 12.345;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Engine::FormatNumber(value, "0.##", Engine::Culture::EnUS));
    // The step is finer than the two decimals kept: 12.346 and 12.347 both round to 12.35.
    value += 0.001;
  }
}
BENCHMARK(BM_FormatDoubleCustom);

}  // namespace
