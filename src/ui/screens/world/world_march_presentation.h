#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/insertion_ordered_map.h"
#include "engine/math/math_types.h"

namespace QuarnHalvane::Core {
struct FleetTravelSaveData;
struct TestColony;
struct TestMarch;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::UI {

// A fleet on its way across the frontier map, as every layer that draws it reads it: the leg's
// two end points and times, its phase and caption, and the clock that says where it is now. The
// march glides between server updates because everything is worked out from the clock. The
// times and the clock share one time base, the builder's choice. Bad input never throws:
// progress stays in 0..1, a position stays finite, and an unknown phase stands at To.
struct WorldMarchPresentation {
  // Picks the language of a state text; none or an empty answer keeps the Turkish one.
  using Localizer = std::function<std::optional<std::string>(std::string_view turkish, std::string_view english)>;
  using ClockSource = std::function<double()>;
  using UnitCounts = Engine::Json::InsertionOrderedMap<int32_t>;

  // Art classes of ClassFor; the rest are ShipyardShipArt's.
  static constexpr int32_t Raider = 0;
  static constexpr int32_t Guardian = 1;
  static constexpr int32_t Warship = 2;
  static constexpr int32_t Hauler = 3;
  static constexpr int32_t Salvager = 5;
  static constexpr int32_t SpyDrone = 6;
  static constexpr int32_t Ark = 7;
  // An armed fleet without a combat hull (robots): drawn by its model, not as a painted ship.
  static constexpr int32_t NoShip = -1;

  static constexpr std::string_view Outbound = "outbound";
  static constexpr std::string_view Returning = "returning";
  static constexpr std::string_view RallyWait = "rally-wait";
  static constexpr std::string_view ConfirmingTurkish = "Varış doğrulanıyor";
  static constexpr std::string_view ConfirmingEnglish = "Confirming arrival";
  static constexpr std::string_view PreparingTurkish = "Hazırlanıyor";
  static constexpr std::string_view PreparingEnglish = "Preparing";
  // Ends at or after this show no time left.
  static constexpr double Unending = 9223372036854775808.0;  // 2^63

  Engine::Vector2 From;
  Engine::Vector2 To;
  double StartsAt = 0;
  double MovesAt = 0;
  double EndsAt = 0;
  std::string Phase;
  std::string Caption;
  bool Own = false;
  Localizer Localize;
  int32_t ArtClass = 0;
  ClockSource Clock;

  // A shared-world march of the colony: whole cells as they stand, from home out, or back home
  // for a returning one; a rally waits at home.
  static WorldMarchPresentation FromMarch(const Core::TestColony& colony, const Core::TestMarch& march, bool own,
                                          ClockSource clock, std::string caption, Localizer localize);
  // One of the player's own fleet legs; an exploration leg moves only once it is prepared. The
  // caller sets the art class.
  static WorldMarchPresentation FromLeg(const Core::FleetTravelSaveData& leg, std::string phase, ClockSource clock,
                                        std::string caption, Localizer localize);
  // The ship painted for a fleet: the strongest combat hull of an armed fleet (NoShip when only
  // robots arm it), else the most numerous civilian hull; 0 without counted units.
  static int32_t ClassFor(const UnitCounts* units);

  // The clock's time; StartsAt without a clock or when it reads no finite time.
  double Now() const;
  bool Travelling() const { return Phase == Outbound || Phase == Returning; }
  bool Moving() const;
  // Share of the leg behind it, 0..1; a leg under a second long takes a second.
  double Progress() const;
  // Where it is shown: along the leg while travelling, else at To. Always finite.
  Engine::Vector2 Position() const;
  // Whole seconds until EndsAt; 0 once there, and for an end at or after 2^63.
  int64_t Remaining() const;
  // "Varış doğrulanıyor" once a travelling march is due, "Hazırlanıyor" before it moves, else
  // the caption.
  std::string Status() const;
  // The status and, while time is left, " · " and the time.
  std::string Label() const;

  // The state text Status picks, without the caption: none when the caption applies.
  enum class State { Caption, Preparing, Confirming };
  State CurrentState() const;
  std::string Localized(std::string_view turkish, std::string_view english) const;
};

}  // namespace QuarnHalvane::UI
