#pragma once

#include <array>
#include <string_view>

#include "engine/core/component.h"

namespace QuarnHalvane::Core {

// Marks a scene object placed like a building whose tap opens a service sheet rather than a
// building's own screen. Carries no state: the object's building id says which site it is.
class ColonyServiceSite : public Engine::Component {
 public:
  static constexpr std::array<std::string_view, 5> Ids{"CaptainHall", "Arena", "Warehouse", "Shelter",
                                                       "LogisticsCenter"};

  // Exact, case-sensitive.
  static bool Contains(std::string_view id);
  // The site's display title; an id that is not a service site comes back unchanged.
  static std::string_view Title(std::string_view id, bool english);
};

}  // namespace QuarnHalvane::Core
