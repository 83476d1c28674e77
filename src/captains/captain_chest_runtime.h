#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "captains/captain_chest.h"

namespace QuarnHalvane::Core {
struct CaptainHallSaveData;
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Captains {

class ICaptainDrawSession;

// The captain chests: their groups and weights, the guarantees (every 10th Platinum draw an
// unowned captain, the 40th an Epic one, a Diamond Legendary seal after 89 draws without), the
// odds shown, the draws of one or ten, all or nothing, and the unlock from 30 shards. The draws
// change the roster only where the play-test tools are open; in play the server performs them by
// the same rules.
struct CaptainChestRuntime {
  static constexpr int32_t SealShards = 30;
  static constexpr int32_t UnlockShards = 30;

  // A shard weight and a seal weight per tier, in percent; each chest's sum to 100.
  static constexpr std::array<int32_t, 6> PlatinumWeights = {70, 10, 18, 2, 0, 0};
  static constexpr std::array<int32_t, 6> DiamondWeights = {40, 4, 35, 5, 15, 1};

  // The captains a guaranteed draw picks from, and whether it gives the seal; empty when the
  // next draw has no guarantee.
  struct NextGuarantee {
    std::vector<std::string> Captains;
    bool Seal = true;
  };

  // The chests' captain groups, in order: Rare, Epic, Legendary. The VIP packs of levels 4 and 5
  // offer the second and the third.
  static std::span<const std::span<const std::string_view>> Groups();
  // Rare and Epic for Platinum, all three groups for Diamond, in group order.
  static std::vector<std::string_view> Pool(CaptainChest chest);
  static std::span<const int32_t> Weights(CaptainChest chest);
  static bool IsChest(CaptainChest chest);
  // The chest's draws made so far: the replay guard of every draw.
  static int32_t Count(const Core::CaptainHallSaveData& hall, CaptainChest chest);
  static NextGuarantee Guarantee(const Core::CaptainRosterSaveData& roster, CaptainChest chest);
  // Two lines per pool captain, shard then seal; with `normal` no guarantee is shown.
  static std::vector<ChestReward> Odds(const Core::CaptainRosterSaveData* roster, CaptainChest chest, bool normal);

  // One draw; the rewards are not kept.
  static bool Draw(ICaptainDrawSession* session, CaptainChest chest, int32_t expectedDraws,
                   const DrawRandom& random = {});
  // `count` is 1 or 10 and `expectedDraws` the chest's count the player saw. One failed draw
  // refuses them all, with the roster as it was.
  static bool DrawMany(ICaptainDrawSession* session, CaptainChest chest, int32_t expectedDraws, int32_t count,
                       std::vector<ChestReward>& rewards, const DrawRandom& random = {});
  // A Diamond-pool captain not owned, from 30 of its shards.
  static bool Unlock(ICaptainDrawSession* session, std::string_view captainId);

  // Adds shards of the captain, appending an entry for a captain the roster has none of; nothing
  // for an amount below 1 or without a roster. Throws std::overflow_error, changing nothing, when
  // the count would pass the 32-bit range.
  static void AddShards(Core::CaptainRosterSaveData* roster, std::string_view captainId, int64_t amount);

  // The platform's uniform source, for the game; tests pass their own.
  static int32_t PlatformRandom(int32_t n);
};

}  // namespace QuarnHalvane::Captains
