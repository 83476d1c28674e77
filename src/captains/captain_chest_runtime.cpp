#include "captains/captain_chest_runtime.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Captains {
namespace {

constexpr std::array<std::string_view, 4> First = {"CAP_B01", "CAP_B02", "CAP_B03", "CAP_B04"};
constexpr std::array<std::string_view, 3> Second = {"CAP_P01", "CAP_P02", "CAP_P03"};
constexpr std::array<std::string_view, 2> Third = {"CAP_P04", "CAP_P05"};
constexpr std::array<std::span<const std::string_view>, 3> AllGroups = {First, Second, Third};

}  // namespace

std::span<const std::span<const std::string_view>> CaptainChestRuntime::Groups() { return AllGroups; }

void CaptainChestRuntime::AddShards(Core::CaptainRosterSaveData* roster, std::string_view captainId, int64_t amount) {
  if (roster == nullptr || amount < 1) return;
  for (Core::CaptainShardSaveData& shard : roster->Shards) {
    if (shard.CaptainId != captainId) continue;
    if (amount > int64_t{std::numeric_limits<int32_t>::max()} - shard.Count)
      throw std::overflow_error("Captain shards would pass the 32-bit range.");
    shard.Count = static_cast<int32_t>(shard.Count + amount);
    return;
  }
  if (amount > std::numeric_limits<int32_t>::max())
    throw std::overflow_error("Captain shards would pass the 32-bit range.");
  roster->Shards.push_back({std::string(captainId), static_cast<int32_t>(amount)});
}

}  // namespace QuarnHalvane::Captains
