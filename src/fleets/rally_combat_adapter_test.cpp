/*
 * Checks how several fleets are merged into one battle side and how the result is taken apart
 * again. Small helpers build fleets from fixed ship groups, so every expected number can be worked
 * out by hand. The tests look first at the merged setup, then at the refusals and the rounding of
 * robot losses, and last at whole battles whose member sides must add up to the merged side.
 * Battle outcomes are not pinned to figures: the assertions compare the split sides with the
 * report of the same battle.
 */
#include "fleets/rally_combat_adapter.h"

#include <gtest/gtest.h>

#include <numeric>

#include "combat/combat_errors.h"
#include "combat/damage_calculator.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Fleets {
namespace {

using Combat::FleetSnapshot;
using Combat::ShipClass;

// With the default count a group is worth 3 × 100 = 300 health, the unit from which the morale
// figures below are built.
Combat::ShipGroupSnapshot Group(ShipClass shipClass, int count = 3) {
  return {.UnitId = "u",
          .ShipClass = shipClass,
          .Tier = 1,
          .Count = count,
          .Health = 100,
          .Attack = 20,
          .Defense = 5,
          .Tonnage = 1};
}

// Every class becomes one group of three ships, in the order given, so a class's position in the
// list is also its group index. Without robots the pool stays unset rather than becoming a pool of
// zero.
FleetSnapshot Member(const std::string& owner, std::vector<ShipClass> classes, int robots = 0,
                     double robotInterval = 2.0, double rally = 0.0) {
  FleetSnapshot member;
  member.OwnerId = owner;
  for (ShipClass shipClass : classes) member.Groups.push_back(Group(shipClass));
  if (robots > 0)
    member.Robots = Combat::RobotPoolSnapshot{.Count = robots,
                                              .Attack = 10,
                                              .TonnagePerRobot = 1,
                                              .AttackIntervalSeconds = robotInterval,
                                              .Health = 50,
                                              .Defense = 2};
  member.RallyDamageBonus = rally;
  // The captain id is derived from the owner, which lets a test see whose captains ended up on
  // which side.
  member.CaptainIds = {"CAP_" + owner};
  return member;
}

// A subject of -1 stands for the member's whole fleet and a condition of -1 for no particular
// group; other values are indexes into the member's own groups.
Combat::CombatWindow Window(int subject, int condition) {
  Combat::CombatWindow window;
  window.SubjectGroup = subject;
  window.ConditionGroup = condition;
  return window;
}

// The first member fills merged groups 0 to 2, so every index of the second member moves up by 3.
TEST(RallyCombatAdapterTest, MembersMergeWithTheirWindowsShiftedOntoTheirOwnGroups) {
  FleetSnapshot first = Member("a", {ShipClass::Raider, ShipClass::Guardian, ShipClass::Warship}, 2, 2.0, 0.05);
  first.MoraleLossSaving = 0.1;
  first.Windows = {Window(-1, -1)};
  // The Structure group tells apart what counts for ships only: it is expected to be left out of
  // the morale weights and to get zero bonuses, yet it still takes a place in the merged group
  // list.
  FleetSnapshot second = Member("b", {ShipClass::Raider, ShipClass::Structure}, 6, 2.0, 0.1);
  second.Windows = {Window(0, 1), Window(-1, -1)};
  const FleetSnapshot defender = Member("enemy", {ShipClass::Guardian});

  const Combat::CombatSetup setup = RallyCombatAdapter::CreateSetup({&first, &second}, &defender, 1234);
  // An assertion rather than an expectation, because the lines after it read through the setup and
  // mean nothing if it is invalid.
  ASSERT_NO_THROW(setup.Validate());
  const FleetSnapshot& merged = *setup.Attacker;
  EXPECT_EQ(merged.OwnerId, "rally");
  EXPECT_EQ(merged.Groups.size(), 5u);
  EXPECT_EQ(merged.CaptainIds, (std::vector<std::string>{"CAP_a", "CAP_b"}));
  EXPECT_EQ(setup.Mode, Combat::CombatMode::Expedition);
  EXPECT_EQ(setup.Timestamp, 1234);
  // The members bring 5 % and 10 %, which no single fleet figure can express. The merged fleet
  // therefore carries 0 here and in its formation, and the shares are expected group by group in
  // RallyAttack.
  EXPECT_DOUBLE_EQ(merged.RallyDamageBonus, 0);
  EXPECT_DOUBLE_EQ(merged.FormationEfficiency, 0);
  // Morale's start health, robots in and structures out, is 1,000 and 600.
  EXPECT_DOUBLE_EQ(merged.MoraleLossSaving, 1000 * 0.1 / 1600);

  ASSERT_EQ(merged.Windows.size(), 3u);
  // A window over the whole fleet must narrow to its member's groups. Left at -1 it would also
  // cover the groups of the other member.
  EXPECT_EQ(*merged.Windows[0].SubjectGroups, (std::vector<int>{0, 1, 2}));
  // The member's window (0, 1) becomes subject 0 + 3 = 3 and condition 1 + 3 = 4.
  EXPECT_EQ(*merged.Windows[1].SubjectGroups, (std::vector<int>{3}));
  EXPECT_EQ(merged.Windows[1].ConditionGroup, 4);
  EXPECT_TRUE(merged.Windows[1].Covers(3));
  EXPECT_FALSE(merged.Windows[1].Covers(0));
  EXPECT_EQ(*merged.Windows[2].SubjectGroups, (std::vector<int>{3, 4}));
  // The -1 of a condition is a marker and not an index, so it must not be shifted to 2.
  EXPECT_EQ(merged.Windows[2].ConditionGroup, -1);

  const Combat::RallyDamageBonuses& bonuses = *setup.RallyAttack;
  // The Structure group carries no rally bonus and no formation bonus.
  EXPECT_EQ(bonuses.Groups, (std::vector<double>{0.05, 0.05, 0.05, 0.1, 0.0}));
  // The expected formation comes from each member's fleet taken alone, not from the mix of all
  // five merged groups.
  const double formation = Combat::FormationRules::ForFleet(&second);
  EXPECT_DOUBLE_EQ((*bonuses.FormationGroups)[3], formation);
  EXPECT_DOUBLE_EQ((*bonuses.FormationGroups)[4], 0.0);
  EXPECT_DOUBLE_EQ((*bonuses.FormationGroups)[0], Combat::FormationRules::ForFleet(&first));
  // Robots weighted by attack: (20 × 0.05 + 60 × 0.1) / 80.
  EXPECT_DOUBLE_EQ(bonuses.Robots, 7.0 / 80);
  ASSERT_TRUE(merged.Robots);
  // The counts add up, 2 + 6 = 8, while attack and interval stay those of a single robot, as both
  // members have the same.
  EXPECT_EQ(merged.Robots->Count, 8);
  EXPECT_DOUBLE_EQ(merged.Robots->Attack, 10);
  EXPECT_DOUBLE_EQ(merged.Robots->AttackIntervalSeconds, 2.0);
}

TEST(RallyCombatAdapterTest, InvalidMembersAreRefusedWithTheirTexts) {
  const FleetSnapshot defender = Member("enemy", {ShipClass::Guardian});
  const FleetSnapshot two = Member("a", {ShipClass::Raider}, 2, 2.0);
  const FleetSnapshot twoAndAHalf = Member("b", {ShipClass::Raider}, 2, 2.5);
  FleetSnapshot broken = Member("c", {ShipClass::Raider});
  // The group still counts three ships, so zero health is a contradiction that the member's own
  // validation has to refuse.
  broken.Groups[0].Health = 0;
  struct Case {
    const char* name;
    RallyCombatAdapter::Members members;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"none", {}, "Rally has no arrived participants."},
      {"missing", {&two, nullptr}, "Rally participant is missing."},
      {"invalid member", {&two, &broken}, "A living group needs positive health."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is compared as well as the type, which EXPECT_THROW alone cannot do. ADD_FAILURE
    // marks the case where nothing was thrown.
    try {
      RallyCombatAdapter::CreateSetup(c.members, &defender, 0);
      ADD_FAILURE() << "no throw";
    } catch (const Engine::ArgumentError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
  // Both members are valid on their own; only their intervals of 2.0 and 2.5 seconds clash. That
  // is why another error type is expected than for a bad argument.
  try {
    RallyCombatAdapter::CreateSetup({&two, &twoAndAHalf}, &defender, 0);
    ADD_FAILURE() << "no throw";
  } catch (const Engine::InvalidOperationError& error) {
    EXPECT_STREQ(error.what(), "Rally robot intervals need distinct engine pools.");
  }
  // A member without robots does not count against the interval.
  const FleetSnapshot noRobots = Member("d", {ShipClass::Raider}, 0, 2.5);
  EXPECT_NO_THROW(RallyCombatAdapter::CreateSetup({&two, &noRobots}, &defender, 0));
  EXPECT_THROW(RallyCombatAdapter::CreateSetup({&two}, nullptr, 0), Engine::ArgumentError);
}

TEST(RallyCombatAdapterTest, RobotLossesGoByTheFloorsThenTheLargestRemainders) {
  struct Case {
    int lost;
    std::vector<int> counts;
    std::vector<int> losses;
  };
  // For 5 lost of {3, 3, 1} the proportions are 15/7, 15/7 and 5/7. The floors 2, 2 and 0 leave
  // one robot over, and it goes to the third member, whose remainder 5 beats 1. Losing 3 of {0, 2,
  // 2} gives 1.5 each for the last two, and the tie goes to the earlier. With no robots at all
  // nothing is shared out, whatever the loss.
  const Case cases[] = {
      {5, {3, 3, 1}, {2, 2, 1}}, {7, {3, 3, 1}, {3, 3, 1}}, {0, {3, 3, 1}, {0, 0, 0}},
      {1, {2, 2}, {1, 0}},       {3, {0, 2, 2}, {0, 2, 1}}, {4, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const std::vector<int> losses = RallyCombatAdapter::SplitRobotLosses(c.lost, c.counts);
    EXPECT_EQ(losses, c.losses) << c.lost;
  }
}

// The members differ in robots and rally bonus, so a split that used robot counts alone would give
// 3 to 1 and fail the last check.
TEST(RallyCombatAdapterTest, ResolveGivesEachMemberItsOwnSideAndRobots) {
  const FleetSnapshot first = Member("a", {ShipClass::Raider, ShipClass::Warship}, 3, 2.0, 0.1);
  const FleetSnapshot second = Member("b", {ShipClass::Guardian}, 1, 2.0, 0.0);
  FleetSnapshot defender = Member("enemy", {ShipClass::Guardian, ShipClass::Warship});
  for (Combat::ShipGroupSnapshot& group : defender.Groups) group.Count = 30;

  Combat::CombatReport report;
  const RallyCombatAdapter::Sides sides = RallyCombatAdapter::Resolve({&first, &second}, &defender, 99, report);
  ASSERT_EQ(sides.size(), 2u);
  // Found by its owner id, so the test does not depend on the order of the report's sides. The
  // pointer looks into the report and holds only while that report is left alone.
  const Combat::CombatReportSide* merged = nullptr;
  for (const Combat::CombatReportSide& side : report.Sides)
    if (side.PlayerId == "rally") merged = &side;
  ASSERT_NE(merged, nullptr);
  EXPECT_FALSE(merged->FormationDamageBonus.has_value());

  EXPECT_EQ(sides[0].PlayerId, "a");
  EXPECT_EQ(sides[1].PlayerId, "b");
  EXPECT_EQ(sides[1].CaptainIds, (std::vector<std::string>{"CAP_b"}));
  EXPECT_EQ(sides[0].Groups.size(), 2u);
  EXPECT_EQ(sides[1].Groups.size(), 1u);
  EXPECT_EQ(sides[1].Groups[0].ShipClass, ShipClass::Guardian);
  EXPECT_EQ(sides[0].RallyDamageBonus, 0.1);
  int lost = 0;
  double dealt = 0;
  for (const Combat::CombatReportSide& side : sides) {
    EXPECT_EQ(side.Outcome, merged->Outcome);
    // Each member's pool has to balance by itself, and the losses must also sum to the merged
    // pool's, so no robot is lost or invented by rounding.
    EXPECT_EQ(side.RobotPool.StartCount, side.RobotPool.EndCount + side.RobotPool.Permanent);
    lost += side.RobotPool.Permanent;
    dealt += side.RobotPool.DamageDealt;
  }
  EXPECT_EQ(sides[0].RobotPool.StartCount, 3);
  EXPECT_EQ(lost, merged->RobotPool.Permanent);
  EXPECT_NEAR(dealt, merged->RobotPool.DamageDealt, 1e-9);
  // Robot damage by attack with the rally bonus: 30 × 1.1 against 10.
  ASSERT_GT(merged->RobotPool.DamageDealt, 0);
  // The assertion before this stops the test if no robot damage was dealt, as 0 / 0 would compare
  // as NaN.
  EXPECT_NEAR(sides[0].RobotPool.DamageDealt / sides[1].RobotPool.DamageDealt, 3.3, 1e-9);
}

TEST(RallyCombatAdapterTest, MembersWithoutRobotsReportNoRobots) {
  const FleetSnapshot first = Member("a", {ShipClass::Raider});
  const FleetSnapshot second = Member("b", {ShipClass::Warship});
  // Only the enemy has robots, so a pool that strayed to the wrong side would show up as a start
  // count of 4.
  const FleetSnapshot enemy = Member("enemy", {ShipClass::Guardian}, 4);
  Combat::CombatReport report;
  // All three battles are fought before the first pass of the loop, and they share one report. The
  // body therefore looks only at the returned sides.
  for (const RallyCombatAdapter::Sides& sides :
       {RallyCombatAdapter::Resolve({&first, &second}, &enemy, 0, report),
        RallyCombatAdapter::ResolvePvpStructure({&first, &second}, &enemy, 0, report),
        RallyCombatAdapter::Defend({&first, &second}, &enemy, 0, report)}) {
    ASSERT_EQ(sides.size(), 2u);
    for (const Combat::CombatReportSide& side : sides) {
      EXPECT_EQ(side.RobotPool.StartCount, 0);
      EXPECT_EQ(side.RobotPool.EndCount, 0);
      EXPECT_EQ(side.RobotPool.Intact, 0);
      EXPECT_EQ(side.RobotPool.Permanent, 0);
      EXPECT_DOUBLE_EQ(side.RobotPool.DamageDealt, 0);
    }
  }
}

TEST(RallyCombatAdapterTest, DefendersHoldAsOneGarrison) {
  const FleetSnapshot first = Member("home", {ShipClass::Guardian}, 2);
  const FleetSnapshot second = Member("ally", {ShipClass::Warship, ShipClass::Raider}, 1);
  const FleetSnapshot attacker = Member("raider", {ShipClass::Raider});

  Combat::CombatReport report;
  const RallyCombatAdapter::Sides defended = RallyCombatAdapter::Defend({&first, &second}, &attacker, 7, report);
  EXPECT_EQ(report.Mode, Combat::CombatMode::Pvp);
  ASSERT_EQ(defended.size(), 2u);
  EXPECT_EQ(defended[0].PlayerId, "home");
  EXPECT_EQ(defended[1].Groups.size(), 2u);
  EXPECT_EQ(defended[1].RobotPool.StartCount, 1);

  // The same defenders again, now through the call that splits both sides: the attackers are
  // returned and the defenders are written to this vector.
  RallyCombatAdapter::Sides defenders;
  const RallyCombatAdapter::Sides attackers =
      RallyCombatAdapter::ResolveGarrison({&attacker}, {&first, &second}, 7, defenders, report);
  ASSERT_EQ(attackers.size(), 1u);
  EXPECT_EQ(attackers[0].PlayerId, "raider");
  ASSERT_EQ(defenders.size(), 2u);
  EXPECT_EQ(defenders[0].PlayerId, "home");
  EXPECT_EQ(defenders[0].RobotPool.StartCount, 2);
  bool garrisonSide = false;
  for (const Combat::CombatReportSide& side : report.Sides) garrisonSide = garrisonSide || side.PlayerId == "garrison";
  EXPECT_TRUE(garrisonSide);
  // Valid defenders do not make up for a missing attacker; the empty list is refused.
  EXPECT_THROW(RallyCombatAdapter::ResolveGarrison({}, {&first}, 7, defenders, report), Engine::ArgumentError);
}

}  // namespace
}  // namespace QuarnHalvane::Fleets
