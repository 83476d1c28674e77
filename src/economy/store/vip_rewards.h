#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "economy/items/speedup_kind.h"
#include "economy/items/speedup_planner.h"

namespace QuarnHalvane::Economy {

class IVipSession;

// The VIP rewards: the daily speed-up items, the daily activity points and the twelve level
// packs, each granted once and in level order. Every operation returns true when granted and
// refuses with nothing changed, also when what it grants has no receiver in the session yet.
//
// The second builder that VIP may grant has no rule of its own, so nothing here grants it.
class VipRewards {
 public:
  // Quest points of a day that earn the activity reward.
  static constexpr int32_t ActivityQuestPoints = 50;
  // The minutes of the daily reward's General items and of the packs' items.
  static constexpr int32_t DailyMinutes = 5;
  static constexpr int32_t PackMinutes = 60;
  static constexpr int64_t PackTacticalReports = 10'000;

  static bool Daily(IVipSession& session);
  static bool Activity(IVipSession& session);
  // The level pack; `choice` is a resource ("Metal" or "Ionex") at levels 1 and 2 and a captain
  // of the offered chest group at levels 4 and 5, ignored at the other levels.
  static bool Buy(IVipSession& session, int32_t level, std::string_view choice);

  // The quest journal's speed-up stock of the kind; null without a journal.
  static SpeedupStock* Stock(IVipSession& session, SpeedupKind kind);
  static bool Claimed(IVipSession& session, int32_t level);
  // The highest level below the given one (at most 12) whose pack is not claimed yet, or 0.
  static int32_t PreviousUnclaimed(IVipSession& session, int32_t level);

  // A pack's contents by level (1..12); nothing outside.
  // Shards of the pack's shard captain.
  static int32_t Shards(int32_t level);
  // The captain the pack acquires; empty for none.
  static std::string_view Captain(int32_t level);
  // The captain whose shards the pack gives.
  static std::string_view SealCaptain(int32_t level);
  // 60-minute speed-up items of Kind(level).
  static int32_t SpeedupHours(int32_t level);
  static SpeedupKind Kind(int32_t level);
  // The resource amount of the pack's resource choice (levels 1 and 2), else 0.
  static int64_t ResourceAmount(int32_t level);
  // The chest group whose captain the pack offers (levels 4 and 5: 1 and 2), else -1.
  static int32_t ChoiceGroup(int32_t level);
};

}  // namespace QuarnHalvane::Economy
