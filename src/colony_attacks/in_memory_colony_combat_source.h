#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "captains/captain_allocation_service.h"
#include "colony_attacks/i_colony_combat_source.h"
#include "core/colony_grid.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "economy/energy/energy_grid.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ProductionSystem;
}

namespace QuarnHalvane::ColonyAttacks {

// A whole colony other than the local one, held in memory on real services of its own: an empty
// fleet, roster and garrison, new structures at full health, and no protection of any kind, as
// an established colony. It is the opponent of attacks fought without a server.
class InMemoryColonyCombatSource final : public IColonyCombatSource {
 public:
  // Throws Engine::ArgumentError "A colony needs an owner." for an empty owner, and
  // Engine::ArgumentNullError naming "database" or "clock". Both must outlive the colony.
  InMemoryColonyCombatSource(std::string_view ownerId, int32_t colonyObjectId, const Core::GameDatabase* database,
                             Core::GameClock* clock);
  ~InMemoryColonyCombatSource() override;
  InMemoryColonyCombatSource(const InMemoryColonyCombatSource&) = delete;
  InMemoryColonyCombatSource& operator=(const InMemoryColonyCombatSource&) = delete;

  std::string OwnerId() const override { return ownerId; }
  int32_t ColonyObjectId() const override { return colonyObjectId; }
  Core::WorldCoordinate Coordinate() const override { return coordinate; }
  void SetCoordinate(Core::WorldCoordinate value) { coordinate = value; }
  int32_t CommandCentreLevel() const override;
  Economy::ModifierService* Modifiers() const override;
  Defence::GarrisonService* Garrison() const override { return garrison.get(); }
  Defence::ColonyDefenseService* Defense() const override { return defense.get(); }
  Core::CaptainRosterSaveData* Captains() const override { return &captains; }
  Defence::ShieldService* Shield() const override { return shield.get(); }
  Defence::RecoveryProtectionService* Recovery() const override { return recovery.get(); }
  Economy::ResourceInventory* Resources() const override { return inventory.get(); }
  Economy::ProductionBuffer* ProductionBuffer() const override;
  Economy::UnitProductionService* Units() const override { return units.get(); }
  Economy::BuildingManager* Buildings() const override { return buildings.get(); }
  Economy::ResourceTotals NetProductionPerHour() const override;

  Core::FleetSaveData& Fleet() { return fleet; }
  Economy::EnergyGrid& Energy() { return energy; }
  Economy::ProductionSystem& Production() { return *production; }

 private:
  std::string ownerId;
  int32_t colonyObjectId;
  Core::WorldCoordinate coordinate = Core::WorldCoordinate::Invalid();
  // Declared in construction order: each service before those that use it.
  Core::FleetSaveData fleet;
  mutable Core::CaptainRosterSaveData captains;
  std::unique_ptr<Economy::ResourceInventory> inventory;
  Economy::EnergyGrid energy;
  std::unique_ptr<Economy::ProductionSystem> production;
  Core::ColonyGrid grid{Core::ColonyGrid::DefaultSize, Core::ColonyGrid::DefaultCellSize};
  std::unique_ptr<Economy::BuildingManager> buildings;
  std::unique_ptr<Economy::UnitProductionService> units;
  Captains::CaptainAllocationService allocations;
  std::unique_ptr<Defence::GarrisonService> garrison;
  std::unique_ptr<Defence::ColonyDefenseService> defense;
  std::unique_ptr<Defence::RecoveryProtectionService> recovery;
  std::unique_ptr<Defence::ShieldService> shield;
};

}  // namespace QuarnHalvane::ColonyAttacks
