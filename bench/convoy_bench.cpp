// What the convoy's hooks add to a payment: the reservation asked for every resource paid, and
// the overflow floor lowered after it, with an open order and a floor on the paid resource. Both
// colonies have their production buffer, which listens to every change of the stock as in the
// game, so the difference is the convoy's alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/resource_amount.h"
#include "core/resource_definition.h"
#include "core/save/convoy_save.h"
#include "core/save/game_save_data.h"
#include "economy/production/resource_inventory.h"
#include "engine/log/log.h"
#include "session/session_services.h"
#include "session/wiring/convoy_wiring.h"
#include "session/wiring/energy_wiring.h"
#include "session/wiring/production_wiring.h"
#include "testing/fake_clock.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Start = 1'700'000'000;
// Enough that no run of the loop spends it down.
constexpr double Stock = 1e15;

struct Colony {
  explicit Colony(bool convoy) : clock(Start) {
    Engine::Log::SetEchoToStderr(false);
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
      auto resource = std::make_unique<Core::ResourceDefinition>();
      resource->id = id;
      resource->sortOrder = static_cast<int32_t>(resources.size());
      resource->baseCapacity = 1e6;
      resources.push_back(database.AddResource(std::move(resource)));
    }
    services.database = &database;
    services.clock = &clock.Clock();
    Session::ProductionWiring::BuildInventory(services, nullptr);
    Core::GameSaveData save;
    if (convoy) {
      Core::ConvoySave& account = save.Convoy.emplace();
      account.Active.emplace();
      account.Active->Source = "Metal";
      account.Active->Reserved = 5'000;
      account.OverflowFloor["Ionex"] = 2e6;
      account.OverflowFloor["Metal"] = Stock;
      Session::ConvoyWiring::Build(services, &save);
    }
    Session::EnergyWiring::BuildGrid(services, &save);
    Session::ProductionWiring::BuildProductionSystem(services, &save);
    for (const auto* resource : resources) services.inventory->ForceAdd(resource, Stock);
  }

  Core::GameDatabase database;
  std::vector<const Core::ResourceDefinition*> resources;
  Testing::FakeClock clock;
  Session::SessionServices services;
};

void SpendOneMetal(benchmark::State& state, bool convoy) {
  Colony colony(convoy);
  Economy::ResourceInventory& inventory = *colony.services.inventory;
  const std::vector<Core::ResourceAmount> cost{{colony.resources[0], 1.0}};
  for (auto _ : state) {
    const bool paid = inventory.TrySpend(cost);
    benchmark::DoNotOptimize(paid);
  }
  if (inventory.Get(colony.resources[0]) < Stock - static_cast<double>(state.iterations()) - 1)
    state.SkipWithError("a payment was refused");
}

// Compare the two: the difference is the hooks' share of one TrySpend. On a busy machine run
// them interleaved (--benchmark_enable_random_interleaving=true --benchmark_repetitions=20).
void BM_TrySpendWithoutConvoyHooks(benchmark::State& state) { SpendOneMetal(state, false); }
BENCHMARK(BM_TrySpendWithoutConvoyHooks);

void BM_TrySpendWithAnOpenConvoyOrder(benchmark::State& state) { SpendOneMetal(state, true); }
BENCHMARK(BM_TrySpendWithAnOpenConvoyOrder);

}  // namespace
