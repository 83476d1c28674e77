/*
 * Pins down how energy requested and granted becomes one of three light levels, which building an
 * energy consumer belongs to, and what level results when the pointers passed in are null. The
 * first two tests run tables of cases straight through static functions and print the inputs of a
 * mismatch.
 */
#include "colony_scene/building_power_presentation_193.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "economy/energy/energy_distribution.h"

namespace QuarnHalvane::ColonyScene {
namespace {

TEST(BuildingPowerPresentationTest, LightFollowsWhatIsGrantedOfWhatIsAsked) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double requested, granted;
    float light;
  };
  // A shortfall of 0.0000005 on 10 still counts as full, while 0.01 already means half. A demand
  // of zero or less counts as met, and a NaN on either side gives darkness.
  for (const Case& c : {Case{10, 9.9999995, 1}, Case{10, 5, 0.5f}, Case{10, 0, 0}, Case{0, 0, 1}, Case{-1, 0, 1},
                        Case{10, 10, 1}, Case{10, 9.99, 0.5f}, Case{nan, 1, 0}, Case{1, nan, 0}})
    EXPECT_EQ(BuildingPowerPresentation193::LightLevel(c.requested, c.granted), c.light)
        << c.requested << " / " << c.granted;
}

TEST(BuildingPowerPresentationTest, JobsBelongToTheirLaneOrToTheBuildingOfTheirKind) {
  // An entry in the lane map wins over the kind: "research" goes to Elsewhere, although
  // "research:2", absent from the map, falls back to ResearchCenter.
  const std::map<std::string, std::string, std::less<>> lanes{{"lane-a", "RobotFoundry"}, {"research", "Elsewhere"}};
  struct Case {
    const char* id;
    Economy::EnergyCutOrder cut;
    std::optional<std::string> building;
  };
  const Case cases[] = {
      {"lane-a", Economy::EnergyCutOrder::RobotProduction, "RobotFoundry"},
      {"research", Economy::EnergyCutOrder::Research, "Elsewhere"},
      {"arsenal-craft", Economy::EnergyCutOrder::ArsenalCraft, "OreProcessing"},
      {"dismantle", Economy::EnergyCutOrder::ArsenalDismantle, "OreProcessing"},
      {"research:2", Economy::EnergyCutOrder::Research, "ResearchCenter"},
      {"defence-repair", Economy::EnergyCutOrder::DefenceRepair, "DefenseControl"},
      {"lane-b", Economy::EnergyCutOrder::WarshipProduction, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildingPowerPresentation193::JobBuildingId(Economy::EnergyConsumer(c.id, c.cut, 1), lanes), c.building)
        << c.id;
}

TEST(BuildingPowerPresentationTest, WithoutAGridOnlyServiceSitesAreLit) {
  // With null pointers and no consumers, the last argument alone decides the level.
  const std::vector<const Economy::EnergyConsumer*> none;
  EXPECT_EQ(BuildingPowerPresentation193::Resolve(nullptr, nullptr, nullptr, none, true), 1);
  EXPECT_EQ(BuildingPowerPresentation193::Resolve(nullptr, nullptr, nullptr, none, false), 0);
}

}  // namespace
}  // namespace QuarnHalvane::ColonyScene
