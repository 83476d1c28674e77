/*
 * Checks which reasons a report picks, how its sides and losses add up, and that it survives a
 * trip through JSON text. The selector tests run no battle: a fixture builds a CombatState from a
 * setup, the test writes counters and health into it, and Select reads them. The later report
 * tests run CombatSimulator, so their expected numbers follow from a whole battle.
 */
#include "combat/combat_report_builder.h"

#include <gtest/gtest.h>

#include "combat/combat_setup.h"
#include "combat/combat_simulator.h"
#include "combat/combat_test_support.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Combat {
namespace {

using namespace Testing;

// A finished-looking state whose counters the tests set by hand.
class ReasonSelectorTest : public ::testing::Test {
 protected:
  ReasonSelectorTest() {
    setup.Attacker->Groups = {Group("r", ShipClass::Raider, 10, 100, 10), Group("w", ShipClass::Warship, 10, 100, 10)};
    setup.Defender->Groups = {Group("g", ShipClass::Guardian, 10, 100, 10)};
    state = std::make_unique<CombatState>(setup);
  }
  // The reference points into the current state, so it must not be kept across a reassignment of
  // state.
  GroupState& A(int i) { return state->Attacker().Groups[static_cast<size_t>(i)]; }
  GroupState& D() { return state->Defender().Groups[0]; }
  // Overwrites the counters instead of adding to them, so a second call restates a group's
  // history. The sum is salvos times rpsEach, which makes the average per salvo come out as
  // rpsEach.
  void Fired(GroupState& g, int salvos, double rpsEach) {
    g.SalvoCount = salvos;
    g.RpsMultiplierSum = salvos * rpsEach;
  }
  // Returns a copy, because callers pass the temporary vector from Select, which is gone once the
  // statement ends.
  static std::optional<CombatReason> Find(const std::vector<CombatReason>& reasons, ReasonType type) {
    for (const auto& r : reasons) {
      if (r.Type == type) return r;
    }
    return std::nullopt;
  }

  // Declared before state, so it is ready when state is built from it and is destroyed after it.
  CombatSetup setup = SimpleSetup();
  std::unique_ptr<CombatState> state;
};

TEST_F(ReasonSelectorTest, TempoCountsSalvos) {
  Fired(A(0), 15, 1);
  Fired(A(1), 15, 1);
  Fired(D(), 20, 1);
  const std::optional<CombatReason> tempo = Find(ReasonSelector::Select(*state), ReasonType::Tempo);
  ASSERT_TRUE(tempo);
  EXPECT_EQ(tempo->Ratio, 1.5);
  EXPECT_TRUE(tempo->Favorable);
  // Now 15 + 5 salvos meet 20. The ratio is 1, below MinimumInterest, so the reason disappears.
  Fired(A(1), 5, 1);
  EXPECT_FALSE(Find(ReasonSelector::Select(*state), ReasonType::Tempo));
}

TEST_F(ReasonSelectorTest, RpsNamesTheMostFavouredGroupAndItsLastTarget) {
  Fired(A(0), 10, 1.25);
  A(0).TargetClass = ShipClass::Guardian;
  Fired(A(1), 10, 0.75);
  Fired(D(), 20, 0.5);
  const std::optional<CombatReason> rps = Find(ReasonSelector::Select(*state), ReasonType::Rps);
  ASSERT_TRUE(rps);
  // The attacker averages (12.5 + 7.5) / 20 = 1.0 against 0.5, hence 2.0. The Raider group is
  // named because its own 1.25 beats the Warship group's 0.75.
  EXPECT_DOUBLE_EQ(rps->Ratio, 2.0);
  EXPECT_EQ(rps->RelevantClass, ShipClass::Raider);
  EXPECT_EQ(rps->TargetClass, ShipClass::Guardian);
}

TEST_F(ReasonSelectorTest, NoEnduranceWhenTheDefenderIsGone) {
  D().Health = 0;
  EXPECT_FALSE(Find(ReasonSelector::Select(*state), ReasonType::Endurance));
  RobotPoolSnapshot robots;
  robots.Count = 10;
  robots.Health = 10;
  setup.Defender->Robots = robots;
  // The robots only enter a state built after they are in the setup. The new state starts at full
  // health, so the group has to be emptied again.
  state = std::make_unique<CombatState>(setup);
  D().Health = 0;
  const std::optional<CombatReason> endurance = Find(ReasonSelector::Select(*state), ReasonType::Endurance);
  ASSERT_TRUE(endurance);
  // The 10 robots hold 100 health, and the side started with 1000 + 100.
  EXPECT_DOUBLE_EQ(endurance->EnemyValue, 100.0 / 1100.0);
}

TEST_F(ReasonSelectorTest, KeepsTheThreeMostTellingAndBreaksTiesByType) {
  // Force: attack 200 × health 2000 against 100 × 1000: ratio 2. Rps and Tempo: 1.5 each.
  // Endurance: attacker at 90 %, defender at 80 %: 1.125, the smallest, dropped.
  Fired(A(0), 15, 1.5);
  Fired(A(1), 15, 1.5);
  Fired(D(), 20, 1.0);
  A(0).Health = 800;
  A(1).Health = 1000;
  D().Health = 800;
  const auto reasons = ReasonSelector::Select(*state);
  ASSERT_EQ(reasons.size(), 3u);
  EXPECT_EQ(reasons[0].Type, ReasonType::Force);
  // The products are 400000 and 100000, and 2.0 is the square root of their quotient. It rests on
  // starting health: with the reduced 1800 and 800 the root would be about 2.12.
  EXPECT_DOUBLE_EQ(reasons[0].Ratio, 2.0);
  EXPECT_EQ(reasons[1].Type, ReasonType::Rps);
  EXPECT_EQ(reasons[2].Type, ReasonType::Tempo);
}

TEST(ReasonDistanceTest, RatiosBelowOneCountByTheirInverse) {
  EXPECT_EQ(ReasonSelector::Distance(1.25), ReasonSelector::Distance(0.8));
  // Zero has no inverse, so it counts as the largest finite distance.
  EXPECT_EQ(ReasonSelector::Distance(0), std::numeric_limits<double>::max());
  EXPECT_EQ(ReasonSelector::Distance(1), 1.0);
}

TEST(CombatReportBuilderTest, ReportOfARetreatVictory) {
  // The defender's side gets the mirrored outcome and its losses use the 0.45 share.
  CombatSetup setup = Battle(Fleet("a", {Group("gun", ShipClass::Civilian, 1, 1e6, 801, 0, 10)}),
                             Fleet("d", {Group("r", ShipClass::Raider, 10, 100, 1)}));
  setup.ReportId = "report-1";
  setup.Timestamp = 1767000000;
  setup.Mode = CombatMode::Pvp;
  const CombatReport report = CombatSimulator::Run(setup);
  // 801 damage leaves 199 of 1000 health, just under the default retreat ratio of 0.2. The loss
  // figures below depend on this ending.
  ASSERT_EQ(report.Outcome, CombatOutcome::VictoryByRetreat);
  EXPECT_EQ(report.ReportId, "report-1");
  EXPECT_EQ(report.Timestamp, 1767000000);
  EXPECT_EQ(report.Mode, CombatMode::Pvp);
  EXPECT_FALSE(report.IsRead);
  ASSERT_EQ(report.Sides.size(), 2u);
  const CombatReportSide& defender = report.Sides[1];
  EXPECT_EQ(defender.Outcome, CombatOutcome::DefeatByRetreat);
  EXPECT_EQ(defender.PlayerId, "d");
  const CombatReportGroup& line = defender.Groups[0];
  EXPECT_EQ(line.Intact + line.Damaged + line.Permanent, 10);
  EXPECT_EQ(line.Damaged + line.Permanent, 8);  // 801 of 1000 health gone
  EXPECT_EQ(line.Permanent, 4);                 // 0.45 × 8 = 3.6
  EXPECT_EQ(line.EndCount, line.Intact + line.Damaged);
  for (const auto& side : report.Sides) {
    EXPECT_EQ(side.CompositionRps, 1.0);
    EXPECT_FALSE(side.RallyDamageBonus.has_value());
    EXPECT_TRUE(side.CaptainEffects.empty());
    // A side without robots still carries a pool report, filled with zeros.
    EXPECT_EQ(side.RobotPool.StartCount, 0);
    EXPECT_EQ(side.RobotPool.TotalTonnage, 0.0);
    EXPECT_TRUE(side.FinalMorale.has_value());
  }
  EXPECT_TRUE(report.Loot.Resources.empty());
  EXPECT_TRUE(report.Loot.Rewards.empty());
  EXPECT_LE(report.Reasons.size(), 3u);
}

}  // namespace
}  // namespace QuarnHalvane::Combat

namespace QuarnHalvane::Combat {
namespace {

TEST(CombatReportJsonTest, RoundTripsUnderTheRecordNames) {
  CombatSetup setup = Testing::SimpleSetup();
  setup.ReportId = "hunt-7";
  const CombatReport report = CombatSimulator::Run(setup);
  const std::string text = Engine::Json::ToJsonText(report, Engine::Json::Profile::Save);
  EXPECT_NE(text.find("\"RulesetName\": \"Standard\""), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("\"Outcome\": \"Victory\""), std::string::npos);
  CombatReport back;
  ASSERT_TRUE(Engine::Json::FromJsonText(text, back).ok);
  // Comparing the text of both reports covers the nested records without comparing them member by
  // member.
  EXPECT_EQ(Engine::Json::ToJsonText(back, Engine::Json::Profile::Server),
            Engine::Json::ToJsonText(report, Engine::Json::Profile::Server));
  EXPECT_EQ(back.Events, report.Events);
}

}  // namespace
}  // namespace QuarnHalvane::Combat
