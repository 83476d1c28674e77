/*
 * Answers the arena session from whichever colony services exist at the moment of the call. An
 * absent service shows as null, zero, false or an empty span, and orders to save or record then do
 * nothing. Nothing is cached here, so two calls in a row can differ as services are built. Reward
 * mail takes one step more: the arena is handed an adapter owned by the port, which passes each
 * reward on to the mailbox service.
 */
#include "session/session_arena_port.h"

#include <algorithm>

#include "arsenal/arsenal_service.h"
#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/production_system.h"
#include "mail/mailbox_service.h"
#include "quests/quest_service.h"
#include "session/session_arena_colony_port.h"
#include "session/session_services.h"
#include "session/wiring/arsenal_wiring.h"

namespace QuarnHalvane::Session {

// The first robot in the database's order wins; further robot units would be ignored.
const UnitDefinition* SessionArenaPort::RobotUnit() const {
  if (services.database == nullptr) return nullptr;
  for (const UnitDefinition* unit : services.database->Units()) {
    if (unit != nullptr && unit->IsRobot()) return unit;
  }
  return nullptr;
}

const CaptainDefinition* SessionArenaPort::Captain(std::string_view captainId) const {
  return services.database == nullptr ? nullptr : services.database->GetCaptain(captainId);
}

int32_t SessionArenaPort::CommandCenterLevel() const {
  return services.buildings ? services.buildings->CommandCenterLevel() : 0;
}

int32_t SessionArenaPort::RobotFoundryLevel() const {
  if (!services.buildings) return 0;
  // Keeps the highest level among built foundries, so their order does not matter: levels 3 and 5
  // standing, with a 7 not yet built, give 5. None built gives 0.
  int32_t level = 0;
  for (const Economy::BuildingInstance* building : services.buildings->GetAll()) {
    if (building == nullptr || building->Definition().id != SessionArenaColonyPort::RobotFoundryId ||
        !building->IsBuilt())
      continue;
    level = std::max(level, building->Level());
  }
  return level;
}

std::span<const ProductionModifier> SessionArenaPort::Modifiers() const {
  if (!services.productionSystem) return {};
  return services.productionSystem->Modifiers();
}

std::span<const CaptainSaveData> SessionArenaPort::OwnedCaptains() const {
  if (!services.captains) return {};
  return services.captains->Owned;
}

const Combat::ExclusiveWeapon* SessionArenaPort::Weapon(std::string_view captainId) const {
  if (!services.captains) return nullptr;
  // The result points at the entry inside the live roster, so it holds only while that entry stays
  // there.
  const auto found = services.captains->Weapons.Owned.find(std::string(captainId));
  return found == services.captains->Weapons.Owned.end() ? nullptr : &found->second;
}

std::span<const EquipmentItem> SessionArenaPort::ArsenalItems() const {
  const QuarnHalvane::Arsenal::ArsenalService* arsenal = ArsenalOf(services);
  if (arsenal == nullptr) return {};
  return arsenal->Items();
}

int64_t SessionArenaPort::Now() const { return services.clock == nullptr ? 0 : services.clock->Now(); }

void SessionArenaPort::SaveNow() {
  if (services.saveNow) services.saveNow();
}

CaptainRosterSaveData* SessionArenaPort::Roster() { return services.captains.get(); }

// The adapter is a member, so its pointer lasts as long as the port does, even if the mail service
// goes first.
Arena::IArenaRewardMailbox* SessionArenaPort::Mailbox() { return services.mail ? &mailbox : nullptr; }

void SessionArenaPort::Mail::FileArenaReward(int64_t week, int32_t rank, int32_t tokens) {
  // Tested again here because a caller may have kept the adapter since Mailbox was asked; without
  // the service the reward is not filed.
  if (services.mail) services.mail->FileArenaReward(week, rank, tokens);
}

Economy::FluxService* SessionArenaPort::Flux() { return services.flux.get(); }

bool SessionArenaPort::HasQuests() const { return services.quests != nullptr; }

void SessionArenaPort::RecordArena(const Core::ArenaMatch& match, const std::string& playerId) {
  if (services.quests) services.quests->RecordArena(&match, playerId);
}

bool SessionArenaPort::RecordArenaPreparation(int64_t day) {
  // False comes from a missing quest service as well as from the service itself; HasQuests tells
  // the two apart.
  return services.quests && services.quests->RecordArenaPreparation(day);
}

}  // namespace QuarnHalvane::Session
