// A colony-link reply of a busy shared world: 200 expeditions of the player, 20 of them returns of
// pending orders (gathers with cargo and hunts with a battle each), the rest under way or applied
// before, over a link that already applied a year of returns (20 a day). Checked and applied
// without a save. Goal: under 2 ms per reply.
//
// A second benchmark writes a year of applied ids as the save does and reports its size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colony_link/colony_world_link.h"
#include "engine/json/json_record.h"
#include "year_old_colony_link.h"

namespace {

using namespace QuarnHalvane;
using Bench::LinkReturns;
using Bench::YearOfReturns;
namespace Link = ColonyLink::Testing;

void BM_ColonyLinkApply(benchmark::State& state) {
  const Bench::YearOldColonyLink world({{"Metal", 500.0}});
  std::unique_ptr<Link::FakeLinkSession> session;
  std::unique_ptr<ColonyLink::ColonyWorldLink> link;
  for (auto _ : state) {
    state.PauseTiming();
    link.reset();
    world.Fresh(session, link);
    state.ResumeTiming();
    link->Apply(&world.reply, std::nullopt);
    benchmark::DoNotOptimize(link->State().Applied->size());
  }
  if (link->State().Applied->size() != static_cast<size_t>(YearOfReturns + LinkReturns))
    state.SkipWithError("not every return applied");
}
BENCHMARK(BM_ColonyLinkApply)->Unit(benchmark::kMicrosecond);

void BM_YearOfAppliedIds(benchmark::State& state) {
  Core::ColonyLinkSave link = Core::ColonyLinkSave::New();
  // The game's ids are GUIDs of 32 hexadecimal digits.
  for (int32_t i = 0; i < YearOfReturns; ++i) link.Applied->Insert(Bench::LinkIdOf("a", i));
  const size_t empty = Engine::Json::ToJsonText(Core::ColonyLinkSave::New(), Engine::Json::Profile::Save).size();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = Engine::Json::ToJsonText(link, Engine::Json::Profile::Save).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["save_bytes"] = static_cast<double>(bytes - empty);
}
BENCHMARK(BM_YearOfAppliedIds)->Unit(benchmark::kMillisecond);

}  // namespace
