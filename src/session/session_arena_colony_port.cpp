/*
 * Answers the arena's questions about units, captains, buildings, modifiers, equipment and time
 * from a running session. Each answer first fetches the service it needs, and a missing service
 * gives null, 0 or an empty span instead of an error. Lists and weapons are handed out as views or
 * pointers into data held elsewhere, so a caller must not keep them across a change to the colony.
 */
#include "session/session_arena_colony_port.h"

#include <algorithm>
#include <string>

#include "arsenal/arsenal_service.h"
#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "session/game_session.h"

namespace QuarnHalvane::Session {

// The first robot in database order is the answer; null entries are skipped.
const UnitDefinition* SessionArenaColonyPort::RobotUnit() const {
  const GameDatabase* database = session.Database();
  if (database == nullptr) return nullptr;
  for (const UnitDefinition* unit : database->Units()) {
    if (unit != nullptr && unit->IsRobot()) return unit;
  }
  return nullptr;
}

const CaptainDefinition* SessionArenaColonyPort::Captain(std::string_view captainId) const {
  const GameDatabase* database = session.Database();
  return database == nullptr ? nullptr : database->GetCaptain(captainId);
}

int32_t SessionArenaColonyPort::CommandCenterLevel() const {
  const Economy::BuildingManager* buildings = session.Buildings();
  return buildings == nullptr ? 0 : buildings->CommandCenterLevel();
}

int32_t SessionArenaColonyPort::RobotFoundryLevel() const {
  const Economy::BuildingManager* buildings = session.Buildings();
  if (buildings == nullptr) return 0;
  int32_t level = 0;
  // Several foundries don't add up: built ones at levels 3 and 7 give 7, and no built foundry
  // gives 0.
  for (const Economy::BuildingInstance* building : buildings->GetAll()) {
    // The null test has to stand first, because the other two read the building.
    if (building == nullptr || building->Definition().id != RobotFoundryId || !building->IsBuilt()) continue;
    level = std::max(level, building->Level());
  }
  return level;
}

std::span<const ProductionModifier> SessionArenaColonyPort::Modifiers() const {
  const Economy::ProductionSystem* production = session.ProductionSystem();
  if (production == nullptr) return {};
  return production->Modifiers();
}

std::span<const CaptainSaveData> SessionArenaColonyPort::OwnedCaptains() const {
  const CaptainRosterSaveData* roster = session.Captains();
  if (roster == nullptr) return {};
  return roster->Owned;
}

const Combat::ExclusiveWeapon* SessionArenaColonyPort::Weapon(std::string_view captainId) const {
  const CaptainRosterSaveData* roster = session.Captains();
  if (roster == nullptr) return nullptr;
  // The map is searched by string, so the view is copied for the lookup.
  const auto found = roster->Weapons.Owned.find(std::string(captainId));
  return found == roster->Weapons.Owned.end() ? nullptr : &found->second;
}

std::span<const EquipmentItem> SessionArenaColonyPort::ArsenalItems() const {
  const QuarnHalvane::Arsenal::ArsenalService* arsenal = session.Arsenal();
  if (arsenal == nullptr) return {};
  return arsenal->Items();
}

int64_t SessionArenaColonyPort::Now() const {
  const GameClock* clock = session.Clock();
  return clock == nullptr ? 0 : clock->Now();
}

}  // namespace QuarnHalvane::Session
