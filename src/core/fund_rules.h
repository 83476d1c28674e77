#pragma once

#include <array>
#include <string_view>

namespace QuarnHalvane::Core {

// Which units the alliance's funds count as military. The production a server runs for the
// colony is paid from these rules, so they sit where the server client can read them.
struct FundRules {
  static constexpr std::array<std::string_view, 4> MilitaryUnits = {"Unit_Raider", "Unit_Guardian", "Unit_Warship",
                                                                    "Unit_Robot"};

  static constexpr bool Military(std::string_view unitId) {
    for (std::string_view unit : MilitaryUnits)
      if (unit == unitId) return true;
    return false;
  }
};

}  // namespace QuarnHalvane::Core
