#pragma once

#include <cstdint>

namespace QuarnHalvane::Economy {

// The kind of job an opening-route allowance pays for. The number is part of the allowance key.
enum class PrologueWork : int32_t {
  // Construction and upgrades of buildings.
  Building = 0,
  // Adding and upgrading sub-units.
  SubUnit = 1,
};

}  // namespace QuarnHalvane::Economy
