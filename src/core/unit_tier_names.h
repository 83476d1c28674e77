#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QuarnHalvane::Core {

// The unit names built into the game, in Turkish and English: a base name per unit and, for
// units with tiers, an adjective per tier ("Resilient Guardian · T3").
class UnitTierNames {
 public:
  // True for the units whose names carry a tier (every unit of the table except the ark).
  static bool HasTiers(std::string_view unitId);
  // The unit's name without a tier; an id outside the table is returned as it is, and an
  // empty id reads "—".
  static std::string BaseName(std::string_view unitId, bool english);
  // The tier's adjective and the base name for tiers 1 to 10, else the base name.
  static std::string Name(std::string_view unitId, int32_t tier, bool english);
  // Name followed by " · T" and the tier when the name carries a tier.
  static std::string Label(std::string_view unitId, int32_t tier, bool english);
};

}  // namespace QuarnHalvane::Core
