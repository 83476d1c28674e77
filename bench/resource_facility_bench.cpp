// One refresh of a mine's sheet, which runs four times a second while the sheet is open: the
// mine's check, the output, efficiency, storage and status texts, the cost row's cells and the
// dock (the goal: under 50 µs). Over the HUD on a colony of the shipped game data, for a powered
// Metal Mine at level 4 that can be raised.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "core/construction_state.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "hud_over_session.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/facility/resource_facility_screen.h"

namespace {

using namespace QuarnHalvane;

struct MineSheet : Bench::HudOverSession {
  MineSheet() : HudOverSession("resource_facility") {
    Economy::BuildingManager& buildings = *session->Buildings();
    std::vector<Core::BuildingSaveData> rows = buildings.ToSnapshot();
    rows[0].Level = 8;
    buildings.LoadFromSnapshot(rows);
    Economy::BuildingInstance* mine = nullptr;
    for (const char* id : {"VoidReactor", "MetalMine"}) {
      const Core::BuildingDefinition* kind = session->Database()->GetBuilding(id);
      mine = &buildings.Create(kind, *buildings.NextFixedSlot(kind), 4, Core::ConstructionState::Idle);
    }
    hud->Feature<UI::ResourceFacilityScreen>().OpenProductionBuilding(mine);
    frames.Step(0.05);
    refresh = hud->Sheets().RefreshDetails();
  }
  std::function<void()> refresh;
};

void BM_ResourceFacilityRefresh(benchmark::State& state) {
  MineSheet sheet;
  if (!sheet.refresh) state.SkipWithError("the mine's sheet should have a refresh");
  for (auto _ : state) sheet.refresh();
}
BENCHMARK(BM_ResourceFacilityRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
