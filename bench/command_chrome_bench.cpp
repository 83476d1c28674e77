// The command chrome's own redraw over the late-game colony of the session benchmarks (the goal:
// under 50 µs): might, level, the energy track, and the mail, quest, builder and fleet counts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_data_folder.h"
#include "core/game_database_loader.h"
#include "economy/buildings/building_manager.h"
#include "engine/io/assets.h"
#include "engine/json/json_record.h"
#include "late_game_colony.h"
#include "session/file_save_storage.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_process_state.h"

namespace {

using namespace QuarnHalvane;

// Starts a session from a written late-game save and puts the HUD over it. If the database does
// not load, the constructor returns early and leaves session and hud null, so test session before
// using hud.
struct Colony {
  Colony() : folder("chrome") {
    auto loaded = Core::GameDatabaseLoader::Load(Engine::Assets::Root().string());
    database = std::move(loaded.Database);
    if (!database) return;
    // The save must be written before Create below, which is given the same name, "profile".
    QuarnHalvane::Session::FileSaveStorage(QuarnHalvane::Session::GameSession::SavesFolder)
        .Write("profile", QuarnBench::LateGameColony(*database, true).ToJsonText(Engine::Json::Profile::Save));
    session = QuarnHalvane::Session::GameSession::Create(database, true, "profile");
    hud = UI::ColonyHudComposition::CreateHud(state);
    frames.Step(0.05);
    // These sources return constants, so the timed redraw includes no real lookup of mail, growth
    // rows or chests. The fleet list still costs a new five-entry vector on each call.
    UI::CommandChrome::Sources& sources = hud->Chrome().GetSources();
    sources.MarchSlotStates = [] {
      using Core::FleetSlotState;
      return std::vector<FleetSlotState>{FleetSlotState::Outbound, FleetSlotState::Allocated, FleetSlotState::Returning,
                                         FleetSlotState::Empty, FleetSlotState::AtTarget};
    };
    sources.UnreadMailCount = [] { return int64_t{3}; };
    sources.ReadyGrowthRows = [] { return int64_t{1}; };
    sources.AvailableChests = [](int64_t) { return int64_t{2}; };
  }
  // Declared first, so the folder exists before the constructor body writes the save and is
  // destroyed after the members below it.
  Bench::BenchDataFolder folder;
  Testing::FrameDriver frames;
  std::shared_ptr<const Core::GameDatabase> database;
  QuarnHalvane::Session::GameSession* session = nullptr;
  UI::HudProcessState state;
  UI::ColonyHud* hud = nullptr;
};

void BM_RefreshCommandChromeLateGame(benchmark::State& state) {
  Colony colony;
  // The order matters: a null session ends the test before hud, null in the same case, is read.
  if (!colony.session || !colony.session->IsReady() || !colony.hud->Built())
    return state.SkipWithError("the late-game colony did not start");
  UI::CommandChrome& chrome = colony.hud->Chrome();
  for (auto _ : state) chrome.RefreshCommandChrome();
  state.counters["buildings"] = static_cast<double>(colony.session->Buildings()->Count());
}
BENCHMARK(BM_RefreshCommandChromeLateGame)->Unit(benchmark::kMicrosecond);

}  // namespace
