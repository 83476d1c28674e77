/*
 * Pins down the level requirements and the building availability answers. The first test compares
 * whole requirement lists, the second checks a small colony before and after its buildings change,
 * and the third compares released ids and exact retirement texts.
 */
#include "economy/buildings/command_center_requirements.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/colony_building_availability.h"
#include "testing/building_test_data.h"

namespace QuarnHalvane::Economy {
namespace {

using Requirement = CommandCenterRequirements::Requirement;

TEST(CommandCenterRequirementsTest, ListsTheBarrierFirstAndTheMilestoneAfter) {
  struct Case {
    int32_t target;
    std::vector<Requirement> expected;
  };
  // Targets 4 and 31 sit just outside the gated range and expect nothing; 11 lies inside it but
  // off the milestones, so it expects the barrier alone.
  const std::vector<Case> cases = {
      {4, {}},
      {31, {}},
      {5, {{"VoidBarrier", 4}, {"MetalMine", 4}}},
      {10, {{"VoidBarrier", 9}, {"SpaceShipyard", 7}}},
      {11, {{"VoidBarrier", 10}}},
      {15, {{"VoidBarrier", 14}, {"ResearchCenter", 10}}},
      {20, {{"VoidBarrier", 19}, {"SpaceShipyard", 14}}},
      {25, {{"VoidBarrier", 24}, {"ResearchCenter", 18}}},
      {30, {{"VoidBarrier", 29}, {"SpaceShipyard", 24}}},
  };
  // Vector equality also compares order, so a milestone listed before the barrier would fail. The
  // streamed target tells which case broke.
  for (const Case& c : cases) EXPECT_EQ(CommandCenterRequirements::For(c.target), c.expected) << c.target;
}

TEST(CommandCenterRequirementsTest, CurrentTakesTheHighestLevelOfTheKind) {
  // Declared before the buildings, so it is destroyed after them; they are handed pointers to the
  // definitions it returns.
  Testing::BuildingTestData data;
  const Core::BuildingDefinition& barrier = data.AddKind("VoidBarrier", 12, 10.0);
  const Core::BuildingDefinition& shipyard = data.AddKind("SpaceShipyard", 12, 10.0);
  std::vector<std::unique_ptr<BuildingInstance>> owned;
  owned.push_back(
      std::make_unique<BuildingInstance>("a", &barrier, Core::GridCell{}, 9, Core::ConstructionState::Idle));
  owned.push_back(
      std::make_unique<BuildingInstance>("b", &shipyard, Core::GridCell{}, 6, Core::ConstructionState::Upgrading));
  owned.push_back(
      std::make_unique<BuildingInstance>("c", &shipyard, Core::GridCell{}, 3, Core::ConstructionState::Idle));
  // These raw pointers refer to the objects held by owned, so later changes made through owned
  // show up here without rebuilding the list.
  std::vector<const BuildingInstance*> colony;
  for (const auto& building : owned) colony.push_back(building.get());

  // Two shipyards stand at 6 and 3. The higher one counts although it is in the Upgrading state,
  // because Current looks at the level and not at the construction state.
  EXPECT_EQ(CommandCenterRequirements::Current(colony, "SpaceShipyard"), 6);
  EXPECT_EQ(CommandCenterRequirements::Current(colony, "ResearchCenter"), 0);
  // No requirement exists for level 4, so this passes whatever the colony holds.
  EXPECT_TRUE(CommandCenterRequirements::Met(colony, 4));
  EXPECT_FALSE(CommandCenterRequirements::Met(colony, 10));  // shipyard 6 of 7
  EXPECT_TRUE(CommandCenterRequirements::Met(colony, 9));    // barrier 8 needed, 9 held
  owned[1]->RestoreState(Core::ConstructionState::Idle, {});
  Core::BuildingSaveData row;
  row.Level = 7;
  // The second shipyard goes from 3 to 7 and overtakes the one at 6. Target 10 needs barrier 9 and
  // shipyard 7, so both are now met exactly.
  owned[2]->ApplyServerState(row);
  EXPECT_TRUE(CommandCenterRequirements::Met(colony, 10));
  EXPECT_FALSE(CommandCenterRequirements::Met(colony, 11));  // barrier 10 needed
}

TEST(ColonyBuildingAvailabilityTest, ReleasedKindsAndRetirementTexts) {
  for (const char* id : {"RobotFoundry", "SpaceShipyard", "CivilianShipyard", "OreProcessing", "DeepSpaceArray"})
    EXPECT_TRUE(ColonyBuildingAvailability::IsReleased(id)) << id;
  // MetalMine is neither released nor given a retirement text, as the last check of this test
  // shows.
  EXPECT_FALSE(ColonyBuildingAvailability::IsReleased("MetalMine"));
  EXPECT_FALSE(ColonyBuildingAvailability::IsReleased("robotfoundry"));

  const std::string_view merged =
      "Bu eski bina Lojistik Merkezi altında birleştirildi; yeni bina yerleşimi henüz tamamlanmadı.";
  for (const char* id : {"CargoCenter", "TradeCenter", "TransportTerminal"})
    EXPECT_EQ(ColonyBuildingAvailability::RetirementReason(id), merged) << id;
  // The comparison is by content, not by pointer, so any change to a text in the source must be
  // repeated here.
  EXPECT_EQ(ColonyBuildingAvailability::RetirementReason("IonexRefinery"),
            "Ionex Rafinerisi tasarımdan kaldırıldı; ayrı Rafine Ionex kaynağı yok.");
  EXPECT_EQ(ColonyBuildingAvailability::RetirementReason("MedicalComplex"),
            "Ayrı sağlık binası kaldırıldı; birim onarımı üreten tersane veya fabrikada yapılır. Sağlıkçı nüfus rolü "
            "askıda.");
  EXPECT_EQ(ColonyBuildingAvailability::RetirementReason("ConstructionCenter"),
            "İnşaat Merkezi ayrı bina değil; inşaatçılar sol menüde yönetiliyor.");
  EXPECT_EQ(ColonyBuildingAvailability::RetirementReason("FleetCommand"),
            "Filo Komutası ayrı bina olmaktan çıkarıldı. Filo işlemleri Uzay Tersanesi ve Filo menüsünde.");
  EXPECT_EQ(ColonyBuildingAvailability::RetirementReason("MetalMine"), std::nullopt);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
