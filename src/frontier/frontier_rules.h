#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/text/decimal.h"
#include "frontier/node_class.h"

namespace QuarnHalvane::Frontier {

// The frontier's shared constants and small formulas: resources and reserves, level bands per
// ring, colossal insignia, spawn pool sizes, the speed-up conversion, convoy fulfilment, the
// support payment, siege timing and the node classes' texts. The server runs the same
// formulas, so amounts are exact: integers for counts, Engine::Decimal for shares.
class FrontierRules {
 public:
  // The order indexes the reserve table; screens name a frontier resource by its index here.
  static constexpr std::array<std::string_view, 4> Resources = {"Metal", "Ionex", "Water", "EnergyCrystal"};
  // The level-1 reserve of each resource.
  static constexpr std::array<int64_t, 4> ReserveBases = {9'200, 12'900, 16'600, 3'000};
  // The multiplier of levels 1..10 in hundredths: 10^((L - 1) / 3) cut to two decimals.
  static constexpr std::array<int64_t, 10> ReserveHundredths = {100,   215,    464,    1'000,  2'154,
                                                                4'641, 10'000, 21'544, 46'415, 100'000};

  // Per ring (0 outer .. 3 core): the levels a resource field may have and their weights in
  // percent.
  static constexpr std::array<int32_t, 4> Ring0Levels = {1, 2, 3, 4};
  static constexpr std::array<int32_t, 4> Ring1Levels = {4, 5, 6, 7};
  static constexpr std::array<int32_t, 3> Ring2Levels = {7, 8, 9};
  static constexpr std::array<int32_t, 2> Ring3Levels = {9, 10};
  static constexpr std::array<int32_t, 4> Ring0Weights = {15, 25, 35, 25};
  static constexpr std::array<int32_t, 4> Ring1Weights = {20, 30, 30, 20};
  static constexpr std::array<int32_t, 3> Ring2Weights = {30, 40, 30};
  static constexpr std::array<int32_t, 2> Ring3Weights = {40, 60};
  static constexpr std::array<std::span<const int32_t>, 4> ResourceLevels = {Ring0Levels, Ring1Levels, Ring2Levels,
                                                                             Ring3Levels};
  static constexpr std::array<std::span<const int32_t>, 4> ResourceWeights = {Ring0Weights, Ring1Weights, Ring2Weights,
                                                                              Ring3Weights};
  // Per ring: the lowest and highest creature level, and colossal level.
  static constexpr std::array<std::array<int32_t, 2>, 4> CreatureRange = {{{1, 12}, {10, 21}, {19, 27}, {25, 30}}};
  static constexpr std::array<std::array<int32_t, 2>, 4> ColossalRange = {{{1, 4}, {4, 7}, {7, 9}, {9, 10}}};

  // The reserve of a field of level 1..10 of one of Resources; anything else is an argument
  // error.
  static int64_t Reserve(int32_t level, std::string_view resource);
  // The level a commander of this Command Centre level harvests at: ceiling(cc / 3) within
  // 1..10, never above the field's level.
  static int32_t PersonalHarvestLevel(int32_t cc, int32_t fieldLevel);
  // 2 x level + 8 for colossal levels 1..10; another level is an argument error.
  static int32_t Insignia(int32_t colossalLevel);
  // The insignia of the given colossal levels together, a quarter of it, rounded up.
  static int32_t HarvestPrice(std::span<const int32_t> eligibleLevels);
  // The pool targets of the spawn ecology; they saturate at the int32 range.
  static int32_t ResourcePool(int32_t openSectors, int32_t activePlayers);
  static int32_t CreaturePool(int32_t activePlayers);
  static int32_t ColossalPool(int32_t openRings, int32_t activeEligibleMembers);
  // Three quarters of the nominal minutes, floored; negative minutes are an argument error.
  static int64_t SpeedupConversion(int64_t nominalMinutes);
  // The share of a convoy's visit that is fulfilled: 0.65, rising by 0.0325 per consecutive
  // visit to 0.8125 from the sixth on.
  static Engine::Decimal ConvoyFulfillment(int32_t continuousVisit);
  // At most 30 % of the smaller of investment and replacement, at most 80 % of the investment
  // less the reclaimable debris and other compensation, never negative.
  static Engine::Decimal Support(const Engine::Decimal& investment, const Engine::Decimal& replacement,
                                 const Engine::Decimal& maxDebris, const Engine::Decimal& otherCompensation);
  // A captured stronghold's shield: 30 minutes, ending at the latest 30 minutes before the war
  // window closes, never before the capture. Sums saturate at the 64-bit range.
  static int64_t CaptureShieldEnd(int64_t capturedAt, int64_t windowEnd);
  // Inside the window with at least 45 minutes of it left.
  static bool CanBeginSiege(int64_t now, int64_t windowStart, int64_t windowEnd);
  // The class's title and effect line; a value outside the enumeration is an argument error.
  static std::string_view NodeTitle(NodeClass nodeClass, bool english);
  static std::string_view NodeEffect(NodeClass nodeClass, bool english);
};

}  // namespace QuarnHalvane::Frontier
