#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace QuarnHalvane::Economy {

// Which building kinds this release offers, and why the retired ones are switched off.
class ColonyBuildingAvailability {
 public:
  static constexpr std::array<std::string_view, 5> Released{"RobotFoundry", "SpaceShipyard", "CivilianShipyard",
                                                            "OreProcessing", "DeepSpaceArray"};

  static bool IsReleased(std::string_view buildingId);
  // The construction screen's explanation for a kind disabled in this release, or none. The
  // texts exist in Turkish only and are shown in both languages.
  static std::optional<std::string_view> RetirementReason(std::string_view buildingId);
};

}  // namespace QuarnHalvane::Economy
