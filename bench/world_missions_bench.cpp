// The mission block of the local world map's card on the phone's screen, over a new colony of
// the shipped data: its live update, which the HUD runs at every refresh, for a creature and a
// gathering node with a prepared fleet (goal: under 20 µs).
#include <benchmark/benchmark.h>

#include <string>

#include "core/save/fleet_save_data.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/world_gathering.h"
#include "hud_over_session.h"
#include "session/wiring/world_gathering_wiring.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/screens/world/legacy_world_map.h"
#include "ui/screens/world/world_missions.h"
#include "world_map/map_object.h"

namespace {

using namespace QuarnHalvane;

// 0: the nearest creature; 1: the first Metal node.
void BM_MissionBlockLiveUpdate(benchmark::State& state) {
  Bench::HudOverSession hud("world_missions");
  hud.session->Fleet()->Inventory.push_back({std::string("Unit_Guardian"), 1, 8});
  hud.session->Fleet()->Inventory.push_back({std::string("Unit_Hauler"), 1, 10});
  hud.hud->Context().Hooks().ShowWorldMap();
  hud.frames.Step(0.05);
  UI::LegacyWorldMap& map = hud.hud->Feature<UI::LegacyWorldMap>();
  if (!map.AtlasView()) return state.SkipWithError("the world sheet did not open");
  const bool gather = state.range(0) == 1;
  if (gather) {
    for (const World::AtlasEntry& node : Session::WorldGatheringOf(*hud.session)->Nodes())
      if (node.ResourceId == "Metal") {
        map.FocusWorld("resource", node.RuntimeId);
        break;
      }
  } else {
    map.FocusWorld("npc", hud.session->Hunts()->Search(1).front()->ObjectId());
  }
  if (!map.MapSelection()) return state.SkipWithError("no card is open");
  UI::WorldMissions& missions = hud.hud->Feature<UI::WorldMissions>();
  missions.PrepareWorldFleet(gather);
  map.RedrawWorldTarget();
  hud.frames.Step(0.05);
  for (auto _ : state) missions.UpdateWorldMission();
}
BENCHMARK(BM_MissionBlockLiveUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
