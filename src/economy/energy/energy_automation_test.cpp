/*
 * Tests the automation against a real EnergyGrid fed by fake sources, so each lowered ceiling
 * feeds back into the shortfall that the next pass reads. The fixture wires the two to each other
 * and counts change events; a test sets the VIP level and job size, then acts. The cases cover
 * making room, refusals, overlapping holds, dropping dead jobs, and reading damaged saved rows for
 * both the holds and the mines' own shares.
 */
#include "economy/energy/energy_automation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "economy/energy/energy_grid.h"
#include "economy/energy/energy_test_support.h"
#include "economy/energy/resource_energy_allocations.h"

namespace QuarnHalvane::Economy {
namespace {

using Hold = Core::EnergyAutomationHoldSaveData;

// A grid of 100 supply: a critical centre of 40 and the four mines at 10 each, and one research
// job whose request the test sets. The automation sees the grid as the session wires it.
struct AutomationFixture {
  // The hooks capture this and read vip, job and the grid when called, so a test can change those
  // fields after construction and the next call sees them.
  AutomationFixture()
      : automation(
            &shares, [this] { return vip; }, [this] { return grid.Distribute(); },
            [this](std::string_view kind) {
              // The automation asks by building kind while the grid wants the source object, so
              // the kind is matched here. An unknown kind draws 0, which TakeFromMines passes
              // over.
              for (FakeEnergySource* mine : {&metal, &ionex, &water, &crystal})
                if (mine->allocationId == kind) return static_cast<double>(grid.EffectiveDraw(mine));
              return 0.0;
            },
            [this] { return static_cast<double>(grid.Shortfall()); }) {
    for (FakeEnergySource* source : {&generator, &centre, &metal, &ionex, &water, &crystal}) grid.Register(source);
    grid.AttachAllocations(&shares);
    // Closes the loop: without it the grid wouldn't see the ceilings, and the shortfall would stay
    // the same after every pass.
    grid.AttachAutomation(&automation);
    grid.RegisterCommitmentSource("research", [this] { return job; });
    grid.RegisterJobProvider("research", [this](std::vector<EnergyConsumer>& jobs) {
      // A job of 0 adds no consumer, so a fresh fixture has only the centre and the mines drawing:
      // 80 of 100.
      if (job > 0) jobs.emplace_back("research", EnergyCutOrder::Research, job, 1);
    });
    automation.Changed().Subscribe([this] { ++changes; });
  }

  // Listed in the order of ResourceEnergyAllocations::Ids, so an index here names the same mine as
  // in that list.
  std::vector<double> Ceilings() const {
    std::vector<double> ceilings;
    for (std::string_view id : ResourceEnergyAllocations::Ids) ceilings.push_back(automation.CeilingFor(id));
    return ceilings;
  }

  FakeEnergySource generator{"generator", 0, 100};
  FakeEnergySource centre{"centre", 40};
  FakeEnergySource metal = FakeEnergySource::Mine("metal", "MetalMine", 10);
  FakeEnergySource ionex = FakeEnergySource::Mine("ionex", "IonexExtractor", 10);
  FakeEnergySource water = FakeEnergySource::Mine("water", "WaterFacility", 10);
  FakeEnergySource crystal = FakeEnergySource::Mine("crystal", "CrystalMine", 10);
  ResourceEnergyAllocations shares;
  EnergyGrid grid;
  // The lowest level at which mines are lowered, so tests that don't set it run with the
  // automation available.
  int32_t vip = 11;
  double job = 0;
  int changes = 0;
  // Declared last, so the shares and the grid it is wired to are built before it and destroyed
  // after it.
  EnergyAutomation automation;
};

// A job of 50 is covered by the solve, but demand still tops supply by 30: from VIP 11 the mines'
// ceilings come down evenly until it does not.
TEST(EnergyAutomationTest, MakingRoomByVipLevel) {
  struct Case {
    int32_t vip;
    double job;
    bool locked;
    bool covered;
    std::vector<double> ceilings;
  };
  // Demand is 40 + 40 + job. A job of 50 leaves a gap of 30: four mines give 7.5 each and end at
  // (10 - 7.5) / 10 = 0.25, while three unlocked ones give all 10 and end at 0. A job of 70 leaves
  // a gap of 50, more than the 40 the mines draw together.
  const Case cases[] = {
      {10, 50, false, true, {1, 1, 1, 1}},
      {11, 50, false, true, {0.25, 0.25, 0.25, 0.25}},
      // The locked metal mine keeps its power; the others give 10 each.
      {11, 50, true, true, {1, 0, 0, 0}},
      // More than the mines can give: the job stays uncovered and nothing is held.
      {11, 70, false, false, {1, 1, 1, 1}},
      {10, 70, false, false, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "VIP " << c.vip << ", job " << c.job << (c.locked ? ", locked" : ""));
    AutomationFixture f;
    f.vip = c.vip;
    f.job = c.job;
    f.shares.Get("MetalMine")->SetLocked(c.locked);
    EXPECT_EQ(f.automation.IsAvailable(), c.vip >= 11);
    EXPECT_EQ(f.automation.TryMakeRoom("research", "research", c.job), c.covered);
    const std::vector<double> ceilings = f.Ceilings();
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(ceilings[i], c.ceilings[i], 1e-9) << ResourceEnergyAllocations::Ids[i];
    // At VIP 10 the job of 50 is covered and still gets no hold, so coverage and holding are
    // checked apart.
    EXPECT_EQ(f.automation.IsHolding("research"), c.vip >= 11 && c.covered);
  }
}

// The job of 50 leaves a real shortfall, so these calls are turned away by their arguments and not
// because there is nothing to do.
TEST(EnergyAutomationTest, ARefusedStartChangesNothing) {
  AutomationFixture f;
  f.job = 50;
  EXPECT_FALSE(f.automation.TryMakeRoom("", "research", 50));
  EXPECT_FALSE(f.automation.TryMakeRoom("research", "", 50));
  EXPECT_FALSE(f.automation.TryMakeRoom("research", "research", 0));
  // NaN fails every comparison, so the test for needed above 0 turns it away along with 0.
  EXPECT_FALSE(f.automation.TryMakeRoom("research", "research", std::nan("")));
  // VIP 20 is high enough, so the refusal comes from the missing preferences and hooks.
  EnergyAutomation unwired(nullptr, [] { return 20; }, {}, {}, {});
  EXPECT_FALSE(unwired.TryMakeRoom("research", "research", 50));
  EXPECT_TRUE(f.automation.HeldJobs().empty());
  EXPECT_EQ(f.changes, 0);
  // Covered with no shortfall at all: nothing to hold.
  f.job = 10;
  // Demand is 40 + 40 + 10 = 90 of 100, so the call returns before a hold is made.
  EXPECT_TRUE(f.automation.TryMakeRoom("research", "research", 10));
  EXPECT_FALSE(f.automation.IsHolding("research"));
}

TEST(EnergyAutomationTest, TheLowerOfTwoHoldsAppliesUntilItsJobGoes) {
  AutomationFixture f;
  f.automation.LoadFrom(std::vector<Hold>{
      {"lane", "MetalMine", 0.7}, {"research", "MetalMine", 0.3}, {"research", "WaterFacility", 0.5}});
  EXPECT_DOUBLE_EQ(f.automation.CeilingFor("MetalMine"), 0.3);
  // The mine's own share is still the default 1, so the 0.3 the grid reports can come only from
  // the ceiling.
  EXPECT_DOUBLE_EQ(f.grid.TargetShareFor(&f.metal), 0.3);
  EXPECT_TRUE(f.automation.Release("research"));
  // Releasing research uncovers the 0.7 of the lane job; nobody else holds the water mine, so it
  // returns to 1.
  EXPECT_DOUBLE_EQ(f.automation.CeilingFor("MetalMine"), 0.7);
  EXPECT_DOUBLE_EQ(f.automation.CeilingFor("WaterFacility"), 1);
  EXPECT_FALSE(f.automation.Release("research"));
  EXPECT_FALSE(f.automation.Release(""));
  EXPECT_DOUBLE_EQ(f.automation.CeilingFor(""), 1);
}

TEST(EnergyAutomationTest, RetainOnlyKeepsTheLiveJobs) {
  AutomationFixture f;
  // With no holds there is nothing to drop, so even an empty live list raises no event.
  EXPECT_FALSE(f.automation.RetainOnly({}));
  EXPECT_EQ(f.changes, 0);

  f.automation.LoadFrom(std::vector<Hold>{{"a", "MetalMine", 0.5}, {"b", "CrystalMine", 0.5}});
  // LoadFrom raises the event too, so the count restarts here to measure RetainOnly alone.
  f.changes = 0;
  const std::vector<std::string> live{"b", ""};
  EXPECT_TRUE(f.automation.RetainOnly(live));
  EXPECT_EQ(f.automation.HeldJobs(), (std::vector<std::string>{"b"}));
  // Job a is already gone, so the second call drops nothing and the count stays at 1.
  EXPECT_FALSE(f.automation.RetainOnly(live));
  EXPECT_EQ(f.changes, 1);

  f.automation.LoadFrom(std::vector<Hold>{{"a", "MetalMine", 0.5}, {"b", "CrystalMine", 0.5}});
  f.changes = 0;
  // An empty live list means no job lives: both holds go, with a single event for the two.
  EXPECT_TRUE(f.automation.RetainOnly({}));
  EXPECT_TRUE(f.automation.HeldJobs().empty());
  EXPECT_EQ(f.changes, 1);
}

// What a save or the server hands over is read safely.
TEST(EnergyAutomationTest, SavedRowsAreReadSafely) {
  AutomationFixture f;
  f.automation.LoadFrom(std::vector<Hold>{
      {"nan", "MetalMine", std::numeric_limits<double>::quiet_NaN()},
      {"high", "IonexExtractor", 4},
      {"low", "WaterFacility", -2},
      {"unknown", "Shipyard", 0.1},
      {"", "CrystalMine", 0.1},
      {"nobuilding", std::nullopt, 0.1},
      {std::nullopt, "CrystalMine", 0.1},
  });
  // Every row with a job and a building sets its ceiling, a building that is not a mine too:
  // it is written back as it came.
  EXPECT_EQ(f.automation.HeldJobs(), (std::vector<std::string>{"high", "low", "nan", "unknown"}));
  // NaN and 4 read as 1 and -2 as 0. CrystalMine stays at 1 because both of its rows lack a job
  // id.
  EXPECT_EQ(f.Ceilings(), (std::vector<double>{1, 1, 0, 1}));
  EXPECT_DOUBLE_EQ(f.automation.CeilingFor("Shipyard"), 0.1);
  // Rows follow the sorted job ids (high, low, nan, unknown), which is why the checks below can
  // use fixed positions.
  const std::vector<Hold> rows = f.automation.Capture();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(*rows[0].JobId, "high");
  EXPECT_EQ(*rows[0].BuildingId, "IonexExtractor");
  // The clamped ceiling is captured, not the 4 that was loaded.
  EXPECT_DOUBLE_EQ(rows[0].Ceiling01, 1);
  EXPECT_EQ(*rows[3].JobId, "unknown");
  EXPECT_EQ(*rows[3].BuildingId, "Shipyard");
  EXPECT_DOUBLE_EQ(rows[3].Ceiling01, 0.1);

  Core::EnergyAllocationSaveData data;
  // The shares get the same kinds of bad values, but they keep a fixed set of mines, so the
  // Shipyard row is dropped here although a hold would keep it.
  data.Resources = std::vector<Core::ResourceEnergyAllocationSaveData>{
      {"MetalMine", std::numeric_limits<double>::quiet_NaN(), true},
      {"IonexExtractor", 1.5, false},
      {"WaterFacility", -0.5, false},
      {"CrystalMine", 0.25, true},
      {"Shipyard", 0.1, true},
      {"", 0.1, true},
      {std::nullopt, 0.1, true},
  };
  f.shares.LoadFrom(&data);
  const auto& all = f.shares.All();
  EXPECT_DOUBLE_EQ(all[0].Allocation01(), 1);
  // The share that wasn't a number falls back to 1, yet the lock of the same row is still taken.
  EXPECT_TRUE(all[0].Locked());
  EXPECT_DOUBLE_EQ(all[1].Allocation01(), 1);
  EXPECT_DOUBLE_EQ(all[2].Allocation01(), 0);
  EXPECT_DOUBLE_EQ(all[3].Allocation01(), 0.25);
  EXPECT_EQ(f.shares.Get("Shipyard"), nullptr);

  const Core::EnergyAllocationSaveData captured = f.shares.Capture();
  ASSERT_TRUE(captured.Resources);
  // Seven rows went in and four come out, one for each mine, in the order of Ids.
  ASSERT_EQ(captured.Resources->size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(*(*captured.Resources)[i].BuildingId, ResourceEnergyAllocations::Ids[i]);
  EXPECT_DOUBLE_EQ((*captured.Resources)[3].Allocation01, 0.25);

  // No section, or one without rows, gives the defaults.
  f.shares.LoadFrom(nullptr);
  // The 0.25 and the lock loaded above must be gone: a load replaces the earlier values even when
  // it brings none.
  EXPECT_DOUBLE_EQ(f.shares.All()[3].Allocation01(), 1);
  EXPECT_FALSE(f.shares.All()[0].Locked());
}

TEST(EnergyAutomationTest, ConsumerIdsComeFromTheHookOrTheKind) {
  AutomationFixture f;
  EXPECT_EQ(f.automation.ConsumerIdFor("MetalMine"), "MetalMine");
  f.automation.SetConsumerIdOf([](std::string_view kind) { return std::string(kind) + "#1"; });
  EXPECT_EQ(f.automation.ConsumerIdFor("MetalMine"), "MetalMine#1");
  EXPECT_TRUE(ResourceEnergyAllocations::IsFlexible("CrystalMine"));
  // Ids are matched with their exact case.
  EXPECT_FALSE(ResourceEnergyAllocations::IsFlexible("crystalmine"));
}

}  // namespace
}  // namespace QuarnHalvane::Economy
