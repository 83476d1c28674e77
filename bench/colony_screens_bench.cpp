// One refresh of the defence sheet and of the shelter, each of which runs four times a second
// while its sheet is open. The defence sheet with all six structures (the command centre, the
// barrier and four towers), two of them damaged, quotes every repair and sets every card (the
// goal: under 50 µs); the shelter computes the protected reserve once and writes its four cards
// (under 30 µs). Over the HUD on a colony of the shipped game data.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "core/construction_state.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "defence/colony_defense_service.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "hud_over_session.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/colony/defense_screen.h"
#include "ui/screens/colony/service_sites.h"

namespace {

using namespace QuarnHalvane;

struct DefendedColony : Bench::HudOverSession {
  explicit DefendedColony(const char* name) : HudOverSession(name) {
    Economy::BuildingManager& buildings = *session->Buildings();
    std::vector<Core::BuildingSaveData> rows = buildings.ToSnapshot();
    rows[0].Level = 12;
    buildings.LoadFromSnapshot(rows);
    for (const char* id : {"VoidReactor", "DefenseControl", "VoidBarrier", "SentinelTower", "SentinelTower",
                           "SentinelTower", "SentinelTower", "MetalMine", "WaterFacility"}) {
      const Core::BuildingDefinition* kind = session->Database()->GetBuilding(id);
      buildings.Create(kind, *buildings.NextFixedSlot(kind), 4, Core::ConstructionState::Idle);
    }
    Defence::ColonyDefenseService& defense = *session->Defense();
    defense.SetCommandCentreHealth(defense.CommandCentreMaxHealth() / 2);
    defense.SetTowerHealth(2, defense.TowerMaxHealth(2) / 3);
  }
  std::function<void()> refresh;
};

void BM_DefenseRefresh(benchmark::State& state) {
  DefendedColony colony("defense_refresh");
  colony.hud->Feature<UI::DefenseScreen>().OpenDefense();
  colony.frames.Step(0.05);
  colony.refresh = colony.hud->Sheets().RefreshDetails();
  if (!colony.refresh) state.SkipWithError("the defence sheet should have a refresh");
  int cards = 0;
  if (Engine::UI::RectTransform* rows = colony.hud->Sheets().Content())
    for (size_t i = 0; i < rows->GetGameObject().ChildCount(); ++i)
      cards += rows->GetGameObject().Child(i)->Name().starts_with("DefenseStructure_") ? 1 : 0;
  if (cards != 6) state.SkipWithError("the defence sheet should show six structures");
  for (auto _ : state) colony.refresh();
}
BENCHMARK(BM_DefenseRefresh)->Unit(benchmark::kMicrosecond);

void BM_ShelterRefresh(benchmark::State& state) {
  DefendedColony colony("shelter_refresh");
  colony.hud->Feature<UI::ServiceSites>().OpenServiceSite("Shelter");
  colony.frames.Step(0.05);
  colony.refresh = colony.hud->Sheets().RefreshDetails();
  if (!colony.refresh) state.SkipWithError("the shelter should have a refresh");
  for (auto _ : state) colony.refresh();
}
BENCHMARK(BM_ShelterRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
