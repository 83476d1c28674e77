#include "combat/squad_health_window.h"

#include <algorithm>

namespace QuarnHalvane::Combat::Squads {

bool SquadHealthWindow::IsEdgeTriggered() const {
  return When == SquadWindowTrigger::PowerRatioAtLeast || When == SquadWindowTrigger::RpsAdvantageApplied ||
         When == SquadWindowTrigger::HealthLostSinceTrigger || Kind == SquadWindowEffect::AmplifyNextSalvoDamage ||
         Kind == SquadWindowEffect::NegateNextSalvoDamage;
}

bool SquadHealthWindow::Covers(int groupIndex) const {
  if (SubjectGroups) {
    return std::find(SubjectGroups->begin(), SubjectGroups->end(), groupIndex) != SubjectGroups->end();
  }
  return SubjectGroup < 0 || SubjectGroup == groupIndex;
}

bool SquadHealthWindow::IsOpenFresh(int groupIndex, double time, double cycleLength,
                                    double watchedHealthRatio) const {
  // A fresh state has no uses, so only coverage can close it before its condition.
  if (!Covers(groupIndex)) return false;
  // A triggered window acts only while armed, and a fresh one never is.
  if (IsEdgeTriggered()) return false;
  switch (When) {
    case SquadWindowTrigger::BattleStart: return true;
    case SquadWindowTrigger::FirstCycles: return time <= Cycles * cycleLength + Epsilon;
    case SquadWindowTrigger::OwnHealthBelow: return watchedHealthRatio < Threshold - Epsilon;
    case SquadWindowTrigger::OwnHealthAtLeast: return watchedHealthRatio >= Threshold - Epsilon;
    default: return false;
  }
}

}  // namespace QuarnHalvane::Combat::Squads
