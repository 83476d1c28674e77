// One live refresh of the building information sheet, which runs four times a second while the
// sheet is open: the building found by id, its shape stamp compared and the live output line
// written (the goal: under 20 µs). Over the HUD on a colony of the shipped game data, for a mine
// with three production areas lit by a reactor.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "core/construction_state.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/sub_unit_instance.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hud_over_session.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/building/building_information.h"

namespace {

using namespace QuarnHalvane;

struct Sheet : Bench::HudOverSession {
  Sheet() : HudOverSession("info") {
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
    hud->Feature<UI::BuildingInformation>().OpenBuildingInfo(&building);
    frames.Step(0.05);
    refresh = hud->Sheets().RefreshDetails();
  }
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
