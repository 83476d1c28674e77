#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/save/fleet_save_data.h"
#include "core/world_geometry.h"
#include "economy/production/production_source.h"
#include "engine/core/event.h"
#include "fleets/creature_hunt_result.h"
#include "fleets/fleet_travel_result.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class FluxService;
}

namespace QuarnHalvane::Mail {
class MailboxService;
}

namespace QuarnHalvane::World {
class CreatureSlot;
class WorldMap;
}  // namespace QuarnHalvane::World

namespace QuarnHalvane::Fleets {

class FleetAllocationService;
class FleetTravelService;

// Sends march slots at the creatures of the local world map for Flux, and turns home, refunded
// and with a notice, the fleets whose creature is gone before the battle. The battle itself is
// the resolver's. A hunt has no state of its own: it is a slot on a creature leg. Orders check
// in a fixed order and change nothing when refused. Main thread only.
class CreatureHuntService final : public Economy::ISettleParticipant {
 public:
  static constexpr int32_t FluxCost = 10;

  using WorldSource = std::function<const World::WorldMap*()>;
  using PlayerColony = std::function<Core::WorldCoordinate()>;
  using CommandCentreLevel = std::function<int32_t()>;

  // Throws Engine::ArgumentNullError naming the first missing one of "flux", "mail", "clock",
  // "database", "travel", "fleets", "world", "playerColony" and "commandCentreLevel". None is
  // owned.
  CreatureHuntService(const Core::GameClock* clock, const Core::GameDatabase* database, FleetTravelService* travel,
                      FleetAllocationService* fleets, Economy::FluxService* flux, Mail::MailboxService* mail,
                      WorldSource world, PlayerColony playerColony, CommandCentreLevel commandCentreLevel);
  CreatureHuntService(const CreatureHuntService&) = delete;
  CreatureHuntService& operator=(const CreatureHuntService&) = delete;

  // True while the server decides hunts; empty answers false.
  void SetRemoteAuthority(std::function<bool()> hook) { remoteAuthority = std::move(hook); }

  // The creatures visible and present now, nearest to the colony's cell first (ties by id); at
  // most maxResults when above 0. Empty without a map or colony.
  std::vector<const World::CreatureSlot*> Search(int32_t maxResults) const;
  bool IsVisible(const World::CreatureSlot* creature) const;
  static bool IsLive(const World::CreatureSlot* creature, int64_t time);

  // The creature a slot is flying to or standing at; 0 for none.
  int32_t HuntTargetOf(int32_t slotIndex) const;
  // The first slot hunting the creature; -1 for none.
  int32_t FleetHunting(int32_t creatureId) const;
  bool IsReserved(int32_t creatureId) const { return FleetHunting(creatureId) >= 0; }

  CreatureHuntResult CanHunt(int32_t slotIndex, int32_t creatureId) const;
  // Spends the Flux and sends the slot; a dispatch refused after the spend is refunded.
  CreatureHuntResult TryHunt(int32_t slotIndex, int32_t creatureId);
  // Throws Engine::ArgumentOutOfRangeError for a travel refusal no hunt can meet.
  static CreatureHuntResult Translate(FleetTravelResult result);

  // Arrived slots whose creature stands there at the time, ready for the battle.
  std::vector<int32_t> SlotsAwaitingResolution(int64_t time) const;
  // The creature the leg was sent at is no longer on the map, or was beaten since the leg began.
  bool TargetIsGone(const Core::FleetTravelSaveData& leg) const;

  // Sends home, refunded and with a notice, every hunting slot whose creature is gone.
  void SettleUpTo(int64_t timestamp) override;
  void Settle();

  // After a hunt was sent, and once after a settle that sent fleets home.
  Engine::Event<>& Changed() { return changed; }

 private:
  const World::CreatureSlot* FindCreature(int32_t creatureId) const;

  const Core::GameClock* clock;
  const Core::GameDatabase* database;
  FleetTravelService* travel;
  FleetAllocationService* fleets;
  Economy::FluxService* flux;
  Mail::MailboxService* mail;
  WorldSource world;
  PlayerColony playerColony;
  CommandCentreLevel commandCentreLevel;
  std::function<bool()> remoteAuthority;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Fleets
