// One settle of ten running unit lanes on a powered colony's real grid, as the tick runs it every
// second: one distribution and a pass over the lanes. Goal: under 20 µs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "colony_lanes.h"
#include "engine/log/log.h"
#include "powered_colony.h"
#include "testing/fake_clock.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Start = 1'700'000'000;

void BM_UnitLanesSettleUpTo(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const Bench::PoweredColonyData data;
  Testing::FakeClock clock(Start);
  Bench::PoweredColony colony(data, clock.Clock(), true, Start);
  // Far enough away that no lane completes while the benchmark runs.
  Bench::ColonyLanes lanes(data, colony, clock.Clock(), Start, Start + 1'000'000'000);
  int64_t now = Start;
  for (auto _ : state) {
    ++now;
    lanes.units.SettleUpTo(now);
  }
  int32_t running = 0;
  for (const Economy::ProductionLane& lane : lanes.units.Lanes()) running += lane.IsRunning() ? 1 : 0;
  state.counters["running"] = running;
}
BENCHMARK(BM_UnitLanesSettleUpTo)->Unit(benchmark::kMicrosecond);

}  // namespace
