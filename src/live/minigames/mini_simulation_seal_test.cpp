#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/xor_shift32.h"
#include "live/minigames/mini_simulation.h"

namespace QuarnHalvane::Live {
namespace {

using Engine::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text).value; }

// A Seal Protocol state at `tick` (the next step plays tick + 1) that spawns nothing of its
// own accord: no creature, no scheduled gate or obstacle.
MiniState Quiet(std::int32_t tick, const char* config = MiniState::Version) {
  MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 7, 1);
  s.Config = config;
  s.Tick = tick;
  s.NextSpawn = 1000000000;
  s.NextGate = 6;
  s.NextObstacle = 7;
  s.NextShot = 1000000000;
  return s;
}

void Play(MiniState& s, const Decimal& target = Decimal(50)) { MiniSimulation::Step(s, target, false); }

// The first generator state from 1 on whose next draws pass `wanted`.
std::uint32_t SeedWhere(const std::function<bool(std::uint32_t first, std::uint32_t second)>& wanted) {
  for (std::uint32_t seed = 1;; ++seed) {
    std::uint32_t r = seed;
    const std::uint32_t first = Engine::XorShift32::Next(r);
    const std::uint32_t second = Engine::XorShift32::Next(r);
    if (wanted(first, second)) return seed;
  }
}

MiniBody& Place(MiniState& s, MiniBodyKind kind, const char* x, const char* y) {
  MiniBody& body = MiniSimulation::Add(s, kind, D(x), D(y));
  return body;
}

TEST(SealProtocolTest, TheFirstCreatureComesAtTickNinetyAndTheNextByTheSpawnRate) {
  struct Case {
    const char* config;
    const char* height;
    std::int32_t next;
  };
  // 600 / 7 / 1.25 = 68.57…; 600 / 7 = 85.71…
  const Case cases[] = {{"mini-090-v1", "164", 158}, {"mini-089-v1", "142", 158}, {"mini-044-v1", "142", 175}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 4291, 1);
    s.Config = c.config;
    while (s.Tick < 89) Play(s);
    EXPECT_TRUE(s.Bodies.empty());
    Play(s);
    ASSERT_EQ(s.Bodies.size(), 1u);
    const MiniBody& creature = s.Bodies[0];
    EXPECT_EQ(creature.Born, 90);
    EXPECT_EQ(creature.Y, D(c.height) + creature.Vy * MiniSimulation::Dt);
    EXPECT_EQ(static_cast<int>(creature.Kind), creature.Family + 4);
    EXPECT_EQ(s.NextSpawn, c.next);
  }
}

TEST(SealProtocolTest, GatePairsFollowTheScheduleThenComeEvery540Ticks) {
  MiniState s = MiniSimulation::Create(MiniKind::SealProtocol, 4291, 1);
  s.NextSpawn = 1000000000;
  s.NextObstacle = 7;
  while (s.Tick < 360) Play(s);
  ASSERT_EQ(s.Bodies.size(), 2u);
  EXPECT_EQ(s.Bodies[0].Kind, MiniBodyKind::Gate);
  EXPECT_EQ(s.Bodies[0].X, Decimal(26));
  EXPECT_EQ(s.Bodies[1].X, Decimal(74));
  EXPECT_EQ(s.Bodies[0].Group, s.Bodies[0].Id);
  EXPECT_EQ(s.Bodies[1].Group, s.Bodies[0].Id);
  EXPECT_EQ(s.Bodies[0].Radius, Decimal(15));
  EXPECT_EQ(s.NextGate, 1);

  const std::pair<std::int32_t, bool> ticks[] = {{3240, false}, {3600, false}, {3780, true},
                                                 {4000, false}, {4320, true},  {4860, true}};
  for (const auto& [tick, pair] : ticks) {
    SCOPED_TRACE(tick);
    MiniState late = Quiet(tick - 1);
    late.NextShot = 0;
    Play(late);
    std::size_t gates = 0;
    for (const MiniBody& body : late.Bodies) gates += body.Kind == MiniBodyKind::Gate;
    EXPECT_EQ(gates, pair ? 2u : 0u);
    EXPECT_EQ(late.NextGate, pair ? 7 : 6);
  }
}

TEST(SealProtocolTest, MultiplierGatesConvertByTimeAndHistory) {
  // The left gate's family draw is 1 (a multiplier); an add-robots draw after it gives 6.
  const std::uint32_t seed =
      SeedWhere([](std::uint32_t first, std::uint32_t second) { return first % 4 == 1 && second % 2 == 1; });
  struct Case {
    std::int32_t tick;
    std::int32_t gateIndex;  // schedule position, 6 for the periodic pairs
    std::int32_t multipliers;
    std::int32_t last;
    std::int32_t family;
    const char* amount;
  };
  const Case cases[] = {
      {360, 0, 0, 0, 0, "6"},                             // before tick 600: adds robots instead
      {840, 1, 0, 0, 1, "2"},                             // 600..1199: always ×2
      {840, 1, 1, 3, 1, "2"},  {840, 1, 0, 2, 3, "0.2"},  // ×2 again turns into a damage gate
      {1380, 2, 2, 0, 0, "6"},                            // two multipliers taken before 3600
      {1380, 2, 1, 0, 1, "3"}, {1380, 2, 1, 3, 1, "2"},
      {3000, 5, 1, 2, 1, "3"}, {3780, 6, 5, 3, 1, "2"},  // from 3600 the count no longer matters
      {3780, 6, 5, 2, 1, "3"}, {3780, 6, 0, 0, 1, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tick) + " after " + std::to_string(c.multipliers) + " last ×" +
                 std::to_string(c.last));
    MiniState s = Quiet(c.tick - 1);
    s.NextGate = c.gateIndex;
    s.Multipliers = c.multipliers;
    s.LastMultiplier = c.last;
    s.Random = seed;
    Play(s);
    ASSERT_GE(s.Bodies.size(), 2u);
    EXPECT_EQ(s.Bodies[0].Kind, MiniBodyKind::Gate);
    EXPECT_EQ(s.Bodies[0].Family, c.family);
    EXPECT_TRUE(s.Bodies[0].Damage.IdenticalTo(D(c.amount))) << s.Bodies[0].Damage.ToString();
  }
  const std::uint32_t fraction =
      SeedWhere([](std::uint32_t first, std::uint32_t second) { return first % 4 == 2 && second % 3 == 2; });
  MiniState s = Quiet(359);
  s.NextGate = 0;
  s.Random = fraction;
  Play(s);
  EXPECT_EQ(s.Bodies[0].Family, 2);
  EXPECT_TRUE(s.Bodies[0].Damage.IdenticalTo(D("0.3")));
}

// Two gates of one pair at the player's line; the player stands at X 50.
MiniState AtAGate(std::int32_t tick, std::int32_t family, const char* amount, const char* x) {
  MiniState s = Quiet(tick - 1);
  MiniBody& gate = Place(s, MiniBodyKind::Gate, x, "24");
  gate.Family = family;
  gate.Damage = D(amount);
  gate.Radius = Decimal(15);
  gate.Group = gate.Id;
  MiniBody& other = Place(s, MiniBodyKind::Gate, "74", "24");
  other.Family = 0;
  other.Damage = Decimal(6);
  other.Radius = Decimal(15);
  other.Group = s.Bodies[0].Id;
  return s;
}

TEST(SealProtocolTest, TouchingAGateAppliesItAndTakesBothOfItsPair) {
  struct Case {
    std::int32_t tick;
    std::int32_t family;
    const char* amount;
    std::int32_t multipliers;
    std::int32_t last;
    std::int32_t robots;
    const char* fireBuff;
    const char* damageBuff;
  };
  const Case cases[] = {
      {3701, 1, "3", 5, 0, 15, "1", "1"},  // ×3 on 5 robots after 3600
      {1001, 1, "3", 1, 0, 15, "1", "1"},  // or with at most one taken
      {1001, 1, "3", 2, 0, 5, "1", "1"},   // not with two before 3600
      {3701, 1, "3", 0, 3, 5, "1", "1"},   // not the same factor twice
      {1001, 0, "4", 0, 0, 9, "1", "1"},  {1001, 2, "0.3", 0, 0, 5, "1.3", "1"}, {1001, 3, "0.2", 0, 0, 5, "1", "1.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.family) + " " + c.amount + " at " + std::to_string(c.tick));
    MiniState s = AtAGate(c.tick, c.family, c.amount, "50");
    s.Robots = 5;
    s.Multipliers = c.multipliers;
    s.LastMultiplier = c.last;
    Play(s);
    EXPECT_EQ(s.Robots, c.robots);
    EXPECT_EQ(s.FireBuff, D(c.fireBuff));
    EXPECT_EQ(s.DamageBuff, D(c.damageBuff));
    EXPECT_TRUE(s.Bodies.empty());
  }
  MiniState capped = AtAGate(3701, 1, "3", "50");
  capped.Robots = 400000;
  Play(capped);
  EXPECT_EQ(capped.Robots, 1000000);
  EXPECT_EQ(capped.Multipliers, 1);
  EXPECT_EQ(capped.LastMultiplier, 3);

  // Passed without touching: the gate goes, alone and without effect.
  MiniState passed = AtAGate(1001, 1, "3", "26");
  passed.Bodies[1].Y = Decimal(60);
  passed.Robots = 5;
  Play(passed);
  EXPECT_EQ(passed.Robots, 5);
  ASSERT_EQ(passed.Bodies.size(), 1u);
  EXPECT_EQ(passed.Bodies[0].X, Decimal(74));
}

TEST(SealProtocolTest, ObstaclesHurtByTheirHealthLeftAndGiveMeterWhenDodgedOrDestroyed) {
  struct Case {
    const char* x;
    const char* hp;
    const char* playerHp;
    std::int32_t meter;
    std::int32_t hits;
  };
  const Case cases[] = {
      {"50", "10", "925", 0, 1},                                 // half its health: half of 150
      {"50", "20", "850", 0, 1},    {"50", "-3", "1000", 0, 1},  // below zero counts as none
      {"34", "20", "1000", 3, 0},                                // 16 away: dodged (radius 10 + 6)
      {"34.01", "20", "850", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " " + c.hp);
    MiniState s = Quiet(2000);
    MiniBody& obstacle = Place(s, MiniBodyKind::Obstacle, c.x, "16");
    obstacle.MaxHp = Decimal(20);
    obstacle.Hp = D(c.hp);
    obstacle.Damage = Decimal(150);
    obstacle.Radius = Decimal(10);
    Play(s);
    EXPECT_EQ(s.Hp, D(c.playerHp)) << s.Hp.ToString();
    EXPECT_EQ(s.Meter, c.meter);
    EXPECT_EQ(s.ObstacleHits, c.hits);
    EXPECT_EQ(s.Robots, 2);
    EXPECT_TRUE(s.Bodies.empty());
  }
  // Destroyed by a volley: meter, no kill.
  MiniState s = Quiet(2000);
  s.NextShot = 2001;
  s.FireBudget = Decimal(10);
  MiniBody& obstacle = Place(s, MiniBodyKind::Obstacle, "60", "100");
  obstacle.Hp = Decimal(10);
  obstacle.MaxHp = Decimal(20);
  const std::int32_t id = obstacle.Id;
  Play(s);
  EXPECT_TRUE(s.Bodies.empty());
  EXPECT_EQ(s.Meter, 3);
  EXPECT_EQ(s.Kills, 0);
  EXPECT_EQ(s.LastShotTargetId, id);
  EXPECT_EQ(s.LastShotTick, 2001);
}

TEST(SealProtocolTest, AVolleySpendsItsBudgetWithOrWithoutATarget) {
  MiniState s = Quiet(2000);
  s.NextShot = 2001;
  s.FireBudget = Decimal(5);
  Play(s);
  EXPECT_EQ(s.FireBudget.ToString(), "0");
  EXPECT_EQ(s.NextShot, 2009);
  EXPECT_EQ(s.LastShotTick, -1);
  Play(s);
  EXPECT_EQ(s.FireBudget, MiniSimulation::SealDps(s) * MiniSimulation::Dt);

  // A hit that does not kill keeps the creature and counts nothing.
  MiniState hit = Quiet(2000, "mini-044-v1");
  hit.NextShot = 2001;
  hit.FireBudget = Decimal(5);
  MiniBody& creature = Place(hit, MiniBodyKind::Armored, "50", "100");
  creature.Hp = Decimal(60);
  creature.Elite = true;
  Play(hit);
  ASSERT_EQ(hit.Bodies.size(), 1u);
  EXPECT_EQ(hit.Bodies[0].Hp, Decimal(60) - Decimal(5) - MiniSimulation::SealDps(hit) * MiniSimulation::Dt);
  EXPECT_EQ(hit.NextShot, 2011);
  EXPECT_EQ(hit.Kills, 0);
  hit.Bodies[0].Hp = D("0.1");
  hit.NextShot = hit.Tick + 1;
  Play(hit);
  EXPECT_TRUE(hit.Bodies.empty());
  EXPECT_EQ(hit.Kills, 1);
  EXPECT_EQ(hit.Meter, 5);
}

TEST(SealProtocolTest, SquadDamageGrowsWithRobotsTierBuffsSkillAndTempo) {
  struct Case {
    const char* config;
    std::int32_t robots, tier;
    const char* damageBuff;
    const char* fireBuff;
    bool skill;
    const char* dps;
  };
  const Case cases[] = {
      {"mini-090-v1", 0, 1, "1", "1", false, "18.75"},  // 15 × tempo with no robots
      {"mini-090-v1", 0, 7, "1.5", "2", false, "56.25"},
      {"mini-044-v1", 0, 1, "1", "1", false, "15"},
      {"mini-044-v1", 2, 1, "1", "1", false, "19"},
      {"mini-044-v1", 2, 3, "1", "1", false, "21.25"},  // 3.125 a robot at tier 3
      {"mini-090-v1", 2, 1, "1", "1", true, "40.078125"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.config) + " " + c.dps);
    MiniState s = Quiet(100, c.config);
    s.Robots = c.robots;
    s.Tier = c.tier;
    s.DamageBuff = D(c.damageBuff);
    s.FireBuff = D(c.fireBuff);
    if (c.skill) s.SkillUntil = 200;
    EXPECT_EQ(MiniSimulation::SealDps(s), D(c.dps)) << MiniSimulation::SealDps(s).ToString();
  }
}

TEST(SealProtocolTest, ALeaperLandsWhereThePlayerStoodFortyEightTicksEarlier) {
  for (const bool stay : {true, false}) {
    SCOPED_TRACE(stay ? "stays" : "runs");
    MiniState s = Quiet(2699);
    s.X = Decimal(40);
    s.Robots = 3;
    const Decimal target(stay ? 40 : 60);
    Play(s, target);
    ASSERT_EQ(s.Bodies.size(), 1u);
    EXPECT_EQ(s.Bodies[0].Kind, MiniBodyKind::Leaper);
    EXPECT_EQ(s.Bodies[0].X, s.X);  // where the player stands after this tick's move
    EXPECT_EQ(s.Bodies[0].X, stay ? Decimal(40) : D("41.875"));
    EXPECT_EQ(s.Bodies[0].Y, Decimal(164));
    EXPECT_EQ(s.Bodies[0].Telegraph, 2748);
    EXPECT_EQ(s.Bodies[0].Hp, Decimal(55));
    while (s.Tick < 2747) Play(s, target);
    ASSERT_EQ(s.Bodies.size(), 1u);
    EXPECT_EQ(s.Bodies[0].Y, Decimal(164) - Decimal(47 * 148) / Decimal(48));
    Play(s, target);
    EXPECT_TRUE(s.Bodies.empty());
    EXPECT_EQ(s.Hp, Decimal(stay ? 880 : 1000));
    EXPECT_EQ(s.Robots, stay ? 2 : 3);
  }
  // Held one tick longer, it is seen at the landing height.
  MiniState s = Quiet(2699);
  while (s.Tick < 2747) Play(s);
  s.Bodies[0].Telegraph = 2749;
  Play(s);
  ASSERT_EQ(s.Bodies.size(), 1u);
  EXPECT_TRUE(s.Bodies[0].Y.IdenticalTo(Decimal(16)));
}

TEST(SealProtocolTest, CreaturesAtTheLineHurtAndCostRobotsByTheRules) {
  struct Case {
    const char* config;
    MiniBodyKind kind;
    bool elite;
    const char* x;
    const char* y;
    std::int32_t robots;
    const char* hp;
  };
  const Case cases[] = {
      {"mini-090-v1", MiniBodyKind::Swarm, false, "50", "16", 4, "980"},
      {"mini-090-v1", MiniBodyKind::Armored, true, "59.9", "16", 3, "980"},
      {"mini-090-v1", MiniBodyKind::Swarm, false, "60", "16", 5, "1000"},     // 10 away: radius 4 + 6
      {"mini-090-v1", MiniBodyKind::Swarm, false, "50", "16.01", 5, "1000"},  // above the line
      {"mini-089-v1", MiniBodyKind::Swarm, false, "50", "24", 5, "980"},      // classic: only rushers cost robots
      {"mini-089-v1", MiniBodyKind::Rusher, true, "50", "24", 3, "980"},
      {"mini-089-v1", MiniBodyKind::Shot, false, "50", "24", 5, "980"},
      {"mini-090-v1", MiniBodyKind::Shot, false, "50", "18", 5, "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.config) + " " + c.x + "," + c.y);
    MiniState s = Quiet(2000, c.config);
    s.Robots = 5;
    MiniBody& body = Place(s, c.kind, c.x, c.y);
    body.Elite = c.elite;
    body.Radius = Decimal(4);
    body.Damage = Decimal(20);
    Play(s);
    EXPECT_EQ(s.Robots, c.robots);
    EXPECT_EQ(s.Hp, D(c.hp));
    EXPECT_EQ(s.Bodies.empty(),
              D(c.y) <= Decimal(24) && (std::string(c.config) != "mini-090-v1" || D(c.y) <= Decimal(16)));
  }
}

TEST(SealProtocolTest, ARescueAddsRobotsAndItsGuardComesBehindIt) {
  MiniState s = Quiet(599);
  Play(s);
  ASSERT_EQ(s.Bodies.size(), 2u);
  EXPECT_EQ(s.Bodies[0].Kind, MiniBodyKind::Rescue);
  EXPECT_TRUE(s.Bodies[0].X == Decimal(15) || s.Bodies[0].X == Decimal(85));
  EXPECT_EQ(s.Bodies[0].Y, Decimal(184) + Decimal(-15) * D("1.25") * MiniSimulation::Dt);
  EXPECT_EQ(s.Bodies[1].Kind, MiniBodyKind::Armored);
  EXPECT_EQ(s.Bodies[1].Family, 0);
  EXPECT_EQ(s.Bodies[1].Hp, Decimal(60));
  EXPECT_EQ(s.Bodies[1].Damage, Decimal(120));
  EXPECT_EQ(s.Bodies[1].X, s.Bodies[0].X);

  MiniState taken = Quiet(2000);
  MiniBody& rescue = Place(taken, MiniBodyKind::Rescue, "62", "24");
  rescue.Radius = Decimal(9);
  Play(taken);
  EXPECT_EQ(taken.Robots, 4);
  EXPECT_EQ(taken.Rescues, 1);
  EXPECT_EQ(taken.Meter, 5);
  EXPECT_TRUE(taken.Bodies.empty());
}

TEST(SealProtocolTest, ASpitterAimsItsShotAtThePlayer) {
  MiniState s = Quiet(2000);
  MiniBody& spitter = Place(s, MiniBodyKind::Spitter, "30", "104");
  spitter.Damage = Decimal(70);
  spitter.NextShot = 2001;
  Play(s);
  ASSERT_EQ(s.Bodies.size(), 2u);
  EXPECT_EQ(s.Bodies[0].NextShot, 2121);
  const MiniBody& shot = s.Bodies[1];
  EXPECT_EQ(shot.Kind, MiniBodyKind::Shot);
  EXPECT_EQ(shot.X, Decimal(30));  // not moved in the tick it was spat
  EXPECT_EQ(shot.Y, Decimal(99));
  EXPECT_EQ(shot.Vx, Decimal(10));  // 20 across in (104 - 24) / 40 = 2 s
  EXPECT_EQ(shot.Vy, Decimal(-40));
  EXPECT_EQ(shot.Damage, Decimal(70));
  EXPECT_EQ(shot.Family, 5);
  EXPECT_EQ(shot.Radius, Decimal(2));
  Play(s);
  EXPECT_EQ(s.Bodies[1].X, Decimal(30) + Decimal(10) * MiniSimulation::Dt);
}

TEST(SealProtocolTest, HazardsComeFromTick7200AndStrikeAfterTheirWarning) {
  MiniState s = Quiet(7199);
  Play(s);
  const MiniBody* hazard = nullptr;
  for (const MiniBody& body : s.Bodies) {
    if (body.Kind == MiniBodyKind::Hazard) hazard = &body;
  }
  ASSERT_NE(hazard, nullptr);
  EXPECT_TRUE(hazard->X == Decimal(22) || hazard->X == Decimal(50) || hazard->X == Decimal(78));
  EXPECT_EQ(hazard->Y, Decimal(24));
  EXPECT_EQ(hazard->Telegraph, 7248);
  EXPECT_EQ(hazard->Radius, Decimal(12));

  MiniState hit = Quiet(100);
  MiniBody& placed = Place(hit, MiniBodyKind::Hazard, "61.9", "24");
  placed.Radius = Decimal(12);
  placed.Damage = Decimal(120);
  placed.Telegraph = 102;
  Play(hit);
  EXPECT_EQ(hit.Bodies.size(), 1u);
  Play(hit);
  EXPECT_TRUE(hit.Bodies.empty());
  EXPECT_EQ(hit.Hp, Decimal(880));
  EXPECT_EQ(hit.Robots, 1);
}

struct Candidate {
  MiniBodyKind kind;
  const char* x;
  const char* y;
  const char* hp;
};

std::optional<std::int32_t> TargetId(const char* config, const std::vector<Candidate>& bodies) {
  MiniState s = Quiet(100, config);
  for (const Candidate& c : bodies) Place(s, c.kind, c.x, c.y).Hp = D(c.hp);
  const auto index = MiniSimulation::SealTarget(s);
  if (!index) return std::nullopt;
  return s.Bodies[*index].Id;
}

TEST(SealProtocolTest, VolleysChooseByTheLaneOrTheNearestRule) {
  struct Case {
    const char* name;
    const char* config;
    std::vector<Candidate> bodies;  // ids 1, 2, ...
    std::optional<std::int32_t> target;
  };
  const MiniBodyKind swarm = MiniBodyKind::Swarm;
  const Case cases[] = {
      {"19 to the side is out of the lane", "mini-044-v1", {{swarm, "69", "80", "5"}}, std::nullopt},
      {"18.9 is in it", "mini-044-v1", {{swarm, "69", "80", "5"}, {swarm, "31.1", "90", "5"}}, 2},
      {"the lane takes the lowest", "old", {{swarm, "50", "90", "5"}, {swarm, "60", "30", "5"}}, 2},
      {"ties go to the lower id", "mini-044-v1", {{swarm, "55", "30", "5"}, {swarm, "45", "30", "5"}}, 1},
      {"classic window is above 24", "mini-044-v1", {{swarm, "50", "24", "5"}, {swarm, "50", "500", "5"}}, 2},
      {"no health, no target", "mini-044-v1", {{swarm, "50", "30", "0"}}, std::nullopt},
      {"any kind with health in the lane", "mini-044-v1", {{MiniBodyKind::Gate, "50", "30", "1"}}, 1},
      {"nearest by distance", "mini-090-v1", {{swarm, "50", "100", "5"}, {swarm, "80", "40", "5"}}, 2},
      {"nearest ties by id", "mini-045-v1", {{swarm, "56", "30", "5"}, {swarm, "44", "30", "5"}}, 1},
      {"runner window tops at 150", "mini-090-v1", {{swarm, "50", "150.01", "5"}, {swarm, "90", "150", "5"}}, 2},
      {"runner window is above 16", "mini-090-v1", {{swarm, "50", "16", "5"}}, std::nullopt},
      {"classic window for the nearest", "mini-089-v1", {{swarm, "50", "20", "5"}, {swarm, "50", "300", "5"}}, 2},
      {"nearest skips gates and shots",
       "mini-090-v1",
       {{MiniBodyKind::Gate, "50", "20", "5"},
        {MiniBodyKind::Shot, "50", "20", "5"},
        {MiniBodyKind::Leaper, "10", "140", "5"}},
       3},
      {"nearest takes obstacles",
       "mini-090-v1",
       {{MiniBodyKind::Obstacle, "50", "30", "5"}, {swarm, "50", "31", "5"}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TargetId(c.config, c.bodies), c.target);
  }
}

TEST(SealProtocolTest, BodiesKeepTheirOrderWhenOthersAreRemoved) {
  MiniState s = Quiet(2000);
  const char* heights[] = {"100", "16", "90", "10", "80"};
  for (const char* y : heights) Place(s, MiniBodyKind::Swarm, "90", y).Radius = Decimal(4);
  Play(s);
  ASSERT_EQ(s.Bodies.size(), 3u);
  EXPECT_EQ(s.Bodies[0].Id, 1);
  EXPECT_EQ(s.Bodies[1].Id, 3);
  EXPECT_EQ(s.Bodies[2].Id, 5);
  EXPECT_EQ(s.Meter, 0);
}

}  // namespace
}  // namespace QuarnHalvane::Live
