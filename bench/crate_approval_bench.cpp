// The crate offer of an action dock, which asks four times a second whether owned crates can
// cover a cost the colony cannot pay, over the HUD on a colony of the shipped game data, for a
// shortfall in all four resources: 200 owned packs of the few kinds the quests, the event and the
// shop hand out (the goal: under 100 µs), and, for comparison, 200 packs no two alike.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/resource_amount.h"
#include "economy/production/resource_inventory.h"
#include "hud_over_session.h"
#include "session/game_session.h"
#include "testing/crate_owners_seam.h"
#include "testing/fake_crate_owner.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/roads/crate_approval.h"

namespace {

using namespace QuarnHalvane;

struct Dock : Bench::HudOverSession {
  explicit Dock(bool noTwoAlike) : HudOverSession("crates") {
    // 120 quest packs, 50 supply packs and 30 choice packs.
    for (int i = 0; i < 120; ++i) {
      const int64_t metal = noTwoAlike ? 100 + 37 * i : std::array<int64_t, 3>{500, 1'000, 2'500}[i % 3];
      const int64_t ionex = noTwoAlike ? 20 + 11 * (i % 9) : metal / 5;
      quest.Put("q" + std::to_string(1000 + i), {1, {{"Metal", metal}, {"Ionex", ionex}}});
    }
    for (int i = 0; i < 50; ++i) {
      const int64_t water = noTwoAlike ? 150 + 23 * i : (i % 2 == 0 ? 400 : 1'200);
      supply.Put("e" + std::to_string(1000 + i),
                 {1 + i % 3, {{"Water", water}, {"Metal", noTwoAlike ? 10 * (i % 4) : 0}}});
    }
    for (int i = 0; i < 30; ++i) {
      const int64_t crystal = noTwoAlike ? 60 + 9 * i : (i % 2 == 0 ? 250 : 600);
      choice.Put("c" + std::to_string(1000 + i), {2, {{"EnergyCrystal", crystal}, {"Water", 200}, {"Ionex", 90}}});
    }
    Testing::CrateOwnersSeam::Set(*session, &quest, &supply, &choice);
    const Core::GameDatabase& database = *session->Database();
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
      const Core::ResourceDefinition* resource = database.GetResource(id);
      Economy::ResourceInventory& inventory = *session->Inventory();
      inventory.TrySpend(std::vector<Core::ResourceAmount>{{resource, inventory.Get(resource)}});
      cost.push_back({resource, 2'000});
    }
  }
  Testing::FakeCrateOwner quest{true};
  Testing::FakeCrateOwner supply;
  Testing::FakeCrateOwner choice;
  std::vector<Core::ResourceAmount> cost;
};

void Cover(benchmark::State& state, bool noTwoAlike) {
  Dock dock(noTwoAlike);
  UI::CrateApproval& approval = dock.hud->CrateApprovals();
  if (!approval.CratesCanCover(dock.cost)) state.SkipWithError("the packs should cover the shortfall");
  for (auto _ : state) benchmark::DoNotOptimize(approval.CratesCanCover(dock.cost));
}

void BM_CratesCanCover(benchmark::State& state) { Cover(state, false); }
BENCHMARK(BM_CratesCanCover)->Unit(benchmark::kMicrosecond);

void BM_CratesCanCoverNoTwoAlike(benchmark::State& state) { Cover(state, true); }
BENCHMARK(BM_CratesCanCoverNoTwoAlike)->Unit(benchmark::kMicrosecond);

}  // namespace
