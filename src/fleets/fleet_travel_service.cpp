/*
 * Turns march orders into timed legs stored in the fleet slots, then advances those slots when a
 * settle passes a leg's arrival time. A dispatch runs the ordered checks, builds a leg at the
 * speed valid at that moment and puts the slot Outbound; turning around replaces that leg with one
 * from the interpolated position to the colony. The slot records belong to the allocation service
 * and are edited in place, so slot state and leg have to change together before listeners are
 * told. Position, remaining time and preview queries derive their answers from the same leg, speed
 * and distance helpers without storing anything.
 */
#include "fleets/fleet_travel_service.h"

#include <algorithm>
#include <utility>

#include "core/creature_hunt_travel_208.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/world_distance.h"
#include "economy/production/modifier_service.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/core/argument_error.h"
#include "engine/text/saturating_math.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_leg_factory.h"
#include "fleets/fleet_travel_speed.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Fleets {

namespace {

using Core::FleetSlotSaveData;
using Core::FleetSlotState;
using Core::FleetTravelSaveData;
using Core::TargetKind;

// Penalties can outweigh bonuses, so the net share is floored at 0: two shares of -1 and one of
// +1.5 sum to -0.5 and count as 0.
double AdditiveShare(const Economy::ModifierService* modifiers, Core::ModifierTarget target, int64_t time) {
  return std::max(0.0, static_cast<double>(modifiers->GetAdditive(target, time)));
}

}  // namespace

FleetTravelService::FleetTravelService(const Core::GameClock* clock, const Core::GameDatabase* database,
                                       FleetAllocationService* fleets, const Economy::ModifierService* modifiers,
                                       Economy::UnitProductionService* units, Economy::DiamondWallet* diamond,
                                       PlayerColony playerColony, WorldSource world)
    : clock(clock),
      database(database),
      fleets(fleets),
      modifiers(modifiers),
      units(units),
      diamond(diamond),
      playerColony(std::move(playerColony)),
      world(std::move(world)) {
  // With several arguments missing, the order of these tests decides which name is reported, and
  // units is tested ahead of clock although it comes later in the signature.
  if (units == nullptr) throw Engine::ArgumentNullError("units");
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (fleets == nullptr) throw Engine::ArgumentNullError("fleets");
  if (modifiers == nullptr) throw Engine::ArgumentNullError("modifiers");
  if (diamond == nullptr) throw Engine::ArgumentNullError("diamond");
  // The parameter of the same name was moved from in the initialiser list, so the test has to read
  // the member through this.
  if (!this->playerColony) throw Engine::ArgumentNullError("playerColony");
  if (!this->world) throw Engine::ArgumentNullError("world");
}

double FleetTravelService::Saving(int64_t time) const {
  return AdditiveShare(modifiers, Core::ModifierTarget::DistancePenaltySaving, time);
}

// Computes a leg without storing it; callers assign it to the slot. Speed and saving are sampled
// at time and fixed into the arrival, so a modifier that changes during the flight leaves this leg
// alone.
FleetTravelSaveData FleetTravelService::BeginLeg(const FleetSlotSaveData& slot, const Core::WorldPoint& from,
                                                 const Core::WorldPoint& to, const Core::WorldCoordinate& target,
                                                 TargetKind kind, int32_t targetId, int64_t time,
                                                 bool returning) const {
  const double bonus = FleetTravelSpeed::MissionBonus(modifiers, time, kind, returning, false);
  const double speed = FleetTravelSpeed::EffectiveOf(&slot, database, modifiers, time, bonus);
  return FleetLegFactory::Create(from, to, target, kind, targetId, time, speed, 0, -1, Saving(time));
}

// The order of the tests is part of the contract, since a slot that fails several reports the
// first. TryDispatch dereferences the slot on the strength of a Success from here.
FleetTravelResult FleetTravelService::Check(int32_t slotIndex, const Core::WorldCoordinate& target, TargetKind kind,
                                            int64_t now) const {
  const FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  if (slot == nullptr) return FleetTravelResult::InvalidSlot;
  if (slot->State == FleetSlotState::Empty) return FleetTravelResult::SlotEmpty;
  // Tested ahead of the entries because Unload clears them: a fleet waiting to unload would
  // otherwise be reported as an empty slot.
  if (slot->State == FleetSlotState::Unloading) return FleetTravelResult::FleetStillLoaded;
  // Catches a slot that has left the Empty state but holds no units, such as one with just a
  // captain assigned.
  if (slot->Entries.empty()) return FleetTravelResult::SlotEmpty;
  if (slot->State != FleetSlotState::Allocated) return FleetTravelResult::AlreadyTravelling;
  // A recalled fleet becomes Allocated again with its cargo untouched, so being at home does not
  // prove that the hold is empty.
  if (slot->Cargo && slot->Cargo->Total() > 0) return FleetTravelResult::FleetStillLoaded;
  const Core::WorldCoordinate colony = playerColony();
  if (!colony.IsValid()) return FleetTravelResult::NoPlayerColony;
  if (!target.IsValid()) return FleetTravelResult::InvalidTarget;
  if (target == colony) return FleetTravelResult::TargetIsOrigin;
  std::vector<const Core::UnitDefinition*> aboard;
  // Entries without a count, without an id or unknown to the database have no say in whether the
  // fleet can move.
  for (const Core::FleetUnitEntry& entry : slot->Entries)
    if (entry.TotalCount() > 0 && entry.UnitId)
      if (const Core::UnitDefinition* unit = database->GetUnit(*entry.UnitId)) aboard.push_back(unit);
  // The negated comparison refuses zero and negative speeds, and NaN as well.
  if (!(FleetTravelSpeed::SlowestOf(aboard) > 0)) return FleetTravelResult::NoPropulsiveHull;
  // A hull so slow that the march never ends cannot fly either.
  const double bonus = FleetTravelSpeed::MissionBonus(modifiers, now, kind, false, false);
  // Uses the outbound, non-rally bonus that BeginLeg will apply at the same moment, so the march
  // judged here is the one that would be flown.
  const double speed = FleetTravelSpeed::EffectiveOf(slot, database, modifiers, now, bonus);
  const int64_t march = Core::WorldDistance::MarchSecondsWithNavigation(
      Core::WorldDistance::Between(colony.Centre(), target.Centre()), speed, 0, Saving(now));
  if (march == Core::WorldDistance::Unreachable) return FleetTravelResult::NoPropulsiveHull;
  return FleetTravelResult::Success;
}

// Asks as a plain cell, so travel bonuses tied to another target kind do not enter the
// reachability test.
FleetTravelResult FleetTravelService::CanDispatch(int32_t slotIndex, const Core::WorldCoordinate& target) const {
  return Check(slotIndex, target, TargetKind::CoordinateOnly, clock->Now());
}

FleetTravelResult FleetTravelService::TryDispatch(int32_t slotIndex, const Core::WorldCoordinate& target) {
  return TryDispatch(slotIndex, target, TargetKind::CoordinateOnly, 0);
}

// The clock is read once, so the check and the leg share one moment and the same modifiers.
FleetTravelResult FleetTravelService::TryDispatch(int32_t slotIndex, const Core::WorldCoordinate& target,
                                                  TargetKind kind, int32_t targetId) {
  const int64_t now = clock->Now();
  if (const FleetTravelResult refused = Check(slotIndex, target, kind, now); refused != FleetTravelResult::Success)
    return refused;
  FleetSlotSaveData& slot = *fleets->Slot(slotIndex);
  const int32_t id = kind == TargetKind::CoordinateOnly ? 0 : targetId;
  // Leg and state are both written before the event, so a listener does not see an Outbound slot
  // that lacks its leg.
  slot.Travel = BeginLeg(slot, playerColony().Centre(), target.Centre(), target, kind, id, now, false);
  slot.State = FleetSlotState::Outbound;
  changed.Raise();
  return FleetTravelResult::Success;
}

FleetTravelResult FleetTravelService::TryDispatchExploration(int32_t slotIndex, const Core::WorldCoordinate& target,
                                                             int32_t missionId, bool combat) {
  // Tested before the slot, so a mission id of 0 gives InvalidTarget even when the slot index is
  // wrong too.
  if (missionId < 1) return FleetTravelResult::InvalidTarget;
  const FleetTravelResult result = TryDispatch(slotIndex, target, TargetKind::ExplorationSignal, missionId);
  if (result != FleetTravelResult::Success) return result;
  FleetTravelSaveData& leg = *fleets->Slot(slotIndex)->Travel;
  const int32_t preparation = combat ? CombatSignalPreparationSeconds : SignalPreparationSeconds;
  leg.ExplorationPreparationSeconds = preparation;
  // Swaps the fixed 180 s for the preparation. For 48 cells at 24 a minute the plain leg takes 120
  // + 180 = 300 s; a shift of 10 - 180 = -170 leaves 130 s.
  leg.ArrivesAt = FleetLegFactory::Shift(leg.ArrivesAt, int64_t{preparation} - FleetLegFactory::BaseSeconds);
  return result;
}

// Shared by TryRecall, which asks before taking payment, and by TurnAround, which asks again. A
// fleet already Returning is refused, so a leg home is not restarted.
FleetTravelResult FleetTravelService::TurnAroundRefusal(int32_t slotIndex) const {
  const FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  if (slot == nullptr) return FleetTravelResult::InvalidSlot;
  if (slot->State != FleetSlotState::Outbound && slot->State != FleetSlotState::AtTarget)
    return FleetTravelResult::NotTravelling;
  if (!playerColony().IsValid()) return FleetTravelResult::NoPlayerColony;
  return FleetTravelResult::Success;
}

FleetTravelResult FleetTravelService::TryRecall(int32_t slotIndex) {
  const int64_t now = clock->Now();
  if (const FleetTravelResult refused = TurnAroundRefusal(slotIndex); refused != FleetTravelResult::Success)
    return refused;
  // Reached once the slot is known to be able to turn, so a refused recall costs nothing and a
  // short balance stays as it was.
  if (!diamond->CanAfford(RecallCost) || !diamond->TrySpend(RecallCost)) return FleetTravelResult::InsufficientDiamond;
  const FleetTravelResult result = TurnAround(slotIndex, now, Core::ReturnDisposition::PreserveAllocation);
  // Spending can run wallet listeners that change the colony or the slot, so the turn may fail
  // although the first check passed; the price then goes back.
  if (result != FleetTravelResult::Success) diamond->Refund(RecallCost);
  return result;
}

// The time may lie before the clock's present, in which case the leg home is already partly or
// wholly flown when the next settle looks at it.
FleetTravelResult FleetTravelService::TurnAround(int32_t slotIndex, int64_t time, Core::ReturnDisposition disposition) {
  if (const FleetTravelResult refused = TurnAroundRefusal(slotIndex); refused != FleetTravelResult::Success)
    return refused;
  FleetSlotSaveData& slot = *fleets->Slot(slotIndex);
  // Has to be read while the old leg is still in the slot, because the position is interpolated
  // from it.
  const Core::WorldPoint from = PositionOf(slotIndex, time);
  const Core::WorldPoint home = playerColony().Centre();
  // These defaults serve a slot without a leg. PositionOf then answers with the colony's centre,
  // so the way home has no distance.
  Core::WorldCoordinate target;
  TargetKind kind = TargetKind::CoordinateOnly;
  int32_t targetId = 0;
  if (slot.Travel) {
    target = Core::WorldCoordinate::FromPacked(slot.Travel->TargetPacked);
    kind = slot.Travel->Kind.value_or(TargetKind::CoordinateOnly);
    targetId = slot.Travel->TargetObjectId;
  }
  // The old kind is carried over because it selects the return bonus and keeps a signal leg under
  // the exploration's settling rules on the way home.
  FleetTravelSaveData leg = BeginLeg(slot, from, home, target, kind, targetId, time, true);
  // The target is kept as the old leg named it, even a cell the map no longer has.
  if (slot.Travel) leg.TargetPacked = slot.Travel->TargetPacked;
  leg.Disposition = disposition;
  // A plain dispatch leaves this field at -1, so 0 or more marks a leg that was given a
  // preparation, which the return repeats in place of the fixed time.
  if (slot.Travel && kind == TargetKind::ExplorationSignal && slot.Travel->ExplorationPreparationSeconds >= 0) {
    const int32_t preparation = slot.Travel->ExplorationPreparationSeconds;
    leg.ExplorationPreparationSeconds = preparation;
    // An arrival that already stands at the largest time stays there, so the shift does not make
    // an endless leg finite.
    leg.ArrivesAt = FleetLegFactory::Shift(leg.ArrivesAt, int64_t{preparation} - FleetLegFactory::BaseSeconds);
  }
  slot.Travel = leg;
  slot.State = FleetSlotState::Returning;
  changed.Raise();
  return FleetTravelResult::Success;
}

Core::WorldPoint FleetTravelService::PositionOf(int32_t slotIndex, int64_t time) const {
  const FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  if (slot == nullptr || slot->State == FleetSlotState::Empty) return Core::WorldPoint(0, 0);
  // A fleet that is Unloading has lost its leg in the settle that brought it home, so it is placed
  // at the colony by the second condition.
  if (slot->State == FleetSlotState::Allocated || !slot->Travel) return playerColony().Centre();
  return FleetLegFactory::Position(*slot->Travel, time);
}

int64_t FleetTravelService::RemainingSeconds(int32_t slotIndex, int64_t time) const {
  const FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  if (slot == nullptr || !slot->Travel) return 0;
  // Saturates because a leg that never ends arrives at the largest int64; subtracting a negative
  // time from that would overflow.
  return std::max<int64_t>(0, Engine::SaturatingSub(slot->Travel->ArrivesAt, time));
}

void FleetTravelService::Settle() { SettleTravelUpTo(clock->Now(), false); }

// One pass moves a slot by at most one stage. A slot already AtTarget keeps its leg, matches
// neither branch below and so does not raise the event again on later settles.
void FleetTravelService::SettleTravelUpTo(int64_t time, bool explorationBoundary) {
  bool any = false;
  for (FleetSlotSaveData& slot : fleets->Slots()) {
    if (!slot.Travel) continue;
    if (slot.Travel->Kind == TargetKind::ExplorationSignal) {
      // The server's claim is tested first and also overrides an exploration boundary.
      if (serverOwnsExploration && serverOwnsExploration()) continue;
      if (explorationHasEventCoordinator && !explorationBoundary) continue;
    }
    // Arrival is inclusive: a leg due at 240 settles at 240 and not at 239.
    if (time < slot.Travel->ArrivesAt) continue;
    if (slot.State == FleetSlotState::Returning) {
      if (slot.Travel->Disposition == Core::ReturnDisposition::DepositMissionOutcome) {
        // Raised before Unload so that listeners still find the units and the captain in the slot.
        // They get the leg's own arrival time, which may be well before the time of a late settle.
        missionReturned.Raise(slot.SlotIndex, slot, slot.Travel->ArrivesAt);
        Unload(slot);
      } else {
        // Units, captain and cargo stay as they are, so the fleet can be sent out again once its
        // hold is empty.
        slot.State = FleetSlotState::Allocated;
      }
      // Comes last because the disposition and arrival above are read from the leg.
      slot.Travel.reset();
      any = true;
    } else if (slot.State == FleetSlotState::Outbound) {
      slot.State = FleetSlotState::AtTarget;
      any = true;
    }
  }
  if (any) changed.Raise();
}

// Also sets the resulting state, so a caller must not overwrite it. Healthy and damaged units go
// back to separate stocks under their tier, and entries without an id are dropped.
void FleetTravelService::Unload(FleetSlotSaveData& slot) {
  for (const Core::FleetUnitEntry& entry : slot.Entries) {
    if (!entry.UnitId || entry.UnitId->empty()) continue;
    if (entry.HealthyCount > 0) units->AddReady(*entry.UnitId, entry.Tier, entry.HealthyCount);
    if (entry.DamagedCount > 0) units->AddDamaged(*entry.UnitId, entry.Tier, entry.DamagedCount);
  }
  slot.Entries.clear();
  slot.AssignedCaptainId.reset();
  // Missing cargo and cargo that totals 0 both free the slot; a total of 1 or more holds it in
  // Unloading.
  slot.State = slot.Cargo && slot.Cargo->Total() >= 1 ? FleetSlotState::Unloading : FleetSlotState::Empty;
}

double FleetTravelService::SpeedBonus() const {
  return AdditiveShare(modifiers, Core::ModifierTarget::UnitSpeed, clock->Now());
}

double FleetTravelService::EffectiveHullSpeed(int32_t slotIndex, int64_t time, double missionBonus) const {
  return FleetTravelSpeed::EffectiveOf(fleets->Slot(slotIndex), database, modifiers, time, missionBonus);
}

int64_t FleetTravelService::TravelSecondsFor(int32_t slotIndex, double distance, TargetKind kind, bool returning,
                                             bool rally) const {
  const FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  return slot ? TravelSecondsFor(*slot, distance, kind, returning, rally) : Core::WorldDistance::Unreachable;
}

// Takes slot data directly, so a composition can be timed before it is assigned to a slot.
// Modifiers are read at the present moment.
int64_t FleetTravelService::TravelSecondsFor(const FleetSlotSaveData& preview, double distance, TargetKind kind,
                                             bool returning, bool rally) const {
  const int64_t now = clock->Now();
  const double bonus = FleetTravelSpeed::MissionBonus(modifiers, now, kind, returning, rally);
  return Core::WorldDistance::MarchSecondsWithNavigation(
      distance, FleetTravelSpeed::EffectiveOf(&preview, database, modifiers, now, bonus), 0, Saving(now));
}

int64_t FleetTravelService::GatherOutboundSecondsFor208(int32_t slotIndex, double distance) const {
  const FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  return slot ? GatherOutboundSecondsFor208(*slot, distance) : Core::WorldDistance::Unreachable;
}

// Reads the gather share directly instead of asking MissionBonus, and uses a march formula of its
// own, so its result need not equal TravelSecondsFor.
int64_t FleetTravelService::GatherOutboundSecondsFor208(const FleetSlotSaveData& preview, double distance) const {
  const int64_t now = clock->Now();
  const double bonus = AdditiveShare(modifiers, Core::ModifierTarget::GatherTravelSpeed, now);
  return Core::WorldDistance::GatherOutboundSeconds208(
      distance, FleetTravelSpeed::EffectiveOf(&preview, database, modifiers, now, bonus), Saving(now));
}

int64_t FleetTravelService::CreatureHuntOutboundSecondsFor(int32_t slotIndex, double distance) const {
  const FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  return slot ? CreatureHuntOutboundSecondsFor(*slot, distance) : Core::WorldDistance::Unreachable;
}

// Passes a mission bonus of 0, leaving the hull's general speed shares and the distance saving to
// shape the result.
int64_t FleetTravelService::CreatureHuntOutboundSecondsFor(const FleetSlotSaveData& preview, double distance) const {
  const int64_t now = clock->Now();
  return Core::CreatureHuntTravel208::OutboundSeconds(
      distance, FleetTravelSpeed::EffectiveOf(&preview, database, modifiers, now, 0), Saving(now));
}

int32_t FleetTravelService::OccupantAt(const Core::WorldCoordinate& cell) const {
  // The map is fetched on each call, so a source that starts or stops returning one takes effect
  // at once.
  const World::WorldMap* map = world();
  return map ? map->OccupantAt(cell) : 0;
}

}  // namespace QuarnHalvane::Fleets
