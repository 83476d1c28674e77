/*
 * Carries the result of a colony battle back into the garrison that fought it. The entry point
 * taking a colony captures the garrison, lets the record-based overload work out what remains, and
 * loads that back. Hulls are settled from the report's groups, whereas robots are settled from the
 * garrison's own lines and the report's robot pool. Damaged hulls leave through a callback, so the
 * calculation itself does not depend on live services.
 */
#include "colony_attacks/garrison_consequence.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "colony_attacks/i_colony_combat_source.h"
#include "combat/combat_report.h"
#include "combat/loss_classifier.h"
#include "core/game_database.h"
#include "core/save/garrison_save_data.h"
#include "core/unit_definition.h"
#include "defence/garrison_service.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::ColonyAttacks {

namespace {

// A missing id or a unit the database does not know counts as no robot.
bool IsRobot(const Core::GameDatabase& database, const std::optional<std::string>& unitId) {
  if (!unitId) return false;
  const Core::UnitDefinition* unit = database.GetUnit(*unitId);
  return unit != nullptr && unit->unitFamily == Core::UnitFamily::Robot;
}

}  // namespace

GarrisonLosses GarrisonConsequence::Apply(IColonyCombatSource* colony, const Combat::CombatReportSide* side,
                                          const Core::GameDatabase* database) {
  if (colony == nullptr || side == nullptr || database == nullptr || colony->Garrison() == nullptr) return {};
  Defence::GarrisonService& garrison = *colony->Garrison();
  Economy::UnitProductionService* units = colony->Units();
  const Core::GarrisonSaveData before = garrison.Capture();
  Core::GarrisonSaveData after;
  const GarrisonLosses losses = Apply(
      &before, side, database,
      [units](std::string_view unitId, int32_t tier, int32_t count) {
        // Without a unit service the damaged hulls leave the garrison and enter no stock, though
        // the returned losses still count them.
        if (units != nullptr) units->AddDamaged(unitId, tier, count);
      },
      after);
  garrison.LoadFrom(&after, colony->Captains());
  return losses;
}

GarrisonLosses GarrisonConsequence::Apply(const Core::GarrisonSaveData* before, const Combat::CombatReportSide* side,
                                          const Core::GameDatabase* database, const AddDamaged& addDamaged,
                                          Core::GarrisonSaveData& after) {
  if (before == nullptr) throw Engine::ArgumentNullError("before");
  if (side == nullptr) throw Engine::ArgumentNullError("side");
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (!addDamaged) throw Engine::ArgumentNullError("addDamaged");
  Core::GarrisonSaveData kept;
  int32_t intact = 0, damaged = 0, permanent = 0;
  for (const Combat::CombatReportGroup& group : side->Groups) {
    // Structures are not garrison units, so their groups must not be posted or counted among the
    // losses.
    if (group.ShipClass == Combat::ShipClass::Structure || group.UnitId.empty()) continue;
    if (group.Intact > 0) kept.Entries.push_back(Core::GarrisonUnitEntry{group.UnitId, group.Tier, group.Intact});
    if (group.Damaged > 0) addDamaged(group.UnitId, group.Tier, group.Damaged);
    intact += group.Intact;
    damaged += group.Damaged;
    permanent += group.Permanent;
  }
  const int32_t robotsLost = ApplyRobots(*before, *side, *database, kept);
  // Runs after the robots are settled, because surviving robots alone are enough to keep the
  // captains posted.
  if (!kept.Entries.empty()) kept.AssignedCaptainIds = before->AssignedCaptainIds;
  // The result is assigned last, so a throw on the way leaves the caller's record as it was.
  after = std::move(kept);
  return GarrisonLosses(intact, damaged, permanent, robotsLost);
}

int32_t GarrisonConsequence::ApplyRobots(const Core::GarrisonSaveData& before, const Combat::CombatReportSide& side,
                                         const Core::GameDatabase& database, Core::GarrisonSaveData& remaining) {
  // These pointers lead into the entries of before, so remaining must be a different record:
  // appending to the same vector could move them.
  std::vector<const Core::GarrisonUnitEntry*> robots;
  for (const std::optional<Core::GarrisonUnitEntry>& entry : before.Entries)
    if (entry && entry->Count > 0 && IsRobot(database, entry->UnitId)) robots.push_back(&*entry);
  if (robots.empty()) return 0;
  std::vector<int> counts;
  // Summed in 64 bits, since several 32-bit counts together can exceed the 32-bit range.
  int64_t total = 0;
  for (const Core::GarrisonUnitEntry* robot : robots) {
    counts.push_back(robot->Count);
    total += robot->Count;
  }
  // Clamps the loss to what was stationed: with lines of 5 and 3, a reported 20 becomes 8 and a
  // reported -2 becomes 0.
  const int lost = static_cast<int>(std::min<int64_t>(std::max(0, side.RobotPool.Permanent), total));
  const std::vector<int> taken =
      Combat::ProportionalLosses::Allocate(counts, lost, static_cast<int>(robots.size()) - 1);
  for (std::size_t i = 0; i < robots.size(); ++i) {
    // A line without an allocated share loses nothing, and one reduced to zero is dropped instead
    // of being kept as an empty entry.
    const int32_t left = robots[i]->Count - (i < taken.size() ? taken[i] : 0);
    if (left > 0) remaining.Entries.push_back(Core::GarrisonUnitEntry{robots[i]->UnitId, robots[i]->Tier, left});
  }
  return lost;
}

}  // namespace QuarnHalvane::ColonyAttacks
