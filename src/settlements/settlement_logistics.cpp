/*
 * Moves cargo and haulers between three places: a settlement's store, the running shipments and
 * the main colony's inventory. TryShip and DispatchAutomaticAt first take haulers out of the ready
 * pool, then hand over to Depart, which loads the cargo and lists the shipment. SettleUpTo later
 * runs the legs that are due, unloads at the colony and returns the haulers to the pool.
 * AutomationFor works out when a convoy is worth sending; dispatching and NextBoundaryAfter both
 * rely on its quote, so the time announced and the time of sending follow the same rules.
 */
#include "settlements/settlement_logistics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/march_capacity_rules.h"
#include "core/resource_definition.h"
#include "core/unit_definition.h"
#include "core/world_distance.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/flux_service.h"
#include "economy/wallet/vip_progression.h"
#include "engine/text/saturating_math.h"
#include "fleets/cargo_capacity_rules.h"
#include "settlements/settlement.h"
#include "settlements/settlement_logistics_source.h"
#include "settlements/settlement_rules.h"

namespace QuarnHalvane::Settlements {
namespace {

using Core::ModifierTarget;
using Core::WorldDistance;

// NaN fails the comparison and infinity the second test, so neither reaches a cargo sum or a
// store.
bool Usable(double amount) { return amount > 0 && std::isfinite(amount); }

}  // namespace

// Settling starts from the clock's present time, or from 0 without a clock; SettleUpTo ignores
// times up to that point.
SettlementLogistics::SettlementLogistics(const Core::GameDatabase* database, Economy::ResourceInventory* inventory,
                                         Economy::UnitProductionService* units, Economy::FluxService* flux,
                                         const Core::GameClock* clock, ColonySquareFunction playerColony,
                                         LevelFunction commandCentreLevel, LevelFunction vipLevel)
    : database(database),
      inventory(inventory),
      units(units),
      flux(flux),
      clock(clock),
      playerColony(std::move(playerColony)),
      commandCentreLevel(std::move(commandCentreLevel)),
      vipLevel(std::move(vipLevel)),
      ownReferences(database),
      settledTo(clock != nullptr ? clock->Now() : 0) {}

// Until a registry is bound its bonuses count as 0, nothing is dispatched automatically and
// returning haulers go on to the main colony. An empty owns function accepts every settlement.
void SettlementLogistics::BindSettlements(const ISettlementLogisticsSource* source, OwnsSiteFunction owns) {
  registry = source;
  ownsSite = std::move(owns);
}

// ---------------------------------------------------------------------------------------------
// Reading.

const SettlementShipment* SettlementLogistics::ShipmentFor(const std::string& settlementId) const {
  // Shipments are held by pointer, so the result survives growth of the list, but not the
  // shipment's removal by SettleUpTo or LoadFrom.
  for (const auto& shipment : shipments)
    if (shipment->SettlementId() == settlementId) return shipment.get();
  return nullptr;
}

bool SettlementLogistics::IsOverCapacity(const std::optional<std::string>& resourceId) const {
  return resourceId && overCapacity.contains(*resourceId);
}

bool SettlementLogistics::MayDispatchAutomatically() const {
  // Without a VIP source the answer is no, whatever the level would be.
  return !ServerDecides() && vipLevel && vipLevel() >= AutomaticVipLevel;
}

int32_t SettlementLogistics::FluxCostFor(bool automatic) const {
  // An automatic request that lacks the VIP level is quoted the manual price, which is also what
  // TryShip charges for it.
  return automatic && MayDispatchAutomatically() ? 0 : ManualFluxCost;
}

bool SettlementLogistics::KnowsResource(const std::string& resourceId) const {
  return database != nullptr && database->GetResource(resourceId) != nullptr;
}

int32_t SettlementLogistics::VipLevelNow() const { return vipLevel ? vipLevel() : 0; }

double SettlementLogistics::RegistryBonus(ModifierTarget target) const {
  return registry != nullptr ? registry->Bonus(target) : 0.0;
}

const SettlementReferences& SettlementLogistics::References() const {
  return registry != nullptr ? registry->References() : ownReferences;
}

int32_t SettlementLogistics::ReadyHaulers(int32_t tier) const {
  return units != nullptr ? std::max(0, units->ReadyOf(HaulerUnitId, tier)) : 0;
}

bool SettlementLogistics::IsOwned(const Settlement* settlement) const {
  if (settlement == nullptr) return false;
  // The registry must hold this very object under its id; another object with the same id is
  // refused.
  if (registry != nullptr && registry->ById(settlement->SettlementId()) != settlement) return false;
  return !ownsSite || ownsSite(*settlement);
}

bool SettlementLogistics::HasRoute(const Settlement& settlement) const {
  bool route = false;
  // The override replaces the checks for squares and hauler unit, but the leg time below can still
  // rule the route out.
  if (RouteAvailable) {
    route = RouteAvailable(settlement);
  } else {
    route = playerColony && playerColony().IsValid() && settlement.Coordinate().IsValid() && database != nullptr &&
            database->GetUnit(HaulerUnitId) != nullptr;
  }
  // Haulers that would never arrive have no way there.
  return route && LegSeconds(settlement) != WorldDistance::Unreachable;
}

int32_t SettlementLogistics::MarchHaulerCeiling() const {
  if (!commandCentreLevel || database == nullptr) return 0;
  const int32_t level = commandCentreLevel();
  if (level <= 0) return 0;
  const Core::UnitDefinition* hauler = database->GetUnit(HaulerUnitId);
  if (hauler == nullptr || !(hauler->tonnage > 0)) return 0;
  // Converts the march tonnage into whole haulers, rounded down: 1020 tonnage with haulers of 50
  // gives 20.4, so 20.
  const double tonnage =
      Core::MarchCapacityRules::WithResearch(level, RegistryBonus(ModifierTarget::FleetTonnage)) / hauler->tonnage;
  // Written as a negated comparison so that NaN also ends here. Together with the upper bound on
  // the next line it keeps the cast within the range of int32_t, outside of which the conversion
  // is undefined.
  if (!(tonnage >= 1)) return 0;
  if (tonnage >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(tonnage);
}

double SettlementLogistics::HoldPerHauler(int32_t tier) const {
  // The VIP bonus is in percent and the registry bonus a fraction, and they add up before
  // multiplying: a base of 1000 with VIP 20 and a bonus of 0.1 holds 1300, not 1320.
  const double hold =
      Fleets::CargoCapacityRules::HaulerPlunderCapacity(database, tier) *
      (1.0 + Economy::VipProgression::Cargo(VipLevelNow()) / 100.0 + RegistryBonus(ModifierTarget::ColonyCargo));
  // A hold of 0 makes CanShip answer NotEnoughHaulers and makes AutomationFor skip the tier.
  return std::isfinite(hold) ? hold : 0.0;
}

// A result of 0 means the time could not be worked out, as computed times and overrides are raised
// to at least 1.
int64_t SettlementLogistics::LegSeconds(const Settlement& settlement) const {
  if (TravelSeconds) return std::max<int64_t>(1, TravelSeconds(settlement));
  if (!playerColony || database == nullptr) return 0;
  const Core::WorldCoordinate colony = playerColony();
  const Core::UnitDefinition* hauler = database->GetUnit(HaulerUnitId);
  if (!colony.IsValid() || !settlement.Coordinate().IsValid() || hauler == nullptr) return 0;
  // Speed comes from the settlement's own bonuses, while tonnage and hold use the registry's.
  const double speedBonus =
      settlement.Bonus(ModifierTarget::ColonyTravelSpeed) + settlement.Bonus(ModifierTarget::ColonyNetwork);
  return std::max<int64_t>(1, WorldDistance::MarchSecondsWithNavigation(
                                  WorldDistance::Between(colony, settlement.Coordinate()), hauler->travelSpeed,
                                  speedBonus, settlement.Bonus(ModifierTarget::DistancePenaltySaving)));
}

double SettlementLogistics::CargoAvailable(const Settlement& settlement) const {
  double available = 0;
  // Must count by the same rules as Fill, which divides the hold by this sum to find each
  // resource's share.
  for (const auto& [resourceId, amount] : settlement.Stored())
    if (Usable(amount) && KnowsResource(resourceId)) available += amount;
  return available;
}

// ---------------------------------------------------------------------------------------------
// Sending.

ShipmentResult SettlementLogistics::CanShip(const Settlement* settlement, int32_t haulers, int32_t tier,
                                            bool automatic) const {
  // The order of the checks decides which reason the caller sees when several apply; a busy slot,
  // for example, is reported before missing haulers.
  if (ServerDecides()) return ShipmentResult::ServerAuthorityRequired;
  if (settlement == nullptr || settlement->IsPacked() || !IsOwned(settlement))
    return ShipmentResult::SettlementUnavailable;
  if (ShipmentFor(settlement->SettlementId()) != nullptr) return ShipmentResult::SlotBusy;
  if (haulers > MarchHaulerCeiling()) return ShipmentResult::ExceedsMarchCapacity;
  // The tier range is tested first, so HoldPerHauler and ReadyOf are asked only about tiers from
  // MinTier to MaxTier. A count below 1 is reported as too few haulers too.
  if (tier < MinTier || tier > MaxTier || haulers < 1 || !(HoldPerHauler(tier) > 0) || units == nullptr ||
      units->ReadyOf(HaulerUnitId, tier) < haulers)
    return ShipmentResult::NotEnoughHaulers;
  if (!(CargoAvailable(*settlement) > 0)) return ShipmentResult::NothingToCarry;
  if (!HasRoute(*settlement)) return ShipmentResult::NoPlayerColony;
  // A free automatic shipment skips this test altogether and so works without a Flux service.
  if (!(automatic && MayDispatchAutomatically()) && (flux == nullptr || !flux->CanAfford(ManualFluxCost)))
    return ShipmentResult::CannotAffordFlux;
  return ShipmentResult::Success;
}

ShipmentResult SettlementLogistics::TryShip(Settlement* settlement, int32_t haulers, int32_t tier, bool automatic) {
  const ShipmentResult checked = CanShip(settlement, haulers, tier, automatic);
  if (checked != ShipmentResult::Success) return checked;
  // Same condition as in CanShip, so when paid is true a Flux service is known to be present.
  const bool paid = !(automatic && MayDispatchAutomatically());
  if (paid && !flux->TrySpend(ManualFluxCost)) return ShipmentResult::CannotAffordFlux;
  // Flux is already spent here, so a failure to take the haulers must refund it before leaving.
  // The cargo is still untouched at this point.
  if (!units->TakeReady(HaulerUnitId, tier, haulers)) {
    if (paid) flux->Refund(ManualFluxCost);
    return ShipmentResult::NotEnoughHaulers;
  }
  // Without a clock the last settled time stands in for the departure.
  const int64_t now = clock != nullptr ? clock->Now() : settledTo;
  Depart(std::make_unique<SettlementShipment>(settlement->SettlementId(), haulers, tier, now,
                                              Engine::SaturatingAdd(now, LegSeconds(*settlement))),
         *settlement, HoldPerHauler(tier) * haulers);
  return ShipmentResult::Success;
}

void SettlementLogistics::Depart(std::unique_ptr<SettlementShipment> shipment, Settlement& settlement, double hold) {
  // The square and site are recorded at departure so that HaulersBackAtSettlement can later tell
  // whether the settlement is still in the same place.
  shipment->SourceCoordinate = settlement.Coordinate().PackedIndex();
  if (SiteIdentity) shipment->SourceSite = SiteIdentity(settlement);
  Fill(*shipment, settlement, hold);
  // The event is raised only once the shipment is loaded and listed, so a handler finds it through
  // ShipmentFor. The reference points at the shipment itself and stays good if the list grows.
  const SettlementShipment& sent = *shipments.emplace_back(std::move(shipment));
  dispatched.Raise(sent);
}

// A partial load takes the same share of every resource.
void SettlementLogistics::Fill(SettlementShipment& shipment, Settlement& settlement, double hold) const {
  const double available = CargoAvailable(settlement);
  if (!(hold > 0) || !(available > 0)) return;
  // With 300 and 100 stored and a hold of 200 the factor is 0.5, loading 150 and 50. A hold that
  // fits everything uses exactly 1, so stores are emptied without a rounding remainder.
  const double factor = hold >= available ? 1.0 : hold / available;
  // Walks a copy, because the loop spends from the store it is reading.
  const std::map<std::string, double> store = settlement.Stored();
  for (const auto& [resourceId, stored] : store) {
    const double amount = factor * stored;
    if (!Usable(amount) || !KnowsResource(resourceId)) continue;
    // Cargo is loaded only if the store gave it up, so a refused withdrawal creates nothing.
    if (settlement.SpendFromStore(resourceId, amount)) shipment.Load(resourceId, amount);
  }
}

// ---------------------------------------------------------------------------------------------
// Automation.

SettlementLogistics::AutomationQuote SettlementLogistics::AutomationFor(const Settlement* settlement) const {
  // The fresh quote says VipRequired with an infinite trigger; each early return below keeps the
  // trigger infinite, which NextBoundaryAfter reads as nothing to wait for.
  AutomationQuote quote;
  if (!MayDispatchAutomatically()) return quote;
  if (settlement == nullptr || settlement->IsPacked()) {
    quote.State = AutomationState::Packed;
    return quote;
  }
  if (!IsOwned(settlement)) {
    quote.State = AutomationState::SettlementUnavailable;
    return quote;
  }
  if (ShipmentFor(settlement->SettlementId()) != nullptr) {
    quote.State = AutomationState::SlotBusy;
    return quote;
  }
  // Fills the march from the highest tier down: with a ceiling of 100, 30 ready at tier 10 and 90
  // at tier 9, it takes 30 and 70. A tier without a hold uses up none of the ceiling.
  int32_t remaining = MarchHaulerCeiling();
  for (int32_t tier = MaxTier; tier >= MinTier && remaining > 0; --tier) {
    const double hold = HoldPerHauler(tier);
    if (!(hold > 0)) continue;
    const int32_t take = std::min(remaining, ReadyHaulers(tier));
    quote.Ships[static_cast<size_t>(tier - 1)] = take;
    quote.Count += take;
    quote.Capacity += hold * take;
    remaining -= take;
  }
  if (quote.Count == 0) {
    quote.State = AutomationState::NoShips;
    return quote;
  }
  if (!HasRoute(*settlement)) {
    quote.State = AutomationState::NoRoute;
    return quote;
  }
  // HasRoute has already ruled out an unreachable leg, and the doubling saturates rather than
  // overflowing.
  quote.RoundTripSeconds = Engine::SaturatingMul(LegSeconds(*settlement), 2);
  const double roundTrip = static_cast<double>(quote.RoundTripSeconds);
  const double available = CargoAvailable(*settlement);
  const SettlementReferences& references = References();
  // Infinity is the neutral start for the minimum taken over all stores and the full load.
  double trigger = std::numeric_limits<double>::infinity();
  double totalRate = 0;
  for (size_t index = 0; index < SettlementRules::ResourceBuildings.size(); ++index) {
    // ResourceBuildings and References().All() are read by the same index, so their orders must
    // match.
    const Core::ResourceDefinition* resource = references.All()[index].resource;
    if (resource == nullptr) continue;
    const ColonyBuildingKind kind = SettlementRules::ResourceBuildings[index];
    const double cap = settlement->CapacityFor(references, kind);
    const double stored = settlement->StoredOf(resource->id);
    const double rate = settlement->ActualPerHour(references, kind);
    totalRate += rate;
    // One full store is enough to trigger at once, even if the others are nearly empty.
    if (cap - stored <= 0) {
      trigger = 0;
    } else if (rate > 0) {
      // Aims one round trip ahead of the moment the store fills. With a cap of 1000, 400 stored
      // and 600 per hour it fills in 3600 s; a round trip of 600 s puts the trigger at 3000 s. If
      // less time than a round trip is left, the result is 0.
      trigger = std::min(trigger, std::max(0.0, (cap - stored) * 3600 / rate - roundTrip));
    }
  }
  if (available >= quote.Capacity) {
    trigger = 0;
  } else if (totalRate > 0) {
    // Time until the stores together hold a full load: a capacity of 5000 with 2000 available and
    // 1500 per hour gives 7200 s.
    trigger = std::min(trigger, (quote.Capacity - available) * 3600 / totalRate);
  }
  if (available <= 0 && totalRate <= 0) {
    quote.State = AutomationState::NoCargo;
    return quote;
  }
  // An empty store that still produces is reported as NoCargo but keeps its finite trigger, so
  // NextBoundaryAfter can still plan for it.
  quote.SecondsUntilTrigger = trigger;
  quote.State = available <= 0 ? AutomationState::NoCargo
                : trigger <= 0 ? AutomationState::Ready
                               : AutomationState::Waiting;
  return quote;
}

void SettlementLogistics::DispatchAutomaticAt(int64_t timestamp) {
  if (ServerDecides() || registry == nullptr) return;
  for (const auto& held : registry->Settlements()) {
    Settlement& settlement = *held;
    // Quoted afresh for each settlement, since earlier convoys in this loop may have used up
    // haulers. Settlements early in the registry's order therefore choose first. A Ready quote has
    // a count above 0, which implies that units is present.
    const AutomationQuote quote = AutomationFor(&settlement);
    if (quote.State != AutomationState::Ready) continue;
    SettlementShipment::TierCounts taken{};
    // The convoy leaves complete or not at all: taken records what was really removed, so that a
    // failure at one tier can give the earlier ones back.
    bool complete = true;
    for (int32_t tier = MinTier; tier <= MaxTier && complete; ++tier) {
      const int32_t count = quote.Ships[static_cast<size_t>(tier - 1)];
      if (count <= 0) continue;
      if (units->TakeReady(HaulerUnitId, tier, count)) {
        taken[static_cast<size_t>(tier - 1)] = count;
      } else {
        complete = false;
      }
    }
    if (!complete) {
      for (int32_t tier = MinTier; tier <= MaxTier; ++tier)
        if (taken[static_cast<size_t>(tier - 1)] > 0)
          units->AddReady(HaulerUnitId, tier, taken[static_cast<size_t>(tier - 1)]);
      continue;
    }
    // A mixed convoy has no single tier and passes 0; the counts by tier are set right after, and
    // Release goes by those. Halving the round trip gives back the one-way leg.
    auto shipment = std::make_unique<SettlementShipment>(settlement.SettlementId(), quote.Count, 0, timestamp,
                                                         Engine::SaturatingAdd(timestamp, quote.RoundTripSeconds / 2));
    shipment->HaulersByTier = taken;
    Depart(std::move(shipment), settlement, quote.Capacity);
  }
}

// ---------------------------------------------------------------------------------------------
// Settling.

void SettlementLogistics::SettleUpTo(int64_t timestamp) {
  // Time only moves forward here, so a repeated call for the same moment does nothing. The mark is
  // set before any leg runs, so a handler calling back with the same time returns at once.
  if (ServerDecides() || settledTo >= timestamp) return;
  settledTo = timestamp;
  // Runs from the back so that erasing a finished shipment does not shift those still to be
  // visited. The size is checked again because event handlers may have shortened the list.
  for (size_t index = shipments.size(); index-- > 0;) {
    if (index >= shipments.size() || !Advance(*shipments[index], timestamp)) continue;
    // Taken off the list before Release raises its event, so a handler already finds the
    // settlement's slot free.
    std::unique_ptr<SettlementShipment> done = std::move(shipments[index]);
    shipments.erase(shipments.begin() + static_cast<std::ptrdiff_t>(index));
    Release(*done);
  }
}

bool SettlementLogistics::Advance(SettlementShipment& shipment, int64_t timestamp) {
  // One call may cover several legs. Each new leg starts from the previous arrival and not from
  // timestamp, so settling late gives the same arrival times as settling often.
  while (shipment.ArrivesAt() <= timestamp) {
    const int64_t arrived = shipment.ArrivesAt();
    const int64_t span = Engine::SaturatingSub(arrived, shipment.DepartedAt());
    switch (shipment.Leg()) {
      case ShipmentLeg::Outbound:
        // Unloading comes before the leg changes, so Delivered handlers still see the shipment as
        // outbound.
        Unload(shipment);
        // Back over a leg as long as the way out.
        shipment.Deliver(Engine::SaturatingAdd(arrived, span));
        break;
      case ShipmentLeg::Returning:
        // If the settlement is gone, packed, moved or no longer owned, the haulers travel on to
        // the main colony instead of ending here.
        if (HaulersBackAtSettlement(shipment)) return true;
        // The extra leg lasts half the span since DepartedAt, but at least 1 s: a span of 1200
        // adds 600.
        shipment.RestoreLeg(ShipmentLeg::ReturningToMain,
                            Engine::SaturatingAdd(arrived, std::max<int64_t>(1, span / 2)));
        break;
      case ShipmentLeg::ReturningToMain:
        return true;
    }
  }
  return false;
}

bool SettlementLogistics::HaulersBackAtSettlement(const SettlementShipment& shipment) const {
  if (registry == nullptr) return false;
  const Settlement* settlement = registry->ById(shipment.SettlementId());
  if (settlement == nullptr || settlement->IsPacked()) return false;
  bool same = false;
  // A recorded site takes precedence over the square, and it cannot match once SiteIdentity is
  // unset. With neither recorded, any place counts as the same.
  if (shipment.SourceSite) {
    same = SiteIdentity && *shipment.SourceSite == SiteIdentity(*settlement);
  } else {
    same = !shipment.SourceCoordinate || *shipment.SourceCoordinate == settlement->Coordinate().PackedIndex();
  }
  return same && (!ownsSite || ownsSite(*settlement));
}

// Nothing is refused or cut: beyond the capacity it is added anyway, and marked.
void SettlementLogistics::Unload(const SettlementShipment& shipment) {
  std::map<std::string, double> unloaded;
  for (const auto& [resourceId, amount] : shipment.Cargo()) {
    if (!Usable(amount) || inventory == nullptr) continue;
    const Core::ResourceDefinition* resource = database != nullptr ? database->GetResource(resourceId) : nullptr;
    if (resource == nullptr) continue;
    // Room is measured before adding. With a capacity of 1000 and 900 held, 150 exceeds the room
    // of 100 and sets the mark, while exactly 100 fits and clears an earlier one.
    const double room = inventory->GetCapacity(resource) - inventory->Get(resource);
    inventory->ForceAdd(resource, amount);
    if (amount > room) {
      overCapacity.insert(resourceId);
    } else {
      overCapacity.erase(resourceId);
    }
    unloaded[resourceId] += amount;
  }
  // Raised even if nothing could be unloaded; the map is then empty.
  delivered.Raise(shipment, unloaded);
}

void SettlementLogistics::Release(const SettlementShipment& shipment) {
  if (units != nullptr) {
    for (int32_t tier = MinTier; tier <= MaxTier; ++tier) {
      const int32_t count = shipment.HaulersByTier[static_cast<size_t>(tier - 1)];
      if (count > 0) units->AddReady(HaulerUnitId, tier, count);
    }
  }
  // Comes after the haulers are back in the pool, so a handler can send them again at once.
  returned.Raise(shipment);
}

void SettlementLogistics::ReleaseWhereThereIsRoom() {
  if (ServerDecides() || overCapacity.empty() || inventory == nullptr || database == nullptr) return;
  std::erase_if(overCapacity, [this](const std::string& resourceId) {
    const Core::ResourceDefinition* resource = database->GetResource(resourceId);
    // A mark falls once the amount is back at or below capacity. A resource the database does not
    // know keeps its mark.
    return resource != nullptr && inventory->Get(resource) <= inventory->GetCapacity(resource);
  });
}

int64_t SettlementLogistics::NextBoundaryAfter(int64_t after) const {
  if (ServerDecides()) return NoBoundary;
  int64_t next = NoBoundary;
  for (const auto& shipment : shipments)
    if (shipment->ArrivesAt() > after) next = std::min(next, shipment->ArrivesAt());
  if (registry == nullptr || !MayDispatchAutomatically()) return next;
  // The span left before NoBoundary; triggers beyond it are dropped before they are turned into
  // whole seconds.
  const double room = static_cast<double>(Engine::SaturatingSub(NoBoundary, after));
  for (const auto& settlement : registry->Settlements()) {
    const double seconds = AutomationFor(settlement.get()).SecondsUntilTrigger;
    if (!std::isfinite(seconds) || !(seconds < room)) continue;
    // Rounded up so that the trigger has been reached by then: 12.3 s becomes 13. A trigger of 0
    // becomes 1, which keeps the boundary later than after.
    const int64_t wait = std::max<int64_t>(1, Engine::ClampToInt64(std::ceil(seconds)));
    next = std::min(next, Engine::SaturatingAdd(after, wait));
  }
  return next;
}

// ---------------------------------------------------------------------------------------------
// Saving and loading.

Core::ColonyLogisticsSaveData SettlementLogistics::Capture() const {
  Core::ColonyLogisticsSaveData data;
  data.SettledTo = settledTo;
  data.Shipments.reserve(shipments.size());
  for (const auto& shipment : shipments) {
    Core::ShipmentSaveData& saved = data.Shipments.emplace_back();
    saved.Id = shipment->Id;
    saved.SourceSite = shipment->SourceSite;
    saved.SourceCoordinate = shipment->SourceCoordinate;
    saved.SettlementId = shipment->SettlementId();
    saved.Haulers = shipment->Haulers();
    saved.HaulersByTier.emplace(shipment->HaulersByTier.begin(), shipment->HaulersByTier.end());
    saved.Tier = shipment->Tier();
    saved.DepartedAt = shipment->DepartedAt();
    saved.ArrivesAt = shipment->ArrivesAt();
    // Legs are saved as numbers and cast back in LoadFrom, so the values of ShipmentLeg must not
    // change between saves.
    saved.Leg = static_cast<int32_t>(shipment->Leg());
    for (const auto& [resourceId, amount] : shipment->Cargo()) saved.Cargo.push_back({resourceId, amount});
  }
  data.OverCapacity.assign(overCapacity.begin(), overCapacity.end());
  return data;
}

void SettlementLogistics::LoadFrom(const Core::ColonyLogisticsSaveData* saved) {
  // Cleared before the null check, so a missing save still drops running shipments; settledTo
  // keeps its value then. Loading raises no events.
  shipments.clear();
  overCapacity.clear();
  if (saved == nullptr) return;
  for (const Core::ShipmentSaveData& row : saved->Shipments) {
    const Core::ShipmentSaveData restored = Core::RestoredShipment(row);
    auto shipment = std::make_unique<SettlementShipment>(restored.SettlementId.value_or(""), restored.Haulers,
                                                         restored.Tier, restored.DepartedAt, restored.ArrivesAt);
    shipment->SourceCoordinate = restored.SourceCoordinate;
    shipment->Id = restored.Id;
    shipment->SourceSite = restored.SourceSite;
    // The target array has a fixed size, so only a list of exactly TierCount entries is copied;
    // otherwise the counts set by the constructor stay.
    if (restored.HaulersByTier && restored.HaulersByTier->size() == SettlementShipment::TierCount)
      std::copy(restored.HaulersByTier->begin(), restored.HaulersByTier->end(), shipment->HaulersByTier.begin());
    for (const Core::SettlementStoreSaveData& entry : restored.Cargo)
      if (entry.ResourceId) shipment->Load(*entry.ResourceId, entry.Amount);
    // The constructor is not given the leg, so it is put back here along with its arrival time.
    shipment->RestoreLeg(static_cast<ShipmentLeg>(restored.Leg), restored.ArrivesAt);
    shipments.push_back(std::move(shipment));
  }
  for (const std::string& resourceId : saved->OverCapacity)
    if (!resourceId.empty()) overCapacity.insert(resourceId);
  // A saved time of 0 or less is ignored and the present one kept.
  if (saved->SettledTo > 0) settledTo = saved->SettledTo;
}

}  // namespace QuarnHalvane::Settlements
