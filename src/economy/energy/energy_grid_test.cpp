/*
 * Checks EnergyGrid against small, hand-worked cases: bonuses and their caps, draw, fuel, supply,
 * job requests and the distribution that follows from them. Most tests build a GridFixture, add
 * modifiers, sources, jobs or fuel hooks, and then ask the grid for figures. Sources, modifiers,
 * clock and shares go to the grid as raw pointers and hooks as functions, so a test can change the
 * state behind them and ask again without registering anything anew. The fuel hooks must be
 * attached before a test that depends on stock or inflow asks its questions.
 */
#include "economy/energy/energy_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/modifiers/production_modifier.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/energy/energy_automation.h"
#include "economy/energy/energy_test_support.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/modifier_service.h"
#include "engine/core/argument_error.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ModifierOperation;
using Core::ModifierTarget;
using Core::ProductionModifier;

// Any fixed start would do, as long as it differs from 0, which is the evaluation time of a grid
// without a clock.
constexpr int64_t Start = 1'800'000'000;

// The modifier holds a multiplier, so a bonus of 0.05 goes in as 1.05 and the grid reads the part
// above 1 back as the share.
ProductionModifier Share(ModifierTarget target, float share, std::string source = "test") {
  return ProductionModifier::Permanent(std::move(source), 1.0f + share, target, "", ModifierOperation::Additive);
}

// Unlike Share, the factor goes in as it is: 0.5 means half, not a bonus of 50%.
ProductionModifier Times(ModifierTarget target, float multiplier) {
  return ProductionModifier::Permanent("times", multiplier, target, "", ModifierOperation::Multiplicative);
}

// A grid with modifiers, a clock and the player's shares, and a crystal store the tests fill.
struct GridFixture {
  // The fuel hooks are left out here, so that a test which never calls AttachFuel runs without a
  // fuel store.
  GridFixture() {
    crystal.id = "EnergyCrystal";
    grid.AttachModifiers(&modifiers, &clock.Clock());
    grid.AttachAllocations(&shares);
  }

  // Both hooks capture this and read the members when called, so a test may replace stock or net
  // after attaching. The fixture must stay where it is afterwards, since a moved or copied one
  // would leave the hooks pointing at the old object.
  void AttachFuel() {
    // operator[] adds a missing resource with 0, so a fuel the test never set counts as an empty
    // store.
    grid.AttachFuelStore([this](const Core::ResourceDefinition* resource) { return stock[resource]; });
    grid.AttachFuelInflow([this](const Core::ResourceDefinition* resource) { return net(resource); });
  }

  // A reactor of the kind, at level 1, built and idle: output and fuel as given.
  BuildingInstance& Reactor(const std::string& kind, float output, double fuelPerHour) {
    auto definition = std::make_unique<Core::BuildingDefinition>();
    definition->id = kind;
    Core::BuildingLevelData level;
    level.energyOutput = output;
    // A reactor given 0 fuel per hour has no fuel entry at all, so it runs whatever the crystal
    // store holds.
    if (fuelPerHour > 0) level.energyFuelPerHour = {{&crystal, fuelPerHour}};
    definition->levels.push_back(level);
    // The running number keeps ids apart when a test builds two of one kind: FusionReactor-0, then
    // FusionReactor-1.
    buildings.push_back(std::make_unique<BuildingInstance>(kind + "-" + std::to_string(buildings.size()),
                                                           definition.get(), Core::GridCell{0, 0}, 1,
                                                           Core::ConstructionState::Idle));
    // Moving the unique_ptr leaves the definition at the same address, so the pointer handed to
    // the building above stays valid.
    definitions.push_back(std::move(definition));
    grid.Register(buildings.back().get());
    return *buildings.back();
  }

  Testing::FakeClock clock{Start};
  ModifierService modifiers;
  ResourceEnergyAllocations shares;
  EnergyGrid grid;
  Core::ResourceDefinition crystal;
  // Keyed by address, so a test must use the fixture's own crystal; another definition with the
  // same id would be another entry.
  std::map<const Core::ResourceDefinition*, double> stock;
  // A net of 0 still counts as being refilled, so an empty store alone does not stop a reactor.
  // Tests that want it dark also set a negative net.
  std::function<double(const Core::ResourceDefinition*)> net = [](const Core::ResourceDefinition*) { return 0.0; };
  // Declared before buildings, so that the buildings are destroyed first and the definitions they
  // were built from outlive them.
  std::vector<std::unique_ptr<Core::BuildingDefinition>> definitions;
  std::vector<std::unique_ptr<BuildingInstance>> buildings;
};

TEST(EnergyGridTest, RegisteringKeepsEachSourceOnceAndRefusesNull) {
  EnergyGrid grid;
  FakeEnergySource a("a", 1);
  grid.Register(&a);
  grid.Register(&a);
  // The second Register of the same pointer is ignored, not counted, so a single Unregister below
  // is enough to remove it.
  EXPECT_EQ(grid.Sources().size(), 1u);
  try {
    grid.Register(nullptr);
    FAIL() << "null was registered";
  } catch (const Engine::ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "source");
  }
  EXPECT_TRUE(grid.Unregister(&a));
  EXPECT_FALSE(grid.Unregister(&a));
  // Null is refused with an error on the way in, but on the way out it is just a source that was
  // not found.
  EXPECT_FALSE(grid.Unregister(nullptr));
}

// Without hooks every question has its neutral answer.
TEST(EnergyGridTest, WithoutHooksAnswersAreNeutral) {
  EnergyGrid grid;
  FakeEnergySource idle("idle", 0);
  FakeEnergySource lamp("lamp", 5);
  FakeEnergySource generator("generator", 0, 20);
  // The fuel names no resource; with no store attached the generator still counts as fuelled, and
  // its 20 reach the supply below.
  generator.fuel = {{nullptr, 3}};
  for (FakeEnergySource* source : {&idle, &lamp, &generator}) grid.Register(source);
  EXPECT_EQ(grid.EvaluationTime(), 0);
  EXPECT_DOUBLE_EQ(grid.WasteHeatSaving(), 0);
  EXPECT_FLOAT_EQ(grid.EffectiveDraw(nullptr), 0);
  EXPECT_DOUBLE_EQ(grid.TargetShareFor(&lamp), 1);
  EXPECT_FALSE(grid.IsFuelled(nullptr));
  EXPECT_TRUE(grid.IsFuelled(&generator));
  // A source that draws nothing works at full efficiency, and so does the lamp, whose 5 fit within
  // the supply of 20.
  EXPECT_FLOAT_EQ(grid.EfficiencyFor(idle), 1);
  EXPECT_FLOAT_EQ(grid.EfficiencyFor(lamp), 1);
  EXPECT_FLOAT_EQ(grid.TotalSupply(), 20);
  // Here -1 means that no fuel will run out: there is no store to read, even though the net given
  // is negative.
  EXPECT_EQ(grid.SecondsUntilFuelRunsOut([](const Core::ResourceDefinition*) { return -1.0; }), -1);
  EXPECT_TRUE(EnergyGrid().Distribute().Allocations().empty());
}

// Shares arrive as floats, and 1.0f + 0.03f is not exactly 1.03, so the exact comparisons hold
// only because the grid rounds. The step is six decimals: 0.0123456 reads as 0.012346. The caps
// seen here are 0.05 for waste heat and load balance and 0.10 for stabilization.
TEST(EnergyGridTest, ResearchBonusesAreRoundedAndCapped) {
  struct Case {
    ModifierTarget target;
    float share;
    // A pointer to the getter lets one table cover three bonuses that differ only in target and
    // cap.
    double (EnergyGrid::*read)() const;
    double expected;
  };
  const Case cases[] = {
      {ModifierTarget::WasteHeatSaving, 0.03f, &EnergyGrid::WasteHeatSaving, 0.03},
      {ModifierTarget::WasteHeatSaving, 0.2f, &EnergyGrid::WasteHeatSaving, 0.05},
      {ModifierTarget::LoadBalance, 0.0123456f, &EnergyGrid::LoadBalanceRecovery, 0.012346},
      {ModifierTarget::LoadBalance, 0.09f, &EnergyGrid::LoadBalanceRecovery, 0.05},
      {ModifierTarget::GridStabilization, 0.08f, &EnergyGrid::StabilizationCapacity, 0.08},
      {ModifierTarget::GridStabilization, 0.5f, &EnergyGrid::StabilizationCapacity, 0.10},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, since modifiers left from the case before would add to the
    // bonus.
    GridFixture f;
    f.modifiers.Add(Share(c.target, c.share));
    EXPECT_DOUBLE_EQ((f.grid.*c.read)(), c.expected) << static_cast<int>(c.target) << " " << c.share;
  }
  GridFixture f;
  f.modifiers.Add(Share(ModifierTarget::WasteHeatSaving, 0.04f));
  // The saving comes off the nominal commitment: 100 × (1 − 0.04) = 96.
  EXPECT_DOUBLE_EQ(f.grid.EffectiveCommitment(100), 96);
}

// The draw: flexible mines save production energy (at most 0.2), everything saves waste heat,
// and the consumption multiplier divides unless it is 0.01 or less.
TEST(EnergyGridTest, EffectiveDraw) {
  // The savings multiply rather than add. With a mine saving of 0.1 and waste heat of 0.05, a draw
  // of 100 becomes 100 × 0.9 × 0.95 = 85.5, where adding them would give 85. A consumption
  // multiplier of 0.5 doubles the draw to 200.
  struct Case {
    const char* name;
    bool mine;
    float mineSaving, wasteHeat, consumption;
    float expected;
  };
  const Case cases[] = {
      {"plain", false, 0, 0, 1, 100},
      {"mine saving", true, 0.1f, 0, 1, 90},
      {"mine saving capped at 0.2", true, 0.5f, 0, 1, 80},
      {"mine saving is for mines only", false, 0.1f, 0, 1, 100},
      {"waste heat", true, 0.1f, 0.05f, 1, 85.5f},
      {"consumption multiplier divides", false, 0, 0, 0.5f, 200},
      {"a multiplier of 0.01 is ignored", false, 0, 0, 0.01f, 100},
  };
  for (const Case& c : cases) {
    GridFixture f;
    // Neutral values add no modifier, so the plain case also checks the draw with an empty
    // modifier service.
    if (c.mineSaving > 0) f.modifiers.Add(Share(ModifierTarget::ProductionEnergySaving, c.mineSaving, "saving"));
    if (c.wasteHeat > 0) f.modifiers.Add(Share(ModifierTarget::WasteHeatSaving, c.wasteHeat, "heat"));
    if (c.consumption != 1) f.modifiers.Add(Times(ModifierTarget::EnergyConsumption, c.consumption));
    FakeEnergySource source = c.mine ? FakeEnergySource::Mine("m", "MetalMine", 100) : FakeEnergySource("b", 100);
    EXPECT_NEAR(f.grid.EffectiveDraw(&source), c.expected, 1e-4) << c.name;
  }
}

TEST(EnergyGridTest, TargetShareIsTheLowerOfThePlayersShareAndTheAutomationsCeiling) {
  GridFixture f;
  // The automation works on the same shares the grid reads, so both see the 0.6 set below.
  EnergyAutomation automation(&f.shares, [] { return 11; }, {}, {}, {});
  f.grid.AttachAutomation(&automation);
  FakeEnergySource mine = FakeEnergySource::Mine("m", "MetalMine", 100);
  FakeEnergySource other("o", 10);
  f.shares.Get("MetalMine")->SetAllocation01(0.6);
  EXPECT_DOUBLE_EQ(f.grid.TargetShareFor(&mine), 0.6);
  // The hold caps the mine at 0.4 without touching the player's own 0.6, which
  // PlayerTargetShareFor still returns.
  automation.LoadFrom(std::vector<Core::EnergyAutomationHoldSaveData>{{"job", "MetalMine", 0.4}});
  EXPECT_DOUBLE_EQ(f.grid.TargetShareFor(&mine), 0.4);
  EXPECT_DOUBLE_EQ(f.grid.PlayerTargetShareFor(&mine), 0.6);
  // This source has no allocation id, so neither a share nor a hold applies and it aims at full
  // power.
  EXPECT_DOUBLE_EQ(f.grid.TargetShareFor(&other), 1);
}

// A mine the player switched off is no consumer and works at 0; a building drawing nothing at 1;
// a mine cut short gets the load balance recovery, up to its target share.
TEST(EnergyGridTest, EfficiencyOfMinesAndBuildings) {
  GridFixture f;
  f.modifiers.Add(Share(ModifierTarget::LoadBalance, 0.05f));
  FakeEnergySource generator("generator", 0, 100);
  FakeEnergySource centre("centre", 40);
  FakeEnergySource metal = FakeEnergySource::Mine("metal", "MetalMine", 50);
  FakeEnergySource water = FakeEnergySource::Mine("water", "WaterFacility", 50);
  FakeEnergySource crystal = FakeEnergySource::Mine("crystal", "CrystalMine", 50);
  for (FakeEnergySource* source : {&generator, &centre, &metal, &water, &crystal}) f.grid.Register(source);
  f.shares.Get("CrystalMine")->SetAllocation01(0);

  const EnergyDistributionResult result = f.grid.Distribute();
  // A share of 0 takes the mine out of the distribution altogether, so it has no entry rather than
  // an entry of 0.
  EXPECT_EQ(result.Allocations().count("crystal"), 0u);
  // 60 left for two mines asking 50 each: 30 each, 0.6 of the draw, +0.05 recovery.
  EXPECT_DOUBLE_EQ(result.For("metal"), 30);
  EXPECT_FLOAT_EQ(f.grid.EfficiencyFor(metal), 0.65f);
  EXPECT_FLOAT_EQ(f.grid.EfficiencyFor(crystal), 0);
  EXPECT_FLOAT_EQ(f.grid.EfficiencyFor(centre), 1);
  EXPECT_FLOAT_EQ(f.grid.EfficiencyFor(generator), 1);

  // Recovery never lifts a mine above its own share: 31 and 30 asked, 30.5 granted, 0.61 + 0.05.
  f.shares.Get("MetalMine")->SetAllocation01(0.62);
  f.shares.Get("WaterFacility")->SetAllocation01(0.6);
  // Recovery alone would give 0.66, so the mine's share of 0.62 is what binds. The changed shares
  // count at once, without another call to Distribute.
  EXPECT_NEAR(f.grid.EfficiencyFor(metal), 0.62f, 1e-6);
}

// Fuel: a reactor with an empty store still burns while its fuel is being refilled, unless the
// question comes from inside that refill check.
TEST(EnergyGridTest, AnEmptyFuelCountsWhileRefilledButNotFromInsideTheRefillCheck) {
  GridFixture f;
  f.AttachFuel();
  BuildingInstance& reactor = f.Reactor("FusionReactor", 100, 10);
  f.stock[&f.crystal] = 5;
  EXPECT_TRUE(f.grid.IsFuelled(&reactor));

  f.stock[&f.crystal] = 0;
  // Starts as true, so the false expected below also proves that the hook ran and asked.
  bool innerAnswer = true;
  f.net = [&](const Core::ResourceDefinition*) {
    // The hook asks the grid about the same fuel that the grid is asking the hook about. Without a
    // guard the two would call each other without end; with it the inner question sees only the
    // empty store and gets false.
    innerAnswer = f.grid.IsFuelled(&reactor);
    return 2.0;
  };
  EXPECT_TRUE(f.grid.IsFuelled(&reactor));
  EXPECT_FALSE(innerAnswer);
  EXPECT_FLOAT_EQ(f.grid.TotalSupply(), 100);

  // An empty store that is also draining is the case in which the reactor goes dark, and its
  // output leaves the supply.
  f.net = [](const Core::ResourceDefinition*) { return -1.0; };
  EXPECT_FALSE(f.grid.IsFuelled(&reactor));
  EXPECT_FLOAT_EQ(f.grid.TotalSupply(), 0);

  // The guard is cleared when the hook fails.
  f.net = [](const Core::ResourceDefinition*) -> double { throw std::runtime_error("broken"); };
  EXPECT_THROW(f.grid.IsBeingRefilled(&f.crystal), std::runtime_error);
  f.net = [](const Core::ResourceDefinition*) { return 0.0; };
  // A guard left set by the exception would make this false. It also shows that a net of exactly 0
  // counts as refilled.
  EXPECT_TRUE(f.grid.IsBeingRefilled(&f.crystal));
}

TEST(EnergyGridTest, FusionFuelSavingAndMixedReactors) {
  GridFixture f;
  f.AttachFuel();
  f.stock[&f.crystal] = 100;
  BuildingInstance& fusion = f.Reactor("FusionReactor", 300, 40);
  // The saving of 0.5 is cut to its cap of 0.2, hence the factor in the sum below.
  f.modifiers.Add(Share(ModifierTarget::FusionFuelSaving, 0.5f, "fuel"));
  f.modifiers.Add(Share(ModifierTarget::ReactorSync, 0.1f, "sync"));
  // 40 − 40 × 0.2, for the reactor's own fuel only.
  EXPECT_NEAR(f.grid.ConsumptionFor(fusion, &f.crystal, 40), 32, 1e-4);
  EXPECT_DOUBLE_EQ(f.grid.ConsumptionFor(fusion, nullptr, 40), 40);
  EXPECT_FALSE(f.grid.MixedReactorsActive());
  // The sync bonus has no effect yet, because a single kind of reactor is running.
  EXPECT_FLOAT_EQ(f.grid.TotalSupply(), 300);

  BuildingInstance& voidReactor = f.Reactor("VoidReactor", 200, 0);
  // The Void reactor burns no crystal, so the fusion saving does not apply and the 40 come back
  // unchanged.
  EXPECT_DOUBLE_EQ(f.grid.ConsumptionFor(voidReactor, &f.crystal, 40), 40);
  EXPECT_TRUE(f.grid.MixedReactorsActive());
  // With two kinds running the sync bonus lifts the whole output: (300 + 200) × 1.1 = 550.
  EXPECT_NEAR(f.grid.TotalSupply(), 550, 1e-3);
  f.stock[&f.crystal] = 0;
  f.net = [](const Core::ResourceDefinition*) { return -1.0; };
  // Only fuelled reactors count towards the mix. With the fusion reactor dark the bonus goes as
  // well, leaving the plain 200 of the Void reactor.
  EXPECT_FALSE(f.grid.MixedReactorsActive());
  EXPECT_FLOAT_EQ(f.grid.TotalSupply(), 200);
}

TEST(EnergyGridTest, SecondsUntilFuelRunsOut) {
  GridFixture f;
  f.AttachFuel();
  f.Reactor("FusionReactor", 100, 10);
  f.Reactor("FusionReactor", 100, 10);
  // Builds a net-per-hour function that gives the same figure for every resource.
  const auto at = [](double net) { return [net](const Core::ResourceDefinition*) { return net; }; };
  f.stock[&f.crystal] = 10;
  // The time follows from stock and net alone: 10 / 20 h is 1800 s. The net already covers the
  // whole colony, so two reactors sharing the fuel do not halve it.
  EXPECT_EQ(f.grid.SecondsUntilFuelRunsOut(at(-20)), 1800);
  // Rounded up: 10 / 7 h is 5142.86 s.
  EXPECT_EQ(f.grid.SecondsUntilFuelRunsOut(at(-7)), 5143);
  // A net of 0, not a number and an empty function all leave no drain to measure, and each gives
  // -1.
  EXPECT_EQ(f.grid.SecondsUntilFuelRunsOut(at(0)), -1);
  EXPECT_EQ(f.grid.SecondsUntilFuelRunsOut(at(std::nan(""))), -1);
  EXPECT_EQ(f.grid.SecondsUntilFuelRunsOut(EnergyGrid::NetPerHour()), -1);
  f.stock[&f.crystal] = 0;
  // Empty and draining is 0 seconds, which callers must keep apart from the -1 for no end in
  // sight.
  EXPECT_EQ(f.grid.SecondsUntilFuelRunsOut(at(-20)), 0);
  // A large stock over a tiny drain saturates rather than overflowing the cast.
  f.stock[&f.crystal] = 1e300;
  // The two cases pass the limit in different ways: 1e300 / 1e-300 is already infinite as a
  // double, while 1e300 / 1e-3 is finite but far beyond int64_t.
  EXPECT_EQ(f.grid.SecondsUntilFuelRunsOut(at(-1e-300)), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(f.grid.SecondsUntilFuelRunsOut(at(-1e-3)), std::numeric_limits<int64_t>::max());
}

// Stabilization adds what demand lacks, at most its capacity of raw supply.
TEST(EnergyGridTest, StabilizationIsBoundedByDemandAndCapacity) {
  struct Case {
    float passive;
    double committed;
    float expected;
  };
  // Supply is 100 and capacity 0.08 of it, so 8. 95 + 10 lacks 5 and gets 5; 150 lacks 50 and gets
  // only 8; demand of exactly 100 gets nothing.
  const Case cases[] = {{80, 10, 0}, {95, 10, 5}, {150, 0, 8}, {100, 0, 0}};
  for (const Case& c : cases) {
    GridFixture f;
    f.modifiers.Add(Share(ModifierTarget::GridStabilization, 0.08f));
    FakeEnergySource generator("generator", 0, 100);
    FakeEnergySource load("load", c.passive);
    f.grid.Register(&generator);
    f.grid.Register(&load);
    f.grid.RegisterCommitmentSource("jobs", [&c] { return c.committed; });
    EXPECT_NEAR(f.grid.StabilizationOutput(), c.expected, 1e-4) << c.passive << " + " << c.committed;
    EXPECT_NEAR(f.grid.TotalSupply(), 100 + c.expected, 1e-4);
  }
}

TEST(EnergyGridTest, JobsComeFromTheProvidersInOrderScaledByWasteHeat) {
  GridFixture f;
  f.modifiers.Add(Share(ModifierTarget::WasteHeatSaving, 0.05f));
  FakeEnergySource generator("generator", 0, 1000);
  f.grid.Register(&generator);
  // The job states its nominal request; the grid applies the waste heat saving when it collects
  // the jobs.
  f.grid.RegisterJobProvider("units", [](std::vector<EnergyConsumer>& jobs) {
    jobs.emplace_back("lane", EnergyCutOrder::WarshipProduction, 100, 5);
  });
  // A second registration under the same name and an empty function are ignored.
  f.grid.RegisterJobProvider("units", [](std::vector<EnergyConsumer>& jobs) {
    jobs.emplace_back("twice", EnergyCutOrder::WarshipProduction, 1, 5);
  });
  f.grid.RegisterJobProvider("empty", EnergyGrid::JobProvider());
  f.grid.RegisterJobProvider("research", [](std::vector<EnergyConsumer>& jobs) {
    jobs.emplace_back("research", EnergyCutOrder::Research, 200, 7);
    // A job that asks for nothing stays in the list and always counts as covered.
    jobs.emplace_back("free", EnergyCutOrder::Research, 0, 7);
  });
  f.grid.RegisterCommitmentSource("units", [] { return 100.0; });
  f.grid.RegisterCommitmentSource("units", [] { return 1e6; });
  f.grid.RegisterCommitmentSource("research", [] { return 200.0; });

  EXPECT_EQ(f.grid.ActiveJobIds(), (std::vector<std::string>{"lane", "research", "free"}));
  const std::vector<EnergyConsumer> jobs = f.grid.ActiveJobs();
  EXPECT_DOUBLE_EQ(jobs[0].Request(), 95);
  EXPECT_EQ(jobs[1].StartedAt(), 7);
  // (100 + 200) × 0.95 = 285; the second source named units, with its 1e6, was ignored.
  EXPECT_FLOAT_EQ(f.grid.CommittedEnergy(), 285);
  const EnergyDistributionResult result = f.grid.Distribute();
  EXPECT_DOUBLE_EQ(result.CommitmentMultiplier(), 0.95);
  // Covers takes the nominal 100 and scales it by the commitment multiplier itself, so the 95
  // granted are enough. Callers must not pass an amount already reduced.
  EXPECT_TRUE(result.Covers("lane", 100));
  EXPECT_TRUE(result.Covers("free", 0));
  // An id without any job is covered when nothing is asked for it.
  EXPECT_TRUE(result.Covers("nobody", 0));

  f.grid.Clear();
  EXPECT_TRUE(f.grid.ActiveJobIds().empty());
  EXPECT_FLOAT_EQ(f.grid.CommittedEnergy(), 0);
}

// Inside a batch the grid answers from the batch's distribution, whichever order the services
// ask in. A job covered after the waste heat saving gets less than its nominal commitment; under
// this shortage the newest warship lane stops.
TEST(EnergyGridTest, ABatchAnswersCoversInAnyOrderAsAFreshDistribution) {
  GridFixture f;
  f.modifiers.Add(Share(ModifierTarget::WasteHeatSaving, 0.04f));
  FakeEnergySource generator("generator", 0, 100);
  FakeEnergySource centre("centre", 50);
  f.grid.Register(&generator);
  f.grid.Register(&centre);
  // 52 left after the centre's 48 for three jobs asking 24 each.
  f.grid.RegisterJobProvider("units", [](std::vector<EnergyConsumer>& jobs) {
    jobs.emplace_back("lane-old", EnergyCutOrder::WarshipProduction, 25, 5);
    jobs.emplace_back("lane-new", EnergyCutOrder::WarshipProduction, 25, 6);
  });
  f.grid.RegisterJobProvider("research", [](std::vector<EnergyConsumer>& jobs) {
    jobs.emplace_back("research", EnergyCutOrder::Research, 25, 1);
  });
  // Solved outside the batch as the yardstick. Two jobs take 48 of the 52, and the 4 left over
  // cannot meet the third one's 24.
  const EnergyDistributionResult fresh = f.grid.Distribute();
  ASSERT_DOUBLE_EQ(fresh.For("lane-old"), 24);
  ASSERT_FALSE(fresh.Covers("lane-new", 25));

  // Out of the batch's order: the first and last answers come from the scan, the middle one from
  // the claim after the one asked before.
  f.grid.BeginQueries();
  for (const char* id : {"lane-new", "research", "lane-old"})
    EXPECT_EQ(f.grid.Covers(id, 25), fresh.Covers(id, 25)) << id;
  f.grid.EndQueries();
}

// From one batch to the next the grid keeps what the sources ask of it; a fuel running out
// changes only the supply, a job's new request only the claims, and either must be solved anew.
TEST(EnergyGridTest, EachBatchAnswersAsAFreshDistributionWhenOnlySupplyOrAJobChanges) {
  GridFixture f;
  f.AttachFuel();
  // Supply is 200 while the crystal lasts and 100 once it is gone, since the Void reactor needs no
  // fuel.
  f.Reactor("VoidReactor", 100, 0);
  f.Reactor("FusionReactor", 100, 10);
  f.net = [](const Core::ResourceDefinition*) { return -1.0; };
  // Captured by reference, so each step changes the job's request without registering the provider
  // again.
  double request = 0;
  f.grid.RegisterJobProvider("arsenal", [&request](std::vector<EnergyConsumer>& jobs) {
    jobs.emplace_back("craft", EnergyCutOrder::ArsenalCraft, request, 5);
  });
  struct Step {
    double fuel;
    double request;
    bool covered;
  };
  // The second step changes only the fuel, the third only the request, the fourth both, and the
  // last nothing, so that a kept answer is tried as well.
  const Step steps[] = {{5, 150, true}, {0, 150, false}, {0, 90, true}, {5, 150, true}, {5, 150, true}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    f.stock[&f.crystal] = steps[i].fuel;
    request = steps[i].request;
    // Asserted first, so that a failure inside the batch below points at the batch and not at the
    // numbers of the step.
    ASSERT_EQ(f.grid.Distribute().Covers("craft", request), steps[i].covered) << "step " << i;
    f.grid.BeginQueries();
    EXPECT_EQ(f.grid.Covers("craft", request), steps[i].covered) << "step " << i;
    f.grid.EndQueries();
  }
}

// The totals and the HUD caption: requested against supply, and whether power is short.
TEST(EnergyGridTest, TotalsAndCaption) {
  GridFixture f;
  FakeEnergySource generator("generator", 0, 100);
  FakeEnergySource load("load", 70);
  f.grid.Register(&generator);
  f.grid.Register(&load);
  // Read through the hook at each question, so raising it further down changes the totals at once.
  double committed = 20;
  f.grid.RegisterCommitmentSource("jobs", [&committed] { return committed; });

  EXPECT_FLOAT_EQ(f.grid.PassiveLoad(), 70);
  EXPECT_FLOAT_EQ(f.grid.Requested(), 90);
  EXPECT_FLOAT_EQ(f.grid.Free(), 10);
  EXPECT_FLOAT_EQ(f.grid.Shortfall(), 0);
  EXPECT_FLOAT_EQ(f.grid.Efficiency01(), 1);
  EXPECT_FALSE(f.grid.HasDeficit());
  EnergyCaption caption = f.grid.Caption();
  EXPECT_FLOAT_EQ(caption.Requested, 90);
  EXPECT_FLOAT_EQ(caption.Supply, 100);
  EXPECT_FALSE(caption.HasDeficit);

  committed = 55;
  // 70 + 55 = 125 against a supply of 100, so 25 are short. Free stops at 0 instead of going
  // negative.
  EXPECT_FLOAT_EQ(f.grid.Shortfall(), 25);
  EXPECT_FLOAT_EQ(f.grid.Free(), 0);
  EXPECT_FLOAT_EQ(f.grid.Efficiency01(), 100.0f / 125.0f);
  EXPECT_TRUE(f.grid.HasDeficit());
  // Only the load is a consumer; the commitment has no job behind it.
  EXPECT_FLOAT_EQ(f.grid.Allocated(), 70);
  caption = f.grid.Caption();
  EXPECT_FLOAT_EQ(caption.Requested, 125);
  EXPECT_TRUE(caption.HasDeficit);

  EnergyGrid idle;
  // With neither demand nor supply the ratio would be 0 / 0; the grid answers 1 and reports no
  // deficit.
  EXPECT_FLOAT_EQ(idle.Efficiency01(), 1);
  EXPECT_FALSE(idle.Caption().HasDeficit);
}

TEST(EnergyGridTest, TheEvaluationTimeFollowsTheClockUntilSet) {
  GridFixture f;
  // Never expires and starts at Start + 100, so the bonus read back shows which moment the grid
  // used.
  f.modifiers.Add(ProductionModifier("late", 1.05f, ProductionModifier::Never, ModifierTarget::WasteHeatSaving, "",
                                     ModifierOperation::Additive, Core::ModifierScope::None(), Start + 100));
  EXPECT_EQ(f.grid.EvaluationTime(), Start);
  EXPECT_DOUBLE_EQ(f.grid.WasteHeatSaving(), 0);
  // Pins the evaluation time while the clock stays at Start. The first second of the modifier
  // already counts.
  f.grid.EvaluateAsOf(Start + 100);
  EXPECT_NEAR(f.grid.WasteHeatSaving(), 0.05, 1e-12);
  // Drops the pinned time, so that the clock's advance below is seen again.
  f.grid.EvaluateNow();
  f.clock.Advance(200);
  EXPECT_EQ(f.grid.EvaluationTime(), Start + 200);
  EXPECT_NEAR(f.grid.WasteHeatSaving(), 0.05, 1e-12);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
