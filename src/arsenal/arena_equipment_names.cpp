/*
 * Looks names up in a constant table whose row index is the set number, so reordering the rows
 * would rename the sets.
 */
#include "arsenal/arena_equipment_names.h"

#include <array>

namespace QuarnHalvane::Arsenal {

namespace {

struct SetName {
  std::string_view tr;
  std::string_view en;
};

// Three sets keep their English name in Turkish.
constexpr std::array<SetName, ArenaEquipmentNames::SetCount> Names = {{
    {"Fırtına Öncüsü", "Storm Vanguard"},
    {"Demir Hisar", "Iron Fortress"},
    {"Hardened Chassis", "Hardened Chassis"},
    {"Av Mevsimi", "Hunting Season"},
    {"Predator Protocol", "Predator Protocol"},
    {"Last Bastion", "Last Bastion"},
}};

}  // namespace

std::string_view ArenaEquipmentNames::Set(int32_t set, bool english) {
  // Must come before the cast: -1 as a size_t would be a huge index.
  if (set < 0 || set >= SetCount) return {};
  const SetName& name = Names[static_cast<size_t>(set)];
  return english ? name.en : name.tr;
}

}  // namespace QuarnHalvane::Arsenal
