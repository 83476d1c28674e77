/*
 * Exercises the growth rules by calling them on a small in-memory roster and comparing balances,
 * captain fields, revision and receipts afterwards. A fixture rebuilt for each test holds the
 * roster and the database, and its Apply wrapper sends the roster's current revision, so tests of
 * stale requests call CaptainDevelopment directly. Refusals are mostly table-driven: a loop sets
 * up a row, expects its exact player text and checks that the balances stand still. The awakening
 * and migration tests need no fixture, as they work on a single captain or an empty roster.
 */
#include "captains/captain_development.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "captains/captain_growth.h"
#include "captains/captain_skill_books.h"
#include "core/captain_definition.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Captains {
namespace {

using Core::CaptainRosterSaveData;
using Core::CaptainSaveData;
using Core::CaptainShardSaveData;

// The fields not set here keep their defaults, so a test has to set balances, steps and skill
// levels itself.
CaptainSaveData Captain(const std::string& id, int32_t level = 1, int32_t rank = 1) {
  CaptainSaveData captain;
  captain.CaptainId = id;
  captain.Level = level;
  captain.Rank = rank;
  return captain;
}

// Returns -1 for a missing record, which keeps it apart from a record spent down to 0.
int32_t ShardsOf(const CaptainRosterSaveData& roster, const std::string& id) {
  for (const CaptainShardSaveData& shard : roster.Shards)
    if (shard.CaptainId == id) return shard.Count;
  return -1;
}

// A roster of a few captains and a database authoring two passives of CAP_P02 (the second one
// left unauthored) and one of CAP_B01.
class CaptainDevelopmentTest : public ::testing::Test {
 protected:
  // CAP_OLD is owned but unknown to the catalogue, which lets tests reach the legacy refusal. Only
  // CAP_P02 gets a definition; its second passive has a maxValue of 0.0, which the skill rules
  // treat as not authored. The revision starts at 4, so that 3 can serve as a stale one.
  CaptainDevelopmentTest() {
    roster = CaptainRosterSaveData::New();
    roster.Owned = {Captain("CAP_B01"), Captain("CAP_P02", 20, 2), Captain("CAP_O01"), Captain("CAP_OLD", 5)};
    roster.GrowthRevision = 4;
    auto epic = std::make_unique<Core::CaptainDefinition>();
    epic->id = "CAP_P02";
    Core::CaptainPassiveData passive;
    passive.id = "P_P02";
    passive.maxValue = 0.1;
    epic->passives.emplace_back(passive);
    passive.maxValue = 0.0;
    epic->passives.emplace_back(passive);
    database.AddCaptain(std::move(epic));
  }

  // Reads the revision at call time, so a test can chain commits without tracking the number.
  bool Apply(const std::string& request, const std::string& action, const std::string& captain, int32_t value,
             bool universal = false, int32_t commandCentre = 10) {
    return CaptainDevelopment::Apply(roster, request, roster.GrowthRevision, action, captain, value, universal,
                                     commandCentre, error, &database);
  }
  // Returns a reference into the roster, so writing through it changes what the next call sees. An
  // id that is not owned throws and ends the test.
  CaptainSaveData& Owned(const std::string& id) {
    for (CaptainSaveData& captain : roster.Owned)
      if (captain.CaptainId == id) return captain;
    throw std::logic_error("not owned");
  }

  CaptainRosterSaveData roster;
  Core::GameDatabase database;
  std::string error;
};

// The step to level 2 costs 100 here: 60 from the bottles and 40 from the pool. Both balances end
// at exactly 0, which shows that neither source is charged twice.
TEST_F(CaptainDevelopmentTest, XpTakesTheCaptainsBottleXpFirstAndThePoolForTheRest) {
  Owned("CAP_B01").BottleExperience208 = 60;
  roster.TacticalReports = 40;
  // CAP_P02 at 20 would make level 1 a catch-up level; the step is paid in full here.
  Owned("CAP_P02").Level = 1;
  ASSERT_TRUE(Apply("r1", "xp", "CAP_B01", 2)) << error;
  EXPECT_EQ(Owned("CAP_B01").Level, 2);
  EXPECT_EQ(Owned("CAP_B01").BottleExperience208, 0);
  EXPECT_EQ(roster.TacticalReports, 0);
  EXPECT_EQ(roster.GrowthRevision, 5);
  ASSERT_NE(roster.GrowthReceipts.Find("r1"), nullptr);
  EXPECT_EQ(*roster.GrowthReceipts.Find("r1"), "xp|CAP_B01|2|False");

  // With both balances empty the next level is refused, and the revision stays at 5 because a
  // refusal does not commit.
  ASSERT_FALSE(Apply("r2", "xp", "CAP_B01", 3));
  EXPECT_EQ(error, "Kaptan XP yetersiz.");
  EXPECT_EQ(Owned("CAP_B01").Level, 2);
  EXPECT_EQ(roster.GrowthRevision, 5);
}

// The pool is filled with a million XP so that a shortage cannot be the reason for a refusal.
TEST_F(CaptainDevelopmentTest, XpRefusesWhatTheRulesOrTheRecordCannotCarry) {
  roster.TacticalReports = 1'000'000;
  // The level and the bottle balance are written into the captain's record before the request; the
  // target is what the request asks for.
  struct Row {
    const char* name;
    const char* captain;
    int32_t level;
    int64_t bottle;
    int32_t target;
    const char* error;
  };
  const Row rows[] = {
      {"past the cap", "CAP_B01", 1, 0, 101, "Geçersiz hedef seviye veya CC tavanı."},
      {"level 0 in the record", "CAP_B01", 0, 0, 2, "Geçersiz hedef seviye veya CC tavanı."},
      {"level above 300 in the record", "CAP_B01", 301, 0, 100, "Geçersiz hedef seviye veya CC tavanı."},
      {"negative bottle XP", "CAP_B01", 1, -5, 2, "Kaptanın kayıtlı şişe XP bakiyesi geçersiz."},
      {"legacy captain", "CAP_OLD", 5, 0, 6, "Eski kaptan kaydı korundu; katalog eşlemesi gerekli."},
      {"not owned", "CAP_P05", 1, 0, 2, "Kaptan sahibi olunmalı."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // CAP_P05 is not in the roster, so Owned would throw for it. The std::string on the right
    // makes this compare the text and not two pointers.
    if (row.captain != std::string("CAP_P05")) {
      Owned(row.captain).Level = row.level;
      Owned(row.captain).BottleExperience208 = row.bottle;
    }
    // Copied after the row's setup, so the comparison shows only what Apply did.
    const CaptainRosterSaveData before = roster;
    EXPECT_FALSE(Apply(std::string("x-") + row.name, "xp", row.captain, row.target));
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(roster.TacticalReports, before.TacticalReports);
    EXPECT_EQ(roster.GrowthRevision, before.GrowthRevision);
    // The rows share one roster, so an empty receipt list also proves that none of the earlier
    // rows committed.
    EXPECT_TRUE(roster.GrowthReceipts.empty());
  }
}

// A step at rank 2 costs 10 shards. The captain holds 4, so 6 universal shards are needed and 20
// become 14.
TEST_F(CaptainDevelopmentTest, RankStepsUseUniversalShardsOnlyWhenFlagged) {
  Owned("CAP_B01").Rank = 2;
  roster.Shards = {{"CAP_B01", 4}, {"SHARD_UNIVERSAL_RARE", 20}};
  // Without the flag the request fails as a whole: the 4 own shards are not spent in part.
  ASSERT_FALSE(Apply("s1", "rank-step", "CAP_B01", 1, false));
  EXPECT_EQ(error, "Shard yetersiz; evrensel kullanım ayrı onay gerektirir.");
  EXPECT_EQ(ShardsOf(roster, "CAP_B01"), 4);
  ASSERT_TRUE(Apply("s2", "rank-step", "CAP_B01", 1, true)) << error;
  EXPECT_EQ(ShardsOf(roster, "CAP_B01"), 0);
  EXPECT_EQ(ShardsOf(roster, "SHARD_UNIVERSAL_RARE"), 14);
  EXPECT_EQ(Owned("CAP_B01").RankSteps, 1);
  EXPECT_EQ(*roster.GrowthReceipts.Find("s2"), "rank-step|CAP_B01|1|True");

  // The fifth step is a new rank.
  Owned("CAP_B01").RankSteps = 4;
  // Exactly the price of one step, so this one needs no universal shards and no flag.
  roster.Shards = {{"CAP_B01", 10}};
  ASSERT_TRUE(Apply("s3", "rank-step", "CAP_B01", 5)) << error;
  EXPECT_EQ(Owned("CAP_B01").Rank, 3);
  EXPECT_EQ(Owned("CAP_B01").RankSteps, 0);
}

// Rank 3 with 2 steps done leaves 3 steps at 25 shards, 75 in all, so 80 become 5. The value 4
// names the next rank, and the steps return to 0.
TEST_F(CaptainDevelopmentTest, AStarPaysTheStepsLeftOfTheRank) {
  CaptainSaveData& captain = Owned("CAP_B01");
  captain.Rank = 3;
  captain.RankSteps = 2;
  roster.Shards = {{"CAP_B01", 80}};
  ASSERT_TRUE(Apply("star", "star", "CAP_B01", 4)) << error;
  EXPECT_EQ(ShardsOf(roster, "CAP_B01"), 5);
  EXPECT_EQ(captain.Rank, 4);
  EXPECT_EQ(captain.RankSteps, 0);
}

// Every row is sent with the universal flag set, so a shortage comes from the balances and not
// from a missing consent.
TEST_F(CaptainDevelopmentTest, RankTargetsAndBalancesThatDoNotFitAreRefused) {
  struct Row {
    const char* name;
    const char* captain;
    const char* action;
    int32_t rank, steps, value;
    std::vector<CaptainShardSaveData> shards;
    const char* error;
  };
  // Some values are picked so that just one rule can refuse. Steps 5 with value 6 and steps -1
  // with value 0 both match "current plus one", which leaves the range check; at rank 5 the value
  // 1 fits as well, which leaves the missing step cost. An own balance of -3 counts as 0, so the
  // full price would have to come from universal shards.
  const Row rows[] = {
      {"step out of turn", "CAP_B01", "rank-step", 1, 0, 2, {{"CAP_B01", 99}}, "Rütbe hedefi geçersiz."},
      {"star out of turn", "CAP_B01", "star", 1, 0, 3, {{"CAP_B01", 99}}, "Rütbe hedefi geçersiz."},
      {"top rank", "CAP_B01", "rank-step", 5, 0, 1, {{"CAP_B01", 99}}, "Rütbe hedefi geçersiz."},
      {"steps outside 0..4", "CAP_B01", "rank-step", 1, 5, 6, {{"CAP_B01", 99}}, "Rütbe hedefi geçersiz."},
      {"negative steps", "CAP_B01", "rank-step", 1, -1, 0, {{"CAP_B01", 99}}, "Rütbe hedefi geçersiz."},
      {"negative own shards",
       "CAP_B01",
       "rank-step",
       1,
       0,
       1,
       {{"CAP_B01", -3}},
       "Shard yetersiz; evrensel kullanım ayrı onay gerektirir."},
      {"no universal record",
       "CAP_B01",
       "rank-step",
       1,
       0,
       1,
       {{"CAP_B01", 2}},
       "Shard yetersiz; evrensel kullanım ayrı onay gerektirir."},
      {"Celestial has no universal shard",
       "CAP_O01",
       "rank-step",
       1,
       0,
       1,
       {{"CAP_O01", 1}},
       "Shard yetersiz; evrensel kullanım ayrı onay gerektirir."},
      {"unsupported action", "CAP_B01", "awaken", 1, 0, 1, {}, "Desteklenmeyen kaptan işlemi."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Owned(row.captain).Rank = row.rank;
    Owned(row.captain).RankSteps = row.steps;
    roster.Shards = row.shards;
    // Another category's universal shards never pay.
    roster.Shards.push_back({"SHARD_UNIVERSAL_EPIC", 500});
    // Taken after the epic shards are added, so the comparison covers them too and would reveal a
    // payment from the wrong category.
    const std::vector<CaptainShardSaveData> before = roster.Shards;
    EXPECT_FALSE(Apply(std::string("r-") + row.name, row.action, row.captain, row.value, true));
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(roster.Shards, before);
    EXPECT_EQ(Owned(row.captain).Rank, row.rank);
    // The revision is still the fixture's 4 after every row, as no row commits.
    EXPECT_EQ(roster.GrowthRevision, 4);
  }
}

// Follows one book balance through the costs: level 3 takes 20 of 25, level 4 would take 40 and
// level 1 takes 2. The active and the passive skill of this captain draw on the same books.
TEST_F(CaptainDevelopmentTest, SkillsNeedTheRankAndTheBooksOfTheCategory) {
  CaptainSaveData& epic = Owned("CAP_P02");
  epic.PassiveAbilityLevels = {2, 0, 0};
  roster.SkillBooks["PurpleCaptainPassiveSkillBook"] = 25;
  // The captain is still at rank 2 here and has books enough for level 3, so only the rank can
  // refuse.
  ASSERT_FALSE(Apply("k1", "skill-passive:0", "CAP_P02", 3));
  EXPECT_EQ(error, "Beceri için Rütbe 3 gerekiyor.");
  epic.Rank = 3;
  ASSERT_TRUE(Apply("k2", "skill-passive:0", "CAP_P02", 3)) << error;
  EXPECT_EQ(epic.PassiveAbilityLevels, (std::vector<int32_t>{3, 0, 0}));
  EXPECT_EQ(roster.SkillBooks["PurpleCaptainPassiveSkillBook"], 5);

  // Rank 4 lifts the rank limit for level 4, so the refusal now comes from the books: 5 held, 40
  // needed.
  epic.Rank = 4;
  ASSERT_FALSE(Apply("k3", "skill-passive:0", "CAP_P02", 4));
  EXPECT_EQ(error, "Mor Beceri Kitabı yetersiz: 5 / 40");
  // A negative balance is shown to the player as 0, but the stored -7 is left as it is.
  roster.SkillBooks["PurpleCaptainPassiveSkillBook"] = -7;
  ASSERT_FALSE(Apply("k4", "skill-passive:0", "CAP_P02", 4));
  EXPECT_EQ(error, "Mor Beceri Kitabı yetersiz: 0 / 40");
  EXPECT_EQ(roster.SkillBooks["PurpleCaptainPassiveSkillBook"], -7);

  // CAP_P02 has a squad skill, so its first active skill exists.
  roster.SkillBooks["PurpleCaptainPassiveSkillBook"] = 2;
  ASSERT_TRUE(Apply("k5", "skill-active:0", "CAP_P02", 1)) << error;
  EXPECT_EQ(epic.ActiveAbilityLevels[0], 1);
  EXPECT_EQ(roster.SkillBooks["PurpleCaptainPassiveSkillBook"], 0);
}

// Rank 5 and 1000 books take the rank and the price out of play, so each refusal comes from the
// skill's index or its level.
TEST_F(CaptainDevelopmentTest, SkillsThatAreNotAuthoredOrNotNextAreRefused) {
  CaptainSaveData& epic = Owned("CAP_P02");
  epic.Rank = 5;
  roster.SkillBooks["PurpleCaptainPassiveSkillBook"] = 1000;
  struct Row {
    const char* action;
    int32_t value;
    std::vector<int32_t> passives;
    const char* error;
  };
  // The first six rows fail on the index: not authored, out of range, not a number, empty or
  // negative. The last three fail on the level: 2 skips level 1, 6 lies past the top level 5, and
  // an empty list has no stored level to raise.
  const Row rows[] = {
      {"skill-passive:1", 1, {0, 0, 0}, "Bu beceri henüz tanımlı değil."},  // authored without a value
      {"skill-passive:2", 1, {0, 0, 0}, "Bu beceri henüz tanımlı değil."},  // beyond the definition
      {"skill-active:1", 1, {0, 0, 0}, "Bu beceri henüz tanımlı değil."},   // actives only at 0
      {"skill-passive:x", 1, {0, 0, 0}, "Bu beceri henüz tanımlı değil."},
      {"skill-passive:", 1, {0, 0, 0}, "Bu beceri henüz tanımlı değil."},
      {"skill-passive:-1", 1, {0, 0, 0}, "Bu beceri henüz tanımlı değil."},
      {"skill-passive:0", 2, {0, 0, 0}, "Sıradaki beceri seviyesini seç."},  // skips a level
      {"skill-passive:0", 6, {5, 0, 0}, "Sıradaki beceri seviyesini seç."},
      {"skill-passive:0", 1, {}, "Sıradaki beceri seviyesini seç."},  // a short list
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.action << " to " << row.value);
    epic.PassiveAbilityLevels = row.passives;
    // The id is built from action and value. Since a refusal stores no receipt, even a repeated id
    // would be judged afresh.
    EXPECT_FALSE(Apply(std::string("q-") + row.action + std::to_string(row.value), row.action, "CAP_P02", row.value));
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(epic.PassiveAbilityLevels, row.passives);
    EXPECT_EQ(roster.SkillBooks["PurpleCaptainPassiveSkillBook"], 1000);
  }
  // A book id without a known name comes back unchanged, so the player sees the raw id and not an
  // empty text.
  EXPECT_EQ(CaptainSkillBooks::Name("BlueCaptainSkillBook"), "Mavi Beceri Kitabı");
  EXPECT_EQ(CaptainSkillBooks::Name("CelestialCaptainSkillBook"), "Kızıl Beceri Kitabı");
  EXPECT_EQ(CaptainSkillBooks::Name("Mystery"), "Mystery");
  // The cost is looked up by the level to be reached; a level past the top gives 0.
  EXPECT_EQ(CaptainSkillBooks::Cost("CAP_P02", 3), 20);
  EXPECT_EQ(CaptainSkillBooks::Cost("CAP_O01", 5), 160);
  EXPECT_EQ(CaptainSkillBooks::Cost("CAP_B01", 6), 0);
}

// Covers the four outcomes for a request id: replayed, reused with other content, new but stale,
// and malformed.
TEST_F(CaptainDevelopmentTest, ARequestAppliesOnceAndItsReceiptCannotChange) {
  roster.TacticalReports = 1000;
  ASSERT_TRUE(Apply("same", "xp", "CAP_B01", 2)) << error;
  // The roster is now at revision 5, so the replay below with revision 4 succeeds only because its
  // receipt is found before the revision is compared.
  const CaptainRosterSaveData after = roster;
  // The replay carries the revision it was sent with.
  ASSERT_TRUE(CaptainDevelopment::Apply(roster, "same", 4, "xp", "CAP_B01", 2, false, 10, error, &database));
  EXPECT_EQ(roster.TacticalReports, after.TacticalReports);
  EXPECT_EQ(roster.GrowthRevision, after.GrowthRevision);
  EXPECT_EQ(roster.GrowthReceipts, after.GrowthReceipts);
  // The revision sent here is current, so the refusal comes from the text alone: the receipt says
  // level 2 and the request says level 3.
  ASSERT_FALSE(Apply("same", "xp", "CAP_B01", 3));
  EXPECT_EQ(error, "İşlem içeriği değiştirilemez.");

  // The same old revision under an unused id finds no receipt and is refused as stale.
  ASSERT_FALSE(CaptainDevelopment::Apply(roster, "new", 4, "xp", "CAP_B01", 3, false, 10, error, &database));
  EXPECT_EQ(error, "Kaptan kaydı değişti; güncelleyin.");

  // Empty, blank and one character too long; the last call below shows that exactly 128 characters
  // are accepted.
  for (const std::string& bad : {std::string(), std::string("  \t"), std::string(129, 'a')}) {
    EXPECT_FALSE(Apply(bad, "xp", "CAP_B01", 3));
    EXPECT_EQ(error, "Kalıcı işlem kimliği gerekli.");
  }
  EXPECT_TRUE(Apply(std::string(128, 'a'), "xp", "CAP_B01", 3)) << error;
}

// Only the latest receipts are kept. A request whose receipt was dropped is older than the
// roster's revision, so replaying it is refused instead of paying again.
TEST_F(CaptainDevelopmentTest, DroppedReceiptsCannotBeReplayedIntoASecondPayment) {
  // Enough shards for every step in the loop, so no request fails for want of them.
  roster.Shards = {{"CAP_O01", 1'000'000}};
  const int64_t firstRevision = roster.GrowthRevision;
  ASSERT_TRUE(Apply("first", "rank-step", "CAP_O01", 1)) << error;
  // The first receipt plus MaxEntries more is one too many for the list, so exactly the oldest is
  // dropped and "later-0" becomes the front.
  for (std::size_t i = 0; i < Core::CaptainGrowthReceipts::MaxEntries; ++i) {
    CaptainSaveData& celestial = Owned("CAP_O01");
    // Rank and steps are put back each time so that step 1 is again the valid next target.
    celestial.Rank = 1;
    celestial.RankSteps = 0;
    ASSERT_TRUE(Apply("later-" + std::to_string(i), "rank-step", "CAP_O01", 1)) << error;
  }
  EXPECT_EQ(roster.GrowthReceipts.Find("first"), nullptr);
  EXPECT_NE(roster.GrowthReceipts.Find("later-0"), nullptr);
  EXPECT_EQ(roster.GrowthReceipts.begin()->first, "later-0");
  const int32_t shards = ShardsOf(roster, "CAP_O01");
  // Makes the replayed target valid once more. With shards left and the receipt gone, the old
  // revision is the one thing that stops a second payment.
  Owned("CAP_O01").Rank = 1;
  Owned("CAP_O01").RankSteps = 0;
  EXPECT_FALSE(CaptainDevelopment::Apply(roster, "first", firstRevision, "rank-step", "CAP_O01", 1, false, 10, error,
                                         &database));
  EXPECT_EQ(error, "Kaptan kaydı değişti; güncelleyin.");
  EXPECT_EQ(ShardsOf(roster, "CAP_O01"), shards);
}

// Walks the refusals in the order Exchange checks them, then one successful move with its replay,
// then the int32 limit of the target's balance.
TEST_F(CaptainDevelopmentTest, ExchangeRefusesInItsOrderAndMovesShardsOnce) {
  // CAP_P03 is left out to stand for a captain not yet released, and CAP_P05 belongs to season 3,
  // the season used in most rows.
  const std::map<std::string, int32_t, std::less<>> release = {
      {"CAP_B01", 1}, {"CAP_P02", 1}, {"CAP_P05", 3}, {"CAP_O01", 1}};
  Owned("CAP_B01").Rank = 5;
  roster.Shards = {{"CAP_B01", 30}};
  // Takes the revision as an argument, unlike the fixture's Apply, because stale and replayed
  // requests are part of this test.
  const auto exchange = [&](const std::string& request, int64_t revision, const std::string& source,
                            const std::string& target, int32_t amount, int32_t season) {
    return CaptainDevelopment::Exchange(roster, request, revision, source, target, amount, season, release, error);
  };
  struct Row {
    const char* name;
    const char* request;
    int64_t revision;
    const char* source;
    const char* target;
    int32_t amount, season;
    const char* error;
  };
  const Row rows[] = {
      // Each row also breaks the rules checked after the one it names: the first refusal wins.
      {"no request id", " ", 3, "CAP_OLD", "CAP_O01", 0, 1, "İşlem kimliği gerekli."},
      {"stale revision", "e", 3, "CAP_OLD", "CAP_O01", 0, 1, "Kaptan kaydı değişti."},
      {"first season", "e", 4, "CAP_OLD", "CAP_O01", 0, 1, "Shard Takası Sezon 2'de açılır."},
      {"no amount", "e", 4, "CAP_P02", "CAP_B01", 0, 3, "Yalnız önceki sezonun uygun kaptan Shard'ı hedeflenebilir."},
      {"to itself", "e", 4, "CAP_B01", "CAP_B01", 5, 3, "Yalnız önceki sezonun uygun kaptan Shard'ı hedeflenebilir."},
      {"target of this season", "e", 4, "CAP_B01", "CAP_P05", 5, 3,
       "Yalnız önceki sezonun uygun kaptan Shard'ı hedeflenebilir."},
      {"target not released", "e", 4, "CAP_B01", "CAP_P03", 5, 3,
       "Yalnız önceki sezonun uygun kaptan Shard'ı hedeflenebilir."},
      {"Celestial target", "e", 4, "CAP_B01", "CAP_O01", 5, 3,
       "Yalnız önceki sezonun uygun kaptan Shard'ı hedeflenebilir."},
      {"legacy source", "e", 4, "CAP_OLD", "CAP_P02", 5, 3,
       "Yalnız önceki sezonun uygun kaptan Shard'ı hedeflenebilir."},
      {"source below rank 5", "e", 4, "CAP_P02", "CAP_B01", 5, 3,
       "Yalnız Rütbe V kaptanın fazla Shard bakiyesi kullanılabilir."},
      {"more than held", "e", 4, "CAP_B01", "CAP_P02", 31, 3,
       "Yalnız Rütbe V kaptanın fazla Shard bakiyesi kullanılabilir."},
  };
  // The id "e" is used by nearly all rows and then succeeds below, which works because refused
  // requests leave no receipt behind.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(exchange(row.request, row.revision, row.source, row.target, row.amount, row.season));
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(ShardsOf(roster, "CAP_B01"), 30);
    EXPECT_EQ(roster.GrowthRevision, 4);
  }

  // CAP_P02 has no shard record yet, so this move also covers the branch that adds one, starting
  // from the 10 moved shards.
  ASSERT_TRUE(exchange("e", 4, "CAP_B01", "CAP_P02", 10, 3)) << error;
  EXPECT_EQ(ShardsOf(roster, "CAP_B01"), 20);
  EXPECT_EQ(ShardsOf(roster, "CAP_P02"), 10);
  EXPECT_EQ(*roster.GrowthReceipts.Find("e"), "exchange|CAP_B01|CAP_P02|10");
  // Sent with revision 4 although the roster is at 5: the receipt answers it, and the target keeps
  // 10 instead of getting 20.
  ASSERT_TRUE(exchange("e", 4, "CAP_B01", "CAP_P02", 10, 3));
  EXPECT_EQ(ShardsOf(roster, "CAP_P02"), 10);
  // The revision is current, but amount 11 does not match the receipt for 10.
  EXPECT_FALSE(exchange("e", 5, "CAP_B01", "CAP_P02", 11, 3));
  EXPECT_EQ(error, "İşlem içeriği değiştirilemez.");

  // The target's balance may reach the limit, never pass it.
  roster.Shards = {{"CAP_B01", 30}, {"CAP_P02", std::numeric_limits<int32_t>::max() - 5}};
  // The target is 5 below the limit, so 6 would pass it by one. Nothing is committed, which is why
  // the next request still uses revision 5.
  EXPECT_FALSE(exchange("f", 5, "CAP_B01", "CAP_P02", 6, 3));
  EXPECT_EQ(error, "Yalnız Rütbe V kaptanın fazla Shard bakiyesi kullanılabilir.");
  ASSERT_TRUE(exchange("g", 5, "CAP_B01", "CAP_P02", 5, 3)) << error;
  EXPECT_EQ(ShardsOf(roster, "CAP_P02"), std::numeric_limits<int32_t>::max());
}

// The ready captain meets every condition, and each row then breaks one of them.
TEST(CaptainDevelopmentAwakenTest, OnlyAFullyTrainedRankFiveCaptainAboveRareAwakens) {
  CaptainSaveData ready = Captain("CAP_P02", 50, 5);
  ready.ActiveAbilityLevels = {5, 0, 0};
  // The third passive is 0, yet the captain is ready, because only the 2 authored ones are
  // counted.
  ready.PassiveAbilityLevels = {5, 5, 0};
  EXPECT_TRUE(CaptainDevelopment::CanAwaken(&ready, 1, 2, true));
  struct Row {
    const char* name;
    void (*change)(CaptainSaveData&);
    int32_t actives, passives;
    bool verified;
  };
  // The two rows with an authored count of 0 matter because a check over no skills would otherwise
  // count as fully trained.
  const Row rows[] = {
      {"Rare", [](CaptainSaveData& c) { c.CaptainId = "CAP_B01"; }, 1, 2, true},
      {"legacy", [](CaptainSaveData& c) { c.CaptainId = "CAP_OLD"; }, 1, 2, true},
      {"awakened", [](CaptainSaveData& c) { c.Enlightened = true; }, 1, 2, true},
      {"rank 4", [](CaptainSaveData& c) { c.Rank = 4; }, 1, 2, true},
      {"a skill below 5", [](CaptainSaveData& c) { c.PassiveAbilityLevels[1] = 4; }, 1, 2, true},
      {"a short list", [](CaptainSaveData& c) { c.PassiveAbilityLevels = {5}; }, 1, 2, true},
      {"no authored active", [](CaptainSaveData&) {}, 0, 2, true},
      {"no authored passive", [](CaptainSaveData&) {}, 1, 0, true},
      {"trial not verified", [](CaptainSaveData&) {}, 1, 2, false},
  };
  for (const Row& row : rows) {
    // A fresh copy for each row keeps one change from spilling into the next.
    CaptainSaveData captain = ready;
    row.change(captain);
    EXPECT_FALSE(CaptainDevelopment::CanAwaken(&captain, row.actives, row.passives, row.verified)) << row.name;
  }
  EXPECT_FALSE(CaptainDevelopment::CanAwaken(nullptr, 1, 2, true));
}

// A default roster is raised to version 1, while a roster already at 3 keeps its number.
TEST(CaptainDevelopmentMigrateTest, RaisesTheGrowthModelAndNeverLowersIt) {
  CaptainRosterSaveData roster;
  CaptainDevelopment::Migrate(roster);
  EXPECT_EQ(roster.GrowthVersion, 1);
  roster.GrowthVersion = 3;
  CaptainDevelopment::Migrate(roster);
  EXPECT_EQ(roster.GrowthVersion, 3);
}

}  // namespace
}  // namespace QuarnHalvane::Captains
