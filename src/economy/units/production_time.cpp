/*
 * Computes order durations and batch sizes as pure functions with no shared state. Warship times
 * pick a base and an exponent by tier and pass them to TotalSeconds, which charges whole batches
 * and the remainder separately.
 */
#include "economy/units/production_time.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Economy {

namespace {

// A batch size of level × perLevel, held to the 32-bit range.
int32_t Batch(int32_t level, int64_t perLevel) {
  if (level < 1) return 0;
  return static_cast<int32_t>(std::min<int64_t>(int64_t{level} * perLevel, std::numeric_limits<int32_t>::max()));
}

}  // namespace

double ProductionTime::TotalSeconds(int32_t count, int32_t batchCapacity, double baseSeconds, double exponent) {
  if (count < 1) return 0.0;
  const int32_t capacity = batchCapacity >= 2 ? batchCapacity : 1;
  // 450 units at 200 make 2 whole batches and a rest of 50.
  const int32_t full = count / capacity;
  const int32_t rest = count % capacity;
  double seconds = static_cast<double>(full) * std::pow(static_cast<double>(capacity), exponent) * baseSeconds;
  if (rest > 0) seconds += std::pow(static_cast<double>(rest), exponent) * baseSeconds;
  return seconds;
}

double ProductionTime::WarshipSeconds208(int32_t count, int32_t batchCapacity, int32_t tier) {
  if (tier < 1 || tier > 10) throw Engine::ArgumentOutOfRangeError("tier", "A warship tier must lie between 1 and 10.");
  if (tier >= 6) return TotalSeconds(count, batchCapacity, ShipyardBaseSeconds, Exponent);
  // Blends from tier 2 towards tier 6: tier 4 has m = 0.5, a base of sqrt(15 × 1130), about 130.2,
  // and an exponent of 0.5. At m = 1 both would equal the values used from tier 6 on, so the
  // curves meet.
  const double m = std::max(0.0, (tier - 2) * 0.25);
  const double base = std::pow(15.0, 1.0 - m) * std::pow(ShipyardBaseSeconds, m);
  return TotalSeconds(count, batchCapacity, base, 0.65 - 0.3 * m);
}

int32_t ProductionTime::ShipyardBatch(int32_t level) { return Batch(level, 200); }
int32_t ProductionTime::RobotFoundryBatch(int32_t level) { return Batch(level, 1000); }
int32_t ProductionTime::CivilShipyardBatch(int32_t level) { return Batch(level, 50); }

int32_t ProductionTime::RepairBatch(int32_t productionBatch) {
  // Adding 9 before dividing rounds up: 3 gives 30 / 10 = 3. The product needs 64 bits for large
  // batches.
  if (productionBatch < 1) return 0;
  // Integer form of ceil(0.7 × batch): exact where the double product is not.
  return static_cast<int32_t>((int64_t{productionBatch} * 7 + 9) / 10);
}

}  // namespace QuarnHalvane::Economy
