#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/text/decimal.h"
#include "live/minigames/mini_pattern.h"
#include "live/minigames/mini_records.h"

namespace QuarnHalvane::Live {

// The fixed-step rules of both mini-games. Every operation changes the state it is given in
// place; nothing else is read, so a state and its inputs replay identically anywhere.
class MiniSimulation {
 public:
  // 1/60 rounded to 28 decimals: bodies move by velocity × Dt, never by velocity / 60.
  static const Engine::Decimal Dt;

  // A new run: seed below 2 stores 1, tier clamped to 1..10.
  static MiniState Create(MiniKind kind, std::uint32_t seed, std::int32_t tier);

  // Three ticks toward X / 100, the skill asked on the first only; fewer when the run ends.
  // Throws MiniInputError for a missing input or X outside 0..10000, playing nothing. An
  // ended state plays nothing.
  static void Input(MiniState& s, const std::optional<MiniInput>& input);
  // One tick toward `target` (field units).
  static void Step(MiniState& s, const Engine::Decimal& target, bool skill);

  static std::uint32_t Random(MiniState& s);
  // 0..count-1; the raw draw for count 0.
  static std::uint32_t Pick(MiniState& s, std::int32_t count);

  // value^power with every partial product capped at 1000000; 1 when power <= 0.
  static Engine::Decimal Growth(const Engine::Decimal& value, std::int32_t power);
  static std::int32_t Endless(const MiniState& s);
  static Engine::Decimal Tempo(const MiniState& s);
  static bool RunnerRevision(const MiniState& s);
  static Engine::Decimal MovementSpeed(const MiniState& s);

  static MiniBody& Add(MiniState& s, MiniBodyKind kind, const Engine::Decimal& x, const Engine::Decimal& y);
  static void Meter(MiniState& s, std::int32_t gain);
  static void Hurt(MiniState& s, const Engine::Decimal& damage);
  static void Score(MiniState& s, std::int32_t points);
  static std::int32_t ComboQuarters(std::int32_t combo);

  // Seal Protocol's own tick, its squad's damage per second and the body its next volley hits
  // (the index in Bodies, or none).
  static void Seal(MiniState& s);
  static Engine::Decimal SealDps(const MiniState& s);
  static std::optional<std::size_t> SealTarget(const MiniState& s);

  // Shield Ricochet's own tick: shooters, the attack patterns, and every shot's flight,
  // catch, split, hit and miss.
  static void Shield(MiniState& s);
  // Advances the running attack pattern by one tick (or starts one), firing at most one shot.
  static void ScheduleShield(MiniState& s);
  // Whether a new shot from (x, y) falling at vy after `charge` ticks, with the shots already
  // falling, leaves a shield at 90 units a second a way to catch every one of them.
  static bool FairShot(const MiniState& s, const Engine::Decimal& x, const Engine::Decimal& y,
                       const Engine::Decimal& vy, bool split, std::int32_t charge);
  // Shots allowed in flight by tick, and shots in flight (a shot yet to split counts twice).
  static std::int32_t ProjectileCap(const MiniState& s);
  static std::int32_t ProjectileUsage(const MiniState& s);
  // Shooters allowed on the field by tick.
  static std::int32_t ShooterCap(const MiniState& s);

  // The attack patterns, in the order the scheduler draws from.
  static const std::vector<MiniPattern>& Patterns();
  // By shot family: normal, fast, heavy, charged, split. Not constexpr: clang 14 cannot
  // evaluate Decimal::FromScaled in a constant expression (g++ still initializes it statically).
  static inline const std::array<Engine::Decimal, 5> Speeds = {
      Engine::Decimal(1), Engine::Decimal::FromScaled(135, 2), Engine::Decimal::FromScaled(7, 1),
      Engine::Decimal::FromScaled(16, 1), Engine::Decimal::FromScaled(9, 1)};
  static constexpr std::array<std::int32_t, 5> MissDamage = {20, 15, 40, 30, 15};
  static constexpr std::array<std::int32_t, 5> ReflectDamage = {25, 20, 50, 40, 20};
};

}  // namespace QuarnHalvane::Live
