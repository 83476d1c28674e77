/*
 * Turns a run state into compact JSON text and back, and refuses states whose numbers the rules
 * could not play on with. Read parses the text, puts the chain set in order and passes the result
 * to Check; Copy is Write followed by Read, so it applies the same limits. Check walks tables of
 * member pointers for the plain ranges and handles the special ones by hand. A failure is reported
 * as a sentence naming the member, and an empty string means the state is accepted.
 */
#include "live/minigames/mini_state_json.h"

#include <algorithm>
#include <cstdint>

#include "engine/crypto/sha256.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Live {
namespace {

// One range check for an int32 member. The upper bound is MaxCount for each of them, so only the
// lower one is stored: 0, or -1 where that value means none yet. A new counter of the state needs
// a row here or its range goes unchecked.
struct CountField {
  const char* name;
  std::int32_t MiniState::*member;
  std::int32_t minimum;
};

// Every int32 of the state but Tier, Robots and Meter, which have ranges of their own.
constexpr CountField kCounts[] = {
    {"Tick", &MiniState::Tick, 0},
    {"NextId", &MiniState::NextId, 0},
    {"Combo", &MiniState::Combo, 0},
    {"LongestCombo", &MiniState::LongestCombo, 0},
    {"Perfects", &MiniState::Perfects, 0},
    {"HealStreak", &MiniState::HealStreak, 0},
    {"Kills", &MiniState::Kills, 0},
    {"Rescues", &MiniState::Rescues, 0},
    {"SkillUntil", &MiniState::SkillUntil, 0},
    {"Activations", &MiniState::Activations, 0},
    {"PaidTokens", &MiniState::PaidTokens, 0},
    {"NextSpawn", &MiniState::NextSpawn, 0},
    {"NextShot", &MiniState::NextShot, 0},
    {"NextGate", &MiniState::NextGate, 0},
    {"NextObstacle", &MiniState::NextObstacle, 0},
    {"NextRescue", &MiniState::NextRescue, 0},
    {"Multipliers", &MiniState::Multipliers, 0},
    {"LastMultiplier", &MiniState::LastMultiplier, 0},
    {"Pattern", &MiniState::Pattern, -1},
    {"PatternEvent", &MiniState::PatternEvent, 0},
    {"PatternStart", &MiniState::PatternStart, 0},
    {"NextPattern", &MiniState::NextPattern, 0},
    {"DamageTaken", &MiniState::DamageTaken, 0},
    {"ObstacleHits", &MiniState::ObstacleHits, 0},
    {"RobotsAtSeal", &MiniState::RobotsAtSeal, 0},
    {"RescuesAtSeal", &MiniState::RescuesAtSeal, 0},
    {"LastShotTick", &MiniState::LastShotTick, -1},
    {"LastShotTargetId", &MiniState::LastShotTargetId, 0},
};

// Counters of a body all start at 0, so no minimum is stored.
struct BodyCountField {
  const char* name;
  std::int32_t MiniBody::*member;
};

constexpr BodyCountField kBodyCounts[] = {
    {"Id", &MiniBody::Id},       {"Family", &MiniBody::Family},       {"Chain", &MiniBody::Chain},
    {"Kills", &MiniBody::Kills}, {"NextShot", &MiniBody::NextShot},   {"Group", &MiniBody::Group},
    {"Born", &MiniBody::Born},   {"Telegraph", &MiniBody::Telegraph},
};

// Decimals held to MaxMagnitude on either side of zero. FireBudget and the two buffs are absent
// because Check gives them other limits.
struct DecimalField {
  const char* name;
  Engine::Decimal MiniState::*member;
};

constexpr DecimalField kDecimals[] = {
    {"LastShotFromX", &MiniState::LastShotFromX},
    {"LastShotX", &MiniState::LastShotX},
    {"LastShotY", &MiniState::LastShotY},
    {"X", &MiniState::X},
    {"Hp", &MiniState::Hp},
};

struct BodyDecimalField {
  const char* name;
  Engine::Decimal MiniBody::*member;
};

constexpr BodyDecimalField kBodyDecimals[] = {
    {"X", &MiniBody::X},           {"Y", &MiniBody::Y},           {"Vx", &MiniBody::Vx},
    {"Vy", &MiniBody::Vy},         {"Hp", &MiniBody::Hp},         {"MaxHp", &MiniBody::MaxHp},
    {"Damage", &MiniBody::Damage}, {"SplitY", &MiniBody::SplitY}, {"Radius", &MiniBody::Radius},
};

// Takes 64-bit numbers because the limit of ScoreQuarters, 1000000000000, does not fit 32 bits.
std::string OutOfRange(const std::string& name, std::int64_t value, std::int64_t minimum, std::int64_t maximum) {
  return name + " " + std::to_string(value) + " is outside " + std::to_string(minimum) + ".." + std::to_string(maximum);
}

// The limit itself is still allowed, on both sides of zero.
bool Within(const Engine::Decimal& value, std::int64_t limit) { return value.Abs() <= Engine::Decimal(limit); }

std::string DecimalOutOfRange(const std::string& name, const Engine::Decimal& value, std::int64_t limit) {
  return name + " " + value.ToString() + " is beyond ±" + std::to_string(limit);
}

// Returns the first fault found, or an empty string. The caller passes the path up to and
// including the dot, such as "Bodies[0].", and the member's name is added to it.
std::string CheckBody(const MiniBody& body, const std::string& where) {
  for (const BodyCountField& field : kBodyCounts) {
    const std::int32_t value = body.*field.member;
    if (value < 0 || value > MiniStateJson::MaxCount) {
      return OutOfRange(where + field.name, value, 0, MiniStateJson::MaxCount);
    }
  }
  const auto kind = static_cast<std::int32_t>(body.Kind);
  // Relies on the kinds being numbered from 0 with Hazard as the last. A kind added after Hazard
  // would be refused until this bound moves.
  if (kind < 0 || kind > static_cast<std::int32_t>(MiniBodyKind::Hazard))
    return where + "Kind " + std::to_string(kind) + " is not a body kind";
  for (const BodyDecimalField& field : kBodyDecimals) {
    const Engine::Decimal& value = body.*field.member;
    if (!Within(value, MiniStateJson::MaxMagnitude))
      return DecimalOutOfRange(where + field.name, value, MiniStateJson::MaxMagnitude);
  }
  // Contact divides by it: the smallest an obstacle has in play is 7.5.
  if (body.Kind == MiniBodyKind::Obstacle && body.MaxHp < Engine::Decimal(1)) {
    return where + "MaxHp " + body.MaxHp.ToString() + " of an obstacle is below 1";
  }
  return {};
}

}  // namespace

std::string MiniStateJson::Write(const MiniState& state) {
  // Digest and Copy both work on this text, so a change of profile changes every digest.
  return Engine::Json::ToJsonText(state, Engine::Json::Profile::Server);
}

std::string MiniStateJson::Digest(const MiniState& state) { return Engine::Sha256::HexUpper(Write(state)); }

// The result's ok stays false until the last step, and each early return leaves a reason in error.
MiniStateReadResult MiniStateJson::Read(std::string_view text) {
  MiniStateReadResult result;
  // The state is filled in place, so after a refusal it may hold part of the text's values. Use
  // State only when ok is true.
  const Engine::Json::RecordReadResult read = Engine::Json::FromJsonText(text, result.State);
  if (!read.ok) {
    result.error = read.error;
    return result;
  }
  // A member that did not fit leaves the parse itself successful and is listed as an issue.
  // Passing over it would let the state play with a value the text never gave.
  if (!read.Issues.empty()) {
    const Engine::Json::ReadIssue& issue = read.Issues.front();
    result.error = issue.Path.empty() ? issue.Message : issue.Path + ": " + issue.Message;
    return result;
  }
  // A set on the wire may come unordered or repeated; the rules rely on neither.
  std::vector<std::int32_t>& chains = result.State.MultiChains;
  // Sorting has to come first, because unique drops only equal neighbours: 5,1,5,3 becomes 1,3,5,5
  // and then 1,3,5.
  std::sort(chains.begin(), chains.end());
  chains.erase(std::unique(chains.begin(), chains.end()), chains.end());
  result.error = Check(result.State);
  result.ok = result.error.empty();
  return result;
}

// A state beyond the limits is refused here too, so callers must look at ok before using the copy.
MiniStateReadResult MiniStateJson::Copy(const MiniState& state) { return Read(Write(state)); }

// The order of the checks decides which reason is reported when several members are wrong.
std::string MiniStateJson::Check(const MiniState& s) {
  for (const CountField& field : kCounts) {
    const std::int32_t value = s.*field.member;
    if (value < field.minimum || value > MaxCount) return OutOfRange(field.name, value, field.minimum, MaxCount);
  }
  if (s.Tier < 1 || s.Tier > 10) return OutOfRange("Tier", s.Tier, 1, 10);
  if (s.Meter < 0 || s.Meter > 100) return OutOfRange("Meter", s.Meter, 0, 100);
  if (s.Robots < 0 || s.Robots > MaxRobots) return OutOfRange("Robots", s.Robots, 0, MaxRobots);
  // Widened before multiplying, since MaxCount * 1000 would overflow an int32.
  if (s.ScoreQuarters < 0 || s.ScoreQuarters > std::int64_t{MaxCount} * 1000) {
    return OutOfRange("ScoreQuarters", s.ScoreQuarters, 0, std::int64_t{MaxCount} * 1000);
  }
  // An enumeration read from a number can hold a value without a name, so the number behind it is
  // checked.
  const auto kind = static_cast<std::int32_t>(s.Kind);
  if (kind != 0 && kind != 1) return "Kind " + std::to_string(kind) + " is not a mini-game";
  const auto end = static_cast<std::int32_t>(s.End);
  if (end < 0 || end > static_cast<std::int32_t>(MiniEnd::WeekClosed))
    return "End " + std::to_string(end) + " is not an end";
  // Zero is refused as well as negatives. The pairs hold pointers, so the buffs are not copied.
  // The upper limit is MaxRobots, so changing that constant moves this limit too.
  for (const auto& [name, buff] : {std::pair{"DamageBuff", &s.DamageBuff}, std::pair{"FireBuff", &s.FireBuff}}) {
    if (*buff <= Engine::Decimal(0) || *buff > Engine::Decimal(MaxRobots)) {
      return std::string(name) + " " + buff->ToString() + " is not above 0 and at most 1000000";
    }
  }
  for (const DecimalField& field : kDecimals) {
    const Engine::Decimal& value = s.*field.member;
    if (!Within(value, MaxMagnitude)) return DecimalOutOfRange(field.name, value, MaxMagnitude);
  }
  if (!Within(s.FireBudget, MaxFireBudget)) return DecimalOutOfRange("FireBudget", s.FireBudget, MaxFireBudget);
  for (std::size_t i = 0; i < s.Bodies.size(); ++i) {
    std::string error = CheckBody(s.Bodies[i], "Bodies[" + std::to_string(i) + "].");
    if (!error.empty()) return error;
  }
  // Only the kill counts are limited; a chain's number may be anything, negatives included.
  for (const auto& [chain, kills] : s.ChainKills) {
    if (kills < 0 || kills > MaxCount)
      return OutOfRange("ChainKills[" + std::to_string(chain) + "]", kills, 0, MaxCount);
  }
  return {};
}

}  // namespace QuarnHalvane::Live
