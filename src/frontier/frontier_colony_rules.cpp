/*
 * Two centred squares overlap when, on both axes, their centres lie closer than half their summed
 * sides.
 */
#include "frontier/frontier_colony_rules.h"

#include <cmath>

namespace QuarnHalvane::Frontier {

bool FrontierColonyRules::Overlaps(double colonyX, double colonyY, double x, double y, double otherReserve) {
  const double half = (otherReserve + Reserve) / 2;
  return std::abs(colonyX - x) < half && std::abs(colonyY - y) < half;
}

}  // namespace QuarnHalvane::Frontier
