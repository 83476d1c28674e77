// The HUD shell over a ready colony of the shipped game data: the redraw of every live value with
// an open sheet whose live update rewrites 50 texts (the goal: under 0.3 ms), and a frame that is
// not due for a redraw (the goal: under 20 µs).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/shipped_game_data.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/hud_widgets.h"

namespace {

using namespace QuarnHalvane;

constexpr int kLiveTexts = 50;

struct Shell {
  Shell() {
    Engine::Log::SetEchoToStderr(false);
    folder = std::filesystem::temp_directory_path() / ("quarn_hud_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Engine::DataFolder::Set(folder);
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    Engine::UI::Canvas::SetScreenSize({390, 844});
    QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = UI::ColonyHudComposition::CreateHud(state);
    frames.Step(0.05);
    UI::HudSheetHost& sheets = hud->Sheets();
    sheets.OpenSheet("Bench");
    for (int i = 0; i < kLiveTexts; ++i) texts.push_back(&UI::HudWidgets::Label(*sheets.Content(), "Live", "", 13));
    sheets.SetRefreshDetails([this] {
      ++tick;
      for (size_t i = 0; i < texts.size(); ++i)
        texts[i]->SetText(UI::HudContext::Compact(static_cast<double>(tick * 37 + static_cast<int64_t>(i))));
    });
    frames.Step(0.05);
  }
  ~Shell() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  Testing::FrameDriver frames;
  UI::HudProcessState state;
  UI::ColonyHud* hud = nullptr;
  std::vector<Engine::UI::Text*> texts;
  int64_t tick = 0;
};

void BM_HudRefreshNowWithFiftyLiveTexts(benchmark::State& state) {
  Shell shell;
  for (auto _ : state) shell.hud->RefreshNow();
  benchmark::DoNotOptimize(shell.tick);
}
BENCHMARK(BM_HudRefreshNowWithFiftyLiveTexts)->Unit(benchmark::kMicrosecond);

void BM_HudFrameWithoutRedraw(benchmark::State& state) {
  Shell shell;
  // Frames of no time: the redraw never falls due, the sign and the gates still run.
  for (auto _ : state) shell.frames.Step(0);
  benchmark::DoNotOptimize(shell.tick);
}
BENCHMARK(BM_HudFrameWithoutRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
