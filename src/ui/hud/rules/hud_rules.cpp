/*
 * Maps ranks, march slot states and unit ids to what screens display. The functions are stateless
 * lookups that turn out-of-range input into a usable result instead of failing.
 */
#include "ui/hud/rules/hud_rules.h"

#include <algorithm>

#include "core/game_database.h"
#include "core/unit_definition.h"
#include "ui/kit/shipyard_ship_art.h"

namespace QuarnHalvane::UI {

namespace {
// Returned for a robot whose id the ship art does not know.
constexpr int RobotClass = 4;
}  // namespace

std::string HudRules::RankName(int32_t rank) {
  static constexpr const char* Numerals[] = {"I", "II", "III", "IV", "V"};
  // A damaged rank reads as the nearest real one.
  return Numerals[std::clamp(rank, 1, 5) - 1];
}

std::string HudRules::FleetStateLabel(Core::FleetSlotState state, bool english) {
  struct Label {
    const char* tr;
    const char* en;
  };
  // Order follows the numeric values of FleetSlotState.
  static constexpr Label Labels[] = {{"Boş", "Empty"},
                                     {"Hazır", "Ready"},
                                     {"Yolda", "Outbound"},
                                     {"Hedefte", "At target"},
                                     {"Dönüyor", "Returning"},
                                     {"Depo bekliyor", "Awaiting storage"},
                                     {"Dünya görevinde", "World mission"}};
  const auto index = static_cast<int32_t>(state);
  // The index is signed, so both ends need a check: -1 and 7 both read entry 5.
  const Label& label = index >= 0 && index < 7 ? Labels[index] : Labels[5];
  return english ? label.en : label.tr;
}

int HudRules::ShipClassIndex(std::string_view unitId, const Core::GameDatabase* database) {
  // The art is asked first, so its class wins even for a unit the database calls a robot.
  if (const int known = ShipyardShipArt::ClassForUnit(unitId); known >= 0) return known;
  const Core::UnitDefinition* unit = database ? database->GetUnit(unitId) : nullptr;
  return unit && unit->IsRobot() ? RobotClass : 0;
}

}  // namespace QuarnHalvane::UI
