/*
 * Looks up a captain's category in a fixed catalogue and derives shard items, XP prices and stats
 * from it. UpgradeXp adds up NextXp over the levels climbed, and TryBottleXp buys levels one by
 * one through UpgradeXp, so the preview and the upgrade share one price rule. No state is kept
 * between calls. XP sums and products go through CheckedMath, which throws std::overflow_error
 * instead of wrapping; TryBottleXp turns that into a refusal, while the other functions let it
 * reach the caller.
 */
#include "captains/captain_growth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "captains/checked_math.h"
#include "core/save/captain_roster_save_data.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Captains {
namespace {

using C = CaptainCategory;

// Ids match exactly, including case and spaces. The array size must equal the number of entries: a
// larger one would leave an entry with an empty id, and IsKnown would then accept the empty
// string.
constexpr std::array<std::pair<std::string_view, CaptainCategory>, 11> Catalogue = {{
    {"CAP_B01", C::Rare},
    {"CAP_B02", C::Rare},
    {"CAP_B03", C::Rare},
    {"CAP_B04", C::Rare},
    {"CAP_P01", C::Epic},
    {"CAP_P02", C::Epic},
    {"CAP_P03", C::Epic},
    {"CAP_P04", C::Legendary},
    {"CAP_P05", C::Legendary},
    {"CAP_O01", C::Celestial},
    {"CAP_O02", C::Celestial},
}};

// The enum's value is the position in the four-entry tables below. A negative value becomes a huge
// unsigned one, so the single comparison catches both ends.
std::size_t Index(CaptainCategory category) {
  const auto index = static_cast<std::size_t>(category);
  if (index > 3) throw Engine::ArgumentOutOfRangeError("category", "Unknown captain category.");
  return index;
}

constexpr const char* XpOverflowMessage = "Kaptan XP miktarı güvenle eklenemiyor.";

}  // namespace

bool CaptainGrowth::IsKnown(std::string_view captainId) {
  return std::any_of(Catalogue.begin(), Catalogue.end(), [&](const auto& entry) { return entry.first == captainId; });
}

CaptainCategory CaptainGrowth::Category(std::string_view captainId) {
  for (const auto& [id, category] : Catalogue)
    if (id == captainId) return category;
  throw Engine::ArgumentError("captainId", UnknownCategoryMessage + std::string(captainId),
                              Engine::ParamNameNote::None);
}

int32_t CaptainGrowth::Base(CaptainCategory category) {
  constexpr std::array<int32_t, 4> bases = {40, 50, 65, 80};
  return bases[Index(category)];
}

double CaptainGrowth::XpMultiplier(CaptainCategory category) {
  constexpr std::array<double, 4> multipliers = {1.0, 1.15, 1.35, 1.6};
  return multipliers[Index(category)];
}

std::optional<std::string> CaptainGrowth::Universal(std::string_view captainId) {
  // Testing the id first keeps Category from throwing on a legacy id.
  if (!IsKnown(captainId)) return std::nullopt;
  switch (Category(captainId)) {
    case C::Rare:
      return "SHARD_UNIVERSAL_RARE";
    case C::Epic:
      return "SHARD_UNIVERSAL_EPIC";
    case C::Legendary:
      return "SHARD_UNIVERSAL_LEGENDARY";
    case C::Celestial:
      break;
  }
  return std::nullopt;
}

// Each Command Centre level allows ten captain levels, up to 300 at level 30; a negative level
// gives 0.
int32_t CaptainGrowth::LevelCap(int32_t commandCentreLevel) { return std::clamp(commandCentreLevel, 0, 30) * 10; }

int32_t CaptainGrowth::CatchUpGap(int32_t commandCentreLevel) { return std::max(10, commandCentreLevel); }

int64_t CaptainGrowth::NextXp(CaptainCategory category, int32_t level) {
  // The multiplier is read before the level is tested, so an unknown category throws even for a
  // level that would return 0.
  const double multiplier = XpMultiplier(category);
  if (level < 1 || level > Core::CaptainSaveData::MaxLevel - 1) return 0;
  // The order of the operations is the rule's: the shipped table was checked against it.
  double value = std::pow(static_cast<double>(level), 1.6);
  value = value * 10.0;
  value = value * multiplier;
  // Adding 0.5 makes the floor below round to the nearest whole number, and the tiny addend lifts
  // a value that falls a hair short of one. Rare level 2: 2^1.6 is about 3.03, so 30.31 becomes
  // 30.81, floors to 30 and returns 300.
  value = value + 0.5;
  value = value + 0.0000000001;
  const double floored = std::floor(value);
  // The negated test also rejects NaN, which fails both comparisons. The upper bound keeps the
  // cast to int64_t in range.
  if (!(floored >= 0.0 && floored < 9.0e18)) throw std::overflow_error("Captain XP overflowed.");
  return CheckedMath::Multiply(static_cast<int64_t>(floored), 10);
}

int64_t CaptainGrowth::UpgradeXp(std::string_view captainId, int32_t from, int32_t target, int32_t commandCentreLevel,
                                 int32_t highestOwnedLevel) {
  const CaptainCategory category = Category(captainId);
  if (from < 1 || from >= target || target > LevelCap(commandCentreLevel))
    throw Engine::ArgumentError("target", InvalidTargetMessage, Engine::ParamNameNote::None);
  // Widened before subtracting so that extreme levels cannot overflow. The gap shrinks by one per
  // level climbed, so the discount can end partway through the span.
  int64_t gap = int64_t{highestOwnedLevel} - from;
  const int64_t catchUp = CatchUpGap(commandCentreLevel);
  int64_t sum = 0;
  for (int32_t level = from; level < target; ++level) {
    int64_t cost = NextXp(category, level);
    // Multiplying first keeps the 70 % in whole numbers, and nothing is cut off because NextXp
    // returns multiples of ten.
    if (gap >= catchUp) cost = CheckedMath::Multiply(cost, 7) / 10;
    sum = CheckedMath::Add(sum, cost);
    --gap;
  }
  return sum;
}

int64_t CaptainGrowth::TotalXp(CaptainCategory category, int32_t target) {
  const int32_t last = std::min(Core::CaptainSaveData::MaxLevel, target);
  int64_t sum = 0;
  // The price of leaving `target` is not included: a target of 3 adds the steps from levels 1 and
  // 2.
  for (int32_t level = 1; level < last; ++level) sum = CheckedMath::Add(sum, NextXp(category, level));
  return sum;
}

int64_t CaptainGrowth::DailyXpTarget(int32_t commandCentreLevel) {
  return CheckedMath::Multiply(7500, CheckedMath::Multiply(commandCentreLevel, commandCentreLevel));
}

int32_t CaptainGrowth::RankStepCost(int32_t rank) {
  switch (rank) {
    case 1:
      return 5;
    case 2:
      return 10;
    case 3:
      return 25;
    case 4:
      return 50;
    default:
      return 0;
  }
}

int32_t CaptainGrowth::StarCost(int32_t rank) { return StepsPerRank * RankStepCost(rank); }

double CaptainGrowth::LevelMultiplier(int32_t level) {
  // Level 50 gives 1.2, and the line keeps the same slope up to the maximum level.
  return 1.0 + (std::clamp(level, 1, Core::CaptainSaveData::MaxLevel) - 1) * 0.2 / 49.0;
}

double CaptainGrowth::StarMultiplier(int32_t rank) {
  return 1.0 + (std::clamp(rank, Core::CaptainSaveData::FirstRank, Core::CaptainSaveData::MaxRank) - 1) * 0.05;
}

double CaptainGrowth::CoreStat(CaptainCategory category, int32_t level, int32_t rank) {
  return Base(category) * LevelMultiplier(level) * StarMultiplier(rank);
}

double CaptainGrowth::FleetShare(std::string_view captainId, int32_t level, int32_t rank) {
  if (!IsKnown(captainId)) return 0.0;
  return CoreStat(Category(captainId), level, rank) / 4000.0;
}

int64_t CaptainGrowth::SharedXpCost208(const Core::CaptainSaveData& captain, int64_t cost) {
  // The captain's own bottle XP pays first and a negative balance counts as zero.
  return cost - std::min(cost, std::max<int64_t>(0, captain.BottleExperience208));
}

BottleXpPreview CaptainGrowth::TryBottleXp(std::string_view captainId, int32_t from, int64_t carriedBottleXp,
                                           int32_t bottleCount, int32_t commandCentreLevel, int32_t highestOwnedLevel) {
  BottleXpPreview preview;
  // Set before any check so that each refusal hands back the caller's values. The results are
  // written only after the loop, so an overflow midway leaves these in place.
  preview.level = from;
  preview.remaining = carriedBottleXp;
  if (bottleCount < 1 || carriedBottleXp < 0 || from < 1 || !IsKnown(captainId)) {
    preview.error = "Kaptan veya XP şişesi seçimi geçersiz.";
    return preview;
  }
  const int32_t cap = LevelCap(commandCentreLevel);
  // Together with the loop condition this keeps each target within the cap. UpgradeXp would
  // otherwise throw ArgumentError, which the catch below does not handle.
  if (from >= cap) {
    preview.error = "Kaptan seviye tavanında; şişe harcanmadı.";
    return preview;
  }
  try {
    const int64_t total = CheckedMath::Add(carriedBottleXp, CheckedMath::Multiply(bottleCount, BottleXp208));
    int32_t level = from;
    int64_t remaining = total;
    while (level < cap) {
      // Buying single steps measures the catch-up gap afresh at each level, which gives the same
      // prices as one long UpgradeXp call.
      const int64_t price =
          UpgradeXp(captainId, level, level + 1, commandCentreLevel, std::max(highestOwnedLevel, level));
      if (remaining < price) break;
      remaining -= price;
      ++level;
    }
    preview.ok = true;
    preview.level = level;
    preview.remaining = remaining;
    // Counts carried XP as well as the bottles' XP.
    preview.spent = total - remaining;
  } catch (const std::overflow_error&) {
    preview.error = XpOverflowMessage;
  }
  return preview;
}

}  // namespace QuarnHalvane::Captains
