#pragma once

#include <cstdint>

namespace QuarnHalvane::Core {

// Which kind of unit a definition, a modifier scope or a query is about.
enum class UnitFamily : int32_t {
  Any = 0,
  Ship = 1,
  Robot = 2,
};

}  // namespace QuarnHalvane::Core
