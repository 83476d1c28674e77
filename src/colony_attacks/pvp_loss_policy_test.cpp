// The PvP loss shares, the garrison written back after a battle, and the structures' health.
#include "colony_attacks/pvp_loss_policy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "colony_attacks/garrison_consequence.h"
#include "colony_attacks/pvp_battle_kernel.h"
#include "colony_attacks/pvp_test_support.h"
#include "core/save/garrison_save_data.h"
#include "defence/colony_defense_service.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

using Combat::CombatOutcome;
using Combat::CombatReportGroup;
using Combat::CombatReportSide;

// Builds a report group whose counts add up: with start 20, damaged 3 and permanent 7, both
// EndCount and Intact come to 10. Nothing checks the arguments, so damaged plus permanent must
// stay within start or both turn negative.
CombatReportGroup Lost(const char* unitId, int start, int damaged, int permanent,
                       Combat::ShipClass shipClass = Combat::ShipClass::Warship) {
  CombatReportGroup group;
  group.UnitId = unitId;
  group.ShipClass = shipClass;
  group.Tier = 1;
  group.StartCount = start;
  group.EndCount = start - damaged - permanent;
  // Health, damage dealt and salvo count are arbitrary markers. The split test reads them back to
  // see that reclassifying leaves them alone, so a change here has to be repeated there.
  group.EndHealth = 123.5;
  group.DamageDealt = 77;
  group.SalvoCount = 4;
  group.Damaged = damaged;
  group.Permanent = permanent;
  group.Intact = start - damaged - permanent;
  return group;
}

// Makes one snapshot group per reduction, in the order given. Position is what ties a reduction to
// a report group, so the groups carry no unit id.
Combat::FleetSnapshot WithReductions(const std::vector<double>& reductions) {
  Combat::FleetSnapshot snapshot;
  for (double reduction : reductions) {
    Combat::ShipGroupSnapshot group;
    group.PermanentLossReduction = reduction;
    snapshot.Groups.push_back(group);
  }
  return snapshot;
}

// Pins both tables of shares. The home share is the lower one for every outcome listed, and a
// defeat by retreat costs as much as a plain defeat. The value cast from 9 expects the shares of a
// draw, which makes the draw the fallback.
TEST(PvpLossPolicyTest, TheSharesFollowEachSidesOwnOutcome) {
  struct Case {
    CombatOutcome outcome;
    double away, home;
  };
  const Case cases[] = {
      {CombatOutcome::Victory, 0.08, 0.05}, {CombatOutcome::VictoryByRetreat, 0.15, 0.10},
      {CombatOutcome::Draw, 0.25, 0.15},    {CombatOutcome::DefeatByRetreat, 0.50, 0.35},
      {CombatOutcome::Defeat, 0.50, 0.35},  {static_cast<CombatOutcome>(9), 0.25, 0.15},
  };
  for (const Case& c : cases) {
    // The outcome is printed as a number so that a failure names its row.
    EXPECT_DOUBLE_EQ(PvpLossPolicy::AwayShare(c.outcome), c.away) << static_cast<int>(c.outcome);
    EXPECT_DOUBLE_EQ(PvpLossPolicy::HomeShare(c.outcome), c.home) << static_cast<int>(c.outcome);
  }
  // NaN has to be caught on purpose: comparisons with it are false, so a plain pair of range
  // checks would let it through into the loss count.
  EXPECT_EQ(PvpLossPolicy::Clamp01(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(PvpLossPolicy::Clamp01(-0.2), 0);
  EXPECT_EQ(PvpLossPolicy::Clamp01(1.7), 1);
  EXPECT_EQ(PvpLossPolicy::Clamp01(0.4), 0.4);
}

// Runs single-group sides through Reclassify. The permanent losses are round(lost x share x (1 -
// reduction)), where lost is damaged plus permanent as reported, and the remainder of lost becomes
// damaged.
TEST(PvpLossPolicyTest, LostHullsSplitIntoDamagedAndPermanentByTheShareAndTheReduction) {
  struct Case {
    const char* name;
    CombatOutcome outcome;
    bool attacker;
    int start, damaged, permanent;
    double reduction;
    int expectedPermanent;
  };
  // The first two rows share the factor 0.08 x 0.5 = 0.04 and differ in the hulls lost: 10 give
  // 0.4 and none permanent, 13 give 0.52 and one. The two rows with a reduction outside 0 to 1
  // show the clamping: unclamped, 1.5 would give a negative loss of -1.75, and -0.5 would give
  // 5.25 instead of 3.5.
  const Case cases[] = {
      {"a winning attacker losing 10 at 0.5: round(0.4)", CombatOutcome::Victory, true, 20, 3, 7, 0.5, 0},
      {"a winning attacker losing 13 at 0.5: round(0.52)", CombatOutcome::Victory, true, 20, 13, 0, 0.5, 1},
      {"a beaten defender losing 3: round(1.05)", CombatOutcome::Defeat, false, 3, 0, 3, 0, 1},
      {"half away from zero: 0.35 x 10 = 3.5", CombatOutcome::Defeat, false, 10, 10, 0, 0, 4},
      {"a reduction above 1 counts as 1", CombatOutcome::Defeat, false, 10, 10, 0, 1.5, 0},
      {"a reduction below 0 counts as 0", CombatOutcome::Defeat, false, 10, 10, 0, -0.5, 4},
      {"nothing lost", CombatOutcome::Defeat, true, 8, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatReportSide side;
    side.PlayerId = "player:x";
    side.Outcome = c.outcome;
    side.CompositionRps = 1.2;
    side.RobotPool.Permanent = 3;
    side.Groups = {Lost("Unit_Warship", c.start, c.damaged, c.permanent)};
    const Combat::FleetSnapshot snapshot = WithReductions({c.reduction});
    const std::optional<CombatReportSide> result = PvpLossPolicy::Reclassify(&side, &snapshot, c.attacker);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->Groups.size(), 1u);
    const CombatReportGroup& group = result->Groups[0];
    // Reclassifying moves hulls between damaged and permanent but never changes their sum, so
    // Intact must still be the start less the same total.
    const int lost = c.damaged + c.permanent;
    EXPECT_EQ(group.Permanent, c.expectedPermanent);
    EXPECT_EQ(group.Damaged, lost - c.expectedPermanent);
    EXPECT_EQ(group.Intact, c.start - lost);
    // Everything else is the library's, robots included.
    EXPECT_EQ(group.EndHealth, 123.5);
    EXPECT_EQ(group.DamageDealt, 77);
    EXPECT_EQ(group.SalvoCount, 4);
    EXPECT_EQ(result->RobotPool.Permanent, 3);
    EXPECT_EQ(result->CompositionRps, 1.2);
    EXPECT_EQ(result->PlayerId, "player:x");
  }
}

// Uses three identical losses of 3 hulls, so any difference in the result comes from the reduction
// found at the same index. As beaten attackers they lose 3 x 0.5 = 1.5, rounded to 2, unless a
// reduction lowers it.
TEST(PvpLossPolicyTest, GroupsMatchTheSnapshotByIndexAndMissingInputsAreKept) {
  CombatReportSide side;
  side.Outcome = CombatOutcome::Defeat;
  side.Groups = {Lost("Unit_Warship", 3, 0, 3), Lost("Unit_Raider", 3, 0, 3), Lost("Unit_Hauler", 3, 0, 3)};
  // The first group is spared entirely, the third has no snapshot group and no reduction.
  const Combat::FleetSnapshot snapshot = WithReductions({1.0, 0.0});
  const std::optional<CombatReportSide> away = PvpLossPolicy::Reclassify(&side, &snapshot, true);
  ASSERT_TRUE(away.has_value());
  EXPECT_EQ(away->Groups[0].Permanent, 0);
  EXPECT_EQ(away->Groups[1].Permanent, 2);  // round(1.5)
  EXPECT_EQ(away->Groups[2].Permanent, 2);
  // Without a snapshot no group has a reduction, so the first group, spared above, now loses 2
  // like the others.
  EXPECT_EQ(PvpLossPolicy::Reclassify(&side, nullptr, true)->Groups[0].Permanent, 2);

  EXPECT_FALSE(PvpLossPolicy::Reclassify(nullptr, &snapshot, true).has_value());
  // A side without groups is still a valid side: it comes back with its robot losses, even though
  // the snapshot passed along has two groups.
  CombatReportSide empty;
  empty.Outcome = CombatOutcome::Victory;
  empty.RobotPool.Permanent = 2;
  const std::optional<CombatReportSide> same = PvpLossPolicy::Reclassify(&empty, &snapshot, false);
  ASSERT_TRUE(same.has_value());
  EXPECT_TRUE(same->Groups.empty());
  EXPECT_EQ(same->RobotPool.Permanent, 2);
}

// Runs GarrisonConsequence against real game data and collects the damaged hulls it hands out
// through its callback.
class GarrisonConsequenceTest : public ::testing::Test {
 protected:
  // Entries are stored as optionals in the save record, so each plain entry is wrapped on the way
  // in.
  static Core::GarrisonSaveData Record(const std::vector<Core::GarrisonUnitEntry>& entries,
                                       const std::vector<std::string>& captains) {
    Core::GarrisonSaveData record;
    for (const Core::GarrisonUnitEntry& entry : entries) record.Entries.emplace_back(entry);
    for (const std::string& captain : captains) record.AssignedCaptainIds.emplace_back(captain);
    return record;
  }

  // Passes a callback that notes each damaged batch in the fixture, and lets the result land in
  // the caller's record, leaving the one before the battle const.
  GarrisonLosses Apply(const Core::GarrisonSaveData& before, const CombatReportSide& side,
                       Core::GarrisonSaveData& after) {
    return GarrisonConsequence::Apply(
        &before, &side, &data.Database(),
        [this](std::string_view unitId, int32_t tier, int32_t count) {
          damaged.push_back({std::string(unitId), tier, count});
        },
        after);
  }

  PvpGameData data;
  // Grows with every Apply in a test and is not cleared between calls, so check it before applying
  // a second time.
  std::vector<Core::GarrisonUnitEntry> damaged;
};

// Four robots are lost out of 5 + 3 + 2 = 10. The first line loses 5 x 4 / 10 = 2, the second 1.2,
// cut to 1, and the last the remaining 1, so the parts add up to 4 whatever the rounding.
TEST_F(GarrisonConsequenceTest, RobotsLostSpreadOverTheRobotLinesTheLastTakingTheRemainder) {
  const Core::GarrisonSaveData before =
      Record({{"Unit_Robot", 1, 5}, {"Unit_Warship", 1, 4}, {"Unit_Robot", 2, 3}, {"Unit_Robot", 3, 2}}, {"CAP_A"});
  CombatReportSide side;
  side.RobotPool.Permanent = 4;
  side.Groups = {Lost("Unit_Warship", 4, 1, 1)};
  Core::GarrisonSaveData after;
  const GarrisonLosses losses = Apply(before, side, after);
  // In order: hulls intact, damaged, permanently lost, and robots lost. The intact count is 2
  // although six robots also remain, since robots are counted apart from hulls.
  EXPECT_EQ(losses, GarrisonLosses(2, 1, 1, 4));
  // Hulls first, then the robots left: 5, 3, 2 lose 2, 1, 1.
  const std::vector<std::optional<Core::GarrisonUnitEntry>> expected{
      Core::GarrisonUnitEntry{"Unit_Warship", 1, 2}, Core::GarrisonUnitEntry{"Unit_Robot", 1, 3},
      Core::GarrisonUnitEntry{"Unit_Robot", 2, 2}, Core::GarrisonUnitEntry{"Unit_Robot", 3, 1}};
  EXPECT_EQ(after.Entries, expected);
  // The damaged hull leaves the garrison entry, which drops from 4 to 2, and reaches the callback
  // instead. Permanent losses and robots are not reported there.
  EXPECT_EQ(damaged, (std::vector<Core::GarrisonUnitEntry>{{"Unit_Warship", 1, 1}}));

  // More lost than there are robots: all of them, no more.
  side.RobotPool.Permanent = 50;
  EXPECT_EQ(Apply(before, side, after).RobotsLost, 10);
}

// The captains stay as long as any entry survives. The lost tower is in the report to show that
// structures are not garrison units: the permanent count stays 1, not 2.
TEST_F(GarrisonConsequenceTest, AWipedGarrisonKeepsNoCaptainsAndOneSurvivorKeepsThemAll) {
  const Core::GarrisonSaveData before = Record({{"Unit_Warship", 1, 3}}, {"CAP_A", "CAP_B"});
  CombatReportSide side;
  side.Groups = {Lost("Unit_Warship", 3, 2, 1), Lost("Structure_Tower1", 1, 0, 1, Combat::ShipClass::Structure)};
  Core::GarrisonSaveData after;
  EXPECT_EQ(Apply(before, side, after), GarrisonLosses(0, 2, 1, 0));
  EXPECT_TRUE(after.Entries.empty());
  EXPECT_TRUE(after.AssignedCaptainIds.empty());

  // Now 3 - 1 - 1 = 1 hull is intact, which is enough to keep both captains. The same record is
  // passed again, so it must be overwritten and not keep the empty lists of the first call.
  side.Groups[0] = Lost("Unit_Warship", 3, 1, 1);
  EXPECT_EQ(Apply(before, side, after), GarrisonLosses(1, 1, 1, 0));
  EXPECT_EQ(after.AssignedCaptainIds, before.AssignedCaptainIds);
}

// Each call leaves out one argument and passes the others valid, so the parameter name in the
// error shows which check fired.
TEST_F(GarrisonConsequenceTest, MissingInputsAreWiringErrorsOrChangeNothing) {
  const Core::GarrisonSaveData before;
  const CombatReportSide side;
  Core::GarrisonSaveData after;
  const GarrisonConsequence::AddDamaged add = [](std::string_view, int32_t, int32_t) {};
  // Returns the parameter name carried by the error, or "none" when the call goes through, so a
  // missing check shows up as a mismatch.
  const auto name = [&](auto call) {
    try {
      call();
    } catch (const Engine::ArgumentNullError& error) {
      return error.ParamName();
    }
    return std::string("none");
  };
  EXPECT_EQ(name([&] { GarrisonConsequence::Apply(nullptr, &side, &data.Database(), add, after); }), "before");
  EXPECT_EQ(name([&] { GarrisonConsequence::Apply(&before, nullptr, &data.Database(), add, after); }), "side");
  EXPECT_EQ(name([&] { GarrisonConsequence::Apply(&before, &side, nullptr, add, after); }), "database");
  // The empty braces give a callback with no target, which has to be refused up front and not when
  // the first damaged hull is handed out.
  EXPECT_EQ(name([&] { GarrisonConsequence::Apply(&before, &side, &data.Database(), {}, after); }), "addDamaged");
  // The overload without a callback and a record is lenient: no garrison before the battle means
  // no losses, not an error.
  EXPECT_EQ(GarrisonConsequence::Apply(nullptr, &side, &data.Database()), GarrisonLosses());
}

// Structure ids count towers from 1 while the service counts from 0, so Structure_Tower2 sets
// tower 1. The first half feeds ids that match no tower, the second half ids that do.
TEST(PvpBattleKernelTest, StructureGroupsSetTheirStructuresAndOtherIdsChangeNothing) {
  PvpField field;
  Testing::DefendingColony& defender = field.defender;
  defender.Build("VoidBarrier", 1);
  for (int i = 0; i < 4; ++i) defender.Build("SentinelTower", 1);
  Defence::ColonyDefenseService& defense = *defender.Colony().Defense();
  const double towerMax = defense.TowerMaxHealth(0);
  // The health values used below lie under 10, so these checks make sure that a written value
  // differs from the maximum and is not cut down to it.
  ASSERT_GT(towerMax, 10);
  ASSERT_GT(defense.BarrierMaxHealth(), 10);
  CombatReportSide side;
  // With four towers standing, 0 and 5 fall just outside the range; the others have no number,
  // trailing characters or an unknown name.
  for (const char* id : {"Structure_Tower0", "Structure_Tower5", "Structure_Tower", "Structure_Tower2x",
                         "Structure_Towerette", "Structure_Unknown"}) {
    CombatReportGroup group = Lost(id, 1, 0, 1, Combat::ShipClass::Structure);
    // A health of 1 is far below the maximum, so a wrongly matched id would show in the tower
    // check.
    group.EndHealth = 1;
    side.Groups.push_back(group);
  }
  // A hull named like a structure is no structure.
  CombatReportGroup hull = Lost("Structure_Tower1", 1, 0, 1, Combat::ShipClass::Warship);
  hull.EndHealth = 1;
  side.Groups.push_back(hull);
  PvpBattleKernel::ApplyStructures(&defense, &side);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(defense.TowerCurrentHealth(i), towerMax) << i;

  CombatReportSide hits;
  for (const auto& [id, health] : std::vector<std::pair<const char*, double>>{{"Structure_Tower2", 5},
                                                                              {"Structure_Tower4", -3},
                                                                              {"Structure_Barrier", 7},
                                                                              {"Structure_CommandCentre", 9}}) {
    // No loss is reported for these groups: the structure's health follows EndHealth, not the loss
    // counts. The -3 for the fourth tower must end as 0.
    CombatReportGroup group = Lost(id, 1, 0, 0, Combat::ShipClass::Structure);
    group.EndHealth = health;
    hits.Groups.push_back(group);
  }
  PvpBattleKernel::ApplyStructures(&defense, &hits);
  EXPECT_DOUBLE_EQ(defense.TowerCurrentHealth(0), towerMax);
  EXPECT_DOUBLE_EQ(defense.TowerCurrentHealth(1), 5);
  EXPECT_DOUBLE_EQ(defense.TowerCurrentHealth(3), 0);
  EXPECT_DOUBLE_EQ(defense.BarrierCurrentHealth(), 7);
  EXPECT_DOUBLE_EQ(defense.CommandCentreCurrentHealth(), 9);
  // A missing service or side is accepted and does nothing.
  PvpBattleKernel::ApplyStructures(nullptr, &hits);
  PvpBattleKernel::ApplyStructures(&defense, nullptr);
}

// Every bad combination must raise the same error text. The copy has its own address but the same
// owner as the attacker, so owners are compared by id, not by pointer.
TEST(PvpBattleKernelTest, ABattleNeedsTwoDistinctOwnersAndAnId) {
  Combat::FleetSnapshot a, b;
  a.OwnerId = "player:a";
  b.OwnerId = "player:b";
  Combat::FleetSnapshot same = a;
  Combat::FleetSnapshot nameless;
  struct Case {
    const char* id;
    const Combat::FleetSnapshot* attacker;
    const Combat::FleetSnapshot* defender;
  };
  for (const Case& c : {Case{"", &a, &b}, Case{"x", nullptr, &b}, Case{"x", &a, nullptr}, Case{"x", &a, &same},
                        Case{"x", &nameless, &b}, Case{"x", &a, &nameless}}) {
    try {
      PvpBattleKernel::Fight(c.id, 1, c.attacker, c.defender);
      // Reached when Fight returns normally, which would otherwise let the row pass unnoticed.
      ADD_FAILURE() << "fought";
    } catch (const Engine::ArgumentError& error) {
      EXPECT_STREQ(error.what(), PvpBattleKernel::InvalidBattle);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::ColonyAttacks
