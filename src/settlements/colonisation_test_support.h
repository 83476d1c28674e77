#pragma once

// A colony with march slots, an ark hull and a small map of Outposts, for the ark expeditions:
// the fleet services of the fleets' own tests, a settlement registry and the founding rights over
// facts each test sets.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/unit_definition.h"
#include "fleets/fleets_test_support.h"
#include "settlements/colonisation_service.h"
#include "settlements/colony_founding_service.h"
#include "settlements/settlement_registry.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Settlements {

// Outposts 11..14 around the colony at (100, 100): 11 and 12 at the same distance east and west,
// 13 and 14 further out; 15 is held by another player; 20 is a colony site.
inline const Core::WorldCoordinate East = Core::WorldCoordinate::At(130, 100);
inline const Core::WorldCoordinate West = Core::WorldCoordinate::At(70, 100);
inline const Core::WorldCoordinate FarEast = Core::WorldCoordinate::At(160, 100);
inline const Core::WorldCoordinate FarWest = Core::WorldCoordinate::At(40, 100);
inline const Core::WorldCoordinate Foreign = Core::WorldCoordinate::At(100, 130);
inline const Core::WorldCoordinate ColonySite = Core::WorldCoordinate::At(100, 70);
inline const Core::WorldCoordinate Empty = Core::WorldCoordinate::At(100, 160);

inline std::unique_ptr<World::WorldMap> OutpostMap(int32_t firstId = 11) {
  std::vector<World::MapObject> objects;
  objects.emplace_back(firstId, Core::MapObjectKind::Outpost, East);
  objects.emplace_back(firstId + 1, Core::MapObjectKind::Outpost, West);
  objects.emplace_back(firstId + 2, Core::MapObjectKind::Outpost, FarEast);
  objects.emplace_back(firstId + 3, Core::MapObjectKind::Outpost, FarWest);
  objects.emplace_back(firstId + 4, Core::MapObjectKind::Outpost, Foreign, "player:other");
  objects.emplace_back(firstId + 9, Core::MapObjectKind::Colony, ColonySite);
  return std::make_unique<World::WorldMap>(1, 2, std::move(objects));
}

class ColonisationFixture {
 public:
  ColonisationFixture() {
    auto ark = std::make_unique<Core::UnitDefinition>();
    ark->id = "Unit_Ark";
    ark->unitFamily = Core::UnitFamily::Ship;
    ark->shipClass = Core::ShipClass::Civilian;
    ark->tonnage = 5;
    ark->travelSpeed = 10;
    Core::UnitTierData tier;
    tier.requiredCommandCenterLevel = 1;
    ark->tiers.push_back(tier);
    ark->tiers.push_back(tier);
    fleet.data.Database().AddUnit(std::move(ark));
    fleet.world = OutpostMap();
  }

  // Ready arks and raiders in the colony, composed onto the slot.
  void Load(int32_t slot, int32_t arks, int32_t raiders = 0) {
    std::vector<Fleets::FleetUnitRequest> request;
    if (arks > 0) {
      fleet.units->AddReady("Unit_Ark", 1, arks);
      request.push_back({"Unit_Ark", 1, arks});
    }
    if (raiders > 0) {
      fleet.units->AddReady("Unit_Raider", 1, raiders);
      request.push_back({"Unit_Raider", 1, raiders});
    }
    ASSERT_EQ(fleet.fleets->TrySetComposition(slot, request), Fleets::FleetAllocationResult::Success);
  }
  Core::FleetSlotSaveData& Slot(int32_t index) { return *fleet.fleets->Slot(index); }
  World::MapObject* Site(const Core::WorldCoordinate& square) { return fleet.world->FindSettlementSite(square); }
  // Settlements held elsewhere on the map, straight in the registry.
  void Hold(int32_t count) {
    for (int32_t index = 0; index < count; ++index) {
      registry.Restore(Settlement::FoundedByArk(90 + index, Core::WorldCoordinate::At(500 + index, 900)));
    }
  }

  Fleets::FleetColony fleet;
  SettlementRegistry registry{"player:local", &fleet.data.Database()};
  int32_t commandCentre = 9;
  Core::WorldRegion deepest = Core::WorldRegion::Outer;
  std::function<bool(const Core::WorldCoordinate&)> controls = [](const Core::WorldCoordinate&) { return true; };
  ColonyFoundingService founding{
      [this] { return commandCentre; },
      [this] { return registry.SlotsHeld(); },
      [this] { return deepest; },
      [this](const Core::WorldCoordinate& square) { return controls && controls(square); },
      [this](const Core::WorldCoordinate& square) { return fleet.world->FindSettlementSite(square) != nullptr; },
      [this](const Core::WorldCoordinate& square) {
        const World::MapObject* site = fleet.world->FindSettlementSite(square);
        return site != nullptr && !site->IsClaimed();
      }};
  ColonisationService colonisation{
      fleet.fleets.get(),  fleet.travel.get(), &founding, &registry, [this] { return fleet.world.get(); },
      &fleet.clock.Clock()};
};

}  // namespace QuarnHalvane::Settlements
