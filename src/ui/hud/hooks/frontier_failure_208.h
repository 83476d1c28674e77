#pragma once

#include <cstdint>

namespace QuarnHalvane::UI {

// How a failed shared-world request is recorded for the frontier screen.
enum class FrontierFailure208 : int32_t {
  Notice = 0,
  Rejected = 1,
  Connection = 2,
  Unconfirmed = 3,
};

}  // namespace QuarnHalvane::UI
