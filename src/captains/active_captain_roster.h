#pragma once

#include <string_view>

#include "captains/active_roster_result.h"

namespace QuarnHalvane::Captains {

class IActiveRosterSession;

// The active roster: at most five owned captains whose passives apply to the colony.
struct ActiveCaptainRoster {
  // Adds the captain to, or removes it from, the active roster, settling under the old bonuses
  // first and saving after; a refusal changes nothing.
  static ActiveRosterResult Set(IActiveRosterSession* session, std::string_view captainId, bool active);
};

}  // namespace QuarnHalvane::Captains
