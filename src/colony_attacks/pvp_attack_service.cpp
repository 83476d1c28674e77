/*
 * Orders and arrivals of colony attacks are handled here without any record of their own:
 * everything about an attack sits on the slot's travel leg. An order passes the target checks,
 * then the slot checks, then the Flux check; TryAttack goes on to pay, dispatch and write price
 * and owner onto the new leg. StateOf later reads that leg against the map and the defender's
 * recovery, and settling sends home the attacks that can no longer be fought.
 */
#include "colony_attacks/pvp_attack_service.h"

#include "colony_attacks/colony_combat_registry.h"
#include "colony_attacks/colony_target_liveness.h"
#include "colony_attacks/i_colony_combat_source.h"
#include "core/game_clock.h"
#include "core/save/fleet_save_data.h"
#include "defence/colony_protection.h"
#include "defence/recovery_protection_service.h"
#include "defence/shield_service.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/argument_error.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/mission_hull_rules.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::ColonyAttacks {

using Fleets::FleetTravelResult;

PvpAttackService::PvpAttackService(const Core::GameClock* clock, const Core::GameDatabase* database,
                                   Fleets::FleetTravelService* travel, Fleets::FleetAllocationService* fleets,
                                   Economy::FluxService* flux, const ColonyCombatRegistry* registry,
                                   IColonyCombatSource* attacker, WorldSource world)
    : clock(clock),
      database(database),
      travel(travel),
      fleets(fleets),
      flux(flux),
      registry(registry),
      attacker(attacker),
      world(std::move(world)) {
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (travel == nullptr) throw Engine::ArgumentNullError("travel");
  if (fleets == nullptr) throw Engine::ArgumentNullError("fleets");
  if (flux == nullptr) throw Engine::ArgumentNullError("flux");
  if (registry == nullptr) throw Engine::ArgumentNullError("registry");
  if (attacker == nullptr) throw Engine::ArgumentNullError("attacker");
  // The parameter was moved from in the initialiser list, so the member has to be tested here.
  if (!this->world) throw Engine::ArgumentNullError("world");
}

// Writes target on every path, so a caller may read it after a refusal too: null for
// UnknownColony, the object found for the other answers. A missing map counts as an unknown
// colony.
PvpAttackResult PvpAttackService::Eligibility(int32_t colonyObjectId, const World::MapObject*& target) const {
  const World::WorldMap* map = world();
  target = map != nullptr ? map->FindObject(colonyObjectId) : nullptr;
  if (target == nullptr) return PvpAttackResult::UnknownColony;
  if (target->Kind() != World::MapObjectKind::Colony) return PvpAttackResult::NotAColony;
  if (!target->OwnerId()) return PvpAttackResult::UnownedColony;
  // Asked before the protections, so a player's own shielded colony answers OwnColony and not
  // ShieldedTarget.
  if (*target->OwnerId() == attacker->OwnerId()) return PvpAttackResult::OwnColony;
  // A colony nobody registered has no protection anyone knows of.
  const IColonyCombatSource* defender = registry->ByOwner(*target->OwnerId());
  if (defender == nullptr) return PvpAttackResult::Success;
  // One reason comes back even when several protections run. With a shield until 900 and recovery
  // until 1,200 it is Recovery, the one lasting longer.
  switch (Defence::ColonyProtection::ReasonFor({defender->Shield(), defender->Recovery()}, clock->Now())) {
    case Defence::ProtectionReason::NewPlayer:
      return PvpAttackResult::ProtectedTarget;
    case Defence::ProtectionReason::Shield:
      return PvpAttackResult::ShieldedTarget;
    case Defence::ProtectionReason::Recovery:
      return PvpAttackResult::RecoveryProtectedTarget;
    case Defence::ProtectionReason::None:
      break;
  }
  return PvpAttackResult::Success;
}

// On Success target is not null; both callers dereference it or go on under that promise.
PvpAttackResult PvpAttackService::CheckBeforeFlux(int32_t slotIndex, int32_t colonyObjectId,
                                                  const World::MapObject*& target) {
  if (const PvpAttackResult refused = Eligibility(colonyObjectId, target); refused != PvpAttackResult::Success)
    return refused;
  // Comes before the travel check so that a slot with a forbidden hull gets this answer, even
  // where travel would refuse it as well.
  if (CarriesTheWrongMission(slotIndex)) return PvpAttackResult::MissionHullNotAllowed;
  if (const FleetTravelResult refused = travel->CanDispatch(slotIndex, target->Coordinate());
      refused != FleetTravelResult::Success) {
    // Written on a refusal and not cleared by a later success, so the value is meaningful right
    // after a CannotTravel answer.
    lastTravelRefusal = refused;
    return PvpAttackResult::CannotTravel;
  }
  // CanDispatch has already turned away indexes outside the slots, so this lookup is made for an
  // existing slot.
  if (!Fleets::MissionHullRules::CanOpenFire(fleets->Slot(slotIndex), database))
    return PvpAttackResult::NoCombatCapability;
  return PvpAttackResult::Success;
}

// Not const, because the shared checks may record a travel refusal.
PvpAttackResult PvpAttackService::CanAttack(int32_t slotIndex, int32_t colonyObjectId) {
  const World::MapObject* target = nullptr;
  if (const PvpAttackResult refused = CheckBeforeFlux(slotIndex, colonyObjectId, target);
      refused != PvpAttackResult::Success)
    return refused;
  if (!flux->CanAfford(FluxCost)) return PvpAttackResult::NotEnoughFlux;
  return PvpAttackResult::Success;
}

PvpAttackResult PvpAttackService::TryAttack(int32_t slotIndex, int32_t colonyObjectId) {
  const World::MapObject* target = nullptr;
  if (const PvpAttackResult refused = CheckBeforeFlux(slotIndex, colonyObjectId, target);
      refused != PvpAttackResult::Success)
    return refused;
  // Either failure leaves the Flux unspent, so this return needs no refund.
  if (!flux->CanAfford(FluxCost) || !flux->TrySpend(FluxCost)) return PvpAttackResult::NotEnoughFlux;
  // Read before the dispatch: the target is the same object either way.
  const std::string ownerId = *target->OwnerId();
  // Can still refuse although CanDispatch has just agreed: spending raises an event, and a
  // subscriber may have changed the slot in between.
  const FleetTravelResult dispatched =
      travel->TryDispatch(slotIndex, target->Coordinate(), Core::TargetKind::Colony, colonyObjectId);
  if (dispatched != FleetTravelResult::Success) {
    flux->Refund(FluxCost);
    lastTravelRefusal = dispatched;
    return PvpAttackResult::CannotTravel;
  }
  // Relies on a successful dispatch having filled Travel. The price is kept on the leg so that
  // settling refunds what was paid, and the owner is what marks the leg as a colony attack for
  // StateOf.
  Core::FleetTravelSaveData& leg = *fleets->Slot(slotIndex)->Travel;
  leg.FluxSpent = FluxCost;
  leg.TargetOwnerId = ownerId;

  // Protections fall after the dispatch has succeeded, so a refused order costs the attacker none
  // of them. Either service may be absent.
  const int64_t now = clock->Now();
  if (Defence::ShieldService* shield = attacker->Shield()) {
    shield->Break(now);
    shield->ForfeitNewPlayerProtection(now);
  }
  if (Defence::RecoveryProtectionService* recovery = attacker->Recovery()) recovery->Forfeit(now);
  // Raised last, when the leg is complete and the protections are gone, so subscribers see the
  // finished attack.
  changed.Raise();
  return PvpAttackResult::Success;
}

std::optional<std::string> PvpAttackService::IllegalMissionHull(int32_t slotIndex) const {
  return Fleets::MissionHullRules::FirstIllegalInColonyAttack(fleets->Slot(slotIndex), database);
}

// Works the state out afresh on each call and stores nothing, so a change of owner or a new
// recovery shows at once.
PvpArrivalState PvpAttackService::StateOf(int32_t slotIndex) const {
  const Core::FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  if (slot == nullptr || !slot->Travel) return PvpArrivalState::None;
  const Core::FleetTravelSaveData* leg = &*slot->Travel;
  if (slot->State != Core::FleetSlotState::AtTarget || !ColonyTargetLiveness::IsColonyAttack(leg))
    return PvpArrivalState::None;
  // The owner is dereferenced below without a test because IsColonyAttack has turned away legs
  // that lack one. No map means the target counts as lost.
  if (!ColonyTargetLiveness::IsStillTheTarget(leg, world())) return PvpArrivalState::TargetLost;
  // Only recovery stops a battle on arrival: a shield raised during the march comes too late.
  const IColonyCombatSource* defender = registry->ByOwner(*leg->TargetOwnerId);
  // An unregistered defender still answers Ready here; the resolver is what reports that nobody
  // defends.
  if (defender == nullptr || defender->Recovery() == nullptr) return PvpArrivalState::ReadyForPvpResolution;
  return defender->Recovery()->IsActive(clock->Now()) ? PvpArrivalState::RecoveryProtectedAtArrival
                                                      : PvpArrivalState::ReadyForPvpResolution;
}

void PvpAttackService::SettleUpTo(int64_t timestamp) {
  // Online the server sends these fleets home and refunds them; doing it here too would refund twice.
  if (ServerDecides()) return;
  bool any = false;
  for (int32_t index = 0; index < Fleets::FleetAllocationService::SlotCount; ++index) {
    const PvpArrivalState state = StateOf(index);
    if (state != PvpArrivalState::TargetLost && state != PvpArrivalState::RecoveryProtectedAtArrival) continue;
    // Read before the fleet is sent home, because that replaces the leg holding the price.
    const int32_t fluxSpent = fleets->Slot(index)->Travel->FluxSpent;
    // A refusal leaves the slot and its price untouched, so the next settle tries again and no
    // Flux is given back yet.
    if (travel->SendHomeAt(index, timestamp, Core::ReturnDisposition::PreserveAllocation) != FleetTravelResult::Success)
      continue;
    // The return leg is new; it must not carry the price to be refunded again.
    if (Core::FleetSlotSaveData* slot = fleets->Slot(index); slot->Travel) slot->Travel->FluxSpent = 0;
    // An attack bought from 50 Flux leaves 40, and this brings it back to 50. A second settle
    // finds the slot returning, gets None from StateOf and skips it.
    if (fluxSpent > 0) flux->Refund(fluxSpent);
    any = true;
  }
  if (any) changed.Raise();
}

void PvpAttackService::Settle() { SettleUpTo(clock->Now()); }

}  // namespace QuarnHalvane::ColonyAttacks
