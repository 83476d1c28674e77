// Crates covering a command: the plan over 2,000 owned packs for a shortfall in all four
// resources, which the approval sheet asks before every offer (the goal: under 1 ms), and the
// check of the largest catalogue the server may send, 9,000 definitions (the goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/resource_definition.h"
#include "economy/items/crate_catalog_179.h"
#include "economy/items/resource_crate_owner.h"
#include "economy/items/resource_crates.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "testing/fake_clock.h"

namespace {

using namespace QuarnHalvane;

class Owner final : public Economy::IResourceCrateOwner {
 public:
  std::vector<Economy::ResourceCrateOwnerPack> CratePacks() const override { return packs; }
  void SetCrateCount(const std::string&, int32_t) override {}
  std::vector<Economy::ResourceCrateOwnerPack> packs;
};

std::string Key(const char* prefix, int index) {
  char text[32];
  std::snprintf(text, sizeof text, "%s-%05d", prefix, index);
  return text;
}

// 1,000 quest packs of a few crate sizes, 700 event packs of several crates over all four
// resources and 300 choice packs, against an empty store with room for all of them.
struct Colony {
  Colony() {
    Engine::Log::SetEchoToStderr(false);
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
      auto resource = std::make_unique<Core::ResourceDefinition>();
      resource->id = id;
      resource->baseCapacity = 1e12;
      database.AddResource(std::move(resource));
    }
    inventory = std::make_unique<Economy::ResourceInventory>(&database, &clock.Clock());
    for (int i = 0; i < 1'000; ++i) {
      const int64_t size = 1'000 * (1 + i % 8);
      quest.packs.push_back({Key("q", i), 1, {{"Metal", size}, {"Ionex", size / 2}}});
    }
    for (int i = 0; i < 700; ++i) {
      const int64_t size = 500 * (1 + i % 12);
      event.packs.push_back({Key("e", i), 1 + i % 5, {{"Metal", size}, {"Water", size}, {"EnergyCrystal", size / 4}}});
    }
    for (int i = 0; i < 300; ++i) {
      const int64_t size = 2'000 * (1 + i % 6);
      choice.packs.push_back(
          {Key("c", i), 1 + i % 3, {{"Metal", size}, {"Ionex", size}, {"Water", size}, {"EnergyCrystal", size}}});
    }
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) cost.push_back({database.GetResource(id), 0});
    cost[0].amount = 2'500'000;
    cost[1].amount = 1'800'000;
    cost[2].amount = 1'200'000;
    cost[3].amount = 900'000;
  }

  Core::GameDatabase database;
  Testing::FakeClock clock{1'800'000'000};
  std::unique_ptr<Economy::ResourceInventory> inventory;
  Owner quest;
  Owner event;
  Owner choice;
  std::vector<Core::ResourceAmount> cost;
};

void BM_QuoteFourResourceShortfall(benchmark::State& state) {
  Colony colony;
  const Economy::ResourceCrates crates(colony.inventory.get(), &colony.quest, &colony.event, &colony.choice);
  size_t uses = 0;
  for (auto _ : state) {
    const Economy::ResourceCratePlan plan = crates.Quote(colony.cost);
    uses = plan.Uses.size();
    benchmark::DoNotOptimize(plan);
  }
  state.counters["uses"] = static_cast<double>(uses);
}
BENCHMARK(BM_QuoteFourResourceShortfall)->Unit(benchmark::kMicrosecond);

// As the approval sheet runs it: the crates built fresh over the packs, then the quote.
void BM_BuildAndQuote(benchmark::State& state) {
  Colony colony;
  for (auto _ : state) {
    const Economy::ResourceCrates crates(colony.inventory.get(), &colony.quest, &colony.event, &colony.choice);
    benchmark::DoNotOptimize(crates.Quote(colony.cost));
  }
}
BENCHMARK(BM_BuildAndQuote)->Unit(benchmark::kMicrosecond);

// 1,000 versions of each of the nine types.
void BM_ValidateLargestCatalogue(benchmark::State& state) {
  Core::CrateCatalogState179 catalogue = Economy::CrateCatalog179::CreateDefault();
  const std::vector<Core::CrateDefinition179> firsts(catalogue.Definitions.begin(), catalogue.Definitions.begin() + 9);
  catalogue.Definitions.clear();
  for (int32_t version = 1; version <= 1'000; ++version) {
    for (Core::CrateDefinition179 definition : firsts) {
      definition.Version = version;
      catalogue.Definitions.push_back(std::move(definition));
    }
  }
  for (auto _ : state) {
    Economy::CrateCatalog179::Validate(&catalogue);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ValidateLargestCatalogue)->Unit(benchmark::kMicrosecond);

}  // namespace
