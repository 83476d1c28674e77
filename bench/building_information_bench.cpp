// One live refresh of the building information sheet, which runs four times a second while the
// sheet is open: the building found by id, its shape stamp compared and the live output line
// written (the goal: under 20 µs). Over the HUD on a colony of the shipped game data, for a mine
// with three production areas lit by a reactor.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/construction_state.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "economy/building_instance.h"
#include "economy/building_manager.h"
#include "economy/sub_unit_instance.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/log/log.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/shipped_game_data.h"
#include "ui/hud/building_information.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hud_process_state.h"
#include "ui/hud/hud_sheet_host.h"

namespace {

using namespace QuarnHalvane;

struct Sheet {
  Sheet() {
    Engine::Log::SetEchoToStderr(false);
    folder = std::filesystem::temp_directory_path() / ("quarn_info_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Engine::DataFolder::Set(folder);
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    Engine::UI::Canvas::SetScreenSize({390, 844});
    session = Core::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = UI::ColonyHud::Create(state);
    frames.Step(0.05);
    Economy::BuildingManager& buildings = *session->Buildings();
    std::vector<Core::BuildingSaveData> rows = buildings.ToSnapshot();
    rows[0].Level = 8;
    buildings.LoadFromSnapshot(rows);
    const Core::BuildingDefinition* reactor = session->Database()->GetBuilding("VoidReactor");
    buildings.Create(reactor, *buildings.NextFixedSlot(reactor), 6, Core::ConstructionState::Idle);
    const Core::BuildingDefinition* mine = session->Database()->GetBuilding("MetalMine");
    Economy::BuildingInstance& building =
        buildings.Create(mine, *buildings.NextFixedSlot(mine), 6, Core::ConstructionState::Idle);
    for (int32_t level : {4, 3, 2}) building.AddSubUnit().RestoreLevel(level);
    hud->Information().OpenBuildingInfo(&building);
    frames.Step(0.05);
    refresh = hud->Sheets().RefreshDetails();
  }
  ~Sheet() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  Testing::FrameDriver frames;
  UI::HudProcessState state;
  Core::GameSession* session = nullptr;
  UI::ColonyHud* hud = nullptr;
  std::function<void()> refresh;
};

void BM_BuildingInformationRefresh(benchmark::State& state) {
  Sheet sheet;
  if (!sheet.refresh) state.SkipWithError("the information sheet should have a refresh");
  // A refresh that found no open sheet would time nothing: the live line must be written.
  Engine::UI::Text* line = nullptr;
  if (Engine::UI::RectTransform* rows = sheet.hud->Sheets().Content())
    if (rows->GetGameObject().ChildCount() > 0) line = rows->GetGameObject().Child(0)->GetComponent<Engine::UI::Text>();
  if (!line) state.SkipWithError("the information sheet should open with its live line");
  if (line) line->SetText("");
  if (sheet.refresh) sheet.refresh();
  if (line && line->GetText().find("/h") == std::string::npos)
    state.SkipWithError("the live refresh should write the mine's output");
  for (auto _ : state) sheet.refresh();
}
BENCHMARK(BM_BuildingInformationRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
