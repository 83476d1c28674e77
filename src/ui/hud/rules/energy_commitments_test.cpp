/*
 * Checks the draft comparison and the job sums on hand-built values, and the summary text on a
 * running offline HUD. The first two tests need no session. The last one builds a mine in a real
 * colony and works out the expected fixed draw itself.
 */
#include "ui/hud/rules/energy_commitments.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/construction_state.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_distribution.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/resource_energy_allocations.h"
#include "economy/production/production_source.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "ui/hud/host/hud_context.h"

namespace QuarnHalvane::UI {
namespace {

TEST(EnergyCommitments, TheDraftChangesOnlyBeyondTheToleranceOrWithALock) {
  // Two applied states that differ from each other: the mine has a share of 0.5 and no lock, the
  // water facility is locked and keeps its initial share, which the second case expects to be 1.0.
  Economy::ResourceEnergyAllocationState mine("MetalMine");
  mine.SetAllocation01(0.5);
  Economy::ResourceEnergyAllocationState water("WaterFacility");
  water.SetLocked(true);
  const std::vector<Economy::ResourceEnergyAllocationState> applied{mine, water};
  struct Case {
    const char* name;
    std::map<std::string, double> shares;
    std::map<std::string, bool> locks;
    bool changed;
  };
  // The two near misses lie on either side of the 0.00001 tolerance: 0.000005 below it and 0.00002
  // above it. The last case drafts a building absent from the applied list, which must not count.
  const Case cases[] = {
      {"empty drafts", {}, {}, false},
      {"the same",
       {{"MetalMine", 0.5}, {"WaterFacility", 1.0}},
       {{"MetalMine", false}, {"WaterFacility", true}},
       false},
      {"off by 0.000005", {{"MetalMine", 0.500005}}, {}, false},
      {"off by 0.00002", {{"MetalMine", 0.49998}}, {}, true},
      {"a lock released", {}, {{"WaterFacility", false}}, true},
      {"a broken share", {{"MetalMine", std::numeric_limits<double>::quiet_NaN()}}, {}, true},
      {"a building not applied", {{"Elsewhere", 0.1}}, {{"Elsewhere", true}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnergyCommitments::DraftChanged(c.shares, c.locks, applied), c.changed);
  }
}

TEST(EnergyCommitments, AJobKindsDemandSumsItsOwnJobs) {
  using Economy::EnergyCutOrder;
  // Two research jobs surround a job of another kind, so the sum has to skip the middle one: 40 +
  // 15 = 55. A kind without jobs gives 0.
  const std::vector<Economy::EnergyConsumer> jobs{{"research", EnergyCutOrder::Research, 40},
                                                  {"lane:1", EnergyCutOrder::RobotProduction, 25},
                                                  {"research:2", EnergyCutOrder::Research, 15}};
  EXPECT_DOUBLE_EQ(EnergyCommitments::JobDemand(jobs, EnergyCutOrder::Research), 55);
  EXPECT_DOUBLE_EQ(EnergyCommitments::JobDemand(jobs, EnergyCutOrder::RobotProduction), 25);
  EXPECT_DOUBLE_EQ(EnergyCommitments::JobDemand(jobs, EnergyCutOrder::DefenceRepair), 0);
}

class EnergyCommitmentsHud : public ::testing::Test, public Testing::OfflineHud {};

TEST_F(EnergyCommitmentsHud, TheSummaryLeavesFlexibleMinesOut) {
  Testing::FrameDriver runtime;
  ASSERT_TRUE(StartHud(runtime, true));
  Economy::BuildingManager& manager = *session->Buildings();
  const Core::BuildingDefinition* kind = session->Database()->GetBuilding("MetalMine");
  Economy::BuildingInstance& mine =
      manager.Create(kind, *manager.NextFixedSlot(kind), 2, Core::ConstructionState::Idle);
  Economy::EnergyGrid& grid = *session->EnergyGrid();
  // The mine is left out by its address, not by its cut order, so the expected value does not
  // repeat the condition under test. Another flexible source with a draw would be counted here but
  // not in the summary.
  double fixed = 0;
  for (const Economy::IProductionSource* source : grid.Sources())
    if (source != &mine) fixed += grid.EffectiveDraw(source);
  // If the mine drew nothing, the summary would read the same with or without it and the test
  // would prove nothing.
  ASSERT_GT(grid.EffectiveDraw(&mine), 0);
  EXPECT_EQ(EnergyCommitments::CommitmentSummary(hud->Context(), grid),
            "Fixed buildings: " + HudContext::Compact(fixed) + "\nActive job demand: 0");
  End(runtime);
}

}  // namespace
}  // namespace QuarnHalvane::UI
