#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "arena/arena_authority.h"
#include "arena/arena_rules.h"
#include "arena/arena_test_support.h"
#include "core/save/arena_state.h"
#include "engine/json/json_record.h"

namespace {

using namespace QuarnHalvane;

const int64_t Now = Arena::ArenaRules::WeekEnd(2'899) + 2 * 86'400 + 36'000;

// An engine continuing a year of saved play (ten matches a day with frames), after its first
// operation has trimmed it to what it keeps.
Arena::ArenaAuthority& YearEngine() {
  static Arena::ArenaAuthority engine = [] {
    const Core::ArenaState year = Arena::Testing::ArenaStateOfDays(365, Now);
    return Arena::ArenaAuthority([] { return Now; }, &year);
  }();
  static const bool advanced = (engine.Account("player:local"), true);
  (void)advanced;
  return engine;
}

// The whole state copied for the save; the session does this at every save.
void BM_ArenaCapture(benchmark::State& state) {
  Arena::ArenaAuthority& engine = YearEngine();
  for (auto _ : state) {
    Core::ArenaState captured = engine.Capture();
    benchmark::DoNotOptimize(captured.Matches.size());
  }
  const Core::ArenaState captured = engine.Capture();
  state.counters["matches"] = static_cast<double>(captured.Matches.size());
  state.counters["receipts"] = static_cast<double>(captured.Receipts.size());
  state.counters["save bytes"] =
      static_cast<double>(Engine::Json::ToJsonText(captured, Engine::Json::Profile::Save).size());
}
BENCHMARK(BM_ArenaCapture)->Unit(benchmark::kMillisecond);

void BM_ArenaRecords(benchmark::State& state) {
  Arena::ArenaAuthority& engine = YearEngine();
  for (auto _ : state) {
    auto records = engine.Records("player:local");
    benchmark::DoNotOptimize(records.data());
  }
}
BENCHMARK(BM_ArenaRecords)->Unit(benchmark::kMicrosecond);

// A full profile published again, as the session does at every save: both teams are compared
// with the stored ones through their JSON form.
void BM_ArenaPublish(benchmark::State& state) {
  Arena::ArenaAuthority engine([] { return Now; });
  Core::ArenaProfile profile = Arena::Testing::ArenaProfileOf("player:local");
  profile.AllianceId = "alliance";
  profile.StrongestPower = 12'345;
  engine.Publish(&profile);
  for (auto _ : state) engine.Publish(&profile);
}
BENCHMARK(BM_ArenaPublish)->Unit(benchmark::kMicrosecond);

}  // namespace
