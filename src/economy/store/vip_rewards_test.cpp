/*
 * Runs the daily, activity and pack rewards against a fake session whose fields the tests set and
 * read directly. Granting tests follow the exact amounts through the stock, the shards and the
 * quest packs. Refusal tests take a Snapshot after the setup, make the call and compare, so a
 * write or a save made before a refusal is caught even when the call returns false as expected.
 */
#include "economy/store/vip_rewards.h"

#include <gtest/gtest.h>

#include <limits>

#include "economy/wallet/vip_session_test_support.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Economy {
namespace {

// What a refusal must leave as it was.
struct Snapshot {
  explicit Snapshot(const FakeVipSession& s)
      : progression(s.progression),
        journal(s.HeldStocks()),
        questPacks(s.questPacks),
        roster(RosterText(s)),
        saves(s.saves) {}
  // The roster is compared as JSON text; a session without one gives "none", so losing or gaining
  // a roster also shows.
  static std::string RosterText(const FakeVipSession& s) {
    return s.roster ? Engine::Json::ToJsonText(*s.roster, Engine::Json::Profile::Server) : "none";
  }
  Core::PlayerProgressionData progression;
  std::optional<std::map<SpeedupKind, SpeedupStock>> journal;
  std::optional<std::map<std::string, Core::QuestResourcePack>> questPacks;
  std::string roster;
  // A refusal must not save either, even when the saved data would be the same.
  int32_t saves;

  void ExpectUnchanged(const FakeVipSession& s) const {
    EXPECT_EQ(s.progression, progression);
    EXPECT_EQ(s.HeldStocks(), journal);
    EXPECT_EQ(s.questPacks, questPacks);
    EXPECT_EQ(RosterText(s), roster);
    EXPECT_EQ(s.saves, saves);
  }
};

// VIP 7 gives 7 items. The second call falls on the same day and adds none; 86,400 seconds later
// the day number is one higher, and 7 more make 14.
TEST(VipRewardsTest, TheDailyRewardGivesTheLevelInFiveMinuteItemsOncePerDay) {
  FakeVipSession session;
  session.GiveReceivers();
  session.progression.VipLevel = 7;
  ASSERT_TRUE(VipRewards::Daily(session));
  EXPECT_EQ((*session.journal)[SpeedupKind::General][5], 7);
  EXPECT_EQ(session.progression.VipDailyRewardDay, session.now / 86'400);
  EXPECT_FALSE(VipRewards::Daily(session));
  EXPECT_EQ((*session.journal)[SpeedupKind::General][5], 7);
  session.now += 86'400;
  EXPECT_TRUE(VipRewards::Daily(session));
  EXPECT_EQ((*session.journal)[SpeedupKind::General][5], 14);
}

TEST(VipRewardsTest, TheDailyRewardRefusesWithNothingChanged) {
  // Level 7 needs room for 7 items and the last row leaves room for 6, so it fails by one.
  const struct {
    const char* why;
    bool open, journal;
    int32_t level;
    int64_t held;
  } cases[] = {
      {"gate closed", false, true, 7, 0},
      {"VIP 0", true, true, 0, 0},
      {"no journal to receive the items", true, false, 7, 0},
      {"the count would pass 32 bits", true, true, 7, std::numeric_limits<int32_t>::max() - 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    FakeVipSession session;
    if (c.journal) session.GiveReceivers();
    if (c.held > 0) (*session.journal)[SpeedupKind::General][5] = c.held;
    session.open = c.open;
    session.progression.VipLevel = c.level;
    const Snapshot before(session);
    EXPECT_FALSE(VipRewards::Daily(session));
    before.ExpectUnchanged(session);
  }
}

// 49 and 50 points lie on either side of the limit. No receivers are set up, because this reward
// touches no speed-up stock.
TEST(VipRewardsTest, TheActivityRewardNeedsFiftyQuestPoints) {
  FakeVipSession session;
  session.progression.VipLevel = 1;
  session.questPoints = 49;
  const Snapshot before(session);
  EXPECT_FALSE(VipRewards::Activity(session));
  before.ExpectUnchanged(session);
  session.questPoints = 50;
  ASSERT_TRUE(VipRewards::Activity(session));
  EXPECT_EQ(session.progression.VipPoints, 1'010);
  EXPECT_EQ(session.progression.VipActivityDay, session.now / 86'400);
  EXPECT_EQ(session.modifiers.Count(), 13);
  EXPECT_FALSE(VipRewards::Activity(session));
  // The new day lifts the once-a-day rule, which leaves the closed gate to be tested.
  session.open = false;
  session.now += 86'400;
  EXPECT_FALSE(VipRewards::Activity(session));
}

// Levels 6 and 7 stand on either side of the change of shard captain, and 13 lies past the table,
// where each reader falls back to its empty value.
TEST(VipRewardsTest, PackContentsByLevel) {
  const struct {
    int32_t level, hours;
    SpeedupKind kind;
    int32_t shards;
    const char* sealCaptain;
    const char* captain;
  } rows[] = {
      {1, 2, SpeedupKind::Construction, 5, "CAP_O01", "CAP_O01"},
      {3, 8, SpeedupKind::Production, 25, "CAP_O01", ""},
      {5, 24, SpeedupKind::General, 120, "CAP_O01", ""},
      {6, 0, SpeedupKind::General, 240, "CAP_O01", "CAP_O02"},
      {7, 0, SpeedupKind::General, 5, "CAP_O02", ""},
      {12, 0, SpeedupKind::General, 240, "CAP_O02", ""},
      {13, 0, SpeedupKind::General, 0, "", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    EXPECT_EQ(VipRewards::SpeedupHours(r.level), r.hours);
    EXPECT_EQ(VipRewards::Kind(r.level), r.kind);
    EXPECT_EQ(VipRewards::Shards(r.level), r.shards);
    EXPECT_EQ(VipRewards::SealCaptain(r.level), r.sealCaptain);
    EXPECT_EQ(VipRewards::Captain(r.level), r.captain);
  }
}

// Each purchase builds on the ones before, so the order of the calls matters: pack 3 is refused
// while 1 and 2 are unclaimed, then 1 to 6 are bought in turn.
TEST(VipRewardsTest, PacksAreGrantedOnceAndInLevelOrder) {
  FakeVipSession session;
  session.GiveReceivers();
  session.progression.VipLevel = 12;
  const Snapshot start(session);
  EXPECT_FALSE(VipRewards::Buy(session, 3, ""));
  start.ExpectUnchanged(session);
  EXPECT_EQ(VipRewards::PreviousUnclaimed(session, 3), 2);

  ASSERT_TRUE(VipRewards::Buy(session, 1, "Ionex"));
  // Receipt, captain and VIP level, in the order Buy hands them over.
  EXPECT_EQ(session.received, std::vector<std::string>{"vip-pack:1|CAP_O01|12"});
  EXPECT_EQ((*session.journal)[SpeedupKind::Construction][60], 2);
  EXPECT_EQ(session.questPacks->at("vip-pack:1").Ionex, 25'000);
  EXPECT_EQ(session.questPacks->at("vip-pack:1").Metal, 0);
  EXPECT_EQ(session.CaptainShards("CAP_O01"), 5);
  EXPECT_EQ(session.roster->GrowthRevision, 1);
  EXPECT_FALSE(VipRewards::Buy(session, 1, "Ionex"));
  EXPECT_TRUE(VipRewards::Claimed(session, 1));

  ASSERT_TRUE(VipRewards::Buy(session, 2, "Metal"));
  EXPECT_EQ(session.questPacks->at("vip-pack:2").Metal, 50'000);
  ASSERT_TRUE(VipRewards::Buy(session, 3, "ignored"));
  EXPECT_EQ(session.roster->TacticalReports, 10'000);
  EXPECT_FALSE(VipRewards::Buy(session, 4, "CAP_P04"));
  ASSERT_TRUE(VipRewards::Buy(session, 4, "CAP_P02"));
  EXPECT_EQ(session.CaptainShards("CAP_P02"), 10);
  // Packs 1 to 3 give other kinds, so these 12 items come from pack 4 alone.
  EXPECT_EQ((*session.journal)[SpeedupKind::General][60], 12);
  ASSERT_TRUE(VipRewards::Buy(session, 5, "CAP_P05"));
  EXPECT_EQ(session.CaptainShards("CAP_P05"), 5);
  ASSERT_TRUE(VipRewards::Buy(session, 6, ""));
  EXPECT_TRUE(session.OwnsCaptain("CAP_O02"));
  // One term for each pack bought: packs 1 to 6 all give shards of this captain, 450 in total.
  EXPECT_EQ(session.CaptainShards("CAP_O01"), 5 + 10 + 25 + 50 + 120 + 240);
  EXPECT_EQ(session.progression.VipPacks, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  // Level 13 starts the search at 12, which is still unclaimed; below 7 everything is claimed,
  // which reads 0.
  EXPECT_EQ(VipRewards::PreviousUnclaimed(session, 13), 12);
  EXPECT_EQ(VipRewards::PreviousUnclaimed(session, 7), 0);
}

// Apart from the two bad levels, the rows use pack 1, which needs a captain, items, a resource and
// shards at once, so changing one thing at a time reaches a different check.
TEST(VipRewardsTest, APackRefusesWithNothingChanged) {
  enum Setup { AsIs, NoJournal, NoQuestPacks, NoRoster, CaptainRefused, ShardsFull, StockFull, Closed };
  const struct {
    const char* why;
    int32_t level;
    const char* choice;
    int32_t vipLevel;
    Setup setup;
  } cases[] = {
      {"level 0", 0, "Metal", 12, AsIs},
      {"level 13", 13, "", 12, AsIs},
      {"VIP below the pack", 1, "Metal", 0, AsIs},
      {"a choice that is not offered", 1, "Water", 12, AsIs},
      {"gate closed", 1, "Metal", 12, Closed},
      {"no journal for the items", 1, "Metal", 12, NoJournal},
      {"no journal for the resource pack", 1, "Metal", 12, NoQuestPacks},
      {"no roster", 1, "Metal", 12, NoRoster},
      {"the captain is refused", 1, "Metal", 12, CaptainRefused},
      {"shards would pass 32 bits", 1, "Metal", 12, ShardsFull},
      {"the stock would pass 32 bits", 1, "Metal", 12, StockFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    FakeVipSession session;
    session.GiveReceivers();
    session.progression.VipLevel = c.vipLevel;
    if (c.setup == NoJournal) session.journal.reset();
    if (c.setup == NoQuestPacks) session.questPacks.reset();
    if (c.setup == NoRoster) session.roster.reset();
    // This refusal comes last in Buy, so it shows that no items or shards were written before the
    // captain was accepted.
    if (c.setup == CaptainRefused) session.acceptCaptains = false;
    // Pack 1 adds 5 shards and there is room for 4.
    if (c.setup == ShardsFull) session.roster->Shards.push_back({"CAP_O01", std::numeric_limits<int32_t>::max() - 4});
    if (c.setup == StockFull) (*session.journal)[SpeedupKind::Construction][60] = std::numeric_limits<int32_t>::max();
    if (c.setup == Closed) session.open = false;
    const Snapshot before(session);
    EXPECT_FALSE(VipRewards::Buy(session, c.level, c.choice));
    before.ExpectUnchanged(session);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Economy
