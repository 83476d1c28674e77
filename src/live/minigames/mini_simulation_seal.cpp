/*
 * Plays one tick of Seal Protocol, in which a squad of robots shoots at what falls toward it. Seal
 * first spawns what is due, then SquadFire spends the saved damage on the body SealTarget picks,
 * and UpdateBodies moves the rest and settles landings and contacts. Spawning draws from the
 * state's generator and hands out ids, so changing the order of draws or spawns changes how a run
 * replays. The Config selects between two sets of heights and two ways of targeting.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "live/minigames/mini_decimal_math.h"
#include "live/minigames/mini_growth_table.h"
#include "live/minigames/mini_simulation.h"

namespace QuarnHalvane::Live {

using Engine::Decimal;

namespace {

constexpr Decimal Scaled(std::int64_t units, int scale) { return Decimal::FromScaled(units, scale); }

// [phase][family] for Swarm, Rusher, Spitter, Armored.
const Decimal kCreatureHp[3][4] = {{8, 20, 30, 60}, {12, 35, 50, 100}, {18, 55, 75, 150}};
constexpr std::int32_t kCreatureAttack[3][4] = {{20, 75, 60, 120}, {25, 90, 70, 140}, {30, 100, 80, 160}};
// In seconds; Seal multiplies by 60 to compare with the tick.
constexpr std::int32_t kGateTimes[6] = {6, 14, 23, 32, 41, 50};
constexpr std::int32_t kObstacleTimes[7] = {3, 9, 17, 26, 35, 45, 54};
constexpr std::int32_t kObstacleHp[7] = {30, 50, 70, 100, 140, 190, 250};
// Creatures per 600 ticks, one entry for each 600 ticks of play; the last one holds from tick 3000
// on.
constexpr std::int32_t kSpawnRate[6] = {7, 11, 16, 20, 25, 31};
const Decimal kObstacleSize[4] = {Scaled(5, 1), 1, Scaled(16, 1), 2};
constexpr std::int32_t kObstacleDamage[4] = {75, 150, 225, 300};
const Decimal kFallFactor[4] = {1, Scaled(135, 2), 1, Scaled(7, 1)};

const Decimal kZero(0);
const Decimal kEliteHp = Scaled(22, 1);
const Decimal kEliteDamage = Scaled(135, 2);
const Decimal kSkillDamage = Scaled(16875, 4);
const Decimal kMinSpitTime = Scaled(2, 1);
const Decimal kGrowthCap(1000000);

// One base factor per quantity, read at the step that Endless returns.
struct GrowthTables {
  MiniGrowthTable fall{Scaled(105, 2)};
  MiniGrowthTable damage{Scaled(112, 2)};
  MiniGrowthTable spawn{Scaled(115, 2)};
  MiniGrowthTable obstacle{Scaled(118, 2)};
  MiniGrowthTable health{Scaled(122, 2)};
};

const GrowthTables& Grown() {
  // Built on the first call, so it does not depend on the order in which globals are initialized.
  static const GrowthTables growths;
  return growths;
}

// Heights and factors of one revision.
struct Heights {
  Decimal creature, gate, obstacle, rescue, guard;
  Decimal leaperStart, leaperLanding, leaperDrop;
  Decimal targetLow;   // volley targets lie above this line
  Decimal targetHigh;  // and at or below this one (runner rules only)
  Decimal line;        // creatures, obstacles and spit
  Decimal passLine;    // gates and rescues
  Decimal obstacleFactor;
};

// Values go by position, in the order of the fields above. leaperDrop has to equal leaperStart
// minus leaperLanding, here 164 - 16 = 148, for a leaper to touch down exactly on its landing
// tick. The classic targetHigh of 0 is not read.
const Heights kRunner{164, 164, 164, 184, 164, 164, 16, 148, 16, 150, 16, 24, Scaled(5, 1)};
const Heights kClassic{142, 138, 145, 140, 120, 110, 24, 86, 24, 0, 24, 24, 1};

// Relies on the four creature kinds standing next to each other in the enum. SpawnCreature also
// casts family + 4 to a kind, so Swarm has to be 4.
bool IsCreature(MiniBodyKind kind) { return kind >= MiniBodyKind::Swarm && kind <= MiniBodyKind::Armored; }

bool NearestRule(const MiniState& s) {
  return s.Config == "mini-090-v1" || s.Config == "mini-089-v1" || s.Config == "mini-045-v1";
}

// Takes 64 bits so that 1000000 robots times 3 can be formed before it is cut back.
std::int32_t CappedRobots(std::int64_t robots) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(1000000, robots));
}

// Before tick 600 one creature in five is a Rusher and the others are Swarm. Later half are Swarm,
// and the other three families share the rest equally.
void SpawnCreature(MiniState& s, const Heights& h, std::int32_t phase, std::int32_t p, const Decimal& tempo,
                   const Decimal& fall) {
  std::int32_t f = 0;
  if (s.Tick < 600) {
    f = MiniSimulation::Pick(s, 5) == 0 ? 1 : 0;
  } else if (MiniSimulation::Pick(s, 10) < 5) {
    f = 0;
  } else {
    f = static_cast<std::int32_t>(MiniSimulation::Pick(s, 3)) + 1;
  }
  const Decimal x(MiniSimulation::Pick(s, 65) + 18);
  MiniBody& body = MiniSimulation::Add(s, static_cast<MiniBodyKind>(f + 4), x, h.creature);
  body.Family = f;
  // The draw is made only from tick 1800 on; making it earlier would shift the random numbers that
  // follow.
  body.Elite = s.Tick >= 1800 && MiniSimulation::Pick(s, 12) == 0;
  body.Hp = kCreatureHp[phase][f] * Grown().health.At(p);
  if (body.Elite) body.Hp = body.Hp * kEliteHp;
  body.MaxHp = body.Hp;
  body.Damage = Decimal(kCreatureAttack[phase][f]) * Grown().damage.At(p);
  if (body.Elite) body.Damage = body.Damage * kEliteDamage;
  body.Vy = -fall * kFallFactor[f];
  body.Radius = Decimal(f == 3 ? 7 : 4);
  body.NextShot = s.Tick + MiniMath::Int(Decimal(150) / tempo);
  const std::int32_t rate = kSpawnRate[std::min(5, s.Tick / 600)];
  // At a rate of 20 and tempo 1 this is 600 / 20 = 30 ticks, at tempo 1.25 it is 24, and endless
  // growth shortens it further. The floor of 6 ticks limits how fast the field fills.
  const std::int32_t wait = MiniMath::Int(Decimal(600) / Decimal(rate) / tempo / Grown().spawn.At(p));
  s.NextSpawn = s.Tick + std::max(6, wait);
}

Decimal AddRobotsAmount(MiniState& s) { return Decimal(MiniSimulation::Pick(s, 2) * 2 + 4); }

// Adds a left and a right gate whose contents are drawn separately. Both carry the id of the first
// as their group, which lets Gate contact remove the pair together.
void SpawnGates(MiniState& s, const Heights& h, const Decimal& tempo) {
  const std::int32_t group = s.NextId;
  for (const std::int32_t x : {26, 74}) {
    MiniBody& gate = MiniSimulation::Add(s, MiniBodyKind::Gate, Decimal(x), h.gate);
    gate.Group = group;
    gate.Vy = Decimal(-15) * tempo;
    gate.Radius = Decimal(15);
    std::int32_t family = static_cast<std::int32_t>(MiniSimulation::Pick(s, 4));
    Decimal v;
    if (family == 0) {
      v = AddRobotsAmount(s);
    } else if (family == 1) {
      // A multiplier is turned into added robots before tick 600, and also once two have been
      // taken, until tick 3600 lifts that limit. From 600 to 1199 it is 2; after that it is 3, or
      // 2 when the last one taken was 3.
      if (s.Tick < 600) {
        family = 0;
        v = AddRobotsAmount(s);
      } else if (s.Tick >= 3600) {
        v = Decimal(s.LastMultiplier == 3 ? 2 : 3);
      } else if (s.Multipliers >= 2) {
        family = 0;
        v = AddRobotsAmount(s);
      } else if (s.Tick >= 1200) {
        v = Decimal(s.LastMultiplier == 3 ? 2 : 3);
      } else {
        v = Decimal(2);
      }
    } else {
      v = Decimal(MiniSimulation::Pick(s, 3) + 1) / Decimal(10);
    }
    gate.Damage = v;
    // Gate ignores a multiplier equal to the last one taken, so such a gate becomes a damage bonus
    // of 0.2 instead.
    if (family == 1 && v == Decimal(s.LastMultiplier)) {
      family = 3;
      gate.Damage = Scaled(2, 1);
    }
    gate.Family = family;
  }
  s.NextGate += 1;
}

void SpawnObstacle(MiniState& s, const Heights& h, std::int32_t p, const Decimal& tempo) {
  const std::int32_t j = static_cast<std::int32_t>(MiniSimulation::Pick(s, 4));
  // Three lanes: 22, 50 and 78.
  const Decimal x(MiniSimulation::Pick(s, 3) * 28 + 22);
  MiniBody& obstacle = MiniSimulation::Add(s, MiniBodyKind::Obstacle, x, h.obstacle);
  obstacle.Family = j;
  obstacle.Vy = Decimal(-12) * tempo;
  obstacle.Radius = Decimal(10);
  obstacle.Hp =
      Decimal(kObstacleHp[std::min(6, s.NextObstacle)]) * kObstacleSize[j] * Grown().obstacle.At(p) * h.obstacleFactor;
  obstacle.MaxHp = obstacle.Hp;
  obstacle.Damage = Decimal(kObstacleDamage[j]) * h.obstacleFactor;
  s.NextObstacle += 1;
}

void SpawnRescue(MiniState& s, const Heights& h, std::int32_t phase, const Decimal& tempo) {
  const Decimal x(MiniSimulation::Pick(s, 2) == 0 ? 15 : 85);
  MiniBody& rescue = MiniSimulation::Add(s, MiniBodyKind::Rescue, x, h.rescue);
  rescue.Vy = Decimal(-15) * tempo;
  rescue.Radius = Decimal(9);
  // This Add may move the list, so the rescue has to be filled in before it. The guard uses the
  // Armored column of the tables but keeps family 0, and its values do not grow with the endless
  // step.
  MiniBody& guard = MiniSimulation::Add(s, MiniBodyKind::Armored, x, h.guard);
  guard.Family = 0;
  guard.Hp = kCreatureHp[phase][3];
  guard.MaxHp = guard.Hp;
  guard.Damage = Decimal(kCreatureAttack[phase][3]);
  guard.Vy = Decimal(-15) * tempo;
  guard.Radius = Decimal(7);
}

void SquadFire(MiniState& s, const Decimal& tempo) {
  // Damage is saved up each tick and spent in one volley: at 25 damage a second, ten ticks give
  // about 4.17.
  s.FireBudget = s.FireBudget + MiniSimulation::SealDps(s) * MiniSimulation::Dt;
  if (s.Tick < s.NextShot) return;
  if (const auto target = MiniSimulation::SealTarget(s)) {
    MiniBody& body = s.Bodies[*target];
    // Recorded before the hit, because the body may be erased below and its reference with it.
    s.LastShotTick = s.Tick;
    s.LastShotFromX = s.X;
    s.LastShotTargetId = body.Id;
    s.LastShotX = body.X;
    s.LastShotY = body.Y;
    body.Hp = body.Hp - s.FireBudget;
    if (body.Hp <= kZero) {
      if (body.Kind == MiniBodyKind::Obstacle) {
        MiniSimulation::Meter(s, 3);
      } else {
        s.Kills += 1;
        MiniSimulation::Meter(s, body.Elite ? 5 : 1);
      }
      s.Bodies.erase(s.Bodies.begin() + static_cast<std::ptrdiff_t>(*target));
    }
  }
  // Emptied even when nothing was in reach or the hit was larger than needed, so damage never
  // carries over to a later volley.
  s.FireBudget = kZero;
  s.NextShot = s.Tick + MiniMath::Int(Decimal(10) / tempo);
}

// Leapers and hazards: nothing until the announced tick, then a hit where they land.
void Land(MiniState& s, const MiniBody& body, std::vector<char>& removed, std::size_t index) {
  if (s.Tick < body.Telegraph) return;
  if ((s.X - body.X).Abs() < body.Radius) {
    MiniSimulation::Hurt(s, body.Damage);
    // Costs a robot on top of the health, but never takes the count below 0.
    s.Robots = std::max(0, s.Robots - 1);
  }
  removed[index] = 1;
}

void Gate(MiniState& s, const MiniBody& gate) {
  const Decimal& v = gate.Damage;
  switch (gate.Family) {
    case 0:
      s.Robots = CappedRobots(std::int64_t{s.Robots} + MiniMath::Int(v));
      break;
    case 1:
      // Checked again here because another multiplier may have been taken since this gate
      // appeared. A gate that fails the check gives nothing and is still used up.
      if ((s.Tick >= 3600 || s.Multipliers <= 1) && v != Decimal(s.LastMultiplier)) {
        s.Robots = CappedRobots(std::int64_t{s.Robots} * MiniMath::Int(v));
        s.Multipliers += 1;
        s.LastMultiplier = MiniMath::Int(v);
      }
      break;
    case 2:
      // Bonuses multiply: two gates of 0.2 give 1.2 × 1.2 = 1.44.
      s.FireBuff = MiniMath::Min(kGrowthCap, s.FireBuff * (Decimal(1) + v));
      break;
    case 3:
      s.DamageBuff = MiniMath::Min(kGrowthCap, s.DamageBuff * (Decimal(1) + v));
      break;
    default:
      break;
  }
}

void Contact(MiniState& s, const Heights& h, bool runner, std::vector<char>& removed, std::size_t index) {
  const MiniBody& body = s.Bodies[index];
  const bool passes = body.Kind == MiniBodyKind::Gate || body.Kind == MiniBodyKind::Rescue;
  if (body.Y > (passes ? h.passLine : h.line)) return;
  // The squad reaches 6 units to each side, so a body of radius 4 touches it when less than 10
  // away.
  const bool contact = (body.X - s.X).Abs() < body.Radius + Decimal(6);
  removed[index] = 1;
  if (body.Kind == MiniBodyKind::Rescue) {
    if (contact) {
      // Capped like every other gain of robots, so a run never leaves the range a state is read in.
      s.Robots = CappedRobots(std::int64_t{s.Robots} + 2);
      s.Rescues += 1;
      MiniSimulation::Meter(s, 5);
    }
    return;
  }
  if (body.Kind == MiniBodyKind::Gate) {
    if (!contact) return;
    Gate(s, body);
    // Removes the other gate of the pair as well, so only one of the two can be taken.
    for (std::size_t i = 0; i < removed.size(); ++i) {
      if (s.Bodies[i].Kind == MiniBodyKind::Gate && s.Bodies[i].Group == body.Group) removed[i] = 1;
    }
    return;
  }
  const bool obstacle = body.Kind == MiniBodyKind::Obstacle;
  if (!contact) {
    // Dodging an obstacle fills the meter as much as destroying it.
    if (obstacle) MiniSimulation::Meter(s, 3);
    return;
  }
  Decimal damage = body.Damage;
  // In proportion to the health left: an obstacle shot down to half does half its damage.
  if (obstacle) damage = damage * MiniMath::Max(kZero, body.Hp) / body.MaxHp;
  MiniSimulation::Hurt(s, damage);
  if (obstacle) s.ObstacleHits += 1;
  // Under the runner rules contact with any creature costs robots, otherwise only a Rusher does;
  // an elite costs 2.
  if (runner ? IsCreature(body.Kind) : body.Kind == MiniBodyKind::Rusher) {
    s.Robots = std::max(0, s.Robots - (body.Elite ? 2 : 1));
  }
}

void UpdateBodies(MiniState& s, const Heights& h, bool runner, const Decimal& tempo) {
  // Fixed before the loop. Spit added during it goes past this count, so it has no removed flag
  // and first moves on the next tick.
  const std::size_t count = s.Bodies.size();
  std::vector<char> removed(count, 0);
  const Decimal spitSpeed = Decimal(32) * tempo;
  for (std::size_t i = 0; i < count; ++i) {
    if (removed[i]) continue;
    MiniBody& body = s.Bodies[i];
    if (body.Kind == MiniBodyKind::Leaper) {
      // Height follows from age and not from speed: the whole drop takes 48 ticks, the same delay
      // Seal sets as Telegraph. Land alone decides the hit, so Contact is skipped.
      const Decimal fallen = Decimal(std::int64_t{s.Tick - body.Born}) * h.leaperDrop / Decimal(48);
      body.Y = MiniMath::Max(h.leaperLanding, h.leaperStart - fallen);
      Land(s, body, removed, i);
      continue;
    }
    body.Y = body.Y + body.Vy * MiniSimulation::Dt;
    if (body.Kind == MiniBodyKind::Spitter && body.Y > Decimal(40) && s.Tick >= body.NextShot) {
      // Copied out because the Add below may move the list and leave body dangling.
      const Decimal x = body.X;
      const Decimal y = body.Y;
      const Decimal damage = body.Damage;
      body.NextShot = s.Tick + MiniMath::Int(Decimal(150) / tempo);
      // Sideways speed that brings the spit to where the squad is now by the time it has fallen to
      // 24. From y 104 at tempo 1 that is 80 / 32 = 2.5 s; the minimum of 0.2 s keeps the divisor
      // away from zero.
      const Decimal vx = (s.X - x) / MiniMath::Max(kMinSpitTime, (y - Decimal(24)) / spitSpeed);
      MiniBody& shot = MiniSimulation::Add(s, MiniBodyKind::Shot, x, y - Decimal(5));
      shot.Vy = -spitSpeed;
      shot.Vx = vx;
      shot.Damage = damage;
      shot.Family = 5;
      shot.Radius = Decimal(2);
    }
    MiniBody& moved = s.Bodies[i];  // the spit may have moved the list
    if (moved.Kind == MiniBodyKind::Shot) moved.X = moved.X + moved.Vx * MiniSimulation::Dt;
    if (moved.Kind == MiniBodyKind::Hazard) {
      Land(s, moved, removed, i);
    } else {
      Contact(s, h, runner, removed, i);
    }
  }
  // Closes the gaps in place and keeps the order of the remaining bodies. Those past count were
  // added this tick and are always kept.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < s.Bodies.size(); ++i) {
    if (i < count && removed[i]) continue;
    if (kept != i) s.Bodies[kept] = std::move(s.Bodies[i]);
    ++kept;
  }
  s.Bodies.resize(kept);
}

}  // namespace

Decimal MiniSimulation::SealDps(const MiniState& s) {
  // Tier scales the robots' share only, not the fixed 15. Ten robots give 15 + 20 = 35 at tier 1
  // and 15 + 20 × 1.25 = 40 at tier 2, before the bonuses.
  const Decimal robots = Decimal(std::int64_t{2} * s.Robots) * Growth(Scaled(125, 2), s.Tier - 1);
  Decimal dps = (Decimal(15) + robots) * s.DamageBuff * s.FireBuff;
  if (s.SkillActive()) dps = dps * kSkillDamage;
  return dps * Tempo(s);
}

// Picks the living body with the smallest key: squared distance from the squad under the nearest
// rule, otherwise the lowest body less than 19 units to the side. Equal keys go to the lower id,
// so the choice does not depend on list order.
std::optional<std::size_t> MiniSimulation::SealTarget(const MiniState& s) {
  const bool runner = RunnerRevision(s);
  const Heights& h = runner ? kRunner : kClassic;
  const bool nearest = NearestRule(s);
  const Decimal lane(19);
  std::optional<std::size_t> best;
  Decimal bestKey;
  for (std::size_t i = 0; i < s.Bodies.size(); ++i) {
    const MiniBody& body = s.Bodies[i];
    if (body.Hp <= kZero || body.Y <= h.targetLow) continue;
    // Runner bodies appear at 164 or higher and cannot be hit until they have come down to 150.
    if (runner && body.Y > h.targetHigh) continue;
    Decimal key;
    if (nearest) {
      if (!IsCreature(body.Kind) && body.Kind != MiniBodyKind::Obstacle && body.Kind != MiniBodyKind::Leaper) continue;
      const Decimal dx = body.X - s.X;
      const Decimal dy = body.Y - Decimal(16);
      key = dx * dx + dy * dy;
    } else {
      if ((body.X - s.X).Abs() >= lane) continue;
      key = body.Y;
    }
    if (!best || key < bestKey || (key == bestKey && body.Id < s.Bodies[*best].Id)) {
      best = i;
      bestKey = key;
    }
  }
  return best;
}

void MiniSimulation::Seal(MiniState& s) {
  const bool runner = RunnerRevision(s);
  const Heights& h = runner ? kRunner : kClassic;
  const std::int32_t p = Endless(s);
  const std::int32_t phase = std::min(2, s.Tick / 1200);
  const Decimal tempo = Tempo(s);
  const Decimal fall = Decimal(13) * tempo * Grown().fall.At(p);

  if (s.Tick >= s.NextSpawn) SpawnCreature(s, h, phase, p, tempo, fall);
  // The count is tested first because it guards the read of the table. Once the six timed pairs
  // are used up, a pair comes every 540 ticks after tick 3600.
  if ((s.NextGate < 6 && s.Tick == kGateTimes[s.NextGate] * 60) || (s.Tick > 3600 && s.Tick % 540 == 0)) {
    SpawnGates(s, h, tempo);
  }
  if ((s.NextObstacle < 7 && s.Tick == kObstacleTimes[s.NextObstacle] * 60) || (s.Tick > 3600 && s.Tick % 420 == 0)) {
    SpawnObstacle(s, h, p, tempo);
  }
  if (s.Tick == 600 || s.Tick == 2400 || (s.Tick > 3600 && s.Tick % 1800 == 0)) SpawnRescue(s, h, phase, tempo);
  if (s.Tick >= 7200 && s.Tick % 1800 == 0) {
    MiniBody& hazard = Add(s, MiniBodyKind::Hazard, Decimal(Pick(s, 3) * 28 + 22), Decimal(24));
    // Nothing happens for 48 ticks, which leaves the squad time to move out of the lane.
    hazard.Telegraph = s.Tick + 48;
    hazard.Radius = Decimal(12);
    hazard.Damage = Decimal(120);
  }
  if (s.Tick >= 2700 && s.Tick % 1800 == 900) {
    // Aimed at where the squad stands now; it does not follow afterwards.
    MiniBody& leaper = Add(s, MiniBodyKind::Leaper, s.X, h.leaperStart);
    leaper.Hp = kCreatureHp[phase][1] * Grown().health.At(p);
    leaper.MaxHp = leaper.Hp;
    leaper.Damage = Decimal(120);
    leaper.Radius = Decimal(10);
    leaper.Telegraph = s.Tick + 48;
  }
  // Firing comes before movement, so a body destroyed in this tick can no longer touch the squad
  // or spit.
  SquadFire(s, tempo);
  UpdateBodies(s, h, runner, tempo);
}

}  // namespace QuarnHalvane::Live
