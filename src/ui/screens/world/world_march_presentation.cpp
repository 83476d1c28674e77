/*
 * Turns a world march or a fleet leg into a value that can be drawn, and answers from its clock
 * where the fleet is, how long it has left and what text to show. The two builders copy end
 * points, times, phase and caption in; the queries then work from those fields and change none of
 * them. Now feeds Progress, Remaining and CurrentState; Progress feeds Position, and CurrentState
 * feeds Status and then Label. A query that needs the time reads the clock for itself, so two
 * calls in a row may see different times.
 */
#include "ui/screens/world/world_march_presentation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "core/save/fleet_save_data.h"
#include "core/save/test_colony.h"
#include "ui/kit/shipyard_ship_art.h"
#include "ui/kit/ui_format.h"

namespace QuarnHalvane::UI {

using Engine::Vector2;

namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Whole cells as the shared world keeps them, no half-cell offset.
Vector2 Cell(int32_t x, int32_t y) { return {static_cast<float>(x), static_cast<float>(y)}; }

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (size_t at = 0; at + word.size() <= text.size(); ++at) {
    bool same = true;
    // The cast to unsigned char matters: tolower is undefined for a negative char, which a byte of
    // a non-ASCII letter can be.
    for (size_t i = 0; same && i < word.size(); ++i)
      same =
          std::tolower(static_cast<unsigned char>(text[at + i])) == std::tolower(static_cast<unsigned char>(word[i]));
    if (same) return true;
  }
  return false;
}

// Counts near the 32-bit edge add up to the edge, not past it.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  // Added in 64 bits, as a 32-bit overflow would be undefined. Only the upper edge is held, which
  // is enough for ClassFor: it adds counts of at least 1 to totals that start at 0.
  const int64_t sum = int64_t{a} + b;
  return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

}  // namespace

WorldMarchPresentation WorldMarchPresentation::FromMarch(const Core::TestColony& colony, const Core::TestMarch& march,
                                                         bool own, ClockSource clock, std::string caption,
                                                         Localizer localize) {
  WorldMarchPresentation shown;
  const Vector2 home = Cell(colony.X, colony.Y);
  const Vector2 target = Cell(march.X, march.Y);
  // A missing phase becomes the empty text, which does not travel, so such a march is shown
  // standing at its target.
  shown.Phase = march.Phase.value_or("");
  if (shown.Phase == Returning) {
    shown.From = target;
    shown.To = home;
  } else if (shown.Phase == RallyWait) {
    // Position shows To for a phase that does not travel, so To must be home as well.
    shown.From = home;
    shown.To = home;
  } else {
    shown.From = home;
    shown.To = target;
  }
  shown.StartsAt = static_cast<double>(march.StartsAt);
  shown.MovesAt = shown.StartsAt;
  shown.EndsAt = static_cast<double>(march.NextAt);
  shown.Own = own;
  shown.Clock = std::move(clock);
  shown.Caption = std::move(caption);
  shown.Localize = std::move(localize);
  shown.ArtClass = ClassFor(&march.Units);
  return shown;
}

WorldMarchPresentation WorldMarchPresentation::FromLeg(const Core::FleetTravelSaveData& leg, std::string phase,
                                                       ClockSource clock, std::string caption, Localizer localize) {
  WorldMarchPresentation shown;
  shown.From = {static_cast<float>(leg.OriginX), static_cast<float>(leg.OriginY)};
  shown.To = {static_cast<float>(leg.DestinationX), static_cast<float>(leg.DestinationY)};
  shown.StartsAt = static_cast<double>(leg.StartedAt);
  shown.MovesAt = shown.StartsAt;
  // The preparation delays the departure but not EndsAt, and a negative value counts as none: a
  // start of 8000 moves at 8010 with 10 seconds and at 8000 with -1.
  if (leg.Kind == Core::TargetKind::ExplorationSignal)
    shown.MovesAt += std::max<int32_t>(0, leg.ExplorationPreparationSeconds);
  shown.EndsAt = static_cast<double>(leg.ArrivesAt);
  shown.Phase = std::move(phase);
  shown.Own = true;
  shown.Clock = std::move(clock);
  shown.Caption = std::move(caption);
  shown.Localize = std::move(localize);
  return shown;
}

// Sorts the counts into class slots, then picks the largest slot of one group. Any armed unit
// shuts the civilian hulls out: 3 raiders, 9 warships and 50 haulers give Warship, by count among
// the combat hulls only.
int32_t WorldMarchPresentation::ClassFor(const UnitCounts* units) {
  if (!units) return Raider;
  // Counts by class 0 .. 7; the robot's slot (4) stays empty.
  std::array<int32_t, ShipyardShipArt::ClassCount> counts{};
  // The order must match the classes 0, 1 and 2, because the place of the matching word is used as
  // the slot.
  constexpr std::array<std::string_view, 3> Combat = {"Raider", "Guardian", "Warship"};
  bool counted = false;
  bool armed = false;
  for (const auto& [id, count] : *units) {
    if (count < 1) continue;
    counted = true;
    const auto combat = std::find_if(Combat.begin(), Combat.end(),
                                     [&](std::string_view word) { return ContainsIgnoringCase(id, word); });
    if (combat != Combat.end()) {
      const auto index = static_cast<size_t>(combat - Combat.begin());
      counts[index] = SaturatingAdd(counts[index], count);
      armed = true;
      continue;
    }
    // Only these four classes are used as an index, so no other answer of the lookup can reach
    // outside the array.
    const int art = ShipyardShipArt::ClassForUnit(id);
    if (art == Hauler || art == Salvager || art == SpyDrone || art == Ark)
      counts[static_cast<size_t>(art)] = SaturatingAdd(counts[static_cast<size_t>(art)], count);
    else
      armed = true;  // robots and units without a hull of their own
  }
  if (!counted) return Raider;
  const auto strongest = [&](std::initializer_list<int32_t> classes, int32_t none) {
    int32_t best = none;
    int32_t most = 0;
    for (int32_t art : classes)
      if (counts[static_cast<size_t>(art)] > most) {  // strictly more: a tie keeps the earlier
        most = counts[static_cast<size_t>(art)];
        best = art;
      }
    return best;
  };
  // One robot with 40 haulers ends here with three empty combat slots, hence NoShip. An unarmed
  // fleet that got this far has a civilian slot above zero.
  if (armed) return strongest({Raider, Guardian, Warship}, NoShip);
  return strongest({Hauler, Salvager, SpyDrone, Ark}, Raider);
}

double WorldMarchPresentation::Now() const {
  if (!Clock) return StartsAt;
  const double now = Clock();
  return std::isfinite(now) ? now : StartsAt;
}

bool WorldMarchPresentation::Moving() const {
  const double now = Now();
  // The start counts as moving and the end does not, so at EndsAt the march is already due.
  return Travelling() && MovesAt <= now && now < EndsAt;
}

double WorldMarchPresentation::Progress() const {
  // An end or a start that is not a number (set by hand) reads as not yet moving.
  if (std::isnan(EndsAt) || std::isnan(MovesAt)) return 0;
  const double now = Now();
  // Tested before the division, so an end that lies before the start still reads as done: with
  // start 1000, end 400 and clock 700 the share is 1, where the division would give 0.
  if (now >= EndsAt) return 1;
  const double share = (now - MovesAt) / std::max(1.0, EndsAt - MovesAt);
  // Infinite times can make the share NaN, which clamp would let through.
  return std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
}

Vector2 WorldMarchPresentation::Position() const {
  // An end that is not a finite point gives way to the other, so no NaN reaches a mesh.
  const Vector2 to = Finite(To) ? To : (Finite(From) ? From : Vector2{});
  if (!Travelling()) return to;
  const Vector2 from = Finite(From) ? From : to;
  const auto share = static_cast<float>(Progress());
  // The difference can overflow a float even between finite ends: -3e38 to 3e38 is 6e38, which
  // becomes infinite. The check below then falls back to the end point.
  const Vector2 at = from + (to - from) * share;
  return Finite(at) ? at : to;
}

int64_t WorldMarchPresentation::Remaining() const {
  if (!(EndsAt < Unending)) return 0;  // also an end that is not a number
  // Rounded up, so half a second still reads as 1 and 0 appears only when the end is reached.
  const double left = std::ceil(std::max(0.0, EndsAt - Now()));
  // An end far ahead of a clock far behind: held below the 64-bit edge.
  constexpr double Largest = 9223372036854774784.0;  // the greatest double below 2^63
  // Casting a double of 2^63 or more to int64_t is undefined, so the value is held before the
  // cast.
  return static_cast<int64_t>(std::min(left, Largest));
}

WorldMarchPresentation::State WorldMarchPresentation::CurrentState() const {
  if (!Travelling()) return State::Caption;
  const double now = Now();
  // The end is tested before the start of movement, so a leg whose end comes first reads as
  // confirming, not preparing.
  if (now >= EndsAt) return State::Confirming;
  if (now < MovesAt) return State::Preparing;
  return State::Caption;
}

std::string WorldMarchPresentation::Localized(std::string_view turkish, std::string_view english) const {
  if (Localize)
    if (std::optional<std::string> picked = Localize(turkish, english); picked && !picked->empty())
      return std::move(*picked);
  return std::string(turkish);
}

std::string WorldMarchPresentation::Status() const {
  switch (CurrentState()) {
    case State::Confirming:
      return Localized(ConfirmingTurkish, ConfirmingEnglish);
    case State::Preparing:
      return Localized(PreparingTurkish, PreparingEnglish);
    case State::Caption:
      break;
  }
  return Caption;
}

std::string WorldMarchPresentation::Label() const {
  std::string label = Status();
  // The time does not depend on the phase: a march that waits or gathers shows it too while its
  // end lies ahead.
  if (const int64_t left = Remaining(); left >= 1) label += " · " + UiFormat::Duration(left);
  return label;
}

}  // namespace QuarnHalvane::UI
