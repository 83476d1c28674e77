/*
 * Works out what a settlement building yields per hour as a share of what its counterpart in the
 * main colony makes at its highest level. PerHour takes the base from MainLv30BaseProduction,
 * which finds the building and sums its top-level output, and multiplies it by the share for the
 * level and region. The resource comes back through a reference parameter beside the amount.
 * Nothing is kept between calls.
 */
#include "settlements/settlement_production.h"

#include "core/building_definition.h"
#include "core/game_database.h"
#include "settlements/settlement_rules.h"

namespace QuarnHalvane::Settlements {
namespace {

const Core::BuildingDefinition* MainBuilding(const Core::GameDatabase* database, ColonyBuildingKind kind) {
  const auto id = SettlementProduction::MainBuildingIdFor(kind);
  if (!id || database == nullptr) return nullptr;
  return database->GetBuilding(*id);
}

double RoofMultiplier(const Core::BuildingDefinition& building) {
  const Core::BuildingLevelData* top = building.GetLevel(building.MaxLevel());
  return top == nullptr ? 1.0 : static_cast<double>(top->SubUnitMultiplier());
}

// The amounts of all counted entries are summed, but the resource is that of the last one, so the
// result fits buildings that make a single resource.
double Compute(const Core::BuildingDefinition& building, const Core::ResourceDefinition*& resource) {
  if (!building.usesSubUnits) {
    const Core::BuildingLevelData* top = building.GetLevel(building.MaxLevel());
    if (top == nullptr) return 0;
    double sum = 0;
    for (const Core::ResourceAmount& entry : top->productionPerHour) {
      if (!entry.IsValid()) continue;
      sum += entry.amount;
      resource = entry.resource;
    }
    // Above 20 levels the top level's output is raised by a third: 300 becomes 400.
    return building.MaxLevel() > 20 ? sum * 4.0 / 3.0 : sum;
  }
  const Core::SubUnitLevelData* top = building.GetSubUnitLevel(building.MaxSubUnitLevel());
  if (top == nullptr) return 0;
  double sum = 0;
  for (const Core::ResourceAmount& entry : top->productionPerHour) {
    // Written as a negation so that a NaN amount is skipped too.
    if (!entry.IsValid() || !(entry.amount > 0)) continue;
    sum += entry.amount;
    resource = entry.resource;
  }
  return sum * SettlementProduction::MainLv30Wells * RoofMultiplier(building);
}

}  // namespace

std::optional<std::string_view> SettlementProduction::MainBuildingIdFor(ColonyBuildingKind kind) {
  switch (kind) {
    case ColonyBuildingKind::MetalMine:
      return "MetalMine";
    case ColonyBuildingKind::IonexExtractor:
      return "IonexExtractor";
    case ColonyBuildingKind::WaterFacility:
      return "WaterFacility";
    case ColonyBuildingKind::CrystalHarvester:
      // The one kind whose id in the main colony differs from its own name.
      return "CrystalMine";
    default:
      return std::nullopt;
  }
}

double SettlementProduction::MainLv30BaseProduction(const Core::GameDatabase* database, ColonyBuildingKind kind,
                                                    const Core::ResourceDefinition*& resource) {
  // Cleared first, so a kind without a building leaves null and not the caller's earlier resource.
  resource = nullptr;
  const Core::BuildingDefinition* building = MainBuilding(database, kind);
  return building == nullptr ? 0 : Compute(*building, resource);
}

double SettlementProduction::MainLv30RoofMultiplier(const Core::GameDatabase* database, ColonyBuildingKind kind) {
  const Core::BuildingDefinition* building = MainBuilding(database, kind);
  return building == nullptr ? 1.0 : RoofMultiplier(*building);
}

double SettlementProduction::PerHour(const Core::GameDatabase* database, ColonyBuildingKind kind, int32_t level,
                                     Core::WorldRegion region, const Core::ResourceDefinition*& resource) {
  const double base = MainLv30BaseProduction(database, kind, resource);
  // Also stops a NaN base before it reaches the share.
  if (!(base > 0)) return 0;
  return base * ShareOfMainLv30(level, region);
}

}  // namespace QuarnHalvane::Settlements
