/*
 * Drives MiniSimulation on states built by hand and compares the result with exact decimals, ticks
 * and counters. Shield and QuietSeal start from Create and push spawning far ahead, so a test sees
 * the movement, skill, meter, token and defeat steps with little else going on. Tests either call
 * Step, which plays one tick, or Input, which checks a move and then plays three ticks. Where
 * nothing may change, the state's whole JSON text is compared before and after.
 */
#include "live/minigames/mini_simulation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "live/minigames/mini_input_error.h"
#include "live/minigames/mini_state_json.h"

namespace QuarnHalvane::Live {
namespace {

using Engine::Decimal;

// Takes the parsed value without looking at whether parsing worked, so pass only literals that are
// valid decimals.
Decimal D(const char* text) { return Decimal::Parse(text).value; }

// A Shield Ricochet state with no shooter and no pattern to come, so it shows the shared
// steps alone.
MiniState Shield(const char* config = MiniState::Version) {
  MiniState s = MiniSimulation::Create(MiniKind::ShieldRicochet, 7, 1);
  s.Config = config;
  // Both ticks lie far beyond any that these tests reach, the highest being 12600.
  s.NextSpawn = 1000000000;
  s.NextPattern = 1000000000;
  return s;
}

// A Seal Protocol state that spawns nothing on its own for a long while.
MiniState QuietSeal(std::int32_t tick, const char* config = MiniState::Version) {
  MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 7, 1);
  s.Config = config;
  // Step counts the tick up before applying its rules, so a test for tick N passes N - 1 here.
  s.Tick = tick;
  s.NextSpawn = 1000000000;
  s.NextGate = 6;
  s.NextObstacle = 7;
  return s;
}

// Seed 0 is stored as 1 because an xorshift generator at zero would yield zero for good. Tiers are
// brought into 1..10, so -3 and 0 become 1 and 11 becomes 10.
TEST(MiniSimulationTest, CreateClampsSeedAndTier) {
  struct Case {
    MiniKind kind;
    std::uint32_t seed;
    std::int32_t tier;
    std::uint32_t random;
    std::int32_t storedTier;
    const char* hp;
  };
  const Case cases[] = {
      {MiniKind::SealProtocol, 0, 0, 1, 1, "1000"},
      {MiniKind::SealProtocol, 1, 11, 1, 10, "1000"},
      {MiniKind::SealProtocol, 2, 5, 2, 5, "1000"},
      {MiniKind::ShieldRicochet, 4291, -3, 4291, 1, "100"},
      // The generator's state is unsigned: every seed from 2^31 on is kept.
      {MiniKind::ShieldRicochet, 2'147'483'648u, 10, 2'147'483'648u, 10, "100"},
      {MiniKind::SealProtocol, 4'294'967'295u, 4, 4'294'967'295u, 4, "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    const MiniState s = MiniSimulation::Create(c.kind, c.seed, c.tier);
    EXPECT_EQ(s.Kind, c.kind);
    EXPECT_EQ(s.Random, c.random);
    EXPECT_EQ(s.Tier, c.storedTier);
    EXPECT_EQ(s.Hp.ToString(), c.hp);
    EXPECT_EQ(s.Config, "mini-090-v1");
    EXPECT_EQ(s.NextSpawn, 90);
    EXPECT_EQ(s.X.ToString(), "50");
    EXPECT_TRUE(s.Active());
  }
}

TEST(MiniSimulationTest, TheGeneratorIsXorShift32) {
  // From state 1 with shifts 13, 17 and 5: 1 ^ (1 << 13) is 8193, the right shift adds nothing,
  // and 8193 ^ (8193 << 5) is 270369. The returned number is also the new state.
  MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 1, 1);
  EXPECT_EQ(MiniSimulation::Random(s), 270369u);
  EXPECT_EQ(s.Random, 270369u);
  MiniState picked = MiniSimulation::Create(MiniKind::SealProtocol, 1, 1);
  // Pick makes one draw and reduces it by remainder, here 270369 % 65 = 34.
  EXPECT_EQ(MiniSimulation::Pick(picked, 65), 270369u % 65);
  // Both states have made one draw from the same seed, so their next raw numbers agree. A bound of
  // 0 returns that number whole instead of dividing by zero.
  const std::uint32_t raw = MiniSimulation::Random(s);
  EXPECT_EQ(MiniSimulation::Pick(picked, 0), raw);
}

TEST(MiniSimulationTest, TheTickIsOneSixtiethToTwentyEightDecimals) {
  // The last digit is rounded up, so sixty ticks added together come out slightly above one
  // second. Code that needs whole seconds should count ticks rather than sum Dt.
  EXPECT_EQ(MiniSimulation::Dt.ToString(), "0.0166666666666666666666666667");
  EXPECT_EQ(MiniSimulation::Create(MiniKind::SealProtocol, 1, 1).Seconds().ToString(), "0");
}

// X must lie in 0..10000 with both ends allowed, and a missing input is refused like one off the
// field. The check has to come before the first tick, or a refused input would leave the state
// partly played.
TEST(MiniSimulationTest, InputRefusesWhatLiesOffTheFieldAndPlaysNothingOfIt) {
  const std::optional<MiniInput> refused[] = {std::nullopt, MiniInput{-1, false}, MiniInput{10001, true},
                                              MiniInput{INT32_MIN, false}};
  for (const auto& input : refused) {
    MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 9, 1);
    // The written text covers the fields that travel, so one comparison catches a change to any of
    // them.
    const std::string before = MiniStateJson::Write(s);
    try {
      MiniSimulation::Input(s, input);
      ADD_FAILURE() << "accepted " << (input ? input->X : -999);
    } catch (const MiniInputError& error) {
      EXPECT_STREQ(error.what(), "Geçersiz hareket.");
    }
    EXPECT_EQ(MiniStateJson::Write(s), before);
  }
  for (const std::int32_t x : {0, 10000}) {
    MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 9, 1);
    MiniSimulation::Input(s, MiniInput{x, false});
    // One accepted input is worth three ticks.
    EXPECT_EQ(s.Tick, 3);
  }
}

TEST(MiniSimulationTest, AnEndedStatePlaysNothing) {
  MiniState s = Shield();
  s.End = MiniEnd::Background;
  const std::string before = MiniStateJson::Write(s);
  MiniSimulation::Input(s, MiniInput{});
  MiniSimulation::Step(s, Decimal(20), true);
  EXPECT_EQ(MiniStateJson::Write(s), before);
  // Validation comes before the look at End, so a bad input throws even when there is nothing left
  // to play.
  EXPECT_THROW(MiniSimulation::Input(s, MiniInput{10001, false}), MiniInputError);
}

// A tick moves the player by a sixtieth of its speed: 300 gives 5, 240 gives 4, 90 gives 1.5 and
// 112.5 gives 1.875. The target is clamped first, to 14..86 in Shield Ricochet and to no less than
// 12 in Seal Protocol. A target nearer than one step is reached exactly, as from 16 to 14 or from
// 50 to 50.25.
TEST(MiniSimulationTest, ThePlayerMovesTowardTheClampedTargetAtItsSpeed) {
  struct Case {
    MiniKind kind;
    const char* config;
    const char* from;
    const char* target;
    const char* to;
  };
  const Case cases[] = {
      {MiniKind::ShieldRicochet, "mini-090-v1", "50", "0", "45"},
      {MiniKind::ShieldRicochet, "mini-090-v1", "16", "0", "14"},
      {MiniKind::ShieldRicochet, "mini-090-v1", "80", "100", "85"},
      {MiniKind::ShieldRicochet, "mini-090-v1", "85.5", "100", "86"},
      {MiniKind::ShieldRicochet, "mini-045-v1", "50", "0", "45"},
      {MiniKind::ShieldRicochet, "mini-044-v1", "50", "0", "46"},
      {MiniKind::ShieldRicochet, "old", "50", "0", "48.5"},
      {MiniKind::SealProtocol, "mini-090-v1", "50", "0", "48.125"},
      {MiniKind::SealProtocol, "mini-090-v1", "13", "0", "12"},
      {MiniKind::SealProtocol, "mini-089-v1", "50", "100", "51.875"},
      {MiniKind::SealProtocol, "mini-044-v1", "50", "0", "48.5"},
      {MiniKind::SealProtocol, "mini-090-v1", "50", "50.25", "50.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.config) + " " + c.from + " → " + c.target);
    MiniState s = c.kind == MiniKind::ShieldRicochet ? Shield(c.config) : QuietSeal(0, c.config);
    s.X = D(c.from);
    MiniSimulation::Step(s, D(c.target), false);
    EXPECT_EQ(s.X, D(c.to)) << s.X.ToString();
  }
}

// Revisions match by exact, case-sensitive text. An unknown or empty one is not an error: it gets
// tempo 1, shield speed 90 and no runner rules.
TEST(MiniSimulationTest, TheRevisionTableSetsTempoSpeedAndRules) {
  struct Case {
    const char* config;
    const char* tempo;
    int shieldSpeed;
    bool runner;
  };
  const Case cases[] = {{"mini-090-v1", "1.25", 300, true}, {"mini-089-v1", "1.25", 300, false},
                        {"mini-045-v1", "1", 300, false},   {"mini-044-v1", "1", 240, false},
                        {"MINI-090-V1", "1", 90, false},    {"", "1", 90, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    MiniState s = Shield(c.config);
    EXPECT_EQ(MiniSimulation::Tempo(s), D(c.tempo));
    EXPECT_EQ(MiniSimulation::MovementSpeed(s), Decimal(c.shieldSpeed));
    EXPECT_EQ(MiniSimulation::RunnerRevision(s), c.runner);
    // Tempo depends on the revision, while speed also depends on the game. Seal Protocol
    // multiplies 90 by the tempo, so 1.25 gives 112.5 and the shield speeds play no part.
    s.Kind = MiniKind::SealProtocol;
    EXPECT_EQ(MiniSimulation::MovementSpeed(s), Decimal(90) * D(c.tempo));
  }
}

// Input hands the skill flag to the first of its three ticks alone. A full meter of 100 is needed,
// and a skill that is still running is neither restarted nor extended.
TEST(MiniSimulationTest, TheSkillStartsOnlyOnAnInputsFirstTickWithAFullMeter) {
  struct Case {
    std::int32_t meter;
    std::int32_t skillUntil;
    bool skill;
    std::int32_t activations;
    std::int32_t until;
  };
  const Case cases[] = {
      {100, 0, true, 1, 301},  // started on the first tick: 1 + 300
      {99, 0, true, 0, 0},
      {100, 0, false, 0, 0},
      {100, 50, true, 0, 50},  // already running
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meter);
    MiniState s = Shield();
    s.Meter = c.meter;
    s.SkillUntil = c.skillUntil;
    MiniSimulation::Input(s, MiniInput{5000, c.skill});
    EXPECT_EQ(s.Activations, c.activations);
    EXPECT_EQ(s.SkillUntil, c.until);
  }
  // The flag on a later tick of the input would have found the meter full as well.
  MiniState s = Shield();
  s.Meter = 100;
  MiniSimulation::Step(s, Decimal(50), false);
  // Step takes the flag on whichever tick it is given, so starting on tick 2 ends at 2 + 300. An
  // Input that passed the flag on late would therefore show an end above 301 in the table.
  MiniSimulation::Step(s, Decimal(50), true);
  EXPECT_EQ(s.SkillUntil, 302);
}

TEST(MiniSimulationTest, TheMeterEmptiesWhenTheSkillRunsOutAndGainsNothingMeanwhile) {
  MiniState s = Shield();
  s.SkillUntil = 2;
  s.Meter = 40;
  // The skill runs until tick 2 and the state is at tick 0, so the 5 points are dropped.
  MiniSimulation::Meter(s, 5);
  EXPECT_EQ(s.Meter, 40);
  MiniSimulation::Step(s, Decimal(50), false);
  MiniSimulation::Step(s, Decimal(50), false);
  // The second step reaches SkillUntil, which clears the 40 points left over.
  EXPECT_EQ(s.Meter, 0);
  MiniSimulation::Meter(s, 70);
  MiniSimulation::Meter(s, 70);
  // 70 + 70 is capped at 100.
  EXPECT_EQ(s.Meter, 100);
}

// Shield Ricochet pays at 45 and 60 seconds, Seal Protocol at 60 and 75. Each case starts with no
// tokens and takes one step, so the 6 is the total set for that tick and not an amount added to an
// earlier 1.
TEST(MiniSimulationTest, PaidTokensFollowEachGamesThresholds) {
  struct Case {
    MiniKind kind;
    std::int32_t tick;  // reached by the step
    std::int32_t tokens;
  };
  const Case cases[] = {
      {MiniKind::ShieldRicochet, 2699, 0}, {MiniKind::ShieldRicochet, 2700, 1}, {MiniKind::ShieldRicochet, 3599, 1},
      {MiniKind::ShieldRicochet, 3600, 6}, {MiniKind::SealProtocol, 3599, 0},   {MiniKind::SealProtocol, 3600, 1},
      {MiniKind::SealProtocol, 4499, 1},   {MiniKind::SealProtocol, 4500, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    MiniState s = c.kind == MiniKind::ShieldRicochet ? Shield() : QuietSeal(0);
    s.Tick = c.tick - 1;
    MiniSimulation::Step(s, Decimal(50), false);
    EXPECT_EQ(s.PaidTokens, c.tokens);
  }
}

TEST(MiniSimulationTest, TickThirtySixHundredNotesRobotsAndRescues) {
  MiniState s = QuietSeal(3599);
  s.Robots = 17;
  s.Rescues = 3;
  MiniSimulation::Step(s, Decimal(50), false);
  EXPECT_EQ(s.RobotsAtSeal, 17);
  EXPECT_EQ(s.RescuesAtSeal, 3);
  s.Robots = 30;
  // The counts are noted on tick 3600 alone; tick 3601 must not overwrite them with the 30 robots
  // of now.
  MiniSimulation::Step(s, Decimal(50), false);
  EXPECT_EQ(s.RobotsAtSeal, 17);
}

// Hurt ignores zero and negative amounts, so it cannot heal. DamageTaken counts hits, not points.
TEST(MiniSimulationTest, HealthAtOrBelowZeroAfterATickIsDefeat) {
  MiniState s = Shield();
  MiniSimulation::Hurt(s, Decimal(0));
  MiniSimulation::Hurt(s, Decimal(-5));
  EXPECT_EQ(s.DamageTaken, 0);
  MiniSimulation::Hurt(s, D("100.5"));
  // Hurt neither clamps health nor ends the run. The next Step does both, and its tick still
  // counts.
  EXPECT_EQ(s.Hp.ToString(), "-0.5");
  EXPECT_EQ(s.DamageTaken, 1);
  MiniSimulation::Step(s, Decimal(50), false);
  EXPECT_EQ(s.End, MiniEnd::Defeated);
  EXPECT_EQ(s.Hp.ToString(), "0");
  EXPECT_EQ(s.Tick, 1);
}

// The result is the value multiplied power times, at most 1000000, and 1 for a power of zero or
// less. Without the early stop the last case would need two billion multiplications; 1.05 passes
// the cap after about 284.
TEST(MiniSimulationTest, GrowthIsCappedAndStopsAtTheCap) {
  struct Case {
    const char* value;
    std::int32_t power;
    const char* result;
  };
  const Case cases[] = {
      {"1.22", 0, "1"},
      {"1.22", -4, "1"},
      {"1.22", 2, "1.4884"},
      {"1.05", 1, "1.05"},
      {"10", 6, "1000000"},
      {"10", 9, "1000000"},
      {"1.25", 2, "1.5625"},
      {"0.5", 3, "0.125"},              // below 1 the cap never stops it
      {"1.05", 2000000000, "1000000"},  // stops once capped rather than looping on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + "^" + std::to_string(c.power));
    EXPECT_TRUE(MiniSimulation::Growth(D(c.value), c.power).IdenticalTo(D(c.result)))
        << MiniSimulation::Growth(D(c.value), c.power).ToString();
  }
}

// The level is (tick - 3600) / 900 in whole numbers and never below 0: tick 4499 gives 899 / 900 =
// 0, and tick 12600 gives 9000 / 900 = 10.
TEST(MiniSimulationTest, TheEndlessLevelRisesEveryFifteenSecondsAfterTheFirstMinute) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0},    {3599, 0}, {3600, 0},
                                                         {4499, 0}, {4500, 1}, {12600, 10}};
  for (const auto& [tick, level] : cases) {
    MiniState s = Shield();
    s.Tick = tick;
    EXPECT_EQ(MiniSimulation::Endless(s), level) << tick;
  }
}

TEST(MiniSimulationTest, AddAppendsANumberedBody) {
  MiniState s = Shield();
  s.Tick = 12;
  s.NextId = 40;
  MiniSimulation::Add(s, MiniBodyKind::Shot, Decimal(3), Decimal(4));
  // The new body takes NextId as it stands, which then moves on: 40 for the first, 41 for this
  // one. Born is the state's current tick.
  MiniBody& second = MiniSimulation::Add(s, MiniBodyKind::Gate, D("1.5"), Decimal(9));
  EXPECT_EQ(second.Id, 41);
  EXPECT_EQ(s.NextId, 42);
  ASSERT_EQ(s.Bodies.size(), 2u);
  EXPECT_EQ(s.Bodies[0].Id, 40);
  EXPECT_EQ(s.Bodies[0].Kind, MiniBodyKind::Shot);
  EXPECT_EQ(second.Born, 12);
  EXPECT_EQ(second.Radius.ToString(), "3");
  EXPECT_EQ(second.X.ToString(), "1.5");
}

// Scores are kept in quarter points so that multipliers such as 1.25 stay whole numbers. Four
// quarters mean times 1, and the multiplier stops rising at 12 quarters, times 3, from a combo of
// 50.
TEST(MiniSimulationTest, ScoresCountQuartersByCombo) {
  const std::pair<std::int32_t, std::int32_t> combos[] = {{0, 4},  {4, 4},  {5, 5},   {9, 5},   {10, 6},  {19, 6},
                                                          {20, 8}, {29, 8}, {30, 10}, {49, 10}, {50, 12}, {900, 12}};
  for (const auto& [combo, quarters] : combos) EXPECT_EQ(MiniSimulation::ComboQuarters(combo), quarters) << combo;
  MiniState s = Shield();
  s.Combo = 12;
  MiniSimulation::Score(s, 7);
  // A combo of 12 is worth 6 quarters a point, so 7 points add 42.
  EXPECT_EQ(s.ScoreQuarters, 42);
  EXPECT_EQ(s.DisplayScoreQuarters(), 42);
}

TEST(MiniSimulationTest, SealProtocolsDisplayedScoreIsTimeKillsAndRescues) {
  MiniState s = QuietSeal(601);
  s.Kills = 3;
  s.Rescues = 1;
  // Seal Protocol's displayed score must not pick up this stored value.
  s.ScoreQuarters = 999;
  // 601 * 1000 / 600 is cut to 1001, three kills add 30 and one rescue adds 100. The 1131 points
  // are 4524 quarters.
  EXPECT_EQ(s.DisplayScoreQuarters(), 4524);
  s.Tick = 1000000000;
  s.Kills = 1000000000;
  // Tick * 1000 no longer fits 32 bits here, so the sum has to be done in 64 bits throughout.
  EXPECT_EQ(s.DisplayScoreQuarters(),
            (std::int64_t{1000000000} * 1000 / 600 + std::int64_t{1000000000} * 10 + 100) * 4);
}

}  // namespace
}  // namespace QuarnHalvane::Live
