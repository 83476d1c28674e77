/*
 * Runs ArenaSpeedups against a real BuildingManager loaded from a saved row, while the clock,
 * production and settlements are fakes the tests can set and read back. One test pins the keys,
 * labels and order of the list, one keeps listed jobs and applies them after the clock has moved,
 * and one covers a colony with nothing busy. The fixture passes the same members as sources on
 * each call, so what one Apply changes is seen by the next list in that test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "arena/arena_speedups.h"
#include "core/countdown.h"
#include "core/save/building_save_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"

// The one list of busy colony jobs: keys, titles, order, kinds and what a listed job does later.
namespace QuarnHalvane::Arena {
namespace {

using Core::ConstructionState;
using Core::Countdown;
using Economy::ArenaSpeedupJob;
using Economy::BuildingInstance;
using Economy::SpeedupKind;

// Settlements held by the test; TrySpeedUp follows the queue's rule.
class FakeSettlements final : public ISpeedupSettlements {
 public:
  void SettleUpTo(int64_t timestamp) override { settledTo.push_back(timestamp); }
  std::vector<SpeedupSettlement> Settlements() const override { return settlements; }
  // The first settlement with the id decides the answer, and an unknown id returns false. A queue
  // that ends exactly at now counts as ended and is refused.
  bool TrySpeedUp(const std::string& settlementId, const std::string& jobId, int64_t now, int64_t seconds) override {
    for (SpeedupSettlement& settlement : settlements) {
      if (settlement.SettlementId != settlementId) continue;
      if (settlement.IsPacked || !settlement.QueuedKind || settlement.QueueJobId != jobId || seconds < 1 ||
          settlement.QueueCompletesAt <= now)
        return false;
      // With now at 1,570, an end of 4,000 less 600 s becomes 3,400. Taking 3,000 s would give
      // 1,000, which is raised to 1,570 so that the end never lands in the past.
      settlement.QueueCompletesAt = std::max(now, settlement.QueueCompletesAt - seconds);
      return true;
    }
    return false;
  }

  std::vector<SpeedupSettlement> settlements;
  // Gets one entry per SettleUpTo call, so a test can check both the time and how often it was
  // settled.
  std::vector<int64_t> settledTo;
};

class ArenaSpeedupsTest : public ::testing::Test {
 protected:
  ArenaSpeedupsTest() {
    Engine::Log::SetEchoToStderr(false);
    well = &data.AddKind("WaterFacility", 6, 10.0);
    // The shown name differs from the kind's id, so the tests can tell Label, which uses the name,
    // from Subject, which uses the id.
    well->displayName = "Su Tesisi";
    data.AddSubUnitLevels(*well, 4, data.Water(), 3600.0, 4);
    manager.SetSecondBuilderOwned(true);
  }

  std::vector<ArenaSpeedupJob> Available() {
    // Research and units are null here, so the jobs come from buildings, sub-units and settlements
    // alone.
    return ArenaSpeedups::Available({&clock.Clock(), &production, &manager, nullptr, nullptr, &settlements});
  }

  // "b7" upgrading from 4 to 5 since 900; its second well rising to 3 since 950.
  BuildingInstance& B7() {
    Core::BuildingSaveData row;
    row.UniqueId = "b7";
    row.DefinitionId = "WaterFacility";
    row.Level = 4;
    row.State = ConstructionState::Upgrading;
    row.ConstructionStartTimestamp = 900;
    row.ConstructionEndTimestamp = 1'600;
    // Sub-unit 0 is idle and must stay out of the list. Sub-unit 1 goes from level 2 to 3 and ends
    // at 2,000, so 1,000 s remain at the starting clock.
    row.SetSubUnits(std::vector<Core::SubUnitSaveData>{{0, 2, ConstructionState::Idle, 0, 0},
                                                       {1, 2, ConstructionState::Upgrading, 950, 2'000}});
    manager.LoadFromSnapshot(std::vector<Core::BuildingSaveData>{row});
    return *manager.Find("b7");
  }

  // Declaration order matters: production, inventory and the manager take pointers to members
  // above them while they are constructed.
  Testing::BuildingTestData data;
  Testing::FakeClock clock{1'000};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  Economy::ResourceInventory inventory{&data.Database(), &clock.Clock()};
  Economy::BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  FakeSettlements settlements;
  Core::BuildingDefinition* well = nullptr;
};

TEST_F(ArenaSpeedupsTest, ListsBusyJobsUnderTheirKeysInOrder) {
  B7();
  // The packed settlement has a running queue and the idle one is not packed, so each is left out
  // for a single reason.
  settlements.settlements = {
      {"s1", "q-packed", "Warehouse", 5'000, true},
      {"s2", "q-idle", std::nullopt, 0, false},
      {"s3", "q-31", "MetalMine", 4'000, false},
  };
  const std::vector<ArenaSpeedupJob> jobs = Available();
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[0].Id, "building:b7:5:900");
  EXPECT_EQ(jobs[0].Label, "Su Tesisi Lv5");
  EXPECT_EQ(jobs[0].Kind, SpeedupKind::Construction);
  EXPECT_EQ(jobs[0].RemainingSeconds(), 600);
  EXPECT_EQ(jobs[1].Id, "subunit:b7:1:3:950");
  // The label counts sub-units from 1 while the key above counts from 0, so index 1 reads as 2.
  EXPECT_EQ(jobs[1].Label, "Su Tesisi / 2 Lv3");
  EXPECT_EQ(jobs[1].Kind, SpeedupKind::Construction);
  EXPECT_EQ(jobs[1].RemainingSeconds(), 1'000);
  EXPECT_EQ(jobs[2].Id, "settlement:q-31");
  EXPECT_EQ(jobs[2].Label, "Sömürge: MetalMine");
  EXPECT_EQ(jobs[2].Kind, SpeedupKind::Construction);
  EXPECT_EQ(jobs[2].RemainingSeconds(), 3'000);
  EXPECT_EQ(settlements.settledTo, std::vector<int64_t>{1'000});
  // The parts a screen of another language names a job from.
  struct Parts {
    std::string subject;
    int32_t level;
    int32_t subUnit;
  };
  // A settlement job carries level 0, and a sub-unit number of 0 marks a job that is not a
  // sub-unit's.
  const std::vector<Parts> parts = {{"WaterFacility", 5, 0}, {"WaterFacility", 3, 2}, {"MetalMine", 0, 0}};
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(jobs[i].Subject, parts[i].subject) << jobs[i].Id;
    EXPECT_EQ(jobs[i].TargetLevel, parts[i].level) << jobs[i].Id;
    EXPECT_EQ(jobs[i].SubUnitNumber, parts[i].subUnit) << jobs[i].Id;
  }
}

TEST_F(ArenaSpeedupsTest, AListedJobShortensOnlyWhileItIsTheSameJob) {
  BuildingInstance& b7 = B7();
  settlements.settlements = {{"s3", "q-31", "MetalMine", 4'000, false}};
  const std::vector<ArenaSpeedupJob> jobs = Available();
  ASSERT_EQ(jobs.size(), 3u);
  // Zero seconds must be refused without moving an end, as the sums below still start from 1,600
  // and 4,000.
  for (const ArenaSpeedupJob& job : jobs) EXPECT_FALSE(job.Apply(0)) << job.Id;

  // 30 s away, 600 s given: ends now and completes in the same call.
  clock.SetNow(1'570);
  ASSERT_TRUE(jobs[0].Apply(600));
  EXPECT_EQ(b7.Level(), 5);
  EXPECT_EQ(jobs[0].RemainingSeconds(), 0);
  // Its key is gone from a new list, and the old Apply refuses.
  EXPECT_FALSE(jobs[0].Apply(60));
  const std::vector<ArenaSpeedupJob> later = Available();
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0].Id, "subunit:b7:1:3:950");

  ASSERT_TRUE(jobs[2].Apply(600));
  EXPECT_EQ(settlements.settlements[0].QueueCompletesAt, 3'400);
  EXPECT_EQ(jobs[2].RemainingSeconds(), 1'830);
  // Only the key changes and the end stays at 3,400, so the refusal and the 0 below can come only
  // from the key.
  settlements.settlements[0].QueueJobId = "q-32";
  EXPECT_FALSE(jobs[2].Apply(60));
  EXPECT_EQ(jobs[2].RemainingSeconds(), 0);
  EXPECT_EQ(settlements.settledTo.back(), 1'570);
}

TEST_F(ArenaSpeedupsTest, NothingBusyListsNothingButSettlesEverything) {
  manager.Create(well, {0, 0}, 2, ConstructionState::Idle);
  // Read after Create, so the difference counts only what Available adds.
  const int32_t ticks = production.ticks;
  EXPECT_TRUE(Available().empty());
  EXPECT_EQ(production.ticks, ticks + 1);
  EXPECT_EQ(settlements.settledTo, std::vector<int64_t>{1'000});
  EXPECT_THROW(ArenaSpeedups::Available({&clock.Clock(), &production, nullptr}), Engine::ArgumentNullError);
}

}  // namespace
}  // namespace QuarnHalvane::Arena
