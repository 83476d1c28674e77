// The level plates over the shipped ground view's 22 buildings in a late-game colony, kept clear
// of the HUD's shortcut columns: the late frame that only places the plates (the goal: under
// 25 µs), and one that also refreshes their content, as every quarter second does (under 250 µs).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_data_folder.h"
#include "colony_scene/colony_ground_view.h"
#include "colony_scene/colony_presentation_bridge.h"
#include "colony_scene/colony_scene_layout.h"
#include "colony_scene/ground_pilot_controller.h"
#include "core/game_database_loader.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/math/math_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "late_game_colony.h"
#include "session/file_save_storage.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "ui/colony_plates/colony_building_levels.h"

namespace {

using namespace QuarnHalvane;

struct Colony {
  Colony() : folder("plates") {
    Engine::Log::SetEchoToStderr(false);
    Engine::UI::Canvas::SetScreenSize({390, 844});
    auto loaded = Core::GameDatabaseLoader::Load(Engine::Assets::Root().string());
    database = std::move(loaded.Database);
    if (!database) return;
    QuarnHalvane::Session::FileSaveStorage(QuarnHalvane::Session::GameSession::SavesFolder)
        .Write("profile", QuarnBench::LateGameColony(*database, false).ToJsonText(Engine::Json::Profile::Save));
    session = QuarnHalvane::Session::GameSession::Create(database, true, "profile");
    frames.Step(0.05);
    const ColonyScene::ColonySceneLayoutResult layout = ColonyScene::ColonySceneLayoutLoader::Load(database.get());
    if (!layout.ok || !session->Buildings()) return;
    controller = ColonyScene::ColonyGroundView::Build(layout.layout);
    auto* bridge = controller->GetGameObject().AddComponent<ColonyScene::ColonyPresentationBridge>();
    bridge->GetHooks().EnsureLevelPlates = [this](Engine::GameObject& object) {
      levels = object.AddComponent<UI::ColonyBuildingLevels>();
      // Where the HUD's shortcut columns and floating row, and the guide's card, stand on a
      // 390 × 844 screen.
      levels->SetReservedAreas([](std::vector<Engine::Rect>& areas) {
        areas.push_back(Engine::Rect::MinMaxRect(2, 475, 52, 684));
        areas.push_back(Engine::Rect::MinMaxRect(323, 397, 386, 684));
        areas.push_back(Engine::Rect::MinMaxRect(255, 717, 387, 757));
        areas.push_back(Engine::Rect::MinMaxRect(8, 128, 382, 284));
      });
    };
    frames.StepFrames(3, 0.05);
    ok = levels && levels->Plates().size() == layout.layout.buildings.size();
  }
  Bench::BenchDataFolder folder;
  QuarnHalvane::Testing::FrameDriver frames;
  std::shared_ptr<const Core::GameDatabase> database;
  QuarnHalvane::Session::GameSession* session = nullptr;
  ColonyScene::GroundPilotController* controller = nullptr;
  UI::ColonyBuildingLevels* levels = nullptr;
  bool ok = false;
};

void Run(benchmark::State& state, double step) {
  Colony colony;
  if (!colony.ok) {
    state.SkipWithError("no ground view with its plates");
    return;
  }
  double now = 10'000;
  int frame = 0;
  for (auto _ : state) {
    // A small pan every frame, as a finger makes, so that every plate is projected afresh.
    colony.controller->FocusOn({(++frame & 1) ? 0.25f : 0.0f, 0, 0});
    colony.levels->Arrange(now += step);
  }
  int shown = 0;
  for (const UI::ColonyBuildingLevels::BuildingPlates& plates : colony.levels->Plates())
    for (const Engine::UI::RectTransform* plate : {plates.level, plates.name, plates.ready})
      shown += plate && plate->GetGameObject().ActiveSelf() ? 1 : 0;
  state.counters["buildings"] = static_cast<double>(colony.levels->Plates().size());
  state.counters["plates_shown"] = shown;
}

void BM_PlatesLateFrame(benchmark::State& state) { Run(state, 0.001); }
BENCHMARK(BM_PlatesLateFrame)->Unit(benchmark::kMicrosecond);

void BM_PlatesLateFrameWithRefresh(benchmark::State& state) { Run(state, 0.25); }
BENCHMARK(BM_PlatesLateFrameWithRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
