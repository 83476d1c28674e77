#include "combat/combat_window.h"

#include <algorithm>

namespace QuarnHalvane::Combat {

std::string_view WindowTriggerName(WindowTrigger trigger) {
  switch (trigger) {
    case WindowTrigger::BattleStart: return "BattleStart";
    case WindowTrigger::FirstCycles: return "FirstCycles";
    case WindowTrigger::OwnHealthBelow: return "OwnHealthBelow";
    case WindowTrigger::OwnHealthAtLeast: return "OwnHealthAtLeast";
    case WindowTrigger::PowerRatioAtLeast: return "PowerRatioAtLeast";
    case WindowTrigger::RpsAdvantageApplied: return "RpsAdvantageApplied";
    case WindowTrigger::HealthLostSinceTrigger: return "HealthLostSinceTrigger";
  }
  return {};
}

bool CombatWindow::IsEdgeTriggered() const {
  return When == WindowTrigger::PowerRatioAtLeast || When == WindowTrigger::RpsAdvantageApplied ||
         When == WindowTrigger::HealthLostSinceTrigger || Kind == WindowEffect::AmplifyNextSalvoDamage ||
         Kind == WindowEffect::NegateNextSalvoDamage;
}

bool CombatWindow::Covers(int groupIndex) const {
  if (SubjectGroups) {
    return std::find(SubjectGroups->begin(), SubjectGroups->end(), groupIndex) != SubjectGroups->end();
  }
  return SubjectGroup < 0 || SubjectGroup == groupIndex;
}

}  // namespace QuarnHalvane::Combat
