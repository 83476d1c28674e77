#pragma once

#include <cstdint>
#include <string_view>

namespace QuarnHalvane::Core {

// Which VIP level packs give a captain. The one table the VIP packs and the captain acquisition
// rules both read, so that a pack can never grant a captain the acquisition rules refuse.
struct VipPackageCatalogue {
  // The captain the pack of the level acquires; empty for a pack that acquires none.
  static std::string_view Captain(int32_t level);
  // The lowest pack level that acquires the captain; 0 for a captain no pack gives.
  static int32_t RequiredVip(std::string_view captainId);
};

}  // namespace QuarnHalvane::Core
