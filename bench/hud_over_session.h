#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/shipped_game_data.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hud_process_state.h"

namespace QuarnHalvane::Bench {

// The HUD's first run over a new colony of the shipped game data on the phone's screen, with
// its saves in a folder of its own that goes with it.
struct HudOverSession {
  explicit HudOverSession(std::string_view name)
      : folder(std::filesystem::temp_directory_path() /
               ("quarn_" + std::string(name) + "_bench_" + std::to_string(::getpid()))) {
    Engine::Log::SetEchoToStderr(false);
    std::filesystem::create_directories(folder);
    Engine::DataFolder::Set(folder);
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    Engine::UI::Canvas::SetScreenSize({390, 844});
    session = Core::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = UI::ColonyHud::Create(state);
    frames.Step(0.05);
  }
  ~HudOverSession() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  HudOverSession(const HudOverSession&) = delete;
  HudOverSession& operator=(const HudOverSession&) = delete;

  std::filesystem::path folder;
  Testing::FrameDriver frames;
  UI::HudProcessState state;
  Core::GameSession* session = nullptr;
  UI::ColonyHud* hud = nullptr;
};

}  // namespace QuarnHalvane::Bench
