#pragma once

#include <optional>

#include "combat/combat_report.h"

namespace QuarnHalvane::ColonyAttacks {

// A colony battle as the library reported it, and both sides after the PvP loss shares.
struct PvpBattleResult {
  Combat::CombatReport Report;
  // The attacker's side and the defender's, reclassified.
  std::optional<Combat::CombatReportSide> Away;
  std::optional<Combat::CombatReportSide> Home;
};

}  // namespace QuarnHalvane::ColonyAttacks
