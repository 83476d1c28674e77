/*
 * Checks a composition in one pass over its lines, then the fleet as a whole. Each line is
 * compared with the ready stock and the unlocked tier while its tonnage is summed, robots apart
 * from ships. The capacity checks need those sums, so they follow the loop, and the captain comes
 * last. A failed check adds an issue and the rest still run, so the caller sees all problems at
 * once.
 */
#include "fleets/fleet_validator.h"

#include <algorithm>
#include <cmath>

#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"

namespace QuarnHalvane::Fleets {

// The base share is no floor: 0.05 stays 0.05, and only 0, negatives and NaN become 0.1.
double FleetValidator::ClampRatio(double ratio) {
  // NaN is no ratio at all: the base share.
  if (!(ratio > 0)) return BaseRobotCapacityRatio;
  return std::min(ratio, MaxRobotCapacityRatio);
}

bool FleetValidator::IsOnActiveRoster(const Core::CaptainRosterSaveData* roster, std::string_view captainId) {
  if (roster == nullptr) return false;
  return std::find(roster->ActiveRoster.begin(), roster->ActiveRoster.end(), captainId) != roster->ActiveRoster.end();
}

FleetValidation FleetValidator::Validate(const Core::ActiveFleetSaveData* fleet, const Core::FleetSaveData* saved,
                                         const Core::GameDatabase* database, const Core::CaptainRosterSaveData* roster,
                                         double capacity, double robotCapacityRatio,
                                         std::string_view exploringCaptainId) {
  std::vector<FleetIssue> issues;
  double shipTonnage = 0;
  double robotTonnage = 0;
  if (fleet != nullptr) {
    for (const Core::FleetInventoryEntry& line : fleet->Entries) {
      if (!line.UnitId || line.UnitId->empty()) continue;
      const Core::UnitDefinition* unit = database ? database->GetUnit(*line.UnitId) : nullptr;
      if (unit == nullptr) {
        // Without a definition there is no tonnage to add, so the line counts for nothing in the
        // totals.
        issues.push_back({FleetProblem::UnknownUnit, line.UnitId, line.Tier, static_cast<double>(line.Count), 0});
        continue;
      }
      const int32_t ready = saved ? saved->ReadyOf(*line.UnitId, line.Tier) : 0;
      if (ready < line.Count)
        issues.push_back({FleetProblem::NotEnoughUnits, line.UnitId, line.Tier, static_cast<double>(line.Count),
                          static_cast<double>(ready)});
      // Without a save section tier 1 still counts as unlocked, so a tier 1 line then fails on
      // stock alone.
      const int32_t unlocked = saved ? saved->UnlockedTierOf(*line.UnitId) : 1;
      if (unlocked < line.Tier)
        issues.push_back({FleetProblem::TierNotUnlocked, line.UnitId, line.Tier, static_cast<double>(line.Tier),
                          static_cast<double>(unlocked)});
      (unit->IsRobot() ? robotTonnage : shipTonnage) += unit->tonnage * line.Count;
    }
  }
  const double total = shipTonnage + robotTonnage;
  // A fleet exactly at capacity passes.
  if (capacity < total) issues.push_back({FleetProblem::OverFleetTonnage, std::nullopt, 0, total, capacity});
  // The robots' limit is a share of the full capacity, not of the tonnage loaded.
  const double robotCapacity = RobotCapacityFor(capacity, robotCapacityRatio);
  if (robotTonnage > robotCapacity)
    issues.push_back({FleetProblem::OverRobotCapacity, std::nullopt, 0, robotTonnage, robotCapacity});
  if (fleet != nullptr && fleet->AssignedCaptainId && !fleet->AssignedCaptainId->empty()) {
    const std::string& captain = *fleet->AssignedCaptainId;
    // An empty exploring id matches nobody, since the assigned id is not empty here.
    if (!IsOnActiveRoster(roster, captain) || captain == exploringCaptainId)
      issues.push_back({FleetProblem::CaptainNotAvailable, captain, 0, 0, 0});
  }
  return FleetValidation(std::move(issues), shipTonnage, robotTonnage);
}

}  // namespace QuarnHalvane::Fleets
