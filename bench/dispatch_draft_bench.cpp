#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/unit_definition.h"
#include "fleets/dispatch_draft_184.h"

namespace {

using namespace QuarnHalvane;

// A draft of 20 rows of a million hulls each, of `kinds` unit kinds (20 / kinds tiers each) with
// tonnages 1 to 5 and an odd capacity, so that the quotas leave remainders to share.
struct LargeDraft {
  explicit LargeDraft(int32_t kinds) {
    std::vector<Fleets::FleetUnitRequest> stock;
    for (int32_t k = 0; k < kinds; ++k) {
      auto unit = std::make_unique<Core::UnitDefinition>();
      unit->id = "Unit_Bench" + std::to_string(k);
      unit->tonnage = 1 + k % 5 + 0.25 * (k % 3);
      unit->unitFamily = k % 7 == 6 ? Core::UnitFamily::Robot : Core::UnitFamily::Ship;
      unit->tiers.resize(10);
      for (int32_t tier = 1; tier <= 20 / kinds; ++tier) stock.push_back({unit->id, tier, 1'000'000});
      database.AddUnit(std::move(unit));
    }
    draft = std::make_unique<Fleets::DispatchDraft184>(database, 1'234'567.5, stock,
                                                       std::vector<Fleets::FleetUnitRequest>{});
  }
  Core::GameDatabase database;
  std::unique_ptr<Fleets::DispatchDraft184> draft;
};

// One tap on "equalize": the goal is under 100 µs.
void BM_EqualizeTwentyRowsOfAMillionHulls(benchmark::State& state) {
  LargeDraft large(static_cast<int32_t>(state.range(0)));
  if (large.draft->Rows().size() != 20) {
    state.SkipWithError("the draft does not have 20 rows");
    return;
  }
  for (auto _ : state) {
    large.draft->Equalize();
    benchmark::DoNotOptimize(large.draft->TotalCount());
  }
  state.counters["hulls"] = static_cast<double>(large.draft->TotalCount());
}
// 20 kinds of one tier, 10 kinds of two tiers.
BENCHMARK(BM_EqualizeTwentyRowsOfAMillionHulls)->Arg(20)->Arg(10)->Unit(benchmark::kMicrosecond);

// The other taps, for comparison: fill and a percentage.
void BM_FillAndHalfOfTwentyRows(benchmark::State& state) {
  LargeDraft large(20);
  for (auto _ : state) {
    large.draft->Fill();
    large.draft->SetAvailablePercent(50);
    benchmark::DoNotOptimize(large.draft->TotalCount());
  }
}
BENCHMARK(BM_FillAndHalfOfTwentyRows)->Unit(benchmark::kMicrosecond);

}  // namespace
