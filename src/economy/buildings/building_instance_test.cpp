#include "economy/buildings/building_instance.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/save/building_save_data.h"
#include "testing/building_test_data.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ConstructionState;
using Core::Countdown;
using Core::ResourceAmount;

constexpr int64_t Now = 1'700'000'000;

std::vector<std::pair<std::string, double>> Amounts(const std::vector<ResourceAmount>& list) {
  std::vector<std::pair<std::string, double>> result;
  for (const ResourceAmount& entry : list) result.emplace_back(entry.resource ? entry.resource->id : "?", entry.amount);
  return result;
}

using Amounts_t = std::vector<std::pair<std::string, double>>;

class BuildingInstanceTest : public ::testing::Test {
 protected:
  BuildingInstanceTest() {
    // A reactor-like kind: every level produces, consumes, burns fuel, draws and gives energy.
    plant = &data.AddKind("Plant", 3, 100.0, {{1, 1}});
    for (int32_t level = 1; level <= 3; ++level) {
      Core::BuildingLevelData& record = plant->levels[static_cast<size_t>(level - 1)];
      record.productionPerHour = {{data.Metal(), 100.0 * level}};
      record.consumptionPerHour = {{data.Water(), 10.0 * level}};
      record.energyFuelPerHour = {{data.Metal(), 1.0 * level}};
      record.storageBonus = {{data.Metal(), 1000.0 * level}};
      record.energyConsumption = 5.0f * static_cast<float>(level);
      record.energyOutput = 50.0f * static_cast<float>(level);
      record.populationCapacity = 20 * level;
      record.populationGrowthPerHour = 1.5f * static_cast<float>(level);
    }
    // A mine whose output comes from its areas: area level n yields 10 x n Metal.
    mine = &data.AddKind("Mine", 3, 100.0, {{5, 5}});
    data.AddSubUnitLevels(*mine, 3, data.Metal(), 10.0, 4);
    for (Core::BuildingLevelData& record : mine->levels) {
      record.productionPerHour = {{data.Water(), 999.0}};  // never used for sub-unit kinds
      record.energyConsumption = 1.0f;
    }
  }

  Testing::BuildingTestData data;
  Testing::FakeClock clock{Now};
  Core::BuildingDefinition* plant = nullptr;
  Core::BuildingDefinition* mine = nullptr;
};

TEST_F(BuildingInstanceTest, ConstructorRefusesMissingIdentityAndRaisesNegativeLevels) {
  EXPECT_THROW(BuildingInstance("", plant, {1, 1}, 1, ConstructionState::Idle), std::invalid_argument);
  EXPECT_THROW(BuildingInstance("b1", nullptr, {1, 1}, 1, ConstructionState::Idle), std::invalid_argument);
  try {
    BuildingInstance("", plant, {1, 1}, 1, ConstructionState::Idle);
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("A building instance needs a stable unique id."), std::string::npos);
  }
  const BuildingInstance building("b1", plant, {1, 1}, -4, ConstructionState::Idle);
  EXPECT_EQ(building.Level(), 0);
  EXPECT_EQ(building.ConstructionCountdown(), Countdown());
  EXPECT_EQ(building.ToString(), "Plant#b1 L0 Idle");
}

// What a building offers, by level and state.
TEST_F(BuildingInstanceTest, RatesFollowTheCurrentLevelUntilAJobCompletes) {
  struct Case {
    const char* name;
    int32_t level;
    ConstructionState state;
    Amounts_t production;
    Amounts_t consumption;
    float energyConsumption;
    float energyOutput;
    int32_t population;
    float growth;
    Amounts_t storage;
  };
  const std::vector<Case> cases = {
      {"first construction", 0, ConstructionState::UnderConstruction, {}, {}, 0.0f, 0.0f, 0, 0.0f, {}},
      {"level 2 idle",
       2,
       ConstructionState::Idle,
       {{"Metal", 200}},
       {{"Water", 20}, {"Metal", 2}},
       10.0f,
       100.0f,
       40,
       3.0f,
       {{"Metal", 2000}}},
      {"level 2 upgrading",
       2,
       ConstructionState::Upgrading,
       {{"Metal", 200}},
       {{"Water", 20}, {"Metal", 2}},
       10.0f,
       100.0f,
       40,
       3.0f,
       {{"Metal", 2000}}},
      // A level the data does not author reads as not built.
      {"unauthored level", 7, ConstructionState::Idle, {}, {}, 0.0f, 0.0f, 0, 0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuildingInstance building("b1", plant, {1, 1}, c.level, c.state);
    EXPECT_EQ(Amounts(building.GetProductionPerHour()), c.production);
    EXPECT_EQ(Amounts(building.GetConsumptionPerHour()), c.consumption);
    EXPECT_EQ(building.GetEnergyConsumption(), c.energyConsumption);
    EXPECT_EQ(building.GetEnergyOutput(), c.energyOutput);
    EXPECT_EQ(building.PopulationCapacity(), c.population);
    EXPECT_EQ(building.PopulationGrowthPerHour(), c.growth);
    EXPECT_EQ(Amounts(building.StorageBonus()), c.storage);
  }
}

TEST_F(BuildingInstanceTest, CompletingAJobRaisesTheLevelByOneAndClearsTheCountdown) {
  BuildingInstance building("b1", plant, {1, 1}, 1, ConstructionState::Idle);
  EXPECT_FALSE(building.TryCompleteConstruction(clock.Clock()));  // idle: nothing to complete

  building.StartUpgrade(Countdown(Now, Now + 100));
  EXPECT_EQ(building.State(), ConstructionState::Upgrading);
  clock.Advance(99);
  EXPECT_FALSE(building.IsConstructionComplete(clock.Clock()));
  EXPECT_FALSE(building.TryCompleteConstruction(clock.Clock()));
  EXPECT_EQ(building.Level(), 1);

  clock.Advance(500);  // long past the end: still one level
  EXPECT_TRUE(building.TryCompleteConstruction(clock.Clock()));
  EXPECT_EQ(building.Level(), 2);
  EXPECT_EQ(building.State(), ConstructionState::Idle);
  EXPECT_EQ(building.ConstructionCountdown(), Countdown());
  EXPECT_EQ(Amounts(building.GetConsumptionPerHour()), (Amounts_t{{"Water", 20}, {"Metal", 2}}));
  EXPECT_FALSE(building.TryCompleteConstruction(clock.Clock()));
  EXPECT_EQ(building.Level(), 2);
}

TEST_F(BuildingInstanceTest, SubUnitJobsCompleteOneLevelAtATime) {
  SubUnitInstance area(0, -2, ConstructionState::Idle);
  EXPECT_EQ(area.Level(), 0);
  EXPECT_FALSE(area.IsBuilt());
  area.StartConstruction(Countdown(Now, Now + 30));
  EXPECT_TRUE(area.IsBusy());
  EXPECT_FALSE(area.TryCompleteConstruction(clock.Clock()));
  clock.Advance(30);
  EXPECT_TRUE(area.TryCompleteConstruction(clock.Clock()));
  EXPECT_EQ(area.Level(), 1);
  EXPECT_FALSE(area.IsBusy());
  EXPECT_EQ(area.Countdown(), Countdown());
  EXPECT_FALSE(area.TryCompleteConstruction(clock.Clock()));
  area.RestoreLevel(-1);
  EXPECT_EQ(area.Level(), 0);
}

// A speed-up or a new build speed moves only a running job's end, for a building and a sub-unit
// alike: the start and the state stay, and an idle one has nothing to move.
TEST_F(BuildingInstanceTest, ReschedulingMovesOnlyARunningJobsEnd) {
  struct Case {
    const char* name;
    ConstructionState running;
    int64_t end;
    bool moved;
    Countdown expected;
  };
  const Case cases[] = {
      {"an upgrade ends sooner", ConstructionState::Upgrading, Now + 40, true, Countdown(Now, Now + 40)},
      {"a construction ends later", ConstructionState::UnderConstruction, Now + 500, true, Countdown(Now, Now + 500)},
      {"an end before the start is the start", ConstructionState::Upgrading, Now - 10, true, Countdown(Now, Now)},
      {"idle", ConstructionState::Idle, Now + 40, false, Countdown()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildingInstance building("b1", mine, {1, 1}, 1, ConstructionState::Idle);
    SubUnitInstance& area = building.AddSubUnit();
    if (c.running == ConstructionState::Upgrading) {
      building.StartUpgrade(Countdown(Now, Now + 100));
      area.StartUpgrade(Countdown(Now, Now + 100));
    } else if (c.running == ConstructionState::UnderConstruction) {
      building.StartConstruction(Countdown(Now, Now + 100));
      area.StartConstruction(Countdown(Now, Now + 100));
    }
    EXPECT_EQ(building.RescheduleJob(c.end), c.moved);
    EXPECT_EQ(building.State(), c.running);
    EXPECT_EQ(building.ConstructionCountdown(), c.expected);
    EXPECT_EQ(area.RescheduleJob(c.end), c.moved);
    EXPECT_EQ(area.State(), c.running);
    EXPECT_EQ(area.Countdown(), c.expected);
    EXPECT_EQ(building.Level(), 1);
    EXPECT_EQ(area.Level(), 0);
  }
}

TEST_F(BuildingInstanceTest, SubUnitOutputIsMergedAndScaledByTheBuildingsEfficiency) {
  struct Case {
    float efficiencyBonus;
    double expectedMetal;
  };
  // Sub-units at levels 1 and 2 yield 10 + 20 = 30 Metal before the bonus; a negative bonus
  // never lowers the output.
  for (const Case c : {Case{-0.2f, 30.0}, Case{0.0f, 30.0}, Case{0.25f, 37.5}}) {
    SCOPED_TRACE(c.efficiencyBonus);
    mine->levels[2].subUnitEfficiencyBonus = c.efficiencyBonus;
    BuildingInstance building("m1", mine, {5, 5}, 3, ConstructionState::Idle);
    building.AddSubUnit().RestoreLevel(1);
    building.AddSubUnit().RestoreLevel(2);
    building.MarkDirty();
    EXPECT_EQ(Amounts(building.GetProductionPerHour()), (Amounts_t{{"Metal", c.expectedMetal}}));
  }
}

TEST_F(BuildingInstanceTest, BusySubUnitsYieldNothingButStillSizeTheBuffer) {
  BuildingInstance building("m1", mine, {5, 5}, 1, ConstructionState::Idle);
  building.SetFlexibleResource(true);
  building.AddSubUnit().RestoreLevel(1);
  building.AddSubUnit().RestoreLevel(2);
  SubUnitInstance& upgrading = building.AddSubUnit();
  upgrading.RestoreLevel(2);
  upgrading.StartUpgrade(Countdown(Now, Now + 60));
  building.AddSubUnit().StartConstruction(Countdown(Now, Now + 30));  // level 0, being added
  building.MarkDirty();

  EXPECT_EQ(Amounts(building.GetProductionPerHour()), (Amounts_t{{"Metal", 30}}));
  EXPECT_EQ(Amounts(building.GetBufferBaseProductionPerHour()),
            (Amounts_t{{"Metal", 10}, {"Metal", 20}, {"Metal", 20}}));
  // The building's own draw plus the finished idle areas (2 + 4).
  EXPECT_EQ(building.GetEnergyConsumption(), 7.0f);
  // Sub-unit kinds consume nothing of their own.
  EXPECT_TRUE(building.GetConsumptionPerHour().empty());

  building.GetSubUnit(2)->TryCompleteConstruction(clock.Clock());  // not yet due
  clock.Advance(60);
  ASSERT_TRUE(building.GetSubUnit(2)->TryCompleteConstruction(clock.Clock()));
  building.MarkDirty();
  EXPECT_EQ(Amounts(building.GetProductionPerHour()), (Amounts_t{{"Metal", 60}}));
}

TEST_F(BuildingInstanceTest, SubUnitKindsProduceWhileTheBuildingUpgradesButNotBeforeItIsBuilt) {
  BuildingInstance building("m1", mine, {5, 5}, 0, ConstructionState::UnderConstruction);
  building.AddSubUnit().RestoreLevel(1);
  building.MarkDirty();
  EXPECT_TRUE(building.GetProductionPerHour().empty());
  EXPECT_EQ(building.GetEnergyConsumption(), 0.0f);

  BuildingInstance upgrading("m2", mine, {5, 5}, 1, ConstructionState::Upgrading);
  upgrading.AddSubUnit().RestoreLevel(1);
  EXPECT_EQ(Amounts(upgrading.GetProductionPerHour()), (Amounts_t{{"Metal", 10}}));
  EXPECT_EQ(upgrading.GetEnergyConsumption(), 3.0f);
  EXPECT_TRUE(upgrading.GetConsumptionPerHour().empty());
  // Without the flexible flag the buffer is not sized by this building.
  EXPECT_TRUE(upgrading.GetBufferBaseProductionPerHour().empty());
}

TEST_F(BuildingInstanceTest, AddingAndClearingSubUnitsRebuildsTheCache) {
  BuildingInstance building("m1", mine, {5, 5}, 1, ConstructionState::Idle);
  EXPECT_TRUE(building.GetProductionPerHour().empty());
  SubUnitInstance& area = building.AddSubUnit();
  EXPECT_EQ(area.Index(), 0);
  area.RestoreLevel(3);
  building.MarkDirty();
  EXPECT_EQ(Amounts(building.GetProductionPerHour()), (Amounts_t{{"Metal", 30}}));
  EXPECT_EQ(building.AddSubUnit().Index(), 1);
  building.ClearSubUnits();
  EXPECT_TRUE(building.GetProductionPerHour().empty());
  EXPECT_TRUE(building.SubUnits().empty());
}

TEST_F(BuildingInstanceTest, SubUnitCapacityAndLookups) {
  BuildingInstance building("m1", mine, {5, 5}, 1, ConstructionState::Idle);
  EXPECT_TRUE(building.UsesSubUnits());
  EXPECT_EQ(building.MaxSubUnits(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(building.CanHoldMoreSubUnits());
    building.AddSubUnit();
  }
  EXPECT_FALSE(building.CanHoldMoreSubUnits());
  EXPECT_EQ(building.GetSubUnit(-1), nullptr);
  EXPECT_EQ(building.GetSubUnit(4), nullptr);
  EXPECT_EQ(building.GetSubUnit(3)->Index(), 3);

  const BuildingInstance plain("p1", plant, {1, 1}, 1, ConstructionState::Idle);
  EXPECT_FALSE(plain.UsesSubUnits());
  EXPECT_FALSE(plain.CanHoldMoreSubUnits());
}

TEST_F(BuildingInstanceTest, LevelQueriesAndEnergyIdentity) {
  BuildingInstance building("p1", plant, {1, 1}, 2, ConstructionState::Idle);
  EXPECT_EQ(building.CurrentLevelData(), &plant->levels[1]);
  EXPECT_EQ(building.NextLevelData(), &plant->levels[2]);
  EXPECT_FALSE(building.IsMaxLevel());
  EXPECT_EQ(building.EnergyConsumerId(), "p1");
  EXPECT_EQ(building.EnergyCut(), EnergyCutOrder::CriticalPassive);
  EXPECT_EQ(building.EnergyAllocationId(), "");
  EXPECT_TRUE(building.GetBufferBaseProductionPerHour().empty());
  building.SetFlexibleResource(true);
  EXPECT_EQ(building.EnergyCut(), EnergyCutOrder::FlexibleResource);
  EXPECT_EQ(building.EnergyAllocationId(), "Plant");
  EXPECT_EQ(Amounts(building.GetBufferBaseProductionPerHour()), (Amounts_t{{"Metal", 200}}));
  EXPECT_EQ(Amounts(building.EnergyFuelPerHour()), (Amounts_t{{"Metal", 2}}));

  BuildingInstance top("p2", plant, {1, 1}, 3, ConstructionState::Idle);
  EXPECT_TRUE(top.IsMaxLevel());
  EXPECT_EQ(top.NextLevelData(), nullptr);
  top.MoveTo({4, 7});
  EXPECT_EQ(top.SlotPosition(), (Core::GridCell{4, 7}));
}

TEST_F(BuildingInstanceTest, ServerStateReplacesLevelPlaceAndJobAndDropsSubUnits) {
  BuildingInstance building("m1", mine, {5, 5}, 1, ConstructionState::Idle);
  building.AddSubUnit().RestoreLevel(2);
  Core::BuildingSaveData row;
  row.Level = 3;
  row.SlotPosition = {8, 2};
  row.State = ConstructionState::Upgrading;
  row.ConstructionStartTimestamp = Now + 50;
  row.ConstructionEndTimestamp = Now + 10;  // before its start
  building.ApplyServerState(row);
  EXPECT_EQ(building.Level(), 3);
  EXPECT_EQ(building.SlotPosition(), (Core::GridCell{8, 2}));
  EXPECT_EQ(building.State(), ConstructionState::Upgrading);
  EXPECT_EQ(building.ConstructionCountdown(), Countdown(Now + 50, Now + 50));
  EXPECT_TRUE(building.SubUnits().empty());
  EXPECT_TRUE(building.GetProductionPerHour().empty());
  EXPECT_EQ(building.ToString(), "Mine#m1 L3 Upgrading");
}

}  // namespace
}  // namespace QuarnHalvane::Economy
