/*
 * Sends fleets with arks to found a colony or set down a packed one, and decides the outcome on
 * arrival. Dispatch checks the order, starts the flight and records a pending expedition;
 * SettleUpTo later takes the due ones in order of arrival and passes them to Resolve. Site and
 * rights are judged at dispatch and again on arrival, since either may have changed in flight.
 * Resolve files a report, turns the fleet round and, after a founding, removes one ark. Pending
 * expeditions, reports and the settled time are the state that Capture and LoadFrom carry through
 * a save. While ServerDecides holds, Dispatch refuses and SettleUpTo does nothing.
 */
#include "settlements/colonisation_service.h"

#include <algorithm>
#include <limits>

#include "core/game_clock.h"
#include "core/save/fleet_save_data.h"
#include "engine/core/argument_error.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "settlements/colony_founding_service.h"
#include "settlements/settlement_registry.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Settlements {
namespace {

using Core::ColonyExpeditionOutcome;
using Core::ColonyExpeditionReport;
using Core::ColonyExpeditionSaveData;

// The largest value stands for "nothing due", so std::min replaces it with the first real arrival
// it meets.
constexpr int64_t NoBoundary = std::numeric_limits<int64_t>::max();

}  // namespace

// The four services are required and throw when null. The world source and the clock may be empty:
// SiteAt then finds no site, and settledTo starts at 0.
ColonisationService::ColonisationService(Fleets::FleetAllocationService* fleets, Fleets::FleetTravelService* travel,
                                         const ColonyFoundingService* founding, SettlementRegistry* registry,
                                         WorldSource world, const Core::GameClock* clock)
    : fleets(fleets),
      travel(travel),
      founding(founding),
      registry(registry),
      world(std::move(world)),
      clock(clock),
      settledTo(clock == nullptr ? 0 : clock->Now()) {
  if (fleets == nullptr) throw Engine::ArgumentNullError("fleets");
  if (travel == nullptr) throw Engine::ArgumentNullError("travel");
  if (founding == nullptr) throw Engine::ArgumentNullError("founding");
  if (registry == nullptr) throw Engine::ArgumentNullError("registry");
}

// The result points into `pending`, so it must not be kept across Dispatch, SettleUpTo or
// LoadFrom, which change that list.
const ColonyExpeditionSaveData* ColonisationService::Find(int32_t slotIndex) const {
  const auto found = std::find_if(pending.begin(), pending.end(),
                                  [slotIndex](const auto& expedition) { return expedition.SlotIndex == slotIndex; });
  return found == pending.end() ? nullptr : &*found;
}

// Adds up in 64 bits and clamps at the end: two entries of 2,000,000,000 arks sum to 4,000,000,000
// and return 2,147,483,647. Healthy arks alone count, the same ones ConsumeArk can take.
int32_t ColonisationService::ArksAboard(int32_t slotIndex) const {
  const Core::FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  if (slot == nullptr) return 0;
  int64_t arks = 0;
  for (const Core::FleetUnitEntry& entry : slot->Entries) {
    if (entry.UnitId == ArkUnitId && entry.HealthyCount > 0) arks += entry.HealthyCount;
  }
  return static_cast<int32_t>(std::min<int64_t>(arks, std::numeric_limits<int32_t>::max()));
}

// The map is asked for on each call instead of being stored, so a site is looked up on the map the
// source gives at that moment. Null means no map, an invalid square or no settlement site there.
World::MapObject* ColonisationService::SiteAt(const Core::WorldCoordinate& square) const {
  World::WorldMap* map = world ? world() : nullptr;
  if (map == nullptr || !square.IsValid()) return nullptr;
  return map->FindSettlementSite(square);
}

// The refusals come before TryDispatch, the first step that starts anything, and the expedition is
// recorded after it succeeds. A refused order therefore leaves no pending entry behind.
ColonyDispatch ColonisationService::Dispatch(int32_t slotIndex, const Core::WorldCoordinate& target,
                                             const std::optional<std::string>& packedSettlementId) {
  if (ServerDecides()) return ColonyDispatch::Refused(ColonyDispatchResult::ServerAuthorityRequired);
  if (packedSettlementId) {
    const Settlement* packed = registry->ById(*packedSettlementId);
    if (packed == nullptr || !packed->IsPacked()) return ColonyDispatch::CannotFound(ColonyFoundResult::TargetOccupied);
    // Compares two optionals; packedSettlementId holds a value here, so an expedition that founds
    // a new colony, and has no id, cannot match. This keeps two fleets from carrying the same
    // packed settlement.
    if (std::any_of(pending.begin(), pending.end(),
                    [&](const auto& expedition) { return expedition.PackedSettlementId == packedSettlementId; })) {
      return ColonyDispatch::Refused(ColonyDispatchResult::AlreadyColonising);
    }
  }
  if (IsColonising(slotIndex)) return ColonyDispatch::Refused(ColonyDispatchResult::AlreadyColonising);
  if (ArksAboard(slotIndex) < 1) return ColonyDispatch::Refused(ColonyDispatchResult::NoArkAboard);
  const ColonyFoundResult rights = packedSettlementId ? founding->CanRedeploy(target) : founding->CanFound(target);
  if (rights != ColonyFoundResult::Success) return ColonyDispatch::CannotFound(rights);
  const World::MapObject* site = SiteAt(target);
  if (site == nullptr) return ColonyDispatch::CannotFound(ColonyFoundResult::NotASettlementSite);
  const Fleets::FleetTravelResult flown =
      travel->TryDispatch(slotIndex, target, Core::TargetKind::StaticMapObject, site->ObjectId());
  if (flown != Fleets::FleetTravelResult::Success) return ColonyDispatch::TravelRefused(flown);
  // Read after TryDispatch so that Travel describes the new flight. Without travel data settledTo
  // stands in for the arrival, which makes the expedition due at the next settling past that time.
  const Core::FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  ColonyExpeditionSaveData expedition;
  expedition.PackedSettlementId = packedSettlementId;
  expedition.SlotIndex = slotIndex;
  expedition.TargetObjectId = site->ObjectId();
  expedition.TargetCoordinate = target.PackedIndex();
  expedition.ArrivesAt = slot != nullptr && slot->Travel ? slot->Travel->ArrivesAt : settledTo;
  pending.push_back(std::move(expedition));
  return ColonyDispatch::Succeeded();
}

// Strictly later than `after`: with arrivals at 100 and 160, asking after 100 gives 160 and asking
// after 160 gives NoBoundary.
int64_t ColonisationService::NextBoundaryAfter(int64_t after) const {
  if (ServerDecides()) return NoBoundary;
  int64_t next = NoBoundary;
  for (const ColonyExpeditionSaveData& expedition : pending) {
    if (expedition.ArrivesAt > after) next = std::min(next, expedition.ArrivesAt);
  }
  return next;
}

void ColonisationService::SettleUpTo(int64_t timestamp) {
  // Time moves forward only, so settling again to the same or an earlier time does nothing.
  if (ServerDecides() || settledTo >= timestamp) return;
  // Set before anything is resolved, so an expeditionResolved handler that calls back with the
  // same time returns at once.
  settledTo = timestamp;
  // Stable: two arks arriving together resolve in the order they were sent, and the second
  // sees what the first left (the first may fill the last settlement slot).
  std::stable_sort(pending.begin(), pending.end(),
                   [](const auto& a, const auto& b) { return a.ArrivesAt < b.ArrivesAt; });
  while (!pending.empty() && pending.front().ArrivesAt <= timestamp) {
    // Taken out of the list before Resolve, so handlers no longer find it pending and may change
    // the list; the loop reads front() afresh. Settling to 150 with arrivals at 100 and 160
    // resolves the first and leaves the second.
    ColonyExpeditionSaveData expedition = std::move(pending.front());
    pending.erase(pending.begin());
    Resolve(std::move(expedition));
  }
}

// A fleet that turned back, or now flies to another square, no longer serves its expedition.
// AtTarget counts as well as Outbound, because the fleet may already be marked as arrived when the
// expedition is settled.
bool ColonisationService::StillBound(const ColonyExpeditionSaveData& expedition) const {
  const Core::FleetSlotSaveData* slot = fleets->Slot(expedition.SlotIndex);
  return slot != nullptr && slot->Travel &&
         (slot->State == Core::FleetSlotState::Outbound || slot->State == Core::FleetSlotState::AtTarget) &&
         slot->Travel->TargetPacked == expedition.TargetCoordinate;
}

void ColonisationService::Resolve(ColonyExpeditionSaveData expedition) {
  ColonyExpeditionReport report;
  report.SlotIndex = expedition.SlotIndex;
  report.TargetObjectId = expedition.TargetObjectId;
  report.TargetCoordinate = expedition.TargetCoordinate;
  report.ArrivedAt = expedition.ArrivesAt;
  // A negative packed value means no square; it becomes Invalid, for which SiteAt returns null.
  const Core::WorldCoordinate square = expedition.TargetCoordinate < 0
                                           ? Core::WorldCoordinate::Invalid()
                                           : Core::WorldCoordinate::FromPacked(expedition.TargetCoordinate);
  World::MapObject* site = SiteAt(square);
  // The square decides, not the id: if object 2 was the target and the square now holds object 7,
  // the report names 7.
  if (site != nullptr && site->ObjectId() != expedition.TargetObjectId) {
    expedition.TargetObjectId = site->ObjectId();
    report.TargetObjectId = site->ObjectId();
  }
  // Worked out once, before Attempt and the event handlers run, and used again below to decide
  // whether the fleet is sent home.
  const bool bound = StillBound(expedition);
  report.Outcome = !bound || ArksAboard(expedition.SlotIndex) < 1
                       ? ColonyExpeditionOutcome::NotEligible
                       : Attempt(site, square, report, expedition.PackedSettlementId);
  // Stored before the event is raised, so a handler already finds this report in the list.
  reports.push_back(report);
  KeepLatestReports();
  expeditionResolved.Raise(report);
  // Comes before ConsumeArk, which may empty the slot and clear its Travel. The return starts at
  // the arrival time, not the settling time: a fleet that arrived at 100 and is settled at 500
  // turns round at 100. A fleet that is no longer bound is left to its own flight.
  if (bound)
    travel->SendHomeAt(expedition.SlotIndex, expedition.ArrivesAt, Core::ReturnDisposition::PreserveAllocation);
  // The other outcomes leave the ark aboard, so it can be used again.
  if (report.Outcome == ColonyExpeditionOutcome::Founded) ConsumeArk(expedition.SlotIndex);
}

ColonyExpeditionOutcome ColonisationService::Attempt(World::MapObject* site, const Core::WorldCoordinate& square,
                                                     ColonyExpeditionReport& report,
                                                     const std::optional<std::string>& packedSettlementId) {
  if (site == nullptr || site->Kind() != Core::MapObjectKind::Outpost || !square.IsValid()) {
    return ColonyExpeditionOutcome::NoSite;
  }
  // Asked again because an expedition resolved just before, in the same SettleUpTo call, may have
  // taken the place or the right to it.
  const ColonyFoundResult rights = packedSettlementId ? founding->CanRedeploy(square) : founding->CanFound(square);
  switch (rights) {
    case ColonyFoundResult::Success:
      break;
    case ColonyFoundResult::TargetOccupied:
      return ColonyExpeditionOutcome::TargetTaken;
    case ColonyFoundResult::OutsideAllianceTerritory:
      return ColonyExpeditionOutcome::TerritoryLost;
    case ColonyFoundResult::NotASettlementSite:
      return ColonyExpeditionOutcome::NoSite;
    default:
      return ColonyExpeditionOutcome::NotEligible;
  }
  if (!packedSettlementId) {
    const Settlement* founded = registry->Found(site);
    // The rights check passed, so a null from Found is reported as the site being taken.
    if (founded == nullptr) return ColonyExpeditionOutcome::TargetTaken;
    report.SettlementId = founded->SettlementId();
    return ColonyExpeditionOutcome::Founded;
  }
  Settlement* packed = registry->ById(*packedSettlementId);
  // Deploy gets the arrival time, so a late settling does not shift when the settlement was set
  // down.
  if (!registry->Deploy(packed, site, report.ArrivedAt)) return ColonyExpeditionOutcome::NotEligible;
  report.SettlementId = packed->SettlementId();
  return ColonyExpeditionOutcome::Founded;
}

// Takes a single ark from the first entry that has a healthy one: entries of 2 and 1 become 1 and
// 1.
void ColonisationService::ConsumeArk(int32_t slotIndex) {
  Core::FleetSlotSaveData* slot = fleets->Slot(slotIndex);
  if (slot == nullptr) return;
  for (Core::FleetUnitEntry& entry : slot->Entries) {
    if (entry.UnitId == ArkUnitId && entry.HealthyCount > 0) {
      --entry.HealthyCount;
      break;
    }
  }
  // Done after the loop, as erasing inside it would invalidate its iterators. An entry with no
  // healthy units left stays while its total is above zero.
  std::erase_if(slot->Entries, [](const Core::FleetUnitEntry& entry) { return entry.TotalCount() == 0; });
  // A fleet that consisted of the one ark is used up. Travel, captain and state are cleared
  // together, so the empty slot keeps neither a flight nor a captain.
  if (!slot->Entries.empty()) return;
  slot->Travel.reset();
  slot->AssignedCaptainId.reset();
  slot->State = Core::FleetSlotState::Empty;
}

void ColonisationService::KeepLatestReports() {
  // Besides saving work, this keeps the subtraction below from reaching before begin(). New
  // reports are appended, so the ones erased from the front are the oldest.
  if (reports.size() <= ReportLimit) return;
  reports.erase(reports.begin(), reports.end() - static_cast<std::ptrdiff_t>(ReportLimit));
}

Core::ColonisationSaveData ColonisationService::Capture() const {
  Core::ColonisationSaveData saved;
  saved.SettledTo = settledTo;
  saved.Pending = pending;
  saved.Reports = reports;
  return saved;
}

// Replaces both lists, and a null save just empties them. settledTo keeps its present value for a
// null save or a saved time of zero or less.
void ColonisationService::LoadFrom(const Core::ColonisationSaveData* saved) {
  pending.clear();
  reports.clear();
  if (saved == nullptr) return;
  Core::ColonisationSaveData restored = Core::RestoredColonisation(*saved);
  pending = std::move(restored.Pending);
  reports = std::move(restored.Reports);
  // A save may hold more reports than the limit, so the list is trimmed here too.
  KeepLatestReports();
  if (restored.SettledTo > 0) settledTo = restored.SettledTo;
}

}  // namespace QuarnHalvane::Settlements
