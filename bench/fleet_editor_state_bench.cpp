// The fleet-state fingerprint a fleet sheet takes at every paint: a march slot of ten unit lines,
// twenty reserve lines and eleven captains on the roster. Goal: under 20 µs.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_data_folder.h"
#include "core/game_database_loader.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "engine/io/assets.h"
#include "fleets/fleet_allocation_service.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/rules/fleet_editor_state_183.h"

namespace {

using namespace QuarnHalvane;

const char* const Captains[] = {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04", "CAP_P01", "CAP_P02",
                                "CAP_P03", "CAP_P04", "CAP_P05", "CAP_O01", "CAP_O02"};

void BM_FleetEditorState183(benchmark::State& state) {
  Bench::BenchDataFolder folder("fleet-state");
  Testing::FrameDriver frames;
  auto loaded = Core::GameDatabaseLoader::Load(Engine::Assets::Root().string());
  // Create below moves the database out of loaded, so the test for a missing one has to come
  // first.
  if (!loaded.Database) {
    state.SkipWithError("no game data");
    return;
  }
  Session::GameSession* session = Session::GameSession::Create(std::move(loaded.Database), true, "bench");
  frames.Step(0.05);
  Core::FleetSaveData& fleet = *session->Fleet();
  fleet.Inventory.clear();
  // Two units in ten tiers, 50 of each, make the twenty reserve lines.
  for (const char* unit : {"Unit_Raider", "Unit_Guardian"})
    for (int32_t tier = 1; tier <= 10; ++tier) fleet.Inventory.push_back({unit, tier, 50, 0, std::nullopt});
  Core::FleetSlotSaveData& slot = *session->Fleets()->Slot(0);
  // The slot is filled by hand and not through the allocation service, so the reserves above stay
  // at 50 although the slot holds five Raiders of each tier.
  slot.State = Core::FleetSlotState::Allocated;
  slot.Entries.clear();
  for (int32_t tier = 1; tier <= 10; ++tier) slot.Entries.push_back({"Unit_Raider", tier, 5, 0, std::nullopt});
  slot.AssignedCaptainId = "CAP_B01";
  Core::CaptainRosterSaveData& roster = *session->Captains();
  roster.Owned.clear();
  roster.ActiveRoster.clear();
  // Every id goes into both lists: Owned holds the captain and ActiveRoster names it. CAP_B01 is
  // also the one assigned to the slot above.
  for (const char* id : Captains) {
    Core::CaptainSaveData captain;
    captain.CaptainId = id;
    roster.Owned.push_back(captain);
    roster.ActiveRoster.push_back(id);
  }
  // Declared ahead of the context built on it, so it is destroyed after it.
  UI::HudProcessState processState;
  UI::HudContext context(processState);
  context.SetSession(session);
  for (auto _ : state) {
    // The string is made and freed inside the loop, so any allocation it needs counts in the time.
    std::string print = UI::FleetEditorState183(context, 0, false);
    benchmark::DoNotOptimize(print);
  }
}
BENCHMARK(BM_FleetEditorState183)->Unit(benchmark::kMicrosecond);

}  // namespace
