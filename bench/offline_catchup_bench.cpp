// The offline catch-up over a long absence cut by many rate changes (timed bonuses starting and
// ending). Its cost follows the number of windows, that is the boundaries, and not the number
// of seconds: compare the sizes over boundary count at 30 days with those over span length at
// 200 boundaries. Then the same catch-up of a colony of 40 buildings on the neutral grid and on
// the real one (which should cost at most three times as much), on the real one with a defence
// repair that stalls and resumes (at most 1.1 times as much as without), with an Orange craft that
// stalls all along (the same bound), with two signal missions in flight (the same bound), and the
// catch-up with many constructions completing during the absence, and with three settlements
// filling their stores (at most 1.2 times as much as without).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arsenal/arsenal_service.h"
#include "colony_lanes.h"
#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/arsenal_save_data.h"
#include "core/save/building_save_data.h"
#include "core/save/defense_repair_save_data.h"
#include "core/save/exploration_save_data.h"
#include "defence/colony_defense_service.h"
#include "defence/defense_repair_service.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_distribution.h"
#include "economy/production/production_source.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/flux_service.h"
#include "engine/log/log.h"
#include "exploration/exploration_manager.h"
#include "fixed_rate_source.h"
#include "powered_colony.h"
#include "session/session_services.h"
#include "session/session_tables.h"
#include "session/wiring/alliance_wiring.h"
#include "session/wiring/settlements_wiring.h"
#include "settlements/settlement_registry.h"
#include "settlements/settlement_rules.h"
#include "testing/fake_clock.h"

namespace {

using namespace QuarnHalvane;

constexpr int64_t Start = 1'700'000'000;
constexpr int64_t Day = 86'400;

using Mine = Bench::FixedRateSource;

// Arguments: the number of boundaries (each timed bonus gives two, its start and its end, all
// inside the span) and the span in days.
void BM_OfflineCatchUpBoundaries(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto boundaries = static_cast<int64_t>(state.range(0));
  const int64_t span = state.range(1) * Day;
  Core::GameDatabase database;
  std::vector<const Core::ResourceDefinition*> resources;
  for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"}) {
    auto resource = std::make_unique<Core::ResourceDefinition>();
    resource->id = id;
    resource->sortOrder = static_cast<int32_t>(resources.size());
    resource->baseCapacity = 1e15;
    resources.push_back(database.AddResource(std::move(resource)));
  }
  std::vector<std::unique_ptr<Mine>> mines;
  for (size_t i = 0; i < 60; ++i) {
    mines.push_back(std::make_unique<Mine>(std::vector<Core::ResourceAmount>{{resources[i % 4], 500.0 + i}},
                                           std::vector<Core::ResourceAmount>{{resources[(i + 1) % 4], 20.0}}));
  }

  const int64_t step = span / (boundaries + 1);
  int64_t windows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Testing::FakeClock clock(Start);
    Economy::ResourceInventory inventory(&database, &clock.Clock());
    for (const auto* resource : resources) inventory.ForceAdd(resource, 1e9);
    Economy::ProductionSystem production(&inventory, nullptr, &clock.Clock(), Start);
    for (auto& mine : mines) production.Register(mine.get());
    for (int64_t i = 0; i < boundaries / 2; ++i) {
      const int64_t start = Start + (2 * i + 1) * step;
      production.AddModifier(Core::ProductionModifier(
          "bonus:" + std::to_string(i), 1.1f, start + step, Core::ModifierTarget::ResourceProduction,
          resources[static_cast<size_t>(i) % 4]->id, Core::ModifierOperation::Additive, {}, start));
    }
    windows = 0;
    production.ExternalBoundaryCompleted().Subscribe([&windows](int64_t) { ++windows; });
    clock.Advance(span);
    state.ResumeTiming();
    benchmark::DoNotOptimize(production.ApplyOfflineProgress(span));
  }
  // The span's start and end are announced too.
  state.counters["windows"] = static_cast<double>(windows - 1);
  state.counters["seconds"] = static_cast<double>(span);
}
BENCHMARK(BM_OfflineCatchUpBoundaries)
    ->ArgNames({"boundaries", "days"})
    ->Args({50, 30})
    ->Args({200, 30})
    ->Args({800, 30})
    ->Args({1600, 30})
    ->Args({200, 1})
    ->Args({200, 7})
    ->Unit(benchmark::kMicrosecond);

// Timed production bonuses, one resource after another, each starting and ending on its own
// boundary: `boundaries` rate changes `step` seconds apart.
void AddTimedBonuses(Bench::PoweredColony& colony, const Bench::PoweredColonyData& data, int64_t boundaries,
                     int64_t step) {
  for (int64_t i = 0; i < boundaries / 2; ++i) {
    const int64_t start = Start + (2 * i + 1) * step;
    colony.production.AddModifier(Core::ProductionModifier(
        "bonus:" + std::to_string(i), 1.1f, start + step, Core::ModifierTarget::ResourceProduction,
        data.resources[static_cast<size_t>(i) % 4]->id, Core::ModifierOperation::Additive, {}, start));
  }
}

// Arguments: 0 on the neutral grid, 1 on the real one; and whether the fusion reactor's crystal
// runs out on the tenth day (from then on the void reactor alone cannot power everything, the
// mines are cut and every window asks whether the crystal is being refilled). 40 buildings and
// 200 boundaries from timed bonuses over 30 days.
void BM_OfflineCatchUpEnergy(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const bool withGrid = state.range(0) != 0;
  const bool runsOut = state.range(1) != 0;
  constexpr int64_t boundaries = 200;
  constexpr int64_t span = 30 * Day;
  const Bench::PoweredColonyData data;
  const int64_t step = span / (boundaries + 1);
  int64_t windows = 0;
  double metal = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Testing::FakeClock clock(Start);
    auto colony = std::make_unique<Bench::PoweredColony>(data, clock.Clock(), withGrid, Start);
    for (const auto* resource : data.resources) colony->inventory.ForceAdd(resource, 1e6);
    const auto* crystal = data.resources[3];
    // The fusion reactor burns 500 an hour, the crystal mine yields 430: ten days of stock.
    if (runsOut) colony->inventory.TrySpend(std::vector<Core::ResourceAmount>{{crystal, 1e6 - 70.0 * 24 * 10}});
    colony->production.AddModifier(Core::ProductionModifier::Permanent(
        "research:heat", 1.02f, Core::ModifierTarget::WasteHeatSaving, "", Core::ModifierOperation::Additive));
    colony->production.AddModifier(Core::ProductionModifier::Permanent(
        "research:balance", 1.03f, Core::ModifierTarget::LoadBalance, "", Core::ModifierOperation::Additive));
    AddTimedBonuses(*colony, data, boundaries, step);
    windows = 0;
    colony->production.ExternalBoundaryCompleted().Subscribe([&windows](int64_t) { ++windows; });
    clock.Advance(span);
    state.ResumeTiming();
    benchmark::DoNotOptimize(colony->production.ApplyOfflineProgress(span));
    state.PauseTiming();
    metal = colony->inventory.Get(data.resources[0]);
    colony.reset();
    state.ResumeTiming();
  }
  state.counters["windows"] = static_cast<double>(windows - 1);
  state.counters["metal"] = metal;
}
BENCHMARK(BM_OfflineCatchUpEnergy)
    ->ArgNames({"grid", "runsOut"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// Argument: whether ten unit lanes run through the whole absence, drawing on the grid and settling
// at every boundary: 0 none, 1 the lanes asking the grid itself, 2 the lanes asking for its full
// distribution at every settle step (to compare). The same 30-day catch-up on the real grid as
// above; with the lanes it should cost at most one and a half times as much.
void BM_OfflineCatchUpLanes(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const bool withLanes = state.range(0) != 0;
  constexpr int64_t boundaries = 200;
  constexpr int64_t span = 30 * Day;
  const Bench::PoweredColonyData data;
  const int64_t step = span / (boundaries + 1);
  int64_t windows = 0;
  int64_t distributions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Testing::FakeClock clock(Start);
    auto colony = std::make_unique<Bench::PoweredColony>(data, clock.Clock(), true, Start);
    std::unique_ptr<Bench::ColonyLanes> lanes;
    if (withLanes)
      lanes = std::make_unique<Bench::ColonyLanes>(data, *colony, clock.Clock(), Start, Start + 2 * span,
                                                   state.range(0) == 1);
    for (const auto* resource : data.resources) colony->inventory.ForceAdd(resource, 1e6);
    AddTimedBonuses(*colony, data, boundaries, step);
    windows = 0;
    colony->production.ExternalBoundaryCompleted().Subscribe([&windows](int64_t) { ++windows; });
    clock.Advance(span);
    state.ResumeTiming();
    benchmark::DoNotOptimize(colony->production.ApplyOfflineProgress(span));
    state.PauseTiming();
    if (lanes) distributions = lanes->distributions;
    lanes.reset();
    colony.reset();
    state.ResumeTiming();
  }
  state.counters["windows"] = static_cast<double>(windows - 1);
  state.counters["distributions"] = static_cast<double>(distributions);
}
BENCHMARK(BM_OfflineCatchUpLanes)->ArgNames({"lanes"})->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Timed bonuses as above, but every other one raises the reactors' output by half instead: a job
// the grid covers only with that surge stalls and resumes with it, 50 times each over 30 days.
void AddTimedBonusesAndSurges(Bench::PoweredColony& colony, const Bench::PoweredColonyData& data, int64_t boundaries,
                              int64_t step) {
  for (int64_t i = 0; i < boundaries / 2; ++i) {
    const int64_t start = Start + (2 * i + 1) * step;
    const bool surge = i % 2 == 1;
    colony.production.AddModifier(
        Core::ProductionModifier((surge ? "surge:" : "bonus:") + std::to_string(i), surge ? 0.5f : 1.1f, start + step,
                                 surge ? Core::ModifierTarget::EnergyOutput : Core::ModifierTarget::ResourceProduction,
                                 surge ? std::string() : data.resources[static_cast<size_t>(i) % 4]->id,
                                 Core::ModifierOperation::Additive, {}, start));
  }
}

// A defence repair running through the whole absence on the powered colony, wired as the session
// wires it: commitment source and job provider of the grid, the grid itself as its energy, and a
// settle participant of a building manager over the colony's production. Its 800 fit only while
// the reactors surge.
struct ColonyRepair {
  ColonyRepair(const Bench::PoweredColonyData& data, Bench::PoweredColony& colony, Core::GameClock& clock,
               int64_t start, int64_t end, bool running, bool askGrid)
      : manager(&data.database, &clock, &colony.inventory, &colony.production, nullptr),
        defense(&data.database, &manager),
        repair(&data.database, &manager, &defense, &colony.inventory, &clock) {
    Core::DefenseRepairSaveData job;
    job.Target = Core::DefenseRepairTarget::CommandCentre;
    job.RepairAmountHealth = 1'000;
    job.StartedAt = start;
    job.CompletesAt = end;
    job.EnergyCommitment = 800;
    repair.LoadFrom(running ? std::optional<Core::DefenseRepairSaveData>(job) : std::nullopt);
    colony.grid.RegisterCommitmentSource(Defence::DefenseRepairService::EnergySourceName,
                                         [this] { return repair.CommittedEnergy(); });
    colony.grid.RegisterJobProvider(
        Defence::DefenseRepairService::EnergySourceName,
        [this](std::vector<Economy::EnergyConsumer>& jobs) { repair.AppendEnergyJobs(jobs); });
    if (askGrid) {
      repair.AttachEnergy(&colony.grid);
    } else {
      repair.AttachEnergy([&colony] { return colony.grid.Distribute(); });
    }
    manager.AddSettleParticipant(&repair);
    repair.Changed().Subscribe([this] { ++(repair.EnergyStalled() ? stalls : resumes); });
  }

  Economy::BuildingManager manager;
  Defence::ColonyDefenseService defense;
  Defence::DefenseRepairService repair;
  int64_t stalls = 0;
  int64_t resumes = 0;
};

// Argument: whether a defence repair runs through the absence, stalling and resuming with the
// reactors' surges: 0 none (the service is wired, idle), 1 the repair asking the grid itself, 2
// the repair asking for its full distribution at every settle (to compare). The same 30-day catch-up of 200 boundaries
// on the real grid; with the repair it should cost at most 1.1 times as much.
void BM_OfflineCatchUpRepair(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const bool withRepair = state.range(0) != 0;
  constexpr int64_t boundaries = 200;
  constexpr int64_t span = 30 * Day;
  const Bench::PoweredColonyData data;
  const int64_t step = span / (boundaries + 1);
  int64_t windows = 0;
  int64_t stalls = 0;
  int64_t resumes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Testing::FakeClock clock(Start);
    auto colony = std::make_unique<Bench::PoweredColony>(data, clock.Clock(), true, Start);
    auto repair = std::make_unique<ColonyRepair>(data, *colony, clock.Clock(), Start, Start + 2 * span, withRepair,
                                                 state.range(0) != 2);
    for (const auto* resource : data.resources) colony->inventory.ForceAdd(resource, 1e6);
    AddTimedBonusesAndSurges(*colony, data, boundaries, step);
    windows = 0;
    colony->production.ExternalBoundaryCompleted().Subscribe([&windows](int64_t) { ++windows; });
    clock.Advance(span);
    state.ResumeTiming();
    benchmark::DoNotOptimize(colony->production.ApplyOfflineProgress(span));
    state.PauseTiming();
    stalls = repair->stalls;
    resumes = repair->resumes;
    repair.reset();
    colony.reset();
    state.ResumeTiming();
  }
  state.counters["windows"] = static_cast<double>(windows - 1);
  state.counters["stalls"] = static_cast<double>(stalls);
  state.counters["resumes"] = static_cast<double>(resumes);
}
BENCHMARK(BM_OfflineCatchUpRepair)->ArgNames({"repair"})->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// An Orange craft in the arsenal through the whole absence, wired as the session wires it: the
// grid's commitment source and job provider, the grid itself as its energy, its walk run before
// every settlement of a building manager over the colony's production, and a settle participant
// of it. Its 12,000 never fit, so the craft stalls all along and its end slides.
struct ColonyArsenal {
  ColonyArsenal(const Bench::PoweredColonyData& data, Bench::PoweredColony& colony, Core::GameClock& clock,
                int64_t start, int64_t end, bool crafting)
      : manager(&data.database, &clock, &colony.inventory, &colony.production, nullptr),
        arsenal(&data.database, &manager, &colony.inventory, &clock) {
    Core::ArsenalSaveData record;
    if (crafting) {
      Core::ArsenalJobSaveData job;
      job.Rarity = Core::EquipmentRarity::Orange;
      job.StartedAt = start;
      job.CompletesAt = end;
      job.IsActive = true;
      job.EnergyCommitment = 12'000;
      record.Craft = job;
    }
    arsenal.LoadFrom(&record, start);
    colony.grid.RegisterCommitmentSource(Arsenal::ArsenalService::EnergySourceName,
                                         [this] { return arsenal.CommittedEnergy(); });
    colony.grid.RegisterJobProvider(
        Arsenal::ArsenalService::EnergySourceName,
        [this](std::vector<Economy::EnergyConsumer>& jobs) { arsenal.AppendEnergyJobs(jobs); });
    arsenal.AttachEnergy(&colony.grid);
    manager.BeforeSettlement().Subscribe([this](int64_t at) { arsenal.SettleEnergyUpTo(at); });
    manager.AddSettleParticipant(&arsenal);
  }

  Economy::BuildingManager manager;
  Arsenal::ArsenalService arsenal;
};

// Argument: whether an Orange craft stalls through the absence: 0 none (the service is wired,
// idle), 1 crafting. The same 30-day catch-up of 200 boundaries on the real grid; with the craft
// it should cost at most 1.1 times as much.
void BM_OfflineCatchUpArsenal(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const bool crafting = state.range(0) != 0;
  constexpr int64_t boundaries = 200;
  constexpr int64_t span = 30 * Day;
  const Bench::PoweredColonyData data;
  const int64_t step = span / (boundaries + 1);
  int64_t windows = 0;
  int64_t slid = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Testing::FakeClock clock(Start);
    auto colony = std::make_unique<Bench::PoweredColony>(data, clock.Clock(), true, Start);
    auto arsenal = std::make_unique<ColonyArsenal>(data, *colony, clock.Clock(), Start, Start + 172'800, crafting);
    for (const auto* resource : data.resources) colony->inventory.ForceAdd(resource, 1e6);
    AddTimedBonuses(*colony, data, boundaries, step);
    windows = 0;
    colony->production.ExternalBoundaryCompleted().Subscribe([&windows](int64_t) { ++windows; });
    clock.Advance(span);
    state.ResumeTiming();
    benchmark::DoNotOptimize(colony->production.ApplyOfflineProgress(span));
    state.PauseTiming();
    slid = crafting && arsenal->arsenal.IsCrafting() ? arsenal->arsenal.CraftJob()->CompletesAt - (Start + 172'800) : 0;
    arsenal.reset();
    colony.reset();
    state.ResumeTiming();
  }
  // Settled at every boundary, the craft slides by all of the absence up to the last one.
  if (crafting && slid < boundaries * step)
    state.SkipWithError(("the craft slid " + std::to_string(slid) + " s, not the whole absence").c_str());
  state.counters["slid"] = static_cast<double>(slid);
  state.counters["windows"] = static_cast<double>(windows - 1);
}
BENCHMARK(BM_OfflineCatchUpArsenal)->ArgNames({"craft"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Three settlements on the powered colony's mines, filling their stores in three regions at
// their own pace; the middle one's Headquarters raise completes on the third day and gives its
// stores more room to fill. Each store filling and the raise are boundaries of the colony chain.
void AddSettlements(Settlements::SettlementRegistry& registry, int64_t start) {
  const Core::WorldCoordinate squares[] = {Core::WorldCoordinate::At(10, 10), Core::WorldCoordinate::At(200, 500),
                                           Core::WorldCoordinate::At(500, 500)};
  for (int32_t i = 0; i < 3; ++i) {
    Settlements::Settlement settlement("col_catchup" + std::to_string(i), i + 1, squares[i]);
    settlement.RestoreLevel(Core::ColonyBuildingKind::Headquarters, 1 + i);
    settlement.RestoreLevel(Core::ColonyBuildingKind::Warehouse, i);
    int32_t level = 1;
    for (Core::ColonyBuildingKind kind : Settlements::SettlementRules::ResourceBuildings)
      settlement.RestoreLevel(kind, std::min(level++ + i, 2 * (1 + i)));
    settlement.RestoreProducedUpTo(start);
    registry.Restore(std::move(settlement));
  }
  registry.Settlements()[1]->BeginRaise(Core::ColonyBuildingKind::Headquarters, start + 3 * Day);
}

// The colony chain as the session wires it to production: the chain's boundaries and the next
// midnight among production's outside boundaries, and the chain settled from its cursor at each.
struct SettlementChain {
  SettlementChain(const Core::GameDatabase& database, Bench::PoweredColony& colony, Core::GameClock& clock,
                  int64_t start, bool withSettlements) {
    services.settlementRegistry = std::make_unique<Settlements::SettlementRegistry>("player:local", &database);
    // The alliance model keeps the chain's cursor.
    Session::AllianceWiring::BuildAlliance(services, nullptr);
    Session::AllianceWiring::RestoreSettledTo(services, start);
    // The session's research bonus: the modifiers at now, the network with two deployed.
    Settlements::SettlementRegistry& registry = *services.settlementRegistry;
    registry.SetResearchBonus(
        Session::SettlementsWiring::ResearchBonus(colony.production.ModifierService(), clock, registry));
    if (withSettlements) AddSettlements(registry, start);
    colony.production.SetExternalNextBoundary(
        [this](int64_t at) { return Session::SessionTables::ExternalNextBoundary(services, at); });
    colony.production.ExternalBoundaryCompleted().Subscribe(
        [this](int64_t at) { Session::SessionTables::ColonyChain().Settle(services, at); });
  }

  Session::SessionServices services;
};

// Argument: whether three settlements fill their stores through the absence (one with a raise
// completing): 0 none (the registry is wired, empty), 1 three. The same 30-day catch-up of 200
// boundaries on the real grid; with the settlements it should cost at most 1.2 times as much.
void BM_OfflineCatchUpSettlements(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const bool withSettlements = state.range(0) != 0;
  constexpr int64_t boundaries = 200;
  constexpr int64_t span = 30 * Day;
  const Bench::PoweredColonyData data;
  const int64_t step = span / (boundaries + 1);
  int64_t windows = 0;
  double stored = 0;
  int32_t headquarters = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Testing::FakeClock clock(Start);
    auto colony = std::make_unique<Bench::PoweredColony>(data, clock.Clock(), true, Start);
    auto chain = std::make_unique<SettlementChain>(data.database, *colony, clock.Clock(), Start, withSettlements);
    for (const auto* resource : data.resources) colony->inventory.ForceAdd(resource, 1e6);
    AddTimedBonuses(*colony, data, boundaries, step);
    windows = 0;
    colony->production.ExternalBoundaryCompleted().Subscribe([&windows](int64_t) { ++windows; });
    clock.Advance(span);
    state.ResumeTiming();
    benchmark::DoNotOptimize(colony->production.ApplyOfflineProgress(span));
    state.PauseTiming();
    stored = 0;
    headquarters = 0;
    for (const auto& settlement : chain->services.settlementRegistry->Settlements()) {
      for (const auto& [resource, amount] : settlement->Stored()) stored += amount;
      headquarters += settlement->HeadquartersLevel();
    }
    chain.reset();
    colony.reset();
    state.ResumeTiming();
  }
  if (withSettlements && headquarters != 1 + 3 + 3) state.SkipWithError("the raise did not complete in the absence");
  state.counters["windows"] = static_cast<double>(windows - 1);
  state.counters["stored"] = stored;
}
BENCHMARK(BM_OfflineCatchUpSettlements)->ArgNames({"settlements"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Argument: 0 without signal missions, 1 with two missions in flight that come home during the
// absence. The exploration network is wired as the session wires it, its next step one of
// production's outside boundaries and its settle run at each; with the two missions the same
// 30-day catch-up of 200 boundaries should cost at most 1.1 times as much.
void BM_OfflineCatchUpSignals(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const bool inFlight = state.range(0) != 0;
  constexpr int64_t boundaries = 200;
  constexpr int64_t span = 30 * Day;
  const Bench::PoweredColonyData data;
  const int64_t step = span / (boundaries + 1);
  Core::ExplorationSaveData section;
  section.Network.LegacyMigrated = true;
  section.Network.LegacyFinished = true;
  for (int i = 0; inFlight && i < 2; ++i) {
    Core::SignalMission mission;
    mission.Id = "local:signal:" + std::to_string(i + 1);
    mission.Phase = Core::SignalPhase::Returning;
    mission.Success = true;
    mission.Reserved = true;
    mission.NextAt = Start + (3 + 6 * i) * Day + 17;
    section.Network.Missions.push_back(mission);
  }
  int64_t resolved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Testing::FakeClock clock(Start);
    auto colony = std::make_unique<Bench::PoweredColony>(data, clock.Clock(), true, Start);
    Economy::FluxService flux(&clock.Clock());
    Exploration::ExplorationManager exploration(clock.Clock(), flux);
    exploration.LoadFromSnapshot(&section);
    exploration.AttachNetwork(1, {});
    colony->production.SetExternalNextBoundary(
        [&exploration](int64_t from) { return exploration.NextSignalBoundaryAfter(from); });
    colony->production.ExternalBoundaryCompleted().Subscribe(
        [&exploration](int64_t at) { exploration.SettleNetwork(at); });
    for (const auto* resource : data.resources) colony->inventory.ForceAdd(resource, 1e6);
    AddTimedBonuses(*colony, data, boundaries, step);
    clock.Advance(span);
    state.ResumeTiming();
    benchmark::DoNotOptimize(colony->production.ApplyOfflineProgress(span));
    state.PauseTiming();
    resolved = 0;
    for (const Core::SignalMission& mission : exploration.ToSnapshot().Network.Missions)
      resolved += mission.Phase == Core::SignalPhase::Resolved ? 1 : 0;
    colony.reset();
    state.ResumeTiming();
  }
  if (resolved != (inFlight ? 2 : 0)) state.SkipWithError("the missions did not come home during the absence");
}
BENCHMARK(BM_OfflineCatchUpSignals)->ArgNames({"missions"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One colony for the completion benchmark, rebuilt outside the timed part.
struct BuiltColony {
  BuiltColony(const Core::GameDatabase& database, const std::vector<Core::BuildingSaveData>& rows)
      : inventory(&database, &clock.Clock()),
        production(&inventory, nullptr, &clock.Clock(), Start),
        manager(&database, &clock.Clock(), &inventory, &production, nullptr) {
    manager.LoadFromSnapshot(rows);
    clock.Advance(Day);
  }

  Testing::FakeClock clock{Start};
  Economy::ResourceInventory inventory;
  Economy::ProductionSystem production;
  Economy::BuildingManager manager;
};

// Argument: the number of buildings, each with an upgrade ending at its own second inside the
// credited twelve hours, so that every completion settles production, completes its job and
// refreshes storage.
void BM_OfflineCatchUpCompletions(benchmark::State& state) {
  Engine::Log::SetEchoToStderr(false);
  const auto count = static_cast<int64_t>(state.range(0));
  Core::GameDatabase database;
  auto metal = std::make_unique<Core::ResourceDefinition>();
  metal->id = "Metal";
  metal->baseCapacity = 1e15;
  const Core::ResourceDefinition* stock = database.AddResource(std::move(metal));
  auto works = std::make_unique<Core::BuildingDefinition>();
  works->id = "Works";
  for (int32_t level = 1; level <= 2; ++level) {
    Core::BuildingLevelData record;
    record.productionPerHour = {{stock, 100.0 * level}};
    record.storageBonus = {{stock, 1'000.0 * level}};
    record.constructionTimeSeconds = 60 * level;
    works->levels.push_back(record);
  }
  database.AddBuilding(std::move(works));
  std::vector<Core::BuildingSaveData> rows;
  const int64_t step = Economy::ProductionSystem::DefaultOfflineCapSeconds / (count + 1);
  for (int64_t i = 0; i < count; ++i) {
    Core::BuildingSaveData row;
    row.UniqueId = "works-" + std::to_string(i);
    row.DefinitionId = "Works";
    row.Level = 1;
    row.State = Core::ConstructionState::Upgrading;
    row.ConstructionStartTimestamp = Start - 60;
    row.ConstructionEndTimestamp = Start + (i + 1) * step;
    rows.push_back(row);
  }

  std::unique_ptr<BuiltColony> colony;
  for (auto _ : state) {
    state.PauseTiming();
    colony.reset();
    colony = std::make_unique<BuiltColony>(database, rows);
    state.ResumeTiming();
    benchmark::DoNotOptimize(colony->manager.ReconcileOfflineProgress());
  }
}
BENCHMARK(BM_OfflineCatchUpCompletions)
    ->ArgName("buildings")
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
