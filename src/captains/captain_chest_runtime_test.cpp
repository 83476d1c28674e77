/*
 * Drives the chest runtime through a fake session whose random numbers can be scripted and whose
 * questions, saves and roster can be read back. The first tests cover the groups and the shard
 * arithmetic. The draw tests set the hall's counters and keys, run Draw or DrawMany, and compare
 * rewards, counters, receipts and saves. The odds tests check the displayed percentages against
 * the weights and the guarantees, and the last test covers the unlock from shards. Scripted
 * numbers are used up in the order the runtime asks: first the chance roll, if there is one, then
 * the pick.
 */
#include "captains/captain_chest_runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "testing/fake_captain_draw_session.h"

namespace QuarnHalvane::Captains {
namespace {

TEST(CaptainChestRuntimeTest, TheGroupsInOrder) {
  const auto groups = CaptainChestRuntime::Groups();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].size(), 4u);
  EXPECT_EQ(groups[0][0], "CAP_B01");
  EXPECT_EQ(std::vector<std::string_view>(groups[1].begin(), groups[1].end()),
            (std::vector<std::string_view>{"CAP_P01", "CAP_P02", "CAP_P03"}));
  EXPECT_EQ(std::vector<std::string_view>(groups[2].begin(), groups[2].end()),
            (std::vector<std::string_view>{"CAP_P04", "CAP_P05"}));
}

// Amounts of 0 and -3 and a null roster add nothing, so one entry remains, holding 5 + 7 = 12.
TEST(CaptainChestRuntimeTest, ShardsAddUpAndNeverWrap) {
  Core::CaptainRosterSaveData roster;
  CaptainChestRuntime::AddShards(&roster, "CAP_P01", 5);
  CaptainChestRuntime::AddShards(&roster, "CAP_P01", 7);
  CaptainChestRuntime::AddShards(&roster, "CAP_P02", 0);
  CaptainChestRuntime::AddShards(&roster, "CAP_P02", -3);
  CaptainChestRuntime::AddShards(nullptr, "CAP_P02", 3);
  ASSERT_EQ(roster.Shards.size(), 1u);
  EXPECT_EQ(roster.Shards[0].Count, 12);

  constexpr int32_t max = std::numeric_limits<int32_t>::max();
  // 12 + (max - 11) is one past the limit and must throw with the count unchanged; max - 12 below
  // lands exactly on it.
  EXPECT_THROW(CaptainChestRuntime::AddShards(&roster, "CAP_P01", max - 11), std::overflow_error);
  EXPECT_EQ(roster.Shards[0].Count, 12);
  CaptainChestRuntime::AddShards(&roster, "CAP_P01", max - 12);
  EXPECT_EQ(roster.Shards[0].Count, max);
  // The captain has no entry yet, so this reaches the check made before appending. No new entry
  // may remain after the throw.
  EXPECT_THROW(CaptainChestRuntime::AddShards(&roster, "CAP_P03", int64_t{max} + 1), std::overflow_error);
  EXPECT_EQ(roster.Shards.size(), 1u);
}

using Testing::FakeCaptainDrawSession;
using Chest = CaptainChest;

constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// What a refused draw must leave as it was.
struct RosterState {
  // Copies the fields a successful DrawMany writes back, so that comparing two snapshots shows
  // whether a refused one touched the roster.
  explicit RosterState(const Core::CaptainRosterSaveData& roster)
      : owned(roster.Owned),
        shards(roster.Shards),
        receipts(roster.AcquisitionReceipts),
        hall(roster.Hall),
        revision(roster.GrowthRevision) {}
  bool operator==(const RosterState&) const = default;

  std::vector<Core::CaptainSaveData> owned;
  std::vector<Core::CaptainShardSaveData> shards;
  std::map<std::string, std::string> receipts;
  Core::CaptainHallSaveData hall;
  int64_t revision;
};

// Gives the session the chest's pool captains except those listed, which makes the unowned set,
// and so the guarantee, known in advance.
void OwnAllBut(FakeCaptainDrawSession& session, std::vector<std::string_view> unowned, Chest chest) {
  for (std::string_view id : CaptainChestRuntime::Pool(chest))
    if (std::find(unowned.begin(), unowned.end(), id) == unowned.end()) session.Own(std::string(id).c_str());
}

// With 9 draws made the 10th picks between both unowned captains, in pool order. With 39 made the
// 40th narrows the choice to the unowned Epic one, CAP_P03, although CAP_B02 is missing too.
TEST(CaptainChestDrawTest, EveryTenthPlatinumDrawRecruitsAnUnownedCaptainAndTheFortiethAnEpicOne) {
  struct Case {
    const char* name;
    int32_t drawsBefore;
    int32_t pick;
    const char* captain;
    // How many captains the pick chooses among, which is the number the runtime passes to the
    // random source.
    int32_t pickFrom;
  };
  // "CAP_B02" and "CAP_P03" are the only captains not owned.
  for (const Case& c : {Case{"10th, first pick", 9, 0, "CAP_B02", 2}, Case{"10th, second pick", 9, 1, "CAP_P03", 2},
                        Case{"40th", 39, 0, "CAP_P03", 1}}) {
    SCOPED_TRACE(c.name);
    FakeCaptainDrawSession session;
    OwnAllBut(session, {"CAP_B02", "CAP_P03"}, Chest::Platinum);
    session.roster.Hall.Draws = c.drawsBefore;
    session.roster.Hall.PlatinumKeys = 1;
    session.script = {c.pick};
    std::vector<ChestReward> rewards;
    ASSERT_TRUE(CaptainChestRuntime::DrawMany(&session, Chest::Platinum, c.drawsBefore, 1, rewards, session.Random()));
    // A guaranteed draw rolls no chance, only the pick.
    EXPECT_EQ(session.asked, std::vector<int32_t>{c.pickFrom});
    // A recruit reports the seal with no shards; DrawMany leaves Percent at 0.
    EXPECT_EQ(rewards, (std::vector<ChestReward>{{c.captain, true, 0, 0}}));
    EXPECT_TRUE(session.Owns(c.captain));
    const std::string receipt = "chest:Platinum:" + std::to_string(c.drawsBefore + 1);
    EXPECT_EQ(session.roster.AcquisitionReceipts.at(receipt), std::string("chest:") + c.captain);
    EXPECT_EQ(session.roster.Hall.Draws, c.drawsBefore + 1);
    EXPECT_EQ(session.roster.Hall.PlatinumKeys, 0);
    EXPECT_EQ(session.saves, 1);
  }
}

// CAP_B03 and CAP_P02 tie at rank 2 and the others stand at 3. CAP_B03 comes first in the pool, so
// it is the one guaranteed captain and receives a shard rather than a seal.
TEST(CaptainChestDrawTest, WithEveryPoolCaptainOwnedTheTenthGivesTheLowestRankAShard) {
  FakeCaptainDrawSession session;
  for (std::string_view id : CaptainChestRuntime::Pool(Chest::Platinum))
    session.Own(std::string(id).c_str(), id == "CAP_B03" || id == "CAP_P02" ? 2 : 3);
  session.roster.Hall.Draws = 9;
  // These keys open either chest: here they pay for a Platinum draw, and further down for Diamond
  // ones.
  session.roster.Hall.Keys = 1;
  session.script = {0};
  const auto guarantee = CaptainChestRuntime::Guarantee(session.roster, Chest::Platinum);
  EXPECT_EQ(guarantee.Captains, std::vector<std::string>{"CAP_B03"});
  EXPECT_FALSE(guarantee.Seal);
  ASSERT_TRUE(CaptainChestRuntime::Draw(&session, Chest::Platinum, 9, session.Random()));
  EXPECT_EQ(session.ShardsOf("CAP_B03"), 1);
  EXPECT_EQ(session.roster.Hall.LastSeals, 1);
  EXPECT_FALSE(session.roster.Hall.LastWasRecruit);
  EXPECT_EQ(session.roster.Hall.Keys, 0);
}

TEST(CaptainChestDrawTest, TheDiamondPityBringsALegendarySealOnTheNinetiethDraw) {
  FakeCaptainDrawSession session;
  session.Own("CAP_P05");
  session.roster.Hall.DiamondKeys = 90;
  // Roll 0 is a Rare shard, pick 0 its first captain: 89 draws without a Legendary seal.
  session.otherwise = 0;
  for (int32_t draw = 0; draw < 89; ++draw)
    ASSERT_TRUE(CaptainChestRuntime::Draw(&session, Chest::Diamond, draw, session.Random())) << draw;
  EXPECT_EQ(session.roster.Hall.DiamondPity, 89);
  EXPECT_EQ(session.ShardsOf("CAP_B01"), 89);
  // The Diamond draws have their own counter, so the Platinum one must not move.
  EXPECT_EQ(session.roster.Hall.Draws, 0);
  session.asked.clear();
  // Pick 1 takes the second Legendary, CAP_P05. No chance roll is scripted because the guarantee
  // skips it, which the single question of 2 below confirms.
  session.script = {1};
  std::vector<ChestReward> rewards;
  ASSERT_TRUE(CaptainChestRuntime::DrawMany(&session, Chest::Diamond, 89, 1, rewards, session.Random()));
  EXPECT_EQ(session.asked, std::vector<int32_t>{2});
  // The Legendary is owned: its seal is 30 shards, and still ends the pity.
  EXPECT_EQ(rewards, (std::vector<ChestReward>{{"CAP_P05", false, 30, 0}}));
  EXPECT_EQ(session.ShardsOf("CAP_P05"), 30);
  EXPECT_EQ(session.roster.Hall.DiamondPity, 0);
  EXPECT_EQ(session.roster.Hall.DiamondDraws, 90);
}

// The rolls sit on the edges of the weights. Platinum 69 is the last Rare shard, 70 the first Rare
// seal, 80 the first Epic shard and 99 the last Epic seal. Diamond 98 is the last Legendary shard
// and 99 the one Legendary seal; 79 is the first Epic seal, since 40 + 4 + 35 = 79.
TEST(CaptainChestDrawTest, RolledDrawsWalkTheWeights) {
  struct Case {
    Chest chest;
    int32_t roll;
    const char* captain;
    bool recruit;
    int32_t shards;
    // The pity expected afterwards, starting from 5: 6 after anything but a Legendary seal, 0
    // after one. The Platinum rows do not use it.
    int32_t pity;
  };
  // "CAP_B01" and "CAP_P04" are owned; the pick is always the first of the group.
  for (const Case& c :
       {Case{Chest::Platinum, 69, "CAP_B01", false, 1, 0}, Case{Chest::Platinum, 70, "CAP_B01", false, 30, 0},
        Case{Chest::Platinum, 80, "CAP_P01", false, 1, 0}, Case{Chest::Platinum, 99, "CAP_P01", true, 0, 0},
        Case{Chest::Diamond, 98, "CAP_P04", false, 1, 6}, Case{Chest::Diamond, 99, "CAP_P04", false, 30, 0},
        Case{Chest::Diamond, 79, "CAP_P01", true, 0, 6}}) {
    SCOPED_TRACE(testing::Message() << ChestName(c.chest) << " roll " << c.roll);
    FakeCaptainDrawSession session;
    session.Own("CAP_B01");
    session.Own("CAP_P04");
    session.roster.Hall.Keys = 1;
    session.roster.Hall.DiamondPity = 5;
    session.script = {c.roll, 0};
    std::vector<ChestReward> rewards;
    ASSERT_TRUE(CaptainChestRuntime::DrawMany(&session, c.chest, 0, 1, rewards, session.Random()));
    EXPECT_EQ(rewards, (std::vector<ChestReward>{{c.captain, c.recruit, c.shards, 0}}));
    EXPECT_EQ(session.asked[0], 100);
    if (c.chest == Chest::Diamond) {
      EXPECT_EQ(session.roster.Hall.DiamondPity, c.pity);
    }
  }
}

// One shared key and eight Diamond keys make nine, so a ten-draw is refused before any random
// number is asked for. With three shared keys there are eleven: the eight Diamond keys go first,
// then two shared ones, leaving one.
TEST(CaptainChestDrawTest, TenDrawsSpendTheChestKeysFirstAndNeedTenKeys) {
  FakeCaptainDrawSession session;
  session.roster.Hall.Keys = 1;
  session.roster.Hall.DiamondKeys = 8;
  std::vector<ChestReward> rewards;
  EXPECT_FALSE(CaptainChestRuntime::DrawMany(&session, Chest::Diamond, 0, 10, rewards, session.Random()));
  EXPECT_TRUE(session.asked.empty());
  session.roster.Hall.Keys = 3;
  ASSERT_TRUE(CaptainChestRuntime::DrawMany(&session, Chest::Diamond, 0, 10, rewards, session.Random()));
  EXPECT_EQ(rewards.size(), 10u);
  EXPECT_EQ(session.roster.Hall.DiamondKeys, 0);
  EXPECT_EQ(session.roster.Hall.Keys, 1);
  EXPECT_EQ(session.roster.Hall.DiamondDraws, 10);
  // The ten draws are saved together, once.
  EXPECT_EQ(session.saves, 1);
}

// The refusals come from different depths: some before any draw, some inside the first, and one in
// the seventh of ten, when two captains have already been recruited on the working copy. The
// roster has to look the same after each.
TEST(CaptainChestDrawTest, RefusedDrawsChangeNothing) {
  struct Case {
    const char* name;
    // A plain function pointer suffices because the lambdas capture nothing.
    void (*arrange)(FakeCaptainDrawSession&);
    int32_t expected;
    int32_t count;
  };
  const Case cases[] = {
      {"the gate closed", [](FakeCaptainDrawSession& s) { s.toolsOpen = false; }, 4, 1},
      {"saving blocked", [](FakeCaptainDrawSession& s) { s.saveBlocked = true; }, 4, 1},
      {"a stale count", [](FakeCaptainDrawSession&) {}, 3, 1},
      {"a count of 5", [](FakeCaptainDrawSession&) {}, 4, 5},
      {"a negative expected count", [](FakeCaptainDrawSession& s) { s.roster.Hall.Draws = -1; }, -1, 1},
      {"a roll out of range", [](FakeCaptainDrawSession& s) { s.script = {100}; }, 4, 1},
      {"a pick out of range",
       [](FakeCaptainDrawSession& s) {
         // Roll 0 selects the Rare shard, whose group has four captains, so valid picks run from 0
         // to 3 and 4 is the first one outside.
         s.script = {0, 4};
       },
       4, 1},
      {"a negative pick",
       [](FakeCaptainDrawSession& s) {
         s.script = {0, -1};
       },
       4, 1},
      {"the counter at its limit", [](FakeCaptainDrawSession& s) { s.roster.Hall.Draws = Max; }, Max, 1},
      {"the ten-draw's seventh fails",
       [](FakeCaptainDrawSession& s) {
         // Five rolled draws of a roll and a pick each (the third recruits), the guaranteed sixth's
         // pick (another recruit), then a roll out of range.
         s.script = {0, 0, 0, 1, 75, 0, 0, 2, 90, 1, 0, 100};
       },
       4, 10},
      {"a shard count at its limit",
       [](FakeCaptainDrawSession& s) {
         // Roll 0 and pick 0 lead to a shard of CAP_B01, whose count has no room for one more. The
         // draw must return false, not throw.
         s.roster.Shards.push_back({"CAP_B01", Max});
         s.script = {0, 0};
       },
       4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeCaptainDrawSession session;
    session.Own("CAP_B02");
    session.roster.Hall.Draws = 4;
    session.roster.Hall.Keys = 20;
    // Runs after the defaults, so a case can override them. The expected count of 4 in most cases
    // matches Draws above, leaving the named condition as the cause of the refusal.
    c.arrange(session);
    const RosterState before(session.roster);
    // Starts with a leftover line to show that a refused call empties the list.
    std::vector<ChestReward> rewards{{"stale", true, 1, 1}};
    EXPECT_FALSE(
        CaptainChestRuntime::DrawMany(&session, Chest::Platinum, c.expected, c.count, rewards, session.Random()));
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(RosterState(session.roster), before);
    EXPECT_EQ(session.saves, 0);
  }
}

// Lines come in pairs in pool order, so the captain at position p has its shard at 2p and its seal
// at 2p + 1. CAP_P04 is at position 7, hence 14 and 15. Diamond splits 40 over four Rare captains
// into 10 each and 15 over two Legendary ones into 7.5.
TEST(CaptainChestOddsTest, NormalOddsSplitEachTiersWeightsOverItsCaptains) {
  FakeCaptainDrawSession session;
  session.Own("CAP_P04");
  const std::vector<ChestReward> diamond = CaptainChestRuntime::Odds(&session.roster, Chest::Diamond, true);
  ASSERT_EQ(diamond.size(), 18u);
  EXPECT_EQ(diamond[0], (ChestReward{"CAP_B01", false, 1, 10}));
  EXPECT_EQ(diamond[1], (ChestReward{"CAP_B01", true, 0, 1}));
  EXPECT_EQ(diamond[14], (ChestReward{"CAP_P04", false, 1, 7.5}));
  EXPECT_EQ(diamond[15], (ChestReward{"CAP_P04", false, 30, 0.5}));
  EXPECT_EQ(diamond[17], (ChestReward{"CAP_P05", true, 0, 0.5}));
  const std::vector<ChestReward> platinum = CaptainChestRuntime::Odds(&session.roster, Chest::Platinum, true);
  ASSERT_EQ(platinum.size(), 14u);
  EXPECT_DOUBLE_EQ(platinum[0].Percent, 17.5);
  EXPECT_DOUBLE_EQ(platinum[1].Percent, 2.5);
  // CAP_P01 is at position 4, the first of three Epic captains: 18 / 3 for its shard and 2 / 3 for
  // its seal.
  EXPECT_DOUBLE_EQ(platinum[8].Percent, 6);
  EXPECT_DOUBLE_EQ(platinum[9].Percent, 2.0 / 3);
  EXPECT_TRUE(CaptainChestRuntime::Odds(nullptr, Chest::Diamond, true).empty());
  EXPECT_TRUE(CaptainChestRuntime::Odds(&session.roster, static_cast<Chest>(2), true).empty());
}

// The owned sets lead to the different kinds of Platinum guarantee: a choice of unowned captains,
// the Epic ones alone, and a shard for the lowest rank once the pool is complete.
TEST(CaptainChestOddsTest, EveryChestsOddsSumToAHundredInEveryCounterState) {
  const std::vector<std::vector<std::string_view>> ownedSets = {{},
                                                                {"CAP_B02", "CAP_P03"},
                                                                CaptainChestRuntime::Pool(Chest::Platinum),
                                                                CaptainChestRuntime::Pool(Chest::Diamond)};
  for (const auto& owned : ownedSets) {
    FakeCaptainDrawSession session;
    for (std::string_view id : owned) session.Own(std::string(id).c_str());
    // 9, 19, 39 and 79 stand just before a 10th or 40th draw and 8 does not; the last two are at
    // the edge of the 32-bit range.
    for (int32_t draws : {0, 8, 9, 19, 39, 79, Max - 1, Max}) {
      // 88 is the last pity without a guarantee and 89 the first with one.
      for (int32_t pity : {0, 45, 88, 89}) {
        session.roster.Hall.Draws = draws;
        session.roster.Hall.DiamondPity = pity;
        for (const Chest chest : {Chest::Platinum, Chest::Diamond}) {
          for (const bool normal : {true, false}) {
            const std::vector<ChestReward> odds = CaptainChestRuntime::Odds(&session.roster, chest, normal);
            const double sum =
                std::accumulate(odds.begin(), odds.end(), 0.0,
                                [](double total, const ChestReward& line) { return total + line.Percent; });
            // Thirds such as 2 / 3 have no exact binary form, so the sum is compared within a
            // tolerance.
            EXPECT_NEAR(sum, 100, 1e-9) << ChestName(chest) << " draws " << draws << " pity " << pity << " owned "
                                        << owned.size() << (normal ? " normal" : "");
          }
        }
      }
    }
  }
}

TEST(CaptainChestOddsTest, AGuaranteeShowsOnlyItsCaptains) {
  FakeCaptainDrawSession session;
  OwnAllBut(session, {"CAP_B02", "CAP_P03"}, Chest::Platinum);
  session.roster.Hall.Draws = 9;
  for (const ChestReward& line : CaptainChestRuntime::Odds(&session.roster, Chest::Platinum, false)) {
    const bool guaranteedSeal = line.Seal && (line.CaptainId == "CAP_B02" || line.CaptainId == "CAP_P03");
    EXPECT_EQ(line.Percent, guaranteedSeal ? 50 : 0) << line.CaptainId << (line.Seal ? " seal" : " shard");
  }
  session.roster.Hall.DiamondPity = 89;
  const std::vector<ChestReward> diamond = CaptainChestRuntime::Odds(&session.roster, Chest::Diamond, false);
  // Both Legendary captains share the guarantee whether owned or not. CAP_P04 is unowned here, so
  // its line is a recruiting seal without shards.
  EXPECT_EQ(diamond[15], (ChestReward{"CAP_P04", true, 0, 50}));
  EXPECT_EQ(diamond[14].Percent, 0);
}

// 29 shards are one short, and 31 leave 1 behind. CAP_B01 is Rare but belongs to the Diamond pool,
// so it can be unlocked; CAP_O01 is in no chest group and is refused even with 40.
TEST(CaptainChestUnlockTest, ThirtyShardsOfADiamondCaptainRecruitIt) {
  struct Case {
    const char* captain;
    int32_t shards;
    bool unlocked;
  };
  for (const Case& c :
       {Case{"CAP_P05", 29, false}, Case{"CAP_P05", 31, true}, Case{"CAP_B01", 30, true}, Case{"CAP_O01", 40, false}}) {
    SCOPED_TRACE(testing::Message() << c.captain << " with " << c.shards);
    FakeCaptainDrawSession session;
    session.roster.Shards.push_back({c.captain, c.shards});
    EXPECT_EQ(CaptainChestRuntime::Unlock(&session, c.captain), c.unlocked);
    EXPECT_EQ(session.Owns(c.captain), c.unlocked);
    EXPECT_EQ(session.ShardsOf(c.captain), c.unlocked ? c.shards - 30 : c.shards);
    EXPECT_EQ(session.saves, c.unlocked ? 1 : 0);
    if (c.unlocked) {
      EXPECT_EQ(session.roster.AcquisitionReceipts.count(std::string("chest-unlock:") + c.captain), 1u);
      // An owned captain is not unlocked twice.
      EXPECT_FALSE(CaptainChestRuntime::Unlock(&session, c.captain));
    }
  }
  FakeCaptainDrawSession closed;
  // The 30 shards would be enough, so the closed tools are what refuses this unlock.
  closed.toolsOpen = false;
  closed.roster.Shards.push_back({"CAP_P05", 30});
  EXPECT_FALSE(CaptainChestRuntime::Unlock(&closed, "CAP_P05"));
}

}  // namespace
}  // namespace QuarnHalvane::Captains
