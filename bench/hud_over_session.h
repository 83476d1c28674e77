#pragma once

#include <string_view>

#include "bench_data_folder.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/shipped_game_data.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_process_state.h"

namespace QuarnHalvane::Bench {

// The HUD's first run over a new colony of the shipped game data on the phone's screen, with
// its saves in a folder of its own that goes with it.
struct HudOverSession {
  explicit HudOverSession(std::string_view name) : folder(name) {
    session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = UI::ColonyHudComposition::CreateHud(state);
    frames.Step(0.05);
  }
  BenchDataFolder folder;
  Testing::FrameDriver frames;
  UI::HudProcessState state;
  QuarnHalvane::Session::GameSession* session = nullptr;
  UI::ColonyHud* hud = nullptr;
};

}  // namespace QuarnHalvane::Bench
