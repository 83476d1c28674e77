/*
 * Advances a mini-game state by fixed ticks and holds the helpers both games share. Input turns
 * one input into up to three calls of Step; Step moves the player, runs the skill and the paid
 * tokens, hands over to Shield or Seal for the game's own tick, and then checks for defeat. All
 * progress, including the random generator, lives in the MiniState, so the order of steps and
 * draws is part of the result.
 */
#include "live/minigames/mini_simulation.h"

#include <algorithm>

#include "engine/text/xor_shift32.h"
#include "live/minigames/mini_decimal_math.h"
#include "live/minigames/mini_input_error.h"

namespace QuarnHalvane::Live {

using Engine::Decimal;

const Decimal MiniSimulation::Dt = Decimal::Parse("0.0166666666666666666666666667").value;

namespace {

const Decimal kGrowthCap(1000000);
const Decimal kFastTempo = Decimal::FromScaled(125, 2);

}  // namespace

MiniState MiniSimulation::Create(MiniKind kind, std::uint32_t seed, std::int32_t tier) {
  MiniState s;
  s.Kind = kind;
  // An xorshift generator started at 0 would return 0 for ever.
  s.Random = seed < 2 ? 1u : seed;
  s.Tier = std::clamp(tier, 1, 10);
  s.Hp = kind == MiniKind::SealProtocol ? Decimal(1000) : Decimal(100);
  return s;
}

void MiniSimulation::Input(MiniState& s, const std::optional<MiniInput>& input) {
  if (!input || input->X < 0 || input->X > 10000) throw MiniInputError();
  const Decimal target = Decimal(input->X) / Decimal(100);
  for (int tick = 0; tick < 3 && s.Active(); ++tick) Step(s, target, tick == 0 && input->Skill);
}

void MiniSimulation::Step(MiniState& s, const Decimal& target, bool skill) {
  if (s.End != MiniEnd::None) return;
  s.Tick += 1;

  const bool shield = s.Kind == MiniKind::ShieldRicochet;
  const Decimal margin(shield ? 14 : 12);
  // Keeps the player's centre inside the field: 14 to 86 for the shield, 12 to 88 for the squad. A
  // speed of 90 then allows 90 / 60 = 1.5 units a tick.
  const Decimal aim = MiniMath::Clamp(target, margin, Decimal(100) - margin);
  const Decimal v = MovementSpeed(s) / Decimal(60);
  s.X = s.X + MiniMath::Clamp(aim - s.X, -v, v);

  // Emptied before the test below, so the skill cannot restart on the tick it runs out.
  if (s.Tick == s.SkillUntil) s.Meter = 0;
  if (skill && s.Tick >= s.SkillUntil && s.Meter >= 100) {
    s.Meter = 0;
    s.SkillUntil = s.Tick + (shield ? 300 : 360);
    s.Activations += 1;
  }

  const std::int32_t first = shield ? 2700 : 3600;
  const std::int32_t second = shield ? 3600 : 4500;
  // A total that replaces the last one, not a gain per tick: the shield has 1 from tick 2700 and 6
  // from 3600.
  s.PaidTokens = s.Tick < first ? 0 : (s.Tick < second ? 1 : 6);

  // Taken before this tick's own play, so gains made during tick 3600 are not included.
  if (s.Tick == 3600) {
    s.RobotsAtSeal = s.Robots;
    s.RescuesAtSeal = s.Rescues;
  }

  if (shield) {
    Shield(s);
  } else {
    Seal(s);
  }

  if (s.Hp <= Decimal(0)) {
    s.Hp = Decimal(0);
    s.End = MiniEnd::Defeated;
  }
}

std::uint32_t MiniSimulation::Random(MiniState& s) { return Engine::XorShift32::Next(s.Random); }

std::uint32_t MiniSimulation::Pick(MiniState& s, std::int32_t count) {
  return Engine::XorShift32::Pick(s.Random, count);
}

Decimal MiniSimulation::Growth(const Decimal& value, std::int32_t power) {
  Decimal r(1);
  // Once capped, a factor of at least 1 keeps it at the cap: the rest of the loop is moot.
  const bool grows = value >= Decimal(1);
  for (std::int32_t i = 0; i < power; ++i) {
    r = MiniMath::Min(kGrowthCap, r * value);
    if (grows && r == kGrowthCap) break;
  }
  return r;
}

// The step rises every 900 ticks after 3600: still 0 at tick 4499, 1 at 4500.
std::int32_t MiniSimulation::Endless(const MiniState& s) { return s.Tick <= 3599 ? 0 : (s.Tick - 3600) / 900; }

Decimal MiniSimulation::Tempo(const MiniState& s) {
  return s.Config == "mini-090-v1" || s.Config == "mini-089-v1" ? kFastTempo : Decimal(1);
}

bool MiniSimulation::RunnerRevision(const MiniState& s) { return s.Config == "mini-090-v1"; }

Decimal MiniSimulation::MovementSpeed(const MiniState& s) {
  if (s.Kind == MiniKind::SealProtocol) return Decimal(90) * Tempo(s);
  if (s.Config == "mini-090-v1" || s.Config == "mini-089-v1" || s.Config == "mini-045-v1") return Decimal(300);
  if (s.Config == "mini-044-v1") return Decimal(240);
  return Decimal(90);
}

// The reference lasts only until the next Add, which may move the list.
MiniBody& MiniSimulation::Add(MiniState& s, MiniBodyKind kind, const Decimal& x, const Decimal& y) {
  MiniBody& body = s.Bodies.emplace_back();
  body.Kind = kind;
  body.Id = s.NextId;
  s.NextId += 1;
  body.X = x;
  body.Y = y;
  body.Born = s.Tick;
  return body;
}

// Nothing is gained while the skill runs.
void MiniSimulation::Meter(MiniState& s, std::int32_t gain) {
  if (s.Tick >= s.SkillUntil) s.Meter = std::min(100, s.Meter + gain);
}

// DamageTaken counts hits, not the amount lost.
void MiniSimulation::Hurt(MiniState& s, const Decimal& damage) {
  if (damage <= Decimal(0)) return;
  s.Hp = s.Hp - damage;
  s.DamageTaken += 1;
}

// Kept in quarter points to stay whole: 10 points at a combo of 10 add 10 × 6 = 60 quarters, or 15
// points.
void MiniSimulation::Score(MiniState& s, std::int32_t points) {
  s.ScoreQuarters += std::int64_t{points} * ComboQuarters(s.Combo);
}

std::int32_t MiniSimulation::ComboQuarters(std::int32_t combo) {
  if (combo < 5) return 4;
  if (combo < 10) return 5;
  if (combo < 20) return 6;
  if (combo < 30) return 8;
  if (combo < 50) return 10;
  return 12;
}

}  // namespace QuarnHalvane::Live
