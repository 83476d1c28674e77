// One refresh of a building sheet's action dock, which runs four times a second while the sheet
// is open: the building's check, the caption, duration and reason texts, the cost row's cells and
// the dock state (the goal: under 40 µs). Over the HUD on a colony of the shipped game data, for
// an upgrade the colony can pay and for one it cannot (whose reason has more to say).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/construction_state.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "economy/building_instance.h"
#include "economy/building_manager.h"
#include "economy/resource_inventory.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/shipped_game_data.h"
#include "ui/hud/building_routing.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/construction_screen.h"
#include "ui/hud/hud_process_state.h"
#include "ui/hud/hud_sheet_host.h"

namespace {

using namespace QuarnHalvane;

struct Sheet {
  explicit Sheet(bool afford) {
    Engine::Log::SetEchoToStderr(false);
    folder = std::filesystem::temp_directory_path() / ("quarn_facility_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Engine::DataFolder::Set(folder);
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    Engine::UI::Canvas::SetScreenSize({390, 844});
    session = Core::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = UI::ColonyHud::Create(state);
    frames.Step(0.05);
    Economy::BuildingManager& buildings = *session->Buildings();
    std::vector<Core::BuildingSaveData> rows = buildings.ToSnapshot();
    rows[0].Level = 8;
    buildings.LoadFromSnapshot(rows);
    const Core::BuildingDefinition* reactor = session->Database()->GetBuilding("VoidReactor");
    Economy::BuildingInstance& building =
        buildings.Create(reactor, *buildings.NextFixedSlot(reactor), 6, Core::ConstructionState::Idle);
    Economy::ResourceInventory& inventory = *session->Inventory();
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
      const Core::ResourceDefinition* resource = session->Database()->GetResource(id);
      inventory.TrySpend(std::vector<Core::ResourceAmount>{{resource, inventory.Get(resource)}});
      inventory.Add(resource, afford ? 2'000 : 5);
    }
    hud->Routing().ShowBuilding(&building);
    frames.Step(0.05);
    refresh = hud->Sheets().RefreshDetails();
  }
  ~Sheet() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  Testing::FrameDriver frames;
  UI::HudProcessState state;
  Core::GameSession* session = nullptr;
  UI::ColonyHud* hud = nullptr;
  std::function<void()> refresh;
};

void Refresh(benchmark::State& state, bool afford) {
  Sheet sheet(afford);
  if (!sheet.refresh) state.SkipWithError("the building sheet should have a refresh");
  for (auto _ : state) sheet.refresh();
}

void BM_FacilityActionRefresh(benchmark::State& state) { Refresh(state, true); }
BENCHMARK(BM_FacilityActionRefresh)->Unit(benchmark::kMicrosecond);

void BM_FacilityActionRefreshShort(benchmark::State& state) { Refresh(state, false); }
BENCHMARK(BM_FacilityActionRefreshShort)->Unit(benchmark::kMicrosecond);

}  // namespace
