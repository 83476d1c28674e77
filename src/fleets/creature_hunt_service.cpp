/*
 * Decides whether a fleet may be sent at a creature, sends it, and turns it back when its creature
 * is gone. An order goes through CanHunt, pays flux, dispatches through the travel service and
 * notes the price on the leg. From then on the slot's leg is the only record of the hunt: the
 * questions of who hunts what, which battles are due and which targets are gone are all answered
 * from it and the world map. SettleUpTo reads the noted price back to refund hunts that lost their
 * target.
 */
#include "fleets/creature_hunt_service.h"

#include <algorithm>
#include <utility>

#include "core/game_clock.h"
#include "core/world_distance.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/argument_error.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/mission_hull_rules.h"
#include "mail/mailbox_service.h"
#include "world_map/creature_rules.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Fleets {

namespace {

using Core::FleetSlotSaveData;
using Core::FleetSlotState;
using Core::TargetKind;

// A fleet on its way home no longer counts, so its creature is free for another slot. The leg is
// tested before its kind is read because a slot may have none.
bool IsHunting(const FleetSlotSaveData& slot) {
  return (slot.State == FleetSlotState::Outbound || slot.State == FleetSlotState::AtTarget) && slot.Travel &&
         slot.Travel->Kind == TargetKind::Creature;
}

}  // namespace

CreatureHuntService::CreatureHuntService(const Core::GameClock* clock, const Core::GameDatabase* database,
                                         FleetTravelService* travel, FleetAllocationService* fleets,
                                         Economy::FluxService* flux, Mail::MailboxService* mail, WorldSource world,
                                         PlayerColony playerColony, CommandCentreLevel commandCentreLevel)
    : clock(clock),
      database(database),
      travel(travel),
      fleets(fleets),
      flux(flux),
      mail(mail),
      world(std::move(world)),
      playerColony(std::move(playerColony)),
      commandCentreLevel(std::move(commandCentreLevel)) {
  if (flux == nullptr) throw Engine::ArgumentNullError("flux");
  if (mail == nullptr) throw Engine::ArgumentNullError("mail");
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (travel == nullptr) throw Engine::ArgumentNullError("travel");
  if (fleets == nullptr) throw Engine::ArgumentNullError("fleets");
  // The three callbacks were moved into the members above, so the members are tested. The bare
  // names here are the parameters, which have been moved from.
  if (!this->world) throw Engine::ArgumentNullError("world");
  if (!this->playerColony) throw Engine::ArgumentNullError("playerColony");
  if (!this->commandCentreLevel) throw Engine::ArgumentNullError("commandCentreLevel");
}

// Null means either no map or no such creature; callers cannot tell the two apart.
const World::CreatureSlot* CreatureHuntService::FindCreature(int32_t creatureId) const {
  const World::WorldMap* map = world();
  return map ? map->FindSlot(creatureId) : nullptr;
}

std::vector<const World::CreatureSlot*> CreatureHuntService::Search(int32_t maxResults) const {
  std::vector<const World::CreatureSlot*> found;
  const World::WorldMap* map = world();
  const Core::WorldCoordinate colony = playerColony();
  if (map == nullptr || !colony.IsValid()) return found;
  // One reading of the clock serves the whole search, so all creatures are judged at the same
  // moment.
  const int64_t now = clock->Now();
  const int32_t level = commandCentreLevel();
  const Core::WorldPoint origin = colony.Centre();
  // The distance is worked out once per creature, not at every comparison of the sort.
  std::vector<std::pair<double, const World::CreatureSlot*>> ranked;
  for (const auto& slot : map->CreatureSlots())
    if (World::CreatureScaling::IsVisibleTo(slot->Level(), level) && slot->IsOccupiedAt(now))
      ranked.emplace_back(Core::WorldDistance::Between(origin, slot->Coordinate().Centre()), slot.get());
  // Equal distances fall back to the object id, so the same map gives the same order every time.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second->ObjectId() < b.second->ObjectId();
  });
  // Zero or a negative limit means no limit: with 12 creatures found, 5 keeps the nearest 5 and 0
  // keeps all 12.
  const size_t keep = maxResults > 0 ? std::min(ranked.size(), static_cast<size_t>(maxResults)) : ranked.size();
  found.reserve(keep);
  for (size_t i = 0; i < keep; ++i) found.push_back(ranked[i].second);
  return found;
}

bool CreatureHuntService::IsVisible(const World::CreatureSlot* creature) const {
  return creature != nullptr && World::CreatureScaling::IsVisibleTo(creature->Level(), commandCentreLevel());
}

bool CreatureHuntService::IsLive(const World::CreatureSlot* creature, int64_t time) {
  return creature != nullptr && creature->IsOccupiedAt(time);
}

// Gives 0 for a slot that is missing or not hunting, so 0 must not be taken for a creature's id.
int32_t CreatureHuntService::HuntTargetOf(int32_t slotIndex) const {
  const FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  return slot != nullptr && IsHunting(*slot) ? slot->Travel->TargetObjectId : 0;
}

int32_t CreatureHuntService::FleetHunting(int32_t creatureId) const {
  // Needed because HuntTargetOf answers 0 for an idle slot: a search for 0 would otherwise return
  // the first idle fleet.
  if (creatureId <= 0) return -1;
  for (int32_t index = 0; index < FleetAllocationService::SlotCount; ++index)
    if (HuntTargetOf(index) == creatureId) return index;
  return -1;
}

CreatureHuntResult CreatureHuntService::Translate(FleetTravelResult result) {
  switch (result) {
    case FleetTravelResult::Success:
      return CreatureHuntResult::Success;
    case FleetTravelResult::InvalidSlot:
      return CreatureHuntResult::InvalidSlot;
    case FleetTravelResult::SlotEmpty:
      return CreatureHuntResult::SlotEmpty;
    case FleetTravelResult::AlreadyTravelling:
    case FleetTravelResult::NotTravelling:
      return CreatureHuntResult::FleetHasDeparted;
    case FleetTravelResult::NoPropulsiveHull:
      return CreatureHuntResult::NoPropulsiveHull;
    case FleetTravelResult::NoPlayerColony:
      return CreatureHuntResult::NoPlayerColony;
    case FleetTravelResult::InvalidTarget:
      return CreatureHuntResult::UnknownCreature;
    case FleetTravelResult::TargetIsOrigin:
      return CreatureHuntResult::CreatureIsOrigin;
    case FleetTravelResult::FleetStillLoaded:
      return CreatureHuntResult::FleetStillLoaded;
    default:
      // A travel result not listed above throws rather than passing for a refusal the player would
      // misread. A new travel result that can reach this point needs its own case.
      throw Engine::ArgumentOutOfRangeError(
          "result",
          "A travel refusal with no hunt meaning. Decide what it says to a player before letting it reach one.");
  }
}

// Only asks; nothing is spent or moved. The first failed check is the answer, so the order
// matters: an empty slot sent at an unknown creature is told UnknownCreature, not SlotEmpty.
CreatureHuntResult CreatureHuntService::CanHunt(int32_t slotIndex, int32_t creatureId) const {
  // The callback is optional. Without one, hunts are decided here.
  if (remoteAuthority && remoteAuthority()) return CreatureHuntResult::ServerAuthorityRequired;
  const World::CreatureSlot* creature = FindCreature(creatureId);
  if (creature == nullptr) return CreatureHuntResult::UnknownCreature;
  if (!IsVisible(creature)) return CreatureHuntResult::CreatureOutOfReach;
  if (!creature->IsOccupiedAt(clock->Now())) return CreatureHuntResult::CreatureNotPresent;
  // The slot that already hunts it may ask again.
  for (int32_t index = 0; index < FleetAllocationService::SlotCount; ++index)
    if (index != slotIndex && HuntTargetOf(index) == creatureId) return CreatureHuntResult::CreatureAlreadyHunted;
  if (MissionHullRules::FirstIllegalInCreatureHunt(fleets->Slot(slotIndex), database))
    return CreatureHuntResult::MissionHullNotAllowed;
  // The slot's own state, its engines and the colony are judged by the travel service, whose
  // refusal is put into hunt terms.
  if (const CreatureHuntResult refused = Translate(travel->CanDispatch(slotIndex, creature->Coordinate()));
      refused != CreatureHuntResult::Success)
    return refused;
  if (!flux->CanAfford(FluxCost)) return CreatureHuntResult::NotEnoughFlux;
  return CreatureHuntResult::Success;
}

CreatureHuntResult CreatureHuntService::TryHunt(int32_t slotIndex, int32_t creatureId) {
  if (const CreatureHuntResult refused = CanHunt(slotIndex, creatureId); refused != CreatureHuntResult::Success)
    return refused;
  // Paid before the dispatch, so no fleet leaves unpaid. If the dispatch is then refused, the same
  // amount goes back.
  if (!flux->TrySpend(FluxCost)) return CreatureHuntResult::NotEnoughFlux;
  // Not tested for null, as CanHunt has just found this creature on the same map.
  const World::CreatureSlot* creature = FindCreature(creatureId);
  const CreatureHuntResult dispatched =
      Translate(travel->TryDispatch(slotIndex, creature->Coordinate(), TargetKind::Creature, creatureId));
  if (dispatched != CreatureHuntResult::Success) {
    flux->Refund(FluxCost);
    return dispatched;
  }
  // Noted on the leg so that a later refund and the battle report use what this hunt really cost.
  // It must come after the dispatch, which creates the leg, and before listeners are told.
  fleets->Slot(slotIndex)->Travel->FluxSpent = FluxCost;
  changed.Raise();
  return CreatureHuntResult::Success;
}

// True only when the target is known to be gone. Another kind of leg, or no map to look at, gives
// false, so a fleet is not sent home for want of a world.
bool CreatureHuntService::TargetIsGone(const Core::FleetTravelSaveData& leg) const {
  if (leg.Kind != TargetKind::Creature || leg.TargetObjectId <= 0) return false;
  const World::WorldMap* map = world();
  if (map == nullptr) return false;
  const World::CreatureSlot* creature = map->FindSlot(leg.TargetObjectId);
  // A leg that began before the nest's next creature was sent at the one beaten since.
  return creature == nullptr || leg.StartedAt < creature->ReadyAtTimestamp();
}

std::vector<int32_t> CreatureHuntService::SlotsAwaitingResolution(int64_t time) const {
  std::vector<int32_t> ready;
  const World::WorldMap* map = world();
  if (map == nullptr) return ready;
  for (const FleetSlotSaveData& slot : fleets->Slots()) {
    if (slot.State != FleetSlotState::AtTarget || !slot.Travel || slot.Travel->Kind != TargetKind::Creature) continue;
    const World::CreatureSlot* creature = map->FindSlot(slot.Travel->TargetObjectId);
    // Both tests are needed: a nest may hold a live creature at this time that is not the one the
    // fleet was sent at. Such a slot is left for SettleUpTo to send home.
    if (IsLive(creature, time) && !TargetIsGone(*slot.Travel)) ready.push_back(slot.SlotIndex);
  }
  return ready;
}

void CreatureHuntService::SettleUpTo(int64_t timestamp) {
  bool any = false;
  for (int32_t index = 0; index < FleetAllocationService::SlotCount; ++index) {
    const FleetSlotSaveData* slot = fleets->Slot(index);
    // Fleets still outbound are included, so one turns back in flight instead of flying on to an
    // empty nest.
    if (slot == nullptr || !IsHunting(*slot) || !TargetIsGone(*slot->Travel)) continue;
    // Copied before the fleet is turned, so the refund and the mail do not depend on what that
    // does to the leg.
    const int32_t fluxSpent = slot->Travel->FluxSpent;
    const int32_t targetId = slot->Travel->TargetObjectId;
    const int32_t packed = slot->Travel->TargetPacked;
    // Refund and mail wait for the turn to succeed. After a refusal the hunt stays as it is and a
    // later settle tries again, without having paid twice.
    if (travel->SendHomeAt(index, timestamp, Core::ReturnDisposition::PreserveAllocation) != FleetTravelResult::Success)
      continue;
    flux->Refund(fluxSpent);
    mail->FileTargetMissing(timestamp, TargetKind::Creature, targetId, packed, fluxSpent);
    any = true;
  }
  // Raised once after the loop, however many fleets turned, so listeners see all slots settled.
  if (any) changed.Raise();
}

void CreatureHuntService::Settle() { SettleUpTo(clock->Now()); }

}  // namespace QuarnHalvane::Fleets
