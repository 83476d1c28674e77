/*
 * Checks how DssaCombat::Players turns a roster and a list of chosen captains into squads, and
 * which lists it refuses. The tests set up a fake session and build through the fixture; those
 * that loop over rosters or passives make a fresh session per case, so no captain or definition
 * carries over. The expected numbers start from a level 1 captain with 100 attack, 100 defence and
 * 1,200 health.
 */
#include "dssa/dssa_combat.h"

#include <gtest/gtest.h>

#include "combat/squad_slot.h"
#include "core/modifiers/production_modifier.h"
#include "dssa/dssa_refusal_error.h"
#include "dssa/dssa_test_support.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Dssa {
namespace {

using Combat::Squads::SquadSlot;
using Combat::Squads::SquadSnapshot;
using Core::ModifierTarget;
using Testing::FakeDssaSession;
using Testing::Passive;
using Testing::Slots;

class DssaPlayersTest : public ::testing::Test {
 protected:
  std::vector<SquadSnapshot> Build(const Slots& slots) const {
    return DssaCombat::Players(session.roster, session.database, session.modifiers, slots, session.now);
  }
  // Returns the refusal text, or a marker that matches neither refusal constant, so a build that
  // wrongly succeeds fails the comparison. Other exceptions pass through and fail the test.
  std::string RefusalOf(const Slots& slots) const {
    try {
      Build(slots);
    } catch (const DssaRefusalError& refusal) {
      return refusal.what();
    }
    return "no refusal";
  }

  FakeDssaSession session;
};

TEST_F(DssaPlayersTest, EachFilledEntryStandsInTheSlotOfItsIndex) {
  session.Own("CAP_B01", 20, 1);
  // Null and empty entries both leave their slot free without moving later ones up, so the captain
  // at index 3 keeps that slot although the team has one squad.
  const auto team = Build({std::nullopt, std::string(), std::nullopt, std::string("CAP_B01"), std::nullopt});
  ASSERT_EQ(team.size(), 1u);
  EXPECT_EQ(team[0].Slot, SquadSlot::BackCenter);
  EXPECT_EQ(team[0].CaptainId, "CAP_B01");
  // Rank 1 adds no star bonus, so the level alone explains the growth: level 20 multiplies both
  // 100 and 1,200 by 1.57.
  EXPECT_NEAR(team[0].Attack, 157, 1e-9);
  EXPECT_NEAR(team[0].Health, 1884, 1e-9);
  EXPECT_EQ(team[0].AttackIntervalSeconds, 2);
  EXPECT_EQ(team[0].SimulationUnits, 0);
}

TEST_F(DssaPlayersTest, ListsOfTheWrongShapeAreRefusedWithTheTeamText) {
  session.Own("CAP_B01");
  session.Own("CAP_B02");
  const std::string a = "CAP_B01";
  // In order: no entries, six entries, entries with no captain among them, and one captain chosen
  // twice. The six-entry list names just two captains, so it is the length of the list that is
  // refused, not the number of captains.
  const Slots cases[] = {
      {},
      {a, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::string("CAP_B02")},
      {std::string(), std::nullopt, std::string()},
      {a, std::string("CAP_B02"), a},
  };
  for (const Slots& slots : cases) EXPECT_EQ(RefusalOf(slots), DssaCombat::TeamSizeRefusal) << slots.size();
}

TEST_F(DssaPlayersTest, ACaptainNotOwnedNotDefinedOrOutsideTheCatalogueIsRefused) {
  session.Own("CAP_B01");
  // Each refused captain fails a different condition: CAP_B02 is defined but not owned, CAP_OLD is
  // owned and defined but unknown to CaptainGrowth, and CAP_B03 is owned without a definition.
  session.Define("CAP_B02");
  Core::CaptainSaveData& legacy = session.roster.Owned.emplace_back();
  legacy.CaptainId = "CAP_OLD";
  session.Define("CAP_OLD");
  Core::CaptainSaveData& undefined = session.roster.Owned.emplace_back();
  undefined.CaptainId = "CAP_B03";
  for (const char* id : {"CAP_B02", "CAP_OLD", "CAP_B03"}) {
    // The valid CAP_B01 stands first, so the refusal must come from the second entry, and one bad
    // captain is enough to refuse the team.
    EXPECT_EQ(RefusalOf({std::string("CAP_B01"), std::string(id)}), DssaCombat::NotOwnedRefusal) << id;
  }
}

TEST_F(DssaPlayersTest, ARosterHoldingACaptainTwiceFailsTheBuildWithItsError) {
  session.Own("CAP_B01");
  session.Own("CAP_B01");
  // The list names the captain once, so the duplicate check on the list passes and the error stems
  // from the roster.
  EXPECT_THROW(Build({std::string("CAP_B01")}), Engine::InvalidOperationError);
}

TEST_F(DssaPlayersTest, TheSkillRankIsTheRankCappedByTheFirstActiveAbility) {
  const struct {
    std::vector<int32_t> actives;
    int32_t rank;
    bool skills;
  } cases[] = {{{4, 0, 0}, 2, true}, {{0, 5, 5}, 1, false}, {{}, 1, false}, {{1}, 1, true}};
  for (const auto& c : cases) {
    FakeDssaSession fresh;
    fresh.Own("CAP_B01", 1, 2, c.actives);
    const auto team =
        DssaCombat::Players(fresh.roster, fresh.database, fresh.modifiers, Slots{std::string("CAP_B01")}, fresh.now);
    SCOPED_TRACE(c.actives.size());
    EXPECT_EQ(team[0].SkillRank, c.rank);
    EXPECT_EQ(team[0].SkillsEnabled, c.skills);
  }
}

TEST_F(DssaPlayersTest, StarsAndTheColonyModifiersScaleTheStats) {
  session.Own("CAP_B01", 1, 3);
  session.modifiers.Add(Core::ProductionModifier::Permanent("research:attack", 1.25f, ModifierTarget::UnitAttack, "",
                                                            Core::ModifierOperation::Additive));
  session.modifiers.Add(Core::ProductionModifier::Permanent("research:health", 2.0f, ModifierTarget::UnitHealth, "",
                                                            Core::ModifierOperation::Multiplicative));
  // Exceeds the ceiling, so the squad ends at 0.3.
  session.modifiers.Add(Core::ProductionModifier::Permanent("research:armour", 1.45f, ModifierTarget::DamageReduction,
                                                            "", Core::ModifierOperation::Additive));
  const auto team = Build({std::string("CAP_B01")});
  // Rank 3: 1.1.
  EXPECT_NEAR(team[0].Attack, 100 * 1.1 * 1.25, 1e-4);
  // No modifier targets defence, which leaves the star factor alone: 100 times 1.1.
  EXPECT_NEAR(team[0].Defense, 110, 1e-6);
  EXPECT_NEAR(team[0].Health, 1200 * 1.1 * 2, 1e-6);
  EXPECT_NEAR(team[0].DamageReduction, 0.3, 1e-9);
}

TEST_F(DssaPlayersTest, OnlyPassivesThatReachEveryLowTierShipOrTierOneRobotsCount) {
  Core::ModifierScope ships;
  ships.unitFamily = Core::UnitFamily::Ship;
  Core::ModifierScope warships = ships;
  warships.shipClass = Core::ShipClass::Warship;
  Core::ModifierScope robots;
  robots.unitFamily = Core::UnitFamily::Robot;
  // Uses 0.5, so a passive counted by mistake would show clearly, as 150 attack instead of 100.
  Core::CaptainPassiveData conditional = Passive("cond", ModifierTarget::UnitAttack, 0.5, 0.5, ships);
  conditional.condition.trigger = Core::ModifierTrigger::BattleStart;
  Core::CaptainPassiveData window = Passive("window", ModifierTarget::UnitAttack, 0.5, 0.5, ships);
  window.window.isWindow = true;
  // Damage reduction is not among the unit stats that may count through ships, so the same passive
  // works for robots and not for ships. The case "level 1 of 5" expects 110 because the value at
  // level 1 is 0.1; the full 0.5 would give 150.
  const struct {
    const char* name;
    Core::CaptainPassiveData passive;
    double attack;
    double reduction;
  } cases[] = {
      {"every ship", Passive("a", ModifierTarget::UnitAttack, 0.1, 0.1, ships), 110, 0},
      {"warships only", Passive("a", ModifierTarget::UnitAttack, 0.1, 0.1, warships), 100, 0},
      {"robots of tier 1", Passive("a", ModifierTarget::UnitAttack, 0.1, 0.1, robots), 110, 0},
      {"reduction for ships", Passive("r", ModifierTarget::DamageReduction, 0.1, 0.1, ships), 100, 0},
      {"reduction for robots", Passive("r", ModifierTarget::DamageReduction, 0.1, 0.1, robots), 100, 0.1},
      {"reduction capped", Passive("r", ModifierTarget::DamageReduction, 0.4, 0.4, robots), 100, 0.3},
      {"level 1 of 5", Passive("a", ModifierTarget::UnitAttack, 0.1, 0.5, ships), 110, 0},
      {"conditional", conditional, 100, 0},
      {"battle window", window, 100, 0},
      {"not authored", Passive("a", ModifierTarget::UnitAttack, 0.1, 0, ships), 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDssaSession fresh;
    fresh.Define("CAP_B01", {c.passive});
    // The passive stands at level 5 but the captain at rank 1, so each case is evaluated at level
    // 1.
    fresh.Own("CAP_B01", 1, 1, {0, 0, 0}, {5, 0, 0});
    const auto team =
        DssaCombat::Players(fresh.roster, fresh.database, fresh.modifiers, Slots{std::string("CAP_B01")}, fresh.now);
    EXPECT_NEAR(team[0].Attack, c.attack, 1e-9);
    EXPECT_NEAR(team[0].DamageReduction, c.reduction, 1e-9);
  }
}

TEST_F(DssaPlayersTest, APassiveAtLevelZeroOrWithoutALevelEntryCountsNothing) {
  Core::ModifierScope ships;
  ships.unitFamily = Core::UnitFamily::Ship;
  // The three passives cover three ways to be skipped: the first has a level but no definition,
  // the second has level 0, and the third has no level entry.
  session.Define("CAP_B01", {std::nullopt, Passive("a", ModifierTarget::UnitHealth, 0.2, 0.2, ships),
                             Passive("b", ModifierTarget::UnitDefense, 0.2, 0.2, ships)});
  session.Own("CAP_B01", 1, 5, {0}, {3, 0});
  const auto team = Build({std::string("CAP_B01")});
  // The factor 1.2 is the star bonus of rank 5, not the passive's 0.2; had the passive counted,
  // health would be 1,728 instead of 1,440.
  EXPECT_NEAR(team[0].Health, 1200 * 1.2, 1e-9);
  EXPECT_NEAR(team[0].Defense, 100 * 1.2, 1e-9);
}

}  // namespace
}  // namespace QuarnHalvane::Dssa
