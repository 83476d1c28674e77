#pragma once

#include <cstdint>

namespace QuarnHalvane::Captains {

// A captain's class in the catalogue; the growth tables are indexed by it.
enum class CaptainCategory : int32_t {
  Rare = 0,
  Epic = 1,
  Legendary = 2,
  Celestial = 3,
};

}  // namespace QuarnHalvane::Captains
