#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "arena/arena_authority.h"
#include "core/save/arena_reward_save.h"
#include "core/save/arena_state.h"

namespace QuarnHalvane::Economy {
class FluxService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Arena {

// Where the weekly standing mails go: the player's mailbox.
class IArenaRewardMailbox {
 public:
  virtual ~IArenaRewardMailbox() = default;
  // Files the arena reward message of that week.
  virtual void FileArenaReward(int64_t week, int32_t rank, int32_t tokens) = 0;
};

// The local player's arena rewards in the colony: each delivery of the rules engine taken
// exactly once, the items held, general speed-ups and Flux tubes spent on the colony only when
// they take effect, the ranked matches taken part in, and one mail for each past week with a
// standing (the engine's weeks and the server's, under separate keys). It works on the saved
// record in place. Refusals are false results; nothing throws. Main thread only.
//
// The record's lists keep receipts, and each is held to a bound: uses the newest UsesKept (a
// use is only retried while its sheet is open, and a request id is a new GUID per use);
// participation the last ParticipationDaysKept arena days, older matches are not recorded again;
// deliveries those the engine still lists (RetainDeliveries), since the engine offers only what
// it lists; notices stay, one a week.
class ArenaRewardReceiver final : public IArenaRewardSink {
 public:
  using Admission = std::function<bool(const std::string& item, int64_t count)>;

  static constexpr std::size_t UsesKept = 1'024;
  static constexpr int64_t ParticipationDaysKept = 35;

  static constexpr const char* Speedup5 = "GeneralSpeedup5Minutes";
  static constexpr const char* Speedup10 = "GeneralSpeedup10Minutes";
  static constexpr const char* Speedup60 = "GeneralSpeedup60Minutes";
  static constexpr const char* FluxTube = "FluxTube10";
  static constexpr const char* Frame = "CosmeticFrame";
  static constexpr int32_t FluxTubeAmount = 10;
  static constexpr int32_t FluxCap = 2'000;

  // `state` (null makes a new one, owned here) must outlive the receiver.
  ArenaRewardReceiver(std::string player, Core::ArenaRewardSave* state, Admission canReceive = {});

  const std::string& Player() const { return player; }
  int64_t Count(std::string_view item) const;
  // The recorded ranked matches of that arena day.
  int64_t ParticipationOn(int64_t day) const;
  // The record itself.
  Core::ArenaRewardSave& Capture() { return *state; }
  const Core::ArenaRewardSave& Capture() const { return *state; }

  bool TryGrantOnce(const std::string& deliveryId, const std::string& owner, const std::string& item, int32_t count,
                    int64_t expires) override;
  // `apply` shortens the target job by the seconds and says whether it did; the request id is
  // the caller's, one per use, and a repeat of it spends nothing.
  bool TryUseSpeedup(const std::string& requestId, const std::string& item, const std::string& jobId,
                     const std::function<bool(int64_t)>& apply);
  bool TryUseFluxTube(Economy::FluxService* flux);
  // The engine's activity: ranked participation recorded, weekly standing mails filed.
  void ReceiveActivity(const ArenaActivity& activity, IArenaRewardMailbox* mailbox);
  // The server's weekly standings for its player id.
  void ReceiveRemoteHistory(const std::vector<std::pair<int64_t, std::vector<Core::ArenaStanding>>>& history,
                            const std::string& remotePlayer, IArenaRewardMailbox* mailbox);
  // Forgets granted deliveries the engine no longer lists.
  void RetainDeliveries(const std::vector<Core::ArenaDelivery>& listed);

 private:
  void FileWeek(const std::string& key, int64_t week, const Core::ArenaStanding& standing,
                IArenaRewardMailbox* mailbox);

  std::string player;
  Core::ArenaRewardSave owned;
  Core::ArenaRewardSave* state;
  Admission canReceive;
};

}  // namespace QuarnHalvane::Arena
