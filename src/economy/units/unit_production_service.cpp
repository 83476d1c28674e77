/*
 * Runs the production and repair lanes for units and keeps the stock of ready and damaged ones. A
 * start is checked, paid for, timed and given an energy commitment; settling then moves the lane
 * forward to a given time and marks it complete, and collecting moves its units into the ready
 * count. Lanes, stock and the energy source are shared state, so settling has to handle energy
 * stalls before it completes jobs by time. Lanes owned by the server are settled and collected
 * here only under server authority, and their rows come in through the server document methods.
 */
#include "economy/units/unit_production_service.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/modifier_target.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_automation.h"
#include "economy/energy/energy_commitment_tables.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/modifier_service.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/production_time.h"
#include "economy/units/unit_producer.h"
#include "economy/wallet/vip_progression.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "engine/log/repair_tally.h"
#include "engine/text/rounding.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Economy {

using Core::ProductionLaneKind;
using Core::ProductionLaneState;
using Core::ShipClass;
using Core::UnitDefinition;
using Core::UnitFamily;
using Result = UnitProductionResult;

namespace {

// Upper limit of each stock count; additions are compared with it before they are made, so a count
// cannot wrap to a negative number.
constexpr int32_t MaxCount = std::numeric_limits<int32_t>::max();

struct LaneSpec {
  std::string_view building;
  std::string_view group;
};

// The groups must match the strings from UnitProducer::LaneGroup, and the buildings those from
// UnitProducer::For; otherwise LaneFor finds no lane for the unit and starts answer
// ProducerMissing.
constexpr LaneSpec LaneSpecs[] = {
    {UnitProducer::SpaceShipyard, "Raider"},      {UnitProducer::SpaceShipyard, "Guardian"},
    {UnitProducer::SpaceShipyard, "Warship"},     {UnitProducer::RobotFoundry, "Robot"},
    {UnitProducer::CivilianShipyard, "Civilian"},
};

// A duration in whole seconds, at least 1, held to the 64-bit range.
int64_t WholeSeconds(double seconds) {
  // 2.5 becomes 3, while 0.4 rounds to 0 and is lifted to 1. The negated comparison also sends a
  // value that is not a number to 1, and the upper bound stays below the 64-bit maximum because
  // converting a larger double would be undefined.
  const double rounded = Engine::RoundHalfAwayFromZero(seconds);
  if (!(rounded >= 1)) return 1;
  if (rounded >= 9.0e18) return int64_t{9'000'000'000'000'000'000};
  return static_cast<int64_t>(rounded);
}

}  // namespace

UnitProductionService::UnitProductionService(const Core::GameClock* clock, const Core::GameDatabase* database,
                                             ResourceInventory* inventory, const BuildingManager* buildings,
                                             const ModifierService* modifiers, T10StageHook t10Stage)
    : clock(clock),
      database(database),
      inventory(inventory),
      buildings(buildings),
      modifiers(modifiers),
      t10Stage(std::move(t10Stage)),
      ownFleet(std::make_unique<Core::FleetSaveData>()),
      fleet(ownFleet.get()) {
  // These four are used later without a null test, so construction fails early. The modifier
  // service and the T10 hook may be absent; their users then fall back to no bonus and stage 0.
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (inventory == nullptr) throw Engine::ArgumentNullError("inventory");
  if (buildings == nullptr) throw Engine::ArgumentNullError("buildings");
  // Five specs in two kinds make ten lanes. FindLane hands out pointers into this vector, so it
  // must not grow or be reordered while callers hold them.
  lanes.reserve(LaneCount);
  for (const ProductionLaneKind kind : {ProductionLaneKind::Production, ProductionLaneKind::Repair})
    for (const LaneSpec& spec : LaneSpecs) lanes.emplace_back(spec.building, spec.group, kind);
}

// ---------------------------------------------------------------------------------------------
// Lanes.

const ProductionLane* UnitProductionService::FindLane(std::string_view laneId) const {
  for (const ProductionLane& lane : lanes)
    if (lane.LaneId() == laneId) return &lane;
  return nullptr;
}

ProductionLane* UnitProductionService::MutableLane(std::string_view laneId) {
  // The cast is valid because this overload runs on a non-const service, whose lanes are not const
  // objects.
  return const_cast<ProductionLane*>(FindLane(laneId));
}

ProductionLane* UnitProductionService::MutableLane(const ProductionLane* lane) {
  // Matches by address, so a null pointer or a lane from another service gives null instead of
  // being changed here.
  for (ProductionLane& own : lanes)
    if (&own == lane) return &own;
  return nullptr;
}

std::optional<std::string> UnitProductionService::LaneId(const UnitDefinition& unit, ProductionLaneKind kind) {
  const auto producer = UnitProducer::For(unit.unitFamily, unit.shipClass);
  const auto group = UnitProducer::LaneGroup(unit.unitFamily, unit.shipClass);
  if (!producer || !group) return std::nullopt;
  // A Raider's repair lane reads "SpaceShipyard:Raider:Repair". FindLane compares this text
  // exactly with the lane's own id, and saved rows name their lanes by that id, so changing the
  // format cuts them off from their lanes.
  return fmt::format("{0}:{1}:{2}", *producer, *group, kind == ProductionLaneKind::Repair ? "Repair" : "Production");
}

const ProductionLane* UnitProductionService::LaneFor(const UnitDefinition& unit, ProductionLaneKind kind) const {
  const auto id = LaneId(unit, kind);
  return id ? FindLane(*id) : nullptr;
}

const ProductionLane* UnitProductionService::LaneFor(std::string_view unitId, ProductionLaneKind kind) const {
  // An unknown unit id and a unit without a producer both end as null here, so callers that must
  // tell them apart check the unit first.
  const UnitDefinition* unit = database->GetUnit(unitId);
  return unit ? LaneFor(*unit, kind) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Batch sizes, costs and durations.

UnitProductionService::Producer UnitProductionService::ProducerOf(std::string_view producerId) const {
  Producer producer;
  // Takes the highest level among the built copies. With levels 3 and 5 built and a level 7 still
  // unbuilt, the level is 5; anyBuilding is set by unbuilt copies too, which lets Validate tell
  // "not ready" from "missing".
  for (const BuildingInstance* building : buildings->GetAll()) {
    if (building->Definition().id != producerId) continue;
    producer.anyBuilding = true;
    if (building->IsBuilt()) producer.level = std::max(producer.level, building->Level());
  }
  return producer;
}

// Largest batch one job may hold at the producer's present level. Zero stands for every reason a
// unit cannot be made, so any positive quantity then exceeds it.
int32_t UnitProductionService::ProductionCapacity(std::string_view unitId) const {
  const UnitDefinition* unit = database->GetUnit(unitId);
  if (unit == nullptr || !UnitProducer::IsProducibleInCurrentPhase(unitId)) return 0;
  const auto producerId = UnitProducer::For(unit->unitFamily, unit->shipClass);
  if (!producerId) return 0;
  const int32_t level = ProducerOf(*producerId).level;
  // Tested before the buildings, because this unit has a fixed batch that does not grow with its
  // producer's level.
  if (unitId == UnitProducer::ArkUnitId) return level > 0 ? ProductionTime::ArkBatch : 0;
  if (*producerId == UnitProducer::SpaceShipyard) return ProductionTime::ShipyardBatch(level);
  if (*producerId == UnitProducer::RobotFoundry) return ProductionTime::RobotFoundryBatch(level);
  return ProductionTime::CivilShipyardBatch(level);
}

int32_t UnitProductionService::RepairCapacity(std::string_view unitId) const {
  // Derived from the production batch, so whatever brings production capacity to 0 is passed on to
  // the repair formula as well.
  return ProductionTime::RepairBatch(ProductionCapacity(unitId));
}

std::vector<Core::ResourceAmount> UnitProductionService::ProductionCost(std::string_view unitId, int32_t tier,
                                                                        int32_t quantity) const {
  std::vector<Core::ResourceAmount> cost;
  const UnitDefinition* unit = database->GetUnit(unitId);
  // An empty list here means the request was invalid, not that it is free. The start checks reject
  // unknown units, bad tiers and quantities below 1 before they ask for a price.
  if (quantity < 1 || unit == nullptr) return cost;
  const Core::UnitTierData* data = unit->GetTier(tier);
  if (data == nullptr) return cost;
  for (const Core::ResourceAmount& entry : data->cost)
    if (entry.IsValid()) cost.push_back(entry.Scaled(static_cast<double>(quantity)));
  return cost;
}

std::vector<Core::ResourceAmount> UnitProductionService::RepairCost(std::string_view unitId, int32_t tier,
                                                                    int32_t quantity) const {
  std::vector<Core::ResourceAmount> cost = ProductionCost(unitId, tier, quantity);
  // The ratio is applied to the cost of the whole batch and rounded once per resource, so rounding
  // differences do not build up with each unit.
  for (Core::ResourceAmount& entry : cost)
    entry.amount = Engine::RoundHalfAwayFromZero(entry.amount * ProductionTime::RepairRatio);
  return cost;
}

// Time before any speed bonus. A tier above 0 selects the tiered curve, but only for the space
// shipyard; tier 0 and the other buildings use the base seconds of their producer with the common
// exponent.
double UnitProductionService::NominalSeconds208(std::string_view unitId, int32_t quantity, int32_t tier,
                                                bool repair) const {
  const UnitDefinition* unit = database->GetUnit(unitId);
  if (quantity < 1 || unit == nullptr) return 0.0;
  const int32_t capacity = ProductionCapacity(unitId);
  // Repairs are timed over their own batch size and then also scaled by the repair ratio at the
  // end, so both the batch and the ratio shape the result.
  const int32_t batch = repair ? ProductionTime::RepairBatch(capacity) : capacity;
  const auto producer = UnitProducer::For(unit->unitFamily, unit->shipClass);
  double seconds;
  if (tier > 0 && producer == UnitProducer::SpaceShipyard) {
    // Units have at most ten tiers; a higher one from outside reads as the top of the curve.
    seconds = ProductionTime::WarshipSeconds208(quantity, batch, std::min(tier, 10));
  } else {
    const double base = producer == UnitProducer::RobotFoundry       ? ProductionTime::RobotFoundryBaseSeconds
                        : producer == UnitProducer::CivilianShipyard ? ProductionTime::CivilShipyardBaseSeconds
                                                                     : ProductionTime::ShipyardBaseSeconds;
    seconds = ProductionTime::TotalSeconds(quantity, batch, base, ProductionTime::Exponent);
  }
  return repair ? seconds * ProductionTime::RepairRatio : seconds;
}

// Without a hook the level is 0, so the bonus is looked up for that level instead of being
// skipped.
int32_t UnitProductionService::VipLevelNow() const { return vipLevel ? vipLevel() : 0; }

int64_t UnitProductionService::ProductionSeconds(std::string_view unitId, int32_t quantity, int32_t tier) const {
  if (quantity < 1 || database->GetUnit(unitId) == nullptr) return 0;
  // Bonuses are added together in one divisor, not multiplied. With 1000 nominal seconds, a speed
  // of 0.25 and a VIP value of 25, the result is 1000 / 1.5, or 667 seconds. The modifier sum is
  // held at 0 or above, so a penalty cannot lengthen the job or bring the divisor to zero.
  const double nominal = NominalSeconds208(unitId, quantity, tier, false);
  const double speed = modifiers ? std::max(0.0, static_cast<double>(modifiers->GetAdditive(
                                                     Core::ModifierTarget::UnitProductionSpeed, clock->Now())))
                                 : 0.0;
  const double vip = VipProgression::Training(VipLevelNow()) / 100.0;
  return WholeSeconds(nominal / (1.0 + speed + vip));
}

int64_t UnitProductionService::RepairSeconds(std::string_view unitId, int32_t quantity, int32_t tier) const {
  const UnitDefinition* unit = database->GetUnit(unitId);
  if (quantity < 1 || unit == nullptr) return 0;
  const double nominal = NominalSeconds208(unitId, quantity, tier, true);
  double divisor = 1.0;
  // Robots keep a divisor of 1, so neither the repair modifiers nor the VIP bonus shortens their
  // repairs. For a ship with a share of 0.2 and a VIP value of 30, the divisor is 1.5 and 900
  // nominal seconds become 600.
  if (!unit->IsRobot()) {
    const double share =
        modifiers ? static_cast<double>(modifiers->GetAdditive(Core::ModifierTarget::RepairSpeed, clock->Now(), {},
                                                               Core::ModifierQuery::Ship(unit->shipClass, 0)))
                  : 0.0;
    divisor = 1.0 + std::max(0.0, Engine::RoundHalfToEven(share, 6)) + VipProgression::Repair(VipLevelNow()) / 100.0;
  }
  return WholeSeconds(nominal / divisor);
}

// ---------------------------------------------------------------------------------------------
// Starting.

UnitProductionResult UnitProductionService::Validate(const UnitDefinition* unit, int32_t tier) const {
  // Checks shared by production and repair; the first that fails decides the answer. The unit and
  // its tier data must be tested first, since the later checks read through both pointers.
  if (unit == nullptr) return Result::UnknownUnit;
  const Core::UnitTierData* data = unit->GetTier(tier);
  if (data == nullptr) return Result::InvalidTier;
  const auto producerId = UnitProducer::For(unit->unitFamily, unit->shipClass);
  if (!producerId) return Result::ProducerMissing;
  if (!UnitProducer::IsProducibleInCurrentPhase(unit->id)) return Result::NotAvailableInCurrentPhase;
  const Producer producer = ProducerOf(*producerId);
  // A level below 1 means no built producer. If an unbuilt one exists the answer is
  // ProducerNotReady, otherwise ProducerMissing.
  if (producer.level < 1) return producer.anyBuilding ? Result::ProducerNotReady : Result::ProducerMissing;
  // The command center limits the tier, while the next check limits it by the producer's own
  // level; a start has to meet both.
  if (unit->HighestTierAt(buildings->CommandCenterLevel()) < tier) return Result::TierLocked;
  if (producer.level < data->RequiredProducerLevel()) return Result::ProducerLevelTooLow;
  if (!data->HasCanonicalCost()) return Result::NoCanonicalCost;
  return Result::Success;
}

UnitProductionResult UnitProductionService::CanStartProduction(std::string_view unitId, int32_t tier,
                                                               int32_t quantity) const {
  const UnitDefinition* unit = database->GetUnit(unitId);
  if (const Result invalid = Validate(unit, tier); invalid != Result::Success) return invalid;
  // Applies to production only; CanStartRepair has no such check. With no T10 hook the stage reads
  // as 0, so tier 10 stays closed.
  if (tier > 9 && CompletedT10Stage() < 10) return Result::T10ResearchRequired;
  const ProductionLane* lane = LaneFor(*unit, ProductionLaneKind::Production);
  if (lane == nullptr) return Result::ProducerMissing;
  // A finished job still occupies its lane until it is collected, and this check comes first so
  // the caller learns that collecting will free it.
  if (lane->AwaitsCollection()) return Result::LaneAwaitingCollection;
  if (lane->IsActive()) return Result::LaneBusy;
  if (quantity < 1) return Result::InvalidQuantity;
  if (quantity > ProductionCapacity(unitId)) return Result::ExceedsCapacity;
  if (!inventory->CanAfford(ProductionCost(unitId, tier, quantity))) return Result::CannotAfford;
  return Result::Success;
}

UnitProductionResult UnitProductionService::CanStartRepair(std::string_view unitId, int32_t tier,
                                                           int32_t quantity) const {
  const UnitDefinition* unit = database->GetUnit(unitId);
  if (const Result invalid = Validate(unit, tier); invalid != Result::Success) return invalid;
  const ProductionLane* lane = LaneFor(*unit, ProductionLaneKind::Repair);
  if (lane == nullptr) return Result::ProducerMissing;
  if (lane->AwaitsCollection()) return Result::LaneAwaitingCollection;
  if (lane->IsActive()) return Result::LaneBusy;
  if (quantity < 1) return Result::InvalidQuantity;
  if (quantity > RepairCapacity(unitId)) return Result::ExceedsCapacity;
  // Counts the damaged units of this exact tier; damaged units of other tiers do not help.
  if (DamagedOf(unitId, tier) < quantity) return Result::NotEnoughDamaged;
  if (!inventory->CanAfford(RepairCost(unitId, tier, quantity))) return Result::CannotAfford;
  return Result::Success;
}

void UnitProductionService::PriceEnergy(ProductionLane& lane, const UnitDefinition& unit, int32_t batch) {
  const double commitment =
      std::max(0.0, EnergyCommitmentTables::ForUnitJob(unit.unitFamily, unit.shipClass, lane.Kind(), lane.Tier(),
                                                       lane.Quantity(), batch));
  // Must come before TryMakeRoom, which is passed the commitment read back from the lane. The
  // batch size is stored beside it, so that a saved row can be priced again on the same batch.
  lane.CommitEnergy(commitment, std::max(0, batch));
  // The start does not wait for room: an unpowered job simply stalls.
  if (automation) automation->TryMakeRoom(lane.LaneId(), lane.LaneId(), lane.EnergyCommitment());
}

UnitProductionResult UnitProductionService::TryStartProduction(std::string_view unitId, int32_t tier,
                                                               int32_t quantity) {
  // Repeats the whole check, so callers need not call CanStartProduction first, and the lookups
  // below can rely on the unit and its lane being present.
  if (const Result check = CanStartProduction(unitId, tier, quantity); check != Result::Success) return check;
  const UnitDefinition& unit = *database->GetUnit(unitId);
  // Payment comes before the lane is touched, so a refused payment leaves the lane as it was.
  if (!inventory->TrySpend(ProductionCost(unitId, tier, quantity))) return Result::CannotAfford;
  ProductionLane& lane = *MutableLane(LaneFor(unit, ProductionLaneKind::Production));
  const int64_t now = clock->Now();
  // Tier 0 tells NominalSeconds208 to use the flat base time. The lane itself still records the
  // real tier.
  const int32_t curveTier = useProductionCurve208 ? tier : 0;
  // The addition saturates because WholeSeconds can return nearly the 64-bit maximum, and a
  // wrapped end time would lie in the past and complete the job at once.
  lane.Begin(unitId, tier, quantity, now, Engine::SaturatingAdd(now, ProductionSeconds(unitId, quantity, curveTier)));
  // Stores the time without bonuses, while Begin received the end time with them.
  lane.SetCurve208(NominalSeconds208(unitId, quantity, curveTier, false));
  // The commitment is worked out from the lane's kind, tier and quantity, so Begin has to fill
  // them in first.
  PriceEnergy(lane, unit, ProductionCapacity(unitId));
  changed.Raise();
  return Result::Success;
}

UnitProductionResult UnitProductionService::TryStartRepair(std::string_view unitId, int32_t tier, int32_t quantity) {
  if (const Result check = CanStartRepair(unitId, tier, quantity); check != Result::Success) return check;
  const UnitDefinition& unit = *database->GetUnit(unitId);
  if (!inventory->TrySpend(RepairCost(unitId, tier, quantity))) return Result::CannotAfford;
  // Taken only after payment succeeded, so a refused repair leaves the damaged count alone. From
  // here until TryCollect the units are in neither count; the lane alone holds them.
  Entry(unitId, tier)->DamagedCount -= quantity;
  ProductionLane& lane = *MutableLane(LaneFor(unit, ProductionLaneKind::Repair));
  const int64_t now = clock->Now();
  const int32_t curveTier = useProductionCurve208 ? tier : 0;
  lane.Begin(unitId, tier, quantity, now, Engine::SaturatingAdd(now, RepairSeconds(unitId, quantity, curveTier)));
  lane.SetCurve208(NominalSeconds208(unitId, quantity, curveTier, true));
  PriceEnergy(lane, unit, RepairCapacity(unitId));
  changed.Raise();
  return Result::Success;
}

// ---------------------------------------------------------------------------------------------
// Player actions.

UnitProductionResult UnitProductionService::TryCollect(const ProductionLane* target) {
  // Callers hold const pointers; looking the lane up again both gives write access and rejects
  // pointers that are not this service's lanes.
  ProductionLane* lane = MutableLane(target);
  if (lane == nullptr || (lane->ServerOwned() && !serverAuthority) || !lane->AwaitsCollection() || lane->Quantity() < 1)
    return Result::NothingToCollect;
  Core::UnitInventoryEntry& entry = EntryOrNew(lane->UnitId(), lane->Tier());
  // Written as a subtraction so the test itself cannot overflow. With 2147483600 ready and 100 in
  // the lane, the limit is 2147483547, so nothing is collected. Unlike AddClamped, this refuses
  // the whole batch, because clamping would lose finished units that the lane can still hold.
  if (entry.ReadyCount > MaxCount - lane->Quantity()) {
    Engine::Log::Warning(
        fmt::format("[UnitProduction] Collecting {0} x {1} would pass the stock's limit of {2}; "
                    "the lane keeps them.",
                    lane->Quantity(), lane->UnitId(), MaxCount));
    return Result::NothingToCollect;
  }
  entry.ReadyCount += lane->Quantity();
  // The units are in stock before the lane is cleared, since Clear drops the quantity that was
  // just added.
  if (automation) automation->Release(lane->LaneId());
  lane->Clear();
  changed.Raise();
  return Result::Success;
}

UnitProductionResult UnitProductionService::TryCollect(std::string_view laneId) {
  const ProductionLane* lane = FindLane(laneId);
  return lane ? TryCollect(lane) : Result::NothingToCollect;
}

bool UnitProductionService::TrySetPaused(const ProductionLane* target, bool paused) {
  ProductionLane* lane = MutableLane(target);
  // Server-owned lanes are refused here even with server authority, unlike in TryCollect, and a
  // completed or empty lane has nothing to pause.
  if (lane == nullptr || lane->ServerOwned() || !lane->IsActive()) return false;
  lane->SetPlayerPaused(paused);
  changed.Raise();
  return true;
}

bool UnitProductionService::TrySpeedUp(std::string_view laneId, std::string_view jobId, int64_t seconds) {
  // Brings the lanes up to now first, so a job that is already due counts as finished and is not
  // sped up.
  Settle();
  ProductionLane* lane = MutableLane(laneId);
  // The job id ties the request to one job; if the lane has since begun another, the speed-up is
  // refused instead of being spent on the wrong one.
  if (lane == nullptr || lane->ServerOwned() || !lane->IsActive() || lane->JobId() != jobId || seconds <= 0)
    return false;
  lane->SpeedUp(clock->Now(), seconds);
  // The shortened job may be due already, and this second pass completes it now instead of at the
  // next settle.
  Settle();
  changed.Raise();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Settling.

bool UnitProductionService::TakesPart(const ProductionLane& lane) const {
  // Decides which lanes settling may move: active ones, and among the server's lanes only those
  // this service has authority over.
  return (!lane.ServerOwned() || serverAuthority) && lane.IsActive();
}

bool UnitProductionService::SettleEnergyUpTo(int64_t timestamp) {
  // Skips when no energy source is attached, and also when the time is already settled, since
  // deferring the same span twice would delay the jobs twice.
  if ((!energy && grid == nullptr) || energySettledAt >= timestamp) return false;
  // Without a lane to settle the grid need not be asked.
  if (std::none_of(lanes.begin(), lanes.end(), [this](const ProductionLane& lane) { return TakesPart(lane); })) {
    // The idle time is still marked as settled; otherwise the next job would be charged for
    // seconds that passed before it started.
    energySettledAt = timestamp;
    return false;
  }
  bool any = false;
  // A mark below 1 means no time has been settled yet, so the walk starts at the present and no
  // past time is counted against the lanes.
  int64_t at = energySettledAt < 1 ? clock->Now() : energySettledAt;
  // Each step but the last ends at a completion, so ten lanes never reach the cap.
  std::array<bool, LaneCount> coveredNow{};
  // Walks from completion to completion, because a finished job can free energy for others. From
  // 100 to 160, with a covered lane due at 130 and an uncovered one beside it, the first step ends
  // at 130: the uncovered lane is deferred by 30 and the other completes. Coverage is then asked
  // again for the span from 130 to 160.
  for (int32_t step = 0; step < MaxSettleSteps && at < timestamp; ++step) {
    // The lanes change the grid's jobs only after the step's questions, so one batch per step.
    if (grid != nullptr) {
      grid->BeginQueries();
      for (size_t i = 0; i < lanes.size(); ++i)
        coveredNow[i] = TakesPart(lanes[i]) && !lanes[i].PlayerPaused() &&
                        grid->Covers(lanes[i].LaneId(), lanes[i].EnergyCommitment());
      grid->EndQueries();
    } else {
      const EnergyDistributionResult result = energy();
      for (size_t i = 0; i < lanes.size(); ++i)
        coveredNow[i] = TakesPart(lanes[i]) && !lanes[i].PlayerPaused() &&
                        result.Covers(lanes[i].LaneId(), lanes[i].EnergyCommitment());
    }
    int64_t next = timestamp;
    for (size_t i = 0; i < lanes.size(); ++i) {
      const ProductionLane& lane = lanes[i];
      // Only covered lanes can end a step. One that is already due at the start does not shorten
      // it, which would give a span of 0 or less and stop the walk from advancing; the completion
      // loop below picks it up.
      if (coveredNow[i] && lane.CompletesAt() > at && lane.CompletesAt() < next) next = lane.CompletesAt();
    }
    const int64_t span = next - at;
    for (size_t i = 0; i < lanes.size(); ++i) {
      ProductionLane& lane = lanes[i];
      if (!TakesPart(lane)) continue;
      // A paused lane loses the whole span whether or not there is energy, and its stall flag is
      // left as it was.
      if (lane.PlayerPaused()) {
        lane.DeferBy(span);
        any = true;
        continue;
      }
      const bool covered = coveredNow[i];
      // True when the flag contradicts the coverage: stalled though covered, or running though
      // uncovered. Only such a change counts here, so listeners are not told about a flag that
      // stays the same.
      if (lane.EnergyStalled() == covered) {
        lane.SetEnergyStalled(!covered);
        any = true;
      }
      if (!covered) lane.DeferBy(span);
    }
    // Runs after every lane has been deferred, so the stall flags and end times it reads already
    // belong to this step.
    for (ProductionLane& lane : lanes) {
      if (!TakesPart(lane) || lane.PlayerPaused() || lane.EnergyStalled() || lane.CompletesAt() > next) continue;
      lane.MarkComplete();
      jobCompleted.Raise(lane, lane.CompletesAt());
      any = true;
    }
    at = next;
  }
  energySettledAt = timestamp;
  return any;
}

void UnitProductionService::SettleUpTo(int64_t timestamp) {
  // Energy goes first, because it pushes back the end times of lanes without power. Completing by
  // time before that would finish jobs that should have stalled. With no energy source attached
  // this call does nothing, and the loop below completes jobs by the clock alone.
  bool any = SettleEnergyUpTo(timestamp);
  for (ProductionLane& lane : lanes) {
    if (!TakesPart(lane) || lane.PlayerPaused() || lane.CompletesAt() > timestamp) continue;
    lane.MarkComplete();
    jobCompleted.Raise(lane, lane.CompletesAt());
    any = true;
  }
  // Raised once after all lanes have moved, while jobCompleted is raised for each finished lane.
  if (any) changed.Raise();
}

void UnitProductionService::Settle() { SettleUpTo(clock->Now()); }

// ---------------------------------------------------------------------------------------------
// Energy.

void UnitProductionService::AttachEnergy(EnergyHook hook) {
  // The two overloads clear each other's source, so settling sees at most one. Starting the mark
  // at the present keeps the new source from being applied to time before it was attached.
  energy = std::move(hook);
  grid = nullptr;
  energySettledAt = clock->Now();
}

void UnitProductionService::AttachEnergy(EnergyGrid* energyGrid) {
  energy = nullptr;
  grid = energyGrid;
  energySettledAt = clock->Now();
}

void UnitProductionService::AppendEnergyJobs(std::vector<EnergyConsumer>& jobs) const {
  // Lanes that request nothing are left out. The start time goes along with the cut order, giving
  // the receiver both for each job.
  for (const ProductionLane& lane : lanes) {
    const double request = lane.EnergyRequest();
    if (request > 0) jobs.emplace_back(lane.LaneId(), CutOrderFor(lane), request, lane.StartedAt());
  }
}

std::vector<EnergyConsumer> UnitProductionService::EnergyJobs() const {
  std::vector<EnergyConsumer> jobs;
  AppendEnergyJobs(jobs);
  return jobs;
}

double UnitProductionService::CommittedEnergy() const {
  double total = 0;
  for (const ProductionLane& lane : lanes) total += lane.EnergyRequest();
  return total;
}

EnergyCutOrder UnitProductionService::CutOrderFor(const ProductionLane& lane) const {
  // An empty lane or an unknown unit falls into the warship order, as do the three fighting
  // classes; other ship classes count as civilian.
  const UnitDefinition* unit = lane.UnitId().empty() ? nullptr : database->GetUnit(lane.UnitId());
  EnergyCutOrder cut = EnergyCutOrder::WarshipProduction;
  if (unit != nullptr && unit->IsRobot())
    cut = EnergyCutOrder::RobotProduction;
  else if (unit != nullptr && unit->shipClass != ShipClass::Raider && unit->shipClass != ShipClass::Guardian &&
           unit->shipClass != ShipClass::Warship)
    cut = EnergyCutOrder::CivilianProduction;
  // Relies on each repair order standing exactly three places after its production order in the
  // enum. Inserting or moving a value between them would give repairs the wrong order.
  if (lane.Kind() == ProductionLaneKind::Repair) cut = static_cast<EnergyCutOrder>(static_cast<int32_t>(cut) + 3);
  return cut;
}

// ---------------------------------------------------------------------------------------------
// Server documents.

int32_t UnitProductionService::NormalisedTier(int32_t tier, std::string_view laneId) const {
  // Tier 0 reads as 1, and anything above MaxTier as MaxTier. The change is reported, so a damaged
  // row shows up in the repair tally instead of being altered silently.
  const int32_t clamped = std::clamp(tier, 1, Core::UnitDefinition::MaxTier);
  if (clamped != tier)
    Engine::ReportRepair(
        fmt::format("[UnitProduction] Lane '{0}' has tier {1}; it reads as tier {2}.", laneId, tier, clamped));
  return clamped;
}

void UnitProductionService::RestoreRow(ProductionLane& lane, const Core::ProductionLaneSaveData& row) {
  // Works on a copy, since the row belongs to the caller and only its tier needs correcting.
  Core::ProductionLaneSaveData copy = row;
  copy.Tier = NormalisedTier(row.Tier, lane.LaneId());
  lane.Restore(copy);
}

void UnitProductionService::LoadRow(ProductionLane& lane, const Core::ProductionLaneSaveData& row) {
  RestoreRow(lane, row);
  // A saved commitment that is negative (none recorded) or not a number is priced again; the
  // server's rows keep what the server committed.
  if (std::isfinite(row.EnergyCommitment) && row.EnergyCommitment >= 0) return;
  const UnitDefinition* unit = database->GetUnit(lane.UnitId());
  const bool repair = lane.Kind() == ProductionLaneKind::Repair;
  int32_t batch = row.BatchCapacity;
  // With no batch size recorded, the present capacity stands in, but never less than the quantity
  // in the lane. A row of 40 against a capacity of 25 uses 40, and the 1 covers a unit whose
  // capacity is 0.
  if (batch < 1) {
    const int32_t capacity = ProductionCapacity(lane.UnitId());
    batch = std::max({row.Quantity, repair ? ProductionTime::RepairBatch(capacity) : capacity, 1});
  }
  // A unit the database does not know is priced as a warship, so its lane still gets a commitment.
  const UnitFamily family = unit ? unit->unitFamily : UnitFamily::Ship;
  const ShipClass shipClass = unit ? unit->shipClass : ShipClass::Warship;
  lane.CommitEnergy(
      EnergyCommitmentTables::ForUnitJob(family, shipClass, lane.Kind(), lane.Tier(), lane.Quantity(), batch), batch);
}

bool UnitProductionService::AcceptServerOrder(const Core::ProductionLaneSaveData* order) {
  if (order == nullptr || !order->LaneId) return false;
  ProductionLane* lane = MutableLane(*order->LaneId);
  if (lane == nullptr) return false;
  // The same order delivered twice is answered with success and changes nothing, so a repeat
  // neither restarts the job nor fails because the lane is occupied.
  if (order->JobId && !lane->JobId().empty() && lane->JobId() == *order->JobId) return true;
  // A lane that holds any other job, even one waiting for collection, is not overwritten. Only
  // production orders with at least one unit are taken.
  if (!lane->IsEmpty() || order->Kind != ProductionLaneKind::Production || order->Quantity < 1) return false;
  RestoreRow(*lane, *order);
  if (automation) automation->TryMakeRoom(lane->LaneId(), lane->LaneId(), lane->EnergyCommitment());
  changed.Raise();
  return true;
}

void UnitProductionService::ApplyServerMilitary(std::span<const Core::ProductionLaneSaveData> orders,
                                                std::span<const Core::UnitInventoryEntry> credits) {
  const auto serverOrderFor = [&](std::string_view laneId) -> const Core::ProductionLaneSaveData* {
    for (const Core::ProductionLaneSaveData& order : orders)
      if (order.ServerOwned && order.LaneId && *order.LaneId == laneId) return &order;
    return nullptr;
  };
  // The first pass covers lanes the server already owns: each takes its new row, or is released
  // and emptied if the server no longer lists it. Lanes with local jobs are not touched here.
  for (ProductionLane& lane : lanes) {
    if (!lane.ServerOwned()) continue;
    if (const Core::ProductionLaneSaveData* order = serverOrderFor(lane.LaneId())) {
      RestoreRow(lane, *order);
    } else {
      if (automation) automation->Release(lane.LaneId());
      lane.Clear();
    }
  }
  // The second pass also reaches lanes the server did not own before, replacing what they held. If
  // two orders name the same lane, the later one stands.
  for (const Core::ProductionLaneSaveData& order : orders) {
    if (!order.ServerOwned || !order.LaneId) continue;
    if (ProductionLane* lane = MutableLane(*order.LaneId)) RestoreRow(*lane, order);
  }
  // Credits are added to the stock and do not replace it, so applying the same credits twice would
  // count them twice.
  for (const Core::UnitInventoryEntry& credit : credits)
    if (credit.UnitId) AddReady(*credit.UnitId, credit.Tier, credit.ReadyCount);
  changed.Raise();
}

// ---------------------------------------------------------------------------------------------
// Saving and loading.

Core::UnitProductionSaveData UnitProductionService::ToSnapshot() const {
  Core::UnitProductionSaveData data;
  for (const ProductionLane& lane : lanes)
    if (!lane.IsEmpty()) data.Lanes.push_back(lane.ToSnapshot());
  return data;
}

void UnitProductionService::LoadFrom(Core::FleetSaveData* fleetRecord, const Core::UnitProductionSaveData* saved,
                                     std::optional<int64_t> settleTime) {
  // The service keeps the caller's pointer and writes stock changes straight into that record, so
  // it has to outlive its use here. Without one, a fresh record owned by the service starts the
  // stock empty.
  if (fleetRecord != nullptr) {
    fleet = fleetRecord;
  } else {
    ownFleet = std::make_unique<Core::FleetSaveData>();
    fleet = ownFleet.get();
  }
  for (ProductionLane& lane : lanes) lane.Clear();
  std::vector<const ProductionLane*> restored;
  if (saved != nullptr) {
    for (const Core::ProductionLaneSaveData& row : saved->Lanes) {
      if (!row.LaneId || row.LaneId->empty() || row.Quantity <= 0) continue;
      ProductionLane* lane = MutableLane(*row.LaneId);
      // The first row for a lane wins. A second one is handled like an unknown lane, so its units
      // return to the stock instead of replacing the first job.
      const bool repeated = lane != nullptr && std::find(restored.begin(), restored.end(), lane) != restored.end();
      if (lane == nullptr || repeated) {
        const std::string unitId = row.UnitId.value_or(std::string());
        Engine::ReportRepair("[UnitProduction] Unknown lane '" + *row.LaneId + "'; " +
                             fmt::format("returning {0} x {1} to the inventory.", row.Quantity, unitId));
        if (unitId.empty()) continue;
        // A repair took its units from the damaged count; a production was paid for.
        const int32_t tier = std::clamp(row.Tier, 1, Core::UnitDefinition::MaxTier);
        if (row.Kind == ProductionLaneKind::Repair)
          AddDamaged(unitId, tier, row.Quantity);
        else
          AddReady(unitId, tier, row.Quantity);
        continue;
      }
      LoadRow(*lane, row);
      restored.push_back(lane);
    }
  }
  // With a settle time, nothing is completed yet and the next settle replays energy from that
  // moment. Without one, the lanes are brought up to the present at once.
  if (settleTime)
    energySettledAt = *settleTime;
  else
    Settle();
}

// ---------------------------------------------------------------------------------------------
// The stock.

Core::UnitInventoryEntry* UnitProductionService::Entry(std::string_view unitId, int32_t tier) {
  // The key is the unit id together with the tier, so tier 2 and tier 3 of one unit are separate
  // entries. Entries without an id never match.
  for (Core::UnitInventoryEntry& entry : fleet->Inventory)
    if (entry.UnitId && *entry.UnitId == unitId && entry.Tier == tier) return &entry;
  return nullptr;
}

Core::UnitInventoryEntry& UnitProductionService::EntryOrNew(std::string_view unitId, int32_t tier) {
  if (Core::UnitInventoryEntry* entry = Entry(unitId, tier)) return *entry;
  Core::UnitInventoryEntry& entry = fleet->Inventory.emplace_back();
  entry.UnitId = std::string(unitId);
  entry.Tier = tier;
  return entry;
}

void UnitProductionService::AddClamped(int32_t& count, int32_t add, std::string_view unitId, const char* what) {
  // Callers pass an add of at least 1, so the subtraction cannot overflow. A count of 2147483600
  // plus 100 stops at 2147483647, and the rest is dropped with a warning.
  if (count > MaxCount - add) {
    Engine::Log::Warning(
        fmt::format("[UnitProduction] {0} count of {1} would pass {2}; it stops there.", what, unitId, MaxCount));
    count = MaxCount;
    return;
  }
  count += add;
}

int32_t UnitProductionService::ReadyOf(std::string_view unitId, int32_t tier) const {
  return fleet->ReadyOf(unitId, tier);
}

int32_t UnitProductionService::DamagedOf(std::string_view unitId, int32_t tier) const {
  return fleet->DamagedOf(unitId, tier);
}

int64_t UnitProductionService::OwnedOf(std::string_view unitId, int32_t tier) const {
  return fleet->OwnedOf(unitId, tier);
}

void UnitProductionService::AddReady(std::string_view unitId, int32_t tier, int32_t count) {
  if (count < 1) return;
  AddClamped(EntryOrNew(unitId, tier).ReadyCount, count, unitId, "Ready");
  changed.Raise();
}

void UnitProductionService::AddDamaged(std::string_view unitId, int32_t tier, int32_t count) {
  if (count < 1) return;
  AddClamped(EntryOrNew(unitId, tier).DamagedCount, count, unitId, "Damaged");
  changed.Raise();
}

bool UnitProductionService::TakeReady(std::string_view unitId, int32_t tier, int32_t count) {
  // Taking nothing succeeds even when the unit has no entry. A larger request is met in full or
  // not at all.
  if (count == 0) return true;
  if (count < 0) return false;
  Core::UnitInventoryEntry* entry = Entry(unitId, tier);
  if (entry == nullptr || entry->ReadyCount < count) return false;
  entry->ReadyCount -= count;
  changed.Raise();
  return true;
}

int32_t UnitProductionService::DamageReady(std::string_view unitId, int32_t tier, int32_t count) {
  if (count <= 0) return 0;
  Core::UnitInventoryEntry* entry = Entry(unitId, tier);
  if (entry == nullptr) return 0;
  // Unlike TakeReady, this moves as many as there are: asked for 10 with 6 ready, it moves 6 and
  // returns 6. A negative ready count reads as none.
  const int32_t moved = std::min(count, std::max(0, entry->ReadyCount));
  if (moved <= 0) return 0;
  entry->ReadyCount -= moved;
  AddClamped(entry->DamagedCount, moved, unitId, "Damaged");
  changed.Raise();
  return moved;
}

// Held between 0 and 10, so a hook that reports more still meets the check for stage 10 and one
// that reports less than 0 reads as no stage.
int32_t UnitProductionService::CompletedT10Stage() const { return t10Stage ? std::clamp(t10Stage(), 0, 10) : 0; }

}  // namespace QuarnHalvane::Economy
