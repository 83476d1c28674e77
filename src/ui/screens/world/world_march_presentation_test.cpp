/*
 * Checks the march presentation mostly with tables of cases: the clock queries, positions with bad
 * end points, labels, art classes and the two builders. Clocks are small lambdas that return a
 * chosen number, so no result depends on the real time. Most tables carry a text that is printed
 * with a failure, to tell which row broke.
 */
#include "ui/screens/world/world_march_presentation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/save/fleet_save_data.h"
#include "core/save/test_colony.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Vector2;
using March = WorldMarchPresentation;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// A leg from (100, 200) to (300, 600), so a share p of it lies at (100 + 200p, 200 + 400p). It has
// no clock and no localiser: until a test sets them, the time reads as StartsAt and state texts
// come out in Turkish.
March Leg(double startsAt, double movesAt, double endsAt, std::string phase = "outbound") {
  March march;
  march.From = {100, 200};
  march.To = {300, 600};
  march.StartsAt = startsAt;
  march.MovesAt = movesAt;
  march.EndsAt = endsAt;
  march.Phase = std::move(phase);
  march.Caption = "Filo 1";
  return march;
}

// Picks the second text it is given, so an English result proves that the localiser was asked.
March::Localizer English() {
  return [](std::string_view, std::string_view english) { return std::optional<std::string>(english); };
}

TEST(WorldMarchPresentationTest, TheLegFollowsTheClockAndHoldsItsEndsOnBadTimes) {
  struct Case {
    const char* what;
    double startsAt, movesAt, endsAt;
    // No value leaves the clock unset, while NaN is a clock that answers badly. Both must end up
    // at StartsAt, but they get there by different branches of Now.
    std::optional<double> now;  // none: no clock
    const char* phase;
    double progress;
    bool moving;
    int64_t remaining;
    const char* status;
  };
  // In the preparing row the share is (1004 - 1010) / 100, held at 0, while the time left, 1110 -
  // 1004 = 106, includes the preparation. The last row is past its end and so has progress 1, yet
  // it keeps its caption, because only travelling phases wait for a confirmation.
  const Case cases[] = {
      {"half way", 1000, 1000, 1100, 1050, "outbound", 0.5, true, 50, "Filo 1"},
      {"returning alike", 1000, 1000, 1100, 1075, "returning", 0.75, true, 25, "Filo 1"},
      {"preparing", 1000, 1010, 1110, 1004, "outbound", 0, false, 106, "Hazırlanıyor"},
      // A leg under a second is divided by 1: it reaches its end within the second.
      {"divisor 1", 1000, 1000, 1000.5, 1000.25, "outbound", 0.25, true, 1, "Filo 1"},
      {"confirming arrival", 1000, 1000, 1100, 1180, "outbound", 1, false, 0, "Varış doğrulanıyor"},
      {"arrival is due at the end", 1000, 1000, 1100, 1100, "returning", 1, false, 0, "Varış doğrulanıyor"},
      {"no clock stays at the start", 1000, 1000, 1100, std::nullopt, "outbound", 0, true, 100, "Filo 1"},
      {"no clock, already ended", 1000, 1000, 990, std::nullopt, "outbound", 1, false, 0, "Varış doğrulanıyor"},
      {"next step before the start", 1000, 1000, 400, 700, "outbound", 1, false, 0, "Varış doğrulanıyor"},
      {"a clock that is not a number reads the start", 1000, 1000, 1100, NaN, "outbound", 0, true, 100, "Filo 1"},
      {"an endless clock reads the start", 1000, 1000, 1100, Infinity, "outbound", 0, true, 100, "Filo 1"},
      {"2^63 shows no time left", 1000, 1000, 9223372036854775808.0, 1000, "outbound", 0, true, 0, "Filo 1"},
      {"a far end against a clock far behind", 0, 0, 9e18, -9e18, "outbound", 0, false, 9223372036854774784,
       "Hazırlanıyor"},
      {"an end that is not a number", 1000, 1000, NaN, 1050, "outbound", 0, false, 0, "Filo 1"},
      {"a working march reads its caption", 1000, 1000, 1100, 1180, "gathering", 1, false, 0, "Filo 1"},
  };
  for (const Case& c : cases) {
    March march = Leg(c.startsAt, c.movesAt, c.endsAt, c.phase);
    // The number is copied into the lambda, so the clock does not depend on the case after this
    // line.
    if (c.now) march.Clock = [now = *c.now] { return now; };
    EXPECT_DOUBLE_EQ(march.Progress(), c.progress) << c.what;
    EXPECT_EQ(march.Moving(), c.moving) << c.what;
    EXPECT_EQ(march.Remaining(), c.remaining) << c.what;
    EXPECT_EQ(march.Status(), c.status) << c.what;
    const Vector2 at = march.Position();
    // An ASSERT, not an EXPECT: a position that is not finite ends the test here, before it is
    // compared with the expected point.
    ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << c.what;
    if (march.Travelling()) {
      // The position is worked out in floats from a double share, hence a tolerance instead of an
      // exact match.
      EXPECT_NEAR(at.x, 100 + 200 * c.progress, 1e-3) << c.what;
      EXPECT_NEAR(at.y, 200 + 400 * c.progress, 1e-3) << c.what;
    } else {
      // Exact here, since a phase that does not travel returns To without any arithmetic.
      EXPECT_EQ(at, (Vector2{300, 600})) << c.what << ": a march that waits or works stands at its end";
    }
  }
}

// One bad end gives way to the other, and two bad ends give the origin. The last row has finite
// ends, but their difference of 6e38 does not fit a float, so the position falls back to To.
TEST(WorldMarchPresentationTest, APositionStaysFiniteWhateverTheEnds) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vector2 from, to;
    const char* phase;
    Vector2 expected;
  };
  const Case cases[] = {
      {{nan, 5}, {300, 600}, "outbound", {300, 600}},    {{100, 200}, {inf, 600}, "outbound", {100, 200}},
      {{nan, nan}, {inf, -inf}, "returning", {0, 0}},    {{100, 200}, {nan, 600}, "unknown-phase", {100, 200}},
      {{-3e38f, 0}, {3e38f, 0}, "outbound", {3e38f, 0}},
  };
  for (const Case& c : cases) {
    March march = Leg(1000, 1000, 1100, c.phase);
    march.From = c.from;
    march.To = c.to;
    // Half way between 1000 and 1100, so a result at an end point comes from the fallback and not
    // from a progress of 0 or 1.
    march.Clock = [] { return 1050.0; };
    const Vector2 at = march.Position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << c.phase << " " << at.x << ", " << at.y;
    EXPECT_EQ(at, c.expected) << c.phase;
  }
}

// Moves one clock through the three states of a march. At 1000 it has not left yet (MovesAt is
// 1010), and 4700 - 1000 = 3700 seconds, or 1 h 1 min 40 s, is expected as "1h 01m", without the
// seconds.
TEST(WorldMarchPresentationTest, TheLabelAddsTheTimeLeftInTheChosenLanguage) {
  double now = 1000;
  March march = Leg(1000, 1010, 4700);
  // Captured by reference, unlike in the tables above: each later assignment to now moves the
  // clock of the same march.
  march.Clock = [&now] { return now; };
  EXPECT_EQ(march.Label(), "Hazırlanıyor · 1h 01m") << "Turkish without a localiser";
  march.Localize = English();
  EXPECT_EQ(march.Label(), "Preparing · 1h 01m");
  // 4700 - 4699.5 leaves 0.5, which is rounded up to 1.
  now = 4699.5;
  EXPECT_EQ(march.Label(), "Filo 1 · 1s") << "the last part of a second counts as one";
  // Exactly at the end the march is due, so the state changes and the time disappears together.
  now = 4700;
  EXPECT_EQ(march.Label(), "Confirming arrival") << "no time once there";
  // No answer and an empty answer are separate conditions in Localized, so each has its own check.
  march.Localize = [](std::string_view, std::string_view) { return std::optional<std::string>(); };
  EXPECT_EQ(march.Label(), "Varış doğrulanıyor") << "a localiser with no answer keeps the Turkish";
  march.Localize = [](std::string_view, std::string_view) { return std::optional<std::string>(""); };
  EXPECT_EQ(march.Label(), "Varış doğrulanıyor") << "nor does an empty answer blank the state";
}

TEST(WorldMarchPresentationTest, ClassForPaintsTheStrongestHullOrTheMostNumerousCivilianOne) {
  using Units = March::UnitCounts;
  // The largest count a slot can hold; one more would overflow it.
  constexpr int32_t Edge = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* what;
    // No value is passed as a null pointer, which is not the same path as an empty table: the
    // first returns at once, the second runs the loop without counting a unit.
    std::optional<Units> units;
    int32_t expected;
  };
  // Several rows list the expected loser first, to show that the table's order does not settle a
  // tie: 6 salvagers before 6 haulers still give 3, the lower class. In the last row both civilian
  // slots stand at the edge, so the hauler wins that tie as well.
  const std::vector<Case> cases = {
      {"no unit table", std::nullopt, 0},
      {"an empty table", Units{}, 0},
      {"no count of one or more", Units{{"Unit_Warship", 0}, {"Unit_Hauler", -4}}, 0},
      {"robots only", Units{{"Unit_Robot", 10}}, -1},
      {"haulers and salvagers of equal count", Units{{"Unit_Salvager", 6}, {"Unit_Hauler", 6}}, 3},
      {"more salvagers", Units{{"Unit_Hauler", 2}, {"Unit_Salvager", 6}}, 5},
      {"a spy drone and an ark", Units{{"Unit_Ark", 1}, {"Unit_SpyDrone", 1}}, 6},
      {"the ark outnumbers", Units{{"Unit_Ark", 3}, {"Unit_SpyDrone@2", 1}}, 7},
      {"the most numerous combat hull", Units{{"Unit_Raider", 3}, {"Unit_Warship", 9}, {"Unit_Hauler", 50}}, 2},
      {"a combat tie keeps the lower class", Units{{"Unit_Warship", 4}, {"Unit_Guardian", 4}}, 1},
      {"the words match in any case", Units{{"elite_GUARDIAN_mk2", 2}, {"unit_raider", 1}}, 1},
      {"a robot arms a civilian fleet", Units{{"Unit_Robot", 1}, {"Unit_Hauler", 40}}, -1},
      {"an unknown unit arms it too", Units{{"Unit_Mystery", 1}, {"Unit_Ark", 1}}, -1},
      {"a tier beyond the yard's is unknown", Units{{"Unit_Hauler@11", 5}}, -1},
      {"the robot with combat ships", Units{{"Unit_Robot", 90}, {"Unit_Raider", 1}}, 0},
      {"skipped entries count nothing", Units{{"Unit_Raider", 0}, {"Unit_Hauler", 1}}, 3},
      // Both raider entries together pass the 32-bit edge: held there, they tie the guardians,
      // where a wrapped sum would turn negative and hand the fleet to them.
      {"sums saturate at the edge", Units{{"Unit_Raider", Edge}, {"Unit_Raider@2", Edge}, {"Unit_Guardian", Edge}}, 0},
      {"civilian sums saturate too", Units{{"Unit_Salvager", Edge}, {"Unit_Salvager@3", 5}, {"Unit_Hauler", Edge}}, 3},
  };
  // The pointer leads into the case's own table, which outlives the call.
  for (const Case& c : cases) EXPECT_EQ(March::ClassFor(c.units ? &*c.units : nullptr), c.expected) << c.what;
}

// Builds the same march in each phase and checks the copied fields and the end points. Only a
// returning march swaps its ends and only a rally has home at both; other phases, even an absent
// one, run from home to the target.
TEST(WorldMarchPresentationTest, FromMarchRunsEachPhaseBetweenHomeAndTheTarget) {
  Core::TestColony colony;
  colony.X = 120;
  colony.Y = 840;
  Core::TestMarch march;
  march.X = 433;
  march.Y = 97;
  march.StartsAt = 5000;
  march.NextAt = 5600;
  // Both are combat hulls, so the 12 guardians beat the 3 raiders and each phase is expected to
  // give Guardian.
  march.Units = {{"Unit_Guardian", 12}, {"Unit_Raider", 3}};
  struct Case {
    std::optional<std::string> phase;
    Vector2 from, to;
  };
  const Case cases[] = {
      {"outbound", {120, 840}, {433, 97}},    {"returning", {433, 97}, {120, 840}},
      {"rally-wait", {120, 840}, {120, 840}}, {"gathering", {120, 840}, {433, 97}},
      {std::nullopt, {120, 840}, {433, 97}},
  };
  for (const Case& c : cases) {
    march.Phase = c.phase;
    // Counts how often the clock is asked. It must be 1 after the single call of Now below, which
    // also shows that building the march does not read the clock.
    int reads = 0;
    const March shown = March::FromMarch(
        colony, march, c.phase == "returning",
        [&reads] {
          ++reads;
          return 5300.0;
        },
        "Gezgin", English());
    // Points into the case's own text, which lives as long as the table.
    const char* name = c.phase ? c.phase->c_str() : "no phase";
    EXPECT_EQ(shown.From, c.from) << name;
    EXPECT_EQ(shown.To, c.to) << name;
    EXPECT_EQ(shown.Phase, c.phase.value_or("")) << name;
    EXPECT_EQ(shown.StartsAt, 5000) << name;
    EXPECT_EQ(shown.MovesAt, 5000) << name;
    EXPECT_EQ(shown.EndsAt, 5600) << name;
    EXPECT_EQ(shown.Own, c.phase == "returning") << name;
    EXPECT_EQ(shown.Caption, "Gezgin") << name;
    EXPECT_EQ(shown.ArtClass, March::Guardian) << name;
    EXPECT_EQ(shown.Localized("a", "b"), "b") << name;
    EXPECT_EQ(shown.Now(), 5300) << name;
    EXPECT_EQ(reads, 1) << name << ": the clock given is the one read";
  }
  // Set again because the last row of the loop left the march without a phase.
  march.Phase = "returning";
  const March home = March::FromMarch(colony, march, true, [] { return 5450.0; }, "", {});
  // (5450 - 5000) / 600 = 0.75 of the way from the target to home, which is (198.25, 654.25).
  EXPECT_EQ(home.Position(), (Vector2{433 + (120 - 433) * 0.75f, 97 + (840 - 97) * 0.75f}));
}

TEST(WorldMarchPresentationTest, FromLegWaitsOutAnExplorationsPreparationOnly) {
  Core::FleetTravelSaveData leg;
  // Halves and quarters are exact in a float, so the end points can be compared without a
  // tolerance although the builder converts them.
  leg.OriginX = 10.5;
  leg.OriginY = 20.25;
  leg.DestinationX = 70.5;
  leg.DestinationY = 100.25;
  leg.StartedAt = 8000;
  leg.ArrivesAt = 8130;
  struct Case {
    const char* what;
    std::optional<Core::TargetKind> kind;
    int32_t preparation;
    double movesAt;
  };
  // The preparation counts only for an exploration: the rows of another kind and of no kind also
  // carry 10 seconds but still move at 8000.
  const Case cases[] = {
      {"an exploration prepares", Core::TargetKind::ExplorationSignal, 10, 8010},
      {"with combat it prepares longer", Core::TargetKind::ExplorationSignal, 20, 8020},
      {"no preparation set", Core::TargetKind::ExplorationSignal, -1, 8000},
      {"other legs move at once", Core::TargetKind::Creature, 10, 8000},
      {"a leg without a kind", std::nullopt, 10, 8000},
  };
  for (const Case& c : cases) {
    leg.Kind = c.kind;
    leg.ExplorationPreparationSeconds = c.preparation;
    const March shown = March::FromLeg(
        leg, "outbound", [] { return 8005.0; }, "Keşif", English());
    EXPECT_EQ(shown.From, (Vector2{10.5f, 20.25f})) << c.what;
    EXPECT_EQ(shown.To, (Vector2{70.5f, 100.25f})) << c.what;
    EXPECT_EQ(shown.StartsAt, 8000) << c.what;
    EXPECT_EQ(shown.MovesAt, c.movesAt) << c.what;
    EXPECT_EQ(shown.EndsAt, 8130) << c.what;
    EXPECT_TRUE(shown.Own) << c.what;
    EXPECT_EQ(shown.ArtClass, 0) << c.what << ": the caller sets it";
    EXPECT_EQ(shown.Status(), c.movesAt > 8005 ? "Preparing" : "Keşif") << c.what;
    // A leg that moved at 8000 has done 5 of its 130 seconds, which puts x near 10.5 + 60 * 5 /
    // 130 = 12.81. One that still prepares stands at its origin.
    const Vector2 expected = c.movesAt > 8005 ? shown.From : shown.From + (shown.To - shown.From) * (5.0f / 130);
    EXPECT_NEAR(shown.Position().x, expected.x, 1e-4) << c.what;
    EXPECT_NEAR(shown.Position().y, expected.y, 1e-4) << c.what;
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
