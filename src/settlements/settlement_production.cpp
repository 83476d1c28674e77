#include "settlements/settlement_production.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "settlements/settlement_rules.h"

namespace QuarnHalvane::Settlements {
namespace {

struct Reference {
  double perHour = 0;
  const Core::ResourceDefinition* resource = nullptr;
};

// Every rate, capacity and boundary asks for the reference, so each database's four are
// worked out once. The game data is filled before the first settlement reads it and lives
// as long as the session; tests forget the table between cases.
std::unordered_map<const Core::GameDatabase*, std::array<Reference, 4>>& References() {
  static std::unordered_map<const Core::GameDatabase*, std::array<Reference, 4>> table;
  return table;
}

const Core::BuildingDefinition* MainBuilding(const Core::GameDatabase* database, ColonyBuildingKind kind) {
  const auto id = SettlementProduction::MainBuildingIdFor(kind);
  if (!id || database == nullptr) return nullptr;
  return database->GetBuilding(*id);
}

double RoofMultiplier(const Core::BuildingDefinition& building) {
  const Core::BuildingLevelData* top = building.GetLevel(building.MaxLevel());
  return top == nullptr ? 1.0 : static_cast<double>(top->SubUnitMultiplier());
}

Reference Compute(const Core::BuildingDefinition& building) {
  Reference reference;
  if (!building.usesSubUnits) {
    const Core::BuildingLevelData* top = building.GetLevel(building.MaxLevel());
    if (top == nullptr) return reference;
    double sum = 0;
    for (const Core::ResourceAmount& entry : top->productionPerHour) {
      if (!entry.IsValid()) continue;
      sum += entry.amount;
      reference.resource = entry.resource;
    }
    reference.perHour = building.MaxLevel() > 20 ? sum * 4.0 / 3.0 : sum;
    return reference;
  }
  const Core::SubUnitLevelData* top = building.GetSubUnitLevel(building.MaxSubUnitLevel());
  if (top == nullptr) return reference;
  double sum = 0;
  for (const Core::ResourceAmount& entry : top->productionPerHour) {
    if (!entry.IsValid() || !(entry.amount > 0)) continue;
    sum += entry.amount;
    reference.resource = entry.resource;
  }
  reference.perHour = sum * SettlementProduction::MainLv30Wells * RoofMultiplier(building);
  return reference;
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
      return "CrystalMine";
    default:
      return std::nullopt;
  }
}

double SettlementProduction::MainLv30BaseProduction(const Core::GameDatabase* database, ColonyBuildingKind kind,
                                                    const Core::ResourceDefinition*& resource) {
  resource = nullptr;
  if (database == nullptr || !MainBuildingIdFor(kind)) return 0;
  auto found = References().find(database);
  if (found == References().end()) {
    std::array<Reference, 4> references{};
    for (size_t index = 0; index < SettlementRules::ResourceBuildings.size(); ++index) {
      const Core::BuildingDefinition* building = MainBuilding(database, SettlementRules::ResourceBuildings[index]);
      if (building != nullptr) references[index] = Compute(*building);
    }
    found = References().emplace(database, references).first;
  }
  const auto& kinds = SettlementRules::ResourceBuildings;
  const Reference& reference =
      found->second[static_cast<size_t>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin())];
  resource = reference.resource;
  return reference.perHour;
}

void SettlementProduction::ForgetReferences() { References().clear(); }

double SettlementProduction::MainLv30RoofMultiplier(const Core::GameDatabase* database, ColonyBuildingKind kind) {
  const Core::BuildingDefinition* building = MainBuilding(database, kind);
  return building == nullptr ? 1.0 : RoofMultiplier(*building);
}

double SettlementProduction::RegionFactor(Core::WorldRegion region) {
  switch (region) {
    case Core::WorldRegion::Outer:
      return 0.4;
    case Core::WorldRegion::Middle:
      return 0.5;
    case Core::WorldRegion::Inner:
      return 0.6;
    case Core::WorldRegion::Core:
      return 0.7;
    default:
      return 0;
  }
}

double SettlementProduction::ShareOfMainLv30(int32_t level, Core::WorldRegion region) {
  if (level < 1) return 0;
  return level / 10.0 * RegionFactor(region);
}

double SettlementProduction::PerHour(const Core::GameDatabase* database, ColonyBuildingKind kind, int32_t level,
                                     Core::WorldRegion region, const Core::ResourceDefinition*& resource) {
  const double base = MainLv30BaseProduction(database, kind, resource);
  if (!(base > 0)) return 0;
  return base * ShareOfMainLv30(level, region);
}

}  // namespace QuarnHalvane::Settlements
