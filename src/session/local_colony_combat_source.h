#pragma once

#include <cstdint>
#include <string>

#include "colony_attacks/i_colony_combat_source.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

struct SessionServices;

// The local player's colony as colony attacks see it: every property reads the session's
// services at the moment it is asked, so the colony object follows the world map as it changes.
class LocalColonyCombatSource final : public ColonyAttacks::IColonyCombatSource {
 public:
  static constexpr const char* LocalOwnerId = "player:local";

  // Throws Engine::ArgumentNullError naming "session". The services must outlive the source.
  explicit LocalColonyCombatSource(const SessionServices* session);

  std::string OwnerId() const override { return LocalOwnerId; }
  // The first colony object of the map, in its object order, that the local player owns.
  int32_t ColonyObjectId() const override;
  WorldCoordinate Coordinate() const override;
  int32_t CommandCentreLevel() const override;
  Economy::ModifierService* Modifiers() const override;
  Defence::GarrisonService* Garrison() const override;
  Defence::ColonyDefenseService* Defense() const override;
  CaptainRosterSaveData* Captains() const override;
  Defence::ShieldService* Shield() const override;
  Defence::RecoveryProtectionService* Recovery() const override;
  Economy::ResourceInventory* Resources() const override;
  Economy::ProductionBuffer* ProductionBuffer() const override;
  Economy::UnitProductionService* Units() const override;
  Economy::BuildingManager* Buildings() const override;
  Economy::ResourceTotals NetProductionPerHour() const override;

 private:
  const SessionServices* session;
};

}  // namespace QuarnHalvane::Session
