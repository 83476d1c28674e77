/*
 * Runs salvage missions from the order to the unloading at home. An order is checked, paid in Flux
 * and handed to the travel service; settling then loads fleets that have reached their field,
 * turns them homeward, and empties the holds of those at home into the store. The progress of a
 * mission lives in the fleet slot's state, travel and cargo, so settling works from those alone.
 * The Flux paid is noted on the travel until the fleet collects, in case it has to be refunded.
 * Under remote authority orders are refused and settling does nothing.
 */
#include "fleets/salvage_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/world_distance.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "engine/text/saturating_math.h"
#include "fleets/debris_field.h"
#include "fleets/debris_field_store.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/salvage_rules_207.h"
#include "mail/mailbox_service.h"

namespace QuarnHalvane::Fleets {

namespace {

using Core::FleetSlotSaveData;
using Core::FleetSlotState;
using Core::TargetKind;

// The largest value, so that any real arrival wins the std::min in NextBoundaryAfter.
constexpr int64_t NoBoundary = std::numeric_limits<int64_t>::max();

bool OnDebrisLeg(const FleetSlotSaveData& slot) { return slot.Travel && slot.Travel->Kind == TargetKind::Debris; }

// A returning fleet no longer counts, although its travel still names the debris. The field is
// thus free for another fleet as soon as the first one turns home.
bool IsSalvaging(const FleetSlotSaveData& slot) {
  return (slot.State == FleetSlotState::Outbound || slot.State == FleetSlotState::AtTarget) && OnDebrisLeg(slot);
}

// The sum is formed in 64 bits because signed 32-bit overflow is undefined. 2,000,000,000 +
// 500,000,000 stops at 2,147,483,647.
int32_t SaturatingAdd32(int32_t a, int32_t b) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

SalvageService::SalvageService(const Core::GameClock* clock, const Core::GameDatabase* database,
                               FleetAllocationService* fleets, FleetTravelService* travel, DebrisFieldStore* debris,
                               Economy::ResourceInventory* inventory, Economy::FluxService* flux,
                               Mail::MailboxService* mail, PlayerColony playerColony,
                               const Economy::ModifierService* modifiers)
    : clock(clock),
      database(database),
      fleets(fleets),
      travel(travel),
      debris(debris),
      inventory(inventory),
      flux(flux),
      mail(mail),
      playerColony(std::move(playerColony)),
      modifiers(modifiers) {
  // The modifiers are left out of these checks on purpose of the contract: null is allowed and
  // means no cargo bonus.
  if (flux == nullptr) throw Engine::ArgumentNullError("flux");
  if (mail == nullptr) throw Engine::ArgumentNullError("mail");
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (fleets == nullptr) throw Engine::ArgumentNullError("fleets");
  if (travel == nullptr) throw Engine::ArgumentNullError("travel");
  if (debris == nullptr) throw Engine::ArgumentNullError("debris");
  if (inventory == nullptr) throw Engine::ArgumentNullError("inventory");
  // The parameter of the same name has been moved from by now, so only the member can be tested.
  if (!this->playerColony) throw Engine::ArgumentNullError("playerColony");
}

double SalvageService::CargoOf(const Core::UnitDefinition* unit, int32_t tier) const {
  return CargoOf(unit, tier, clock->Now());
}

double SalvageService::CargoOf(const Core::UnitDefinition* unit, int32_t tier, int64_t time) const {
  return SalvageRules207::CargoOf(unit, tier, modifiers, time);
}

double SalvageService::RawCapacityOf(int32_t slotIndex) const { return RawCapacityOf(slotIndex, clock->Now()); }

// Takes the time as an argument so that settling uses the bonuses of the moment being settled, not
// those of the current clock.
double SalvageService::RawCapacityOf(int32_t slotIndex, int64_t time) const {
  return SalvageRules207::RawCapacity(fleets->Slot(slotIndex), database, modifiers, time);
}

// An unusable sum reads as 0 here, which CanSalvage turns into NoSalvageCapacity. Collect needs to
// tell the two apart and so does not use this method.
int32_t SalvageService::CapacityOf(int32_t slotIndex) const {
  return SalvageRules207::WholeCapacity(RawCapacityOf(slotIndex)).value_or(0);
}

bool SalvageService::HasSalvager(int32_t slotIndex) const {
  const FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  if (slot == nullptr) return false;
  // A line whose count has dropped to zero does not make the fleet a salvager, even if its unit id
  // still matches.
  return std::any_of(slot->Entries.begin(), slot->Entries.end(), [](const Core::FleetUnitEntry& entry) {
    return entry.TotalCount() > 0 && entry.UnitId == SalvagerUnitId;
  });
}

int32_t SalvageService::SalvageTargetOf(int32_t slotIndex) const {
  const FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  return slot != nullptr && IsSalvaging(*slot) ? slot->Travel->TargetObjectId : 0;
}

int32_t SalvageService::FleetSalvaging(int32_t debrisId) const {
  // SalvageTargetOf answers 0 for a slot that is not salvaging, so looking for id 0 would
  // otherwise match the first idle slot.
  if (debrisId <= 0) return -1;
  for (int32_t index = 0; index < FleetAllocationService::SlotCount; ++index)
    if (SalvageTargetOf(index) == debrisId) return index;
  return -1;
}

std::vector<const DebrisField*> SalvageService::Search(int32_t maxResults) const {
  std::vector<const DebrisField*> live = debris->Live(clock->Now());
  const Core::WorldCoordinate colony = playerColony();
  // Without a valid colony there is no point to measure from: the list comes back unranked, and
  // maxResults is not applied.
  if (!colony.IsValid()) return live;
  const Core::WorldPoint origin = colony.Centre();
  // The distance is worked out once per field, not at every comparison of the sort.
  std::vector<std::pair<double, const DebrisField*>> ranked;
  ranked.reserve(live.size());
  for (const DebrisField* field : live)
    ranked.emplace_back(Core::WorldDistance::Between(origin, field->Coordinate().Centre()), field);
  // Equal distances fall back to the id, so the order does not change from one search to the next.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second->Id() < b.second->Id();
  });
  // Zero or a negative limit means no limit. With five live fields a limit of 3 keeps the three
  // nearest.
  const size_t keep = maxResults > 0 ? std::min(ranked.size(), static_cast<size_t>(maxResults)) : ranked.size();
  live.clear();
  for (size_t i = 0; i < keep; ++i) live.push_back(ranked[i].second);
  return live;
}

SalvageResult SalvageService::Translate(FleetTravelResult result) {
  switch (result) {
    case FleetTravelResult::Success:
      return SalvageResult::Success;
    case FleetTravelResult::InvalidSlot:
      return SalvageResult::InvalidSlot;
    case FleetTravelResult::SlotEmpty:
      return SalvageResult::SlotEmpty;
    // Both refusals mean that the fleet is not in a state to take this order, and salvage has one
    // answer for them.
    case FleetTravelResult::AlreadyTravelling:
    case FleetTravelResult::NotTravelling:
      return SalvageResult::FleetHasDeparted;
    case FleetTravelResult::NoPropulsiveHull:
      return SalvageResult::NoPropulsiveHull;
    case FleetTravelResult::NoPlayerColony:
      return SalvageResult::NoPlayerColony;
    case FleetTravelResult::InvalidTarget:
      return SalvageResult::TargetNotFound;
    case FleetTravelResult::TargetIsOrigin:
      return SalvageResult::TargetIsOrigin;
    case FleetTravelResult::FleetStillLoaded:
      return SalvageResult::FleetStillLoaded;
    default:
      throw Engine::ArgumentOutOfRangeError(
          "result",
          "A travel refusal with no salvage meaning. Decide what it says to a player before letting it reach one.");
  }
}

SalvageResult SalvageService::CanSalvage(int32_t slotIndex, int32_t debrisId) const {
  if (RemoteAuthority()) return SalvageResult::ServerAuthorityRequired;
  const DebrisField* field = debris->Find(debrisId);
  if (field == nullptr) return SalvageResult::TargetNotFound;
  if (field->RemainingTotal() < 1) return SalvageResult::TargetDepleted;
  // The moment of expiry itself already counts as expired. Collect applies the same limit on
  // arrival.
  if (clock->Now() >= field->ExpiresAt()) return SalvageResult::TargetExpired;
  // The slot that already salvages it may ask again.
  for (int32_t index = 0; index < FleetAllocationService::SlotCount; ++index)
    if (index != slotIndex && SalvageTargetOf(index) == debrisId) return SalvageResult::AlreadySalvagingTarget;
  const FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  // Asked ahead of the travel check so that a fleet without a salvager hears that reason first. A
  // missing or empty slot is let through, because the travel check has the more fitting refusal
  // for it.
  if (slot != nullptr && !slot->Entries.empty() && !HasSalvager(slotIndex)) return SalvageResult::NoSalvager;
  if (const SalvageResult refused = Translate(travel->CanDispatch(slotIndex, field->Coordinate()));
      refused != SalvageResult::Success)
    return refused;
  // Repeats the question for slots the first test let through, in case travel accepts one of them.
  if (!HasSalvager(slotIndex)) return SalvageResult::NoSalvager;
  if (CapacityOf(slotIndex) < 1) return SalvageResult::NoSalvageCapacity;
  if (!flux->CanAfford(FluxCost)) return SalvageResult::NotEnoughFlux;
  return SalvageResult::Success;
}

SalvageResult SalvageService::TrySalvage(int32_t slotIndex, int32_t debrisId) {
  if (const SalvageResult refused = CanSalvage(slotIndex, debrisId); refused != SalvageResult::Success) return refused;
  // Paid before the dispatch, so no fleet leaves without payment; a refused dispatch gives the
  // Flux back below.
  if (!flux->TrySpend(FluxCost)) return SalvageResult::NotEnoughFlux;
  // The field outlives the spend: paying changes no field.
  const Core::WorldCoordinate square = debris->Find(debrisId)->Coordinate();
  const SalvageResult dispatched = Translate(travel->TryDispatch(slotIndex, square, TargetKind::Debris, debrisId));
  if (dispatched != SalvageResult::Success) {
    flux->Refund(FluxCost);
    return dispatched;
  }
  // Only a dispatched fleet has a travel to write on. Collect reads this amount to know what to
  // refund if the mission fails.
  fleets->Slot(slotIndex)->Travel->FluxSpent = FluxCost;
  changed.Raise();
  return SalvageResult::Success;
}

SalvageResult SalvageService::DiscardCargo(int32_t slotIndex) {
  if (RemoteAuthority()) return SalvageResult::ServerAuthorityRequired;
  FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  if (slot == nullptr) return SalvageResult::InvalidSlot;
  // Cargo can be dropped only at home. Either a travel or one of the three travelling states is
  // enough to refuse.
  if (slot->Travel || slot->State == FleetSlotState::Outbound || slot->State == FleetSlotState::AtTarget ||
      slot->State == FleetSlotState::Returning)
    return SalvageResult::FleetHasDeparted;
  if (!slot->Cargo || slot->Cargo->Total() < 1) return SalvageResult::SlotEmpty;
  slot->Cargo.reset();
  // Only a slot that was waiting to unload becomes empty; an allocated one keeps its state and its
  // ships.
  if (slot->State == FleetSlotState::Unloading) slot->State = FleetSlotState::Empty;
  changed.Raise();
  return SalvageResult::Success;
}

int64_t SalvageService::NextBoundaryAfter(int64_t time) const {
  if (RemoteAuthority()) return NoBoundary;
  int64_t next = NoBoundary;
  for (const FleetSlotSaveData& slot : fleets->Slots()) {
    if (slot.State != FleetSlotState::Outbound && slot.State != FleetSlotState::Returning) continue;
    if (!OnDebrisLeg(slot)) continue;
    // Strictly later, so a caller stepping from one boundary to the next always moves on. With
    // arrivals at 100 and 160, asking from 100 gives 160.
    if (slot.Travel->ArrivesAt > time) next = std::min(next, slot.Travel->ArrivesAt);
  }
  return next;
}

// Returns true once the fleet has turned home, whether or not it loaded anything, because the slot
// has changed by then. The fleet must already be AtTarget; this method does not bring it there.
bool SalvageService::Collect(int32_t slotIndex, int64_t time) {
  FleetSlotSaveData& slot = *fleets->Slot(slotIndex);
  if (slot.State != FleetSlotState::AtTarget || !OnDebrisLeg(slot)) return false;
  // Read before the turn, so that the steps after it do not depend on what SendHomeAt leaves in
  // the travel.
  const int32_t targetId = slot.Travel->TargetObjectId;
  const int32_t packed = slot.Travel->TargetPacked;
  // What a damaged save wrote below 0 was never paid.
  const int32_t fluxSpent = std::max(0, slot.Travel->FluxSpent);
  // Taken off the travel before the turn, so the homeward leg does not carry a payment that is
  // about to be used or refunded. A failed turn puts it back.
  slot.Travel->FluxSpent = 0;
  if (travel->SendHomeAt(slotIndex, time, Core::ReturnDisposition::PreserveAllocation) != FleetTravelResult::Success) {
    // Without a colony to turn to, the fleet waits at the field and the mission keeps its Flux.
    slot.Travel->FluxSpent = fluxSpent;
    return false;
  }
  // Looked up once the fleet has turned: turning raised the travel's Changed.
  const DebrisField* field = debris->Find(targetId);
  // The field may have gone, been emptied or expired while the fleet was under way. The Flux is
  // refunded and the player gets a mail, while the fleet is already flying home.
  if (field == nullptr || field->RemainingTotal() <= 0 || time >= field->ExpiresAt()) {
    flux->Refund(fluxSpent);
    mail->FileTargetMissing(time, TargetKind::Debris, targetId, packed, fluxSpent);
    return true;
  }
  const std::optional<int32_t> hold = SalvageRules207::WholeCapacity(RawCapacityOf(slotIndex, time));
  if (!hold) {
    // Not the player's doing: the fleet comes home empty and the mission is paid back.
    flux->Refund(fluxSpent);
    Engine::Log::Warning(
        fmt::format("[SalvageService] Slot {0} has no valid salvage hold at debris #{1}; it returns empty and {2} Flux "
                    "is refunded.",
                    slotIndex, targetId, fluxSpent));
    return true;
  }
  // A hold of 500 at a field with 300 left takes 300. The split can therefore never ask for more
  // than the field has.
  const int64_t take = std::min<int64_t>(*hold, field->RemainingTotal());
  if (take > 0) {
    int32_t metal = 0;
    int32_t ionex = 0;
    int32_t crystal = 0;
    SalvageRules207::Split(*field, take, metal, ionex, crystal);
    debris->Take(field, metal, ionex, crystal);
    // Cargo already aboard is kept and added to; a new hold is created only when there is none.
    Core::FleetCargo& cargo = slot.Cargo ? *slot.Cargo : slot.Cargo.emplace();
    cargo.Metal = SaturatingAdd32(cargo.Metal, metal);
    cargo.Ionex = SaturatingAdd32(cargo.Ionex, ionex);
    cargo.Crystal = SaturatingAdd32(cargo.Crystal, crystal);
  }
  return true;
}

// Runs only for a slot at home. What the store has no room for stays in the cargo and is offered
// again at the next settle.
bool SalvageService::Unload(FleetSlotSaveData& slot) {
  if (slot.Travel) return false;
  if (slot.State != FleetSlotState::Empty && slot.State != FleetSlotState::Allocated &&
      slot.State != FleetSlotState::Unloading)
    return false;
  if (!slot.Cargo) {
    // Unloading with nothing aboard (a save's leftover) would refuse every dispatch for good.
    if (slot.State != FleetSlotState::Unloading) return false;
    slot.State = FleetSlotState::Empty;
    return true;
  }
  Core::FleetCargo& cargo = *slot.Cargo;
  const int64_t before = cargo.Total();
  // Deliver returns the remainder, so assigning it back is what removes the delivered part: 100
  // metal with room for 60 leaves 40.
  cargo.Metal = Deliver("Metal", cargo.Metal);
  cargo.Ionex = Deliver("Ionex", cargo.Ionex);
  cargo.Crystal = Deliver("EnergyCrystal", cargo.Crystal);
  // Collect never loads water, but a slot that carries some is unloaded in the same way.
  cargo.Water = Deliver("Water", cargo.Water);
  const int64_t after = cargo.Total();
  if (after < 1) {
    slot.Cargo.reset();
    if (slot.State == FleetSlotState::Unloading) slot.State = FleetSlotState::Empty;
  }
  // With a full store both totals are equal, so repeated settling does not report a change each
  // time.
  return after != before;
}

void SalvageService::SettleUpTo(int64_t timestamp) {
  if (RemoteAuthority()) return;
  bool any = false;
  for (int32_t index = 0; index < FleetAllocationService::SlotCount; ++index) {
    if (fleets->Slot(index) == nullptr) continue;
    // The call stands before "|| any" because the operator stops at the first true value; the
    // other way round, one change would keep every later slot from being settled.
    any = Collect(index, timestamp) || any;
    any = Unload(*fleets->Slot(index)) || any;
  }
  // Raised once after the loop, so listeners see all slots settled and not a state halfway
  // through.
  if (any) changed.Raise();
}

void SalvageService::Settle() { SettleUpTo(clock->Now()); }

void SalvageService::Split(const DebrisField& field, int64_t total, int32_t& metal, int32_t& ionex, int32_t& crystal) {
  SalvageRules207::Split(field, total, metal, ionex, crystal);
}

// Looks the resource up by id. If the lookup yields none, the whole amount comes back and stays
// aboard.
int32_t SalvageService::Deliver(std::string_view resourceId, int32_t amount) {
  return SalvageRules207::Deliver(*inventory, database->GetResource(resourceId), amount);
}

}  // namespace QuarnHalvane::Fleets
