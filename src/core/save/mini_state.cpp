/*
 * Computes the score shown for a mini-game run, keeps its set of chains in order, and supplies the
 * JSON names and field tables for the run state and the types inside it. The tables build on one
 * another: MiniState lists Bodies, whose elements use the MiniBody table, and both use the enum
 * name tables. Each table is a function-local static, built on first use and shared by later
 * calls. MultiChains is a plain vector, so its two methods depend on it staying sorted.
 */
#include "core/save/mini_state.h"

#include <algorithm>

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// The score in quarter points for either kind, so that callers need not know how each kind keeps
// score.
std::int64_t MiniState::DisplayScoreQuarters() const {
  // This kind accumulates ScoreQuarters in the state, already in quarters, so it must not be
  // multiplied by 4 again.
  if (Kind == MiniKind::ShieldRicochet) return ScoreQuarters;
  // Score here is derived, not stored: 100 points a second at the 60 ticks that Seconds() counts,
  // 10 a kill and 100 a rescue. Tick 90 with 3 kills and 1 rescue gives 150 + 30 + 100 = 280
  // points, returned as 1120. The division drops the fraction before the sum, so tick 100 counts
  // as 166 points and the result is a whole number of points. Widening Tick first matters: times
  // 1000, a 32-bit value would overflow beyond tick 2,147,483.
  return (std::int64_t{Tick} * 1000 / 600 + std::int64_t{Kills} * 10 + std::int64_t{Rescues} * 100) * 4;
}

bool MiniState::HasMultiChain(std::int32_t chain) const {
  // Binary search needs ascending order. A chain appended to MultiChains directly, out of order,
  // could be missed here and then be added a second time by AddMultiChain.
  return std::binary_search(MultiChains.begin(), MultiChains.end(), chain);
}

bool MiniState::AddMultiChain(std::int32_t chain) {
  // Finds the first element not below chain, which is both where a duplicate would sit and where a
  // new value belongs. With {2, 5, 9}, adding 7 stops at 9 and leaves {2, 5, 7, 9}; adding 5 stops
  // at 5 and changes nothing.
  const auto at = std::lower_bound(MultiChains.begin(), MultiChains.end(), chain);
  // The end test comes first because at cannot be dereferenced when the set is empty or chain is
  // above every element.
  if (at != MultiChains.end() && *at == chain) return false;
  MultiChains.insert(at, chain);
  return true;
}

const Engine::Json::EnumNames<MiniKind>& JsonEnumNames(Engine::Json::Tag<MiniKind>) {
  // MiniKindName returns the same two spellings from its own code, so a renamed or added kind has
  // to be changed in both places.
  static const Engine::Json::EnumNames<MiniKind> names{{MiniKind::SealProtocol, "SealProtocol"},
                                                       {MiniKind::ShieldRicochet, "ShieldRicochet"}};
  return names;
}

const Engine::Json::EnumNames<MiniEnd>& JsonEnumNames(Engine::Json::Tag<MiniEnd>) {
  // None is the state of a run still in play, the one value for which MiniState::Active() holds;
  // the other names say why a run ended.
  static const Engine::Json::EnumNames<MiniEnd> names{{MiniEnd::None, "None"},
                                                      {MiniEnd::Defeated, "Defeated"},
                                                      {MiniEnd::Exit, "Exit"},
                                                      {MiniEnd::ConnectionLost, "ConnectionLost"},
                                                      {MiniEnd::Background, "Background"},
                                                      {MiniEnd::WeekClosed, "WeekClosed"}};
  return names;
}

const Engine::Json::EnumNames<MiniBodyKind>& JsonEnumNames(Engine::Json::Tag<MiniBodyKind>) {
  // One row for each enumerator, in the order of the enum; a new body kind needs a row here as
  // well as its number.
  static const Engine::Json::EnumNames<MiniBodyKind> names{
      {MiniBodyKind::Drone, "Drone"},     {MiniBodyKind::Rapid, "Rapid"},     {MiniBodyKind::Turret, "Turret"},
      {MiniBodyKind::Shot, "Shot"},       {MiniBodyKind::Swarm, "Swarm"},     {MiniBodyKind::Rusher, "Rusher"},
      {MiniBodyKind::Spitter, "Spitter"}, {MiniBodyKind::Armored, "Armored"}, {MiniBodyKind::Obstacle, "Obstacle"},
      {MiniBodyKind::Gate, "Gate"},       {MiniBodyKind::Rescue, "Rescue"},   {MiniBodyKind::Leaper, "Leaper"},
      {MiniBodyKind::Hazard, "Hazard"}};
  return names;
}

const Engine::Json::RecordFields<MiniInput>& JsonFields(Engine::Json::Tag<MiniInput>) {
  // X is in hundredths while MiniState::X is not: the default input of 5000 corresponds to the
  // state's starting X of 50.
  static const auto fields =
      Engine::Json::RecordFields<MiniInput>().Field("X", &MiniInput::X).Field("Skill", &MiniInput::Skill);
  return fields;
}

const Engine::Json::RecordFields<MiniBody>& JsonFields(Engine::Json::Tag<MiniBody>) {
  // Every member of MiniBody is listed. One left out would come back as its default after a round
  // trip, for instance a Radius of 3 whatever the body had before.
  static const auto fields = Engine::Json::RecordFields<MiniBody>()
                                 .Field("Id", &MiniBody::Id)
                                 .Field("Family", &MiniBody::Family)
                                 .Field("Chain", &MiniBody::Chain)
                                 .Field("Kills", &MiniBody::Kills)
                                 .Field("NextShot", &MiniBody::NextShot)
                                 .Field("Group", &MiniBody::Group)
                                 .Field("Kind", &MiniBody::Kind)
                                 .Field("X", &MiniBody::X)
                                 .Field("Y", &MiniBody::Y)
                                 .Field("Vx", &MiniBody::Vx)
                                 .Field("Vy", &MiniBody::Vy)
                                 .Field("Hp", &MiniBody::Hp)
                                 .Field("MaxHp", &MiniBody::MaxHp)
                                 .Field("Damage", &MiniBody::Damage)
                                 .Field("SplitY", &MiniBody::SplitY)
                                 .Field("Radius", &MiniBody::Radius)
                                 .Field("Reflected", &MiniBody::Reflected)
                                 .Field("Perfect", &MiniBody::Perfect)
                                 .Field("Split", &MiniBody::Split)
                                 .Field("Elite", &MiniBody::Elite)
                                 .Field("Born", &MiniBody::Born)
                                 .Field("Telegraph", &MiniBody::Telegraph);
  return fields;
}

const Engine::Json::RecordFields<MiniState>& JsonFields(Engine::Json::Tag<MiniState>) {
  // Resuming a run from its record gives the same play only if nothing is lost, so every data
  // member has an entry, down to Random and the tick counters for what comes next. A member added
  // to MiniState needs one too. Values that follow from others, such as Seconds() or
  // DisplayScoreQuarters(), are computed on demand and have none.
  static const auto fields = Engine::Json::RecordFields<MiniState>()
                                 .Field("Config", &MiniState::Config)
                                 .Field("Kind", &MiniState::Kind)
                                 .Field("Tick", &MiniState::Tick)
                                 .Field("NextId", &MiniState::NextId)
                                 .Field("Tier", &MiniState::Tier)
                                 .Field("Robots", &MiniState::Robots)
                                 .Field("Combo", &MiniState::Combo)
                                 .Field("LongestCombo", &MiniState::LongestCombo)
                                 .Field("Perfects", &MiniState::Perfects)
                                 .Field("HealStreak", &MiniState::HealStreak)
                                 .Field("Kills", &MiniState::Kills)
                                 .Field("Rescues", &MiniState::Rescues)
                                 .Field("Meter", &MiniState::Meter)
                                 .Field("SkillUntil", &MiniState::SkillUntil)
                                 .Field("Activations", &MiniState::Activations)
                                 .Field("PaidTokens", &MiniState::PaidTokens)
                                 .Field("NextSpawn", &MiniState::NextSpawn)
                                 .Field("NextShot", &MiniState::NextShot)
                                 .Field("NextGate", &MiniState::NextGate)
                                 .Field("NextObstacle", &MiniState::NextObstacle)
                                 .Field("NextRescue", &MiniState::NextRescue)
                                 .Field("Multipliers", &MiniState::Multipliers)
                                 .Field("LastMultiplier", &MiniState::LastMultiplier)
                                 .Field("Pattern", &MiniState::Pattern)
                                 .Field("PatternEvent", &MiniState::PatternEvent)
                                 .Field("PatternStart", &MiniState::PatternStart)
                                 .Field("NextPattern", &MiniState::NextPattern)
                                 .Field("DamageTaken", &MiniState::DamageTaken)
                                 .Field("ObstacleHits", &MiniState::ObstacleHits)
                                 .Field("RobotsAtSeal", &MiniState::RobotsAtSeal)
                                 .Field("RescuesAtSeal", &MiniState::RescuesAtSeal)
                                 .Field("LastShotTick", &MiniState::LastShotTick)
                                 .Field("LastShotTargetId", &MiniState::LastShotTargetId)
                                 .Field("LastShotFromX", &MiniState::LastShotFromX)
                                 .Field("LastShotX", &MiniState::LastShotX)
                                 .Field("LastShotY", &MiniState::LastShotY)
                                 .Field("Random", &MiniState::Random)
                                 .Field("X", &MiniState::X)
                                 .Field("Hp", &MiniState::Hp)
                                 .Field("DamageBuff", &MiniState::DamageBuff)
                                 .Field("FireBuff", &MiniState::FireBuff)
                                 .Field("FireBudget", &MiniState::FireBudget)
                                 .Field("ScoreQuarters", &MiniState::ScoreQuarters)
                                 .Field("End", &MiniState::End)
                                 .Field("Bodies", &MiniState::Bodies)
                                 .Field("MultiChains", &MiniState::MultiChains)
                                 .Field("ChainKills", &MiniState::ChainKills);
  return fields;
}

}  // namespace QuarnHalvane::Core
