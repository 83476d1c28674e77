// The exploration manager settles every simulation second; at the bound its network holds two
// days of signals and the thirty listed results. A day's generation runs once a day.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/save/exploration_save_data.h"
#include "economy/wallet/flux_service.h"
#include "exploration/exploration_manager.h"
#include "exploration/signal_network.h"
#include "testing/fake_clock.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Day = 86'400;
constexpr int64_t Today = 20'500;

// A migrated section after a month of play at Command Centre 10: yesterday's and today's
// batches, thirty older results with their receipts and dispatch commands.
Core::ExplorationSaveData SectionAtTheBound() {
  Core::ExplorationSaveData section;
  Core::SignalNetworkSave& network = section.Network;
  network.LegacyMigrated = true;
  network.LegacyFinished = true;
  network.Seed = 4242;
  network.OpenedDay = Today - 40;
  network.LastGeneratedDay = Today - 2;
  Exploration::SignalNetwork rules(network);
  for (int i = 0; i < 30; ++i) {
    const int64_t day = Today - 30 + i / 2;
    Core::SignalMission& mission =
        rules.Add(day, Core::SignalKind::Creature, false, "local", {}, [](Core::SignalMission&) {});
    mission.Success = true;
    mission.Phase = Core::SignalPhase::Resolved;
    mission.CompletedAt = day * Day + i;
    mission.Package = {{"Metal", 400}, {"Ionex", 200}};
    network.Receipts.push_back("success:" + mission.Id);
    network.Commands["request-" + std::to_string(i)] = mission.Id + ":1:Safe";
  }
  rules.Generate(Today * Day + 3'600, 10, "local", false, {}, [](Core::SignalMission&) {});
  return section;
}

void BM_SettleOfAMigratedManagerAtTheBound(benchmark::State& state) {
  Testing::FakeClock time(Today * Day + 7'200, Today * Day);
  Economy::FluxService flux(&time.Clock());
  Exploration::ExplorationManager manager(time.Clock(), flux);
  const Core::ExplorationSaveData section = SectionAtTheBound();
  manager.LoadFromSnapshot(&section);
  manager.AttachNetwork(4242, {});
  for (auto _ : state) benchmark::DoNotOptimize(manager.Settle(7));
  if (manager.ToSnapshot().Network.Missions.size() != section.Network.Missions.size())
    state.SkipWithError("the bound dropped what it should keep");
}
BENCHMARK(BM_SettleOfAMigratedManagerAtTheBound);

void BM_OneDaysGeneration(benchmark::State& state) {
  int64_t day = Today;
  for (auto _ : state) {
    // A new record costs next to nothing beside the batch it receives.
    Core::SignalNetworkSave network;
    network.Seed = 4242;
    network.OpenedDay = day - 1;
    network.LastGeneratedDay = day - 1;
    Exploration::SignalNetwork(network).Generate(day * Day, 10, "local", false, {}, [](Core::SignalMission&) {});
    benchmark::DoNotOptimize(network.Missions.data());
    ++day;
  }
}
BENCHMARK(BM_OneDaysGeneration);

// The network at the bound with two missions under way, both due later: what the manager does
// every simulation second, and what production asks for its next boundary.
struct ManagerInFlight {
  Testing::FakeClock time{Today * Day + 7'200, Today* Day};
  Economy::FluxService flux{&time.Clock()};
  Exploration::ExplorationManager manager{time.Clock(), flux};

  ManagerInFlight() {
    Core::ExplorationSaveData section = SectionAtTheBound();
    for (int i = 0; i < 2; ++i) {
      Core::SignalMission& mission = section.Network.Missions[section.Network.Missions.size() - 1 - i];
      mission.Phase = Core::SignalPhase::Outbound;
      mission.Reserved = true;
      mission.NextAt = Today * Day + 9'000 + i;
    }
    manager.LoadFromSnapshot(&section);
    Exploration::ExplorationManager::SignalColony colony;
    colony.CommandCentre = [] { return 10; };
    manager.AttachColony(std::move(colony));
    manager.AttachNetwork(4242, {});
  }
};

void BM_SettleNetworkWithNothingDue(benchmark::State& state) {
  ManagerInFlight fixture;
  const int64_t now = fixture.time.Clock().Now();
  for (auto _ : state) fixture.manager.SettleNetwork(now);
  if (fixture.manager.NextSignalBoundaryAfter(now) != Today * Day + 9'000)
    state.SkipWithError("a mission stepped before it was due");
}
BENCHMARK(BM_SettleNetworkWithNothingDue);

void BM_NextSignalBoundaryAfter(benchmark::State& state) {
  ManagerInFlight fixture;
  int64_t now = fixture.time.Clock().Now();
  for (auto _ : state) benchmark::DoNotOptimize(fixture.manager.NextSignalBoundaryAfter(now));
}
BENCHMARK(BM_NextSignalBoundaryAfter);

}  // namespace
