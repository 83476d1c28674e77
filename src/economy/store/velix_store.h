#pragma once

#include <array>
#include <string_view>

namespace QuarnHalvane::Economy {

// The premium-currency shop. So far only what others read of it.
struct VelixStore {
  // The resources a resource choice pack offers, in display order; the alliance fund accepts the
  // same four.
  static constexpr std::array<std::string_view, 4> Resources = {"Metal", "Ionex", "Water", "EnergyCrystal"};
};

}  // namespace QuarnHalvane::Economy
