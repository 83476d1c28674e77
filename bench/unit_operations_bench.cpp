// The Civilian Shipyard's lanes sheet refreshing with every lane idle (the dock's check, its
// duration, stock and reason, and the cost row), and the robot page's state update with the
// capacity unchanged: each runs every quarter second while its sheet shows.
#include <benchmark/benchmark.h>

#include <functional>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "hud_over_session.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/units/unit_operations.h"

namespace {

using namespace QuarnHalvane;

Economy::BuildingInstance& Build(Session::GameSession& session, const char* id, int32_t level) {
  Economy::BuildingManager& buildings = *session.Buildings();
  const Core::BuildingDefinition* kind = session.Database()->GetBuilding(id);
  return buildings.Create(kind, *buildings.NextFixedSlot(kind), level, Core::ConstructionState::Idle);
}

void BM_CivilianShipyardIdleRefresh(benchmark::State& state) {
  const Engine::LogCapture quiet;
  Bench::HudOverSession game("unit_operations_bench");
  Economy::BuildingInstance& shipyard = Build(*game.session, "CivilianShipyard", 5);
  auto& operations = game.hud->Feature<UI::UnitOperations>();
  operations.OpenUnitOperations(&shipyard, 0);
  const std::function<void()> refresh = game.hud->Sheets().RefreshDetails();
  Engine::GameObject* sheet = game.hud->Sheets().Modal();
  Engine::GameObject* dock = sheet ? sheet->FindChild("ActionDock:CivilianShipyard:Civilian:Production") : nullptr;
  auto* duration = dock ? dock->FindChild("BuildingDuration")->GetComponent<Engine::UI::Text>() : nullptr;
  if (!refresh || !duration) {
    state.SkipWithError("no lanes sheet");
    return;
  }
  // The refresh must do the dock's work, not stop at a sheet it no longer owns.
  duration->SetText("");
  refresh();
  if (duration->GetText().empty()) {
    state.SkipWithError("the refresh did not reach the dock");
    return;
  }
  for (auto _ : state) refresh();
}
BENCHMARK(BM_CivilianShipyardIdleRefresh)->Unit(benchmark::kMicrosecond);

void BM_RobotPageStateUpdate(benchmark::State& state) {
  const Engine::LogCapture quiet;
  Bench::HudOverSession game("robot_page_bench");
  Economy::BuildingInstance& foundry = Build(*game.session, "RobotFoundry", 5);
  auto& operations = game.hud->Feature<UI::UnitOperations>();
  operations.OpenUnitOperations(&foundry, 0);
  UI::RobotProduction& robot = operations.Robot();
  const int64_t before = robot.StateUpdates();
  robot.RefreshOpenPage();
  if (robot.StateUpdates() != before + 1) {
    state.SkipWithError("no robot page");
    return;
  }
  for (auto _ : state) robot.RefreshOpenPage();
}
BENCHMARK(BM_RobotPageStateUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
