#pragma once

#include <vector>

#include "combat/combat_report.h"

namespace QuarnHalvane::Combat {

// Turns a finished battle into its report.
struct CombatReportBuilder {
  static CombatReport Build(const CombatState& state);
  // The same report, taking over the state's event log instead of copying it.
  static CombatReport Build(CombatState&& state);
  static CombatReportSide BuildSide(const SideState& side, CombatOutcome outcome, double compositionRps);
  static CombatReportGroup BuildGroup(const GroupState& group, CombatOutcome outcome, double permanentLossReduction);
  static RobotPoolReport BuildRobots(const SideState& side);
};

// Picks up to three comparisons that explain a result, the most telling first.
struct ReasonSelector {
  static constexpr int MaxReasons = 3;
  static constexpr double MinimumInterest = 1.02;

  static std::vector<CombatReason> Select(const CombatState& state);
  static std::optional<CombatReason> BuildRps(const CombatState& state);
  static std::optional<CombatReason> BuildTempo(const CombatState& state);
  static std::optional<CombatReason> BuildForce(const CombatState& state);
  static std::optional<CombatReason> BuildEndurance(const CombatState& state);
  // How far a ratio is from even: 1.25 and 0.8 are equally telling.
  static double Distance(double ratio);
  static double AverageRps(const SideState& side);
  static int TotalSalvos(const SideState& side);
  static const GroupState* MostFavouredGroup(const SideState& side);
};

}  // namespace QuarnHalvane::Combat
