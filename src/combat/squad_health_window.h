#pragma once

#include "combat/combat_window.h"

namespace QuarnHalvane::Combat::Squads {

// Squads take the fleet battles' captain windows as they are.
using SquadWindowTrigger = WindowTrigger;
using SquadWindowEffect = WindowEffect;

// A captain window on the damage a squad takes: the fleet battles' window record, plus the
// test squads need before any window state exists.
struct SquadHealthWindow : CombatWindow {
  // Open for the group on a fresh window state (no uses, not armed).
  bool IsOpenFresh(int groupIndex, double time, double cycleLength, double watchedHealthRatio) const;

  static constexpr double Epsilon = 1e-6;
};

}  // namespace QuarnHalvane::Combat::Squads
