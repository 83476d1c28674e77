// The crate offer of an action dock, which asks four times a second whether owned crates can
// cover a cost the colony cannot pay: 200 owned packs (quest, supply and choice crates) over the
// HUD on a colony of the shipped game data, for a shortfall in all four resources (the goal:
// under 100 µs).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/resource_amount.h"
#include "economy/resource_inventory.h"
#include "engine/io/assets.h"
#include "engine/io/data_folder.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "session/game_session.h"
#include "testing/fake_crate_owner.h"
#include "testing/frame_driver.h"
#include "testing/session_crate_owners_seam.h"
#include "testing/shipped_game_data.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/crate_approval.h"
#include "ui/hud/hud_process_state.h"

namespace {

using namespace QuarnHalvane;

struct Dock {
  Dock() {
    Engine::Log::SetEchoToStderr(false);
    folder = std::filesystem::temp_directory_path() / ("quarn_crates_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Engine::DataFolder::Set(folder);
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    Engine::UI::Canvas::SetScreenSize({390, 844});
    session = Core::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = UI::ColonyHud::Create(state);
    frames.Step(0.05);
    // Packs of many sizes, so that the planner weighs every one: 120 quest, 50 supply, 30 choice.
    for (int i = 0; i < 120; ++i)
      quest.Put("q" + std::to_string(1000 + i), {1, {{"Metal", 100 + 37 * i}, {"Ionex", 20 + 11 * (i % 9)}}});
    for (int i = 0; i < 50; ++i)
      supply.Put("e" + std::to_string(1000 + i), {1 + i % 3, {{"Water", 150 + 23 * i}, {"Metal", 10 * (i % 4)}}});
    for (int i = 0; i < 30; ++i)
      choice.Put("c" + std::to_string(1000 + i), {2, {{"EnergyCrystal", 60 + 9 * i}, {"Water", 200}, {"Ionex", 90}}});
    Testing::SessionCrateOwnersSeam::Set(*session, &quest, &supply, &choice);
    const Core::GameDatabase& database = *session->Database();
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
      const Core::ResourceDefinition* resource = database.GetResource(id);
      Economy::ResourceInventory& inventory = *session->Inventory();
      inventory.TrySpend(std::vector<Core::ResourceAmount>{{resource, inventory.Get(resource)}});
      cost.push_back({resource, 2'000});
    }
  }
  ~Dock() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  Testing::FrameDriver frames;
  UI::HudProcessState state;
  Core::GameSession* session = nullptr;
  UI::ColonyHud* hud = nullptr;
  Testing::FakeCrateOwner quest{true};
  Testing::FakeCrateOwner supply;
  Testing::FakeCrateOwner choice;
  std::vector<Core::ResourceAmount> cost;
};

void BM_CratesCanCoverWithTwoHundredPacks(benchmark::State& state) {
  Dock dock;
  UI::CrateApproval& approval = dock.hud->CrateApprovals();
  if (!approval.CratesCanCover(dock.cost)) state.SkipWithError("the packs should cover the shortfall");
  for (auto _ : state) benchmark::DoNotOptimize(approval.CratesCanCover(dock.cost));
}
BENCHMARK(BM_CratesCanCoverWithTwoHundredPacks)->Unit(benchmark::kMicrosecond);

}  // namespace
