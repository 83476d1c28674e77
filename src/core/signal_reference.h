#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace QuarnHalvane::Core {

// The reference economy of one Command Centre level, from which signals are paid.
struct SignalReference {
  int32_t CommandCentre = 0;
  std::map<std::string, double> ProductionPerHour;
  // The "Metal" of ProductionPerHour, 0 without it.
  double GatherPerHour = 0;
  // 0 or less: the row yields no ore load.
  int32_t MinimumNode = 1;
};

}  // namespace QuarnHalvane::Core
