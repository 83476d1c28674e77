/*
 * Checks the ladder's progress rules by writing to a save record, running operations on it and
 * reading the record back. The fixture and its progression share one record, so a field set by a
 * test is what the next call works from. Time enters as an argument in Unix seconds, which lets
 * the tests jump hours ahead, step backwards or reach the ends of the integer range. The later
 * tests follow a clear or claim into the captain roster, then check the text that reports
 * converted XP.
 */
#include "dssa/dssa_progression.h"

#include <gtest/gtest.h>

#include <limits>

#include "combat/squad_team.h"
#include "core/save/dssa_progress_state.h"
#include "dssa/dssa_grant.h"
#include "dssa/dssa_rates.h"
#include "dssa/dssa_test_support.h"
#include "dssa/dssa_xp_presentation_208.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Dssa {
namespace {

using Core::DssaProgressState;

// Base time in Unix seconds. Most tests add or subtract offsets from it, so their results rest on
// time differences and not on the real clock.
constexpr int64_t T0 = 1767000000;

// GoogleTest builds a new fixture for each test, so no accrual, claim time or reward carries over
// from one test to the next.
class DssaProgressionTest : public ::testing::Test {
 protected:
  DssaClearOutcome Clear(int32_t stage, bool victory = true, std::vector<std::string> team = {"CAP_B01"},
                         int64_t at = T0) {
    // The span looks into team, which is gone once this returns; the reward carries its own
    // std::string ids and stays readable afterwards.
    return progression.TryClear(stage, victory, team, at, reward);
  }

  // Declared before progression, which is built with its address and changes it in place.
  DssaProgressState state = DssaProgressState::Fresh();
  DssaProgression progression{&state};
  // Filled by a granted clear. It starts empty, so a refusal can be checked by finding it still
  // empty.
  std::optional<DssaClearReward> reward;
};

// The first settlement has no earlier time to measure from. The second spans 36000 seconds, but
// with no cleared stage there is no rate to accrue at. The settlement time still moves on, so
// hours spent before the first clear are not paid later.
TEST_F(DssaProgressionTest, WithoutAClearNothingAccruesAndTheFirstSettleOnlyRecordsTheTime) {
  progression.Settle(T0);
  EXPECT_TRUE(state.HasSettled);
  EXPECT_EQ(state.LastSettlementUnixSeconds, T0);
  progression.Settle(T0 + 36000);
  EXPECT_EQ(state.AccruedSeconds, 0);
  EXPECT_EQ(state.AccruedXpMaterial, 0);
  EXPECT_EQ(state.LastSettlementUnixSeconds, T0 + 36000);
  EXPECT_EQ(progression.XpMaterialPerHour(), 0);
  EXPECT_EQ(progression.MetalPerHour(), 0);
  EXPECT_EQ(progression.CurrentStage(), 1);
}

TEST_F(DssaProgressionTest, OnlyAVictoryAtTheNextStageClearsIt) {
  state.HighestClearedStage = 3;
  // Comparing the whole record shows that a refused clear leaves everything as it was, the
  // settlement fields included.
  const DssaProgressState before = state;
  EXPECT_EQ(Clear(5), DssaClearOutcome::NotCurrentStage);
  EXPECT_EQ(Clear(3), DssaClearOutcome::NotCurrentStage);
  EXPECT_EQ(Clear(4, false), DssaClearOutcome::NotVictory);
  EXPECT_FALSE(reward.has_value());
  EXPECT_EQ(state, before);
  EXPECT_EQ(Clear(4), DssaClearOutcome::Granted);
  EXPECT_EQ(state.HighestClearedStage, 4);
  EXPECT_EQ(progression.CurrentStage(), 5);

  // 750 is the last stage. From here completion decides the outcome before the stage number does:
  // 751 and 1 would otherwise be NotCurrentStage.
  state.HighestClearedStage = 750;
  EXPECT_TRUE(progression.IsCompleted());
  EXPECT_EQ(progression.CurrentStage(), 0);
  for (int32_t stage : {751, 750, 1}) EXPECT_EQ(Clear(stage), DssaClearOutcome::AlreadyCompleted);
}

TEST_F(DssaProgressionTest, AFirstClearPaysItsStageAndSharesTheDirectXpInSlotOrder) {
  state.HighestClearedStage = 39;
  // Version 1 takes metal and crystal from the stage's band. Version 0 would use the static rates,
  // which are 0 unless set.
  state.MaterialRateVersion = 1;
  ASSERT_EQ(Clear(40, true, {"CAP_B02", "CAP_B01"}), DssaClearOutcome::Granted);
  ASSERT_TRUE(reward.has_value());
  EXPECT_EQ(reward->Stage, 40);
  EXPECT_EQ(reward->Type, DssaStageType::Boss);
  EXPECT_EQ(reward->XpMaterial, DssaRates::FirstClearXpMaterial(40));
  // A boss pays 1.5 hours of its rates. Stage 40 is in band 0, so metal is 500 * 1.5 = 750, and
  // crystal is 15 * 1.5 = 22.5, cut to 22.
  EXPECT_EQ(reward->Metal, 750);
  EXPECT_EQ(reward->Crystal, 22);
  EXPECT_EQ(reward->DirectExperienceTotal, DssaDirectXp::Total(reward->XpMaterial));

  const std::vector<std::string> three{"CAP_B03", "CAP_B01", "CAP_B02"};
  // A fifth of 37 is 7.4, cut to 7. Split among three, that is 2 each with 1 left over, which goes
  // to the first captain in the given order, not the lowest id.
  EXPECT_EQ(DssaDirectXp::Total(37), 7);
  EXPECT_EQ(DssaDirectXp::Split(7, three),
            (std::vector<DssaCaptainXp>{{"CAP_B03", 3}, {"CAP_B01", 2}, {"CAP_B02", 2}}));
  // Without participants there is nobody to divide by, so the result is an empty list.
  EXPECT_TRUE(DssaDirectXp::Split(7, {}).empty());
  EXPECT_EQ(DssaDirectXp::Total(0), 0);
  EXPECT_EQ(DssaDirectXp::Total(-5), 0);
}

// The clear settles the hour since T0 itself, with no separate Settle call. That has to happen
// before the highest stage rises, or the hour would be paid at the new stage's rates.
TEST_F(DssaProgressionTest, TheTimeBeforeAClearAccruesAtTheOldStagesRates) {
  state.HighestClearedStage = 1;
  progression.Settle(T0);
  ASSERT_EQ(Clear(2, true, {"CAP_B01"}, T0 + 3600), DssaClearOutcome::Granted);
  EXPECT_DOUBLE_EQ(state.AccruedXpMaterial, DssaRates::XpMaterialPerHour(1));
  EXPECT_EQ(state.AccruedSeconds, 3600);
}

// Ten hours are 36000 seconds, but the window holds 28800, so eight hours are paid. Stage 50 has
// reference level 20, worth 20 XP material an hour, and lies in band 0 with 500 metal and 15
// crystal.
TEST_F(DssaProgressionTest, TenHoursAwayAccrueEightAndNothingMoreUntilAClaim) {
  state.HighestClearedStage = 50;
  state.MaterialRateVersion = 1;
  progression.Settle(T0);
  progression.Settle(T0 + 10 * 3600);
  EXPECT_EQ(state.AccruedSeconds, 28800);
  EXPECT_DOUBLE_EQ(state.AccruedXpMaterial, 8 * 20.0);
  EXPECT_DOUBLE_EQ(state.AccruedMetal, 8 * 500.0);
  EXPECT_DOUBLE_EQ(state.AccruedCrystal, 8 * 15.0);
  // The window is already full, so two more hours add nothing.
  progression.Settle(T0 + 12 * 3600);
  EXPECT_DOUBLE_EQ(state.AccruedMetal, 8 * 500.0);
  EXPECT_EQ(progression.RemainingAccrualSeconds(), 0);

  const DssaClaimResult claim = progression.TryClaim(T0 + 12 * 3600);
  ASSERT_TRUE(claim.Granted());
  EXPECT_EQ(claim.XpMaterial, 160);
  EXPECT_EQ(claim.Metal, 4000);
  EXPECT_EQ(claim.Crystal, 120);
  EXPECT_EQ(state.AccruedSeconds, 0);
  // The window restarts with the claim.
  progression.Settle(T0 + 13 * 3600);
  // One hour and not five: the time spent with a full window was passed over, and counting resumes
  // from the claim at twelve hours.
  EXPECT_EQ(state.AccruedSeconds, 3600);
}

TEST_F(DssaProgressionTest, AClockSetBackAccruesNothingUntilItPassesTheLastSettlement) {
  state.HighestClearedStage = 50;
  progression.Settle(T0);
  progression.Settle(T0 - 7200);
  EXPECT_EQ(state.AccruedSeconds, 0);
  // The settlement time must not follow the clock back. If it had moved to T0 - 7200, the next
  // call would accrue 7260 seconds instead of 60, paying the same two hours twice.
  EXPECT_EQ(state.LastSettlementUnixSeconds, T0);
  progression.Settle(T0 + 60);
  EXPECT_EQ(state.AccruedSeconds, 60);
}

// The distance from Min to Max does not fit in int64_t, and signed overflow is undefined. These
// cases hold Settle and the claim wait to results that saturate instead of wrapping.
TEST_F(DssaProgressionTest, SavedTimesAtTheEndsOfTheRangeSaturate) {
  constexpr int64_t Max = std::numeric_limits<int64_t>::max();
  constexpr int64_t Min = std::numeric_limits<int64_t>::min();
  state.HighestClearedStage = 50;
  state.HasSettled = true;
  state.LastSettlementUnixSeconds = Min;
  progression.Settle(Max);
  EXPECT_EQ(state.AccruedSeconds, 28800);
  EXPECT_EQ(state.LastSettlementUnixSeconds, Max);
  progression.Settle(Min);
  EXPECT_EQ(state.LastSettlementUnixSeconds, Max);

  state.HasClaimed = true;
  state.LastSuccessfulClaimUnixSeconds = Max;
  EXPECT_EQ(progression.SecondsUntilClaim(Min), static_cast<double>(Max));
  // The last claim plus 600 seconds lies past the largest int64_t. A wrapped sum would be negative
  // and make the claim look long unlocked.
  EXPECT_FALSE(progression.IsClaimUnlocked(Max - 1));
  state.LastSuccessfulClaimUnixSeconds = Min;
  EXPECT_EQ(progression.SecondsUntilClaim(Max), 0);
}

// A record without an earlier claim has no wait. After a claim, 599 seconds leave 1 to go, and
// exactly 600 is enough.
TEST_F(DssaProgressionTest, ClaimsAreTenMinutesApart) {
  state.HighestClearedStage = 50;
  state.AccruedXpMaterial = 5;
  EXPECT_EQ(progression.SecondsUntilClaim(T0), 0);
  ASSERT_TRUE(progression.TryClaim(T0).Granted());
  state.AccruedXpMaterial = 5;
  const DssaClaimResult locked = progression.TryClaim(T0 + 599);
  EXPECT_EQ(locked.Outcome, DssaClaimOutcome::Locked);
  EXPECT_EQ(locked.RetryInSeconds, 1);
  EXPECT_EQ(locked.XpMaterial, 0);
  // A locked claim pays nothing but still settles, so the 599 seconds are added at 20 an hour: 5 +
  // 3.33, about 8.33.
  EXPECT_DOUBLE_EQ(state.AccruedXpMaterial, 5 + 599.0 / 3600 * 20);
  EXPECT_TRUE(progression.IsClaimUnlocked(T0 + 600));
  EXPECT_TRUE(progression.TryClaim(T0 + 600).Granted());
}

// Repeated additions of fractions can end just under a whole number. Version 1 lifts such a sum to
// the whole, so 99.9999999999 pays 100 and leaves about 0. Version 0 cuts it to 99 and leaves the
// fraction in the record for a later claim.
TEST_F(DssaProgressionTest, MaterialVersionOneCountsSumsAHairBelowAWholeAsTheWhole) {
  const struct {
    int32_t version;
    int64_t metal;
    double left;
  } cases[] = {{1, 100, 0}, {0, 99, 0.9999999999}};
  for (const auto& c : cases) {
    DssaProgressState record;
    record.MaterialRateVersion = c.version;
    record.AccruedMetal = 99.9999999999;
    DssaProgression ladder(&record);
    const DssaClaimResult claim = ladder.TryClaim(T0);
    ASSERT_TRUE(claim.Granted()) << c.version;
    EXPECT_EQ(claim.Metal, c.metal);
    EXPECT_NEAR(record.AccruedMetal, c.left, 1e-6);
  }
  EXPECT_EQ(DssaProgression::NormalizeMaterialWhole(99.9999999999), 100);
  // A hundredth short is a real fraction, not rounding noise, and stays as it is.
  EXPECT_EQ(DssaProgression::NormalizeMaterialWhole(99.99), 99.99);
  EXPECT_EQ(DssaProgression::NormalizeMaterialWhole(2.5), 2.5);
  EXPECT_EQ(DssaProgression::WholeMaterial(99.9999999999, 1), 100);
  EXPECT_EQ(DssaProgression::WholeMaterial(99.9999999999, 0), 99);
  EXPECT_EQ(DssaProgression::Whole(-3), 0);
  // Casting a double beyond the int64_t range is undefined, so the amount stops at the maximum.
  EXPECT_EQ(DssaProgression::Whole(1e300), std::numeric_limits<int64_t>::max());
}

// Fractions of different materials are not added together: 0.6 and 0.4 are each below one unit.
// HasClaimed stays false, so the failed attempt starts no ten-minute wait, and RetryInSeconds is 0
// because time is not what stands in the way.
TEST_F(DssaProgressionTest, LessThanAWholeUnitOfEverythingIsNothingToClaimAndTheWindowRunsOn) {
  state.HighestClearedStage = 1;
  state.MaterialRateVersion = 1;
  state.AccruedXpMaterial = 0.6;
  state.AccruedMetal = 0.4;
  state.AccruedSeconds = 100;
  const DssaClaimResult claim = progression.TryClaim(T0);
  EXPECT_EQ(claim.Outcome, DssaClaimOutcome::NothingToClaim);
  EXPECT_EQ(claim.RetryInSeconds, 0);
  EXPECT_EQ(state.AccruedSeconds, 100);
  EXPECT_FALSE(state.HasClaimed);
  EXPECT_EQ(state.AccruedXpMaterial, 0.6);
}

// ADD_FAILURE is reached when no exception came. An exception of another type passes the catch,
// and GoogleTest reports it as a failure.
TEST(DssaProgressionArgumentsTest, MissingStateAndTeamAreNamed) {
  try {
    DssaProgression missing(nullptr);
    ADD_FAILURE();
  } catch (const Engine::ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "state");
  }
  try {
    DssaParticipants::FromTeam(nullptr);
    ADD_FAILURE();
  } catch (const Engine::ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "team");
  }
}

// The squads are handed over back row first, and the result still starts with FrontRight. The
// three empty slots leave no blank entries.
TEST(DssaParticipantsTest, TheTeamsCaptainsComeInSlotOrder) {
  using Combat::Squads::SquadSlot;
  using Combat::Squads::SquadSnapshot;
  const Combat::Squads::SquadTeam team("player",
                                       std::vector<SquadSnapshot>{
                                           SquadSnapshot::FromLevel("CAP_B04", SquadSlot::BackRight, 1, 0, 1),
                                           SquadSnapshot::FromLevel("CAP_B01", SquadSlot::FrontRight, 1, 0, 1),
                                       });
  EXPECT_EQ(DssaParticipants::FromTeam(&team), (std::vector<std::string>{"CAP_B01", "CAP_B04"}));
}

// CAP_B02 is not owned, so its share of 2 is dropped and not passed to the others: 3 + 2 = 5 of
// the 7 are credited. The pool ends at 10 + 37 + 5 = 52.
TEST(DssaGrantTest, AClearCreditsXpMaterialAndTheSharesOfOwnedCaptainsToTheSharedPool) {
  Testing::FakeDssaSession session;
  session.Own("CAP_B01");
  session.Own("CAP_B03");
  session.roster.TacticalReports = 10;
  DssaClearReward reward;
  reward.XpMaterial = 37;
  reward.Metal = 750;
  reward.Crystal = 22;
  reward.DirectExperienceTotal = 7;
  reward.CaptainExperience = {{"CAP_B03", 3}, {"CAP_B02", 2}, {"CAP_B01", 2}};
  const Core::DssaGrantReport report = DssaGrant::ApplyClear(&session.roster, &reward);
  EXPECT_EQ(session.roster.TacticalReports, 10 + 37 + 3 + 2);
  EXPECT_EQ(report.TacticalReports, 37);
  EXPECT_EQ(report.DirectExperience, 5);
  EXPECT_EQ(report.ExperienceGained(), 42);
  EXPECT_EQ(report.Metal, 750);
  EXPECT_EQ(report.Crystal, 22);

  // Metal is reported even without a roster, while the XP material has no pool to go to and counts
  // as 0.
  const Core::DssaGrantReport noRoster = DssaGrant::ApplyClear(nullptr, &reward);
  EXPECT_EQ(noRoster.Metal, 750);
  EXPECT_EQ(noRoster.TacticalReports, 0);
  EXPECT_EQ(DssaGrant::ApplyClear(&session.roster, nullptr), Core::DssaGrantReport());
  // The pointer leads into the roster's own list, where CAP_B03 is second because it was added
  // second.
  EXPECT_EQ(DssaGrant::Find(&session.roster, "CAP_B03"), &session.roster.Owned[1]);
  EXPECT_EQ(DssaGrant::Find(&session.roster, "CAP_B02"), nullptr);
}

TEST(DssaGrantTest, OnlyAGrantedClaimCredits) {
  Core::CaptainRosterSaveData roster;
  const DssaClaimResult granted{DssaClaimOutcome::Granted, 12, 300, 4, 0};
  const Core::DssaGrantReport report = DssaGrant::ApplyClaim(&roster, &granted);
  EXPECT_EQ(roster.TacticalReports, 12);
  EXPECT_EQ(report.TacticalReports, 12);
  EXPECT_EQ(report.Metal, 300);
  EXPECT_EQ(report.Crystal, 4);
  const DssaClaimResult locked = DssaClaimResult::Refused(DssaClaimOutcome::Locked, 30);
  EXPECT_EQ(DssaGrant::ApplyClaim(&roster, &locked), Core::DssaGrantReport());
  DssaGrant::AddMaterial(&roster, -5);
  // The pool is above zero by now, so adding the largest int64_t would overflow; the credit stops
  // at the maximum.
  DssaGrant::AddMaterial(&roster, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(roster.TacticalReports, std::numeric_limits<int64_t>::max());
}

// The version field turns the summary on; a missing record or a default one gives an empty text.
// 125050 at scale 3 is 125.050, shown without its last zero. The flag picks English when true and
// Turkish when false.
TEST(DssaXpPresentationTest, TheSummaryShowsOnlyWhileTheConversionIsActive) {
  DssaProgressState state;
  state.LegacyXpDebt208 = Engine::Decimal::FromScaled(125050, 3);
  state.XpBottleRemainder208 = 1234;
  EXPECT_EQ(DssaXpPresentation208::Summary(&state, true), "");
  EXPECT_EQ(DssaXpPresentation208::Summary(nullptr, true), "");
  state.XpBottleVersion208 = 1;
  EXPECT_EQ(DssaXpPresentation208::Summary(&state, true),
            "Previous accrual: 125.05 XP\nBottle progress: 1234 / 1000 XP\n"
            "Completed bottles go to Items. Partial XP is saved.");
  EXPECT_EQ(DssaXpPresentation208::Summary(&state, false),
            "Eski birikim: 125.05 XP\nŞişe ilerlemesi: 1234 / 1000 XP\n"
            "Tamamlanan şişeler Eşyalar'a gider. Kalan XP korunur.");
}

}  // namespace
}  // namespace QuarnHalvane::Dssa
