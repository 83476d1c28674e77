/*
 * Turns the kind of an alliance structure, headquarters or tower, into its support cap, work
 * points and construction cost. The functions keep no state; the cost is looked up in the database
 * again at each call.
 */
#include "alliance/territory_construction.h"

#include "core/game_database.h"

namespace QuarnHalvane::Alliance {

TerritoryConstruction::TerritoryCost::TerritoryCost(const Core::GameDatabase* database, double metal, double ionex,
                                                    double crystal) {
  if (database == nullptr) return;
  Amounts = {{database->GetResource("Metal"), metal},
             {database->GetResource("Ionex"), ionex},
             {database->GetResource("EnergyCrystal"), crystal}};
}

double TerritoryConstruction::SupportCapFor(bool isHeadquarters) {
  return isHeadquarters ? HeadquartersSupportCap : TowerSupportCap;
}

// Both kinds take 30 minutes at full support: 600,000 points at 20,000 t, or 1,200,000 at 40,000
// t.
double TerritoryConstruction::BuildPointsFor(bool isHeadquarters) {
  return isHeadquarters ? HeadquartersBuildPoints : TowerBuildPoints;
}

double TerritoryConstruction::DemolishPointsFor(bool isHeadquarters) {
  return isHeadquarters ? HeadquartersDemolishPoints : TowerDemolishPoints;
}

std::vector<Core::ResourceAmount> TerritoryConstruction::CostFor(const Core::GameDatabase* database,
                                                                 bool isHeadquarters) {
  // A headquarters costs four times a tower in each resource, though its points only double.
  if (isHeadquarters) return TerritoryCost(database, 6'000'000, 2'400'000, 600'000).Amounts;
  return TerritoryCost(database, 1'500'000, 600'000, 150'000).Amounts;
}

}  // namespace QuarnHalvane::Alliance
