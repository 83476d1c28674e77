#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/arena_authority.h"
#include "arena/arena_combat.h"
#include "arena/arena_profile_adapter.h"
#include "arena/arena_rules.h"
#include "arsenal/arsenal_service.h"
#include "bench_data_folder.h"
#include "captains/captain_growth.h"
#include "combat/squad_test_support.h"
#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "core/modifiers/production_modifier.h"
#include "core/save/arena_state.h"
#include "core/save/arsenal_save_data.h"
#include "core/save/captain_roster_save_data.h"
#include "economy/production/production_system.h"
#include "engine/io/assets.h"
#include "engine/json/json_record.h"
#include "session/game_session.h"
#include "session/session_arena_colony_port.h"
#include "testing/frame_driver.h"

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

// A new colony of the shipped data holding the eleven catalogue captains, well grown, and 15
// pieces: five gloves, five helmets and five chests, some of them worn.
struct ArenaColony {
  ArenaColony() : folder("arena") {
    auto loaded = Core::GameDatabaseLoader::Load(Engine::Assets::Root().string());
    database = std::move(loaded.Database);
    if (!database) return;
    session = Session::GameSession::Create(database, true, "arena");
    frames.Step(0.05);
    if (session->Captains() == nullptr || session->Arsenal() == nullptr) return;
    Core::CaptainRosterSaveData& roster = *session->Captains();
    roster.Owned.clear();
    const char* const ids[] = {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_P01", "CAP_P02",
                               "CAP_P03", "CAP_P04", "CAP_P05", "CAP_O01", "CAP_O02"};
    for (int i = 0; i < 11; ++i) {
      Core::CaptainSaveData captain;
      captain.CaptainId = ids[i];
      captain.Level = 40 + 10 * i;
      captain.Rank = 1 + i % 5;
      captain.ActiveAbilityLevels = {3, 0, 0};
      captain.PassiveAbilityLevels = {5, 4, 3};
      roster.Owned.push_back(captain);
    }
    roster.Weapons.Owned["CAP_O01"] = Combat::ExclusiveWeapon{"CAP_O01", 40, 3};
    const Core::EquipmentSlot slots[] = {Core::EquipmentSlot::Gloves, Core::EquipmentSlot::Helmet,
                                         Core::EquipmentSlot::Chest};
    for (int i = 0; i < 15; ++i) {
      std::optional<std::string> wearer;
      if (i < 5) wearer = ids[i];
      session->Arsenal()->Add(Core::EquipmentItem{"piece-" + std::to_string(i), Core::EquipmentSetFamily::IronFortress,
                                                  slots[i % 3], static_cast<Core::EquipmentRarity>(i % 3), 5 + 2 * i, 0,
                                                  false, wearer});
    }
    Economy::ModifierService& modifiers = session->ProductionSystem()->ModifierService();
    modifiers.Add(Core::ProductionModifier::Permanent("research:armor", 1.08f, Core::ModifierTarget::UnitDefense, "",
                                                      Core::ModifierOperation::Additive));
    modifiers.Add(Core::ProductionModifier::Permanent("research:assault", 1.1f, Core::ModifierTarget::UnitAttack, "",
                                                      Core::ModifierOperation::Additive));
    modifiers.Add(Core::ProductionModifier::Permanent("vip:ladder", 1.05f, Core::ModifierTarget::UnitHealth, "",
                                                      Core::ModifierOperation::Additive));
    port.emplace(*session);
    ok = true;
  }
  Bench::BenchDataFolder folder;
  Testing::FrameDriver frames;
  std::shared_ptr<const Core::GameDatabase> database;
  Session::GameSession* session = nullptr;
  std::optional<Session::SessionArenaColonyPort> port;
  bool ok = false;
};

// The strongest legal team over the eleven captains and 15 pieces, which the arena session
// works out at every save and page redraw (the goal: under 3 ms).
void BM_ArenaStrongestLegalPower(benchmark::State& state) {
  ArenaColony colony;
  if (!colony.ok) {
    state.SkipWithError("the shipped data did not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Arena::ArenaProfileAdapter::StrongestLegalPower(*colony.port, 10));
}
BENCHMARK(BM_ArenaStrongestLegalPower)->Unit(benchmark::kMillisecond);

// One team of five squads with its notes and fingerprint (the goal: under 150 µs).
void BM_ArenaBuildFiveSquads(benchmark::State& state) {
  ArenaColony colony;
  if (!colony.ok) {
    state.SkipWithError("the shipped data did not load");
    return;
  }
  const std::vector<std::optional<std::string>> formation{"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_O01"};
  for (auto _ : state) {
    Core::ArenaTeam team = Arena::ArenaProfileAdapter::Build(*colony.port, formation, 10);
    benchmark::DoNotOptimize(team.Fingerprint);
  }
}
BENCHMARK(BM_ArenaBuildFiveSquads)->Unit(benchmark::kMicrosecond);

}  // namespace
