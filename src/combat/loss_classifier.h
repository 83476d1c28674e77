#pragma once

#include <cstdint>
#include <vector>

#include "combat/combat_outcome.h"

namespace QuarnHalvane::Combat {

struct GroupState;
struct RobotPoolState;

enum class LossFamily : int32_t {
  Ship = 0,
  Robot = 1,
};

struct GroupLosses {
  int Intact = 0;
  int Damaged = 0;
  int Permanent = 0;

  int Affected() const { return Damaged + Permanent; }
  bool operator==(const GroupLosses&) const = default;
};

struct RobotLosses {
  int Intact = 0;
  int Permanent = 0;

  bool operator==(const RobotLosses&) const = default;
};

// Turns a group's missing health into whole ships, split into damaged (repairable) and lost for
// good; the worse the battle went for the side, the more are lost for good. Robots have no
// damaged state.
struct LossClassifier {
  static double PermanentShareFor(CombatOutcome outcome);
  static double PermanentShareFor(CombatOutcome outcome, LossFamily family);
  // The other side's view of an outcome.
  static CombatOutcome Mirror(CombatOutcome outcome);
  static GroupLosses Classify(const GroupState& group, CombatOutcome sideOutcome, double permanentLossReduction);
  static GroupLosses Classify(const GroupState& group, CombatOutcome sideOutcome, double permanentLossReduction,
                              LossFamily family);
  static RobotLosses ClassifyRobots(const RobotPoolState* pool);
  static double Clamp01(double value);
};

// Spreads a number of lost units over the lines they came from, in proportion to the lines'
// counts; the remainder goes line by line from remainderIndex on, wrapping.
struct ProportionalLosses {
  static std::vector<int> Allocate(const std::vector<int>& counts, int lost, int remainderIndex);
};

}  // namespace QuarnHalvane::Combat
