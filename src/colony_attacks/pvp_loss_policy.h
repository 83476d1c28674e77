#pragma once

#include <optional>

#include "combat/combat_outcome.h"
#include "combat/combat_report.h"
#include "combat/fleet_snapshot.h"

namespace QuarnHalvane::ColonyAttacks {

// How much of what a side lost in a colony battle is lost for good: a share by the side's own
// outcome, lowered by each group's permanent-loss reduction; the rest comes home damaged. It
// replaces the library's own split; robots keep theirs.
class PvpLossPolicy {
 public:
  // None without a side; a side without groups comes back as it was.
  static std::optional<Combat::CombatReportSide> Reclassify(const Combat::CombatReportSide* side,
                                                            const Combat::FleetSnapshot* snapshot, bool isAttacker);
  static double AwayShare(Combat::CombatOutcome outcome);
  static double HomeShare(Combat::CombatOutcome outcome);
  // NaN counts as 0.
  static double Clamp01(double value);
};

}  // namespace QuarnHalvane::ColonyAttacks
