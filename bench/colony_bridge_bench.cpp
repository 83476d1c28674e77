// The presentation bridge's building refresh over every scene building of the shipped ground
// view, with a colony of 60 buildings (the goal: under 50 µs), a few of them under work.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_data_folder.h"
#include "colony_scene/colony_ground_view.h"
#include "colony_scene/colony_presentation_bridge.h"
#include "colony_scene/colony_scene_layout.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database_loader.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/json/json_record.h"
#include "late_game_colony.h"
#include "session/file_save_storage.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"

namespace {

using namespace QuarnHalvane;

constexpr size_t ColonyBuildings = 60;

// A running session with its ground view, built in the constructor. Each early return leaves ok
// false, so the benchmark skips instead of timing a half-built scene.
struct Colony {
  Colony() : folder("bridge") {
    auto loaded = Core::GameDatabaseLoader::Load(Engine::Assets::Root().string());
    database = std::move(loaded.Database);
    if (!database) return;
    // The save has to be on disk before the session is created, since Create is given the same
    // name, "profile", to start from.
    QuarnHalvane::Session::FileSaveStorage(QuarnHalvane::Session::GameSession::SavesFolder)
        .Write("profile", QuarnBench::LateGameColony(*database, false).ToJsonText(Engine::Json::Profile::Save));
    session = QuarnHalvane::Session::GameSession::Create(database, true, "profile");
    frames.Step(0.05);
    Economy::BuildingManager* manager = session->Buildings();
    if (!manager) return;
    // Topped up with mines on spare cells, or trimmed, to the colony's size.
    const Core::BuildingDefinition* mine = database->GetBuilding("MetalMine");
    // The cells run along one row: a save with 57 buildings gets three mines, at X 40, 41 and 42.
    // Without a mine definition the loop ends at once and the size check at the end decides.
    for (int32_t i = 0; manager->GetAll().size() < ColonyBuildings && mine; ++i)
      manager->Create(mine, Core::GridCell{40 + i, 40}, 1, Core::ConstructionState::Idle);
    while (manager->GetAll().size() > ColonyBuildings) manager->Remove(manager->GetAll().back());
    const int64_t now = session->Clock()->Now();
    // Every twelfth building, so indices 0, 12, 24, 36 and 48: five of the 60. Each is a minute
    // into its work with an hour left, so none finishes during the run.
    for (size_t i = 0; i < manager->GetAll().size(); i += 12)
      manager->GetAll()[i]->RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 60, now + 3'600));
    const ColonyScene::ColonySceneLayoutResult layout = ColonyScene::ColonySceneLayoutLoader::Load(database.get());
    if (!layout.ok) return;
    ColonyScene::GroundPilotController* controller = ColonyScene::ColonyGroundView::Build(layout.layout);
    bridge = controller->GetGameObject().AddComponent<ColonyScene::ColonyPresentationBridge>();
    frames.Step(0.05);
    views = layout.layout.buildings.size();
    // Set last, after the frame that follows the bridge's creation, so it also covers a building
    // count that changed in that frame.
    ok = manager->GetAll().size() == ColonyBuildings;
  }
  // First member, so it is set up before the others and torn down after them.
  Bench::BenchDataFolder folder;
  QuarnHalvane::Testing::FrameDriver frames;
  std::shared_ptr<const Core::GameDatabase> database;
  // The session and the bridge are plain pointers that this struct does not free; both stay null
  // if the constructor returns early.
  QuarnHalvane::Session::GameSession* session = nullptr;
  ColonyScene::ColonyPresentationBridge* bridge = nullptr;
  size_t views = 0;
  bool ok = false;
};

void BM_RefreshBuildings(benchmark::State& state) {
  Colony colony;
  if (!colony.ok || !colony.bridge) {
    state.SkipWithError("no colony of 60 buildings or no ground view");
    return;
  }
  for (auto _ : state) colony.bridge->RefreshBuildings();
  state.counters["scene_buildings"] = static_cast<double>(colony.views);
  // Read after the loop, next to the number of scene buildings, so that a figure can be judged
  // against the size it was measured at.
  state.counters["colony_buildings"] = static_cast<double>(colony.session->Buildings()->GetAll().size());
}
BENCHMARK(BM_RefreshBuildings)->Unit(benchmark::kMicrosecond);

}  // namespace
