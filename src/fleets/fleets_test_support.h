#pragma once

// A small colony for the march slots and their travel: a Command Centre, a handful of hulls
// built in code (fast and slow ships, a hauler, robots, a hull without speed), the colony's real
// unit stock, modifier service and Velix wallet, a roster of three captains and a world map,
// on a fake clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "captains/captain_allocation_service.h"
#include "core/resource_definition.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/log/log.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "testing/building_test_data.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Fleets {

constexpr int64_t FleetStart = 1'800'000'000;

struct HullSpec {
  const char* id;
  Core::UnitFamily family;
  Core::ShipClass shipClass;
  double tonnage;
  double travelSpeed;
};

// Speeds in map units: 10 covers 12 cells a minute.
inline constexpr HullSpec HullSpecs[] = {
    {"Unit_Raider", Core::UnitFamily::Ship, Core::ShipClass::Raider, 1, 20},
    {"Unit_Guardian", Core::UnitFamily::Ship, Core::ShipClass::Guardian, 2, 10},
    {"Unit_Warship", Core::UnitFamily::Ship, Core::ShipClass::Warship, 3, 10},
    {"Unit_Robot", Core::UnitFamily::Robot, Core::ShipClass::Any, 1, 30},
    {"Unit_Hauler", Core::UnitFamily::Ship, Core::ShipClass::Civilian, 2, 10},
    {"Unit_SpyDrone", Core::UnitFamily::Ship, Core::ShipClass::Civilian, 1, 40},
    {"Unit_Specter", Core::UnitFamily::Ship, Core::ShipClass::Raider, 1, 10},
    {"Unit_Anchor", Core::UnitFamily::Ship, Core::ShipClass::Structure, 5, 0},
    // So slow that no march of it ever ends.
    {"Unit_Drifter", Core::UnitFamily::Ship, Core::ShipClass::Guardian, 1, 1e-300},
};

class FleetColony {
 public:
  static constexpr int32_t Tiers = 3;

  explicit FleetColony(int32_t commandCentreLevel = 1) {
    Engine::Log::SetEchoToStderr(false);
    auto ionexDefinition = std::make_unique<Core::ResourceDefinition>();
    ionexDefinition->id = "Ionex";
    ionex = data.Database().AddResource(std::move(ionexDefinition));
    commandCenter = &data.AddCommandCenter(12, {0, 0});
    for (const HullSpec& spec : HullSpecs) {
      auto unit = std::make_unique<Core::UnitDefinition>();
      unit->id = spec.id;
      unit->unitFamily = spec.family;
      unit->shipClass = spec.shipClass;
      unit->tonnage = spec.tonnage;
      unit->travelSpeed = spec.travelSpeed;
      for (int32_t tier = 1; tier <= Tiers; ++tier) {
        Core::UnitTierData tierData;
        tierData.requiredCommandCenterLevel = 1;
        // The reference warship of tier n costs n × (1,000 Metal, 400 Ionex, 300 Water) / 3.
        if (std::string(spec.id) == "Unit_Warship")
          tierData.cost = {{data.Metal(), 1000.0 * tier / 3}, {ionex, 400.0 * tier / 3}, {data.Water(), 100.0 * tier}};
        unit->tiers.push_back(tierData);
      }
      hulls.push_back(data.Database().AddUnit(std::move(unit)));
    }
    SetCentreLevel(commandCentreLevel);
    units = std::make_unique<Economy::UnitProductionService>(&clock.Clock(), &data.Database(), &inventory, &manager,
                                                             &production.ModifierService());
    fleets = std::make_unique<FleetAllocationService>(&data.Database(), units.get(), &manager, &allocations,
                                                      [this] { return researchBonus; });
    allocations.AddSource(fleets.get());
    for (const char* id : {"CAP_A", "CAP_B", "CAP_C"}) {
      Core::CaptainSaveData captain;
      captain.CaptainId = id;
      roster.Owned.push_back(captain);
    }
    roster.ActiveRoster = {"CAP_A", "CAP_B"};
    units->LoadFrom(&record, nullptr);
    fleets->LoadFrom(&record, &roster);
    travel = std::make_unique<FleetTravelService>(
        &clock.Clock(), &data.Database(), fleets.get(), &production.ModifierService(), units.get(), &wallet,
        [this] { return colony; }, [this]() -> const World::WorldMap* { return world.get(); });
  }

  // A centre of level 0 is a colony without one.
  void SetCentreLevel(int32_t level) {
    if (centre != nullptr) manager.Remove(centre);
    centre = level > 0 ? &manager.Create(commandCenter, {0, 0}, level, Core::ConstructionState::Idle) : nullptr;
  }

  // Ready hulls in the colony and a composition of them on the slot.
  void Compose(int32_t slot, const std::string& unitId, int32_t count, int32_t tier = 1) {
    units->AddReady(unitId, tier, count);
    std::vector<FleetUnitRequest> request{{unitId, tier, count}};
    ASSERT_EQ(fleets->TrySetComposition(slot, request), FleetAllocationResult::Success);
  }

  Economy::ModifierService& Modifiers() { return production.ModifierService(); }

  Testing::BuildingTestData data;
  const Core::ResourceDefinition* ionex = nullptr;
  // The units of HullSpecs, in order, for tests that give them battle figures.
  std::vector<Core::UnitDefinition*> hulls;
  Testing::FakeClock clock{FleetStart};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  Economy::ResourceInventory inventory{&data.Database(), &clock.Clock()};
  Economy::BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  Core::BuildingDefinition* commandCenter = nullptr;
  Economy::BuildingInstance* centre = nullptr;
  Core::FleetSaveData record;
  Core::CaptainRosterSaveData roster;
  Captains::CaptainAllocationService allocations;
  double researchBonus = 0;
  std::unique_ptr<Economy::UnitProductionService> units;
  std::unique_ptr<FleetAllocationService> fleets;
  Economy::DiamondWallet wallet{100};
  Core::WorldCoordinate colony = Core::WorldCoordinate::At(100, 100);
  std::unique_ptr<World::WorldMap> world = std::make_unique<World::WorldMap>(1, 2);
  std::unique_ptr<FleetTravelService> travel;
};

}  // namespace QuarnHalvane::Fleets
