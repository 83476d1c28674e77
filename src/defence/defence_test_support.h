/*
 * Sets up the world the defence tests run in, in two stages. DefenceGameData fills the database
 * with resources, building kinds and units, and DefenceColony then builds the clock, inventory,
 * building manager and unit service on top of it. Tests change the colony through SetCentreLevel
 * and Place, and services given its manager see the new buildings on their next query.
 */
#pragma once

// A small colony for the defence services: a Command Centre, the barrier, tower and defence
// control kinds, a reference warship whose tiers unlock at Command Centre 1, 3 and 6, a few
// garrison hulls, the colony's real inventory, buildings and unit stock, on a fake clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "captains/captain_allocation_service.h"
#include "core/resource_definition.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "engine/log/log.h"
#include "testing/building_test_data.h"
#include "testing/fake_building_production.h"
#include "testing/fake_clock.h"

namespace QuarnHalvane::Defence {

constexpr int64_t DefenceStart = 1'800'000'000;

// One row of the reference warship's tiers, copied field by field into the unit definition. The
// level is the Command Centre level the tier requires.
struct ReferenceTier {
  double health;
  double attack;
  double defense;
  double metalCost;
  int32_t commandCentreLevel;
};

// Tier health 400 makes the figures of the rules easy to follow by hand.
inline constexpr ReferenceTier ReferenceTiers[] = {
    {400, 300, 40, 100, 1},
    {800, 600, 80, 200, 3},
    {1200, 900, 120, 300, 6},
};

struct GarrisonHull {
  const char* id;
  Core::UnitFamily family;
  Core::ShipClass shipClass;
  double tonnage;
};

// The rows mix ship, robot, civilian and structure hulls with different tonnages. They have no
// combat figures of their own here, because their tiers are created with default values.
inline constexpr GarrisonHull GarrisonHulls[] = {
    {"Unit_Raider", Core::UnitFamily::Ship, Core::ShipClass::Raider, 10},
    {"Unit_Guardian", Core::UnitFamily::Ship, Core::ShipClass::Guardian, 20},
    {"Unit_Robot", Core::UnitFamily::Robot, Core::ShipClass::Any, 5},
    {"Unit_Hauler", Core::UnitFamily::Ship, Core::ShipClass::Civilian, 20},
    {"Unit_Anchor", Core::UnitFamily::Ship, Core::ShipClass::Structure, 50},
};

// The game data, complete before the inventory takes its resource slots from it.
struct DefenceGameData : Testing::BuildingTestData {
  // Each definition is filled in before it is moved into the database, since the local pointer is
  // empty after the move.
  DefenceGameData() {
    Engine::Log::SetEchoToStderr(false);
    auto crystalDefinition = std::make_unique<Core::ResourceDefinition>();
    crystalDefinition->id = "EnergyCrystal";
    crystal = Database().AddResource(std::move(crystalDefinition));
    commandCenter = &AddCommandCenter(30, {0, 0});
    tower = &AddKind("SentinelTower", 30, 10);
    barrier = &AddKind("VoidBarrier", 30, 10);
    defenseControl = &AddKind("DefenseControl", 30, 10);
    auto warship = std::make_unique<Core::UnitDefinition>();
    warship->id = "Unit_Warship";
    warship->shipClass = Core::ShipClass::Warship;
    warship->tonnage = 30;
    // The row order decides the tier number: the second row, with 800 health, becomes tier 2.
    for (const ReferenceTier& spec : ReferenceTiers) {
      Core::UnitTierData tier;
      tier.health = spec.health;
      tier.attack = spec.attack;
      tier.defense = spec.defense;
      tier.requiredCommandCenterLevel = spec.commandCentreLevel;
      // Water is listed at a price of 0, so code that prices a repair meets an entry it has to
      // leave out.
      tier.cost = {{Metal(), spec.metalCost}, {Water(), 0}};
      warship->tiers.push_back(tier);
    }
    Database().AddUnit(std::move(warship));
    for (const GarrisonHull& spec : GarrisonHulls) {
      auto unit = std::make_unique<Core::UnitDefinition>();
      unit->id = spec.id;
      unit->unitFamily = spec.family;
      unit->shipClass = spec.shipClass;
      unit->tonnage = spec.tonnage;
      unit->tiers.resize(3);
      Database().AddUnit(std::move(unit));
    }
  }

  const Core::ResourceDefinition* crystal = nullptr;
  Core::BuildingDefinition* commandCenter = nullptr;
  Core::BuildingDefinition* tower = nullptr;
  Core::BuildingDefinition* barrier = nullptr;
  Core::BuildingDefinition* defenseControl = nullptr;
};

// Owns the services and the data they point to, so it has to outlive anything a test builds from
// its members.
class DefenceColony {
 public:
  explicit DefenceColony(int32_t commandCentreLevel = 1) {
    SetCentreLevel(commandCentreLevel);
    units = std::make_unique<Economy::UnitProductionService>(&clock.Clock(), &data.Database(), &inventory, &manager,
                                                             &production.ModifierService());
    units->LoadFrom(&fleet, nullptr);
  }

  // Replaces the centre rather than raising its level: the old instance is removed and a new one
  // takes position 0, 0. A pointer to the former centre must not be used afterwards. Level 0 or
  // below leaves the colony without a centre.
  void SetCentreLevel(int32_t level) {
    if (centre != nullptr) manager.Remove(centre);
    centre = level > 0 ? &manager.Create(commandCenter, {0, 0}, level, Core::ConstructionState::Idle) : nullptr;
  }

  // The position follows from the number of buildings, so a test need not choose one: with one
  // building standing x is 8, with two it is 12, both in row 20.
  Economy::BuildingInstance& Place(const Core::BuildingDefinition* kind, int32_t level) {
    return manager.Create(kind, {static_cast<int32_t>(4 + 4 * manager.Count()), 20}, level,
                          Core::ConstructionState::Idle);
  }

  // The order of these members matters. Each is initialised from the ones above it: the kind
  // pointers from data, the production from the clock, the manager from all of these and the
  // inventory. The unit service comes last and is therefore destroyed first, while what it points
  // to still exists.
  DefenceGameData data;
  const Core::ResourceDefinition* crystal = data.crystal;
  const Core::BuildingDefinition* commandCenter = data.commandCenter;
  const Core::BuildingDefinition* tower = data.tower;
  const Core::BuildingDefinition* barrier = data.barrier;
  const Core::BuildingDefinition* defenseControl = data.defenseControl;
  Testing::FakeClock clock{DefenceStart};
  Testing::FakeBuildingProduction production{&clock.Clock()};
  Economy::ResourceInventory inventory{&data.Database(), &clock.Clock()};
  Economy::BuildingManager manager{&data.Database(), &clock.Clock(), &inventory, &production, nullptr};
  Economy::BuildingInstance* centre = nullptr;
  Core::FleetSaveData fleet;
  std::unique_ptr<Economy::UnitProductionService> units;
};

}  // namespace QuarnHalvane::Defence
