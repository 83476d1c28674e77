// The quest journal's reads and writes the runtime makes on every tick and every fact, over a
// year-old journal. Goals: both row lists under 50 µs; a fact against 8,192 receipts under 1 µs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/log/log.h"
#include "late_game_quests.h"

namespace {

using namespace QuarnBench;

constexpr int64_t Today = QuestFirstDay + QuestDays - 1;

void BM_GrowthAndDailyRows(benchmark::State& state) {
  auto quests = YearOldJournal();
  for (auto _ : state) {
    auto growth = quests->GrowthRows(QuestLevel, QuestBuildingDefined);
    auto daily = quests->DailyRows(Today);
    benchmark::DoNotOptimize(growth.data());
    benchmark::DoNotOptimize(daily.data());
  }
  state.counters["receipts"] = static_cast<double>(quests->Journal().Receipts.size());
  state.counters["days"] = static_cast<double>(quests->Journal().Days.size());
}
BENCHMARK(BM_GrowthAndDailyRows)->Unit(benchmark::kMicrosecond);

// New facts against a full receipt list; a day is added (and the list trimmed back to 8,192)
// outside the timing every 4,096 facts, as the runtime's day upkeep would.
void BM_RecordAgainstFullReceipts(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  auto quests = YearOldJournal();
  int64_t day = Today;
  int64_t fact = 0;
  std::string id;
  for (auto _ : state) {
    id = "bench:" + std::to_string(++fact);
    benchmark::DoNotOptimize(quests->Record(id, "hunt", day * 86'400 + 40'000, 1));
    if (fact % 4'096 == 0) {
      state.PauseTiming();
      quests->EnsureDays(++day * 86'400 + 30'000, QuestLevel, QuestBudget);
      state.ResumeTiming();
    }
  }
  state.counters["receipts"] = static_cast<double>(quests->Journal().Receipts.size());
}
BENCHMARK(BM_RecordAgainstFullReceipts)->Unit(benchmark::kNanosecond);

}  // namespace
