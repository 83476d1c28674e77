#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "colony_attacks/pvp_arrival_state.h"
#include "colony_attacks/pvp_attack_result.h"
#include "economy/production/production_source.h"
#include "engine/core/event.h"
#include "fleets/fleet_travel_result.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class FluxService;
}

namespace QuarnHalvane::Fleets {
class FleetAllocationService;
class FleetTravelService;
}  // namespace QuarnHalvane::Fleets

namespace QuarnHalvane::World {
class MapObject;
class WorldMap;
}  // namespace QuarnHalvane::World

namespace QuarnHalvane::ColonyAttacks {

class ColonyCombatRegistry;
class IColonyCombatSource;

// Sends a march slot against another player's colony for Flux, the attacker giving up its own
// protections, and watches the attacks that arrive: one whose target is gone, or gained recovery
// protection on the way, turns home refunded; the rest wait for the resolver. An attack has no
// state of its own: it is a slot on a colony leg carrying the price and the target's owner.
// Orders check in a fixed order and change nothing when refused. Main thread only.
class PvpAttackService final : public Economy::ISettleParticipant {
 public:
  static constexpr int32_t FluxCost = 10;

  using WorldSource = std::function<const World::WorldMap*()>;

  // Throws Engine::ArgumentNullError naming the first missing one of "clock", "database",
  // "travel", "fleets", "flux", "registry", "attacker" and "world". None is owned.
  PvpAttackService(const Core::GameClock* clock, const Core::GameDatabase* database, Fleets::FleetTravelService* travel,
                   Fleets::FleetAllocationService* fleets, Economy::FluxService* flux,
                   const ColonyCombatRegistry* registry, IColonyCombatSource* attacker, WorldSource world);
  PvpAttackService(const PvpAttackService&) = delete;
  PvpAttackService& operator=(const PvpAttackService&) = delete;

  // True while the server decides colony attacks: settling then leaves every arrival to the
  // server's documents. The orders keep their local rules. Empty answers false.
  void SetRemoteAuthority(std::function<bool()> hook) { remoteAuthority = std::move(hook); }
  bool ServerDecides() const { return remoteAuthority && remoteAuthority(); }

  // The target checks alone; target is the colony's object when one was found.
  PvpAttackResult Eligibility(int32_t colonyObjectId, const World::MapObject*& target) const;
  // Every check, nothing changed.
  PvpAttackResult CanAttack(int32_t slotIndex, int32_t colonyObjectId);
  // Every check, then the attack: 10 Flux spent, the slot sent, the attacker's protections given up.
  PvpAttackResult TryAttack(int32_t slotIndex, int32_t colonyObjectId);

  bool CarriesTheWrongMission(int32_t slotIndex) const { return IllegalMissionHull(slotIndex).has_value(); }
  std::optional<std::string> IllegalMissionHull(int32_t slotIndex) const;

  PvpArrivalState StateOf(int32_t slotIndex) const;

  // Sends home, refunded, every attack whose target is lost or recovering; the resolver fights
  // the others.
  void SettleUpTo(int64_t timestamp) override;
  void Settle();

  // The travel service's reason for the last refused dispatch.
  Fleets::FleetTravelResult LastTravelRefusal() const { return lastTravelRefusal; }
  // After an attack was sent, and once after a settle that sent fleets home.
  Engine::Event<>& Changed() { return changed; }

 private:
  // Steps 1 to 4 of the check, which the order repeats before it pays.
  PvpAttackResult CheckBeforeFlux(int32_t slotIndex, int32_t colonyObjectId, const World::MapObject*& target);

  const Core::GameClock* clock;
  const Core::GameDatabase* database;
  Fleets::FleetTravelService* travel;
  Fleets::FleetAllocationService* fleets;
  Economy::FluxService* flux;
  const ColonyCombatRegistry* registry;
  IColonyCombatSource* attacker;
  WorldSource world;
  std::function<bool()> remoteAuthority;
  Fleets::FleetTravelResult lastTravelRefusal = Fleets::FleetTravelResult::Success;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::ColonyAttacks
