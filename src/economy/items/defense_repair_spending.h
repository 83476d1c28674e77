#pragma once

#include <cstdint>
#include <vector>

#include "core/resource_amount.h"

namespace QuarnHalvane::Economy {

// What the spending of colony commands needs of the defence repair: the price of repairing a
// target and starting it. The repair service implements it; without one, a repair costs nothing
// that crates could cover and starts nothing.
class IDefenseRepairSpending {
 public:
  virtual ~IDefenseRepairSpending() = default;

  // The repair's cost; empty when the service refuses the repair.
  virtual std::vector<Core::ResourceAmount> Quote(int32_t target, int32_t tower) const = 0;
  // True when the service reports success.
  virtual bool TryStart(int32_t target, int32_t tower) = 0;
};

}  // namespace QuarnHalvane::Economy
