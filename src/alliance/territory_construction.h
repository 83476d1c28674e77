#pragma once

#include <cstdint>
#include <vector>

#include "core/resource_amount.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Alliance {

// What alliance territory costs and how much work it takes. Work is counted in points: one
// point per tonne of support, or of attacking fleet, per minute.
class TerritoryConstruction {
 public:
  static constexpr double PointsPerTonnePerMinute = 1.0;
  static constexpr double TowerSupportCap = 20'000;
  static constexpr double HeadquartersSupportCap = 40'000;
  static constexpr double TowerBuildPoints = 600'000;
  static constexpr double HeadquartersBuildPoints = 1'200'000;
  static constexpr double TowerDemolishPoints = 300'000;
  static constexpr double HeadquartersDemolishPoints = 600'000;
  // A placed site on which no work has been done lapses after this.
  static constexpr int64_t UnsupportedSiteSeconds = 1'800;
  // A started site left without support lapses this long after its last work.
  static constexpr int64_t StalledSiteSeconds = 7'200;
  // Share of the construction cost left as rubble when a site is cancelled.
  static constexpr double RubbleShare = 0.7;

  // Always Metal, Ionex, EnergyCrystal in that order; empty without a database, since the
  // amounts need its resource definitions.
  struct TerritoryCost {
    TerritoryCost(const Core::GameDatabase* database, double metal, double ionex, double crystal);

    std::vector<Core::ResourceAmount> Amounts;
  };

  static double SupportCapFor(bool isHeadquarters);
  static double BuildPointsFor(bool isHeadquarters);
  static double DemolishPointsFor(bool isHeadquarters);
  static std::vector<Core::ResourceAmount> CostFor(const Core::GameDatabase* database, bool isHeadquarters);
};

}  // namespace QuarnHalvane::Alliance
