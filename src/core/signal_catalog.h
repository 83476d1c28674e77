#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/signal_reference.h"

namespace QuarnHalvane::Core {

class GameDatabase;

// The signal reference catalogue: one reference row per Command Centre level. Signal amounts
// and rewards are derived from it, and the world map's gathering reads its rates too. Empty
// until the game data builds one.
struct SignalCatalog {
  std::string Version;
  std::map<int32_t, SignalReference> References;

  // Null for a level without a row.
  const SignalReference* For(int32_t level) const {
    const auto found = References.find(level);
    return found == References.end() ? nullptr : &found->second;
  }

  // A mine signal's ore load: forty minutes of the row's metal rate, at most 80 % of what the
  // haulers can carry; 0 without a row, without a minimum node or without a rate.
  static int32_t NodeAmount(const SignalReference* row, double legalCargo);
  // The gathering of a personal base per hour with the bonus as its multiplier less 1, times 8.
  static double GatherRate(double personalBase, double bonus);
};

// Builds the catalogue from the game data: thirty levels of the four production buildings,
// capped by what the reference warship's tiers need of the producer. It reads every level
// table, so it is built once per game database.
class SignalReferenceBuilder {
 public:
  static constexpr const char* Version = "exploration-reference-2026-09-16-v1";
  static constexpr int32_t Levels = 30;

  static SignalCatalog Build(const GameDatabase& data);
};

}  // namespace QuarnHalvane::Core
