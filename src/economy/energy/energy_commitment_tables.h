#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "combat/ship_class.h"
#include "core/save/unit_production_save_data.h"
#include "core/unit_family.h"

namespace QuarnHalvane::Economy {

// The nominal energy a running job commits to the grid, by job kind and level. Pure tables and
// rules; the job services read them when a job starts.
class EnergyCommitmentTables {
 public:
  static constexpr double MinimumFill = 0.1;
  static constexpr double SupportFamilyFactor = 0.5;
  static constexpr double RepairFactor = 0.3;
  static constexpr double DefenceRepairFactor = 5.0;
  static constexpr double DefenceRepairPassiveBase = 10.0;
  static constexpr double DefenceRepairPassiveSpan = 200.0;
  static constexpr int32_t DefenceRepairTopLevel = 30;

  // By unit tier 1..10.
  static constexpr std::array<double, 10> WarshipProduction{40, 80, 200, 450, 1200, 3000, 8000, 18000, 40000, 70000};
  // By the research centre level a research requires, 1..30.
  static constexpr std::array<double, 30> ResearchByRequiredLevel{
      150,  190,  240,  310,   400,   510,   650,   830,   1050,  1350,  1750,  2200,  2800,   3600,   4600,
      5850, 7500, 9600, 12000, 15500, 20000, 25500, 32500, 41500, 53000, 67500, 86500, 110000, 141000, 180000};
  // By equipment rarity: blue, purple, orange.
  static constexpr std::array<double, 3> ArsenalCraft{150, 2000, 12000};

  // How full a batch is: MinimumFill without units or capacity, else count / capacity in
  // MinimumFill..1.
  static double Fill(int32_t count, int32_t capacity);
  // 0 for a tier outside 1..10. Warships (raiders, guardians, warships) count in full, civilian
  // ships and robots at SupportFamilyFactor; a repair lane at RepairFactor; rounded half away
  // from zero to a whole number.
  static double ForUnitJob(Core::UnitFamily family, Combat::ShipClass shipClass, Core::ProductionLaneKind kind,
                           int32_t tier, int32_t count, int32_t capacity);
  // 0 below level 1; levels above 30 count as 30.
  static double ForResearch(int32_t requiredResearchCentreLevel);
  // 0 below level 1; from 50 at level 1 to 10000 at level 30 and above.
  static double ForDefenceRepair(int32_t defenceControlLevel);
  static double ForArsenalCraft(int32_t rarityIndex);
  // The table's entry, 0 for an index outside it.
  static double Arsenal(std::span<const double> table, int32_t rarityIndex);
};

}  // namespace QuarnHalvane::Economy
