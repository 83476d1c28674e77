#pragma once

#include <cstdint>

#include "core/game_reset_calendar.h"

namespace QuarnHalvane::Economy {

// Flux, the action points that missions cost: its limits, regeneration, packets and the price
// of each action.
struct FluxRules {
  // Regeneration stops at this balance.
  static constexpr int32_t NaturalMax = 500;
  // No refund or packet lifts the balance above this.
  static constexpr int32_t HoldingMax = 2000;
  static constexpr int64_t RegenSeconds = 240;
  static constexpr int32_t StartingBalance = 500;
  static constexpr int32_t PacketAmount = 200;
  static constexpr int32_t PacketsPerDay = 2;
  static constexpr int64_t DaySeconds = 86'400;

  // Action costs, charged by the mission services.
  static constexpr int32_t Espionage = 5;
  static constexpr int32_t CreatureHunt = 10;
  static constexpr int32_t PvpAttack = 10;
  static constexpr int32_t Salvage = 10;
  static constexpr int32_t Exploration = 10;
  static constexpr int32_t RallyOpen = 25;
  static constexpr int32_t Colonize = 50;
  static constexpr int32_t Free = 0;

  // The UTC day number of a Unix time.
  static int64_t DayKeyOf(int64_t timestamp) { return Core::GameResetCalendar::Day(timestamp); }
};

}  // namespace QuarnHalvane::Economy
