#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"

namespace QuarnHalvane::Core {

// The numbers are the wire format.
enum class MiniKind : std::int32_t { SealProtocol = 0, ShieldRicochet = 1 };

enum class MiniEnd : std::int32_t {
  None = 0,
  Defeated = 1,
  Exit = 2,
  ConnectionLost = 3,
  Background = 4,
  WeekClosed = 5
};

enum class MiniBodyKind : std::int32_t {
  Drone = 0,
  Rapid = 1,
  Turret = 2,
  Shot = 3,
  Swarm = 4,
  Rusher = 5,
  Spitter = 6,
  Armored = 7,
  Obstacle = 8,
  Gate = 9,
  Rescue = 10,
  Leaper = 11,
  Hazard = 12,
};

// One player input; it drives three ticks.
struct MiniInput {
  std::int32_t X = 5000;  // target across the field in hundredths, 0..10000
  bool Skill = false;
};

// One object on the play field. Larger Y is farther from the player's line.
struct MiniBody {
  std::int32_t Id = 0;
  std::int32_t Family = 0;
  std::int32_t Chain = 0;
  std::int32_t Kills = 0;
  std::int32_t NextShot = 0;
  std::int32_t Group = 0;
  MiniBodyKind Kind = MiniBodyKind::Drone;
  Engine::Decimal X;
  Engine::Decimal Y;
  Engine::Decimal Vx;
  Engine::Decimal Vy;
  Engine::Decimal Hp;
  Engine::Decimal MaxHp;
  Engine::Decimal Damage;
  Engine::Decimal SplitY;
  Engine::Decimal Radius = 3;
  bool Reflected = false;
  bool Perfect = false;
  bool Split = false;
  bool Elite = false;
  std::int32_t Born = 0;
  std::int32_t Telegraph = 0;
};

// The complete state of one run: the same state and the same inputs give the same run on the
// phone and on the server, bit for bit.
struct MiniState {
  static constexpr const char* Version = "mini-090-v1";

  std::string Config = Version;
  MiniKind Kind = MiniKind::SealProtocol;
  std::int32_t Tick = 0;
  std::int32_t NextId = 1;
  std::int32_t Tier = 1;
  std::int32_t Robots = 2;
  std::int32_t Combo = 0;
  std::int32_t LongestCombo = 0;
  std::int32_t Perfects = 0;
  std::int32_t HealStreak = 0;
  std::int32_t Kills = 0;
  std::int32_t Rescues = 0;
  std::int32_t Meter = 0;
  std::int32_t SkillUntil = 0;
  std::int32_t Activations = 0;
  std::int32_t PaidTokens = 0;
  std::int32_t NextSpawn = 90;
  std::int32_t NextShot = 0;
  std::int32_t NextGate = 0;
  std::int32_t NextObstacle = 0;
  std::int32_t NextRescue = 0;
  std::int32_t Multipliers = 0;
  std::int32_t LastMultiplier = 0;
  std::int32_t Pattern = -1;
  std::int32_t PatternEvent = 0;
  std::int32_t PatternStart = 0;
  std::int32_t NextPattern = 165;
  std::int32_t DamageTaken = 0;
  std::int32_t ObstacleHits = 0;
  std::int32_t RobotsAtSeal = 0;
  std::int32_t RescuesAtSeal = 0;
  std::int32_t LastShotTick = -1;
  std::int32_t LastShotTargetId = 0;
  Engine::Decimal LastShotFromX;
  Engine::Decimal LastShotX;
  Engine::Decimal LastShotY;
  std::uint32_t Random = 0;
  Engine::Decimal X = 50;
  Engine::Decimal Hp;
  Engine::Decimal DamageBuff = 1;
  Engine::Decimal FireBuff = 1;
  Engine::Decimal FireBudget;
  std::int64_t ScoreQuarters = 0;
  MiniEnd End = MiniEnd::None;
  std::vector<MiniBody> Bodies;           // insertion order
  std::vector<std::int32_t> MultiChains;  // a set: ascending, each once
  std::map<std::int32_t, std::int32_t> ChainKills;

  bool Active() const { return End == MiniEnd::None; }
  bool SkillActive() const { return Tick < SkillUntil; }
  Engine::Decimal Seconds() const { return Engine::Decimal(Tick) / Engine::Decimal(60); }
  std::int64_t DisplayScoreQuarters() const;

  bool HasMultiChain(std::int32_t chain) const;
  // Keeps the set ascending; false when the chain was already in it.
  bool AddMultiChain(std::int32_t chain);
};

const Engine::Json::EnumNames<MiniKind>& JsonEnumNames(Engine::Json::Tag<MiniKind>);
const Engine::Json::EnumNames<MiniEnd>& JsonEnumNames(Engine::Json::Tag<MiniEnd>);
const Engine::Json::EnumNames<MiniBodyKind>& JsonEnumNames(Engine::Json::Tag<MiniBodyKind>);
const Engine::Json::RecordFields<MiniInput>& JsonFields(Engine::Json::Tag<MiniInput>);
const Engine::Json::RecordFields<MiniBody>& JsonFields(Engine::Json::Tag<MiniBody>);
const Engine::Json::RecordFields<MiniState>& JsonFields(Engine::Json::Tag<MiniState>);

}  // namespace QuarnHalvane::Core
