#pragma once

#include <cstdint>
#include <string>

namespace QuarnHalvane::Fleets {

// One line of a composition request: so many hulls of a unit and tier. A value, copied.
struct FleetUnitRequest {
  std::string UnitId;
  int32_t Tier = 1;
  int32_t Count = 0;
};

}  // namespace QuarnHalvane::Fleets
