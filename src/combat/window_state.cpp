#include "combat/window_state.h"

#include <algorithm>

#include "combat/combat_state.h"

namespace QuarnHalvane::Combat {

bool WindowState::IsOpen(int groupIndex, double time, double cycleLength, double watchedHealthRatio,
                         double /*enemyDestroyedRatio*/) const {
  if (Exhausted() || !window_->Covers(groupIndex)) return false;
  if (window_->IsEdgeTriggered()) return armed_;
  switch (window_->When) {
    case WindowTrigger::BattleStart: return true;
    case WindowTrigger::FirstCycles: return time <= window_->Cycles * cycleLength + Epsilon;
    case WindowTrigger::OwnHealthBelow: return watchedHealthRatio < window_->Threshold - Epsilon;
    case WindowTrigger::OwnHealthAtLeast: return watchedHealthRatio >= window_->Threshold - Epsilon;
    default: return false;
  }
}

bool WindowState::Evaluate(bool holds, bool allowedYet) {
  if (!holds || !allowedYet) {
    heldLastEvaluation_ = false;
    return false;
  }
  if (heldLastEvaluation_) return false;
  heldLastEvaluation_ = true;
  if (Exhausted()) return false;
  armed_ = true;
  ++uses_;
  return true;
}

namespace {
void Touch(TouchedWindows& touched, WindowState& window) {
  if (std::find(touched.begin(), touched.end(), &window) == touched.end()) touched.push_back(&window);
}
}  // namespace

double CombatWindows::WatchedHealth(const SideState& side, int conditionGroup) {
  if (conditionGroup >= 0 && conditionGroup < static_cast<int>(side.Groups.size())) {
    return side.Groups[static_cast<size_t>(conditionGroup)].HealthRatio();
  }
  return side.HealthRatio();
}

double CombatWindows::Walk(const CombatState& state, SideState& side, int groupIndex, WindowEffect kind, double time,
                           TouchedWindows* touched, bool spend) {
  double result = 1.0;
  for (auto& window : side.Windows) {
    if (window.Window().Kind != kind) continue;
    const double watched = WatchedHealth(side, window.Window().ConditionGroup);
    if (!window.IsOpen(groupIndex, time, state.Rules.TurnLengthSeconds, watched, 0.0)) continue;
    result *= window.Window().Value;
    if (spend) {
      window.Spend();
    } else if (touched) {
      Touch(*touched, window);
    }
  }
  return result;
}

double CombatWindows::Factor(const CombatState& state, SideState& side, int groupIndex, WindowEffect kind,
                             double time) {
  return Walk(state, side, groupIndex, kind, time, nullptr, true);
}

double CombatWindows::Read(const CombatState& state, SideState& side, int groupIndex, WindowEffect kind, double time,
                           TouchedWindows& touched) {
  return Walk(state, side, groupIndex, kind, time, &touched, false);
}

double CombatWindows::WalkArmed(SideState& side, int groupIndex, WindowEffect kind, TouchedWindows* touched,
                                bool disarm) {
  double result = 1.0;
  for (auto& window : side.Windows) {
    const CombatWindow& w = window.Window();
    if (!w.IsEdgeTriggered() || w.Kind != kind || !window.Armed() || !w.Covers(groupIndex)) continue;
    result *= w.Value;
    if (disarm) {
      window.Disarm();
    } else if (touched) {
      Touch(*touched, window);
    }
  }
  return result;
}

double CombatWindows::Armed(SideState& side, int groupIndex, WindowEffect kind) {
  return WalkArmed(side, groupIndex, kind, nullptr, true);
}

double CombatWindows::ReadArmed(SideState& side, int groupIndex, WindowEffect kind, TouchedWindows& touched) {
  return WalkArmed(side, groupIndex, kind, &touched, false);
}

void CombatWindows::Settle(const TouchedWindows& touched) {
  for (WindowState* window : touched) {
    if (window->Window().IsEdgeTriggered()) {
      window->Disarm();
    } else {
      window->Spend();
    }
  }
}

void CombatWindows::Clip(const CombatRules& rules, double& attackFactor, double& amplify) {
  const double cap = rules.MaxWindowAmplification;
  if (cap <= 0 || attackFactor * amplify <= cap) return;
  if (attackFactor >= cap) {
    attackFactor = cap;
    amplify = 1.0;
  } else {
    amplify = cap / attackFactor;
  }
}

}  // namespace QuarnHalvane::Combat
