/*
 * Numbers the First Call screen's states from 0 to 10 on a fixed int32_t base.
 */
#pragma once

#include <cstdint>

namespace QuarnHalvane::Committee {

enum class FirstCallScreenState207 : int32_t {
  Disconnected = 0,
  Loading = 1,
  Waiting = 2,
  Failed = 3,
  Unverified = 4,
  Unsupported = 5,
  Disabled = 6,
  Prologue = 7,
  Legacy = 8,
  Active = 9,
  Closed = 10,
};

}  // namespace QuarnHalvane::Committee
