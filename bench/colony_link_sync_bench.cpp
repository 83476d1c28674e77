// The colony-link sync's own costs over a year-old link (7,300 applied ids, 20 orders pending):
// the checkpoint it compares after every pass (goal: under 2 ms), and one reply of 200
// expeditions handled whole, the link's Apply in and the save's text out (goal: under 3 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colony_link/colony_link_sync.h"
#include "colony_link/colony_world_link.h"
#include "engine/json/json_record.h"
#include "year_old_colony_link.h"

namespace {

using namespace QuarnHalvane;
namespace Link = ColonyLink::Testing;

void BM_LinkCheckpoint(benchmark::State& state) {
  const Bench::YearOldColonyLink year;
  std::unique_ptr<Link::FakeLinkSession> session;
  std::unique_ptr<ColonyLink::ColonyWorldLink> link;
  year.Fresh(session, link);
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = ColonyLink::ColonyLinkSync::CheckpointOf(*link).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["checkpoint_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LinkCheckpoint)->Unit(benchmark::kMicrosecond);

void BM_SyncReplyHandled(benchmark::State& state) {
  const Bench::YearOldColonyLink year;
  std::unique_ptr<Link::FakeLinkSession> session;
  std::unique_ptr<ColonyLink::ColonyWorldLink> link;
  for (auto _ : state) {
    state.PauseTiming();
    link.reset();
    year.Fresh(session, link);
    state.ResumeTiming();
    link->Apply(&year.reply, std::nullopt);
    benchmark::DoNotOptimize(Engine::Json::ToJsonText(link->State(), Engine::Json::Profile::Save).size());
  }
  if (!link->State().Pending->empty()) state.SkipWithError("not every return applied");
}
BENCHMARK(BM_SyncReplyHandled)->Unit(benchmark::kMicrosecond);

}  // namespace
