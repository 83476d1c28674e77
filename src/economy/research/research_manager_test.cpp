/*
 * Exercises ResearchManager against real inventory, production and building objects, with test
 * game data and a clock that the tests move by hand. Each test gets a new fixture, registers
 * research with Add, may load finished levels with Store, then starts jobs and advances time.
 * Moving the clock does nothing by itself: a test has to call SettleUpTo or CompleteFinished
 * afterwards for a stall or a completion to show. Results are read largely from what reaches the
 * neighbours: Metal spent, modifiers published under "research:" plus the id, energy consumers and
 * the events raised.
 */
#include "economy/research/research_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/modifiers/production_modifier.h"
#include "core/research_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_commitment_tables.h"
#include "economy/production/modifier_service.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::ConstructionState;
using Core::ModifierTarget;
using Core::ResearchDefinition;
using Core::ResearchLevelData;
using R = ResearchActionResult;

constexpr int64_t Now = 1'700'000'000;

// A colony with a Research Centre, Metal in store and research added per test. Levels cost
// 1,000 Metal, take 60 s, add 0.1 to Metal production and 10 might each unless a test says
// otherwise.
class ResearchManagerTest : public ::testing::Test {
 protected:
  // The kind is registered as the research centre before a building of that kind is created at
  // level 10, the level the requirement tests measure against. The 50,000 Metal pays for fifty
  // levels at the default cost, so a start is refused for lack of resources only where a test
  // raises the cost.
  ResearchManagerTest() {
    Engine::Log::SetEchoToStderr(false);
    centreKind = &data.AddKind("ResearchCenter", 30, 1.0);
    mineKind = &data.AddKind("MetalMine", 30, 1.0);
    data.Database().SetResearchCenter(centreKind);
    centre = &buildings.Create(centreKind, {0, 0}, 10, ConstructionState::Idle);
    inventory.ForceAdd(data.Metal(), 50'000);
  }

  // Returns a reference to the definition the database now owns, so a test can go on changing
  // levels, requirements or the enabled flag after registering it, and the manager works from the
  // changed values. The display name differs from the id on purpose: the requirement texts show
  // which of the two was used.
  ResearchDefinition& Add(const std::string& id, int32_t levels, int32_t version = 2) {
    auto research = std::make_unique<ResearchDefinition>();
    research->id = id;
    research->displayName = id + " adı";
    research->catalogueVersion = version;
    for (int32_t n = 1; n <= levels; ++n) {
      ResearchLevelData level;
      level.value = 0.1f;
      level.cost = {{data.Metal(), 1000}};
      level.durationSeconds = 60;
      level.target = ModifierTarget::ResourceProduction;
      level.resourceFilter = data.Metal();
      level.mightValue = 10;
      research->levels.push_back(level);
    }
    return *data.Database().AddResearch(std::move(research));
  }

  // Goes through the same load path as a real save, so it replaces the whole research state,
  // running jobs included. Tests that look at bonuses call ReapplyAllModifiers afterwards.
  void Store(const std::map<std::string, int32_t>& levels) {
    Core::ResearchSaveData save;
    save.CompletedLevels = levels;
    research.LoadFromSnapshot(&save, Now);
  }

  // The published additive share of a research's entry for Metal production, 0 without one.
  float Published(const std::string& id) const {
    float share = 0;
    for (const Core::ProductionModifier& modifier : production.ModifierService().All())
      if (modifier.SourceId() == "research:" + id) share += modifier.AdditiveValue();
    return share;
  }
  // Counting entries tells a withdrawn bonus from one that is still published with a share of 0;
  // Published gives 0 for both.
  int32_t Entries(const std::string& id) const {
    int32_t count = 0;
    for (const Core::ProductionModifier& modifier : production.ModifierService().All())
      count += modifier.SourceId() == "research:" + id ? 1 : 0;
    return count;
  }
  void Saving(float share) {
    // The modifier takes a multiplier, not a share: a saving of 0.03 is passed as 1.03. The fixed
    // source name lets a test remove it again with RemoveBySource before adding the next.
    production.AddModifier(Core::ProductionModifier::Permanent(
        "test:saving", 1.0f + share, ModifierTarget::ResearchCostSaving, "", Core::ModifierOperation::Additive));
  }
  static EnergyDistributionResult Granting(double research) {
    // Grants the same amount under both ids, so a test need not care which lane its job is in.
    // "research" is the id under which EnergyJobs lists the job in the first lane.
    return EnergyDistributionResult(research, 1e9, 1.0, {{"research", research}, {"research:2", research}}, {}, 0);
  }

  // Declaration order matters here: each object takes pointers to the ones above it, so those must
  // be constructed first and, as members are destroyed in reverse, outlive it.
  Testing::BuildingTestData data;
  Testing::FakeClock clock{Now};
  ResourceInventory inventory{&data.Database(), &clock.Clock()};
  ProductionSystem production{&inventory, nullptr, &clock.Clock(), Now};
  BuildingManager buildings{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  ResearchManager research{&data.Database(), &clock.Clock(), &inventory, &production, &buildings};
  Core::BuildingDefinition* centreKind = nullptr;
  Core::BuildingDefinition* mineKind = nullptr;
  BuildingInstance* centre = nullptr;
};

TEST_F(ResearchManagerTest, MissingCollaboratorsAreNamed) {
  // Both return statements must deduce the same type, hence the explicit std::string for the
  // fallback. An exception of another type is not caught and fails the test.
  auto name = [](auto build) {
    try {
      build();
    } catch (const Engine::ArgumentNullError& error) {
      return error.ParamName();
    }
    return std::string("nothing thrown");
  };
  Core::GameClock* time = &clock.Clock();
  const Core::GameDatabase* db = &data.Database();
  EXPECT_EQ(name([&] { ResearchManager(nullptr, time, &inventory, &production, nullptr); }), "database");
  EXPECT_EQ(name([&] { ResearchManager(db, nullptr, &inventory, &production, nullptr); }), "clock");
  EXPECT_EQ(name([&] { ResearchManager(db, time, nullptr, &production, nullptr); }), "inventory");
  EXPECT_EQ(name([&] { ResearchManager(db, time, &inventory, nullptr, nullptr); }), "productionSystem");
  // Buildings are the one optional collaborator among the five: without them construction succeeds
  // and the centre level reads 0, not an error.
  ResearchManager withoutBuildings(db, time, &inventory, &production, nullptr);
  EXPECT_EQ(withoutBuildings.ResearchCenterLevel(), 0);
}

// 6 of 10 in the old definition stands at 3 of 5 in the new one; the old bonus stays until the
// new one's own sum exceeds it, and only levels studied add might.
TEST_F(ResearchManagerTest, MigratedLevelsKeepOldBonusesAndAddNoMight) {
  ResearchDefinition& old = Add("Mining", 10, 0);
  // Six old levels at 0.08 make 0.48, while three new ones at 0.1 make only 0.3, so the
  // carried-over bonus is the larger one at the start.
  for (ResearchLevelData& level : old.levels) level.value = 0.08f;
  ResearchDefinition& current = Add("R2_Mining", 5);
  current.previousDefinition = &old;
  Store({{"Mining", 6}});
  research.ReapplyAllModifiers();

  EXPECT_EQ(research.GetLevel(&current), 3);
  // GetLevel gives the level after migration, StoredLevel only what the save holds under the new
  // id. That difference is what keeps the three carried levels out of the might.
  EXPECT_EQ(research.StoredLevel(&current), 0);
  EXPECT_TRUE(research.IsArchived(&old));
  EXPECT_EQ(research.ReplacementFor(&old), &current);
  EXPECT_EQ(research.CanResearch(&old), R::DisabledInCurrentPhase);
  EXPECT_EQ(research.BlockReason(&old), ResearchManager::ArchivedText);
  // The six old levels were studied; the three carried over were not.
  EXPECT_EQ(research.GetResearchMight(), 60);
  // The old 0.48 is published under the new id and the old id has no entry left. If both were
  // published, the multiplier would be 1.78 instead of 1.48.
  EXPECT_NEAR(Published("R2_Mining"), 0.48f, 1e-5);
  EXPECT_EQ(Entries("Mining"), 0);
  EXPECT_NEAR(research.GetMultiplier(ModifierTarget::ResourceProduction, data.Metal()), 1.48f, 1e-5);

  struct Case {
    int32_t studied;
    float published;
    int64_t might;
  };
  // The steps build on each other. Level 4 brings the new sum to 0.4, still below 0.48, so the
  // published share does not move; level 5 brings 0.5 and takes over. Might grows by 10 for each
  // level really studied: 60, 70, 80.
  for (const Case& step : {Case{4, 0.48f, 70}, Case{5, 0.5f, 80}}) {
    ASSERT_TRUE(research.TryStartResearch(&current));
    EXPECT_EQ(research.ActiveTargetLevel(), step.studied);
    // Advancing by exactly the 60 s duration checks that a job is due at its end timestamp, not
    // one second later.
    clock.Advance(60);
    EXPECT_TRUE(research.CompleteFinished());
    EXPECT_EQ(research.GetLevel(&current), step.studied);
    EXPECT_NEAR(Published("R2_Mining"), step.published, 1e-5) << step.studied;
    EXPECT_EQ(research.GetResearchMight(), step.might);
  }
  EXPECT_EQ(research.CanResearch(&current), R::MaxLevelReached);
}

TEST_F(ResearchManagerTest, DisabledResearchWithdrawsItsBonusesAndT10StaysWithinTenStages) {
  ResearchDefinition& mining = Add("R2_MetalProduction", 5);
  ResearchDefinition& t10 = Add("R2_T10", 15);
  Store({{"R2_MetalProduction", 2}, {"R2_T10", 12}});
  research.ReapplyAllModifiers();
  EXPECT_NEAR(Published("R2_MetalProduction"), 0.2f, 1e-5);
  // Only the protocol stage is capped at 10; the research level itself still reads 12 of its 15.
  EXPECT_EQ(research.T10ProtocolStage(), 10);
  EXPECT_EQ(research.GetLevel(&t10), 12);

  // The flag is changed while the bonus is already published, so the second ReapplyAllModifiers
  // has to remove an entry and not merely refrain from adding one.
  mining.enabledInCurrentPhase = false;
  mining.unavailableReason = "Henüz yok.";
  research.ReapplyAllModifiers();
  EXPECT_EQ(Entries("R2_MetalProduction"), 0);
  EXPECT_EQ(research.CanResearch(&mining), R::DisabledInCurrentPhase);
  EXPECT_EQ(research.BlockReason(&mining), "Henüz yok.");
}

TEST_F(ResearchManagerTest, StartCheckGoesStepByStepAndNamesTheBlock) {
  ResearchDefinition& busy = Add("R2_Busy", 3);
  ResearchDefinition& other = Add("R2_Other", 3);
  ResearchDefinition& maxed = Add("R2_Maxed", 1);
  ResearchDefinition& tall = Add("R2_Tall", 3);
  tall.requiredResearchCenterLevel = 12;
  // The centre is at level 10: exactly what one asks, one level short of the other.
  ResearchDefinition& exact = Add("R2_Exact", 3);
  exact.requiredResearchCenterLevel = 10;
  exact.levels[0].requiredResearchCenterLevel = 10;
  ResearchDefinition& oneShort = Add("R2_OneShort", 3);
  oneShort.requiredResearchCenterLevel = 11;
  ResearchDefinition& gated = Add("R2_Gated", 3);
  // Other stands at level 0 here, so the block reads 0/2, with the prerequisite's display name and
  // not its id.
  gated.prerequisites = {{&other, 2}};
  ResearchDefinition& special = Add("R2_Special", 3);
  special.levels[0].specialCurrency = "DKK Nişanı";
  // No balance hook is set in this test, so the special balance reads 0 and the start is refused
  // although the 1,000 Metal is there.
  special.levels[0].specialCost = 5;
  ResearchDefinition& dear = Add("R2_Dear", 3);
  dear.levels[0].cost = {{data.Metal(), 1e9}};
  ResearchDefinition unlisted;
  unlisted.id = "R2_Unlisted";
  // The definition never enters the database. Giving it one level means the refusal comes from its
  // being unlisted and not from having nothing left to study.
  unlisted.levels.resize(1);
  Store({{"R2_Maxed", 1}});

  struct Case {
    const ResearchDefinition* research;
    R result;
    std::string reason;
  };
  // Expected results while both lanes are free, so each block comes from the research itself.
  // Exact and OneShort pin the boundary: a required level equal to the centre's 10 passes, 11 does
  // not.
  const Case free[] = {
      {nullptr, R::UnknownResearch, ""},
      {&unlisted, R::UnknownResearch, "Araştırma Merkezi 10/1"},
      {&maxed, R::MaxLevelReached, ResearchManager::MaxLevelText},
      {&tall, R::ResearchCenterLevelTooLow, "Araştırma Merkezi 10/12"},
      {&oneShort, R::ResearchCenterLevelTooLow, "Araştırma Merkezi 10/11"},
      {&exact, R::Success, ""},
      {&gated, R::PrerequisiteNotMet, "R2_Other adı 0/2"},
      {&special, R::CannotAfford, "5 DKK Nişanı gerekiyor."},
      {&dear, R::CannotAfford, ResearchManager::CannotAffordText},
      {&other, R::Success, ""},
  };
  for (const Case& step : free) {
    SCOPED_TRACE(step.research ? step.research->id : "none");
    EXPECT_EQ(research.CanResearch(step.research), step.result);
    if (step.research != &unlisted) {
      EXPECT_EQ(research.BlockReason(step.research), step.reason);
    }
  }

  ASSERT_TRUE(research.TryStartResearch(&busy));
  EXPECT_EQ(research.CanResearch(&busy), R::AlreadyResearching);
  EXPECT_EQ(research.BlockReason(&busy), ResearchManager::RunningText);
  // Busy and Other get the same result code, so only the text tells the player whether this
  // research is running or another one holds the lane.
  EXPECT_EQ(research.CanResearch(&other), R::AlreadyResearching);
  EXPECT_EQ(research.BlockReason(&other), ResearchManager::LaneFullText);
  EXPECT_FALSE(research.TryStartResearch(&other));

  // Availability is a callback, set here after the first job has started, and the next start
  // attempt already sees the second lane. Other, refused a moment ago, now lands in slot 1.
  research.SetSecondLaneAvailable([] { return true; });
  ASSERT_TRUE(research.TryStartResearch(&other));
  EXPECT_EQ(research.Jobs()[1].Research, &other);
  // Shows the order of the checks. Gated also lacks its prerequisite, yet the full lanes are
  // reported first; Maxed still reports its top level, which therefore comes before the lanes.
  EXPECT_EQ(research.BlockReason(&gated), ResearchManager::BothLanesFullText);
  EXPECT_EQ(research.CanResearch(&gated), R::AlreadyResearching);
  EXPECT_EQ(research.BlockReason(&maxed), ResearchManager::MaxLevelText);
}

// The table covers both rules. A saving of 5% is cut to 3%, so 1,000 costs 970. Fractions go up:
// 999 less 1% is 989.01 and costs 990, and 1 less 3% is 0.97 and still costs 1, so a cost cannot
// be rounded away to nothing.
TEST_F(ResearchManagerTest, QuotesRoundUpAfterASavingOfAtMostThreePercent) {
  struct Case {
    float saving;
    double amount;
    double quoted;
  };
  const Case cases[] = {{0.0f, 1000, 1000}, {0.03f, 1000, 970}, {0.03f, 1, 1}, {0.05f, 1000, 970}, {0.01f, 999, 990}};
  for (const Case& step : cases) {
    // The previous step's saving has to go first, otherwise the shares would add up and later rows
    // would test the cap instead of their own value.
    production.ModifierService().RemoveBySource("test:saving");
    if (step.saving > 0) Saving(step.saving);
    // The zero line for Water checks that the quote keeps one entry per input line, in the same
    // order.
    const std::vector<Core::ResourceAmount> basis{{data.Metal(), step.amount}, {data.Water(), 0}};
    const std::vector<Core::ResourceAmount> quoted = research.QuotedCost(basis);
    ASSERT_EQ(quoted.size(), 2u);
    EXPECT_EQ(quoted[0].resource, data.Metal());
    EXPECT_EQ(quoted[0].amount, step.quoted) << step.saving << " of " << step.amount;
    EXPECT_EQ(quoted[1].resource, data.Water());
  }
}

// Large costs are quoted exactly: the quote is the whole amount at or above (1 - saving) of the
// line, as an integer sum works it out.
TEST_F(ResearchManagerTest, QuotesOfLargeAmountsChargeTheWholeSaving) {
  const int64_t amounts[] = {1,
                             2,
                             99,
                             100,
                             101,
                             999,
                             1'001,
                             33'333,
                             1'000'000,
                             1'000'000'001,
                             1'234'567'899,
                             2'147'483'547,
                             2'147'483'600,
                             2'147'483'647,
                             2'147'483'648};
  for (const int32_t percent : {1, 2, 3}) {
    production.ModifierService().RemoveBySource("test:saving");
    // The modifier stores 1.03f, which is really about 1.02999997. On 2,147,483,647 that error
    // comes to some 61 units, so a quote taken straight from the float would miss the expected
    // amount.
    Saving(static_cast<float>(percent) / 100.0f);
    for (const int64_t amount : amounts) {
      const std::vector<Core::ResourceAmount> basis{{data.Metal(), static_cast<double>(amount)}};
      // Adding 99 before the integer division rounds up. For 33,333 at 3%: 33,333 x 97 =
      // 3,233,301, plus 99 is 3,233,400, divided by 100 gives 32,334, the whole number above
      // 32,333.01.
      const int64_t exact = (amount * (100 - percent) + 99) / 100;
      EXPECT_EQ(research.QuotedCost(basis)[0].amount, static_cast<double>(exact)) << percent << "% of " << amount;
    }
  }
}

TEST_F(ResearchManagerTest, StartPaysTheQuoteOnceAndCommitsByTheCentreLevelItNeeds) {
  ResearchDefinition& mining = Add("R2_MetalProduction", 3);
  mining.requiredResearchCenterLevel = 4;
  // The level asks for 7, the research for 4, and the centre stands at 10. The commitment must
  // follow the higher requirement, 7, and not the centre's actual level.
  mining.levels[0].requiredResearchCenterLevel = 7;
  Saving(0.03f);
  int32_t changes = 0;
  research.ResearchChanged().Subscribe([&] { ++changes; });
  ASSERT_TRUE(research.TryStartResearch(&mining));
  EXPECT_DOUBLE_EQ(inventory.Get(data.Metal()), 50'000 - 970);
  const ResearchJob& job = research.Jobs()[0];
  EXPECT_EQ(job.TargetLevel, 1);
  EXPECT_EQ(job.Countdown.StartTimestamp(), Now);
  EXPECT_EQ(job.Countdown.EndTimestamp(), Now + 60);
  EXPECT_DOUBLE_EQ(job.Commitment, EnergyCommitmentTables::ForResearch(7));
  // The id is made of the research id, the target level and the start timestamp. Event keys have
  // the same parts without the "research:" prefix.
  EXPECT_EQ(job.Id(), "research:R2_MetalProduction:1:1700000000");
  EXPECT_EQ(changes, 1);
  std::vector<EnergyConsumer> consumers;
  // The energy side sees one consumer for one running job, and the committed total equals the
  // commitment fixed on that job at its start.
  research.EnergyJobs(consumers);
  ASSERT_EQ(consumers.size(), 1u);
  EXPECT_EQ(consumers[0].Id(), "research");
  EXPECT_DOUBLE_EQ(research.CommittedEnergy(), job.Commitment);
}

// Nothing is spent unless both the resources and the special currency are paid.
TEST_F(ResearchManagerTest, SpecialCostAndResourcesArePaidTogetherOrNotAtAll) {
  ResearchDefinition& insignia = Add("R2_EventScore", 2);
  insignia.levels[0].specialCurrency = "DKK Nişanı";
  insignia.levels[0].specialCost = 5;
  int64_t balance = 5;
  bool spendAccepts = false;
  // Without the committee runtime's hook every currency reads 0.
  EXPECT_EQ(research.SpecialBalance("DKK Nişanı"), 0);
  research.SetSpecialBalance([&](const std::string& currency) { return currency == "DKK Nişanı" ? balance : 0; });
  EXPECT_EQ(research.SpecialBalance("DKK Nişanı"), 5);
  EXPECT_EQ(research.SpecialBalance("Other"), 0);
  // Without a spend hook a special cost never starts locally.
  EXPECT_FALSE(research.TryStartResearch(&insignia));
  EXPECT_DOUBLE_EQ(inventory.Get(data.Metal()), 50'000);

  // The first attempt with this hook is refused by the spend itself, although the balance of 5
  // covers the cost. The Metal must still be untouched then, so a refused special payment may not
  // leave the resources paid.
  research.SetSpecialSpend([&](const std::string&, int64_t amount) {
    if (!spendAccepts) return false;
    balance -= amount;
    return true;
  });
  EXPECT_FALSE(research.TryStartResearch(&insignia));
  EXPECT_DOUBLE_EQ(inventory.Get(data.Metal()), 50'000);
  EXPECT_FALSE(research.IsResearching());

  spendAccepts = true;
  ASSERT_TRUE(research.TryStartResearch(&insignia));
  // With no saving active the Metal falls by the full 1,000 and the currency by exactly 5, each
  // taken once.
  EXPECT_EQ(balance, 0);
  EXPECT_DOUBLE_EQ(inventory.Get(data.Metal()), 49'000);
}

// A stall moves the end by the stalled time, gets no progress, and flips the changed event once
// each way.
TEST_F(ResearchManagerTest, UncoveredJobStallsAndEndsLater) {
  ResearchDefinition& mining = Add("R2_MetalProduction", 3);
  double granted = 0;
  // The callback reads granted by reference, so setting the variable later changes what the next
  // settlement receives.
  research.AttachEnergy([&] { return Granting(granted); });
  ASSERT_TRUE(research.TryStartResearch(&mining));
  std::vector<std::pair<int64_t, int64_t>> progress;
  int32_t changes = 0;
  research.WorkProgressed().Subscribe([&](const std::string& key, int64_t from, int64_t to) {
    EXPECT_EQ(key, "R2_MetalProduction:1:1700000000");
    progress.emplace_back(from, to);
  });
  // Subscribed after the start, so the change raised by TryStartResearch is not counted and the
  // totals below come from stalls alone.
  research.ResearchChanged().Subscribe([&] { ++changes; });

  // Two settlements of 5 s without energy move the end from 60 to 70 s after the start. The event
  // is raised once, because the second settlement finds the job already stalled.
  for (int i = 0; i < 2; ++i) {
    clock.Advance(5);
    research.SettleUpTo(clock.Clock().Now());
  }
  EXPECT_TRUE(research.EnergyStalled());
  EXPECT_EQ(research.ActiveCountdown().EndTimestamp(), Now + 70);
  EXPECT_TRUE(progress.empty());
  EXPECT_EQ(changes, 1);

  granted = 1e6;
  clock.Advance(20);
  research.SettleUpTo(clock.Clock().Now());
  clock.Advance(20);
  research.SettleUpTo(clock.Clock().Now());
  EXPECT_FALSE(research.EnergyStalled());
  EXPECT_EQ(changes, 2);
  // Each settlement reports only the stretch since the one before, so the intervals join without
  // gap or overlap. The first begins at 10 s, as the stalled time before it counts for nothing.
  EXPECT_EQ(progress, (std::vector<std::pair<int64_t, int64_t>>{{Now + 10, Now + 30}, {Now + 30, Now + 50}}));
  EXPECT_EQ(research.ActiveCountdown().EndTimestamp(), Now + 70);

  // While the server owns the economy nothing settles or completes.
  research.SetRemoteAuthority([] { return true; });
  clock.Advance(100);
  research.SettleUpTo(clock.Clock().Now());
  EXPECT_FALSE(research.CompleteFinished());
  EXPECT_TRUE(research.IsResearching());
  research.SetRemoteAuthority(nullptr);
  EXPECT_TRUE(research.CompleteFinished());
}

TEST_F(ResearchManagerTest, SpeedUpsNeedTheRunningKeyAndMayFinishTheJob) {
  ResearchDefinition& mining = Add("R2_MetalProduction", 3);
  ASSERT_TRUE(research.TryStartResearch(&mining));
  struct Case {
    std::string id;
    int32_t target;
    int64_t start;
    int64_t seconds;
    bool accepted;
    int64_t end;
  };
  // Each of the first three rows gets one part of the key wrong (start, target, id) and the fourth
  // asks for zero seconds; none of them may move the end. Only the last row matches, taking 10 s
  // off the 60.
  const Case cases[] = {
      {"R2_MetalProduction", 1, Now - 1, 10, false, Now + 60},
      {"R2_MetalProduction", 2, Now, 10, false, Now + 60},
      {"R2_Other", 1, Now, 10, false, Now + 60},
      {"R2_MetalProduction", 1, Now, 0, false, Now + 60},
      {"R2_MetalProduction", 1, Now, 10, true, Now + 50},
  };
  for (const Case& step : cases) {
    EXPECT_EQ(research.TrySpeedUp(step.id, step.target, step.start, step.seconds), step.accepted)
        << step.id << " " << step.target << " " << step.start << " " << step.seconds;
    EXPECT_EQ(research.ActiveCountdown().EndTimestamp(), step.end);
  }
  std::vector<std::string> completed;
  research.ResearchCompleted().Subscribe([&](const std::string& key, int64_t) { completed.push_back(key); });
  // A speed-up far longer than the 50 s left finishes the job within the same call: the lane is
  // free, the level counted, the event raised and the bonus published without a call to
  // CompleteFinished.
  EXPECT_TRUE(research.TrySpeedUp("R2_MetalProduction", 1, Now, std::numeric_limits<int64_t>::max()));
  EXPECT_FALSE(research.IsResearching());
  EXPECT_EQ(research.GetLevel(&mining), 1);
  EXPECT_EQ(completed, std::vector<std::string>{"R2_MetalProduction:1:1700000000"});
  EXPECT_NEAR(Published("R2_MetalProduction"), 0.1f, 1e-5);

  // A stalled job cannot be sped up.
  research.AttachEnergy([] { return Granting(0); });
  // The clock has not moved, so the new job also starts at Now. The refused call below therefore
  // names the right id, target and start, which leaves the stall as the reason.
  ASSERT_TRUE(research.TryStartResearch(&mining));
  clock.Advance(5);
  research.SettleUpTo(clock.Clock().Now());
  ASSERT_TRUE(research.EnergyStalled());
  EXPECT_FALSE(research.TrySpeedUp("R2_MetalProduction", 2, Now, 10));
}

TEST_F(ResearchManagerTest, DueLanesCompleteInSlotOrderWithOneChange) {
  ResearchDefinition& first = Add("R2_First", 3);
  first.levels[0].durationSeconds = 90;
  ResearchDefinition& second = Add("R2_Second", 3);
  research.SetSecondLaneAvailable([] { return true; });
  ASSERT_TRUE(research.TryStartResearch(&first));
  ASSERT_TRUE(research.TryStartResearch(&second));
  // FirstJob picks the running job that ends soonest, not the lowest slot: the second lane ends at
  // 60 s, the first at 90 s.
  EXPECT_EQ(research.FirstJob(), &research.Jobs()[1]);
  std::vector<std::string> events;
  research.ResearchCompleted().Subscribe(
      [&](const std::string& key, int64_t end) { events.push_back(key + "@" + std::to_string(end - Now)); });
  research.ResearchChanged().Subscribe([&] { events.push_back("changed"); });
  clock.Advance(200);
  EXPECT_TRUE(research.CompleteFinished());
  // Slot order wins over end order, so the job ending at 90 s is reported before the one ending at
  // 60 s. Each event carries the job's own end and not the time of the call, 200 s. The single
  // change comes last, when both levels are in.
  EXPECT_EQ(events, (std::vector<std::string>{"R2_First:1:1700000000@90", "R2_Second:1:1700000000@60", "changed"}));
  EXPECT_FALSE(research.CompleteFinished());
}

TEST_F(ResearchManagerTest, RescaleStretchesWhatRemains) {
  ResearchDefinition& mining = Add("R2_MetalProduction", 3);
  ASSERT_TRUE(research.TryStartResearch(&mining));
  int32_t changes = 0;
  research.ResearchChanged().Subscribe([&] { ++changes; });
  // Equal speeds and a previous speed of 0 leave the job alone and raise no event.
  research.RescaleRemainingResearch(Now + 20, 1.0, 1.0);
  research.RescaleRemainingResearch(Now + 20, 0.0, 1.0);
  EXPECT_EQ(changes, 0);
  // At 20 s into the job 40 s remain. 40 x 1.0 / 1.5 = 26.67 is rounded up to 27, so the end moves
  // to 47 s while the start, which is part of the job's key, stays.
  research.RescaleRemainingResearch(Now + 20, 1.0, 1.5);
  EXPECT_EQ(research.ActiveCountdown().EndTimestamp(), Now + 20 + 27);
  EXPECT_EQ(research.ActiveCountdown().StartTimestamp(), Now);
  EXPECT_EQ(changes, 1);
  // By 100 s the job is past its end at 47 s, so nothing remains to rescale and the end stays; the
  // change event is raised all the same.
  research.RescaleRemainingResearch(Now + 100, 1.0, 2.0);
  EXPECT_EQ(research.ActiveCountdown().EndTimestamp(), Now + 47);
  EXPECT_EQ(changes, 2);
}

// The speeds are single precision and the product is taken before the division, in single
// precision too, as the server works it out: 1.1 x 1,000 s at speed 1 leaves 1,100 s, where
// double precision would give 1,101.
TEST_F(ResearchManagerTest, RescaleWorksInTheSpeedsOwnPrecision) {
  ResearchDefinition& mining = Add("R2_MetalProduction", 3);
  mining.levels[0].durationSeconds = 1'000'000;
  struct Case {
    float previous;
    float next;
    int64_t remaining;
    int64_t rescaled;
  };
  // Most rows divide out to whole seconds, where the slightest excess would add one: 3,600 x 1.1 /
  // 1.25 is 3,168. The row with 100 s at 1.5 gives 66.67 and checks that a true fraction still
  // rounds up, to 67.
  const Case cases[] = {{1.1f, 1.0f, 1'000, 1'100},   {1.1f, 1.25f, 3'600, 3'168},   {1.0f, 1.05f, 604'800, 576'000},
                        {1.2f, 1.0f, 1'000, 1'200},   {1.1f, 1.35f, 86'400, 70'400}, {1.0f, 1.5f, 100, 67},
                        {1.25f, 1.0f, 36'000, 45'000}};
  ASSERT_TRUE(research.TryStartResearch(&mining));
  const int64_t start = research.ActiveCountdown().StartTimestamp();
  for (const Case& step : cases) {
    const int64_t at = start + 10;
    // Clearing the state first keeps the end rescaled by the previous row out of this one. The job
    // is then loaded with exactly the remaining time the row asks for, counted from the moment of
    // the rescale.
    research.LoadFromSnapshot(nullptr, Now);
    Core::ResearchSaveData save;
    save.ActiveResearchId = mining.id;
    save.ActiveTargetLevel = 1;
    save.ActiveStartTimestamp = start;
    save.ActiveEndTimestamp = at + step.remaining;
    research.LoadFromSnapshot(&save, Now);
    research.RescaleRemainingResearch(at, step.previous, step.next);
    EXPECT_EQ(research.ActiveCountdown().EndTimestamp() - at, step.rescaled)
        << step.previous << " to " << step.next << " over " << step.remaining;
    EXPECT_EQ(research.ActiveCountdown().StartTimestamp(), start);
  }
}

TEST_F(ResearchManagerTest, RequirementTextsListCentreBuildingGatesAndPrerequisites) {
  ResearchDefinition& a = Add("R2_A", 5);
  ResearchDefinition& b = Add("R2_B", 5);
  b.displayName.clear();
  ResearchDefinition& target = Add("R2_Target", 3);
  target.requiredResearchCenterLevel = 5;
  // Level 2 sits at index 1. Its 12 is higher than the 5 of the research as a whole, so the text
  // shows 10/12 and the requirement is unmet.
  target.levels[1].requiredResearchCenterLevel = 12;
  target.requiredBuildingId = "MetalMine";
  target.requiredBuildingLevel = 21;
  // The first group needs one of its two entries, and A at level 2 is enough. The second holds a
  // single missing definition, which must show up as unmet instead of vanishing.
  target.gateGroups = {{1, {{&a, 2}, {&b, 3}}}, {1, {{nullptr, 1}}}};
  target.prerequisites = {{&a, 1}, {nullptr, 4}};
  buildings.Create(mineKind, {4, 4}, 21, ConstructionState::Idle);
  Store({{"R2_A", 2}});

  std::vector<std::string> texts;
  std::vector<bool> met;
  for (const ResearchManager::Requirement& requirement : research.Requirements(&target, 2)) {
    texts.push_back(requirement.Text);
    met.push_back(requirement.Met);
  }
  // The order is centre, building, gate groups, prerequisites. B has no display name and appears
  // by its id, and the group of one has no "En az" prefix. The null prerequisite gets no line,
  // unlike the null inside a gate group.
  EXPECT_EQ(texts, (std::vector<std::string>{"Araştırma Merkezi 10/12", "MetalMine 21/21",
                                             "En az 1: R2_A adı 2/2 / R2_B 0/3", "Eksik tanım 0/1", "R2_A adı 2/1"}));
  EXPECT_EQ(met, (std::vector<bool>{false, true, true, false, true}));
}

TEST_F(ResearchManagerTest, SnapshotRoundTripsThroughTheSaveText) {
  ResearchDefinition& first = Add("R2_First", 3);
  ResearchDefinition& second = Add("R2_Second", 3);
  research.SetSecondLaneAvailable([] { return true; });
  // Starting from level 1 makes the first job aim at level 2, so the round trip covers finished
  // levels and running jobs at once.
  Store({{"R2_First", 1}});
  ASSERT_TRUE(research.TryStartResearch(&first));
  ASSERT_TRUE(research.TryStartResearch(&second));

  const std::string text = Engine::Json::ToJsonText(research.ToSnapshot(), Engine::Json::Profile::Save);
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  ASSERT_TRUE(parsed.ok);
  Core::ResearchSaveData read;
  ASSERT_TRUE(Engine::Json::FromJson(parsed.Value, read));
  ASSERT_TRUE(read.SecondaryResearch);
  EXPECT_EQ(read.ActiveResearchId, "R2_First");
  EXPECT_EQ(read.ActiveTargetLevel, 2);
  EXPECT_EQ(read.SecondaryResearch->ActiveResearchId, "R2_Second");

  ResearchManager loaded(&data.Database(), &clock.Clock(), &inventory, &production, &buildings);
  // The new manager has no second-lane callback, yet it takes over both jobs: loading a running
  // job does not depend on the lane being open to new ones.
  loaded.LoadFromSnapshot(&read, Now);
  EXPECT_EQ(loaded.GetLevel(&first), 1);
  // Equal ids mean that research, target level and start timestamp all survived the text.
  EXPECT_EQ(loaded.Jobs()[0].Id(), research.Jobs()[0].Id());
  EXPECT_EQ(loaded.Jobs()[1].Id(), research.Jobs()[1].Id());
  EXPECT_DOUBLE_EQ(loaded.Jobs()[1].Commitment, research.Jobs()[1].Commitment);

  // A free second lane is left out of the text.
  loaded.LoadFromSnapshot(nullptr, std::nullopt);
  EXPECT_FALSE(loaded.IsResearching());
  const std::string empty = Engine::Json::ToJsonText(loaded.ToSnapshot(), Engine::Json::Profile::Save);
  EXPECT_EQ(empty.find("SecondaryResearch"), std::string::npos);
  EXPECT_EQ(empty.find("ActiveResearchId"), std::string::npos);
}

// Damaged saves never throw: unknown ids are dropped with a warning, levels are clamped, bad
// commitments recomputed, a doubled job kept once and an end before its start completes next.
TEST_F(ResearchManagerTest, DamagedSnapshotsLoadSafely) {
  ResearchDefinition& mining = Add("R2_MetalProduction", 5);
  mining.requiredResearchCenterLevel = 3;
  Add("R2_Other", 5);
  Core::ResearchSaveData save;
  save.CompletedLevels = {{"R2_MetalProduction", 2'000'000'000}, {"R2_Gone", 3}, {"R2_Other", -4}};
  save.ActiveResearchId = "R2_Other";
  save.ActiveTargetLevel = 1;
  save.ActiveStartTimestamp = Now;
  // The end lies 500 s before the start, so the job is due as soon as it is loaded;
  // CompleteFinished below succeeds without the clock being moved.
  save.ActiveEndTimestamp = Now - 500;
  save.ActiveEnergyCommitment = std::numeric_limits<double>::quiet_NaN();
  save.SecondaryResearch.emplace();
  // The second lane names the same research as the first. Only the first copy is kept, so the
  // level cannot be counted twice.
  save.SecondaryResearch->ActiveResearchId = "R2_Other";
  save.SecondaryResearch->ActiveEnergyCommitment = -3;

  Engine::LogCapture capture;
  research.LoadFromSnapshot(&save, Now);
  std::vector<std::string> warnings;
  for (const Engine::LogEntry& entry : capture.Entries())
    if (entry.level == Engine::LogLevel::Warning) warnings.push_back(entry.message);
  EXPECT_EQ(research.GetLevel(&mining), 5);
  EXPECT_EQ(research.CompletedLevels().count("R2_Gone"), 0u);
  // An id the database knows stays in the map with its negative level raised to 0, while the
  // unknown id is dropped altogether.
  EXPECT_EQ(research.CompletedLevels().at("R2_Other"), 0);
  EXPECT_NE(
      std::find(warnings.begin(), warnings.end(), "[ResearchManager] Save holds unknown research 'R2_Gone'. Skipped."),
      warnings.end());
  EXPECT_EQ(warnings.size(), 3u);
  EXPECT_TRUE(research.Jobs()[0].Active());
  EXPECT_FALSE(research.Jobs()[1].Active());
  // NaN is replaced by the commitment for centre level 1, since R2_Other asks for no more. The 3
  // set above belongs to the other research.
  EXPECT_DOUBLE_EQ(research.Jobs()[0].Commitment, EnergyCommitmentTables::ForResearch(1));
  EXPECT_TRUE(research.CompleteFinished());
  EXPECT_EQ(research.CompletedLevels().at("R2_Other"), 1);

  Core::ResearchSaveData unknownLane;
  unknownLane.ActiveResearchId = "R2_Gone";
  Engine::LogCapture second;
  research.LoadFromSnapshot(&unknownLane, Now);
  // With no finished levels in this save the dropped job is the only thing logged, and its lane is
  // left free.
  ASSERT_EQ(second.Entries().size(), 1u);
  EXPECT_EQ(second.Entries()[0].message,
            "[ResearchManager] Active research 'R2_Gone' is unknown. The job was dropped; its cost is not refunded.");
  EXPECT_FALSE(research.IsResearching());
}

}  // namespace
}  // namespace QuarnHalvane::Economy
