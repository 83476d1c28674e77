// One paint of the dispatch preparation sheet with ten unit rows, as every change and every live
// refresh of the embedding screen runs it. Goal: under 100 µs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "fleets/fleet_allocation_service.h"
#include "hud_over_session.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/screens/world/dispatch_preparation.h"
#include "ui/screens/world/dispatch_selection.h"

namespace {

using namespace QuarnHalvane;

void BM_DispatchPreparationPaint(benchmark::State& state) {
  Bench::HudOverSession run("dispatch-preparation");
  // SkipWithError only marks the run as failed and doesn't leave the function, so the return is
  // what keeps the lines below from using a missing HUD or fleet service.
  if (!run.hud || !run.session->Fleets()) {
    state.SkipWithError("no HUD");
    return;
  }
  Core::FleetSaveData& fleet = *run.session->Fleet();
  // Emptied first so that the ten tiers of one unit are the only stock, which gives the ten rows
  // checked below.
  fleet.Inventory.clear();
  for (int32_t tier = 1; tier <= 10; ++tier) fleet.Inventory.push_back({"Unit_Raider", tier, 50, 0, std::nullopt});
  Core::CaptainRosterSaveData& roster = *run.session->Captains();
  roster.Owned.clear();
  roster.ActiveRoster.clear();
  // Each captain is entered under the same id in both the owned list and the active roster; the
  // first of them is chosen for the measured paints.
  for (const char* id : {"CAP_B01", "CAP_B02", "CAP_B03"}) {
    Core::CaptainSaveData captain;
    captain.CaptainId = id;
    roster.Owned.push_back(captain);
    roster.ActiveRoster.push_back(id);
  }
  run.hud->Sheets().OpenSheet("Dispatch");
  const std::shared_ptr<UI::DispatchSelection> choice = UI::DispatchPreparation::DrawDispatchPreparation184(
      run.hud->Context(), "Linked", false, [](const Core::FleetSlotSaveData&) { return true; },
      [](const Core::FleetSlotSaveData& slot) { return std::to_string(slot.Entries.size()); }, nullptr);
  run.frames.Step(0.05);
  // The null test comes first, so Rows() is never called on an absent draft. Fewer rows would make
  // the paint look cheaper than the case being measured.
  if (!choice->Draft || choice->Draft->Rows().size() != 10) {
    state.SkipWithError("the sheet did not draw ten rows");
    return;
  }
  // Set once before the loop, so every measured refresh runs with a captain chosen.
  choice->CaptainId = "CAP_B01";
  for (auto _ : state) choice->Refresh();
}
BENCHMARK(BM_DispatchPreparationPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
