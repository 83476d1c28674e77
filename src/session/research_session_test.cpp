// Research as the session wires it, over the shipped game data: energy stalls and a reactor
// upgrade, a completed level that raises a mine's rate, time away and a save and reload.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/modifiers/production_modifier.h"
#include "core/research_definition.h"
#include "core/resource_definition.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_action_result.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/might_calculator.h"
#include "economy/population/population_service.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "engine/log/log.h"
#include "session/session_tables.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

// 08:00 UTC: no midnight within the next hours.
constexpr int64_t Start = 1'800'000'000;

class ResearchSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetEchoToStderr(false);
    ASSERT_NE(database, nullptr);
    metal = database->GetResource("Metal");
    metalProduction = database->GetResearch("R2_MetalProduction");
    ASSERT_NE(metalProduction, nullptr);
  }

  Economy::BuildingInstance& Place(Testing::SessionColony& colony, const char* kind) {
    const BuildingDefinition* definition = database->GetBuilding(kind);
    EXPECT_NE(definition, nullptr) << kind;
    return colony.Buildings().Create(definition, colony.Buildings().NextFixedSlot(definition).value(), 1,
                                     ConstructionState::Idle);
  }

  // A Research Centre and a Metal mine, under a reactor.
  Economy::BuildingInstance& ResearchColony(Testing::SessionColony& colony) {
    Economy::BuildingInstance& reactor = Place(colony, "VoidReactor");
    Place(colony, "ResearchCenter");
    Place(colony, "MetalMine");
    return reactor;
  }

  void Advance(Testing::SessionColony& colony, int64_t seconds) {
    colony.clock.Advance(seconds);
    colony.Tick();
  }

  // A session built from the save, at the given time.
  struct Restored {
    Restored(const GameDatabase& database, const GameSaveData& save, int64_t now) : clock(now) {
      services.database = &database;
      services.clock = &clock.Clock();
      services.saveBlockedReason = &blocked;
      SessionTables::Build(services, &save);
    }
    Testing::FakeClock clock;
    std::optional<std::string> blocked;
    SessionServices services;
  };

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  const ResourceDefinition* metal = nullptr;
  const ResearchDefinition* metalProduction = nullptr;
};

// Short of energy the job stalls and its end slides; an upgraded reactor powers it, and the
// completed level raises the mine's rate, which a reload keeps with the next running level.
TEST_F(ResearchSessionTest, AStalledResearchRunsAfterAReactorUpgradeAndItsBonusOutlivesAReload) {
  Testing::SessionColony colony(*database, Start);
  Economy::BuildingInstance& reactor = ResearchColony(colony);
  // A dim reactor: a quarter of its output is too little for the job at level 1, enough at 2.
  colony.Production().AddModifier(ProductionModifier::Permanent("test:dim", 0.25f, ModifierTarget::EnergyOutput, "",
                                                                ModifierOperation::Multiplicative));
  // A reactor never stands above the Command Centre.
  Economy::BuildingInstance* centre = colony.Buildings().GetAll().front();
  ASSERT_EQ(&centre->Definition(), database->CommandCenter());
  ASSERT_TRUE(colony.Buildings().TryStartUpgrade(centre));
  Advance(colony, centre->ConstructionCountdown().EndTimestamp() - colony.clock.Clock().Now());
  ASSERT_EQ(centre->Level(), 2);
  const double rateBefore = colony.Production().NetPerHourFor(metal);
  ASSERT_GT(rateBefore, 0);

  Economy::ResearchManager& research = *colony.services.research;
  ASSERT_TRUE(research.TryStartResearch(metalProduction));
  const int64_t plannedEnd = research.ActiveCountdown().EndTimestamp();
  Advance(colony, 10);
  EXPECT_TRUE(research.EnergyStalled());
  EXPECT_EQ(research.ActiveCountdown().EndTimestamp(), plannedEnd + 10);

  ASSERT_EQ(colony.Buildings().CanUpgrade(&reactor), Economy::BuildingActionResult::Success);
  ASSERT_TRUE(colony.Buildings().TryStartUpgrade(&reactor));
  const int64_t upgradeEnds = reactor.ConstructionCountdown().EndTimestamp();
  Advance(colony, upgradeEnds - colony.clock.Clock().Now());
  Advance(colony, 1);
  ASSERT_EQ(reactor.Level(), 2);
  EXPECT_FALSE(research.EnergyStalled());
  const int64_t end = research.ActiveCountdown().EndTimestamp();
  EXPECT_GT(end, plannedEnd + 10);
  Advance(colony, end - colony.clock.Clock().Now());
  EXPECT_FALSE(research.IsResearching());
  EXPECT_EQ(research.GetLevel(metalProduction), 1);
  EXPECT_NEAR(colony.Production().NetPerHourFor(metal), rateBefore * (1 + metalProduction->levels[0].value), 1e-6);
  EXPECT_EQ(colony.services.might->ResearchMight(), metalProduction->levels[0].mightValue);

  ASSERT_TRUE(research.TryStartResearch(metalProduction));
  const std::string runningJob = research.Jobs()[0].Id();
  const GameSaveData save = SessionTables::BuildSaveData(colony.services);
  EXPECT_EQ(save.Research.CompletedLevels.at("R2_MetalProduction"), 1);
  EXPECT_EQ(save.Research.ActiveResearchId, "R2_MetalProduction");
  // Research entries are never saved: the levels publish them again.
  for (const ProductionModifierSaveData& saved : save.Modifiers)
    EXPECT_FALSE(saved.SourceId.value_or("").starts_with("research:"));

  Restored restored(*database, save, colony.clock.Clock().Now());
  const Economy::ResearchManager& loaded = *restored.services.research;
  EXPECT_EQ(loaded.GetLevel(metalProduction), 1);
  EXPECT_EQ(loaded.Jobs()[0].Id(), runningJob);
  EXPECT_NEAR(restored.services.productionSystem->NetPerHourFor(metal), colony.Production().NetPerHourFor(metal), 1e-6);
  EXPECT_EQ(restored.services.might->ResearchMight(), metalProduction->levels[0].mightValue);
}

// A research that ends during time away completes at now: the absence is no production
// boundary, so the whole of it is credited at the old rate.
TEST_F(ResearchSessionTest, ResearchEndingDuringTimeAwayCompletesAtNowAndTheAbsenceKeepsTheOldRate) {
  Testing::SessionColony studying(*database, Start);
  Testing::SessionColony idle(*database, Start);
  ResearchColony(studying);
  ResearchColony(idle);
  studying.Tick();
  idle.Tick();
  ASSERT_TRUE(studying.services.research->TryStartResearch(metalProduction));
  const double studyingBefore = studying.Inventory().Get(metal);
  const double idleBefore = idle.Inventory().Get(metal);
  const double oldRate = idle.Production().NetPerHourFor(metal);

  std::optional<int64_t> completedEnd;
  studying.services.research->ResearchCompleted().Subscribe(
      [&](const std::string&, int64_t end) { completedEnd = end; });
  for (Testing::SessionColony* colony : {&studying, &idle}) {
    colony->clock.Advance(3600);
    SessionTables::SettleAbsence(colony->services, colony->clock.Clock().Now());
  }
  ASSERT_TRUE(completedEnd);
  EXPECT_LT(*completedEnd, Start + 3600);
  EXPECT_EQ(studying.services.research->GetLevel(metalProduction), 1);
  EXPECT_NEAR(studying.Inventory().Get(metal) - studyingBefore, idle.Inventory().Get(metal) - idleBefore, 1e-6);
  EXPECT_GT(idle.Inventory().Get(metal) - idleBefore, 0.9 * oldRate);
  EXPECT_GT(studying.Production().NetPerHourFor(metal), oldRate);
}

// The research bonus to the population capacity stands before the population is restored, so a
// population that fits only with it survives a save and reload.
TEST_F(ResearchSessionTest, PopulationAboveTheBaseCapacityKeepsItsResearchBonusThroughAReload) {
  Testing::SessionColony colony(*database, Start);
  const ResearchDefinition* capacity = database->GetResearch("R2_Population");
  ASSERT_NE(capacity, nullptr);
  Economy::PopulationService& population = *colony.services.populationService;
  const int32_t baseCapacity = population.Capacity();
  ASSERT_GT(baseCapacity, 0);
  ResearchSaveData levels;
  levels.CompletedLevels[capacity->id] = capacity->MaxLevel();
  colony.services.research->LoadFromSnapshot(&levels, std::nullopt);
  colony.services.research->ReapplyAllModifiers();
  const int32_t raised = population.Capacity();
  ASSERT_GT(raised, baseCapacity);
  population.Restore(raised, 0, 0, 0, 0);

  GameSaveData save = SessionTables::BuildSaveData(colony.services);
  Restored restored(*database, save, colony.clock.Clock().Now());
  EXPECT_DOUBLE_EQ(restored.services.populationService->CurrentPopulation(), raised);
  EXPECT_EQ(restored.services.research->GetLevel(capacity), capacity->MaxLevel());
}

}  // namespace
}  // namespace QuarnHalvane::Session
