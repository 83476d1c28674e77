/*
 * Checks the shield minigame by building a state by hand, playing steps and reading what results.
 * Quiet gives a state with its timers far off, Shot and Shooter place bodies in it, and Play runs
 * a step; tests of spawning and patterns then set the timers they need. Speeds are per second at
 * 60 steps a second, so a shot at 30 moves half a unit a step. References into Bodies may go stale
 * when a body is added or a step is played, which is why ids are kept and looked up with Find.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/xor_shift32.h"
#include "live/minigames/mini_simulation.h"

namespace QuarnHalvane::Live {
namespace {

using Engine::Decimal;

// Takes the parsed value with no check, so the text must be a valid number. Where ToString is
// compared, the number of decimals counts too: 60 × 1.1 must read 66.0.
Decimal D(const char* text) { return Decimal::Parse(text).value; }

// A Shield Ricochet state at `tick` (the next step plays tick + 1) with the player at 50 and
// nothing coming of its own accord: no shooter spawn, no pattern.
MiniState Quiet(std::int32_t tick) {
  MiniState s = MiniSimulation::Create(MiniKind::ShieldRicochet, 7, 1);
  s.Tick = tick;
  s.NextSpawn = 1000000000;
  s.NextPattern = 1000000000;
  return s;
}

void Play(MiniState& s, const Decimal& target = Decimal(50)) { MiniSimulation::Step(s, target, false); }

// Places a shot that moves on the next step, since no Telegraph is set. Split stays off even for
// family 4 and the radius is 1.5 even for family 2; a test that needs otherwise sets it. Use the
// reference before adding another body.
MiniBody& Shot(MiniState& s, const char* x, const char* y, const char* vy, std::int32_t family = 0) {
  MiniBody& shot = MiniSimulation::Add(s, MiniBodyKind::Shot, D(x), D(y));
  shot.Family = family;
  shot.Chain = shot.Id;
  shot.Vy = D(vy);
  shot.Radius = D("1.5");
  shot.Damage = Decimal(MiniSimulation::ReflectDamage[static_cast<std::size_t>(family)]);
  return shot;
}

// Stands the shooter at the height SpawnShooter would use, but takes hp as given, without level
// growth. NextShot is not set, which leaves the shooter ready to fire.
MiniBody& Shooter(MiniState& s, MiniBodyKind kind, std::int32_t x, const char* hp = "50") {
  MiniBody& shooter = MiniSimulation::Add(s, kind, Decimal(x), Decimal(x == 36 || x == 64 ? 141 : 128));
  shooter.Hp = D(hp);
  shooter.MaxHp = shooter.Hp;
  shooter.Radius = Decimal(kind == MiniBodyKind::Turret ? 7 : 5);
  return shooter;
}

std::int32_t CountOf(const MiniState& s, MiniBodyKind kind) {
  std::int32_t n = 0;
  for (const MiniBody& body : s.Bodies) n += body.Kind == kind;
  return n;
}

const MiniBody* Find(const MiniState& s, std::int32_t id) {
  for (const MiniBody& body : s.Bodies) {
    if (body.Id == id) return &body;
  }
  return nullptr;
}

TEST(ShieldRicochetTest, TheFirstDroneComesAtTickNinetyAndNoSecondShooterBeforeNine100) {
  MiniState s = MiniSimulation::Create(MiniKind::ShieldRicochet, 4291, 1);
  while (s.Tick < 89) Play(s);
  EXPECT_TRUE(s.Bodies.empty());
  Play(s);
  ASSERT_EQ(s.Bodies.size(), 1u);
  const MiniBody& drone = s.Bodies[0];
  EXPECT_EQ(drone.Kind, MiniBodyKind::Drone);
  EXPECT_EQ(drone.X, Decimal(50));
  EXPECT_EQ(drone.Y, Decimal(128));
  EXPECT_EQ(drone.Hp, Decimal(50));
  EXPECT_EQ(drone.Radius, Decimal(5));
  EXPECT_EQ(drone.NextShot, 150);  // int(75 / 1.25)
  EXPECT_EQ(s.NextSpawn, 150);
  // The player stands under the drone: its shots come back and kill it, and it respawns,
  // but never two shooters stand at once before tick 900.
  std::int32_t most = 0;
  // Active ends the loop if the run is over early. Turrets are not counted below because none can
  // spawn before tick 1800.
  while (s.Tick < 899 && s.Active()) {
    Play(s);
    most = std::max(most, CountOf(s, MiniBodyKind::Drone) + CountOf(s, MiniBodyKind::Rapid));
  }
  EXPECT_EQ(most, 1);
}

TEST(ShieldRicochetTest, ShootersTakeTheSlotsInOrderAndGrowWithTheEndlessLevel) {
  struct Case {
    std::int32_t tick;
    std::vector<std::int32_t> standing;
    std::int32_t x;
    const char* y;
    MiniBodyKind kind;
    const char* hp;
  };
  // x is the slot expected to be filled, or 0 when no spawn may happen. Tick 4500 plays at level
  // 1, where 60 × 1.1 = 66.0, and tick 7200 at level 4, where 100 × 1.1^4 = 146.4100.
  const Case cases[] = {
      {900, {50}, 23, "128", MiniBodyKind::Rapid, "60"},
      {899, {}, 50, "128", MiniBodyKind::Drone, "50"},
      {1799, {50}, 23, "128", MiniBodyKind::Rapid, "60"},
      {1800, {50, 23}, 77, "128", MiniBodyKind::Turret, "100"},
      {3000, {50, 23, 77}, 0, "0", MiniBodyKind::Drone, "0"},        // at the cap of 3
      {4500, {50, 23, 77}, 36, "141", MiniBodyKind::Rapid, "66.0"},  // level 1: × 1.1
      {7200, {50, 23, 77, 36}, 64, "141", MiniBodyKind::Turret, "146.4100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    MiniState s = Quiet(c.tick - 1);
    s.NextSpawn = c.tick;
    for (const std::int32_t x : c.standing) Shooter(s, MiniBodyKind::Drone, x);
    Play(s);
    if (c.x == 0) {
      EXPECT_EQ(s.Bodies.size(), c.standing.size());
      EXPECT_EQ(s.NextSpawn, c.tick);  // the check repeats every tick
      continue;
    }
    ASSERT_EQ(s.Bodies.size(), c.standing.size() + 1);
    const MiniBody& added = s.Bodies.back();
    EXPECT_EQ(added.X, Decimal(c.x));
    EXPECT_EQ(added.Y, D(c.y));
    EXPECT_EQ(added.Kind, c.kind);
    EXPECT_EQ(added.Hp.ToString(), c.hp);
    EXPECT_EQ(added.Radius, Decimal(c.kind == MiniBodyKind::Turret ? 7 : 5));
  }
}

TEST(ShieldRicochetTest, SingleCenterFiresFromTheDroneAndItsShotReachesTheLine) {
  MiniState s = MiniSimulation::Create(MiniKind::ShieldRicochet, 4291, 1);
  while (s.Tick < 165) Play(s);
  EXPECT_EQ(s.Pattern, -1);  // its only event fired at once, and the pattern is done
  ASSERT_EQ(s.Bodies.size(), 2u);
  // A copy, because the steps below change the body and may move the list.
  const MiniBody shot = s.Bodies[1];
  EXPECT_EQ(shot.Kind, MiniBodyKind::Shot);
  EXPECT_EQ(shot.X, Decimal(50));
  EXPECT_EQ(shot.Y, Decimal(121));
  EXPECT_EQ(shot.Vy.ToString(), "-30.00");
  EXPECT_EQ(shot.Telegraph, 186);
  EXPECT_EQ(shot.Chain, shot.Id);
  EXPECT_EQ(shot.Damage, Decimal(25));
  EXPECT_EQ(shot.SplitY.ToString(), "70.95");
  EXPECT_EQ(s.Bodies[0].NextShot, 165 + 120);
  EXPECT_EQ(s.NextPattern, 165 + 96);  // int(120 / 1.25)
  // 91 units at 30 a second: 3.0333 s, the 182nd tick of flight from tick 186.
  while (s.Tick < 185 + 181) Play(s);
  const MiniBody* flying = Find(s, shot.Id);
  ASSERT_NE(flying, nullptr);
  EXPECT_FALSE(flying->Reflected);
  EXPECT_GT(flying->Y, Decimal(30));
  Play(s);
  ASSERT_NE(Find(s, shot.Id), nullptr);
  EXPECT_TRUE(Find(s, shot.Id)->Reflected);
}

TEST(ShieldRicochetTest, TheShieldCatchesWithinFourteenAndPerfectlyWithinFourOrSevenWithTheSkill) {
  struct Case {
    const char* offset;
    bool skill;
    bool caught;
    bool perfect;
  };
  // The limits belong to their windows: 4, 7 and 14 still count, while 4.01, 7.01 and 14.01 do
  // not. The negative offsets show that both sides are treated alike.
  const Case cases[] = {
      {"0", false, true, true},     {"4", false, true, true},    {"-4.01", false, true, false},
      {"4.01", false, true, false}, {"7", true, true, true},     {"7.01", true, true, false},
      {"14", false, true, false},   {"-14", false, true, false}, {"14.01", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.offset) + (c.skill ? " skill" : ""));
    MiniState s = Quiet(1000);
    if (c.skill) s.SkillUntil = 2000;
    // From 30.4 one step of 0.5 reaches 29.9, across the line at 30. A shot that is not caught is
    // still above 16 then, so Find gets it as well.
    const MiniBody& shot = Shot(s, (Decimal(50) + D(c.offset)).ToString().c_str(), "30.4", "-30");
    const std::int32_t id = shot.Id;
    Play(s);
    const MiniBody* after = Find(s, id);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Reflected, c.caught);
    if (!c.caught) continue;
    EXPECT_EQ(after->Perfect, c.perfect);
    EXPECT_EQ(after->Y, Decimal(30));
    EXPECT_EQ(s.Combo, c.perfect ? 1 : 0);
    EXPECT_EQ(s.Perfects, c.perfect ? 1 : 0);
    // Scores are kept in quarter points: 100 is stored as 400.
    EXPECT_EQ(s.ScoreQuarters, c.perfect ? 400 : 200);
    // The base of 25 doubles for a perfect catch, and the skill multiplies by 1.5, which gives
    // 75.0 or 37.5.
    const char* damage = c.perfect ? (c.skill ? "75.0" : "50") : (c.skill ? "37.5" : "25");
    EXPECT_EQ(after->Damage.ToString(), damage);
  }
}

// An offset of 14 out of 14 gives the full 55 degrees, whose sine is 0.819152 and cosine 0.573576.
// The same catch at -14 turns the sideways speed round.
TEST(ShieldRicochetTest, ACatchAtTheEdgeThrowsBackAtFiftyFiveDegrees) {
  MiniState s = Quiet(1000);
  const std::int32_t id = Shot(s, "64", "30.4", "-30").Id;
  Play(s);
  const MiniBody* shot = Find(s, id);
  ASSERT_NE(shot, nullptr);
  // v = 24 × 1.25 × 1 × 1 × 1.15 = 34.5000
  EXPECT_EQ(shot->Vx.ToString(), (D("34.5000") * D("0.819152")).ToString());
  EXPECT_EQ(shot->Vy.ToString(), (D("34.5000") * D("0.573576")).ToString());
  MiniState left = Quiet(1000);
  const std::int32_t leftId = Shot(left, "36", "30.4", "-30", 2).Id;
  Play(left);
  // A heavy shot flies back at 0.7 of the speed, to the other side.
  EXPECT_EQ(Find(left, leftId)->Vx, D("24.15000") * D("-0.819152"));
}

TEST(ShieldRicochetTest, TheTenthPerfectInARowHealsTenUpToAHundred) {
  struct Case {
    std::int32_t streak;
    const char* hp;
    const char* healed;
  };
  // The heal comes when the new streak divides by 10: 9 becomes 10 and 19 becomes 20, while 8
  // becomes 9 and heals nothing. From 95 the ten points stop at 100.
  const Case cases[] = {{9, "95", "100"}, {9, "70", "80"}, {8, "70", "70"}, {19, "50", "60"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.streak);
    MiniState s = Quiet(1000);
    s.HealStreak = c.streak;
    s.Hp = D(c.hp);
    Shot(s, "50", "30.4", "-30");
    Play(s);
    EXPECT_EQ(s.Hp, D(c.healed));
    EXPECT_EQ(s.HealStreak, c.streak + 1);
  }
}

TEST(ShieldRicochetTest, AMissHurtsUnlessTheSkillRunsAndAlwaysEndsTheStreak) {
  struct Case {
    std::int32_t family;
    bool skill;
    const char* hp;
  };
  // Health starts at 100, so the hp column shows the damage of families 0 to 4: 20, 15, 40, 30 and
  // 15.
  const Case cases[] = {{0, false, "80"}, {1, false, "85"}, {2, false, "60"},
                        {3, false, "70"}, {4, false, "85"}, {2, true, "100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    MiniState s = Quiet(1000);
    if (c.skill) s.SkillUntil = 2000;
    s.Combo = 12;
    s.HealStreak = 7;
    // Beside the shield: it passes the line and falls below 16.
    Shot(s, "80", "16.4", "-30", c.family);
    // The step of 0.5 takes the shot from 16.4 to 15.9. Starting under the line also rules out a
    // catch.
    Play(s);
    EXPECT_TRUE(s.Bodies.empty());
    EXPECT_EQ(s.Hp, D(c.hp));
    // DamageTaken counts hits, not points: a loss of 20 and one of 40 both add 1.
    EXPECT_EQ(s.DamageTaken, c.skill ? 0 : 1);
    EXPECT_EQ(s.Combo, 0);
    EXPECT_EQ(s.HealStreak, 0);
  }
}

TEST(ShieldRicochetTest, ASplitShotSplitsAtFifteenDegreesAndItsTwinsScoreOneMultiKill) {
  MiniState s = Quiet(1000);
  // At 27 a second a step is 0.45, so 70.5 falls to 70.05 and passes the split height of 70.1 in
  // the first step.
  MiniBody& split = Shot(s, "50", "70.5", "-27.00", 4);
  split.Split = true;
  split.SplitY = D("70.1");
  const std::int32_t id = split.Id;
  Play(s);
  ASSERT_EQ(s.Bodies.size(), 2u);
  const MiniBody& shot = s.Bodies[0];
  const MiniBody& twin = s.Bodies[1];
  EXPECT_FALSE(shot.Split);
  EXPECT_EQ(twin.Chain, id);
  EXPECT_EQ(twin.Family, 4);
  // The twin starts where the shot split and does not move in that step, so the two still share
  // one place.
  EXPECT_EQ(twin.X, shot.X);
  EXPECT_EQ(twin.Y, shot.Y);
  // These are -27 × 0.965926 and 27 × 0.258819, with the eight decimals that the products carry.
  EXPECT_EQ(twin.Vy.ToString(), "-26.08000200");
  EXPECT_EQ(twin.Vx.ToString(), "6.98811300");
  EXPECT_EQ(shot.Vy, twin.Vy);
  EXPECT_EQ(shot.Vx, -twin.Vx);
  EXPECT_EQ(MiniSimulation::ProjectileUsage(s), 2);

  // Both twins come back and kill a shooter each: one multi-kill bonus for their chain.
  MiniState hits = Quiet(1000);
  // Each shot rises to 122.5, which is 5.5 below its shooter at 128 and inside the reach of 5 +
  // 1.5. Both carry chain 99, as twins carry their parent's id.
  Shooter(hits, MiniBodyKind::Drone, 23, "10");
  Shooter(hits, MiniBodyKind::Rapid, 77, "10");
  for (const std::int32_t x : {23, 77}) {
    MiniBody& back = Shot(hits, std::to_string(x).c_str(), "122", "30", 4);
    back.Chain = 99;
    back.Reflected = true;
  }
  Play(hits);
  EXPECT_TRUE(hits.Bodies.empty());
  EXPECT_EQ(hits.Kills, 2);
  EXPECT_EQ(hits.ChainKills.at(99), 2);
  EXPECT_EQ(hits.MultiChains, std::vector<std::int32_t>{99});
  EXPECT_EQ(hits.ScoreQuarters, (250 + 250 + 200) * 4);
  EXPECT_EQ(hits.Meter, 8);
  // A third kill of the chain scores no second bonus.
  Shooter(hits, MiniBodyKind::Drone, 50, "10");
  MiniBody& third = Shot(hits, "50", "122", "30", 4);
  third.Chain = 99;
  third.Reflected = true;
  Play(hits);
  EXPECT_EQ(hits.ScoreQuarters, (250 + 250 + 200 + 250) * 4);
}

TEST(ShieldRicochetTest, AThrownBackShotHitsTheFirstShooterItOverlapsAndVanishes) {
  MiniState s = Quiet(1000);
  // At x 53 the shot overlaps both shooters: it is 3 from the turret, whose reach is 7 + 1.5, and
  // 1 from the drone. With 10 hp the drone would die if the nearer one were chosen.
  Shooter(s, MiniBodyKind::Turret, 50, "100");
  Shooter(s, MiniBodyKind::Drone, 52, "10");
  MiniBody& back = Shot(s, "53", "122", "30");
  back.Reflected = true;
  back.Perfect = true;
  back.Damage = Decimal(50);
  Play(s);
  ASSERT_EQ(s.Bodies.size(), 2u);  // the turret comes first in the list and survives
  EXPECT_EQ(s.Bodies[0].Hp, Decimal(50));
  EXPECT_EQ(s.Kills, 0);
  EXPECT_EQ(s.ScoreQuarters, 0);

  MiniState kill = Quiet(1000);
  Shooter(kill, MiniBodyKind::Drone, 50, "50");
  MiniBody& perfect = Shot(kill, "50", "122", "30");
  perfect.Reflected = true;
  perfect.Perfect = true;
  // Damage equal to the hp leaves exactly 0, which counts as a kill.
  perfect.Damage = Decimal(50);
  Play(kill);
  EXPECT_TRUE(kill.Bodies.empty());
  EXPECT_EQ(kill.ScoreQuarters, (250 + 100) * 4);
  EXPECT_EQ(kill.Meter, 4);
}

TEST(ShieldRicochetTest, ShotsLeavingTheFieldAreRemoved) {
  // Each start lies just inside a limit and one step of 0.5 carries it out: 155.4 to 155.9, -4.9
  // to -5.4, 104.9 to 105.4. The velocities are given sideways first, then up.
  const char* const places[][2] = {{"50", "155.4"}, {"-4.9", "100"}, {"104.9", "100"}};
  const char* const velocities[][2] = {{"0", "30"}, {"-30", "0"}, {"30", "0"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    MiniState s = Quiet(1000);
    MiniBody& shot = Shot(s, places[i][0], places[i][1], velocities[i][1]);
    shot.Vx = D(velocities[i][0]);
    shot.Reflected = true;
    Play(s);
    EXPECT_TRUE(s.Bodies.empty());
  }
}

TEST(ShieldRicochetTest, ATelegraphedShotWaitsWhereItIs) {
  MiniState s = Quiet(1000);
  MiniBody& shot = Shot(s, "50", "121", "-30");
  // The shot rests in tick 1001 and first moves in tick 1002, the one named by Telegraph.
  shot.Telegraph = 1002;
  Play(s);
  EXPECT_EQ(s.Bodies[0].Y, Decimal(121));
  Play(s);
  EXPECT_LT(s.Bodies[0].Y, Decimal(121));
}

TEST(ShieldRicochetTest, CapsFollowTheTick) {
  // The ticks come in pairs, so both sides of each step in the caps are checked. The shooter cap
  // does not change at 2700 or 5400, where the shot cap does.
  const std::int32_t ticks[] = {0, 899, 900, 1799, 1800, 2699, 2700, 3599, 3600, 5399, 5400, 7199, 7200, 90000};
  const std::int32_t shots[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
  const std::int32_t shooters[] = {1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5};
  for (std::size_t i = 0; i < std::size(ticks); ++i) {
    MiniState s = Quiet(ticks[i]);
    EXPECT_EQ(MiniSimulation::ProjectileCap(s), shots[i]) << ticks[i];
    EXPECT_EQ(MiniSimulation::ShooterCap(s), shooters[i]) << ticks[i];
  }
  MiniState s = Quiet(0);
  Shot(s, "50", "100", "-30");
  Shot(s, "50", "100", "30").Reflected = true;
  Shot(s, "50", "100", "-30", 4).Split = true;
  Shooter(s, MiniBodyKind::Drone, 50);
  // One falling, one thrown back and 2 for the unsplit shot; the shooter adds nothing.
  EXPECT_EQ(MiniSimulation::ProjectileUsage(s), 4);
}

TEST(ShieldRicochetTest, ThePatternTableIsInIndexOrder) {
  const std::vector<MiniPattern>& patterns = MiniSimulation::Patterns();
  ASSERT_EQ(patterns.size(), 15u);
  const char* const ids[] = {"Single Center",
                             "Left-Right",
                             "Right-Left",
                             "L-C-R",
                             "Double Edge",
                             "Heavy Center + Fast Side",
                             "Split Center",
                             "Alternating Crossfire",
                             "Fast Volley",
                             "Double Heavy",
                             "Split Crossfire",
                             "Charged Sequence",
                             "Alternating Left/Right",
                             "Center Trap",
                             "Fake Telegraph"};
  const std::int32_t minTicks[] = {0, 900, 900, 1800, 1800, 1800, 2700, 2700, 7200, 7200, 7200, 7200, 7200, 7200, 7200};
  // The budget is the number of shots with family 4 counted twice: Split Crossfire fires two and
  // needs 4.
  const std::int32_t budgets[] = {1, 2, 2, 3, 2, 2, 2, 3, 3, 2, 4, 3, 4, 3, 2};
  const std::int32_t cooldowns[] = {120, 120, 120, 120, 120, 120, 120, 120, 90, 100, 100, 100, 90, 90, 120};
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(patterns[i].Id, ids[i]);
    EXPECT_EQ(patterns[i].MinTick, minTicks[i]);
    EXPECT_EQ(patterns[i].MinDefenseTier, i < 8 ? 0 : 4);
    EXPECT_EQ(patterns[i].ProjectileBudget, budgets[i]);
    EXPECT_EQ(patterns[i].Cooldown, cooldowns[i]);
    EXPECT_EQ(patterns[i].Weight, 1);
  }
  using K = MiniBodyKind;
  EXPECT_EQ(patterns[2].AllowedEnemies, (std::vector<K>{K::Rapid, K::Drone}));
  EXPECT_EQ(patterns[7].AllowedEnemies, (std::vector<K>{K::Drone, K::Rapid, K::Turret}));
  EXPECT_EQ(patterns[13].AllowedEnemies, (std::vector<K>{K::Drone, K::Turret, K::Rapid}));
  // Two events of family 4 ask for the turret once, so kinds are listed without repeats.
  EXPECT_EQ(patterns[10].AllowedEnemies, (std::vector<K>{K::Turret}));
  EXPECT_EQ(patterns[12].Timeline, (std::vector<std::int32_t>{0, 48, 96, 144}));
  // The defence argument applies to shorter patterns only.
  EXPECT_EQ(MiniPattern("x", 119, {0}, {50}, {0}, 1, 5).MinDefenseTier, 5);
  EXPECT_EQ(MiniPattern("x", 120, {0}, {50}, {0}, 1, 0).MinDefenseTier, 4);
}

// Under pattern pressure the later patterns unlock one every 1800 ticks; the draw is uniform
// over what is kept.
TEST(ShieldRicochetTest, ThePatternIsDrawnFromTheEligibleOnesUnderPressure) {
  struct Case {
    std::int32_t tick;
    std::vector<MiniBodyKind> shooters;
    std::vector<std::int32_t> kept;
  };
  using K = MiniBodyKind;
  // Shooter kinds and pressure both limit the choice. With a turret alone at 9000, index 9 is
  // open, but 10 and 11, which also need just a turret, are not yet. At 8999 the integer division
  // still gives pressure 1; at 9000 it gives 2.
  const Case cases[] = {
      {165, {K::Drone}, {0}},
      {900, {K::Drone, K::Rapid}, {0, 1, 2}},
      {1800, {K::Drone, K::Rapid, K::Turret}, {0, 1, 2, 3, 4, 5}},
      {2700, {K::Turret}, {6}},
      {7200, {K::Drone, K::Rapid, K::Turret}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {8999, {K::Drone, K::Rapid, K::Turret}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {9000, {K::Drone, K::Rapid, K::Turret}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {9000, {K::Turret}, {6, 9}},
      {20000, {K::Drone, K::Rapid, K::Turret}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    for (std::uint32_t seed = 2; seed < 40; ++seed) {
      MiniState s = Quiet(c.tick);
      s.Random = seed;
      s.NextPattern = c.tick;
      std::int32_t x = 0;
      // Shooters that cannot fire yet, so the drawn pattern stays running.
      for (const K kind : c.shooters) Shooter(s, kind, std::vector<int>{50, 23, 77}[x++ % 3]).NextShot = 1000000000;
      std::uint32_t expected = seed;
      // Pick advances `expected`, so comparing it with s.Random below shows that the scheduler
      // made the same single draw.
      const std::int32_t index = c.kept[Engine::XorShift32::Pick(expected, static_cast<std::int32_t>(c.kept.size()))];
      MiniSimulation::ScheduleShield(s);
      ASSERT_EQ(s.Pattern, index) << seed;
      EXPECT_EQ(s.PatternStart, c.tick);
      EXPECT_EQ(s.Random, expected);
    }
  }
  // With no shooter standing nothing is eligible, and the search is put off by 6 ticks.
  MiniState none = Quiet(2000);
  none.NextPattern = 2000;
  MiniSimulation::ScheduleShield(none);
  EXPECT_EQ(none.Pattern, -1);
  EXPECT_EQ(none.NextPattern, 2006);
  EXPECT_EQ(none.Random, Quiet(2000).Random);  // no draw
}

TEST(ShieldRicochetTest, DoubleHeavyWaitsForATurretAndIsAbandonedAfter601Ticks) {
  MiniState s = Quiet(7999);
  Shooter(s, MiniBodyKind::Turret, 77, "100").NextShot = 1000000000;
  // The timer must have passed, since ScheduleShield otherwise returns before it looks at the
  // running pattern.
  s.NextPattern = 0;
  s.Pattern = 9;
  // Tick 8000 is 600 after the start and still waits; tick 8001 is 601 after it and gives up.
  s.PatternStart = 8000 - 600;
  Play(s);
  EXPECT_EQ(s.Pattern, 9);
  Play(s);
  EXPECT_EQ(s.Pattern, -1);
  EXPECT_EQ(s.NextPattern, 8001 + 30);
  EXPECT_EQ(CountOf(s, MiniBodyKind::Shot), 0);

  // A ready turret fires the first heavy shot at once, nearest its sector.
  MiniState ready = Quiet(7999);
  // The turret at 77 comes first in the list, so a choice by order instead of by distance to
  // sector 23 would fail the check on X.
  Shooter(ready, MiniBodyKind::Turret, 77, "100");
  Shooter(ready, MiniBodyKind::Turret, 23, "100");
  ready.NextPattern = 0;
  ready.Pattern = 9;
  ready.PatternStart = 8000;
  Play(ready);
  ASSERT_EQ(CountOf(ready, MiniBodyKind::Shot), 1);
  const MiniBody& heavy = ready.Bodies.back();
  EXPECT_EQ(heavy.X, Decimal(23));
  EXPECT_EQ(heavy.Radius.ToString(), "2.5");
  EXPECT_EQ(heavy.Damage, Decimal(50));
  // −24 × 1.25 × 0.7 × 1.06^4 at level 4.
  EXPECT_EQ(heavy.Vy, Decimal(-24) * D("1.25") * D("0.7") * D("1.26247696"));
  EXPECT_EQ(ready.PatternEvent, 1);
  // int(150 / 1.25 / 1.08^4) = 88
  EXPECT_EQ(ready.Bodies[1].NextShot, 8000 + 88);
}

TEST(ShieldRicochetTest, AnEventWaitsWhileTheShotCapIsFull) {
  MiniState s = Quiet(999);
  Shooter(s, MiniBodyKind::Drone, 50);
  // Telegraph 5000 holds the shot where it is, so it is still counted when the event comes up.
  // With two such shots a new one would make 3, over the cap.
  Shot(s, "23", "150", "-30").Telegraph = 5000;
  s.NextPattern = 0;
  s.Pattern = 6 - 6;
  s.PatternStart = 1000;
  // Cap 2 at tick 1000: one shot in flight leaves room for one; a second keeps the event back.
  Shot(s, "77", "150", "-30").Telegraph = 5000;
  Play(s);
  EXPECT_EQ(s.PatternEvent, 0);
  EXPECT_EQ(CountOf(s, MiniBodyKind::Shot), 2);
}

// The shot at 20 can be caught from 14 to 34, one at 86 from 72 on. In 21 ticks the shield gains
// 31.5 and gets to 65.5, too short; in 54 ticks it gains 81 and makes it. The split shot lands
// about 3.6 either side of 70, so its nearer window starts near 52.4.
TEST(ShieldRicochetTest, FairnessAsksThatEveryLandingBeReachable) {
  struct Case {
    const char* what;
    const char* x;
    std::int32_t charge;
    bool split;
    bool fair;
  };
  // A shot falling at x 20 lands in 1 s; the candidate falls from 60 at 30 a second.
  const Case cases[] = {
      {"far side, same time", "86", 0, false, false},      {"far side, 21 ticks later", "86", 21, false, false},
      {"far side, 54 ticks later", "86", 54, false, true}, {"near", "40", 0, false, true},
      {"split apart too far", "70", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MiniState s = Quiet(1000);
    Shot(s, "20", "60", "-30");
    Shot(s, "90", "60", "30").Reflected = true;  // thrown back: no landing
    EXPECT_EQ(MiniSimulation::FairShot(s, D(c.x), Decimal(60), Decimal(-30), c.split, c.charge), c.fair);
  }
  MiniState empty = Quiet(1000);
  // Landings near 75 and 97 need a centre of at least about 83, still inside the limit of 86, so
  // one place catches both.
  EXPECT_TRUE(MiniSimulation::FairShot(empty, Decimal(86), Decimal(121), D("-30"), true, 21));
}

TEST(ShieldRicochetTest, AnUnfairShotIsRetriedEveryTickUntilItIsFair) {
  MiniState s = Quiet(7999);
  s.X = Decimal(20);
  // Lands at x 20 in 2.133 s; the rapid's shot would land at 77 in 2.130 s (a 0.35 s charge,
  // then 91 units at 51.13 a second): no shield gets from one to the other in time.
  Shot(s, "20", "94", "-30");
  Shooter(s, MiniBodyKind::Rapid, 77, "60");
  s.NextPattern = 0;
  s.Pattern = 8;  // Fast Volley: its first event aims at 23; the only rapid stands at 77
  s.PatternStart = 8000;
  // The first shot needs about 128 ticks to land, so within the 60 played here it is still in the
  // list, and a count of 2 means that the rapid has fired.
  std::int32_t fired = 0;
  for (int i = 0; i < 60 && fired == 0; ++i) {
    Play(s, Decimal(20));
    if (CountOf(s, MiniBodyKind::Shot) == 2) fired = s.Tick;
  }
  // Each tick brings the first landing nearer while the candidate's stays 2.13 s away: fair
  // once the gap covers the 29 units between the two catch windows, about 20 ticks on.
  EXPECT_GT(fired, 8010);
  EXPECT_LT(fired, 8030);
  EXPECT_EQ(s.PatternEvent, 1);
}

}  // namespace
}  // namespace QuarnHalvane::Live
