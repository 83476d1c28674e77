// The shipped game data against the real grid: the rule data/README.md states under "Energy".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/energy/energy_commitment_tables.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/resource_energy_allocations.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Economy {
namespace {

// At every Command Centre level, with every kind built as often as that level allows and at that
// level (capped by the kind's own levels), every sub-unit it may hold built at that level too, and
// fuel in store: the supply covers the mines, the passive load and a research job of the level's
// commitment, so that nothing is cut.
TEST(EnergyGridDataTest, AtEveryCommandCentreLevelTheFullColonyAndAResearchJobArePowered) {
  const auto database = Testing::ShippedDatabase();
  ASSERT_NE(database, nullptr);
  const int32_t top = database->CommandCenter()->MaxLevel();
  ASSERT_EQ(top, 30);
  for (int32_t centreLevel = 1; centreLevel <= top; ++centreLevel) {
    SCOPED_TRACE(::testing::Message() << "Command Centre level " << centreLevel);
    std::vector<std::unique_ptr<BuildingInstance>> buildings;
    EnergyGrid grid;
    grid.AttachFuelStore([](const Core::ResourceDefinition*) { return 1000.0; });
    for (const Core::BuildingDefinition* kind : database->Buildings()) {
      if (!kind->enabledInCurrentPhase || kind->unlockCommandCenterLevel > centreLevel) continue;
      const int32_t level = std::min(centreLevel, kind->MaxLevel());
      for (int32_t n = 0; n < kind->GetMaxInstances(centreLevel); ++n) {
        auto building = std::make_unique<BuildingInstance>(kind->id + "#" + std::to_string(n), kind,
                                                           Core::GridCell{0, 0}, level, Core::ConstructionState::Idle);
        building->SetFlexibleResource(ResourceEnergyAllocations::IsFlexible(kind->id));
        while (building->CanHoldMoreSubUnits())
          building->AddSubUnit().RestoreLevel(std::min(level, kind->MaxSubUnitLevel()));
        building->MarkDirty();
        grid.Register(building.get());
        buildings.push_back(std::move(building));
      }
    }
    const double research = EnergyCommitmentTables::ForResearch(centreLevel);
    grid.RegisterCommitmentSource("research", [research] { return research; });
    grid.RegisterJobProvider("research", [research](std::vector<EnergyConsumer>& jobs) {
      jobs.emplace_back("research", EnergyCutOrder::Research, research, 1);
    });

    EXPECT_FLOAT_EQ(grid.Shortfall(), 0) << "supply " << grid.TotalSupply() << ", requested " << grid.Requested();
    const EnergyDistributionResult result = grid.Distribute();
    EXPECT_TRUE(result.Stopped().empty());
    EXPECT_TRUE(result.Covers("research", research));
    for (const auto& building : buildings) EXPECT_FLOAT_EQ(grid.EfficiencyFor(*building), 1) << building->ToString();
  }
}

}  // namespace
}  // namespace QuarnHalvane::Economy
