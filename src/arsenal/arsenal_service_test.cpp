/*
 * Checks the recipe tables first and then the service, set in an ArsenalColony that supplies game
 * data, inventory, clock and a power switch. Time passes by handing SettleUpTo offsets from
 * ArsenalStart. The fixture collects the Crafted events, so a test can tell how often a craft
 * finished and at what time. Several tests that loop over cases build a new colony for each, so
 * that one case leaves nothing behind for the next. Refusals are mostly checked by comparing the
 * state before and after the call.
 */
#include "arsenal/arsenal_service.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "arsenal/arsenal_recipes.h"
#include "arsenal/arsenal_test_support.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Arsenal {
namespace {

using Core::EquipmentItem;
using Core::EquipmentRarity;
using Core::EquipmentSetFamily;
using Core::EquipmentSlot;
using Set = EquipmentSetFamily;
using Slot = EquipmentSlot;
using Rarity = EquipmentRarity;

// Blue has no feedstock, and Purple and Orange each consume the rarity below. Rarity 3 lies
// outside the tables and answers -1, which SecondsFor passes on and TryStartCraft reports as
// DurationNotAuthored.
TEST(ArsenalRecipesTest, TablesByRarity) {
  EXPECT_EQ(ArsenalRecipes::FeedstockFor(Rarity::Blue), std::nullopt);
  EXPECT_EQ(ArsenalRecipes::FeedstockFor(Rarity::Purple), Rarity::Blue);
  EXPECT_EQ(ArsenalRecipes::FeedstockFor(Rarity::Orange), Rarity::Purple);
  EXPECT_EQ(ArsenalRecipes::CraftSeconds(Rarity::Blue), 10'800);
  EXPECT_EQ(ArsenalRecipes::CraftSeconds(Rarity::Orange), 172'800);
  EXPECT_EQ(ArsenalRecipes::CraftSeconds(static_cast<Rarity>(3)), -1);
  EXPECT_TRUE(ArsenalRecipes::NeedsConfirmation(Rarity::Orange));
  EXPECT_FALSE(ArsenalRecipes::NeedsConfirmation(Rarity::Purple));

  // Of the 1,000 XP invested, 70 percent come back, which is 700; with the Purple base of 300 the
  // sum happens to equal the investment.
  EquipmentItem purple{"p", Set::IronFortress, Slot::Boots, Rarity::Purple, 5, 1'000, false, std::nullopt};
  EXPECT_DOUBLE_EQ(ArsenalRecipes::DismantleReturn(&purple), 1'000);
  // A negative investment counts as 0 and leaves the base of 300 alone. Taken as it is, it would
  // give 265.
  purple.InvestedXp = -50;
  EXPECT_DOUBLE_EQ(ArsenalRecipes::DismantleReturn(&purple), 300);
  purple.Rarity = static_cast<Rarity>(7);
  EXPECT_EQ(ArsenalRecipes::DismantleReturn(&purple), 0);
  EXPECT_EQ(ArsenalRecipes::DismantleReturn(nullptr), 0);

  struct Step {
    int32_t from;
    double xp;
    int64_t credits;
  };
  // The priced steps start from levels 1 to 39. Levels 0 and 40 lie just outside and cost nothing,
  // so TryUpgrade has to check the cap before it asks for a price. In these rows the Credits are
  // 50 times the XP, as with 175 and 8,750.
  for (const Step& step : {Step{0, 0, 0}, Step{1, 25, 1'250}, Step{13, 175, 8'750}, Step{30, 1'300, 65'000},
                           Step{39, 4'000, 200'000}, Step{40, 0, 0}}) {
    EXPECT_EQ(ArsenalRecipes::UpgradeXp(step.from), step.xp) << step.from;
    EXPECT_EQ(ArsenalRecipes::UpgradeCredits(step.from), step.credits) << step.from;
  }
}

TEST(ArsenalRecipesTest, CraftCostListsTheResourcesTheDataDefinesInOrder) {
  ArsenalGameData withCredits;
  const std::vector<Core::ResourceAmount> purple = ArsenalRecipes::CraftCost(&withCredits.Database(), Rarity::Purple);
  ASSERT_EQ(purple.size(), 4u);
  const std::pair<const char*, double> expected[] = {
      {"Metal", 40'000}, {"Ionex", 20'000}, {"EnergyCrystal", 2'500}, {"Credits", 25'000}};
  // Compares by position, since the order of the resources is part of what is tested. The size
  // assertion before it keeps the index within `expected`.
  for (std::size_t i = 0; i < purple.size(); ++i) {
    EXPECT_EQ(purple[i].resource->id, expected[i].first);
    EXPECT_EQ(purple[i].amount, expected[i].second);
  }
  // The shipped data has no Credits: the craft costs the other three.
  ArsenalGameData withoutCredits(false);
  EXPECT_EQ(ArsenalRecipes::CraftCost(&withoutCredits.Database(), Rarity::Orange).size(), 3u);
  // A null database and a rarity without a recipe both give an empty list instead of an exception.
  EXPECT_TRUE(ArsenalRecipes::CraftCost(nullptr, Rarity::Blue).empty());
  EXPECT_TRUE(ArsenalRecipes::CraftCost(&withCredits.Database(), static_cast<Rarity>(-1)).empty());
}

// Gives each test one colony whose arsenal is open, and a log capture for the warnings LoadFrom
// writes. The colony starts without funds, so tests that pay for something call Fund first.
class ArsenalServiceTest : public ::testing::Test {
 protected:
  ArsenalServiceTest() {
    // Copies the piece, because the event hands out a reference to a local of SettleUpTo that is
    // gone once the settle returns.
    colony.arsenal.Crafted().Subscribe([this](const EquipmentItem& piece, int64_t at) {
      crafted.push_back({piece, at});
    });
  }

  ArsenalService& arsenal = colony.arsenal;
  ArsenalColony colony;
  std::vector<std::pair<EquipmentItem, int64_t>> crafted;
  Engine::LogCapture log;
};

TEST_F(ArsenalServiceTest, ConstructionNamesTheMissingCollaborator) {
  // Returns the exception's text. The parameter is generic because each lambda passed below has
  // its own type.
  const auto nameOf = [](auto build) {
    try {
      build();
    } catch (const Engine::ArgumentNullError& error) {
      return std::string(error.what());
    }
    // Contains none of the four parameter names, so a constructor that does not throw fails the
    // search.
    return std::string("nothing thrown");
  };
  auto& c = colony;
  Core::GameDatabase* database = &c.data.Database();
  Core::GameClock* clock = &c.clock.Clock();
  // One argument is null at a time, so the name found belongs to the check under test.
  EXPECT_NE(nameOf([&] { ArsenalService(nullptr, &c.manager, &c.inventory, clock); }).find("database"),
            std::string::npos);
  EXPECT_NE(nameOf([&] { ArsenalService(database, nullptr, &c.inventory, clock); }).find("buildings"),
            std::string::npos);
  EXPECT_NE(nameOf([&] { ArsenalService(database, &c.manager, nullptr, clock); }).find("inventory"), std::string::npos);
  EXPECT_NE(nameOf([&] { ArsenalService(database, &c.manager, &c.inventory, nullptr); }).find("clock"),
            std::string::npos);
}

// VIP 3 leaves Purple at its 43,200 s. VIP 4 fits p = 5: 1,080,000 / 105 is 10,285.7, rounded up
// to 10,286. VIP 12 and 30 both fit p = 15, so a level far above 12 gains nothing more.
TEST_F(ArsenalServiceTest, SecondsForFollowsTheVipCraftBonusInWholeSeconds) {
  struct Case {
    int32_t vip;
    Rarity rarity;
    int64_t seconds;
  };
  // ceil(100 × base / (100 + p)).
  for (const Case& c :
       {Case{0, Rarity::Blue, 10'800}, Case{3, Rarity::Purple, 43'200}, Case{4, Rarity::Blue, 10'286},
        Case{8, Rarity::Purple, 39'273}, Case{12, Rarity::Orange, 150'261}, Case{30, Rarity::Orange, 150'261}}) {
    // The hook stays with the service after this round of the loop, so it captures a copy of the
    // number and not the case.
    arsenal.SetVipLevel([v = c.vip] { return v; });
    EXPECT_EQ(arsenal.SecondsFor(Core::ArsenalWork::Craft, c.rarity), c.seconds) << c.vip;
  }
  EXPECT_EQ(arsenal.SecondsFor(Core::ArsenalWork::Dismantle, Rarity::Blue), -1);
  EXPECT_EQ(arsenal.SecondsFor(Core::ArsenalWork::Craft, static_cast<Rarity>(3)), -1);
}

// Centre 9 with no arsenal fails both conditions and shows which one is named. Centre 0 with
// arsenal 3 shows that a high arsenal does not make up for a low centre.
TEST(ArsenalOpenTest, TheArsenalOpensWithOreProcessingAndCommandCentreTen) {
  struct Case {
    int32_t centre;
    int32_t arsenal;
    ArsenalResult result;
  };
  // A missing arsenal is named before a low Command Centre, for crafts, upgrades and quotes alike.
  for (const Case& c : {Case{9, 0, ArsenalResult::ArsenalMissing}, Case{10, 0, ArsenalResult::ArsenalMissing},
                        Case{9, 1, ArsenalResult::CommandCentreTooLow}, Case{0, 3, ArsenalResult::CommandCentreTooLow},
                        Case{10, 1, ArsenalResult::Success}}) {
    SCOPED_TRACE(testing::Message() << "centre " << c.centre << ", arsenal " << c.arsenal);
    // The colony gets funds, a blueprint and a piece, so that being closed is the reason left for
    // a refusal.
    ArsenalColony colony(c.centre, c.arsenal);
    colony.Fund();
    colony.arsenal.AddBlueprints(Set::StormVanguard, Rarity::Blue, 1);
    colony.Piece("a", Rarity::Blue);
    EXPECT_EQ(colony.arsenal.CheckOpen(), c.result);
    const std::vector<std::string> ids{"a"};
    EXPECT_EQ(colony.arsenal.QuoteDismantle(ids).Verdict, c.result);
    // The open colony stops here, since its actions would succeed and change what the lines below
    // expect untouched.
    if (c.result == ArsenalResult::Success) continue;
    EXPECT_EQ(colony.arsenal.TryStartCraft(Set::StormVanguard, Slot::Helmet, Rarity::Blue), c.result);
    EXPECT_EQ(colony.arsenal.TryUpgrade("a"), c.result);
    EXPECT_EQ(colony.arsenal.TryDismantle(ids, true), c.result);
    EXPECT_FALSE(colony.arsenal.IsCrafting());
    EXPECT_EQ(colony.arsenal.Items().size(), 1u);
  }
}

TEST_F(ArsenalServiceTest, ARefusedCraftSpendsNothing) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the arranging lambdas capture nothing and get their
    // colony as an argument.
    void (*arrange)(ArsenalColony&);
    Rarity rarity;
    ArsenalResult result;
  };
  const auto threeBlueHelmets = [](ArsenalColony& c) {
    c.arsenal.AddBlueprints(Set::StormVanguard, Rarity::Purple, 1);
    for (const char* id : {"b1", "b2", "b3"}) c.Piece(id, Rarity::Blue);
  };
  // Every case asks for a StormVanguard helmet, so the two IronFortress blueprints in the first
  // one do not count.
  const Case cases[] = {
      {"no blueprint", [](ArsenalColony& c) { c.arsenal.AddBlueprints(Set::IronFortress, Rarity::Blue, 2); },
       Rarity::Blue, ArsenalResult::NoBlueprint},
      {"a locked third feedstock",
       [](ArsenalColony& c) {
         // With the blueprint in hand the feedstock decides: b1 and b2 are free, the third match
         // is locked, and three are needed.
         c.arsenal.AddBlueprints(Set::StormVanguard, Rarity::Purple, 1);
         c.Piece("b1", Rarity::Blue);
         c.Piece("b2", Rarity::Blue);
         c.Piece("b3", Rarity::Blue, [](EquipmentItem& p) { p.Locked = true; });
         // Pieces of another slot, set or rarity are no feedstock either.
         c.Piece("boots", Rarity::Blue, [](EquipmentItem& p) { p.Slot = Slot::Boots; });
         c.Piece("iron", Rarity::Blue, [](EquipmentItem& p) { p.Set = Set::IronFortress; });
         c.Piece("purple", Rarity::Purple);
       },
       Rarity::Purple, ArsenalResult::NotEnoughFeedstock},
      {"a worn third feedstock",
       [](ArsenalColony& c) {
         // The worn piece stands in the middle. The search goes on past it and counts b3, but two
         // free pieces are still too few.
         c.arsenal.AddBlueprints(Set::StormVanguard, Rarity::Purple, 1);
         c.Piece("b1", Rarity::Blue);
         c.Piece("b2", Rarity::Blue, [](EquipmentItem& p) { p.EquippedBy = "CAP_B01"; });
         c.Piece("b3", Rarity::Blue);
       },
       Rarity::Purple, ArsenalResult::NotEnoughFeedstock},
      {"too little Credits",
       [](ArsenalColony& c) {
         c.arsenal.AddBlueprints(Set::StormVanguard, Rarity::Blue, 1);
         // Spends the stock down to 9,999 Credits, less than a Blue craft costs, while the other
         // resources stay as funded.
         c.inventory.TrySpend(
             std::vector<Core::ResourceAmount>{{c.data.credits, c.inventory.Get(c.data.credits) - 9'999}});
       },
       Rarity::Blue, ArsenalResult::CannotAfford},
      {"a rarity without a recipe", [](ArsenalColony&) {}, static_cast<Rarity>(5), ArsenalResult::DurationNotAuthored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArsenalColony colony;
    colony.Fund();
    c.arrange(colony);
    // One comparison of records covers the pieces, blueprints, XP and job. The inventory is not
    // part of the record, so Metal is read apart; it shows whether a craft short of Credits took
    // the other resources.
    const Core::ArsenalSaveData before = colony.arsenal.Capture();
    const double metal = colony.inventory.Get(colony.data.Metal());
    EXPECT_EQ(colony.arsenal.TryStartCraft(Set::StormVanguard, Slot::Helmet, c.rarity), c.result);
    EXPECT_EQ(colony.arsenal.Capture(), before);
    EXPECT_EQ(colony.inventory.Get(colony.data.Metal()), metal);
  }
  // The lane holds one craft.
  colony.Fund();
  // Everything a Purple craft needs is at hand, so LaneBusy can come only from the Blue craft that
  // is running.
  threeBlueHelmets(colony);
  colony.arsenal.AddBlueprints(Set::StormVanguard, Rarity::Blue, 1);
  ASSERT_EQ(arsenal.TryStartCraft(Set::StormVanguard, Slot::Helmet, Rarity::Blue), ArsenalResult::Success);
  const Core::ArsenalSaveData busy = arsenal.Capture();
  EXPECT_EQ(arsenal.TryStartCraft(Set::StormVanguard, Slot::Helmet, Rarity::Purple), ArsenalResult::LaneBusy);
  EXPECT_EQ(arsenal.Capture(), busy);
}

TEST_F(ArsenalServiceTest, APurpleCraftTakesItsCostBlueprintAndFirstThreeFeedstockAndFinishesOnce) {
  // Exactly the Credits a Purple craft costs, so the balance of 0 below shows that the whole price
  // was taken.
  colony.Fund(25'000);
  arsenal.AddBlueprints(Set::StormVanguard, Rarity::Purple, 1);
  for (const char* id : {"b1", "b2", "b3", "b4"}) colony.Piece(id, Rarity::Blue);
  ASSERT_EQ(arsenal.TryStartCraft(Set::StormVanguard, Slot::Helmet, Rarity::Purple), ArsenalResult::Success);
  EXPECT_EQ(colony.inventory.Get(colony.data.credits), 0);
  EXPECT_EQ(colony.inventory.Get(colony.data.Metal()), 1e6 - 40'000);
  EXPECT_EQ(arsenal.BlueprintsHeld(Set::StormVanguard, Rarity::Purple), 0);
  // The used-up blueprint stays in the map with a count of 0. BlueprintsHeld cannot show that,
  // since a missing entry reads as 0 too.
  EXPECT_EQ(arsenal.Capture().Blueprints.count("StormVanguard:Purple"), 1u);
  ASSERT_EQ(arsenal.Items().size(), 1u);
  // Feedstock is taken in list order, so b1 to b3 go and the fourth match is left.
  EXPECT_EQ(arsenal.Items()[0].Id, "b4");
  const Core::ArsenalJobSaveData& job = *arsenal.CraftJob();
  EXPECT_EQ(job.StartedAt, ArsenalStart);
  // No VIP hook is set, so the job takes the base duration.
  EXPECT_EQ(job.CompletesAt, ArsenalStart + 43'200);
  EXPECT_EQ(job.EnergyCommitment, 2'000);
  EXPECT_EQ(arsenal.CommittedEnergy(), 2'000);
  const std::vector<Economy::EnergyConsumer> jobs = arsenal.EnergyJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].Id(), ArsenalService::CraftJobId);
  EXPECT_EQ(jobs[0].Cut(), Economy::EnergyCutOrder::ArsenalCraft);
  EXPECT_EQ(jobs[0].Request(), 2'000);
  EXPECT_EQ(jobs[0].StartedAt(), ArsenalStart);

  // One second before the end nothing may finish yet.
  arsenal.SettleUpTo(ArsenalStart + 43'199);
  EXPECT_TRUE(crafted.empty());
  // A listener that settles again on hearing of the piece must not get a second one.
  arsenal.Crafted().Subscribe([this](const EquipmentItem&, int64_t) { arsenal.SettleUpTo(ArsenalStart + 90'000); });
  // Settles 6,800 s after the end. The listener's settle at 90,000 runs inside this call and must
  // find the lane already empty.
  arsenal.SettleUpTo(ArsenalStart + 50'000);
  arsenal.SettleUpTo(ArsenalStart + 60'000);
  ASSERT_EQ(crafted.size(), 1u);
  EXPECT_EQ(crafted[0].second, ArsenalStart + 43'200);
  const EquipmentItem& piece = crafted[0].first;
  EXPECT_EQ(piece.Rarity, Rarity::Purple);
  EXPECT_EQ(piece.Slot, Slot::Helmet);
  EXPECT_EQ(piece.Level, 1);
  ASSERT_TRUE(piece.Id.has_value());
  // Three characters for "eq_" and twelve from the GUID.
  EXPECT_EQ(piece.Id->size(), 15u);
  EXPECT_EQ(piece.Id->rfind("eq_", 0), 0u);
  EXPECT_NE(arsenal.Find(*piece.Id), nullptr);
  EXPECT_FALSE(arsenal.IsCrafting());
  EXPECT_EQ(arsenal.CommittedEnergy(), 0);
  EXPECT_TRUE(arsenal.EnergyJobs().empty());
}

TEST_F(ArsenalServiceTest, AStallSettledEverySecondEndsAsLateAsTheEnergyWasShort) {
  colony.Fund();
  arsenal.AddBlueprints(Set::LastBastion, Rarity::Blue, 1);
  ASSERT_EQ(arsenal.TryStartCraft(Set::LastBastion, Slot::Chest, Rarity::Blue), ArsenalResult::Success);
  int changes = 0;
  arsenal.Changed().Subscribe([&changes] { ++changes; });
  for (int64_t t = 1; t <= 1'000; ++t) {
    // Power is switched before the settle, because the walk judges each second by the grid's state
    // at its end. Seconds 101 to 400 are short, 300 in all.
    colony.Power(t <= 100 || t > 400);
    arsenal.SettleUpTo(ArsenalStart + t);
    EXPECT_EQ(arsenal.CraftStalled(), t > 100 && t <= 400) << t;
  }
  EXPECT_EQ(arsenal.CraftJob()->CompletesAt, ArsenalStart + 10'800 + 300);
  // Changed only when the stall starts and when it ends.
  EXPECT_EQ(changes, 2);
  // The 10,099 s since the last settle are walked as one covered span, so the end stays at 11,100,
  // one second from here.
  arsenal.SettleUpTo(ArsenalStart + 11'099);
  EXPECT_TRUE(crafted.empty());
  arsenal.SettleUpTo(ArsenalStart + 11'100);
  ASSERT_EQ(crafted.size(), 1u);
  EXPECT_EQ(crafted[0].second, ArsenalStart + 11'100);
}

TEST_F(ArsenalServiceTest, ASpanIsJudgedByItsEndSoTheArsenalSettlesBeforeTheGridChanges) {
  // Three colonies run the same 600 s, covered for the first 200: one settled every second, one
  // settled right before the change and at the end, one only at the end.
  struct Run {
    std::vector<int64_t> settles;
  };
  std::vector<int64_t> everySecond;
  for (int64_t t = 1; t <= 600; ++t) everySecond.push_back(t);
  // The second run settles at 200 while still covered and then walks 400 short seconds at once.
  // The third has a single span of 600 s, judged by its uncovered end.
  const Run runs[] = {{everySecond}, {{200, 600}}, {{600}}};
  std::vector<int64_t> ends;
  for (const Run& run : runs) {
    ArsenalColony colony;
    colony.Fund();
    colony.arsenal.AddBlueprints(Set::HuntingSeason, Rarity::Orange, 1);
    colony.arsenal.AddBlueprints(Set::HuntingSeason, Rarity::Blue, 1);
    ASSERT_EQ(colony.arsenal.TryStartCraft(Set::HuntingSeason, Slot::Gloves, Rarity::Blue), ArsenalResult::Success);
    for (const int64_t t : run.settles) {
      colony.Power(t <= 200);
      colony.arsenal.SettleUpTo(ArsenalStart + t);
    }
    ends.push_back(colony.arsenal.CraftJob()->CompletesAt);
  }
  EXPECT_EQ(ends[0], ArsenalStart + 10'800 + 400);
  // Two settles give the same end as six hundred, because one of them falls right before the power
  // changes.
  EXPECT_EQ(ends[1], ends[0]);
  // Settled only after the change, the covered 200 s are counted short too.
  EXPECT_EQ(ends[2], ArsenalStart + 10'800 + 600);
}

TEST_F(ArsenalServiceTest, TheEnergyWalkAloneSlidesTheEndButFinishesNothing) {
  colony.Fund();
  arsenal.AddBlueprints(Set::StormVanguard, Rarity::Blue, 1);
  ASSERT_EQ(arsenal.TryStartCraft(Set::StormVanguard, Slot::Helmet, Rarity::Blue), ArsenalResult::Success);
  int changes = 0;
  arsenal.Changed().Subscribe([&changes] { ++changes; });
  colony.Power(false);
  // Adds the 50 short seconds to the end and raises Changed once, for the start of the stall.
  arsenal.SettleEnergyUpTo(ArsenalStart + 50);
  EXPECT_TRUE(arsenal.CraftStalled());
  EXPECT_EQ(changes, 1);
  // The participant's settle at the same time walks nothing again.
  arsenal.SettleUpTo(ArsenalStart + 50);
  // A second walk over the same span would have given 10,900.
  EXPECT_EQ(arsenal.CraftJob()->CompletesAt, ArsenalStart + 10'850);
  colony.Power(true);
  // The time is far past the end, but this method does not look at CompletesAt. The walk is
  // covered and merely ends the stall; the SettleUpTo below makes the piece.
  arsenal.SettleEnergyUpTo(ArsenalStart + 20'000);
  EXPECT_TRUE(arsenal.IsCrafting());
  EXPECT_TRUE(crafted.empty());
  arsenal.SettleUpTo(ArsenalStart + 20'000);
  EXPECT_EQ(crafted.size(), 1u);
}

TEST_F(ArsenalServiceTest, AnEndThatSlidesPastTheLastSecondStaysThere) {
  Core::ArsenalSaveData record;
  record.Craft = Core::ArsenalJobSaveData{};
  record.Craft->IsActive = true;
  // Has to match the commitment of the record's rarity, or LoadFrom would replace it and write a
  // warning.
  record.Craft->EnergyCommitment = 150;
  record.Craft->StartedAt = ArsenalStart;
  // Ten seconds below the largest value, so adding the 100 uncovered seconds would overflow
  // without saturation.
  record.Craft->CompletesAt = std::numeric_limits<int64_t>::max() - 10;
  arsenal.LoadFrom(&record, ArsenalStart);
  colony.Power(false);
  arsenal.SettleUpTo(ArsenalStart + 100);
  EXPECT_EQ(arsenal.CraftJob()->CompletesAt, std::numeric_limits<int64_t>::max());
  EXPECT_TRUE(crafted.empty());
}

TEST_F(ArsenalServiceTest, WhileTheServerOwnsTheEconomyTheCraftStandsStill) {
  colony.Fund();
  arsenal.AddBlueprints(Set::StormVanguard, Rarity::Blue, 1);
  ASSERT_EQ(arsenal.TryStartCraft(Set::StormVanguard, Slot::Boots, Rarity::Blue), ArsenalResult::Success);
  bool remote = true;
  arsenal.SetRemoteAuthority([&remote] { return remote; });
  // With the power off, an unchanged end shows that the span was not judged at all; a covered
  // craft would look the same.
  colony.Power(false);
  arsenal.SettleUpTo(ArsenalStart + 5'000);
  EXPECT_TRUE(crafted.empty());
  EXPECT_FALSE(arsenal.CraftStalled());
  EXPECT_EQ(arsenal.CraftJob()->CompletesAt, ArsenalStart + 10'800);
  // Back in local hands, the server's time counts as no stall.
  remote = false;
  // Walks just the 10 s since 5,000, where the remote settle left the energy mark. Counted from
  // the start, the end would have slid by 5,010 s.
  arsenal.SettleUpTo(ArsenalStart + 5'010);
  EXPECT_EQ(arsenal.CraftJob()->CompletesAt, ArsenalStart + 10'810);
  EXPECT_TRUE(arsenal.CraftStalled());
  colony.Power(true);
  // The span from 5,010 on is covered, so the stall ends and the job is done at this very second.
  arsenal.SettleUpTo(ArsenalStart + 10'810);
  ASSERT_EQ(crafted.size(), 1u);
  EXPECT_EQ(crafted[0].second, ArsenalStart + 10'810);
}

TEST_F(ArsenalServiceTest, DismantlingPoolsSeventyPercentOfTheInvestmentAndTheBase) {
  colony.Piece("purple", Rarity::Purple, [](EquipmentItem& p) { p.InvestedXp = 1'000; });
  colony.Piece("orange", Rarity::Orange);
  colony.Piece("worn", Rarity::Blue, [](EquipmentItem& p) { p.EquippedBy = "CAP_B01"; });
  colony.Piece("locked", Rarity::Blue, [](EquipmentItem& p) { p.Locked = true; });
  colony.Piece("blue", Rarity::Blue);

  // The piece is named twice but pays its 700 + 300 once; a total of 2,000 would mean it was
  // counted twice.
  const std::vector<std::string> purple{"purple", "purple"};
  const DismantleQuote once = arsenal.QuoteDismantle(purple);
  EXPECT_EQ(once.Items.size(), 1u);
  EXPECT_DOUBLE_EQ(once.TotalXp, 1'000);
  ASSERT_EQ(arsenal.TryDismantle(purple, false), ArsenalResult::Success);
  EXPECT_DOUBLE_EQ(arsenal.EquipmentXp(), 1'000);
  EXPECT_EQ(arsenal.Find("purple"), nullptr);

  struct Case {
    std::vector<std::string> ids;
    ArsenalResult verdict;
    std::size_t listed;
  };
  // The last number is how many pieces were accepted before the first refusal. In the first row
  // blue passes, worn stops the walk and orange is not reached. The final row is accepted and is
  // only quoted here.
  const Case refusals[] = {
      {{"blue", "worn", "orange"}, ArsenalResult::ItemEquipped, 1},
      {{"locked"}, ArsenalResult::ItemLocked, 0},
      {{"blue", "gone"}, ArsenalResult::UnknownItem, 1},
      {{}, ArsenalResult::UnknownItem, 0},
      {{"blue", "orange"}, ArsenalResult::Success, 2},
  };
  for (const Case& c : refusals) {
    const DismantleQuote quote = arsenal.QuoteDismantle(c.ids);
    EXPECT_EQ(quote.Verdict, c.verdict);
    EXPECT_EQ(quote.Items.size(), c.listed);
    if (c.verdict == ArsenalResult::Success) continue;
    // Confirmed, so that a missing confirmation cannot be what refuses the list.
    EXPECT_EQ(arsenal.TryDismantle(c.ids, true), c.verdict);
    EXPECT_EQ(arsenal.Items().size(), 4u);
    EXPECT_DOUBLE_EQ(arsenal.EquipmentXp(), 1'000);
  }

  const std::vector<std::string> withOrange{"blue", "orange"};
  EXPECT_TRUE(arsenal.QuoteDismantle(withOrange).NeedsConfirmation());
  // The list passes the other checks, so the Orange piece alone is what calls for the
  // confirmation.
  EXPECT_EQ(arsenal.TryDismantle(withOrange, false), ArsenalResult::ConfirmationRequired);
  EXPECT_EQ(arsenal.Items().size(), 4u);
  ASSERT_EQ(arsenal.TryDismantle(withOrange, true), ArsenalResult::Success);
  // The pool keeps its earlier 1,000; blue adds 100 and orange 900.
  EXPECT_DOUBLE_EQ(arsenal.EquipmentXp(), 1'000 + 100 + 900);
  EXPECT_EQ(arsenal.Items().size(), 2u);
}

TEST_F(ArsenalServiceTest, UpgradesSpendPooledXpAndCredits) {
  colony.Fund(200'000);
  // Worn and locked on purpose, as neither may bar an upgrade. Level 39 is one step below the
  // Orange cap.
  colony.Piece("orange", Rarity::Orange, [](EquipmentItem& p) {
    p.Level = 39;
    p.EquippedBy = "CAP_B01";
    p.Locked = true;
  });
  colony.Piece("blue", Rarity::Blue, [](EquipmentItem& p) { p.Level = 15; });
  // The service has no setter for the pool, so the test edits a captured record and loads it back.
  Core::ArsenalSaveData pooled = arsenal.Capture();
  // The allowance lets 4,000 less a hair pay for 4,000; the pool does not go below 0.
  pooled.EquipmentXp = 4'000 - 1e-10;
  arsenal.LoadFrom(&pooled);

  // Level 15 is the cap for Blue, so the piece is refused although the pool holds plenty of XP.
  EXPECT_EQ(arsenal.TryUpgrade("blue"), ArsenalResult::AlreadyAtMaxLevel);
  EXPECT_EQ(arsenal.TryUpgrade("none"), ArsenalResult::UnknownItem);
  ASSERT_EQ(arsenal.TryUpgrade("orange"), ArsenalResult::Success);
  const EquipmentItem& orange = *arsenal.Find("orange");
  EXPECT_EQ(orange.Level, 40);
  EXPECT_DOUBLE_EQ(orange.InvestedXp, 4'000);
  EXPECT_EQ(arsenal.EquipmentXp(), 0);
  EXPECT_EQ(colony.inventory.Get(colony.data.credits), 0);
  // Pool and Credits are both used up by now, so this answer also shows that the cap is checked
  // before either.
  EXPECT_EQ(arsenal.TryUpgrade("orange"), ArsenalResult::AlreadyAtMaxLevel);
}

TEST(ArsenalUpgradeTest, AnUpgradeRefusedForXpOrCreditsChangesNothing) {
  struct Case {
    const char* name;
    bool credits;
    double pool;
    double stock;
    ArsenalResult result;
  };
  // 24.99 misses the price of 25 by far more than the allowance, and 1,249 is one Credit under
  // 1,250. The third case has XP to spare, so the missing resource definition decides.
  for (const Case& c : {Case{"XP a little short", true, 24.99, 1e6, ArsenalResult::NotEnoughEquipmentXp},
                        Case{"Credits short", true, 25, 1'249, ArsenalResult::CannotAfford},
                        Case{"no Credits in the data", false, 1e6, 0, ArsenalResult::CannotAfford}}) {
    SCOPED_TRACE(c.name);
    ArsenalColony colony(10, 1, c.credits);
    colony.Piece("blue", Rarity::Blue);
    Core::ArsenalSaveData record = colony.arsenal.Capture();
    record.EquipmentXp = c.pool;
    colony.arsenal.LoadFrom(&record);
    if (c.credits) colony.inventory.ForceAdd(colony.data.credits, c.stock);
    EXPECT_EQ(colony.arsenal.TryUpgrade("blue"), c.result);
    // Compares with the record as loaded, so XP taken before the Credits were refused would show
    // up here.
    EXPECT_EQ(colony.arsenal.Capture(), record);
  }
}

TEST_F(ArsenalServiceTest, TheRecordIsCapturedAndRestoredAndARepairedCraftIsNamed) {
  colony.Fund();
  arsenal.AddBlueprints(Set::PredatorProtocol, Rarity::Blue, 2);
  colony.Piece("a", Rarity::Purple, [](EquipmentItem& p) { p.EquippedBy = "CAP_P01"; });
  ASSERT_EQ(arsenal.TryStartCraft(Set::PredatorProtocol, Slot::Gloves, Rarity::Blue), ArsenalResult::Success);
  Core::ArsenalSaveData saved = arsenal.Capture();

  ArsenalColony other;
  // The saved commitment already is that of its rarity, so nothing is repaired and the log stays
  // empty.
  other.arsenal.LoadFrom(&saved, ArsenalStart - 50);
  EXPECT_EQ(other.arsenal.Capture(), saved);
  EXPECT_EQ(other.arsenal.EnergySettledAt(), ArsenalStart - 50);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);

  // Blue commits 150, so 7 forces the repair. The piece added next has no id and is dropped, which
  // leaves one item.
  saved.Craft->EnergyCommitment = 7;
  saved.Items.push_back(EquipmentItem{});
  other.arsenal.LoadFrom(&saved);
  EXPECT_EQ(other.arsenal.CraftJob()->EnergyCommitment, 150);
  EXPECT_EQ(other.arsenal.Items().size(), 1u);
  // No time was given to this load, so the mark takes the clock's, which still stands at
  // ArsenalStart.
  EXPECT_EQ(other.arsenal.EnergySettledAt(), ArsenalStart);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "committed 7 energy; it takes its rarity's 150"), 1);

  // The record still carries the commitment of 7, but a rarity without a recipe drops the job
  // before commitments are compared.
  saved.Craft->Rarity = static_cast<Rarity>(9);
  other.arsenal.LoadFrom(&saved);
  EXPECT_FALSE(other.arsenal.IsCrafting());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "no rarity with a recipe"), 1);

  other.arsenal.StartNew();
  EXPECT_EQ(other.arsenal.Capture(), Core::ArsenalSaveData{});
}

TEST_F(ArsenalServiceTest, TheColonyActionsReadThePayloadsNumbers) {
  colony.Fund();
  Economy::IArsenalSpending& spending = arsenal.Spending();
  EXPECT_EQ(spending.CraftCost(2).size(), 4u);
  EXPECT_TRUE(spending.CraftCost(3).empty());
  // Far beyond the Blue cap of 15. The price goes by level alone and is still quoted, while
  // TryUpgrade refuses the piece at the end of the test.
  colony.Piece("a", Rarity::Blue, [](EquipmentItem& p) { p.Level = 39; });
  EXPECT_EQ(spending.UpgradeCredits("a"), 200'000);
  EXPECT_EQ(spending.UpgradeCredits("b"), std::nullopt);
  arsenal.AddBlueprints(Set::LastBastion, Rarity::Blue, 1);
  // Each of the three calls has one unknown number: set 6, slot 4 and rarity -1. The port turns
  // them away before the service's own TryStartCraft is called.
  EXPECT_FALSE(spending.TryStartCraft(6, 0, 0));
  EXPECT_FALSE(spending.TryStartCraft(5, 4, 0));
  EXPECT_FALSE(spending.TryStartCraft(5, 0, -1));
  EXPECT_FALSE(arsenal.IsCrafting());
  // Set 5 is LastBastion, whose one Blue blueprint this craft uses, and slot 3 is Boots.
  EXPECT_TRUE(spending.TryStartCraft(5, 3, 0));
  EXPECT_EQ(arsenal.CraftJob()->Slot, Slot::Boots);
  EXPECT_FALSE(spending.TryUpgrade("a"));
}

}  // namespace
}  // namespace QuarnHalvane::Arsenal
