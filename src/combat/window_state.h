#pragma once

#include <vector>

#include "combat/combat_window.h"

namespace QuarnHalvane::Combat {

// The running state of one captain window during a battle.
class WindowState {
 public:
  static constexpr double Epsilon = 1e-6;

  explicit WindowState(const CombatWindow& window)
      : window_(&window),
        edgeTriggered_(window.IsEdgeTriggered()),
        alwaysOpen_(!edgeTriggered_ && window.When == WindowTrigger::BattleStart && window.MaxUses < 1 &&
                    !window.SubjectGroups && window.SubjectGroup < 0) {}

  const CombatWindow& Window() const { return *window_; }
  // The window's IsEdgeTriggered, asked on every salvo, of a record that does not change during
  // a battle.
  bool IsEdgeTriggered() const { return edgeTriggered_; }
  // Open for every group from the start to the end, whatever else IsOpen is told.
  bool AlwaysOpen() const { return alwaysOpen_; }
  int Uses() const { return uses_; }
  bool Armed() const { return armed_; }
  bool HeldLastEvaluation() const { return heldLastEvaluation_; }
  bool Exhausted() const { return window_->MaxUses >= 1 && uses_ >= window_->MaxUses; }

  // Whether the window acts on the group now. enemyDestroyedRatio is carried for the squad
  // battles and takes no part in the decision.
  bool IsOpen(int groupIndex, double time, double cycleLength, double watchedHealthRatio,
              double /*enemyDestroyedRatio*/) const {
    if (alwaysOpen_) return true;
    if (Exhausted() || !window_->Covers(groupIndex)) return false;
    if (edgeTriggered_) return armed_;
    switch (window_->When) {
      case WindowTrigger::BattleStart:
        return true;
      case WindowTrigger::FirstCycles:
        return time <= window_->Cycles * cycleLength + Epsilon;
      case WindowTrigger::OwnHealthBelow:
        return watchedHealthRatio < window_->Threshold - Epsilon;
      case WindowTrigger::OwnHealthAtLeast:
        return watchedHealthRatio >= window_->Threshold - Epsilon;
      default:
        return false;
    }
  }
  // Edge detection of a triggered window: true when it fires now (arms and counts a use).
  bool Evaluate(bool holds, bool allowedYet) {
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
  void Spend() { ++uses_; }
  void Spend(int times) { uses_ += times; }
  void Disarm() { armed_ = false; }
  // The health ratio a health trigger watches, for the salvos of the battle loop: the loop works
  // it out after every instant, as health changes only when salvos land.
  double LoopWatchedHealth() const { return loopWatchedHealth_; }
  void SetLoopWatchedHealth(double ratio) { loopWatchedHealth_ = ratio; }

 private:
  const CombatWindow* window_;
  bool edgeTriggered_;
  // Open for every group from the start to the end: the common window, asked on every salvo.
  bool alwaysOpen_;
  int uses_ = 0;
  bool armed_ = false;
  bool heldLastEvaluation_ = false;
  double loopWatchedHealth_ = 0.0;
};

// Windows that a combined salvo has read; each is used up once when the salvo settles.
using TouchedWindows = std::vector<WindowState*>;

}  // namespace QuarnHalvane::Combat
