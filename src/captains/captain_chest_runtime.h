#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace QuarnHalvane::Core {
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Captains {

// The captain chests' groups and the shards they give. So far only what the VIP level packs use.
struct CaptainChestRuntime {
  // The chests' captain groups, in order; the VIP packs of levels 4 and 5 offer the second and
  // the third.
  static std::span<const std::span<const std::string_view>> Groups();

  // Adds shards of the captain, appending an entry for a captain the roster has none of; nothing
  // for an amount below 1 or without a roster. Throws std::overflow_error, changing nothing, when
  // the count would pass the 32-bit range.
  static void AddShards(Core::CaptainRosterSaveData* roster, std::string_view captainId, int64_t amount);
};

}  // namespace QuarnHalvane::Captains
