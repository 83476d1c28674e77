/*
 * Keeps the flux state and brings it up to date only when asked, with no timer. Spending, refunds
 * and packets settle the regeneration due so far before they look at the balance, so their limits
 * apply to the current amount. LastRegenAt marks the start of the interval in progress, and the
 * packet count belongs to the day in PaidPacketDayKey. Changes to the balance raise the event, but
 * loading and the day change do not.
 */
#include "economy/wallet/flux_service.h"

#include <algorithm>
#include <string>

#include "core/game_clock.h"
#include "economy/wallet/flux_rules.h"
#include "engine/core/argument_error.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Economy {

FluxService::FluxService(Core::GameClock* clock) : clock(clock), state(Core::FluxSaveData::Fresh(0)) {
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
}

// Works from the state as it stands, without settling: with LastRegenAt 1000 and now 1100 it gives
// 140, and 0 once a point is overdue.
int64_t FluxService::SecondsToNextPoint(int64_t now) const {
  if (state.Current >= FluxRules::NaturalMax) return 0;
  return std::max<int64_t>(0, state.LastRegenAt + FluxRules::RegenSeconds - now);
}

// Adds one point per whole interval. From 100 points and LastRegenAt 1000, settling to 1500 gives
// 2 points and moves LastRegenAt to 1480, so 20 seconds stay counted towards the next.
void FluxService::SettleUpTo(int64_t timestamp) {
  if (state.LastRegenAt >= timestamp) return;
  // While full the regeneration clock follows time, so that the first point after a payment
  // takes a whole interval.
  if (state.Current >= FluxRules::NaturalMax) {
    state.LastRegenAt = timestamp;
    return;
  }
  const int64_t elapsed = timestamp - state.LastRegenAt;
  if (elapsed < FluxRules::RegenSeconds) return;
  const int64_t intervals = elapsed / FluxRules::RegenSeconds;
  // The minimum is taken in 64 bits before the cast, so a very long absence cannot overflow the
  // 32-bit gain.
  const int32_t gained = static_cast<int32_t>(std::min<int64_t>(FluxRules::NaturalMax - state.Current, intervals));
  state.Current += gained;
  // The part of an interval already elapsed carries over.
  if (state.Current < FluxRules::NaturalMax)
    state.LastRegenAt += intervals * FluxRules::RegenSeconds;
  else
    state.LastRegenAt = timestamp;
  if (gained > 0) changed.Raise();
}

void FluxService::Settle() { SettleUpTo(clock->Now()); }

bool FluxService::CanAfford(int32_t cost) {
  Settle();
  return cost < 1 || state.Current >= cost;
}

bool FluxService::TrySpend(int32_t cost) {
  if (cost <= 0) return true;
  Settle();
  if (state.Current < cost) return false;
  // Must be read before the cost is taken. A payment from 2000 to 1990 stays above the natural
  // maximum and leaves LastRegenAt alone. Settle does not move a LastRegenAt that lies ahead of
  // now, so the reset below also pulls such a time back.
  const bool wasFull = state.Current >= FluxRules::NaturalMax;
  state.Current -= cost;
  // Regeneration counts from the payment that took the balance below the natural maximum.
  if (wasFull && state.Current < FluxRules::NaturalMax) state.LastRegenAt = clock->Now();
  changed.Raise();
  return true;
}

void FluxService::Refund(int32_t amount) {
  if (amount < 1) return;
  Settle();
  const int32_t room = FluxRules::HoldingMax - state.Current;
  if (room < 1) return;
  // A refund is cut to fit: 200 at a balance of 1900 adds 100 and the rest is lost.
  state.Current += std::min(room, amount);
  changed.Raise();
}

void FluxService::RollDay(int64_t now) {
  const int64_t today = FluxRules::DayKeyOf(now);
  // The day only moves forward, so a clock set back to an earlier day does not restore used
  // packets.
  if (state.PaidPacketDayKey >= today) return;
  state.PaidPacketDayKey = today;
  state.PaidPacketsToday = 0;
}

int32_t FluxService::PacketsLeftToday(int64_t now) {
  RollDay(now);
  return FluxRules::PacketsPerDay - state.PaidPacketsToday;
}

FluxGrantResult FluxService::TryGrantPacket() {
  // One reading of the clock serves both steps, so they cannot fall on different sides of
  // midnight.
  const int64_t now = clock->Now();
  SettleUpTo(now);
  RollDay(now);
  if (state.PaidPacketsToday >= FluxRules::PacketsPerDay) return FluxGrantResult::DailyLimitReached;
  // Unlike a refund, a packet is granted whole or not at all: it fits at 1800 and is refused at
  // 1801. A refusal does not use up one of the day's packets.
  if (state.Current + FluxRules::PacketAmount > FluxRules::HoldingMax) return FluxGrantResult::WouldExceedHoldingCap;
  state.Current += FluxRules::PacketAmount;
  state.PaidPacketsToday += 1;
  changed.Raise();
  return FluxGrantResult::Success;
}

void FluxService::LoadFrom(const Core::FluxSaveData* saved, int64_t now) {
  if (saved == nullptr) {
    StartNew(now);
    return;
  }
  // Repairs are made on this copy, so the caller's record keeps its values.
  state = *saved;
  auto repaired = [](const std::string& what) { Engine::ReportRepair("[FluxService] " + what); };
  if (state.LastRegenAt < 1) {
    repaired("LastRegenAt " + std::to_string(state.LastRegenAt) + " is not a time; regeneration counts from now.");
    state.LastRegenAt = now;
  } else if (state.LastRegenAt > now && state.LastRegenAt - now > Core::GameClock::MaxPlausibleJumpSeconds) {
    // A smaller lead is kept; settling then does nothing until time passes LastRegenAt.
    repaired("LastRegenAt " + std::to_string(state.LastRegenAt) + " lies more than 30 days after now (" +
             std::to_string(now) + "); regeneration counts from now.");
    state.LastRegenAt = now;
  }
  if (state.Current < 0 || state.Current > FluxRules::HoldingMax) {
    const int32_t clamped = std::clamp(state.Current, 0, FluxRules::HoldingMax);
    repaired("Current " + std::to_string(state.Current) + " is outside 0.." + std::to_string(FluxRules::HoldingMax) +
             "; loaded as " + std::to_string(clamped) + ".");
    state.Current = clamped;
  }
  if (state.PaidPacketsToday < 0 || state.PaidPacketsToday > FluxRules::PacketsPerDay) {
    const int32_t clamped = std::clamp(state.PaidPacketsToday, 0, FluxRules::PacketsPerDay);
    repaired("PaidPacketsToday " + std::to_string(state.PaidPacketsToday) + " is outside 0.." +
             std::to_string(FluxRules::PacketsPerDay) + "; loaded as " + std::to_string(clamped) + ".");
    state.PaidPacketsToday = clamped;
  }
  // Clears a count saved on an earlier day. Regeneration missed while away is not added here but
  // by the next settle.
  RollDay(now);
}

}  // namespace QuarnHalvane::Economy
