#pragma once

#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::UI {

class HudContext;

// The roster the captain screens show: the colony's own, or the captain section of a server world
// the client holds but has not applied yet. A section that cannot be read falls back to the
// colony's roster with one log line.
Core::CaptainRosterSaveData CaptainRosterOf(const HudContext& context);

}  // namespace QuarnHalvane::UI
