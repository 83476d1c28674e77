#pragma once

#include <cstdint>
#include <span>

namespace QuarnHalvane::Core {
class BetaRecruitmentRules;
struct PlayerProgressionData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class IVipSession;
class ModifierService;

// The VIP ladder: thresholds and levels, the bonus tables by level, the migration of points
// saved under an older ladder, the "vip:ladder" bonuses, the daily login claim and the purchase
// of the next level. The local operations refuse by returning false, with nothing changed.
class VipProgression {
 public:
  static constexpr int32_t MaxLevel = 12;
  // The current ladder's version.
  static constexpr int32_t Version = 5;
  static constexpr const char* ModifierSource = "vip:ladder";
  // Points of a login claim and of an activity reward.
  static constexpr int64_t DailyPoints = 10;

  // Points needed for the level (held to 0..12) on the current ladder.
  static int64_t Threshold(int32_t level);
  // The highest level whose threshold the points reach.
  static int32_t Level(int64_t points);
  // The player's points: the stored points (0 when negative), never below the stored level's
  // threshold and never above the top of the ladder.
  static int64_t Points(const Core::PlayerProgressionData& progression);
  // Adds points from the player's points, up to the top of the ladder; the level follows them and
  // never drops below the stored one held to 0..12.
  static void AddPoints(Core::PlayerProgressionData& progression, int64_t added);
  // The thresholds of a ladder (4, 3, 2; any lower version the oldest).
  static std::span<const int64_t, 13> Ladder(int32_t version);

  // The bonus table, in percent. Resources and Gathering hold the level to 0..12; the rest are
  // step rules, so levels below 0 read as 0 and above 12 as 12.
  static int32_t Attack(int32_t level);
  static int32_t Reduction(int32_t level);
  static int32_t Health(int32_t level);
  static int32_t Resources(int32_t level);
  static int32_t Gathering(int32_t level);
  static int32_t Construction(int32_t level);
  static int32_t Research(int32_t level);
  // Unit training speed; equals VipTrainingRules::Percent.
  static int32_t Training(int32_t level);
  static int32_t Craft(int32_t level);
  // Equals VipGatheringRules::Cargo.
  static int32_t Cargo(int32_t level);
  static int32_t Repair(int32_t level);

  // Converts points saved under a ladder older than version 5 to the current one; nothing for a
  // missing progression or a current or later version.
  static void Migrate(Core::PlayerProgressionData* progression);
  // Replaces the "vip:ladder" entries by the 13 of the progression's level (also at 0 %).
  static void Publish(const Core::PlayerProgressionData* progression, ModifierService& modifiers);

  // The daily login claim; true when granted.
  static bool ClaimLogin(IVipSession& session);
  // Velix needed for the next level; 0 without rules or at the top.
  static int64_t NextCost(const Core::PlayerProgressionData& progression, const Core::BetaRecruitmentRules* rules);
  // Buys the next level; true when done.
  static bool Upgrade(IVipSession& session, int32_t expectedLevel, const Core::BetaRecruitmentRules* rules);

  // The UTC day number of a time.
  static int64_t Day(int64_t now);
  // Publishes the progression's level into the session's modifiers, when both exist.
  static void Republish(IVipSession& session);
};

}  // namespace QuarnHalvane::Economy
