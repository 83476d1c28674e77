// The drawer's Status tab refreshing its builder slots with both builders busy, and the job
// speed-up sheet's refresh with two sections of held items, each as the HUD runs it four times a
// second (the goal for each: under 50 µs). Both read one list of busy jobs per refresh, and the
// slots search their item plan only when the plan key changes.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "core/construction_state.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/building_manager_jobs.h"
#include "engine/ui/rect_transform.h"
#include "hud_over_session.h"
#include "session/game_session.h"
#include "testing/fake_arena_remote_client.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/colony_speedup_road.h"

namespace {

using namespace QuarnHalvane;

// Two builders at work, a configured server holding items of both kinds a building job takes.
struct BusyColony : Bench::HudOverSession {
  BusyColony() : HudOverSession("speedup_screens") {
    client.configured = true;
    client.EditView().Items = {{"ConstructionSpeedup5Minutes", 4},
                               {"ConstructionSpeedup60Minutes", 1},
                               {"GeneralSpeedup15Minutes", 3},
                               {"GeneralSpeedup60Minutes", 2}};
    hud->SetRemote(&client);
    Economy::BuildingManager& buildings = *session->Buildings();
    buildings.SetSecondBuilderOwned(true);
    const int64_t now = session->Clock()->Now();
    const Core::BuildingDefinition* mine = session->Database()->GetBuilding("MetalMine");
    Economy::BuildingInstance& second =
        buildings.Create(mine, *buildings.NextFixedSlot(mine), 3, Core::ConstructionState::Idle);
    buildings.CommandCenterInstance()->RestoreState(Core::ConstructionState::Upgrading,
                                                    Core::Countdown(now - 60, now + 5'000));
    second.RestoreState(Core::ConstructionState::Upgrading, Core::Countdown(now - 60, now + 900));
    job = Economy::BuildingJobKey(*buildings.CommandCenterInstance());
    while (client.InFlight() > 0) client.AnswerNext();
    frames.Step(0.05);
  }
  Testing::FakeArenaRemoteClient client;
  std::string job;
};

void BuilderSlotsRefresh(benchmark::State& state) {
  BusyColony colony;
  UI::HudContext& context = colony.hud->Context();
  context.Sheets().OpenSheet("Status");
  std::vector<std::function<void()>> updates;
  context.HooksOf<UI::DrawerHooks>().DrawBuilderSlots(&context.Sheets().Content()->GetGameObject(), updates);
  if (updates.size() != 2) state.SkipWithError("both builders should have a slot");
  UI::ColonySpeedupRoad& road = colony.hud->Speedups();
  for (auto _ : state) {
    // The drawer runs its updates within the HUD's refresh, which shares one list of jobs.
    const UI::ColonySpeedupRoad::Pass pass(road);
    for (const std::function<void()>& update : updates) update();
  }
}
BENCHMARK(BuilderSlotsRefresh)->Unit(benchmark::kMicrosecond);

void JobSheetRefresh(benchmark::State& state) {
  BusyColony colony;
  UI::HudContext& context = colony.hud->Context();
  context.HooksOf<UI::DrawerHooks>().OpenJobSpeedups(colony.job, "Komuta Merkezi 1 → 2", {}, false);
  const std::function<void()> refresh = context.Sheets().RefreshDetails();
  if (!refresh) state.SkipWithError("the sheet should have a refresh");
  for (auto _ : state) refresh();
}
BENCHMARK(JobSheetRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
