/*
 * Turns a job's kind, level and batch size into the energy it commits, by table lookup or by
 * formula. Levels, tiers and indexes out of range are settled before a table is read. ForUnitJob
 * scales its table entry by Fill, and ForArsenalCraft hands its table to Arsenal. No state is
 * kept, so calls may come in any order.
 */
#include "economy/energy/energy_commitment_tables.h"

#include <algorithm>
#include <cmath>

#include "engine/text/rounding.h"

namespace QuarnHalvane::Economy {

double EnergyCommitmentTables::Fill(int32_t count, int32_t capacity) {
  // Returning here also keeps a capacity of 0 out of the division.
  if (count <= 0 || capacity <= 0) return MinimumFill;
  return std::clamp(static_cast<double>(count) / static_cast<double>(capacity), MinimumFill, 1.0);
}

double EnergyCommitmentTables::ForUnitJob(Core::UnitFamily family, Combat::ShipClass shipClass,
                                          Core::ProductionLaneKind kind, int32_t tier, int32_t count,
                                          int32_t capacity) {
  if (tier <= 0 || tier > static_cast<int32_t>(WarshipProduction.size())) return 0.0;
  const double base = WarshipProduction[static_cast<size_t>(tier - 1)];
  const bool warship = family == Core::UnitFamily::Ship &&
                       (shipClass == Combat::ShipClass::Raider || shipClass == Combat::ShipClass::Guardian ||
                        shipClass == Combat::ShipClass::Warship);
  const double familyFactor = warship ? 1.0 : SupportFamilyFactor;
  const double kindFactor = kind == Core::ProductionLaneKind::Repair ? RepairFactor : 1.0;
  // Tier 3 with 120 of 400 units gives 200 × 0.3 = 60 for a raider, and 18 in a repair lane.
  return Engine::RoundHalfAwayFromZero(kindFactor * (familyFactor * base) * Fill(count, capacity));
}

double EnergyCommitmentTables::ForResearch(int32_t requiredResearchCentreLevel) {
  if (requiredResearchCentreLevel < 1) return 0.0;
  const int32_t level = std::min(requiredResearchCentreLevel, static_cast<int32_t>(ResearchByRequiredLevel.size()));
  return ResearchByRequiredLevel[static_cast<size_t>(level - 1)];
}

double EnergyCommitmentTables::ForDefenceRepair(int32_t defenceControlLevel) {
  if (defenceControlLevel < 1) return 0.0;
  const int32_t level = std::min(defenceControlLevel, DefenceRepairTopLevel);
  // The exponent runs from 0 at level 1 to 1 at level 30, so the passive value grows from 10 to
  // 2000.
  const double exponent = static_cast<double>(level - 1) / static_cast<double>(DefenceRepairTopLevel - 1);
  const double passive =
      Engine::RoundHalfAwayFromZero(std::pow(DefenceRepairPassiveSpan, exponent) * DefenceRepairPassiveBase);
  // The passive value is already whole here, so results move in steps of five: level 2 gives 12,
  // then 60.
  return Engine::RoundHalfAwayFromZero(passive * DefenceRepairFactor);
}

double EnergyCommitmentTables::ForArsenalCraft(int32_t rarityIndex) { return Arsenal(ArsenalCraft, rarityIndex); }

double EnergyCommitmentTables::Arsenal(std::span<const double> table, int32_t rarityIndex) {
  if (rarityIndex < 0 || static_cast<size_t>(rarityIndex) >= table.size()) return 0.0;
  return table[static_cast<size_t>(rarityIndex)];
}

}  // namespace QuarnHalvane::Economy
