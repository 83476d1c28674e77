// Production on the real grid: rates follow each building's energy efficiency window by window,
// and a fuel running out is a window boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/building_definition.h"
#include "core/modifiers/production_modifier.h"
#include "core/resource_definition.h"
#include "core/save/building_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/save/unit_production_save_data.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/energy_test_support.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ModifierOperation;
using Core::ModifierTarget;
using Core::ProductionModifier;

// Times are whole seconds. Start is handed both to the fake clock and to ProductionSystem, so
// nothing has elapsed until a test advances the clock.
constexpr int64_t Start = 1'800'000'000;
constexpr int64_t Hour = 3'600;

// A colony wired as the session wires it: a fusion reactor burning Water next to a void reactor,
// a critical centre, a Metal mine and a Water mine, one running job, and timed research bonuses.
// The Water stock runs dry early, so most windows ask whether Water is being refilled.
struct PoweredColony {
  // The grid's callbacks capture this, so a colony has to stay at the address where it was built.
  explicit PoweredColony(bool memo) : inventory(&data.Database(), &clock.Clock()) {
    Engine::Log::SetEchoToStderr(false);
    grid.SetMemoEnabled(memo);
    // Production is built with the grid, and the grid is then given production's modifier service,
    // so the attachments can only follow this line.
    production = std::make_unique<ProductionSystem>(&inventory, &grid, &clock.Clock(), Start);
    grid.AttachModifiers(&production->ModifierService(), &clock.Clock());
    grid.AttachAllocations(&shares);
    grid.AttachFuelStore([this](const Core::ResourceDefinition* resource) { return inventory.Available(resource); });
    // Grid and production ask each other: production takes efficiency from the grid, and the grid
    // takes a fuel's net hourly rate from production. The pointer is read when the grid asks, not
    // when the callback is attached.
    grid.AttachFuelInflow(
        [this](const Core::ResourceDefinition* resource) { return production->NetPerHourFor(resource); });
    grid.RegisterJobProvider("research", [](std::vector<EnergyConsumer>& jobs) {
      jobs.emplace_back("research", EnergyCutOrder::Research, 15, Start);
    });
    // Same source name and same 15 as the job above, so what the grid sees committed agrees with
    // what the job draws.
    grid.RegisterCommitmentSource("research", [] { return 15.0; });

    // Supply is 80 + 40 = 120 while there is Water and 40 once it is gone. The void reactor is
    // what keeps efficiency above zero after the fuel runs out.
    Reactor("FusionReactor", 80, 30);
    Reactor("VoidReactor", 40, 0);
    centre.production = {{data.Metal(), 5}};
    metalMine.production = {{data.Metal(), 100}};
    waterMine.production = {{data.Water(), 12}};
    for (FakeEnergySource* source : {&centre, &metalMine, &waterMine}) production->Register(source);
    // At full efficiency the Water mine brings 12 × 0.8 = 9.6 an hour against the 30 the fusion
    // reactor burns, so its output delays the shortage without preventing it.
    shares.Get("WaterFacility")->SetAllocation01(0.8);

    // The ProductionModifier constructor takes the end as its third argument and the start as its
    // last; the lambda puts them in from, to order so the calls below read as spans.
    const auto timed = [](ModifierTarget target, float multiplier, int64_t from, int64_t to, const char* id) {
      return ProductionModifier(id, multiplier, to, target, "", ModifierOperation::Additive,
                                Core::ModifierScope::None(), from);
    };
    // The four spans start or end at hours 2, 3, 4, 5, 6, 7, 8 and 9. Those are eight different
    // boundaries inside a twelve-hour absence, and the memo test's count of more than 8 rests on
    // them: moving one onto another, or past hour 12, breaks it.
    production->AddModifier(timed(ModifierTarget::WasteHeatSaving, 1.04f, Start + 2 * Hour, Start + 5 * Hour, "heat"));
    production->AddModifier(timed(ModifierTarget::LoadBalance, 1.03f, Start + 3 * Hour, Start + 9 * Hour, "balance"));
    production->AddModifier(
        timed(ModifierTarget::ResourceProduction, 1.2f, Start + 4 * Hour, Start + 6 * Hour, "boost"));
    production->AddModifier(
        timed(ModifierTarget::GridStabilization, 1.05f, Start + 7 * Hour, Start + 8 * Hour, "stable"));
    // With efficiency between 0 and 1 the net burn lies between 30 and 20.4 an hour, so 7.3 lasts
    // from 876 to about 1,289 seconds. Water therefore runs out in the first hour, before any
    // bonus starts.
    inventory.ForceAdd(data.Water(), 7.3);
    inventory.ForceAdd(data.Metal(), 10);
  }

  // Builds a one-level definition and an idle instance of it, then registers the instance. A
  // fuelPerHour of 0 leaves the level's fuel list alone, which is how the void reactor comes to
  // burn nothing.
  void Reactor(const char* kind, float output, double fuelPerHour) {
    auto definition = std::make_unique<Core::BuildingDefinition>();
    definition->id = kind;
    Core::BuildingLevelData level;
    level.energyOutput = output;
    if (fuelPerHour > 0) level.energyFuelPerHour = {{data.Water(), fuelPerHour}};
    definition->levels.push_back(level);
    // The instance gets a raw pointer to the definition. Moving the unique_ptr into definitions
    // afterwards does not move the definition itself, so that pointer stays good, also when the
    // vector grows.
    reactors.push_back(std::make_unique<BuildingInstance>(std::string(kind) + "-1", definition.get(),
                                                          Core::GridCell{0, 0}, 1, Core::ConstructionState::Idle));
    definitions.push_back(std::move(definition));
    production->Register(reactors.back().get());
  }

  // Declaration order matters: the inventory is constructed from data and clock, and production
  // from the inventory and the grid. Definitions stand before reactors so that the instances are
  // destroyed before the definitions they were built from.
  Testing::BuildingTestData data;
  Testing::FakeClock clock{Start};
  ResourceInventory inventory;
  ResourceEnergyAllocations shares;
  EnergyGrid grid;
  std::unique_ptr<ProductionSystem> production;
  FakeEnergySource centre{"centre", 30};
  FakeEnergySource metalMine = FakeEnergySource::Mine("metal-mine", "MetalMine", 60);
  FakeEnergySource waterMine = FakeEnergySource::Mine("water-mine", "WaterFacility", 25);
  std::vector<std::unique_ptr<Core::BuildingDefinition>> definitions;
  std::vector<std::unique_ptr<BuildingInstance>> reactors;
};

// The grid answers production's questions for one window from one distribution; the stocks of a
// twelve-hour catch-up come out the same to the last bit as when every question distributes anew.
TEST(EnergyGridProductionTest, TheMemoChangesNoStockOfACatchUp) {
  // The two colonies differ in the memo flag alone. Each has its own clock, stock and grid, so
  // neither run can influence the other.
  PoweredColony memo(true);
  PoweredColony fresh(false);
  std::vector<int64_t> memoBoundaries;
  std::vector<int64_t> freshBoundaries;
  memo.production->EconomyBoundaryReached().Subscribe([&](int64_t at) { memoBoundaries.push_back(at); });
  fresh.production->EconomyBoundaryReached().Subscribe([&](int64_t at) { freshBoundaries.push_back(at); });
  for (PoweredColony* colony : {&memo, &fresh}) {
    // The clock jumps first and the whole span is then settled in one call, so the windows come
    // from the boundaries inside it and not from the size of a tick.
    colony->clock.Advance(12 * Hour);
    colony->production->ApplyOfflineProgress();
  }
  // The boundaries are compared before the stocks: if the windows were cut at different seconds, a
  // difference in stock would say nothing about the distribution.
  EXPECT_EQ(memoBoundaries, freshBoundaries);
  // The Water ran out inside the span: its second is a boundary of its own.
  EXPECT_GT(memoBoundaries.size(), 8u);
  // EXPECT_EQ on doubles is deliberate here, since a tolerance would hide a memo that adds the
  // same amounts up in another order or at slightly different rates.
  EXPECT_EQ(memo.inventory.Get(memo.data.Metal()), fresh.inventory.Get(fresh.data.Metal()));
  EXPECT_EQ(memo.inventory.Get(memo.data.Water()), fresh.inventory.Get(fresh.data.Water()));
  // The rate after the catch-up is asked too, so an answer kept from an earlier window would show
  // even if the stocks happened to match.
  EXPECT_EQ(memo.production->NetPerHourFor(memo.data.Metal()), fresh.production->NetPerHourFor(fresh.data.Metal()));
}

// The same with real buildings, which the grid's batches keep what they read of between windows:
// upgrades completing during the time away, a handler that lowers a mine's share and starts a
// job at a boundary. Every such change reaches the next window as when nothing is kept.
struct ManagedColony {
  explicit ManagedColony(bool memo) : inventory(&data.Database(), &clock.Clock()) {
    Engine::Log::SetEchoToStderr(false);
    grid.SetMemoEnabled(memo);
    // Index 0 is level 1. Metal output grows with the level, so the mine makes 100 an hour at
    // level 1 and 200 at level 2, and the works 7 and then 14.
    const auto levels = [&](Core::BuildingDefinition& kind, float draw0, float draw1, float output, double metal) {
      for (size_t i = 0; i < kind.levels.size(); ++i) {
        kind.levels[i].energyConsumption = i == 0 ? draw0 : draw1;
        kind.levels[i].energyOutput = output;
        if (metal > 0) kind.levels[i].productionPerHour = {{data.Metal(), metal * static_cast<double>(i + 1)}};
      }
    };
    // The draws are chosen around a supply of 100: mine and works take 60 + 30 = 90 at first, 90 +
    // 30 = 120 once the mine is upgraded, and 90 + 50 = 140 once both are. The first upgrade thus
    // turns a surplus into a shortage, and a draw kept from before it would change the stocks.
    levels(data.AddKind("VoidReactor", 2, 10), 0, 0, 100, 0);
    levels(data.AddKind("MetalMine", 2, 10), 60, 90, 0, 100);
    levels(data.AddKind("Works", 2, 10), 30, 50, 0, 7);
    production = std::make_unique<ProductionSystem>(&inventory, &grid, &clock.Clock(), Start);
    grid.AttachModifiers(&production->ModifierService(), &clock.Clock());
    grid.AttachAllocations(&shares);
    grid.AttachFuelStore([this](const Core::ResourceDefinition* resource) { return inventory.Available(resource); });
    grid.AttachFuelInflow(
        [this](const Core::ResourceDefinition* resource) { return production->NetPerHourFor(resource); });
    // The flag is read each time the grid collects jobs, so setting it adds a draw of 40 without
    // another registration. That makes it a change the grid is not told about.
    grid.RegisterJobProvider("research", [this](std::vector<EnergyConsumer>& jobs) {
      if (jobRunning) jobs.emplace_back("research", EnergyCutOrder::Research, 40, Start);
    });
    manager =
        std::make_unique<BuildingManager>(&data.Database(), &clock.Clock(), &inventory, production.get(), nullptr);
    manager->SetFlexibleResourceKind(
        [](const std::string& kind) { return ResourceEnergyAllocations::IsFlexible(kind); });
    // An end of 0 gives an idle building. A positive end gives an upgrade that began 60 seconds
    // before Start, so it is already under way when the snapshot is loaded.
    const auto row = [](const char* id, const char* kind, int64_t end) {
      Core::BuildingSaveData saved;
      saved.UniqueId = id;
      saved.DefinitionId = kind;
      saved.Level = 1;
      saved.State = end > 0 ? Core::ConstructionState::Upgrading : Core::ConstructionState::Idle;
      saved.ConstructionStartTimestamp = end > 0 ? Start - 60 : 0;
      saved.ConstructionEndTimestamp = end;
      return saved;
    };
    // The mine reaches level 2 at hour 2 and the works at hour 5, both well inside the ten hours
    // the test skips.
    manager->LoadFromSnapshot(std::vector<Core::BuildingSaveData>{row("reactor", "VoidReactor", 0),
                                                                  row("mine", "MetalMine", Start + 2 * Hour),
                                                                  row("works", "Works", Start + 5 * Hour)});
    // Each boost lasts 900 seconds from its hour and so adds two boundaries. The hours leave out 2
    // and 5, when the upgrades complete, so these windows begin and end with the buildings
    // unchanged.
    for (int64_t hour : {1, 3, 4, 6, 8}) {
      production->AddModifier(ProductionModifier("boost:" + std::to_string(hour), 1.1f, Start + hour * Hour + 900,
                                                 ModifierTarget::ResourceProduction, "", ModifierOperation::Additive,
                                                 Core::ModifierScope::None(), Start + hour * Hour));
    }
    // The two limits are the exact ends of the boosts of hours 3 and 4, so a boundary falls on
    // each of them. Later boundaries pass the >= tests again and set the same values, which
    // changes nothing.
    production->EconomyBoundaryReached().Subscribe([this](int64_t at) {
      // Between two windows in which no building changes.
      if (at >= Start + 3 * Hour + 900) shares.Get("MetalMine")->SetAllocation01(0.5);
      if (at >= Start + 4 * Hour + 900) jobRunning = true;
    });
  }

  Testing::BuildingTestData data;
  Testing::FakeClock clock{Start};
  ResourceInventory inventory;
  ResourceEnergyAllocations shares;
  EnergyGrid grid;
  std::unique_ptr<ProductionSystem> production;
  std::unique_ptr<BuildingManager> manager;
  bool jobRunning = false;
};

// Runs the catch-up through the manager and not through production directly, because the upgrades
// have to complete on the way and alter the rates of the windows after them.
TEST(EnergyGridProductionTest, WhatTheBatchesKeepFollowsEveryChange) {
  ManagedColony memo(true);
  ManagedColony fresh(false);
  for (ManagedColony* colony : {&memo, &fresh}) {
    colony->clock.Advance(10 * Hour);
    colony->manager->ReconcileOfflineProgress();
  }
  // These checks show that the upgrades and the job really happened during the absence. Without
  // them two colonies in which nothing changed would agree just as well.
  EXPECT_EQ(memo.manager->Find("mine")->Level(), 2);
  EXPECT_EQ(memo.manager->Find("works")->Level(), 2);
  EXPECT_TRUE(memo.jobRunning);
  EXPECT_GT(memo.inventory.Get(memo.data.Metal()), 0);
  EXPECT_EQ(memo.inventory.Get(memo.data.Metal()), fresh.inventory.Get(fresh.data.Metal()));
  EXPECT_EQ(memo.inventory.Get(memo.data.Water()), fresh.inventory.Get(fresh.data.Water()));
}

// Four unit lanes on a short grid through a catch-up: two of them stall until the first two
// complete, and a reactor upgrade during the absence adds supply. The lanes either ask the grid
// itself, one batch per settle step, or take its full distribution at every step.
struct LaneGridColony {
  // The flag decides only how the unit lanes get their energy; buildings, lanes and boosts are the
  // same in both colonies.
  explicit LaneGridColony(bool askGrid) : inventory(&data.Database(), &clock.Clock()) {
    Engine::Log::SetEchoToStderr(false);
    Core::BuildingDefinition& reactor = data.AddKind("VoidReactor", 2, 10);
    // With the mine taking 20, a supply of 100 leaves 80: enough for two lanes at 35 (70) but not
    // for three (105). At 130 the rest is 110, which carries three lanes but not four (140).
    reactor.levels[0].energyOutput = 100;
    reactor.levels[1].energyOutput = 130;
    Core::BuildingDefinition& mine = data.AddKind("MetalMine", 1, 10);
    mine.levels[0].energyConsumption = 20;
    mine.levels[0].productionPerHour = {{data.Metal(), 100}};
    data.AddKind("SpaceShipyard", 1, 10);
    data.AddKind("RobotFoundry", 1, 10);
    // Every tuple must have the same type for the braced list to be iterated, so the robot names a
    // ship class as well and uses Any.
    for (const auto& [id, family, shipClass] :
         {std::tuple{"Unit_Raider", Core::UnitFamily::Ship, Core::ShipClass::Raider},
          std::tuple{"Unit_Guardian", Core::UnitFamily::Ship, Core::ShipClass::Guardian},
          std::tuple{"Unit_Warship", Core::UnitFamily::Ship, Core::ShipClass::Warship},
          std::tuple{"Unit_Robot", Core::UnitFamily::Robot, Core::ShipClass::Any}}) {
      auto unit = std::make_unique<Core::UnitDefinition>();
      unit->id = id;
      unit->unitFamily = family;
      unit->shipClass = shipClass;
      Core::UnitTierData tier;
      tier.cost = {{data.Metal(), 10.0}};
      unit->tiers.push_back(tier);
      data.Database().AddUnit(std::move(unit));
    }
    production = std::make_unique<ProductionSystem>(&inventory, &grid, &clock.Clock(), Start);
    grid.AttachModifiers(&production->ModifierService(), &clock.Clock());
    manager =
        std::make_unique<BuildingManager>(&data.Database(), &clock.Clock(), &inventory, production.get(), nullptr);
    const auto row = [](const char* id, const char* kind, int64_t end) {
      Core::BuildingSaveData saved;
      saved.UniqueId = id;
      saved.DefinitionId = kind;
      saved.Level = 1;
      saved.State = end > 0 ? Core::ConstructionState::Upgrading : Core::ConstructionState::Idle;
      saved.ConstructionStartTimestamp = end > 0 ? Start - 60 : 0;
      saved.ConstructionEndTimestamp = end;
      return saved;
    };
    manager->LoadFromSnapshot(std::vector<Core::BuildingSaveData>{
        row("reactor", "VoidReactor", Start + 5 * Hour), row("mine", "MetalMine", 0), row("yard", "SpaceShipyard", 0),
        row("foundry", "RobotFoundry", 0)});
    // The service takes the manager and the modifier service, so both have to exist by now.
    units = std::make_unique<UnitProductionService>(&clock.Clock(), &data.Database(), &inventory, manager.get(),
                                                    &production->ModifierService());
    // Only the ends are set; the rest of a lane's time is its own.
    Core::UnitProductionSaveData saved;
    // Appends to saved, which must hold its four lanes before LoadFrom reads it below. Quantity 3
    // is the count the test expects to find ready for each unit after collecting.
    const auto lane = [&](const char* laneId, const char* unitId, int64_t started, int64_t end) {
      Core::ProductionLaneSaveData entry;
      entry.LaneId = laneId;
      entry.Kind = Core::ProductionLaneKind::Production;
      entry.UnitId = unitId;
      entry.Tier = 1;
      entry.Quantity = 3;
      entry.State = Core::ProductionLaneState::Active;
      entry.StartedAt = started;
      entry.CompletesAt = end;
      entry.JobId = std::string("job:") + laneId;
      entry.EnergyCommitment = 35;
      entry.BatchCapacity = 10;
      saved.Lanes.push_back(entry);
    };
    // The planned ends are 1 h 10 min, 1 h 20 min, 2 h and 3 h. The first two lanes end well
    // before the others, so their energy comes free while the warship and robot lanes still have
    // work left.
    lane("SpaceShipyard:Raider:Production", "Unit_Raider", Start - 40, Start + Hour + 600);
    lane("SpaceShipyard:Guardian:Production", "Unit_Guardian", Start - 30, Start + Hour + 1'200);
    lane("SpaceShipyard:Warship:Production", "Unit_Warship", Start - 20, Start + 2 * Hour);
    lane("RobotFoundry:Robot:Production", "Unit_Robot", Start - 10, Start + 3 * Hour);
    // The fleet is a member declared before units, so it outlives the service it is handed to;
    // saved lasts only until the constructor returns.
    units->LoadFrom(&fleet, &saved, Start);
    // Registered once units exists, as both callbacks dereference it when the grid calls them.
    // Commitments and jobs go under the same source name.
    grid.RegisterCommitmentSource(UnitProductionService::EnergySourceName, [this] { return units->CommittedEnergy(); });
    grid.RegisterJobProvider(UnitProductionService::EnergySourceName,
                             [this](std::vector<EnergyConsumer>& jobs) { units->AppendEnergyJobs(jobs); });
    // Two overloads of AttachEnergy: one takes the grid, the other a function that returns a
    // complete distribution. This branch is the one difference the test compares.
    if (askGrid)
      units->AttachEnergy(&grid);
    else
      units->AttachEnergy([this] { return grid.Distribute(); });
    // Completions are kept in the order they are reported, so comparing the vectors checks the
    // sequence as well as the seconds.
    units->JobCompleted().Subscribe(
        [this](const ProductionLane& done, int64_t at) { completions.emplace_back(done.LaneId(), at); });
    // Makes the lanes take part in the manager's settling, so that a lane's completion and the
    // reactor's upgrade are handled within the same catch-up.
    manager->AddSettleParticipant(units.get());
    // Quarters 1, 4, 7 and so on to 37 give 13 boosts of 450 seconds, hence 26 boundaries, the
    // last at 33,750 of the 36,000 seconds. None falls on a lane's planned end or on the reactor's
    // upgrade at hour 5, so lanes are also settled at seconds that mean nothing to them.
    for (int64_t quarter = 1; quarter < 40; quarter += 3) {
      production->AddModifier(ProductionModifier("boost:" + std::to_string(quarter), 1.1f, Start + quarter * 900 + 450,
                                                 ModifierTarget::ResourceProduction, "", ModifierOperation::Additive,
                                                 Core::ModifierScope::None(), Start + quarter * 900));
    }
  }

  Testing::BuildingTestData data;
  Testing::FakeClock clock{Start};
  ResourceInventory inventory;
  EnergyGrid grid;
  std::unique_ptr<ProductionSystem> production;
  std::unique_ptr<BuildingManager> manager;
  Core::FleetSaveData fleet;
  std::unique_ptr<UnitProductionService> units;
  std::vector<std::pair<std::string, int64_t>> completions;
};

TEST(EnergyGridProductionTest, LanesAskingTheGridSettleAsOnItsFullDistribution) {
  LaneGridColony asking(true);
  LaneGridColony full(false);
  for (LaneGridColony* colony : {&asking, &full}) {
    colony->clock.Advance(10 * Hour);
    colony->manager->ReconcileOfflineProgress();
  }
  // Asserted and not merely expected: if the upgrade or a completion is absent, the comparisons
  // below no longer cover the case, and back() needs a completion to read.
  ASSERT_EQ(asking.manager->Find("reactor")->Level(), 2);
  // Every lane completed, the later ones after a stall.
  ASSERT_EQ(asking.completions.size(), 4u);
  // Hour 3 is the latest planned end of the four lanes, so a completion after it can only come
  // from time spent stalled.
  EXPECT_GT(asking.completions.back().second, Start + 3 * Hour);
  EXPECT_EQ(asking.completions, full.completions);
  // The loop indexes both lists with one counter, so unequal sizes must stop the test here.
  ASSERT_EQ(asking.units->Lanes().size(), full.units->Lanes().size());
  for (size_t i = 0; i < asking.units->Lanes().size(); ++i) {
    const ProductionLane& a = asking.units->Lanes()[i];
    const ProductionLane& b = full.units->Lanes()[i];
    EXPECT_EQ(a.State(), b.State()) << a.LaneId();
    EXPECT_EQ(a.CompletesAt(), b.CompletesAt()) << a.LaneId();
    EXPECT_EQ(a.EnergyStalled(), b.EnergyStalled()) << a.LaneId();
  }
  EXPECT_EQ(asking.units->EnergySettledAt(), full.units->EnergySettledAt());
  EXPECT_GT(asking.inventory.Get(asking.data.Metal()), 0);
  EXPECT_EQ(asking.inventory.Get(asking.data.Metal()), full.inventory.Get(full.data.Metal()));
  // Collecting comes after the lane-by-lane comparison, so that comparison sees the lanes as the
  // catch-up left them.
  for (LaneGridColony* colony : {&asking, &full})
    for (const ProductionLane& lane : colony->units->Lanes()) colony->units->TryCollect(&lane);
  for (const char* unit : {"Unit_Raider", "Unit_Guardian", "Unit_Warship", "Unit_Robot"}) {
    EXPECT_EQ(asking.units->ReadyOf(unit, 1), 3) << unit;
    EXPECT_EQ(asking.units->ReadyOf(unit, 1), full.units->ReadyOf(unit, 1)) << unit;
  }
  EXPECT_EQ(asking.units->ToSnapshot().Lanes.size(), full.units->ToSnapshot().Lanes.size());
}

// When the fusion reactor's Water runs out, the window ends at that second and the mines work
// on what the void reactor alone supplies.
TEST(EnergyGridProductionTest, AFuelRunningOutCutsProductionAtItsSecond) {
  PoweredColony colony(true);
  // One report of nominal Metal production: the span it covers and the amount made in it.
  struct Window {
    int64_t from, to;
    double amount;
  };
  std::vector<Window> metal;
  colony.production->NominalProduction().Subscribe([&](const std::string& id, int64_t from, int64_t to, double amount) {
    if (id == "Metal") metal.push_back({from, to, amount});
  });
  // Net Water is 12 × 0.8 × efficiency − 30: the first window ends when 7.3 are burnt.
  const double waterNet = colony.production->NetPerHourFor(colony.data.Water());
  ASSERT_LT(waterNet, 0);
  // Hours to seconds, with the minus cancelling the negative rate. At full efficiency the net
  // would be 9.6 − 30 = −20.4, and 7.3 / 20.4 × 3,600 = 1,288.2, rounded up to 1,289. Rounding
  // down would name a second at which some Water is left.
  const auto runsOut = static_cast<int64_t>(std::ceil(7.3 / waterNet * -3600.0));
  // One hour ends before the first bonus at hour 2, so no modifier can account for a change in the
  // Metal rate.
  colony.clock.Advance(Hour);
  colony.production->Tick();
  ASSERT_GE(metal.size(), 2u);
  EXPECT_EQ(metal[0].to, Start + runsOut);
  EXPECT_DOUBLE_EQ(colony.inventory.Get(colony.data.Water()), 0);
  // The windows differ in length, so amounts are turned into Metal per second before they are
  // compared.
  const double before = metal[0].amount / static_cast<double>(metal[0].to - metal[0].from);
  const double after = metal[1].amount / static_cast<double>(metal[1].to - metal[1].from);
  // Supply falls from 120 to 40, so the drop has to be well beyond a fifth; the check above zero
  // shows that the void reactor still carries part of the work.
  EXPECT_LT(after, before * 0.8);
  EXPECT_GT(after, 0);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
