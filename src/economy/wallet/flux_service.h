#pragma once

#include <cstdint>

#include "core/save/wallet_save_data.h"
#include "economy/production/production_source.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameClock;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

enum class FluxGrantResult : int32_t {
  Success = 0,
  DailyLimitReached = 1,
  WouldExceedHoldingCap = 2,
};

// The colony's flux: one point every 240 s up to 500, held up to 2000 through refunds and
// packets, paid for missions. It advances lazily to the time it is given. Main thread only.
class FluxService final : public ISettleParticipant {
 public:
  // Starts from a fresh state at time 0. Throws Engine::ArgumentNullError naming "clock". The
  // clock must outlive the service.
  explicit FluxService(Core::GameClock* clock);

  int32_t Balance() const { return state.Current; }
  int32_t PacketsToday() const { return state.PaidPacketsToday; }
  int64_t LastRegenAt() const { return state.LastRegenAt; }
  // 0 at or above the natural maximum.
  int64_t SecondsToNextPoint(int64_t now) const;

  // Regenerates up to the time; a time at or before LastRegenAt changes nothing.
  void SettleUpTo(int64_t timestamp) override;
  void Settle();
  // Settles to now first.
  bool CanAfford(int32_t cost);
  // A cost of 0 or less succeeds at once, without settling.
  bool TrySpend(int32_t cost);
  // Up to the holding maximum; an amount below 1 is ignored.
  void Refund(int32_t amount);
  void RollDay(int64_t now);
  int32_t PacketsLeftToday(int64_t now);
  FluxGrantResult TryGrantPacket();

  // Adopts a copy of a saved or server state (null: a fresh state at now). A LastRegenAt below 1,
  // or more than the clock's 30-day ceiling after now (a damaged row that would stop
  // regeneration for good), becomes now; Current and PaidPacketsToday are kept to their ranges.
  // Each repair says so once; no event.
  void LoadFrom(const Core::FluxSaveData* saved, int64_t now);
  void StartNew(int64_t now) { state = Core::FluxSaveData::Fresh(now); }
  // A copy: a kept save or server record never follows the live state.
  Core::FluxSaveData Capture() const { return state; }

  Engine::Event<>& Changed() { return changed; }

 private:
  Core::GameClock* clock;
  Core::FluxSaveData state;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Economy
