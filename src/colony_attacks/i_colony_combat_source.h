#pragma once

#include <cstdint>
#include <string>

#include "core/world_geometry.h"
#include "economy/production/resource_totals.h"

namespace QuarnHalvane::Core {
struct CaptainRosterSaveData;
}

namespace QuarnHalvane::Economy {
class BuildingManager;
class ModifierService;
class ProductionBuffer;
class ResourceInventory;
class UnitProductionService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Defence {
class ColonyDefenseService;
class GarrisonService;
class RecoveryProtectionService;
class ShieldService;
}  // namespace QuarnHalvane::Defence

namespace QuarnHalvane::ColonyAttacks {

// Everything a colony attack needs of one colony, attacker's or defender's, so that attacks never
// reach into the session. A source reads live services it does not own; a service it lacks is
// null.
class IColonyCombatSource {
 public:
  static constexpr int32_t NoColony = -1;

  virtual ~IColonyCombatSource() = default;

  virtual std::string OwnerId() const = 0;
  // The colony's object on the world map; NoColony without one.
  virtual int32_t ColonyObjectId() const = 0;
  virtual Core::WorldCoordinate Coordinate() const = 0;
  // Never below 1.
  virtual int32_t CommandCentreLevel() const = 0;
  virtual Economy::ModifierService* Modifiers() const = 0;
  virtual Defence::GarrisonService* Garrison() const = 0;
  virtual Defence::ColonyDefenseService* Defense() const = 0;
  virtual Core::CaptainRosterSaveData* Captains() const = 0;
  virtual Defence::ShieldService* Shield() const = 0;
  virtual Defence::RecoveryProtectionService* Recovery() const = 0;
  virtual Economy::ResourceInventory* Resources() const = 0;
  virtual Economy::ProductionBuffer* ProductionBuffer() const = 0;
  // Damaged defenders go back into this stock.
  virtual Economy::UnitProductionService* Units() const = 0;
  virtual Economy::BuildingManager* Buildings() const = 0;
  virtual Economy::ResourceTotals NetProductionPerHour() const = 0;
};

}  // namespace QuarnHalvane::ColonyAttacks
