// A captain's development sheet drawn on its Level tab with two level targets (goal: under
// 3 ms), and one live update of the open sheet's development buttons, the step the HUD runs every
// 0.25 s (goal: under 10 µs).
#include <benchmark/benchmark.h>

#include <functional>

#include "core/save/captain_roster_save_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "hud_over_session.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"

namespace {

using namespace QuarnHalvane;

// Six captains, the developed one with XP for two levels or more.
struct Roster : Bench::HudOverSession {
  Roster() : HudOverSession("captain_development") {
    Core::CaptainRosterSaveData& roster = *session->Captains();
    roster.Owned.clear();
    for (const char* id : {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_P01", "CAP_P02", "CAP_O01"}) {
      Core::CaptainSaveData captain;
      captain.CaptainId = id;
      captain.Level = 1;
      roster.Owned.push_back(captain);
    }
    roster.TacticalReports = 5'000;
  }
};

void LevelTabWithTwoTargets(benchmark::State& state) {
  Roster colony;
  const std::function<void(const std::string&, int32_t)> open =
      colony.hud->Context().HooksOf<UI::HubHooks>().OpenCaptainDevelopment;
  if (!open) {
    state.SkipWithError("the development sheet should have joined the HUD");
    return;
  }
  open("CAP_B01", 0);
  colony.frames.Step(0.02);
  Engine::GameObject* dock = colony.hud->Sheets().Modal()->FindChild("CaptainUpgradeDock");
  Engine::GameObject* actions = dock ? dock->FindChild("LevelActions") : nullptr;
  if (!actions || actions->ChildCount() != 2) {
    state.SkipWithError("two level targets expected");
    return;
  }
  for (auto _ : state) {
    open("CAP_B01", 0);
    // The sheet drawn last goes with its successor; let the frame take the old one away.
    state.PauseTiming();
    colony.frames.Step(0.02);
    state.ResumeTiming();
  }
}
BENCHMARK(LevelTabWithTwoTargets)->Unit(benchmark::kMillisecond);

void LiveBindingOfTheSheetsButtons(benchmark::State& state) {
  Roster colony;
  colony.hud->Context().HooksOf<UI::HubHooks>().OpenCaptainDevelopment("CAP_B01", 0);
  colony.frames.Step(0.02);
  const std::function<void()>& refresh = colony.hud->Sheets().RefreshDetails();
  if (!refresh) {
    state.SkipWithError("the sheet should bind its buttons");
    return;
  }
  // The binding is what sets the button: undone by hand, the refresh sets it again.
  Engine::GameObject* dock = colony.hud->Sheets().Modal()->FindChild("CaptainUpgradeDock");
  Engine::GameObject* plusOne = dock ? dock->Find("LevelActions/GrowthLevel:2") : nullptr;
  auto* button = plusOne ? plusOne->GetComponent<Engine::UI::Button>() : nullptr;
  if (!button) {
    state.SkipWithError("the +1 button should be drawn");
    return;
  }
  button->SetInteractable(false);
  refresh();
  if (!button->IsInteractable()) {
    state.SkipWithError("the refresh should enable the +1 button");
    return;
  }
  for (auto _ : state) refresh();
}
BENCHMARK(LiveBindingOfTheSheetsButtons)->Unit(benchmark::kMicrosecond);

}  // namespace
