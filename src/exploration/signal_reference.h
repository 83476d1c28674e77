#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace QuarnHalvane::Exploration {

// The reference economy of one Command Centre level, from which signals are paid.
struct SignalReference {
  int32_t CommandCentre = 0;
  std::map<std::string, double> ProductionPerHour;
  double GatherPerHour = 0;
  int32_t MinimumNode = 1;
};

}  // namespace QuarnHalvane::Exploration
