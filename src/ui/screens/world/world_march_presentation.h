#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/math/math_types.h"

namespace QuarnHalvane::UI {

// A fleet on its way across the frontier map, the one record every layer reads a march's
// position and state from, so that it glides between server updates instead of jumping. The
// three times and the clock share one time base, chosen by whoever builds the record.
struct WorldMarchPresentation {
  // Map cells.
  Engine::Vector2 From;
  Engine::Vector2 To;
  // Seconds: when the march began, when it starts to move (after any preparation), when it
  // arrives.
  double StartsAt = 0;
  double MovesAt = 0;
  double EndsAt = 0;
  // "outbound", "returning", "rally-wait" and the shared world's other phases.
  std::string Phase;
  // Shown when no state text applies.
  std::string Caption;
  bool Own = false;
  // Picks the language of the state texts (Turkish, English); none, or a none answer, keeps
  // the Turkish text.
  std::function<std::optional<std::string>(const std::string& turkish, const std::string& english)> Localize;
  // The ship art class; −1 draws the fleet by its model instead of a painted ship.
  int32_t ArtClass = 0;
  std::function<double()> Clock;

  // The clock's time; StartsAt without a clock or when the clock is not a finite number.
  double Now() const;
  bool Travelling() const;
  bool Moving() const;
  // 0 to 1 along the leg; a leg shorter than a second moves with a divisor of 1.
  double Progress() const;
  // Where the march is now: along the leg while travelling, else at To. Always finite.
  Engine::Vector2 Position() const;
};

}  // namespace QuarnHalvane::UI
