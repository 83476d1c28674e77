// The session's hot paths on a late-game colony: a cold start from its save to ready, one
// simulation tick and one save.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "core/game_reset_calendar.h"
#include "core/save/population_save_data.h"
#include "core/save/wallet_save_data.h"
#include "core/save/world_map_save_data.h"
#include "core/world_map_definition.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"
#include "core/save/game_save_data.h"
#include "core/time_provider.h"
#include "economy/building_manager.h"
#include "economy/population_service.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "late_game_sections.h"
#include "session/file_save_storage.h"
#include "session/game_session.h"

namespace {

using namespace QuarnHalvane::Core;

constexpr int64_t SavedAt = 1'767'000'000;

// Every authored slot of every kind built far up, every sub-unit slot filled, a stocked
// inventory, a handful of timed boosts and the bulky raw sections of a long game; people still
// growing, flux regenerating and a Velix balance. With `roleSplit` the population's split is in
// force and publishes its three bonuses, which production then reads in every window.
GameSaveData LateGameColony(const GameDatabase& database, bool roleSplit) {
  GameSaveData data;
  data.ResourceModelVersion = GameSaveData::CurrentResourceModelVersion;
  data.SchemaVersion = GameSaveData::CurrentSchemaVersion;
  data.LastProductionTimestamp = SavedAt;
  data.LastSeenTimestamp = SavedAt;
  for (const auto* resource : database.Resources()) data.Resources.Amounts[resource->id] = 4'000;
  int next = 0;
  for (const BuildingDefinition* kind : database.Buildings()) {
    for (const GridCell& slot : kind->FixedSlots()) {
      BuildingSaveData row;
      row.UniqueId = "late-" + std::to_string(next++);
      row.DefinitionId = kind->id;
      row.Level = std::min(kind->MaxLevel(), 20);
      row.SlotPosition = slot;
      std::vector<SubUnitSaveData> areas;
      if (kind->usesSubUnits)
        for (int32_t i = 0; i < kind->GetMaxSubUnits(row.Level); ++i)
          areas.push_back(SubUnitSaveData{i, std::min(static_cast<int32_t>(kind->subUnitLevels.size()), 15),
                                          ConstructionState::Idle, 0, 0});
      row.SetSubUnits(std::move(areas));
      data.Buildings.push_back(std::move(row));
    }
  }
  for (int i = 0; i < 12; ++i) {
    ProductionModifierSaveData boost;
    boost.SourceId = "boost:" + std::to_string(i);
    boost.Multiplier = 0.05f;
    boost.StartTimestamp = SavedAt - 600;
    boost.EndTimestamp = SavedAt + 3'600 * (i + 1);
    data.Modifiers.push_back(boost);
  }
  QuarnBench::AddLateGameSections(data);
  data.Population.Population = 1'500;
  data.Population.LastSettledTimestamp = SavedAt;
  data.Population.RoleAllocation.Draft = PopulationShares{40, 30, 30, 0, 0};
  if (roleSplit) {
    data.Population.RoleAllocation.Active = data.Population.RoleAllocation.Draft;
    data.Population.RoleAllocation.Confirmed = true;
    data.Population.RoleAllocation.ReadyAt = SavedAt;
  }
  data.Flux = FluxSaveData{300, SavedAt - 100, 1, GameResetCalendar::Day(SavedAt)};
  data.Diamond = DiamondSaveData{12'345};
  // A colony of the atlas world with a few hundred claims and creatures still respawning, so the
  // cold start builds the atlas map and restores onto it.
  WorldMapSaveData world;
  world.Seed = database.WorldMap() ? database.WorldMap()->Seed() : 0;
  world.AlgorithmVersion = 3;
  world.PlayerColonyPacked = 0;
  for (int32_t id = 0; id < 300; ++id)
    world.Ownership.push_back(MapOwnershipSaveData{id, "settlement:" + std::to_string(id % 7), -1, -1});
  for (int32_t id = 3568; id < 3768; ++id) world.CreatureSlots.push_back(CreatureSlotStateSaveData{id, SavedAt + 900});
  data.WorldMap = Engine::Json::ToJson(world, Engine::Json::Profile::Save);
  return data;
}

struct Fixture {
  explicit Fixture(bool roleSplit = false)
      : folder(std::filesystem::temp_directory_path() / ("quarn-session-bench-" + std::to_string(::getpid()))) {
    Engine::Log::SetEchoToStderr(false);
    std::filesystem::create_directories(folder);
    Engine::DataFolder::Set(folder);
    auto loaded = GameDatabaseLoader::Load(Engine::Assets::Root().string());
    database = std::move(loaded.Database);
    if (!database) return;
    FileSaveStorage(GameSession::SavesFolder)
        .Write("profile", LateGameColony(*database, roleSplit).ToJsonText(Engine::Json::Profile::Save));
  }
  ~Fixture() {
    Engine::DataFolder::Clear();
    std::filesystem::remove_all(folder);
  }
  GameSession* Start() { return GameSession::Create(database, true, "profile"); }
  void End(GameSession* session) {
    Engine::Object::Destroy(&session->GetGameObject());
    runtime.Tick();
  }

  std::filesystem::path folder;
  Engine::Runtime runtime{nullptr, 1};
  std::shared_ptr<const GameDatabase> database;
};

void BM_SessionColdStartToReady(benchmark::State& state) {
  Fixture fixture;
  if (!fixture.database) return state.SkipWithError("the game data did not load");
  for (auto _ : state) {
    GameSession* session = fixture.Start();
    if (!session->IsReady()) return state.SkipWithError("the session did not build");
    state.PauseTiming();
    state.counters["buildings"] = session->Buildings()->Count();
    state.counters["worldRules"] = session->World() ? session->World()->AlgorithmVersion() : 0;
    state.counters["claims"] = session->WorldRestore() ? session->WorldRestore()->OwnersRestored : 0;
    state.counters["population"] = session->PopulationService()->CurrentPopulation();
    fixture.End(session);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SessionColdStartToReady)->Unit(benchmark::kMillisecond);

// One second of the colony's life, then `step` of the running session.
template <void (GameSession::*step)(), bool roleSplit = false>
void BM_SessionEverySecond(benchmark::State& state) {
  Fixture fixture(roleSplit);
  if (!fixture.database) return state.SkipWithError("the game data did not load");
  GameSession* session = fixture.Start();
  auto* time = dynamic_cast<FakeTimeProvider*>(session->TimeProvider());
  for (auto _ : state) {
    time->Advance(1);
    (session->*step)();
  }
  fixture.End(session);
}
BENCHMARK(BM_SessionEverySecond<&GameSession::SimulationTick>)
    ->Name("BM_SessionSimulationTick")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionEverySecond<&GameSession::SimulationTick, true>)
    ->Name("BM_SessionSimulationTickUnderRoleSplit")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionEverySecond<&GameSession::SaveNow>)->Name("BM_SessionSaveNow")->Unit(benchmark::kMillisecond);

}  // namespace
