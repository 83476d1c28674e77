#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "arena/arena_authority.h"
#include "arena/arena_combat.h"
#include "arena/arena_profile_adapter.h"
#include "arena/arena_rules.h"
#include "arena/arena_session.h"
#include "arsenal/arsenal_service.h"
#include "bench_data_folder.h"
#include "captains/captain_growth.h"
#include "combat/squad_test_support.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "core/modifiers/production_modifier.h"
#include "core/save/arena_state.h"
#include "core/save/arsenal_save_data.h"
#include "core/save/captain_roster_save_data.h"
#include "economy/production/production_system.h"
#include "engine/io/assets.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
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

// A year of arena play on top of that colony, as its save holds it: five ranked matches and three
// practices a day, the last 30 days' matches in full (the last 7 with their replay frames), a
// settled week with a standing every week, the weekly and daily rewards delivered, and a reward
// store that took all of it. The session is reloaded from that save.
struct ArenaYear {
  static constexpr int64_t Days = 365;

  ArenaYear() {
    if (!colony.ok) return;
    Session::GameSession* first = colony.session;
    const int64_t now = first->Clock()->Now();
    const int64_t today = Arena::ArenaRules::Day(now);
    Core::ArenaMatch resolved = NewMatch();
    Arena::ArenaCombat::Resolve(resolved);

    Core::ArenaLocalSave section;
    section.Attack = {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_O01"};
    section.Defense = section.Attack;
    section.HasRegisteredTeam = true;
    Core::ArenaState& engine = section.Authority;
    Core::ArenaRewardSave& rewards = section.Rewards;
    int64_t sequence = 0;
    for (int64_t day = today - Days + 1; day <= today; ++day) {
      const int64_t at = day * 86'400 + 3'600;
      for (int match = 0; match < 8; ++match) {
        const bool practice = match >= 5;
        Core::ArenaMatch played = resolved;
        played.Id = "match-" + std::to_string(++sequence);
        played.RequestId = "r-" + std::to_string(sequence);
        played.Sequence = sequence;
        played.AcceptedAt = at + match * 60;
        played.AcceptedDay = day;
        played.Week = Arena::ArenaRules::Week(at);
        played.Practice = practice;
        played.EventCode = practice ? "ArenaPracticeCompleted" : "ArenaRankedCompleted";
        const std::string key = Core::ArenaRequestKey("player:local", *played.RequestId);
        if (day > today - 7) {
          engine.Matches[key] = played;
        } else if (day > today - 30) {
          played.Frames.clear();
          engine.Matches[key] = played;
        }
        played.Frames.clear();
        played.Attack.reset();
        played.Defense.reset();
        engine.Receipts[key] = played;
        if (!practice && day > today - Arena::ArenaRewardReceiver::ParticipationDaysKept)
          rewards.Participation[*played.Id] = day;
      }
      const std::string daily = "player:local:daily:" + std::to_string(day) + ":GeneralSpeedup5Minutes";
      engine.Deliveries.push_back({daily, "player:local", "GeneralSpeedup5Minutes", 1, true, 0});
      rewards.Deliveries.Insert(daily);
    }
    for (int64_t week = Arena::ArenaRules::Week(now) - 52; week < Arena::ArenaRules::Week(now); ++week) {
      engine.History[week] = {Core::ArenaStanding{"player:local", 1, 1'400, 30, 500}};
      for (const char* item : {"GeneralSpeedup10Minutes", "FluxTube10"}) {
        const std::string id = "player:local:weekly:" + std::to_string(week) + ":" + item;
        engine.Deliveries.push_back({id, "player:local", item, 2, true, 0});
        rewards.Deliveries.Insert(id);
      }
      rewards.Notices.Insert("arena-week:" + std::to_string(week));
    }
    for (int64_t i = 0; i < static_cast<int64_t>(Arena::ArenaRewardReceiver::UsesKept); ++i)
      rewards.Uses["use-" + std::to_string(i)] = R"(["GeneralSpeedup5Minutes","building:x:2:1"])";
    rewards.Items = {{"GeneralSpeedup5Minutes", 40}, {"GeneralSpeedup10Minutes", 12}, {"FluxTube10", 6}};
    engine.LastClock = now;
    engine.Week = Arena::ArenaRules::Week(now);
    engine.Sequence = sequence;

    first->SaveNow();
    const std::filesystem::path file = colony.folder.path / Session::GameSession::SavesFolder / "arena.json";
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    Engine::Json::Value document = Engine::Json::Parse(text.str()).Value;
    document.AsObject().Set("Arena", section.WriteJson(Engine::Json::Profile::Save));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << Engine::Json::WriteIndented(document);
    session = Session::GameSession::Create(colony.database, true, "arena");
    colony.frames.Step(0.05);
    arena = session->Arena();
    ok = arena != nullptr && arena->Authority().Capture().Receipts.size() == static_cast<std::size_t>(sequence);
    // The first reception of the loaded year is the restore's; the benchmarks measure the next.
    if (ok) arena->Capture();
  }

  ArenaColony colony;
  Session::GameSession* session = nullptr;
  Arena::ArenaSession* arena = nullptr;
  bool ok = false;
};

// The profile republished from the two formations, as every save and arena page does (the goal:
// under 5 ms).
void BM_ArenaSessionSynchronize(benchmark::State& state) {
  ArenaYear year;
  if (!year.ok) {
    state.SkipWithError("the year of arena play did not load");
    return;
  }
  for (auto _ : state) year.arena->Synchronize();
}
BENCHMARK(BM_ArenaSessionSynchronize)->Unit(benchmark::kMillisecond);

// Deliveries, participation, weekly mails and quest facts taken from the engine when nothing is
// new, as after every practice and at every save (the goal: under 1 ms).
void BM_ArenaSessionReceiveRewards(benchmark::State& state) {
  ArenaYear year;
  if (!year.ok) {
    state.SkipWithError("the year of arena play did not load");
    return;
  }
  for (auto _ : state) year.arena->ReceiveRewards();
}
BENCHMARK(BM_ArenaSessionReceiveRewards)->Unit(benchmark::kMicrosecond);

// The section brought up to date for the save: synchronised, rewards received, full matches past
// their keeping slimmed, the engine captured (the goal: under 3 ms).
void BM_ArenaSessionCapture(benchmark::State& state) {
  ArenaYear year;
  if (!year.ok) {
    state.SkipWithError("the year of arena play did not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(year.arena->Capture().Authority.Receipts.size());
}
BENCHMARK(BM_ArenaSessionCapture)->Unit(benchmark::kMillisecond);

}  // namespace
