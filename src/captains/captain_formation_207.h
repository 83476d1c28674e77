#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace QuarnHalvane::Captains {

// The five-slot captain formation of the squad screens: a list of captain ids by slot.
struct CaptainFormation207 {
  static constexpr int RosterColumns = 5;

  // The slot a column shows. Throws Engine::ArgumentOutOfRangeError naming "column" when count
  // is below 1 or the column is outside 0..count-1.
  static int SlotAtColumn(int column, int count, bool combat);
  // Slots 0 and 1 of a five-slot combat formation are the front line.
  static bool IsFront(int slot, int count, bool combat);
  // Puts the captain into `slot`; from another slot it swaps with the target's occupant. False,
  // changing nothing, for a missing list, a slot outside it, an empty id or a captain `owns`
  // rejects.
  static bool TryAssign(std::vector<std::string>* slots, std::string_view captainId, int slot,
                        const std::function<bool(std::string_view)>& owns);
};

}  // namespace QuarnHalvane::Captains
