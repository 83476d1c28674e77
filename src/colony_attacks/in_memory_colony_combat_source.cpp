/*
 * Assembles a complete colony in memory, with its own services, for code that needs a combat
 * source. The constructor builds the services in dependency order, each receiving pointers to
 * those made before it, and then starts them in a fresh state. The accessors here read from those
 * live services, so a change made through one is seen by later calls.
 */
#include "colony_attacks/in_memory_colony_combat_source.h"

#include <algorithm>

#include "core/save/unit_production_save_data.h"
#include "defence/colony_defense_service.h"
#include "defence/garrison_service.h"
#include "defence/recovery_protection_service.h"
#include "defence/shield_service.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::ColonyAttacks {
namespace {

// Returns its argument so the check can sit in the initializer list and reject an empty owner
// before a service is built.
std::string_view RequireOwner(std::string_view ownerId) {
  if (ownerId.empty()) throw Engine::ArgumentError("ownerId", "A colony needs an owner.");
  return ownerId;
}

const Core::GameDatabase* Require(const Core::GameDatabase* database) {
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  return database;
}

}  // namespace

InMemoryColonyCombatSource::InMemoryColonyCombatSource(std::string_view ownerId, int32_t colonyObjectId,
                                                       const Core::GameDatabase* database, Core::GameClock* clock)
    : ownerId(RequireOwner(ownerId)), colonyObjectId(colonyObjectId) {
  // Called only for its check; the constructor keeps using its own parameter.
  Require(database);
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  inventory = std::make_unique<Economy::ResourceInventory>(database, clock);
  production = std::make_unique<Economy::ProductionSystem>(inventory.get(), &energy, clock, 0);
  // Has to follow the production system, which supplies the modifier service being attached.
  energy.AttachModifiers(&production->ModifierService(), clock);
  buildings = std::make_unique<Economy::BuildingManager>(database, clock, inventory.get(), production.get(), &grid);
  units = std::make_unique<Economy::UnitProductionService>(clock, database, inventory.get(), buildings.get(),
                                                           &production->ModifierService());
  const Core::UnitProductionSaveData noLanes;
  units->LoadFrom(&fleet, &noLanes);
  garrison = std::make_unique<Defence::GarrisonService>(database, units.get(), buildings.get(), &allocations);
  // The garrison receives the allocations when constructed and is then registered as one of their
  // sources, so this cannot come earlier.
  allocations.AddSource(garrison.get());
  garrison->StartNew(&captains);
  defense = std::make_unique<Defence::ColonyDefenseService>(database, buildings.get());
  defense->StartNew();
  recovery = std::make_unique<Defence::RecoveryProtectionService>();
  recovery->StartNew();
  shield = std::make_unique<Defence::ShieldService>(database, inventory.get());
  shield->StartEstablished();
}

// Defined where the service headers are included, because a unique_ptr needs the complete type to
// delete its object.
InMemoryColonyCombatSource::~InMemoryColonyCombatSource() = default;

// A colony with no command centre reports level 0 as 1, keeping the interface's lower bound.
int32_t InMemoryColonyCombatSource::CommandCentreLevel() const { return std::max(1, buildings->CommandCenterLevel()); }

// The pointer belongs to the production system and is valid only while this source lives.
Economy::ModifierService* InMemoryColonyCombatSource::Modifiers() const { return &production->ModifierService(); }

Economy::ProductionBuffer* InMemoryColonyCombatSource::ProductionBuffer() const { return &production->Buffer(); }

Economy::ResourceTotals InMemoryColonyCombatSource::NetProductionPerHour() const { return production->GetNetPerHour(); }

}  // namespace QuarnHalvane::ColonyAttacks
