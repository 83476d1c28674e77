#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace QuarnHalvane::Economy {

class BuildingInstance;

// What the Command Centre's next level asks of the other buildings: from level 5 to 30 the
// void barrier one level below the target, and at every fifth level one more building.
class CommandCenterRequirements {
 public:
  struct Requirement {
    std::string_view buildingId;
    int32_t level = 0;
    friend bool operator==(const Requirement&, const Requirement&) = default;
  };

  // The barrier pair first, then the milestone pair; empty below 5 and above 30.
  static std::vector<Requirement> For(int32_t targetLevel);
  // The highest level among the buildings of that kind, 0 when there is none.
  static int32_t Current(std::span<const BuildingInstance* const> buildings, std::string_view buildingId);
  static bool Met(std::span<const BuildingInstance* const> buildings, int32_t targetLevel);
};

}  // namespace QuarnHalvane::Economy
