/*
 * Turns the building and unit tables into one reference row per Command Centre level and holds the
 * gathering formulas. For each row Build settles a producer level, lets AddProduction fill in the
 * output of each mine already open, then copies the metal figure as the gathering rate. NodeAmount
 * reads that rate, so a row without metal leads to 0.
 */
#include "core/signal_catalog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/unit_definition.h"

namespace QuarnHalvane::Core {
namespace {

constexpr std::array<std::string_view, 4> ProductionBuildings = {"MetalMine", "IonexExtractor", "WaterFacility",
                                                                 "CrystalMine"};
// Levels above 20 of a building without sub-units produce a third more than their table says.
constexpr int32_t PlainLevelBoostFrom = 21;
constexpr double PlainLevelBoost = 4.0 / 3.0;

// The highest producer level asked for by a warship tier already open at this Command Centre
// level. It never falls below 1, also without a warship.
int32_t ProducerLevelAt(const UnitDefinition* warship, int32_t commandCentre) {
  int32_t producer = 1;
  if (warship == nullptr) return producer;
  for (const UnitTierData& tier : warship->tiers)
    if (tier.requiredCommandCenterLevel <= commandCentre) producer = std::max(producer, tier.RequiredProducerLevel());
  return producer;
}

void AddProduction(const BuildingDefinition& building, int32_t level, SignalReference& row) {
  const BuildingLevelData* data = building.GetLevel(level);
  if (data == nullptr) return;
  if (!building.usesSubUnits) {
    // A table output of 300 counts as 300 at level 20 and as 400 at level 21.
    const double boost = level >= PlainLevelBoostFrom ? PlainLevelBoost : 1.0;
    for (const ResourceAmount& entry : data->productionPerHour)
      if (entry.IsValid()) row.ProductionPerHour[entry.resource->id] = entry.amount * boost;
    return;
  }
  const SubUnitLevelData* subUnit = building.GetSubUnitLevel(level);
  if (subUnit == nullptr) return;
  const double scale = static_cast<double>(building.GetMaxSubUnits(level)) * data->SubUnitMultiplier();
  for (const ResourceAmount& entry : subUnit->productionPerHour)
    if (entry.IsValid()) row.ProductionPerHour[entry.resource->id] = entry.amount * scale;
}

}  // namespace

int32_t SignalCatalog::NodeAmount(const SignalReference* row, double legalCargo) {
  if (row == nullptr || row->MinimumNode <= 0 || !(row->GatherPerHour > 0)) return 0;
  // Cargo that is not a number carries nothing.
  if (std::isnan(legalCargo)) return 0;
  // A rate of 180 with cargo 100 gives the smaller of 120 and 80, so 80. NaN cargo has to be gone
  // by now, as std::min would return the rate's share for it.
  const double amount = std::floor(std::min(row->GatherPerHour * 40.0 / 60.0, legalCargo * 0.8));
  if (!(amount > 0)) return 0;
  // Casting a double beyond the int32_t range is undefined, so the amount is capped before the
  // cast.
  return amount >= 2'147'483'647.0 ? 2'147'483'647 : static_cast<int32_t>(amount);
}

double SignalCatalog::GatherRate(double personalBase, double bonus) {
  // Base 10 with bonus 0.5 gives 120; a bonus below -1 gives 0, not a negative rate.
  return std::max(0.0, personalBase) * std::max(0.0, bonus + 1.0) * 8.0;
}

SignalCatalog SignalReferenceBuilder::Build(const GameDatabase& data) {
  SignalCatalog catalogue;
  catalogue.Version = Version;
  const UnitDefinition* warship = data.ReferenceWarship();
  for (int32_t c = 1; c <= Levels; ++c) {
    SignalReference row;
    row.CommandCentre = c;
    row.MinimumNode = 1;
    const int32_t producer = ProducerLevelAt(warship, c);
    for (std::string_view id : ProductionBuildings) {
      const BuildingDefinition* building = data.GetBuilding(id);
      if (building == nullptr) continue;
      const BuildingLevelData* first = building->GetLevel(1);
      if (first == nullptr || first->requiredCommandCenterLevel > c) continue;
      // At Command Centre 12 with producer level 9 and 30 building levels, production is read at
      // level 9.
      AddProduction(*building, std::min({c, producer, building->MaxLevel()}), row);
    }
    const auto metal = row.ProductionPerHour.find("Metal");
    row.GatherPerHour = metal == row.ProductionPerHour.end() ? 0.0 : metal->second;
    catalogue.References.emplace(c, std::move(row));
  }
  return catalogue;
}

}  // namespace QuarnHalvane::Core
