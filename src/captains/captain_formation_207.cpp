/*
 * Translates screen columns to formation slots and places captain ids into slots. Only the
 * five-column combat view reorders its columns; otherwise a column shows the slot of the same
 * number.
 */
#include "captains/captain_formation_207.h"

#include <algorithm>
#include <array>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Captains {

int CaptainFormation207::SlotAtColumn(int column, int count, bool combat) {
  if (count < 1 || column < 0 || column >= count)
    throw Engine::ArgumentOutOfRangeError("column", "The column is outside the formation.");
  // The combat line puts the front pair between the back three.
  constexpr std::array<int, RosterColumns> combatSlots = {2, 0, 3, 1, 4};
  // In the combat view columns 1 and 3 show slots 0 and 1, the pair IsFront accepts.
  return count == RosterColumns && combat ? combatSlots[static_cast<std::size_t>(column)] : column;
}

bool CaptainFormation207::IsFront(int slot, int count, bool combat) {
  return combat && count == RosterColumns && (slot == 0 || slot == 1);
}

bool CaptainFormation207::TryAssign(std::vector<std::string>* slots, std::string_view captainId, int slot,
                                    const std::function<bool(std::string_view)>& owns) {
  if (!slots || slot < 0 || static_cast<std::size_t>(slot) >= slots->size() || captainId.empty()) return false;
  // An empty `owns` function refuses every captain.
  if (!owns || !owns(captainId)) return false;
  std::vector<std::string>& list = *slots;
  const auto target = static_cast<std::size_t>(slot);
  const auto current = std::find(list.begin(), list.end(), captainId);
  // The occupant must move to the captain's old slot before the target is overwritten, or its id
  // would be lost.
  if (current != list.end() && static_cast<std::size_t>(current - list.begin()) != target) *current = list[target];
  list[target] = std::string(captainId);
  return true;
}

}  // namespace QuarnHalvane::Captains
