#include "combat/squad_health_window.h"

namespace QuarnHalvane::Combat::Squads {

bool SquadHealthWindow::IsOpenFresh(int groupIndex, double time, double cycleLength, double watchedHealthRatio) const {
  // A fresh state has no uses, so only coverage can close it before its condition.
  if (!Covers(groupIndex)) return false;
  // A triggered window acts only while armed, and a fresh one never is.
  if (IsEdgeTriggered()) return false;
  switch (When) {
    case SquadWindowTrigger::BattleStart:
      return true;
    case SquadWindowTrigger::FirstCycles:
      return time <= Cycles * cycleLength + Epsilon;
    case SquadWindowTrigger::OwnHealthBelow:
      return watchedHealthRatio < Threshold - Epsilon;
    case SquadWindowTrigger::OwnHealthAtLeast:
      return watchedHealthRatio >= Threshold - Epsilon;
    default:
      return false;
  }
}

}  // namespace QuarnHalvane::Combat::Squads
