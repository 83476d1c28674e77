// One refresh of the navigation drawer's Status tab, which runs four times a second while the
// drawer shows, over the late-game colony of the session benchmarks with research and every
// producer's lanes at work (the goal: under 40 µs).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_data_folder.h"
#include "core/game_database.h"
#include "core/game_database_loader.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "economy/units/unit_production_service.h"
#include "engine/io/assets.h"
#include "engine/json/json_record.h"
#include "late_game_colony.h"
#include "session/file_save_storage.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "ui/colony_hud_composition.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/screens/menus/navigation_drawer.h"

namespace {

using namespace QuarnHalvane;

// The constructor does the whole setup and returns early when the database, the session or the HUD
// is not ready; drawer then stays null, which the benchmark tests before timing. Folder is
// declared first, so it is constructed before the other members and destroyed after them.
struct Colony {
  Colony() : folder("drawer") {
    auto loaded = Core::GameDatabaseLoader::Load(Engine::Assets::Root().string());
    database = std::move(loaded.Database);
    if (!database) return;
    // Written before the session is created, under the same profile name that Create receives
    // below.
    QuarnHalvane::Session::FileSaveStorage(QuarnHalvane::Session::GameSession::SavesFolder)
        .Write("profile", QuarnBench::LateGameColony(*database, true).ToJsonText(Engine::Json::Profile::Save));
    session = QuarnHalvane::Session::GameSession::Create(database, true, "profile");
    hud = UI::ColonyHudComposition::CreateHud(state);
    frames.Step(0.05);
    if (!session || !session->IsReady() || !hud->Built()) return;
    // Added ahead of the research and unit orders, so that their costs meet a stocked inventory.
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"})
      session->Inventory()->Add(database->GetResource(id), 1'000'000);
    session->Research()->TryStartResearch(database->GetResearch("R2_MetalProduction"));
    for (const char* unit : {"Unit_Raider", "Unit_Guardian", "Unit_Warship", "Unit_Robot", "Unit_Hauler"})
      session->UnitProduction()->TryStartProduction(unit, 1, 2);
    UI::NavigationDrawer& drawer = hud->Feature<UI::NavigationDrawer>();
    drawer.DrawDrawer(UI::NavigationDrawer::StatusTab);
    frames.Step(0.05);
    // Set last, so a non-null pointer means every step above was reached; this-> is needed because
    // the local reference hides the member.
    this->drawer = &drawer;
  }
  Bench::BenchDataFolder folder;
  Testing::FrameDriver frames;
  std::shared_ptr<const Core::GameDatabase> database;
  QuarnHalvane::Session::GameSession* session = nullptr;
  UI::HudProcessState state;
  UI::ColonyHud* hud = nullptr;
  UI::NavigationDrawer* drawer = nullptr;
};

void BM_RefreshDrawerStatusLateGame(benchmark::State& state) {
  Colony colony;
  // The null test comes first, since DrawerShowing cannot be asked of a drawer that was never
  // reached.
  if (!colony.drawer || !colony.drawer->DrawerShowing()) return state.SkipWithError("the drawer did not open");
  // Only the refresh is timed: the colony is built before the loop, and no frame is stepped
  // between iterations.
  for (auto _ : state) colony.drawer->RefreshDrawer();
  state.counters["buildings"] = static_cast<double>(colony.session->Buildings()->Count());
  state.counters["rows"] = static_cast<double>(colony.drawer->DrawerUpdateCount());
}
BENCHMARK(BM_RefreshDrawerStatusLateGame)->Unit(benchmark::kMicrosecond);

}  // namespace
