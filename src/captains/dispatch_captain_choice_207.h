#pragma once

#include <cstdint>
#include <string>

#include "captains/captain_allocation.h"

namespace QuarnHalvane::Captains {

// One owned captain as the dispatch picker lists him for a march slot.
struct DispatchCaptainChoice207 {
  std::string Id;
  int32_t Level = 0;
  int32_t Rank = 0;
  // In the active roster.
  bool Active = false;
  // May lead this slot now: active, and free or already leading it.
  bool Available = false;
  // Where he serves now.
  CaptainOwnerKind Duty = CaptainOwnerKind::None;
};

}  // namespace QuarnHalvane::Captains
