// One refresh of a building sheet's action dock, which runs four times a second while the sheet
// is open: the building's check, the caption, duration and reason texts, the cost row's cells and
// the dock state (the goal: under 40 µs). Over the HUD on a colony of the shipped game data, for
// an upgrade the colony can pay and for one it cannot (whose reason has more to say).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "core/construction_state.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "hud_over_session.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/building/building_routing.h"
#include "ui/screens/building/construction_screen.h"

namespace {

using namespace QuarnHalvane;

struct Sheet : Bench::HudOverSession {
  explicit Sheet(bool afford) : HudOverSession("facility") {
    Economy::BuildingManager& buildings = *session->Buildings();
    std::vector<Core::BuildingSaveData> rows = buildings.ToSnapshot();
    rows[0].Level = 8;
    buildings.LoadFromSnapshot(rows);
    const Core::BuildingDefinition* reactor = session->Database()->GetBuilding("VoidReactor");
    Economy::BuildingInstance& building =
        buildings.Create(reactor, *buildings.NextFixedSlot(reactor), 6, Core::ConstructionState::Idle);
    Economy::ResourceInventory& inventory = *session->Inventory();
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
      const Core::ResourceDefinition* resource = session->Database()->GetResource(id);
      inventory.TrySpend(std::vector<Core::ResourceAmount>{{resource, inventory.Get(resource)}});
      inventory.Add(resource, afford ? 2'000 : 5);
    }
    hud->Feature<UI::BuildingRouting>().ShowBuilding(&building);
    frames.Step(0.05);
    refresh = hud->Sheets().RefreshDetails();
  }
  std::function<void()> refresh;
};

void Refresh(benchmark::State& state, bool afford) {
  Sheet sheet(afford);
  if (!sheet.refresh) state.SkipWithError("the building sheet should have a refresh");
  for (auto _ : state) sheet.refresh();
}

void BM_FacilityActionRefresh(benchmark::State& state) { Refresh(state, true); }
BENCHMARK(BM_FacilityActionRefresh)->Unit(benchmark::kMicrosecond);

void BM_FacilityActionRefreshShort(benchmark::State& state) { Refresh(state, false); }
BENCHMARK(BM_FacilityActionRefreshShort)->Unit(benchmark::kMicrosecond);

}  // namespace
