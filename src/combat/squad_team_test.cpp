/*
 * Checks how a team is built, which squads it offers as targets, and how its run-time state is
 * copied and cleaned. The tests build teams from Plain snapshots, change squads through TakeDamage
 * and Apply, and compare the squads the team then picks. Picks are compared as pointers, so squads
 * with equal numbers are still told apart. Damage and effects stay on a team, so the steps inside
 * a test build on one another and their order matters.
 */
#include "combat/squad_team.h"

#include <gtest/gtest.h>

#include "combat/squad_argument_error.h"
#include "combat/squad_test_support.h"

namespace QuarnHalvane::Combat::Squads {
namespace {

using Testing::Plain;
using S = SquadSlot;

// The false at the end leaves the mark unbound to its source, so RemoveDeadSourceAuras keeps it
// even after that captain's squad has fallen.
SquadEffectPtr Mark(const std::string& captain) {
  return std::make_shared<const SquadEffect>(SquadEffectKind::Mark, captain, 1, SquadEffect::NoEnd, false);
}

// Captains A to E follow slot order, and each squad starts at 1200 health, so a hit of 5000 fells
// any of them.
SquadTeam FullTeam() {
  return SquadTeam("t", {Plain(S::FrontLeft, "A"), Plain(S::FrontRight, "B"), Plain(S::BackLeft, "C"),
                         Plain(S::BackCenter, "D"), Plain(S::BackRight, "E")});
}

// Keeps the order of the input, so comparing the result checks the order of a list as well as its
// members.
std::vector<S> Slots(const std::vector<SquadState*>& squads) {
  std::vector<S> slots;
  for (const SquadState* squad : squads) slots.push_back(squad->Slot());
  return slots;
}

TEST(SquadTeamTest, ConstructionErrors) {
  try {
    SquadTeam("t", {Plain(S::BackLeft), Plain(S::BackLeft)});
    ADD_FAILURE() << "accepted";
  } catch (const SquadArgumentError& error) {
    EXPECT_EQ(error.ParamName(), "squads");
    EXPECT_STREQ(error.what(),
                 "Slot BackLeft is taken. One captain per slot, and the same captain may not stand in two.");
  }
  try {
    // Both entries are skipped as null, which leaves no squad at all. The vector type is written
    // out to choose the constructor that takes shared pointers.
    SquadTeam("t", std::vector<std::shared_ptr<const SquadSnapshot>>{nullptr, nullptr});
    ADD_FAILURE() << "accepted";
  } catch (const SquadArgumentError& error) {
    EXPECT_EQ(error.ParamName(), "squads");
    EXPECT_STREQ(error.what(), "A team needs at least one Squad.");
  }
  SquadSnapshot dead = Plain(S::FrontRight);
  dead.Health = 0;
  try {
    // The first squad is valid, so the error comes from the second, and it names the snapshot's
    // field rather than the squads parameter.
    SquadTeam("t", {Plain(S::FrontLeft), dead});
    ADD_FAILURE() << "accepted";
  } catch (const SquadArgumentError& error) {
    EXPECT_EQ(error.ParamName(), "Health");
  }
  try {
    // Slots outside the five are accepted but must still be unique. The message shows such a slot
    // by its number.
    SquadTeam("t", {Plain(static_cast<S>(7)), Plain(static_cast<S>(7))});
    ADD_FAILURE() << "accepted";
  } catch (const SquadArgumentError& error) {
    EXPECT_STREQ(error.what(), "Slot 7 is taken. One captain per slot, and the same captain may not stand in two.");
  }

  // Missing entries are skipped; repeated captains are the callers' concern.
  SquadTeam team("t", std::vector<std::shared_ptr<const SquadSnapshot>>{
                          nullptr, std::make_shared<const SquadSnapshot>(Plain(S::BackRight, "A")),
                          std::make_shared<const SquadSnapshot>(Plain(S::FrontLeft, "A"))});
  ASSERT_EQ(team.Squads().size(), 2u);
  // Squads() keeps input order with the null left out, so BackRight comes first. ByCaptain follows
  // that order too: by slot order it would have found the A in FrontLeft.
  EXPECT_EQ(team.Squads()[0]->Slot(), S::BackRight);
  EXPECT_EQ(team.ByCaptain("A"), team.At(S::BackRight));
  EXPECT_EQ(team.At(S::FrontRight), nullptr);
  EXPECT_EQ(team.ByCaptain("Z"), nullptr);
}

TEST(SquadTeamTest, ASlotOutsideTheFiveStandsInNeitherRow) {
  // At turns the slot into an unsigned index, so -1 becomes a huge number and takes the same path
  // to AtOtherSlot as 7.
  SquadTeam team("t", {Plain(static_cast<S>(7), "X"), Plain(static_cast<S>(-1), "Y"), Plain(S::BackLeft, "Z")});
  ASSERT_EQ(team.Squads().size(), 3u);
  SquadState* outside = team.At(static_cast<S>(7));
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(outside, team.ByCaptain("X"));
  EXPECT_EQ(team.At(static_cast<S>(-1)), team.ByCaptain("Y"));
  EXPECT_EQ(team.At(static_cast<S>(5)), nullptr);
  EXPECT_EQ(Slots(team.Living()), (std::vector<S>{S::BackLeft}));
  EXPECT_EQ(Slots(team.ReachableTargets()), (std::vector<S>{S::BackLeft}));
  EXPECT_EQ(SquadTeam::Horizontal(static_cast<S>(7)), 0);
  // It still counts for the team's survival, and its copy follows it.
  team.At(S::BackLeft)->TakeDamage(5000);
  // Only X and Y still live, and they stand in no row: the team has nothing to shoot at and yet is
  // not wiped.
  EXPECT_EQ(team.SelectTarget(), nullptr);
  EXPECT_FALSE(team.IsWiped());
  outside->TakeDamage(200);
  const SquadTeam copy = team.CopyRuntime();
  ASSERT_NE(copy.At(static_cast<S>(7)), nullptr);
  // 1200 less the 200 taken before the copy: state is carried over for squads outside the five
  // slots too.
  EXPECT_EQ(copy.At(static_cast<S>(7))->Health, 1000);
}

TEST(SquadTeamTest, RowsAndLivingLists) {
  SquadTeam team = FullTeam();
  // While one front squad lives the back row stays out of reach, although Living() would list it.
  EXPECT_EQ(Slots(team.ReachableTargets()), (std::vector<S>{S::FrontLeft, S::FrontRight}));
  team.At(S::FrontLeft)->TakeDamage(5000);
  EXPECT_TRUE(team.HasLivingFront());
  EXPECT_EQ(Slots(team.ReachableTargets()), (std::vector<S>{S::FrontRight}));
  team.At(S::FrontRight)->TakeDamage(5000);
  EXPECT_FALSE(team.HasLivingFront());
  EXPECT_EQ(Slots(team.ReachableTargets()), (std::vector<S>{S::BackLeft, S::BackCenter, S::BackRight}));
  EXPECT_EQ(Slots(team.Living()), (std::vector<S>{S::BackLeft, S::BackCenter, S::BackRight}));
  team.At(S::BackCenter)->TakeDamage(100);
  team.At(S::BackRight)->TakeDamage(100);
  // BackCenter and BackRight both stand at 1100 against 1200 for BackLeft, so the tie goes to the
  // slot that comes first in BackOrder.
  EXPECT_EQ(team.LivingIn(SquadTeam::BackOrder), team.At(S::BackCenter));
  EXPECT_FALSE(team.IsWiped());
  for (const auto& squad : team.Squads()) squad->TakeDamage(5000);
  EXPECT_TRUE(team.IsWiped());
  EXPECT_EQ(team.SelectTarget(), nullptr);
  EXPECT_EQ(team.SelectArenaTarget(S::FrontLeft, false), nullptr);
  EXPECT_EQ(team.LowestHealthRatio(), nullptr);
}

TEST(SquadTeamTest, LowestHealthRatioPrefersEarlierSlotOnTies) {
  SquadSnapshot big = Plain(S::FrontLeft);
  big.Health = 2400;
  // The input order differs from slot order on purpose: with all ratios at 1, a walk in input
  // order would return BackLeft.
  SquadTeam team("t", {Plain(S::BackLeft), big, Plain(S::FrontRight)});
  EXPECT_EQ(team.LowestHealthRatio(), team.At(S::FrontLeft));
  team.At(S::FrontLeft)->TakeDamage(1200);  // ratio 0.5, health 1200
  team.At(S::BackLeft)->TakeDamage(600);    // ratio 0.5, health 600
  // Equal ratios go to the earlier slot, whatever the absolute health. SelectTarget below sees
  // only the front row, where both squads hold 1200, so BackLeft's 600 does not count.
  EXPECT_EQ(team.LowestHealthRatio(), team.At(S::FrontLeft));
  // Absolute health decides the basic target.
  EXPECT_EQ(team.SelectTarget(), team.At(S::FrontLeft));
}

TEST(SquadTeamTest, MarksDrawShotsOnlyWithinTheReachableRow) {
  SquadTeam team = FullTeam();
  team.At(S::FrontLeft)->TakeDamage(200);
  EXPECT_EQ(team.SelectTarget(), team.At(S::FrontLeft));
  team.At(S::BackCenter)->Apply(Mark("X"));
  // The marked squad stands behind a living front, so its mark has no effect yet and the weakest
  // front squad, at 1000, is still chosen.
  EXPECT_EQ(team.SelectTarget(), team.At(S::FrontLeft));
  EXPECT_EQ(team.SelectArenaTarget(S::BackCenter, false), team.At(S::FrontLeft));
  team.At(S::FrontRight)->Apply(Mark("X"));
  // Within reach a mark beats both lower health and, in the arena, the attacker's own lane.
  EXPECT_EQ(team.SelectTarget(), team.At(S::FrontRight));
  EXPECT_EQ(team.SelectArenaTarget(S::FrontLeft, false), team.At(S::FrontRight));
  team.At(S::FrontLeft)->TakeDamage(5000);
  team.At(S::FrontRight)->TakeDamage(5000);
  // With the front gone the earlier mark on BackCenter takes effect. Without it, equal health
  // would give BackLeft, and the arena shot from the right lane would give BackRight.
  EXPECT_EQ(team.SelectTarget(), team.At(S::BackCenter));
  EXPECT_EQ(team.SelectArenaTarget(S::FrontRight, false), team.At(S::BackCenter));
}

TEST(SquadTeamTest, ArenaLaneTargeting) {
  struct Case {
    S attacker;
    bool mirror;
    bool frontAlive;
    S expected;
  };
  // Lanes run -1, 0, +1 and the nearest one wins. From BackCenter both front squads are at
  // distance 1, so mirror decides; from FrontLeft the distances are 0 and 2, so mirror changes
  // nothing.
  const Case cases[] = {
      {S::BackCenter, false, true, S::FrontLeft},  {S::BackCenter, true, true, S::FrontRight},
      {S::FrontLeft, true, true, S::FrontLeft},    {S::BackRight, false, true, S::FrontRight},
      {S::FrontRight, false, false, S::BackRight}, {S::FrontLeft, false, false, S::BackLeft},
      {S::BackCenter, true, false, S::BackCenter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.attacker) << " mirror " << c.mirror);
    // Each case needs a fresh team, because the damage that fells the front row would carry over
    // to the next one.
    SquadTeam team = FullTeam();
    if (!c.frontAlive) {
      team.At(S::FrontLeft)->TakeDamage(5000);
      team.At(S::FrontRight)->TakeDamage(5000);
    }
    EXPECT_EQ(team.SelectArenaTarget(c.attacker, c.mirror), team.At(c.expected));
  }
  // Only the centre's neighbours left: equal distance, lower slot unless mirrored.
  SquadTeam back("t", {Plain(S::BackLeft), Plain(S::BackRight)});
  EXPECT_EQ(back.SelectArenaTarget(S::BackCenter, false), back.At(S::BackLeft));
  EXPECT_EQ(back.SelectArenaTarget(S::BackCenter, true), back.At(S::BackRight));
}

TEST(SquadTeamTest, CopyRuntimeChangesIndependently) {
  SquadTeam team = FullTeam();
  team.At(S::BackLeft)->TakeDamage(100);
  team.At(S::BackLeft)->Apply(Mark("A"));
  SquadTeam copy = team.CopyRuntime();
  EXPECT_EQ(copy.OwnerId(), "t");
  SquadState* copied = copy.At(S::BackLeft);
  // The copy must own separate squad states, while both sides still refer to the same snapshot.
  ASSERT_NE(copied, team.At(S::BackLeft));
  EXPECT_EQ(copied->Snapshot, team.At(S::BackLeft)->Snapshot);
  EXPECT_DOUBLE_EQ(copied->Health, 1100);
  copied->TakeDamage(2000);
  // The copy's squad has taken a fatal hit, yet the original keeps its 1100 health and its mark.
  EXPECT_DOUBLE_EQ(team.At(S::BackLeft)->Health, 1100);
  EXPECT_TRUE(team.At(S::BackLeft)->IsMarked());
}

TEST(SquadTeamTest, AurasOfFallenSourcesAreRemoved) {
  SquadTeam team = FullTeam();
  auto aura = std::make_shared<const SquadEffect>(SquadEffectKind::AttackBonus, "A", 0.1, SquadEffect::NoEnd, true);
  auto orphan =
      std::make_shared<const SquadEffect>(SquadEffectKind::DamageReduction, "Z", 0.1, SquadEffect::NoEnd, true);
  auto plain = std::make_shared<const SquadEffect>(SquadEffectKind::Mark, "A", 1, SquadEffect::NoEnd, false);
  team.At(S::BackLeft)->Apply(aura);
  team.At(S::BackLeft)->Apply(orphan);
  team.At(S::BackLeft)->Apply(plain);
  team.RemoveDeadSourceAuras();
  // Only the orphan goes: no squad of the team has captain Z, which counts the same as a fallen
  // source. A still lives, so its aura stays.
  EXPECT_EQ(team.At(S::BackLeft)->Effects().size(), 2u);
  team.At(S::FrontLeft)->TakeDamage(5000);
  team.RemoveDeadSourceAuras();
  ASSERT_EQ(team.At(S::BackLeft)->Effects().size(), 1u);
  // A has now fallen and its bound aura goes with it. The mark also came from A but is not bound
  // to its source, so it remains.
  EXPECT_EQ(team.At(S::BackLeft)->Effects()[0], plain);
}

}  // namespace
}  // namespace QuarnHalvane::Combat::Squads
