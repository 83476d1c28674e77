/*
 * Gives each screen state a fixed number; precedence comes from State's checks, not these values.
 */
#pragma once

#include <cstdint>

namespace QuarnHalvane::Committee {

enum class CommitteeScreenState207 : int32_t {
  Locked = 0,
  Local = 1,
  Disconnected = 2,
  Loading = 3,
  Waiting = 4,
  Failed = 5,
  Unavailable = 6,
  Ready = 7,
};

}  // namespace QuarnHalvane::Committee
