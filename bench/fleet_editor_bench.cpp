// The fleet editor drawn again at its scroll, as every change and every outside change runs it,
// with ten unit rows and eleven captains. Goal: under 3 ms. And the duty roster's fingerprint
// over eleven captains, which every live refresh of the roster takes. Goal: under 10 µs.
#include <benchmark/benchmark.h>

#include <string>

#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "engine/ui/rect_transform.h"
#include "hud_over_session.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/screens/fleets/duty_roster.h"
#include "ui/screens/fleets/fleet_editor.h"

namespace {

using namespace QuarnHalvane;

void Colony(Bench::HudOverSession& run) {
  Core::FleetSaveData& fleet = *run.session->Fleet();
  fleet.Inventory.clear();
  for (int32_t tier = 1; tier <= 10; ++tier) fleet.Inventory.push_back({"Unit_Raider", tier, 50, 0, std::nullopt});
  Core::CaptainRosterSaveData& roster = *run.session->Captains();
  roster.Owned.clear();
  roster.ActiveRoster.clear();
  for (int i = 1; i <= 11; ++i) {
    Core::CaptainSaveData captain;
    captain.CaptainId = std::string(i < 10 ? "CAP_B0" : "CAP_B") + std::to_string(i);
    captain.Level = 1;
    roster.Owned.push_back(captain);
    if (i <= 5) roster.ActiveRoster.push_back(*captain.CaptainId);
  }
}

void BM_FleetEditorRedraw(benchmark::State& state) {
  Bench::HudOverSession run("fleet-editor");
  if (!run.hud || !run.session->Fleets()) {
    state.SkipWithError("no HUD");
    return;
  }
  Colony(run);
  run.hud->Context().HooksOf<UI::HubHooks>().OpenFleetEditor(0, false, std::string(), {});
  run.frames.Step(0.05);
  UI::HudSheetHost& sheets = run.hud->Sheets();
  if (!sheets.Scope() || !sheets.Content() || sheets.Content()->GetGameObject().ChildCount() < 10) {
    state.SkipWithError("the editor did not draw its rows");
    return;
  }
  sheets.Content()->SetAnchoredPosition({0, 400});
  UI::FleetEditor& editor = run.hud->Feature<UI::FleetEditor>();
  for (auto _ : state) {
    editor.RefreshFleetEditor183(0, false, std::string(), {}, sheets.Scope()->Ticket());
    state.PauseTiming();
    // The sheets let go of are freed at the frame's end.
    run.frames.Step(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FleetEditorRedraw)->Unit(benchmark::kMillisecond);

void BM_DutyRosterState(benchmark::State& state) {
  Bench::HudOverSession run("duty-roster-state");
  if (!run.hud || !run.session->Captains()) {
    state.SkipWithError("no HUD");
    return;
  }
  Colony(run);
  for (auto _ : state) benchmark::DoNotOptimize(UI::DutyRosterState183(run.hud->Context()));
}
BENCHMARK(BM_DutyRosterState)->Unit(benchmark::kMicrosecond);

}  // namespace
