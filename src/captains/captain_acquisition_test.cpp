/*
 * Exercises the grant rules on in-memory rosters: direct grants, channel rewards, the two paths
 * tied to the Command Centre level, seal delivery and guaranteed draws. The checks cover the owned
 * list, the receipts and the shard counts besides the return value, since a call can answer
 * correctly and still leave a wrong record. The channel and seal tables build a new roster per
 * row, so their rows are independent. The other tests make calls in sequence on one roster, where
 * the order matters.
 */
#include "captains/captain_acquisition.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Captains {
namespace {

using Core::CaptainRosterSaveData;
using Core::CaptainSaveData;
using Core::CaptainShardSaveData;

// Keeps the order of the grants, which the comparisons rely on. A record without an id appears as
// "?" and so fails them.
std::vector<std::string> OwnedIds(const CaptainRosterSaveData& roster) {
  std::vector<std::string> ids;
  for (const CaptainSaveData& captain : roster.Owned) ids.push_back(captain.CaptainId.value_or("?"));
  return ids;
}

// Returns -1 for a missing record, to tell it from a record with a count of 0.
int32_t Seals(const CaptainRosterSaveData& roster) {
  for (const CaptainShardSaveData& shard : roster.Shards)
    if (shard.CaptainId == "CAP_P01") return shard.Count;
  return -1;
}

TEST(CaptainAcquisitionTest, AGrantIsANewCaptainOnce) {
  CaptainRosterSaveData roster;
  ASSERT_TRUE(CaptainAcquisition::GrantOwned(roster, "CAP_B02"));
  EXPECT_FALSE(CaptainAcquisition::GrantOwned(roster, "CAP_B02"));
  EXPECT_FALSE(CaptainAcquisition::GrantOwned(roster, ""));
  ASSERT_EQ(roster.Owned.size(), 1u);
  const CaptainSaveData& captain = roster.Owned[0];
  EXPECT_EQ(captain.Level, 1);
  EXPECT_EQ(captain.Rank, 1);
  // GrantOwned sets only id, level and rank; these zeros are the defaults of CaptainSaveData.
  EXPECT_EQ(captain.RankSteps, 0);
  EXPECT_EQ(captain.ActiveAbilityLevels, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(captain.PassiveAbilityLevels, (std::vector<int32_t>{0, 0, 0}));
}

TEST(CaptainAcquisitionTest, ChannelsDeliverOnlyTheirCaptains) {
  struct Row {
    const char* channel;
    const char* captain;
    int32_t vip;
    bool accepted;
  };
  // CAP_O02 turns from refused to accepted between VIP 5 and 6, and CAP_O01 between 0 and 1, which
  // fixes the exact threshold. CAP_B01 at VIP 99 shows that a high level does not help a captain
  // without a package, and "shop" stands for a channel the code does not know.
  const Row rows[] = {
      {"gacha", "CAP_B02", 0, true},
      {"gacha", "CAP_P03", 0, true},
      {"gacha", "CAP_P04", 0, false},
      {"gacha", "CAP_B01", 0, false},
      {"chest", "CAP_P04", 0, true},
      {"chest", "CAP_B01", 0, true},
      {"chest", "CAP_O01", 0, false},
      {"event", "CAP_P05", 0, true},
      {"event", "CAP_P01", 0, false},
      {"exploration:centre-approach", "CAP_P01", 0, true},
      {"exploration:centre-approach", "CAP_P02", 0, false},
      {"vip", "CAP_O02", 5, false},
      {"vip", "CAP_O02", 6, true},
      {"vip", "CAP_O01", 1, true},
      {"vip", "CAP_O01", 0, false},
      {"vip", "CAP_B01", 99, false},
      {"shop", "CAP_B02", 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.channel << " " << row.captain << " VIP " << row.vip);
    CaptainRosterSaveData roster;
    // One receipt text can serve all the rows, because receipts are kept in the roster and each
    // row has its own.
    EXPECT_EQ(CaptainAcquisition::ReceiveVerifiedReward(&roster, "receipt", row.captain, row.channel, row.vip),
              row.accepted);
    EXPECT_EQ(roster.Owned.size(), row.accepted ? 1u : 0u);
    // A refusal must leave no receipt, or a later valid delivery under the same one would be
    // answered from the record.
    EXPECT_EQ(roster.AcquisitionReceipts.size(), row.accepted ? 1u : 0u);
  }
}

TEST(CaptainAcquisitionTest, ARepeatedDeliveryGrantsOnceAndAReusedReceiptIsRefused) {
  CaptainRosterSaveData roster;
  ASSERT_TRUE(CaptainAcquisition::ReceiveVerifiedReward(&roster, "chest:7:2", "CAP_P02", "chest", 0));
  // True although the captain is owned by now: the receipt is found first and its text matches.
  EXPECT_TRUE(CaptainAcquisition::ReceiveVerifiedReward(&roster, "chest:7:2", "CAP_P02", "chest", 0));
  EXPECT_EQ(OwnedIds(roster), (std::vector<std::string>{"CAP_P02"}));
  EXPECT_EQ(roster.AcquisitionReceipts.at("chest:7:2"), "chest:CAP_P02");
  // The text would be "chest:CAP_B02", which differs from the stored one.
  EXPECT_FALSE(CaptainAcquisition::ReceiveVerifiedReward(&roster, "chest:7:2", "CAP_B02", "chest", 0));
  // The gacha pool does hold CAP_P02, so it is the stored channel that refuses this one.
  EXPECT_FALSE(CaptainAcquisition::ReceiveVerifiedReward(&roster, "chest:7:2", "CAP_P02", "gacha", 0));
  // Owned already under another receipt: refused, nothing recorded.
  EXPECT_FALSE(CaptainAcquisition::ReceiveVerifiedReward(&roster, "chest:8:1", "CAP_P02", "chest", 0));
  EXPECT_FALSE(roster.AcquisitionReceipts.contains("chest:8:1"));
  // The chest could deliver CAP_B03; the receipt made of spaces is what refuses it.
  EXPECT_FALSE(CaptainAcquisition::ReceiveVerifiedReward(&roster, "  ", "CAP_B03", "chest", 0));
  EXPECT_FALSE(CaptainAcquisition::ReceiveVerifiedReward(nullptr, "r", "CAP_B03", "chest", 0));
  EXPECT_EQ(OwnedIds(roster), (std::vector<std::string>{"CAP_P02"}));
}

TEST(CaptainAcquisitionTest, TheCommandCentreMilestoneGrantsItsCaptainOnce) {
  CaptainRosterSaveData roster;
  EXPECT_FALSE(CaptainAcquisition::ApplyCommandCentre(&roster, 9));
  EXPECT_TRUE(roster.AcquisitionReceipts.empty());
  EXPECT_TRUE(CaptainAcquisition::ApplyCommandCentre(&roster, 10));
  // Level 11 still meets the threshold, so the flag set by the call before is what stops this one.
  EXPECT_FALSE(CaptainAcquisition::ApplyCommandCentre(&roster, 11));
  EXPECT_EQ(OwnedIds(roster), (std::vector<std::string>{"CAP_B01"}));
  EXPECT_TRUE(roster.DemirCommandCentreGranted);
  EXPECT_EQ(roster.AcquisitionReceipts.at("command-centre-10:CAP_B01"), "captain:CAP_B01");

  // The flag holds even when the receipts were lost.
  roster.AcquisitionReceipts.clear();
  // The captain is removed as well, so that ownership cannot be the reason for the refusal.
  roster.Owned.clear();
  EXPECT_FALSE(CaptainAcquisition::ApplyCommandCentre(&roster, 10));
  EXPECT_TRUE(roster.Owned.empty());
  // The receipt is written back before the flag is looked at, hence one entry again.
  EXPECT_EQ(roster.AcquisitionReceipts.size(), 1u);
  EXPECT_FALSE(CaptainAcquisition::ApplyCommandCentre(nullptr, 10));
}

TEST(CaptainAcquisitionTest, TheMilestoneWithItsCaptainOwnedSetsTheFlagAndGrantsNothing) {
  CaptainRosterSaveData roster;
  ASSERT_TRUE(CaptainAcquisition::ReceiveVerifiedReward(&roster, "chest:1:1", "CAP_B01", "chest", 0));
  // False means that no captain was added now; the flag and the receipt are written all the same.
  EXPECT_FALSE(CaptainAcquisition::ApplyCommandCentre(&roster, 10));
  EXPECT_TRUE(roster.DemirCommandCentreGranted);
  EXPECT_TRUE(roster.AcquisitionReceipts.contains("command-centre-10:CAP_B01"));
  EXPECT_EQ(OwnedIds(roster), (std::vector<std::string>{"CAP_B01"}));
}

TEST(CaptainAcquisitionTest, ArenaPreparationRecordsEachPoolCaptainOnce) {
  CaptainRosterSaveData roster;
  // Owning one pool captain beforehand leads the run below into its duplicate branch.
  CaptainAcquisition::GrantOwned(roster, "CAP_B03");
  // The first two calls each miss one condition: a level one short of 10, then an unfinished
  // tutorial.
  EXPECT_FALSE(CaptainAcquisition::ApplyArenaPreparation(&roster, 9, true));
  EXPECT_FALSE(CaptainAcquisition::ApplyArenaPreparation(&roster, 10, false));
  EXPECT_FALSE(CaptainAcquisition::ApplyArenaPreparation(nullptr, 10, true));
  ASSERT_TRUE(CaptainAcquisition::ApplyArenaPreparation(&roster, 10, true));
  // CAP_B03 leads because it was there before; the others follow in pool order.
  EXPECT_EQ(OwnedIds(roster), (std::vector<std::string>{"CAP_B03", "CAP_B02", "CAP_B04", "CAP_P02"}));
  EXPECT_EQ(roster.AcquisitionReceipts.at("arena-preparation:CAP_B02"), "captain:CAP_B02");
  EXPECT_EQ(roster.AcquisitionReceipts.at("arena-preparation:CAP_B03"), "pending-duplicate-compensation:CAP_B03");
  // The receipts of all four pool captains exist, so a higher level records nothing more.
  EXPECT_FALSE(CaptainAcquisition::ApplyArenaPreparation(&roster, 12, true));
  EXPECT_EQ(roster.Owned.size(), 4u);
}

TEST(CaptainAcquisitionTest, SealsUnlockTheirCaptainAtThirtyAndTheRestAreShards) {
  struct Row {
    const char* name;
    int32_t held;  // -1: no shard record
    int32_t pending;
    bool unlocked;
    int32_t seals;  // -1: no shard record
    int32_t undelivered;
  };
  // 25 pending and 10 held make 35, which pays the 30 and leaves 5. Of 45 pending, 30 are spent
  // and 15 become shards, with or without an earlier record. 19 and 10 make only 29, so the stock
  // stays at 10 and all 19 come back. Exactly 30 leaves nothing to store, so no shard record is
  // created.
  const Row rows[] = {
      {"25 with 10 held", 10, 25, true, 5, 0},       {"45 with none held", -1, 45, true, 15, 0},
      {"45 with a record of 0", 0, 45, true, 15, 0}, {"held seals alone", 30, 0, true, 0, 0},
      {"short of 30", 10, 19, false, 10, 19},        {"nothing pending", -1, 0, false, -1, 0},
      {"exactly 30", -1, 30, true, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CaptainRosterSaveData roster;
    if (row.held >= 0) roster.Shards.push_back({"CAP_P01", row.held});
    EXPECT_EQ(CaptainAcquisition::DeliverExplorationSeals(&roster, row.pending), row.undelivered);
    EXPECT_EQ(!roster.Owned.empty(), row.unlocked);
    EXPECT_EQ(Seals(roster), row.seals);
    if (row.unlocked) {
      // The unlock uses the verified reward path, so the receipt holds the seal channel and the
      // captain.
      EXPECT_EQ(roster.AcquisitionReceipts.at("exploration-seal-unlock"), "exploration:centre-approach:CAP_P01");
    }
  }
}

TEST(CaptainAcquisitionTest, SealsForAnOwnedCaptainStopAtTheShardLimit) {
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  CaptainRosterSaveData roster;
  CaptainAcquisition::GrantOwned(roster, "CAP_P01");
  EXPECT_EQ(CaptainAcquisition::DeliverExplorationSeals(&roster, 12), 0);
  EXPECT_EQ(Seals(roster), 12);
  // Leaves room for exactly 10: the next delivery fits whole, and the 7 after it come back
  // undelivered.
  roster.Shards[0].Count = Max - 10;
  EXPECT_EQ(CaptainAcquisition::DeliverExplorationSeals(&roster, 10), 0);
  EXPECT_EQ(Seals(roster), Max);
  EXPECT_EQ(CaptainAcquisition::DeliverExplorationSeals(&roster, 7), 7);
  EXPECT_EQ(Seals(roster), Max);
  // A negative amount is ignored and does not reduce the stock.
  EXPECT_EQ(CaptainAcquisition::DeliverExplorationSeals(&roster, -4), 0);
  EXPECT_EQ(Seals(roster), Max);
}

TEST(CaptainAcquisitionTest, GuaranteedDrawsOfferTheUnownedFreePoolCaptains) {
  CaptainRosterSaveData roster;
  // Leaves CAP_B03 and CAP_P02 as the unowned captains of the free pool.
  for (const char* id : {"CAP_B02", "CAP_B04", "CAP_P03"}) CaptainAcquisition::GrantOwned(roster, id);
  struct Row {
    int64_t draw;
    std::vector<std::string> pool;
  };
  // Draw 40 narrows the two to CAP_P02, while 20 offers both. 25 is no multiple of 10; 0 and -10
  // are, but they fall below the first valid draw number, 1.
  const Row rows[] = {{40, {"CAP_P02"}}, {20, {"CAP_B03", "CAP_P02"}}, {25, {}}, {0, {}}, {-10, {}}};
  for (const Row& row : rows)
    EXPECT_EQ(CaptainAcquisition::GuaranteedUnownedPool(&roster, row.draw), row.pool) << row.draw;
  CaptainAcquisition::GrantOwned(roster, "CAP_P02");
  // No CAP_P captain of the pool is unowned any more, so draw 80 falls back to the remaining one.
  EXPECT_EQ(CaptainAcquisition::GuaranteedUnownedPool(&roster, 80), (std::vector<std::string>{"CAP_B03"}));
  EXPECT_TRUE(CaptainAcquisition::GuaranteedUnownedPool(nullptr, 10).empty());
}

}  // namespace
}  // namespace QuarnHalvane::Captains
