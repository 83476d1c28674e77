/*
 * Checks the numbers and texts behind a captain's Level and Rank tabs, using rosters built in
 * memory with no sheet or session. Captain() and Roster() make the save records, the rules turn
 * them into a CaptainLevelTab, CaptainStatRow or CaptainRankTab, and the text functions then run
 * on those results. Stat expectations are computed with CaptainGrowth, while prices and captions
 * are written out as literals. The tests share no state, but those comparing grouped digits set a
 * culture first, because the texts are formatted in the current one.
 */
#include "ui/screens/captains/captain_development_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "captains/captain_growth.h"
#include "core/save/captain_roster_save_data.h"
#include "engine/text/culture.h"

namespace QuarnHalvane::UI {
namespace {

using Captains::CaptainGrowth;
using Core::CaptainRosterSaveData;
using Core::CaptainSaveData;
using Rules = CaptainDevelopmentRules;

// The defaults give a rank 1 captain with no chevrons and no bottle XP, so a test names just the
// fields it varies. Nothing is range-checked: a level of -3 or a rank of 9 goes in unchanged, and
// the damaged-record cases rely on that.
CaptainSaveData Captain(const char* id, int32_t level, int32_t rank = 1, int32_t steps = 0, int64_t bottle = 0) {
  CaptainSaveData captain;
  captain.CaptainId = id;
  captain.Level = level;
  captain.Rank = rank;
  captain.RankSteps = steps;
  captain.BottleExperience208 = bottle;
  return captain;
}

// Stores a copy of the captain, so later changes to the caller's record do not reach the roster.
// Shards stay empty until a test fills them.
CaptainRosterSaveData Roster(const CaptainSaveData& captain, int64_t pool) {
  CaptainRosterSaveData roster;
  roster.Owned.push_back(captain);
  roster.TacticalReports = pool;
  return roster;
}

// Keeps the levels in the order the tab lists them, so one comparison covers count, order and
// duplicates.
std::vector<int32_t> Targets(const CaptainLevelTab& tab) {
  std::vector<int32_t> targets;
  for (const CaptainLevelTarget& t : tab.targets) targets.push_back(t.target);
  return targets;
}

// A rare captain's first two levels cost 100 and 300 XP (Command Centre 1: cap 10).
TEST(CaptainDevelopmentRulesTest, AffordableLevelStopsAtThePoolsEdgeAndTheCap) {
  // The case table rests on these two sums: level 2 costs 100, and level 3 costs 400 from level 1,
  // so the second step is 300. If prices change, the test stops here instead of failing row by
  // row.
  ASSERT_EQ(CaptainGrowth::UpgradeXp("CAP_B01", 1, 2, 1, 1), 100);
  ASSERT_EQ(CaptainGrowth::UpgradeXp("CAP_B01", 1, 3, 1, 1), 400);
  struct Case {
    const char* id;
    int32_t level;
    int64_t bottle;
    int64_t pool;
    int32_t cc;
    int32_t expected;
  };
  // A pool of 399 is one short of the 400 for level 3, so the answer is 2. With 100 bottle XP the
  // first level is already paid: a pool of 0 reaches 2 and a pool of 300 reaches 3. Level 12 lies
  // above the cap of 10 and is returned as it is, not pulled down; levels 0 and -3 also come back
  // unchanged.
  const Case cases[] = {
      {"CAP_B01", 1, 0, 99, 1, 1},        {"CAP_B01", 1, 0, 100, 1, 2},         {"CAP_B01", 1, 0, 399, 1, 2},
      {"CAP_B01", 1, 0, 400, 1, 3},       {"CAP_B01", 1, 0, INT64_MAX, 1, 10},  {"CAP_B01", 10, 0, INT64_MAX, 1, 10},
      {"CAP_B01", 1, 100, 0, 1, 2},       {"CAP_B01", 1, 100, 299, 1, 2},       {"CAP_B01", 1, 100, 300, 1, 3},
      {"CAP_B01", 1, 0, -500, 1, 1},      {"CAP_B01", 12, 0, INT64_MAX, 1, 12}, {"CAP_A01", 1, 0, INT64_MAX, 1, 1},
      {"CAP_B01", 0, 0, INT64_MAX, 1, 0}, {"CAP_B01", -3, 0, INT64_MAX, 1, -3},
  };
  for (const Case& c : cases) {
    const CaptainSaveData captain = Captain(c.id, c.level, 1, 0, c.bottle);
    // The captain is the roster's sole entry, so its own level is also the highest level passed as
    // the last argument.
    EXPECT_EQ(Rules::AffordableCaptainLevel182(Roster(captain, c.pool), captain, c.cc, c.level), c.expected)
        << c.id << " level " << c.level << " bottle " << c.bottle << " pool " << c.pool;
  }
}

TEST(CaptainDevelopmentRulesTest, LevelTabOffersPlusOneAndTheHighestAffordableWithoutDuplicates) {
  struct Case {
    int64_t pool;
    std::vector<int32_t> targets;
    bool poolShort;
  };
  // At 99 the pool cannot pay the 100 for level 2, yet that target is still listed and the tab
  // reports the shortage. At 399 the highest affordable level is also 2 and merges with the
  // plus-one offer; at 400 level 3 becomes a second target.
  const Case cases[] = {{0, {2}, true}, {99, {2}, true}, {100, {2}, false}, {399, {2}, false}, {400, {2, 3}, false}};
  for (const Case& c : cases) {
    const CaptainSaveData captain = Captain("CAP_B01", 1);
    const CaptainLevelTab tab = Rules::LevelTab(Roster(captain, c.pool), captain, 1);
    EXPECT_TRUE(tab.priced) << c.pool;
    EXPECT_EQ(Targets(tab), c.targets) << c.pool;
    EXPECT_EQ(tab.PoolShort(), c.poolShort) << c.pool;
    // The tab's shared cost is that of the next level alone, so it does not move with the pool.
    EXPECT_EQ(tab.shared, 100) << c.pool;
  }
  const CaptainSaveData captain = Captain("CAP_B01", 1);
  const CaptainLevelTab two = Rules::LevelTab(Roster(captain, 400), captain, 1);
  ASSERT_EQ(two.targets.size(), 2u);
  // The second target prices the whole jump from 1 to 3, 100 + 300 = 400, not just its last step.
  EXPECT_EQ(two.targets[1].full, 400);
  EXPECT_EQ(two.targets[1].shared, 400);
  EXPECT_EQ(two.targets[1].onCaptain, 0);
}

TEST(CaptainDevelopmentRulesTest, DockTextSwitchesAtTheSharedCostOfTheNextLevel) {
  const CaptainSaveData captain = Captain("CAP_B01", 1);
  // A pool equal to the cost counts as enough; one XP less switches the text.
  const CaptainLevelTab enough = Rules::LevelTab(Roster(captain, 100), captain, 1);
  const CaptainLevelTab short1 = Rules::LevelTab(Roster(captain, 99), captain, 1);
  EXPECT_EQ(Rules::LevelDockText(enough, true), "Choose target level");
  EXPECT_EQ(Rules::LevelDockText(enough, false), "Hedef seviyeyi seç");
  EXPECT_EQ(Rules::LevelDockText(short1, true), "Not enough Captain XP. Earn more in DSSA.");
  EXPECT_EQ(Rules::LevelDockText(short1, false), "Kaptan XP yetersiz. DSSA'dan kazanabilirsin.");
}

TEST(CaptainDevelopmentRulesTest, CapAndCommandCentreAboveThirty) {
  struct Case {
    int32_t level;
    int32_t cc;
    int32_t cap;
    bool capped;
  };
  // Centres 31 and 45 both give cap 300. At level 299 the plus-one offer and the highest
  // affordable level meet at 300, so a single target remains.
  const Case cases[] = {{10, 1, 10, true}, {300, 31, 300, true}, {300, 45, 300, true}, {299, 45, 300, false}};
  for (const Case& c : cases) {
    const CaptainSaveData captain = Captain("CAP_B01", c.level);
    // The largest possible pool rules out missing XP as the reason for an empty target list.
    const CaptainLevelTab tab = Rules::LevelTab(Roster(captain, INT64_MAX), captain, c.cc);
    EXPECT_EQ(tab.cap, c.cap) << c.level << "/" << c.cc;
    EXPECT_EQ(tab.capped, c.capped) << c.level << "/" << c.cc;
    if (c.capped) {
      EXPECT_TRUE(tab.targets.empty());
      EXPECT_EQ(tab.cost, 0);
    } else {
      EXPECT_EQ(Targets(tab), std::vector<int32_t>{300});
    }
  }
}

TEST(CaptainDevelopmentRulesTest, BottleXpCoveringTheLevelIsPaidOnTheCaptainWithAnEmptyPool) {
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  // The bottle holds 150 but the level costs 100, so the payment shows 100 on the captain and not
  // the whole bottle.
  const CaptainSaveData captain = Captain("CAP_B01", 1, 1, 0, 150);
  const CaptainLevelTab tab = Rules::LevelTab(Roster(captain, 0), captain, 1);
  EXPECT_FALSE(tab.PoolShort());
  ASSERT_EQ(Targets(tab), std::vector<int32_t>{2});
  EXPECT_EQ(tab.targets[0].shared, 0);
  EXPECT_EQ(tab.targets[0].onCaptain, 100);
  EXPECT_EQ(Rules::PaymentText(tab.targets[0], true), "On captain 100 + shared 0 XP");
  EXPECT_EQ(Rules::PaymentText(tab.targets[0], false), "Kaptanda 100 + ortak 0 XP");
}

TEST(CaptainDevelopmentRulesTest, PaymentTextGroupsThousandsInTheHudCulture) {
  // In the split case the parts add up to the full price: 1,233,567 + 1,000 = 1,234,567. With
  // nothing on the captain the text names the shared part alone.
  const CaptainLevelTarget sharedOnly{.target = 5, .full = 1234567, .shared = 1234567, .onCaptain = 0};
  const CaptainLevelTarget split{.target = 5, .full = 1234567, .shared = 1233567, .onCaptain = 1000};
  {
    // The inner block limits this object's lifetime, so the Turkish and English cultures are not
    // held at the same time.
    Engine::ScopedCulture culture(Engine::Culture::TrTR);
    EXPECT_EQ(Rules::PaymentText(sharedOnly, false), "1.234.567 ortak XP");
    EXPECT_EQ(Rules::PaymentText(split, false), "Kaptanda 1.000 + ortak 1.233.567 XP");
  }
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  EXPECT_EQ(Rules::PaymentText(sharedOnly, true), "1,234,567 shared XP");
}

// A legacy id or a level below 1 would make the cost rule throw; the tab keeps its summary.
TEST(CaptainDevelopmentRulesTest, UnpriceableCaptainsGetNoTargetsAndNothingThrows) {
  const CaptainSaveData cases[] = {Captain("CAP_B01", 0), Captain("CAP_B01", -2), Captain("CAP_LEGACY", 5)};
  for (const CaptainSaveData& captain : cases) {
    // Declared outside the assertion so that the tab assigned inside it can still be read below.
    CaptainLevelTab tab;
    ASSERT_NO_THROW(tab = Rules::LevelTab(Roster(captain, 1000000), captain, 5)) << *captain.CaptainId;
    EXPECT_FALSE(tab.priced) << *captain.CaptainId;
    EXPECT_FALSE(tab.error.empty()) << *captain.CaptainId;
    EXPECT_TRUE(tab.targets.empty()) << *captain.CaptainId;
    // Level and pool are filled in even when pricing fails, because the summary is drawn from
    // them.
    EXPECT_EQ(tab.level, captain.Level);
    EXPECT_EQ(tab.pool, 1000000);
  }
}

TEST(CaptainDevelopmentRulesTest, StatRowShowsTheNextLevelsGainUnlessCapped) {
  using C = Captains::CaptainCategory;
  const CaptainStatRow open = Rules::StatRow(Captain("CAP_P01", 49, 2), false);
  EXPECT_TRUE(open.known);
  // Now and next differ by one level at the same rank, 49 against 50 at rank 2.
  EXPECT_DOUBLE_EQ(open.now, CaptainGrowth::CoreStat(C::Epic, 49, 2));
  EXPECT_DOUBLE_EQ(open.next, CaptainGrowth::CoreStat(C::Epic, 50, 2));
  EXPECT_GT(open.next, open.now);
  const CaptainStatRow capped = Rules::StatRow(Captain("CAP_P01", 49, 2), true);
  EXPECT_DOUBLE_EQ(capped.next, capped.now);
  // The caller passes capped as false, but level 0 cannot be raised, so the row sets the flag
  // itself and repeats the current value as the next.
  const CaptainStatRow damaged = Rules::StatRow(Captain("CAP_P01", 0, 2), false);
  EXPECT_TRUE(damaged.capped);
  EXPECT_DOUBLE_EQ(damaged.next, damaged.now);
  CaptainStatRow legacy;
  ASSERT_NO_THROW(legacy = Rules::StatRow(Captain("CAP_LEGACY", 5), false));
  EXPECT_FALSE(legacy.known);
}

TEST(CaptainDevelopmentRulesTest, RankGainIsTheNextRanksCoreStatRise) {
  using C = Captains::CaptainCategory;
  // The level stays at 20 and the rank alone moves from 3 to 4, so the difference is the pure rank
  // gain.
  EXPECT_DOUBLE_EQ(Rules::RankGain(Captain("CAP_B02", 20, 3)),
                   CaptainGrowth::CoreStat(C::Rare, 20, 4) - CaptainGrowth::CoreStat(C::Rare, 20, 3));
  EXPECT_GT(Rules::RankGain(Captain("CAP_B02", 20, 3)), 0.0);
  EXPECT_DOUBLE_EQ(Rules::RankGain(Captain("CAP_B02", 20, 5)), 0.0);
  EXPECT_DOUBLE_EQ(Rules::RankGain(Captain("CAP_B02", 20, 9)), 0.0);
  // Starts at -1 so that the 0 checked below can come only from the call.
  double legacy = -1.0;
  ASSERT_NO_THROW(legacy = Rules::RankGain(Captain("CAP_LEGACY", 20, 2)));
  EXPECT_DOUBLE_EQ(legacy, 0.0);
}

TEST(CaptainDevelopmentRulesTest, NegativeCountsReadZero) {
  CaptainSaveData captain = Captain("CAP_B01", 1);
  CaptainRosterSaveData roster = Roster(captain, -40);
  roster.Shards = {{"CAP_B01", -7}, {"SHARD_UNIVERSAL_RARE", -1}};
  EXPECT_EQ(Rules::LevelTab(roster, captain, 1).pool, 0);
  // Three different ways to read zero follow: a negative entry, no id at all, and an id without an
  // entry.
  EXPECT_EQ(Rules::ShardBalance(roster, std::string("CAP_B01")), 0);
  EXPECT_EQ(Rules::ShardBalance(roster, std::nullopt), 0);
  EXPECT_EQ(Rules::ShardBalance(roster, std::string("CAP_B02")), 0);
  const CaptainRankTab tab = Rules::RankTab(roster, captain);
  EXPECT_EQ(tab.balance, 0);
  EXPECT_EQ(tab.universal, 0);
  // The shortage is counted from the clamped balance: 5 - 0 = 5, where the raw -7 would give 12.
  EXPECT_EQ(tab.missing, 5);
}

TEST(CaptainDevelopmentRulesTest, HighestLevelSkipsEmptyEntries) {
  CaptainRosterSaveData roster;
  roster.Owned = {Captain("CAP_B01", 4), CaptainSaveData{}, Captain("CAP_P01", 17)};
  // This entry has no id, so its 250 must not beat the 17 of a real captain.
  roster.Owned[1].Level = 250;
  EXPECT_EQ(Rules::HighestLevel(roster), 17);
  EXPECT_EQ(Rules::HighestLevel(CaptainRosterSaveData{}), 0);
}

TEST(CaptainDevelopmentRulesTest, RankTabTextsAndShardsFollowTheRankAndSteps) {
  struct Case {
    const char* id;
    int32_t rank;
    int32_t steps;
    int32_t personal;
    int32_t universal;
    int32_t expectedRank;
    const char* dock;
    const char* step;
    const char* universalCaption;
  };
  // The promotion text is the remaining chevrons times their price: rank 4 with 3 steps gives 2 ×
  // 50 = 100, and the 50 shards held are not deducted. When the balance cannot pay one chevron,
  // the text shows the gap instead, 10 - 3 = 7. Ranks 0 and -1 read as rank 1.
  const Case cases[] = {
      {"CAP_B01", 4, 4, 50, 0, 4, "Until promotion: 50 Shard", "Promote rank · 50 Shard", ""},
      {"CAP_B01", 4, 3, 50, 0, 4, "Until promotion: 100 Shard", "Complete chevron · 50 Shard", ""},
      {"CAP_B01", 2, 2, 10, 0, 2, "Until promotion: 30 Shard", "Complete chevron · 10 Shard", ""},
      {"CAP_B01", 2, 0, 3, 4, 2, "Missing personal Shards: 7", "Complete chevron · 10 Shard",
       "Universal Shards: 4/7 · Use"},
      {"CAP_P04", 3, 1, 0, 0, 3, "Missing personal Shards: 25", "Complete chevron · 25 Shard",
       "Universal Shards: 0/25 · Use"},
      {"CAP_O01", 1, 0, 2, 9, 1, "Missing personal Shards: 3", "Complete chevron · 5 Shard", ""},
      {"CAP_B01", 0, 0, 5, 0, 1, "Until promotion: 25 Shard", "Complete chevron · 5 Shard", ""},
      {"CAP_B01", -1, 0, 0, 0, 1, "Missing personal Shards: 5", "Complete chevron · 5 Shard",
       "Universal Shards: 0/5 · Use"},
  };
  for (const Case& c : cases) {
    CaptainRosterSaveData roster = Roster(Captain(c.id, 10, c.rank, c.steps), 0);
    roster.Shards = {{c.id, c.personal}};
    // A captain without a universal kind gets no such entry, so the 9 in the CAP_O01 row never
    // enters the roster and its caption stays empty.
    if (auto kind = CaptainGrowth::Universal(c.id)) roster.Shards.push_back({*kind, c.universal});
    const CaptainRankTab tab = Rules::RankTab(roster, roster.Owned[0]);
    EXPECT_EQ(tab.rank, c.expectedRank) << c.id << " rank " << c.rank;
    EXPECT_FALSE(tab.AtTop()) << c.id << " rank " << c.rank;
    EXPECT_EQ(Rules::RankDockText(tab, true), c.dock) << c.id << " rank " << c.rank;
    EXPECT_EQ(Rules::RankStepCaption(tab, true), c.step) << c.id << " rank " << c.rank;
    EXPECT_EQ(Rules::UniversalCaption(tab, true), c.universalCaption) << c.id << " rank " << c.rank;
  }
}

TEST(CaptainDevelopmentRulesTest, TheHighestRankCostsNothingAndARankAboveItReadsAsIt) {
  for (int32_t rank : {5, 7}) {
    CaptainRosterSaveData roster = Roster(Captain("CAP_B01", 10, rank, 0), 0);
    const CaptainRankTab tab = Rules::RankTab(roster, roster.Owned[0]);
    EXPECT_EQ(tab.rank, 5) << rank;
    EXPECT_TRUE(tab.AtTop()) << rank;
    // The roster holds no shards here, so 0 missing follows from the cost of 0 and not from a full
    // balance.
    EXPECT_EQ(tab.missing, 0) << rank;
    EXPECT_EQ(Rules::UniversalCaption(tab, true), "") << rank;
  }
}

TEST(CaptainDevelopmentRulesTest, RankTextsInTurkish) {
  // Four steps make the next chevron the promoting one, which selects the promotion caption.
  CaptainRosterSaveData roster = Roster(Captain("CAP_B01", 10, 2, 4), 0);
  roster.Shards = {{"CAP_B01", 3}, {"SHARD_UNIVERSAL_RARE", 8}};
  const CaptainRankTab tab = Rules::RankTab(roster, roster.Owned[0]);
  EXPECT_EQ(Rules::RankDockText(tab, false), "Eksik kişisel Shard: 7");
  EXPECT_EQ(Rules::RankStepCaption(tab, false), "Rütbe yükselt · 10 Shard");
  // The stock is not cut to the need: 8 held for 7 missing reads 8/7.
  EXPECT_EQ(Rules::UniversalCaption(tab, false), "Evrensel Shard: 8/7 · Kullan");
  // The tab holds copied numbers, so it has to be built again to see the new balance. With 10
  // shards the gap is closed and the text turns to 1 × 10 until promotion.
  roster.Shards[0].Count = 10;
  EXPECT_EQ(Rules::RankDockText(Rules::RankTab(roster, roster.Owned[0]), false), "Terfiye kalan: 10 Shard");
}

}  // namespace
}  // namespace QuarnHalvane::UI
