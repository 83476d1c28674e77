#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "captains/captain_category.h"

namespace QuarnHalvane::Core {
struct CaptainSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Captains {

// What an XP bottle preview gives: the level reached, the personal bottle XP left over and the XP
// spent; on a refusal `error` is set and the outputs stay as they were passed in.
struct BottleXpPreview {
  bool ok = false;
  int32_t level = 0;
  int64_t remaining = 0;
  int64_t spent = 0;
  std::string error;
};

// The catalogue and the growth formulas of captains: pure functions.
struct CaptainGrowth {
  static constexpr int32_t Version = 1;
  static constexpr int64_t BottleXp208 = 1000;
  static constexpr int32_t StepsPerRank = 5;
  static constexpr const char* UnknownCategoryMessage = "Kaptan kategorisi katalogda bulunamadı: ";
  static constexpr const char* InvalidTargetMessage = "Geçersiz hedef seviye veya CC tavanı.";

  // The eleven catalogue captains; legacy ids of old saves are not among them.
  static bool IsKnown(std::string_view captainId);
  // Throws Engine::ArgumentError for an id outside the catalogue: callers that accept legacy
  // ids test IsKnown first.
  static CaptainCategory Category(std::string_view captainId);

  static int32_t Base(CaptainCategory category);
  static double XpMultiplier(CaptainCategory category);
  // The category's universal shard item; none for Celestial and for ids outside the catalogue.
  static std::optional<std::string> Universal(std::string_view captainId);

  static int32_t LevelCap(int32_t commandCentreLevel);
  static int32_t CatchUpGap(int32_t commandCentreLevel);
  // XP from `level` to the next, for levels 1 to 299; 0 for any other level.
  static int64_t NextXp(CaptainCategory category, int32_t level);
  // The XP to raise a captain from `from` to `target`; levels far below the colony's highest
  // captain cost 70 %. Throws Engine::ArgumentError with InvalidTargetMessage for a target
  // that is not above `from` or beyond the Command Centre's cap, and std::overflow_error.
  static int64_t UpgradeXp(std::string_view captainId, int32_t from, int32_t target, int32_t commandCentreLevel,
                           int32_t highestOwnedLevel);
  static int64_t TotalXp(CaptainCategory category, int32_t target);
  static int64_t DailyXpTarget(int32_t commandCentreLevel);
  static int32_t RankStepCost(int32_t rank);
  static int32_t StarCost(int32_t rank);

  static double LevelMultiplier(int32_t level);
  static double StarMultiplier(int32_t rank);
  static double CoreStat(CaptainCategory category, int32_t level, int32_t rank);
  // 0 for an id outside the catalogue, so a legacy captain adds nothing to its fleet.
  static double FleetShare(std::string_view captainId, int32_t level, int32_t rank);
  static int64_t SharedXpCost208(const Core::CaptainSaveData& captain, int64_t cost);

  // What `bottleCount` XP bottles would do for the captain; the server applies the same rule.
  static BottleXpPreview TryBottleXp(std::string_view captainId, int32_t from, int64_t carriedBottleXp,
                                     int32_t bottleCount, int32_t commandCentreLevel, int32_t highestOwnedLevel);
};

}  // namespace QuarnHalvane::Captains
