#pragma once

#include <cstdint>

namespace QuarnHalvane::Economy {

// How long a batch order of units takes and how large a batch a producer handles. A whole batch
// costs its size raised to a small exponent times a base, so large batches are much cheaper
// than their units one by one.
class ProductionTime {
 public:
  static constexpr int32_t CurveVersion208 = 1;
  static constexpr double Exponent = 0.35;
  static constexpr double ShipyardBaseSeconds = 1130.0;
  static constexpr double RobotFoundryBaseSeconds = 1401.0;
  static constexpr double CivilShipyardBaseSeconds = 1800.0;
  static constexpr double RepairRatio = 0.7;
  static constexpr int32_t ArkBatch = 1;

  // 0 for a count below 1; a capacity below 2 makes every unit its own batch.
  static double TotalSeconds(int32_t count, int32_t batchCapacity, double baseSeconds, double exponent);
  // Warships of the space shipyard: tiers 1 to 5 follow a steeper, cheaper curve. Throws
  // Engine::ArgumentOutOfRangeError naming "tier" for a tier outside 1..10.
  static double WarshipSeconds208(int32_t count, int32_t batchCapacity, int32_t tier);

  // 0 for a level below 1.
  static int32_t ShipyardBatch(int32_t level);
  static int32_t RobotFoundryBatch(int32_t level);
  static int32_t CivilShipyardBatch(int32_t level);
  // ceil(0.7 × batch); 0 for a batch below 1.
  static int32_t RepairBatch(int32_t productionBatch);
};

}  // namespace QuarnHalvane::Economy
