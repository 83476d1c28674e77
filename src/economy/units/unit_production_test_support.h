/*
 * Builds a colony in the constructor of one fixture: building and unit definitions first, then
 * stock and a Command Centre, and last the service the lanes belong to. Every object shares one
 * fake clock and one definition database. A test then adds producers, replaces the centre to reach
 * another level, and attaches a power supply. The service reads t10 and vip through callbacks, so
 * a test can change those fields after construction.
 */
#pragma once

// A small colony for the unit lanes: a Command Centre, the three producers and a handful of units
// built in code, with an energy hook whose supply the test sets.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_distribution.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Economy {

constexpr int64_t LaneStart = 1'700'000'000;

// One row of the table below; the LaneColony constructor expands it into tiers 1 up to and
// including tiers.
struct UnitSpec {
  const char* id;
  Core::UnitFamily family;
  Core::ShipClass shipClass;
  int32_t tiers;
};

// Raider tier k: k × 10 Metal, Command Centre k, producer level 1 (tier 3: level 3).
inline constexpr UnitSpec UnitSpecs[] = {
    {"Unit_Raider", Core::UnitFamily::Ship, Core::ShipClass::Raider, 10},
    {"Unit_Guardian", Core::UnitFamily::Ship, Core::ShipClass::Guardian, 10},
    {"Unit_Warship", Core::UnitFamily::Ship, Core::ShipClass::Warship, 10},
    {"Unit_Robot", Core::UnitFamily::Robot, Core::ShipClass::Any, 10},
    {"Unit_Hauler", Core::UnitFamily::Ship, Core::ShipClass::Civilian, 10},
    {"Unit_Ark", Core::UnitFamily::Ship, Core::ShipClass::Civilian, 1},
    {"Unit_SpyDrone", Core::UnitFamily::Ship, Core::ShipClass::Civilian, 10},
    {"Unit_Turret", Core::UnitFamily::Ship, Core::ShipClass::Structure, 10},
    {"Unit_Free", Core::UnitFamily::Ship, Core::ShipClass::Guardian, 1},
};

// The callbacks given to the service capture this, so a colony must stay at the address where it
// was built.
class LaneColony {
 public:
  LaneColony() {
    Engine::Log::SetEchoToStderr(false);
    commandCenter = &data.AddCommandCenter(12, {0, 0});
    for (const char* id : {"SpaceShipyard", "RobotFoundry", "CivilianShipyard"})
      producers[id] = &data.AddKind(id, 5, 1.0);
    for (const UnitSpec& spec : UnitSpecs) {
      auto unit = std::make_unique<Core::UnitDefinition>();
      unit->id = spec.id;
      unit->unitFamily = spec.family;
      unit->shipClass = spec.shipClass;
      for (int32_t tier = 1; tier <= spec.tiers; ++tier) {
        Core::UnitTierData tierData;
        tierData.requiredCommandCenterLevel = tier;
        // Only tier 3 asks for more than a level 1 producer: tier 2 needs Command Centre 2 and
        // producer 1, tier 3 needs 3 and 3, tier 4 needs 4 and 1.
        tierData.requiredProducerLevel = tier == 3 ? 3 : 1;
        // "Unit_Free" has no canonical cost.
        if (std::string(spec.id) != "Unit_Free") tierData.cost = {{data.Metal(), 10.0 * tier}};
        unit->tiers.push_back(tierData);
      }
      data.Database().AddUnit(std::move(unit));
    }
    inventory.Add(data.Metal(), 100'000);
    // Level 12 meets the highest tier requirement in the table, 10, so a test of a centre that is
    // too low calls SetCentreLevel first.
    centre = &manager.Create(commandCenter, {0, 0}, 12, Core::ConstructionState::Idle);
    service = std::make_unique<UnitProductionService>(&clock.Clock(), &data.Database(), &inventory, &manager,
                                                      &production.ModifierService(), [this] { return t10; });
    service->SetVipLevel([this] { return vip; });
  }

  // Level 0 gives a building still under construction. An id other than the three registered in
  // the constructor makes at() throw std::out_of_range.
  BuildingInstance& Producer(const std::string& id, int32_t level) {
    return manager.Create(producers.at(id), {0, 0}, level,
                          level > 0 ? Core::ConstructionState::Idle : Core::ConstructionState::UnderConstruction);
  }
  void SetCentreLevel(int32_t level) {
    // A test must read centre again after this call, as a pointer kept from before still names the
    // removed building.
    manager.Remove(centre);
    centre = &manager.Create(commandCenter, {0, 0}, level, Core::ConstructionState::Idle);
  }
  // The result of FindLane is dereferenced unchecked, so the id must name a lane the service has.
  const ProductionLane& Lane(const std::string& id) const { return *service->FindLane(id); }

  // Whole jobs are powered in lane order while the supply lasts.
  void PowerWith(double supply) {
    // The supply is captured by value and left starts afresh on each call, so allocations do not
    // carry over from one call to the next. A job that does not fit is passed over and later ones
    // are still tried: with supply 10 and requests of 6, 5 and 4, the first and third are powered.
    service->AttachEnergy([this, supply] {
      EnergyDistributionResult::AllocationMap allocations;
      double left = supply;
      double requested = 0;
      for (const EnergyConsumer& job : service->EnergyJobs()) {
        // Counts the jobs left without power too, so requested can exceed supply.
        requested += job.Request();
        if (job.Request() <= left) {
          allocations[job.Id()] = job.Request();
          left -= job.Request();
        }
      }
      return EnergyDistributionResult(supply, requested, 1.0, allocations, {}, 0);
    });
  }

  // Members are initialised in the order they are declared, and later ones take pointers to
  // earlier ones, so data and clock must stay ahead of production, inventory and manager.
  QuarnHalvane::Testing::BuildingTestData data;
  QuarnHalvane::Testing::FakeClock clock{LaneStart};
  QuarnHalvane::Testing::FakeBuildingProduction production{&clock.Clock()};
  ResourceInventory inventory{&data.Database(), &clock.Clock()};
  BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  Core::BuildingDefinition* commandCenter = nullptr;
  std::map<std::string, Core::BuildingDefinition*> producers;
  BuildingInstance* centre = nullptr;
  std::unique_ptr<UnitProductionService> service;
  int32_t t10 = 10;
  int32_t vip = 0;
};

}  // namespace QuarnHalvane::Economy
