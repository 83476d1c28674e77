#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "arena/arena_authority.h"
#include "arena/arena_combat.h"
#include "arena/arena_offers.h"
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

// Ten thousand published defences on one server: a refresh ranks every one of them, bands,
// fills and makes its five offers. The clock moves past the cooldown before each.
void BM_ArenaRefresh(benchmark::State& state) {
  static int64_t now = Now;
  Arena::ArenaAuthority engine([] { return now; });
  for (int i = 0; i < 10'000; ++i) {
    Core::ArenaProfile profile = Arena::Testing::ArenaProfileOf("rival-" + std::to_string(i));
    profile.Defense = Arena::Testing::ArenaTeamOf("d" + std::to_string(i), 200 + i % 300);
    engine.Publish(&profile);
  }
  Core::ArenaProfile own = Arena::Testing::ArenaProfileOf("player:local");
  own.StrongestPower = 2'400;
  engine.Publish(&own);
  // Points spread over the bands, as after a few days of play.
  Core::ArenaState spread = engine.Capture();
  int index = 0;
  for (auto& [player, account] : spread.Accounts) account.Points = 700 + (index++ * 37) % 700;
  Arena::ArenaAuthority spreadEngine([] { return now; }, &spread);
  std::size_t offered = 0;
  for (auto _ : state) {
    now += Arena::ArenaOffers::RefreshSeconds;
    Core::ArenaRefusal refusal = Core::ArenaRefusal::None;
    const auto offers = spreadEngine.Refresh("player:local", refusal);
    offered = offers.size();
    benchmark::DoNotOptimize(offers.data());
  }
  state.counters["offers"] = static_cast<double>(offered);
}
BENCHMARK(BM_ArenaRefresh)->Unit(benchmark::kMillisecond);

// What an acceptance costs beyond the battle: the resolver hands back a recorded replay at
// once, so the figure is the worker thread, the copies and the booking. Five rights a day: the
// clock moves a day (and a fresh offer is taken, untimed) after every fifth match.
void BM_ArenaAcceptBeyondResolve(benchmark::State& state) {
  static int64_t now = Now;
  static const Core::ArenaMatch recorded = [] {
    Core::ArenaMatch match;
    match.Attack = Arena::Testing::ArenaTeamOf("a");
    match.Defense = Arena::ArenaCombat::Holograms();
    Arena::ArenaCombat::Resolve(match);
    return match;
  }();
  Arena::ArenaAuthority engine([] { return now; }, nullptr,
                               [](Core::ArenaMatch& match) {
                                 match.Outcome = recorded.Outcome;
                                 match.Reason = recorded.Reason;
                                 match.Frames = recorded.Frames;
                               });
  const Core::ArenaProfile own = Arena::Testing::ArenaProfileOf("player:local");
  engine.Publish(&own);
  std::string offer;
  int64_t request = 0;
  for (auto _ : state) {
    if (request % 5 == 0) {
      state.PauseTiming();
      now += 86'400;
      // Stay inside one week, away from its closing minute.
      if (Arena::ArenaRules::WeekEnd(Arena::ArenaRules::Week(now)) - now < 2 * 86'400) now += 3 * 86'400;
      Core::ArenaRefusal refusal = Core::ArenaRefusal::None;
      offer = *engine.Refresh("player:local", refusal).front().Id;
      state.ResumeTiming();
    }
    const Core::ArenaReply reply = engine.Accept("player:local", offer, "r" + std::to_string(++request));
    benchmark::DoNotOptimize(reply.Match->Frames.data());
  }
  state.counters["frames"] = static_cast<double>(recorded.Frames.size());
}
BENCHMARK(BM_ArenaAcceptBeyondResolve)->Unit(benchmark::kMicrosecond)->Iterations(2'000);

}  // namespace
