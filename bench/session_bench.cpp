// The session's hot paths on a late-game colony: a cold start from its save to ready, one
// simulation tick, one save, and the protected reserve that the shelter asks four times a second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "colony_attacks/protected_reserve.h"
#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "core/game_reset_calendar.h"
#include "core/save/game_save_data.h"
#include "core/save/population_save_data.h"
#include "core/save/wallet_save_data.h"
#include "core/save/world_map_save_data.h"
#include "core/time_provider.h"
#include "core/world_map_definition.h"
#include "economy/buildings/building_manager.h"
#include "economy/population/population_service.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "late_game_colony.h"
#include "late_game_sections.h"
#include "session/file_save_storage.h"
#include "session/game_session.h"
#include "world_map/world_map.h"
#include "world_map/world_map_persistence.h"

namespace {

using namespace QuarnHalvane::Core;
using namespace QuarnHalvane::Session;

using QuarnBench::LateGameColony;
using QuarnBench::SavedAt;

// Owns what a session needs to start: a scratch data folder with one save, a runtime and the game
// database. The destructor body runs before the members are destroyed, so the folder is cleared
// and deleted while the runtime and the database still exist.
struct Fixture {
  // The process id in the folder name keeps two bench processes from writing over each other's
  // save. Fixtures within one process share the path, so only one may live at a time.
  explicit Fixture(bool roleSplit = false)
      : folder(std::filesystem::temp_directory_path() / ("quarn-session-bench-" + std::to_string(::getpid()))) {
    Engine::Log::SetEchoToStderr(false);
    std::filesystem::create_directories(folder);
    // The data folder is redirected before the save is written below and before a session starts.
    Engine::DataFolder::Set(folder);
    auto loaded = GameDatabaseLoader::Load(Engine::Assets::Root().string());
    database = std::move(loaded.Database);
    // Without a database no save is written, so the benchmarks test `database` before they call
    // Start.
    if (!database) return;
    FileSaveStorage(GameSession::SavesFolder)
        .Write("profile", LateGameColony(*database, roleSplit).ToJsonText(Engine::Json::Profile::Save));
  }
  ~Fixture() {
    Engine::DataFolder::Clear();
    std::filesystem::remove_all(folder);
  }
  // The profile name must match the one the constructor wrote, or the session would not start from
  // the late-game save.
  GameSession* Start() { return GameSession::Create(database, true, "profile"); }
  // The tick comes right after the destroy, so that teardown left to the runtime's next tick runs
  // here and not within the next session's start.
  void End(GameSession* session) {
    Engine::Object::Destroy(&session->GetGameObject());
    runtime.Tick();
  }

  std::filesystem::path folder;
  Engine::Runtime runtime{nullptr, 1};
  std::shared_ptr<const GameDatabase> database;
};

// Times only Start and the readiness check. Each iteration starts again from the save that the
// fixture wrote.
void BM_SessionColdStartToReady(benchmark::State& state) {
  Fixture fixture;
  if (!fixture.database) return state.SkipWithError("the game data did not load");
  for (auto _ : state) {
    GameSession* session = fixture.Start();
    if (!session->IsReady()) return state.SkipWithError("the session did not build");
    // Reading the counters and ending the session stay outside the measurement. The counters are
    // overwritten on each pass, so the report shows those of the last session.
    state.PauseTiming();
    state.counters["buildings"] = session->Buildings()->Count();
    // A session without a world, or without a restore result on the next line, reports 0.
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
  // The session's clock is moved by hand, so one iteration is one game second however fast the
  // loop runs.
  auto* time = dynamic_cast<FakeTimeProvider*>(session->TimeProvider());
  for (auto _ : state) {
    // This advance is timed together with the step.
    time->Advance(1);
    (session->*step)();
  }
  fixture.End(session);
}
BENCHMARK(BM_SessionEverySecond<&GameSession::SimulationTick>)
    ->Name("BM_SessionSimulationTick")
    ->Unit(benchmark::kMicrosecond);
// The same tick on a colony saved with `roleSplit` set; the flag travels through the fixture into
// LateGameColony.
BENCHMARK(BM_SessionEverySecond<&GameSession::SimulationTick, true>)
    ->Name("BM_SessionSimulationTickUnderRoleSplit")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionEverySecond<&GameSession::SaveNow>)->Name("BM_SessionSaveNow")->Unit(benchmark::kMillisecond);

// Goal: under 20 µs, so that the shelter's four reads a second cost nothing a player notices.
void BM_SessionProtectedReserve(benchmark::State& state) {
  Fixture fixture;
  if (!fixture.database) return state.SkipWithError("the game data did not load");
  GameSession* session = fixture.Start();
  if (!session->IsReady()) return state.SkipWithError("the session did not build");
  for (auto _ : state) {
    QuarnHalvane::ColonyAttacks::ProtectedReserve reserve = session->ProtectedReserve();
    benchmark::DoNotOptimize(reserve);
  }
  // Read once after the loop, so the report shows the size of the reserve without adding to the
  // time.
  state.counters["metal"] = session->ProtectedReserve().ProtectedAmount("Metal");
  fixture.End(session);
}
BENCHMARK(BM_SessionProtectedReserve)->Unit(benchmark::kMicrosecond);

}  // namespace
