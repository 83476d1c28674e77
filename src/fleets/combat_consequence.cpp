/*
 * Rewrites a fleet slot from one side of a battle report and works out the debris. Apply collects
 * the surviving lines and the losses in two lists: ships come from the report's groups, robots
 * from the slot's own lines, over which Spread divides the pool's losses. The new lines then
 * replace the old ones, and if nothing among them can fly they are moved to the losses too. Debris
 * is computed last, from the complete list.
 */
#include "fleets/combat_consequence.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "combat/combat_report.h"
#include "combat/loss_classifier.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "fleets/debris_calculator.h"

namespace QuarnHalvane::Fleets {

namespace {

using Core::FleetUnitEntry;

// Negative values become 0 and values too large for 32 bits stop at the maximum, instead of
// wrapping.
int32_t ToInt(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

FleetUnitEntry Line(std::optional<std::string> unitId, int32_t tier, int32_t healthy, int32_t damaged) {
  FleetUnitEntry line;
  line.UnitId = std::move(unitId);
  line.Tier = tier;
  line.HealthyCount = healthy;
  line.DamagedCount = damaged;
  return line;
}

// Null both for an entry without an id and for an id the database does not know. The database
// itself must not be null; callers check it first.
const Core::UnitDefinition* UnitOf(const FleetUnitEntry& entry, const Core::GameDatabase* database) {
  return entry.UnitId ? database->GetUnit(*entry.UnitId) : nullptr;
}

}  // namespace

// The pointers lead into the slot's own entries, so they hold only until those entries are
// replaced or resized.
std::vector<const FleetUnitEntry*> CombatConsequence::RobotLinesOf(const Core::FleetSlotSaveData* slot,
                                                                   const Core::GameDatabase* database) {
  std::vector<const FleetUnitEntry*> lines;
  if (slot == nullptr || database == nullptr) return lines;
  for (const FleetUnitEntry& entry : slot->Entries) {
    if (entry.TotalCount() <= 0) continue;
    const Core::UnitDefinition* unit = UnitOf(entry, database);
    if (unit != nullptr && unit->IsRobot()) lines.push_back(&entry);
  }
  return lines;
}

// Lines of 6 and 4 robots that lose 5 together lose 3 and 2. The result has one pair per line in
// the given order, including lines that lose nothing.
std::vector<std::pair<const FleetUnitEntry*, int32_t>> CombatConsequence::Spread(
    const std::vector<const FleetUnitEntry*>& lines, int64_t total) {
  std::vector<std::pair<const FleetUnitEntry*, int32_t>> spread;
  std::vector<int> counts;
  int64_t sum = 0;
  for (const FleetUnitEntry* line : lines) {
    counts.push_back(ToInt(line->TotalCount()));
    sum += counts.back();
  }
  std::vector<int> lost(lines.size(), 0);
  if (total >= 1 && sum >= 1) {
    if (total >= sum) {
      lost = counts;
    } else {
      // max_element gives the first of several equal lines, which settles who takes the remainder.
      // The list cannot be empty here, because the sum is at least 1.
      const int largest = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
      lost = Combat::ProportionalLosses::Allocate(counts, ToInt(total), largest);
    }
  }
  for (size_t i = 0; i < lines.size(); ++i) spread.emplace_back(lines[i], lost[i]);
  return spread;
}

// Damaged hulls count as well: one damaged ship with propulsion is enough to bring the robots
// home.
bool CombatConsequence::HasPropulsive(const Core::FleetSlotSaveData* slot, const Core::GameDatabase* database) {
  if (slot == nullptr || database == nullptr) return false;
  return std::any_of(slot->Entries.begin(), slot->Entries.end(), [database](const FleetUnitEntry& entry) {
    const Core::UnitDefinition* unit = entry.TotalCount() > 0 ? UnitOf(entry, database) : nullptr;
    return unit != nullptr && unit->IsPropulsive();
  });
}

MissionConsequence CombatConsequence::Apply(Core::FleetSlotSaveData* slot, const Combat::CombatReportSide* side,
                                            const Core::GameDatabase* database) {
  if (slot == nullptr || database == nullptr) return {};
  std::vector<FleetUnitEntry> lines;
  std::vector<DebrisCalculator::Loss> losses;
  if (side != nullptr) {
    for (const Combat::CombatReportGroup& group : side->Groups) {
      const Core::UnitDefinition* unit = group.UnitId.empty() ? nullptr : database->GetUnit(group.UnitId);
      if (unit == nullptr) continue;
      // The report decides the counts, not the old entries. A group with nobody intact or damaged
      // adds no line, so the slot holds no empty ones.
      if (group.Intact > 0 || group.Damaged > 0)
        lines.push_back(Line(group.UnitId, group.Tier, std::max(group.Intact, 0), std::max(group.Damaged, 0)));
      if (group.Permanent > 0) losses.push_back({unit, group.Tier, group.Permanent});
    }
  }
  // Robots fight as one pool, so the pool's losses are shared out over the robot lines aboard.
  const std::vector<const FleetUnitEntry*> robots = RobotLinesOf(slot, database);
  if (!robots.empty()) {
    const int64_t lostRobots = side != nullptr ? side->RobotPool.Permanent : 0;
    for (const auto& [line, lost] : Spread(robots, lostRobots)) {
      const int64_t remaining = line->TotalCount() - lost;
      // Robots have no damaged state after a battle: whatever is left of a line returns as
      // healthy.
      if (remaining > 0) lines.push_back(Line(line->UnitId, line->Tier, ToInt(remaining), 0));
      if (lost >= 1) losses.push_back({UnitOf(*line, database), line->Tier, lost});
    }
  }
  // From here on the robot pointers are no longer valid. The losses keep unit definitions from the
  // database, not entries, so they are unaffected.
  slot->Entries = std::move(lines);
  // Nothing left that can fly home: the fleet is lost with everything aboard.
  if (!slot->Entries.empty() && !HasPropulsive(slot, database)) {
    for (const FleetUnitEntry& entry : slot->Entries) {
      const Core::UnitDefinition* unit = UnitOf(entry, database);
      // Comes on top of the battle's own losses: with three warships destroyed and two anchors and
      // four robots left over, all nine units go into the debris calculation.
      if (unit != nullptr && entry.TotalCount() >= 1) losses.push_back({unit, entry.Tier, ToInt(entry.TotalCount())});
    }
    slot->Entries.clear();
  }
  // One value serves both flags, because a slot that still has entries at this point has passed
  // the propulsion check.
  const bool survivors = !slot->Entries.empty();
  return MissionConsequence{survivors, survivors, DebrisCalculator::For(losses)};
}

}  // namespace QuarnHalvane::Fleets
