#include <benchmark/benchmark.h>

#include <string>

#include "arena/arena_authority.h"
#include "arena/arena_combat.h"
#include "arena/arena_rules.h"
#include "combat/squad_test_support.h"
#include "core/save/arena_state.h"
#include "engine/json/json_record.h"

namespace {

using namespace QuarnHalvane;

// Two full arena teams of skilled captains, 12 robots a squad, as the arena fields them.
Core::ArenaTeam TeamOf(const char* const (&captains)[5], int level) {
  Core::ArenaTeam team;
  team.Groups = Combat::Squads::Testing::FiveArenaSquads(captains, level);
  for (auto& squad : team.Groups) squad.SimulationUnits = Arena::ArenaRules::Robots;
  team.Power = Arena::ArenaCombat::Power(team);
  return team;
}

Core::ArenaMatch NewMatch() {
  Core::ArenaMatch match;
  match.AttackerId = "player:local";
  match.DefenderId = "rival";
  match.Attack = TeamOf(Combat::Squads::Testing::ArenaPlayerCaptains, 40);
  match.Defense = TeamOf(Combat::Squads::Testing::ArenaEnemyCaptains, 42);
  return match;
}

// One match resolved with its replay frames; the engine waits at most 5 s for it.
void BM_ArenaResolve(benchmark::State& state) {
  const Core::ArenaMatch fresh = NewMatch();
  std::size_t frames = 0;
  for (auto _ : state) {
    Core::ArenaMatch match = fresh;
    Arena::ArenaCombat::Resolve(match);
    frames += match.Frames.size();
    benchmark::DoNotOptimize(match.Frames.data());
  }
  state.counters["frames/match"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ArenaResolve)->Unit(benchmark::kMicrosecond);

// An engine state holding 50 resolved matches with their frames and teams.
const Core::ArenaState& FiftyMatches() {
  static const Core::ArenaState state = [] {
    Core::ArenaState built;
    Core::ArenaMatch resolved = NewMatch();
    Arena::ArenaCombat::Resolve(resolved);
    for (int i = 0; i < 50; ++i) {
      Core::ArenaMatch match = resolved;
      match.Id = "match-" + std::to_string(i);
      match.Sequence = i + 1;
      const std::string key = Core::ArenaRequestKey("player:local", "r" + std::to_string(i));
      Core::ArenaMatch slim = match;
      slim.Attack.reset();
      slim.Defense.reset();
      slim.Frames.clear();
      built.Receipts[key] = slim;
      built.Matches[key] = std::move(match);
    }
    built.Accounts["player:local"].Points = 1100;
    return built;
  }();
  return state;
}

void BM_ArenaStateValueCopy(benchmark::State& state) {
  const Core::ArenaState& source = FiftyMatches();
  for (auto _ : state) {
    Core::ArenaState copy = Arena::ArenaAuthority::Copy(source);
    benchmark::DoNotOptimize(copy.Matches.size());
  }
}
BENCHMARK(BM_ArenaStateValueCopy)->Unit(benchmark::kMicrosecond);

// The copy as a round trip through the JSON text, for comparison.
void BM_ArenaStateJsonRoundTrip(benchmark::State& state) {
  const Core::ArenaState& source = FiftyMatches();
  for (auto _ : state) {
    Core::ArenaState copy;
    Engine::Json::FromJsonText(Engine::Json::ToJsonText(source, Engine::Json::Profile::Server), copy);
    benchmark::DoNotOptimize(copy.Matches.size());
  }
}
BENCHMARK(BM_ArenaStateJsonRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
