#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QuarnHalvane::Core {
struct CaptainRosterSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Captains {

// The only way a captain enters the roster. Every grant is recorded under a receipt, so a reward
// delivered twice grants the captain once; refusals return false and change nothing.
struct CaptainAcquisition {
  static constexpr int32_t CommandCentreMilestoneLevel = 10;
  static constexpr const char* CommandCentreCaptain = "CAP_B01";
  static constexpr const char* CommandCentreReceipt = "command-centre-10:CAP_B01";
  static constexpr const char* SealCaptain = "CAP_P01";
  static constexpr const char* SealReceipt = "exploration-seal-unlock";
  static constexpr const char* SealChannel = "exploration:centre-approach";
  static constexpr int32_t SealsToUnlock = 30;

  static constexpr std::array<std::string_view, 4> ArenaPreparationPool = {"CAP_B02", "CAP_B03", "CAP_B04", "CAP_P02"};
  static constexpr std::array<std::string_view, 5> FreeDrawPool = {"CAP_B02", "CAP_B03", "CAP_B04", "CAP_P02",
                                                                   "CAP_P03"};

  // A new captain at level 1, rank 1, every skill at 0; false when it is owned already.
  static bool GrantOwned(Core::CaptainRosterSaveData& roster, std::string_view captainId);
  // The one gate of grants: the channel must be allowed to deliver the captain ("gacha",
  // "chest", "exploration:centre-approach", "event", "vip" up to `vipLevel`).
  static bool ReceiveVerifiedReward(Core::CaptainRosterSaveData* roster, std::string_view receipt,
                                    std::string_view captainId, std::string_view channel, int32_t vipLevel);
  // The Command Centre milestone; true when the captain was granted now.
  static bool ApplyCommandCentre(Core::CaptainRosterSaveData* roster, int32_t commandCentreLevel);
  // True when at least one receipt was recorded.
  static bool ApplyArenaPreparation(Core::CaptainRosterSaveData* roster, int32_t commandCentreLevel,
                                    bool tutorialCompleted);
  // Seals are shards of the seal captain; 30 unlock it. Returns the seals that could not be
  // delivered (all of them while the captain stays locked).
  static int32_t DeliverExplorationSeals(Core::CaptainRosterSaveData* roster, int32_t pendingSeals);
  // The captains a guaranteed hall draw may give: every tenth draw the free pool's unowned
  // captains, every fortieth only its Epic ones when any are left.
  static std::vector<std::string> GuaranteedUnownedPool(const Core::CaptainRosterSaveData* roster, int64_t drawNumber);

  // The VIP level whose package gives the captain; 0 for a captain no package gives.
  static int32_t VipPackageLevel(std::string_view captainId);
  static bool ChannelDelivers(std::string_view channel, std::string_view captainId, int32_t vipLevel);
};

}  // namespace QuarnHalvane::Captains
