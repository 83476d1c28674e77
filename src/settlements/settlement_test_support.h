#pragma once

// A small game database for the settlement tests: the four resources and the main colony's
// four resource buildings as level producers with ten levels, so that a reference figure is
// simply the top level's yield.

#include <memory>
#include <string>

#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/world_geometry.h"
#include "settlements/settlement_references.h"

namespace QuarnHalvane::Settlements {

// Squares of each region.
inline const Core::WorldCoordinate OuterSquare = Core::WorldCoordinate::At(10, 10);
inline const Core::WorldCoordinate MiddleSquare = Core::WorldCoordinate::At(200, 500);
inline const Core::WorldCoordinate InnerSquare = Core::WorldCoordinate::At(300, 500);
inline const Core::WorldCoordinate CoreSquare = Core::WorldCoordinate::At(500, 500);

class SettlementTestData {
 public:
  // Top-level yields per hour.
  static constexpr double MetalTop = 3600;
  static constexpr double IonexTop = 7200;
  static constexpr double WaterTop = 1800;
  static constexpr double CrystalTop = 900;

  SettlementTestData() {
    metal = AddResource("Metal");
    const auto* ionex = AddResource("Ionex");
    const auto* water = AddResource("Water");
    const auto* crystal = AddResource("EnergyCrystal");
    AddProducer("MetalMine", metal, MetalTop, 10);
    AddProducer("IonexExtractor", ionex, IonexTop, 10);
    AddProducer("WaterFacility", water, WaterTop, 10);
    AddProducer("CrystalMine", crystal, CrystalTop, 10);
  }

  const Core::GameDatabase* Database() const { return &database; }
  // Read on the first ask: add buildings before.
  const SettlementReferences& References() const { return references; }
  Core::GameDatabase& Mutable() { return database; }
  const Core::ResourceDefinition* Metal() const { return metal; }

  const Core::ResourceDefinition* AddResource(const std::string& id) {
    auto resource = std::make_unique<Core::ResourceDefinition>();
    resource->id = id;
    return database.AddResource(std::move(resource));
  }

  // Level n yields n / levels of the top figure.
  Core::BuildingDefinition& AddProducer(const std::string& id, const Core::ResourceDefinition* yields, double top,
                                        int32_t levels) {
    auto kind = std::make_unique<Core::BuildingDefinition>();
    kind->id = id;
    for (int32_t level = 1; level <= levels; ++level) {
      Core::BuildingLevelData data;
      data.productionPerHour = {{yields, top * level / levels}};
      kind->levels.push_back(data);
    }
    return *database.AddBuilding(std::move(kind));
  }

 private:
  Core::GameDatabase database;
  SettlementReferences references{&database};
  const Core::ResourceDefinition* metal = nullptr;
};

}  // namespace QuarnHalvane::Settlements
