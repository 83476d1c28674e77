/*
 * Turns a slot into its name; a value outside the five, such as one cast from an integer, matches
 * no case and gives "Unknown".
 */
#include "combat/squad_slot.h"

namespace QuarnHalvane::Combat::Squads {

const char* SquadSlotName(SquadSlot slot) {
  switch (slot) {
    case SquadSlot::FrontLeft:
      return "FrontLeft";
    case SquadSlot::FrontRight:
      return "FrontRight";
    case SquadSlot::BackLeft:
      return "BackLeft";
    case SquadSlot::BackCenter:
      return "BackCenter";
    case SquadSlot::BackRight:
      return "BackRight";
  }
  return "Unknown";
}

}  // namespace QuarnHalvane::Combat::Squads
