#pragma once

#include <vector>

#include "combat/combat_window.h"

namespace QuarnHalvane::Combat {

class CombatState;
class SideState;
struct CombatRules;

// The running state of one captain window during a battle.
class WindowState {
 public:
  static constexpr double Epsilon = 1e-6;

  explicit WindowState(const CombatWindow& window) : window_(&window) {}

  const CombatWindow& Window() const { return *window_; }
  int Uses() const { return uses_; }
  bool Armed() const { return armed_; }
  bool HeldLastEvaluation() const { return heldLastEvaluation_; }
  bool Exhausted() const { return window_->MaxUses >= 1 && uses_ >= window_->MaxUses; }

  // Whether the window acts on the group now. enemyDestroyedRatio is carried for the squad
  // battles and takes no part in the decision.
  bool IsOpen(int groupIndex, double time, double cycleLength, double watchedHealthRatio,
              double enemyDestroyedRatio) const;
  // Edge detection of a triggered window: true when it fires now (arms and counts a use).
  bool Evaluate(bool holds, bool allowedYet);
  void Spend() { ++uses_; }
  void Disarm() { armed_ = false; }

 private:
  const CombatWindow* window_;
  int uses_ = 0;
  bool armed_ = false;
  bool heldLastEvaluation_ = false;
};

// Windows that a combined salvo has read; each is used up once when the salvo settles.
using TouchedWindows = std::vector<WindowState*>;

// How salvos ask for the product of the open windows of one kind for one group.
struct CombatWindows {
  static double WatchedHealth(const SideState& side, int conditionGroup);
  static double Walk(const CombatState& state, SideState& side, int groupIndex, WindowEffect kind, double time,
                     TouchedWindows* touched, bool spend);
  static double Factor(const CombatState& state, SideState& side, int groupIndex, WindowEffect kind, double time);
  static double Read(const CombatState& state, SideState& side, int groupIndex, WindowEffect kind, double time,
                     TouchedWindows& touched);
  static double WalkArmed(SideState& side, int groupIndex, WindowEffect kind, TouchedWindows* touched, bool disarm);
  static double Armed(SideState& side, int groupIndex, WindowEffect kind);
  static double ReadArmed(SideState& side, int groupIndex, WindowEffect kind, TouchedWindows& touched);
  static void Settle(const TouchedWindows& touched);
  // Caps attackFactor × amplify at the rules' MaxWindowAmplification.
  static void Clip(const CombatRules& rules, double& attackFactor, double& amplify);
};

}  // namespace QuarnHalvane::Combat
