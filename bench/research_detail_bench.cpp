// One refresh of a research's detail sheet, which runs four times a second while it is open: the
// level and job check, the block reason in the HUD's language, the duration at the research
// speed, the caption and the dock state (the goal: under 40 µs for a level the colony can pay).
// With resources short and owned crates covering them the refresh also asks the crates; beside it
// that question alone, for the same cost (the goal: the refresh within 20 µs of it).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "core/construction_state.h"
#include "core/game_database.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "hud_over_session.h"
#include "session/game_session.h"
#include "testing/crate_owners_seam.h"
#include "testing/fake_crate_owner.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/screens/research/research_screens.h"

namespace {

using namespace QuarnHalvane;

struct Detail : Bench::HudOverSession {
  explicit Detail(bool afford) : HudOverSession("research") {
    Economy::BuildingManager& buildings = *session->Buildings();
    std::vector<Core::BuildingSaveData> rows = buildings.ToSnapshot();
    rows[0].Level = 15;
    buildings.LoadFromSnapshot(rows);
    const Core::GameDatabase& database = *session->Database();
    for (const char* id : {"ResearchCenter", "VoidReactor"}) {
      const Core::BuildingDefinition* kind = database.GetBuilding(id);
      buildings.Create(kind, *buildings.NextFixedSlot(kind), 8, Core::ConstructionState::Idle);
    }
    // Packs of the kinds the quests hand out, more than enough for the shortfall.
    for (int i = 0; i < 40; ++i) quest.Put("q" + std::to_string(1000 + i), {1, {{"Metal", 500}, {"Ionex", 100}}});
    Testing::CrateOwnersSeam::Set(*session, &quest, &supply, &choice);
    Economy::ResourceInventory& inventory = *session->Inventory();
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
      const Core::ResourceDefinition* resource = database.GetResource(id);
      inventory.TrySpend(std::vector<Core::ResourceAmount>{{resource, inventory.Get(resource)}});
      inventory.Add(resource, afford ? 20'000 : 10);
    }
    const Core::ResearchDefinition* research = database.GetResearch("R2_MetalProduction");
    cost = session->Research()->QuotedCost(research->GetLevel(1)->cost);
    hud->Feature<UI::ResearchScreens>().OpenResearchDetail(research);
    frames.Step(0.05);
    refresh = hud->Sheets().RefreshDetails();
  }
  Testing::FakeCrateOwner quest{true};
  Testing::FakeCrateOwner supply;
  Testing::FakeCrateOwner choice;
  std::vector<Core::ResourceAmount> cost;
  std::function<void()> refresh;
};

void Refresh(benchmark::State& state, bool afford) {
  Detail detail(afford);
  if (!detail.refresh) state.SkipWithError("the detail sheet should have a refresh");
  if (!afford && !detail.hud->CrateApprovals().CratesCanCover(detail.cost))
    state.SkipWithError("the packs should cover the shortfall");
  for (auto _ : state) detail.refresh();
}

void BM_ResearchDetailRefresh(benchmark::State& state) { Refresh(state, true); }
BENCHMARK(BM_ResearchDetailRefresh)->Unit(benchmark::kMicrosecond);

void BM_ResearchDetailRefreshCratesCover(benchmark::State& state) { Refresh(state, false); }
BENCHMARK(BM_ResearchDetailRefreshCratesCover)->Unit(benchmark::kMicrosecond);

void BM_ResearchDetailCratesCanCoverAlone(benchmark::State& state) {
  Detail detail(false);
  UI::CrateApproval& approval = detail.hud->CrateApprovals();
  if (!approval.CratesCanCover(detail.cost)) state.SkipWithError("the packs should cover the shortfall");
  for (auto _ : state) benchmark::DoNotOptimize(approval.CratesCanCover(detail.cost));
}
BENCHMARK(BM_ResearchDetailCratesCanCoverAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
