/*
 * Outcomes of an active roster change, with explicit int32_t values; zero is success.
 */
#pragma once

#include <cstdint>

namespace QuarnHalvane::Captains {

enum class ActiveRosterResult : int32_t {
  Success = 0,
  Unavailable = 1,
  UnknownCaptain = 2,
  Full = 3,
  Assigned = 4,
};

}  // namespace QuarnHalvane::Captains
