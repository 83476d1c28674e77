#pragma once

#include <cstdint>
#include <vector>

#include "arsenal/arsenal_result.h"
#include "core/save/arsenal_save_data.h"

namespace QuarnHalvane::Arsenal {

// What dismantling a list of pieces would give, and the first reason it cannot.
struct DismantleQuote {
  // The pieces accepted before the walk stopped, in the order asked.
  std::vector<Core::EquipmentItem> Items;
  double TotalXp = 0;
  int32_t OrangeCount = 0;
  ArsenalResult Verdict = ArsenalResult::Success;

  // An Orange piece is only dismantled once the player confirmed it.
  bool NeedsConfirmation() const { return OrangeCount > 0; }
};

}  // namespace QuarnHalvane::Arsenal
