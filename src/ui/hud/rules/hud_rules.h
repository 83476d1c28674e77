#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/save/fleet_save_data.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}

namespace QuarnHalvane::UI {

// The small rules that screens of several families show alike, so that a rank, a march slot or
// a ship reads the same on every screen.
class HudRules {
 public:
  // Roman numerals of the ranks, "I" to "V"; a rank below reads "I", one above "V".
  static std::string RankName(int32_t rank);
  // The label of a march slot's state; a state outside the table reads as awaiting storage.
  static std::string FleetStateLabel(Core::FleetSlotState state, bool english);
  // The ship art class of a unit: the art's own class when it knows the unit, else the robot's
  // for a robot of the game data, else the raider's.
  static int ShipClassIndex(std::string_view unitId, const Core::GameDatabase* database);
};

}  // namespace QuarnHalvane::UI
