/*
 * Runs one settlement: its building levels, its store, its production clock and its single raise.
 * Production is settled lazily: a settle pays out the time since producedUpTo at the present
 * levels, energy and bonuses, so callers must settle before any of these change.
 * NextStorageBoundaryAfter uses the same rates to tell when a store will fill. Two counters guard
 * the cached answers: `revision` for the boundary memo and `storeLayout` for the pointers into the
 * store. Packing stops production and turns the raise's end into seconds left, which deploying
 * turns back into a time.
 */
#include "settlements/settlement.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/resource_definition.h"
#include "engine/core/argument_error.h"
#include "engine/crypto/guid.h"
#include "engine/text/saturating_math.h"
#include "settlements/settlement_production.h"
#include "settlements/settlement_rules.h"

namespace QuarnHalvane::Settlements {
namespace {

constexpr int64_t EndOfTime = std::numeric_limits<int64_t>::max();

std::string NewJobId() { return Engine::Guid::NewGuid().ToString(); }

}  // namespace

Settlement::Settlement(std::string settlementId, int32_t siteObjectId, WorldCoordinate coordinate)
    : settlementId(std::move(settlementId)), siteObjectId(siteObjectId), coordinate(coordinate) {
  RefreshRegion();
}

Settlement::Settlement(std::string settlementId, WorldPoint position)
    : settlementId(std::move(settlementId)), productionPosition(position) {
  if (position.Region() == WorldRegion::Invalid)
    throw Engine::ArgumentError("position", "Invalid settlement position.");
  RefreshRegion();
}

Settlement Settlement::FoundedByArk(int32_t siteObjectId, WorldCoordinate coordinate) {
  Settlement settlement(NewId(), siteObjectId, coordinate);
  for (ColonyBuildingKind kind : SettlementRules::ArkFounded) settlement.SetLevel(kind, 1);
  return settlement;
}

std::string Settlement::NewId() { return "col_" + Engine::Guid::NewGuid().ToString().substr(0, 12); }

// A production position wins over the square until Deploy drops it.
void Settlement::RefreshRegion() { region = productionPosition ? productionPosition->Region() : coordinate.Region(); }

// Serves kinds beyond the array. A negative kind also lands here, since its cast to size_t is
// huge.
int32_t Settlement::UndefinedLevelOf(ColonyBuildingKind kind) const {
  const auto found = levels.find(kind);
  return found == levels.end() ? 0 : found->second;
}

void Settlement::RestoreLevel(ColonyBuildingKind kind, int32_t level) {
  ++revision;
  SetLevel(kind, level);
}

// Leaves `revision` to the caller, which must move it once a boundary may have been remembered. A
// level of -2 erases the map entry and writes 0 to the array, so both copies agree.
void Settlement::SetLevel(ColonyBuildingKind kind, int32_t level) {
  if (level < 1) {
    levels.erase(kind);
  } else {
    levels[kind] = level;
  }
  if (const auto index = static_cast<size_t>(kind); index < levelByKind.size()) levelByKind[index] = std::max(0, level);
}

int32_t Settlement::CapFor(ColonyBuildingKind kind) const { return SettlementRules::CapFor(kind, HeadquartersLevel()); }

double Settlement::StoredOf(const std::optional<std::string>& resourceId) const {
  return resourceId ? StoredAt(*resourceId) : 0;
}

// Map entries keep their address while others come and go, so a pointer holds until its own entry
// is erased. A null slot means that the figure has no resource or the store holds none of it.
void Settlement::FindStoreSlots(const SettlementReferences& references) const {
  const auto& figures = references.All();
  for (size_t at = 0; at < figures.size(); ++at) {
    const auto found = figures[at].resource == nullptr ? stored.end() : stored.find(figures[at].resource->id);
    // The store is the settlement's own; only its non-const members write through a slot.
    storeSlots.amounts[at] = found == stored.end() ? nullptr : const_cast<double*>(&found->second);
  }
  storeSlots = {this, &references, storeLayout, storeSlots.amounts};
}

double Settlement::StoredAt(const std::string& resourceId) const {
  const auto found = stored.find(resourceId);
  return found == stored.end() ? 0 : found->second;
}

void Settlement::RestoreStored(const std::string& resourceId, double amount) {
  if (resourceId.empty()) return;
  SetStored(resourceId, amount);
}

bool Settlement::SpendFromStore(const std::string& resourceId, double amount) {
  // Written so that an amount that is not a number is refused too.
  if (resourceId.empty() || !(amount >= 0) || amount > StoredAt(resourceId)) return false;
  // Spending 0 succeeds without a write, which leaves the memo and the slots valid.
  if (amount > 0) SetStored(resourceId, StoredAt(resourceId) - amount);
  return true;
}

// Moves both counters even when just the amount changes; that costs a new lookup but cannot leave
// a stale slot. An amount that is not a number fails the comparison and is erased too.
void Settlement::SetStored(const std::string& resourceId, double amount) {
  ++revision;
  ++storeLayout;
  if (amount > 0) {
    stored[resourceId] = amount;
  } else {
    stored.erase(resourceId);
  }
}

double Settlement::Bonus(ModifierTarget target) const { return researchBonus ? researchBonus(target) : 0.0; }

std::optional<Settlement::Bonuses> Settlement::ReadBonuses() const {
  if (!researchBonus) return std::nullopt;
  return Bonuses{researchBonus(ModifierTarget::ColonyEnergySaving), researchBonus(ModifierTarget::ColonyProduction),
                 researchBonus(ModifierTarget::ColonyNetwork), researchBonus(ModifierTarget::ColonyStorage)};
}

SettlementEnergy Settlement::Energy() const {
  // The saving stops at 0.2: a demand of 100 with a bonus of 0.35 becomes 80. WorkingRatio must
  // keep the same formula, or settled amounts would differ from the rates shown.
  return {energy.Supply, energy.TargetDemand * (1.0 - std::min(0.2, Bonus(ModifierTarget::ColonyEnergySaving)))};
}

double Settlement::WorkingRatio(const std::optional<Bonuses>& bonuses) const {
  const double saving = bonuses ? bonuses->energySaving : 0.0;
  return SettlementEnergy{energy.Supply, energy.TargetDemand * (1.0 - std::min(0.2, saving))}.WorkingRatio();
}

double Settlement::ResearchProductionMultiplier() const {
  if (!researchBonus) return 1.0;
  // The two bonuses add up rather than multiply: 0.10 and 0.05 give 1.15.
  return 1.0 + Bonus(ModifierTarget::ColonyProduction) + Bonus(ModifierTarget::ColonyNetwork);
}

double Settlement::ProductionMultiplier(const std::optional<Bonuses>& bonuses) {
  return bonuses ? 1.0 + bonuses->production + bonuses->network : 1.0;
}

Settlement::StorageInputs Settlement::ReadStorageInputs(const std::optional<Bonuses>& bonuses) const {
  StorageInputs inputs{HeadquartersLevel(), LevelOf(ColonyBuildingKind::Warehouse), std::nullopt};
  if (bonuses) inputs.factor = 1.0 + bonuses->storage;
  inputs.share = SettlementRules::StorageShare(inputs.headquarters, inputs.warehouse);
  return inputs;
}

double Settlement::CapacityFrom(const SettlementReferences& references, ColonyBuildingKind kind,
                                const StorageInputs& inputs) {
  const double capacity = references.StorageCapacity(kind, inputs.headquarters, inputs.warehouse);
  return inputs.factor ? capacity * *inputs.factor : capacity;
}

double Settlement::CapacityFrom(const SettlementReferences::Reference& figure, const StorageInputs& inputs) {
  // SettlementRules::StorageCapacityOf over the share read once.
  const double capacity = figure.perHour * 4 * inputs.share;
  return inputs.factor ? capacity * *inputs.factor : capacity;
}

double Settlement::RateFrom(const SettlementReferences::Reference& figure, int32_t level, WorldRegion region) {
  if (!(figure.perHour > 0)) return 0;
  return figure.perHour * SettlementProduction::ShareOfMainLv30(level, region);
}

double Settlement::CapacityFor(const SettlementReferences& references, ColonyBuildingKind kind) const {
  // The share is left at 0 because the overload taking a kind reads just the two levels and the
  // factor.
  StorageInputs inputs{HeadquartersLevel(), LevelOf(ColonyBuildingKind::Warehouse), std::nullopt};
  if (researchBonus) inputs.factor = 1.0 + Bonus(ModifierTarget::ColonyStorage);
  return CapacityFrom(references, kind, inputs);
}

double Settlement::PotentialPerHour(const SettlementReferences& references, ColonyBuildingKind kind) const {
  if (IsPacked()) return 0;
  const Core::ResourceDefinition* resource = nullptr;
  const double rate = references.PerHour(kind, LevelOf(kind), Region(), resource);
  return rate * Energy().WorkingRatio() * ResearchProductionMultiplier();
}

// BaseProduction is called for the resource it reports, which tells whose stored amount to hold
// against the capacity.
double Settlement::ActualPerHour(const SettlementReferences& references, ColonyBuildingKind kind) const {
  const Core::ResourceDefinition* resource = nullptr;
  references.BaseProduction(kind, resource);
  if (resource == nullptr || StoredOf(resource->id) >= CapacityFor(references, kind)) return 0;
  return PotentialPerHour(references, kind);
}

void Settlement::SettleProductionUpTo(const SettlementReferences& references, int64_t timestamp) {
  SettleProductionUpTo(references, timestamp, ReadBonuses());
}

void Settlement::SettleProductionUpTo(const SettlementReferences& references, int64_t timestamp,
                                      const std::optional<Bonuses>& bonuses) {
  // The clock counts as not started below 1. A first settle at 1000 therefore pays nothing, and
  // one at 4600 pays for one hour.
  if (producedUpTo < 1) {
    // A new settlement starts producing at its first settle.
    producedUpTo = timestamp;
    return;
  }
  if (producedUpTo >= timestamp) return;
  const int64_t start = producedUpTo;
  // The clock moves before the checks below, so time spent packed or without energy is used up and
  // not paid out later.
  producedUpTo = timestamp;
  if (IsPacked() || references.Database() == nullptr) return;
  const double ratio = WorkingRatio(bonuses);
  const double hours = static_cast<double>(timestamp - start) / 3600.0;
  if (!(hours > 0) || !(ratio > 0)) return;
  // Levels, region and bonuses stand still through the interval: read once for the four kinds.
  const double multiplier = ProductionMultiplier(bonuses);
  const WorldRegion region = Region();
  const StorageInputs storage = ReadStorageInputs(bonuses);
  // Amounts are written below without SetStored, so the revision moves here; otherwise the
  // boundary memo could answer for the old store.
  ++revision;
  const auto& figures = references.All();
  for (size_t index = 0; index < figures.size(); ++index) {
    // One index ties together the figure, the building kind and the store slot, so the three must
    // stay in the same order.
    const ColonyBuildingKind kind = SettlementRules::ResourceBuildings[index];
    const int32_t level = LevelOf(kind);
    if (level < 1) continue;
    const Core::ResourceDefinition* resource = figures[index].resource;
    const double rate = RateFrom(figures[index], level, region);
    if (resource == nullptr || !(rate > 0)) continue;
    const double cap = CapacityFrom(figures[index], storage);
    double* const slot = StoreSlot(references, index);
    const double before = slot == nullptr ? 0.0 : *slot;
    // A store already above its cap is left alone: 500 against a cap of 400 stays 500, where the
    // min below would cut it to 400.
    if (cap >= 0 && before >= cap) continue;
    // With ratio 0.5, 2 hours, rate 40 and multiplier 1.25 the gain is 50: 300 becomes 350, while
    // 380 stops at a cap of 400.
    const double after = std::min(cap, before + ratio * hours * rate * multiplier);
    if (!(after > 0)) {
      if (slot != nullptr) {
        stored.erase(resource->id);
        // Adding or erasing an entry makes the slots stale, so the layout moves and the next
        // StoreSlot call finds them again. A write through an existing slot needs no such step.
        ++storeLayout;
      }
    } else if (slot == nullptr) {
      stored.emplace(resource->id, after);
      ++storeLayout;
    } else {
      *slot = after;
    }
  }
}

int64_t Settlement::NextStorageBoundaryAfter(const SettlementReferences& references, int64_t after) const {
  return IsPacked() ? EndOfTime : NextStorageBoundaryAfter(references, after, ReadBonuses());
}

int64_t Settlement::NextStorageBoundaryAfter(const SettlementReferences& references, int64_t after,
                                             const std::optional<Bonuses>& bonuses) const {
  if (IsPacked()) return EndOfTime;
  // Both the room left and the seconds are judged in integers: the largest time has no
  // exact double.
  const int64_t room = Engine::SaturatingSub(EndOfTime, after);
  constexpr double twoTo63 = 9223372036854775808.0;
  // ActualPerHour's factors, read once for the four kinds.
  const double ratio = WorkingRatio(bonuses);
  const double multiplier = ProductionMultiplier(bonuses);
  const WorldRegion region = Region();
  const StorageInputs storage = ReadStorageInputs(bonuses);
  // The chain asks again at the time production has just asked at; the same inputs over an
  // unchanged store give the same answer.
  const BoundaryInputs inputs{&references, after, revision, ratio, multiplier, region, storage};
  if (boundaryMemo && boundaryMemo->inputs == inputs) return boundaryMemo->next;
  int64_t best = EndOfTime;
  const auto& figures = references.All();
  for (size_t index = 0; index < figures.size(); ++index) {
    const ColonyBuildingKind kind = SettlementRules::ResourceBuildings[index];
    const Core::ResourceDefinition* resource = figures[index].resource;
    const double rate = RateFrom(figures[index], LevelOf(kind), region) * ratio * multiplier;
    if (resource == nullptr || !(rate > 0)) continue;
    const double* const slot = StoreSlot(references, index);
    const double space = CapacityFrom(figures[index], storage) - (slot == nullptr ? 0.0 : *slot);
    // The rate is per hour: a space of 100 at 60 per hour takes 6000 seconds.
    const double seconds = space * 3600.0 / rate;
    // A store at or above its cap has no boundary ahead and is passed over.
    if (!(seconds > 0)) continue;
    // For a whole-number bound, seconds < room exactly when floor(seconds) < room.
    const double whole = std::floor(seconds);
    // The comparison with 2^63 must come before the cast, which is undefined for a double too
    // large for int64_t. A wait that would reach the largest time counts as no boundary.
    if (!(whole < twoTo63) || static_cast<int64_t>(whole) >= room) continue;
    // Rounded up, since 10.2 seconds rounded down to 10 would name a time before the store is
    // full.
    const int64_t wait = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(seconds)));
    best = std::min(best, Engine::SaturatingAdd(after, wait));
  }
  boundaryMemo = BoundaryMemo{inputs, best};
  return best;
}

// The order decides which refusal is seen: a building at its highest level reports
// AlreadyAtMaxLevel even when the headquarters cap is reached as well. Costs are not looked at.
SettlementBuildResult Settlement::CanRaise(ColonyBuildingKind kind) const {
  if (!Core::IsDefinedColonyBuildingKind(static_cast<int32_t>(kind))) return SettlementBuildResult::InvalidBuilding;
  if (IsPacked()) return SettlementBuildResult::Packed;
  if (IsBusy()) return SettlementBuildResult::QueueBusy;
  const int32_t level = LevelOf(kind);
  if (level >= SettlementRules::MaxLevelOf(kind)) return SettlementBuildResult::AlreadyAtMaxLevel;
  if (level >= CapFor(kind)) return SettlementBuildResult::CapReached;
  return SettlementBuildResult::Success;
}

void Settlement::BeginRaise(ColonyBuildingKind kind, int64_t completionTime,
                            const std::optional<std::string>& savedJobId) {
  // A fresh id comes from the system's random source, whose first use costs more than the rest
  // of a restore's raises together.
  queueJobId = savedJobId && !savedJobId->empty() ? *savedJobId : NewJobId();
  // When loading, RestoreJobState must follow this call: it acts just where a kind is queued, and
  // paused seconds set earlier would be lost here.
  pausedQueueSeconds.reset();
  queuedKind = kind;
  queueCompletesAt = completionTime;
}

void Settlement::ClearQueue() {
  queuedKind.reset();
  pendingHelpJobId.reset();
  queueJobId.reset();
  queueCompletesAt = 0;
}

// A raise completes at its exact time, not one second later, and the cap is not checked again.
// Production is not settled here, so it must be settled to the completion time first, or the new
// level would count for hours before it stood.
bool Settlement::SettleQueueUpTo(int64_t timestamp) {
  if (IsPacked() || !queuedKind || timestamp < queueCompletesAt) return false;
  const ColonyBuildingKind kind = *queuedKind;
  SetLevel(kind, LevelOf(kind) + 1);
  ++revision;
  ClearQueue();
  return true;
}

bool Settlement::TrySpeedUp(const std::string& jobId, int64_t now, int64_t seconds) {
  if (IsPacked() || !queuedKind || queueJobId != jobId || seconds < 1 || now >= queueCompletesAt) return false;
  // With the end at 1000 and now at 700, 200 seconds move the end to 800. 600 seconds would give
  // 400, which is lifted to 700, so the settle below completes the raise at once. The result is
  // true in both cases.
  queueCompletesAt = std::max(now, Engine::SaturatingSub(queueCompletesAt, seconds));
  SettleQueueUpTo(now);
  return true;
}

// Does not ask whether the settlement is packed, so a waiting raise can be marked too. The mark
// goes when the raise completes.
bool Settlement::AskForHelp(const std::string& jobId) {
  if (!queuedKind || queueJobId != jobId) return false;
  pendingHelpJobId = jobId;
  return true;
}

void Settlement::Pack(std::optional<int64_t> timestamp) {
  if (IsPacked()) return;
  // This must run before the state changes, because SettleQueueUpTo does nothing once packed; a
  // raise already due completes instead of travelling with 0 seconds left.
  if (timestamp) SettleQueueUpTo(*timestamp);
  const int64_t time = timestamp.value_or(producedUpTo);
  // An end at 1000 packed at 700 leaves 300 seconds. Without a timestamp the production clock
  // stands in for the present.
  if (queuedKind) pausedQueueSeconds = std::max<int64_t>(0, Engine::SaturatingSub(queueCompletesAt, time));
  state = SettlementState::Packed;
  ++revision;
  siteObjectId = -1;
  coordinate = WorldCoordinate::Invalid();
  RefreshRegion();
}

void Settlement::Deploy(int32_t objectId, WorldCoordinate square, std::optional<int64_t> timestamp) {
  // Dropped first, so that RefreshRegion below takes the region from the new square.
  productionPosition.reset();
  const int64_t time = timestamp.value_or(producedUpTo);
  // Read while the state is still Packed: 300 seconds left and a deployment at 5000 put the end at
  // 5300. A raise that was not paused keeps its end.
  if (IsPacked() && queuedKind && pausedQueueSeconds) {
    queueCompletesAt = Engine::SaturatingAdd(time, *pausedQueueSeconds);
  }
  pausedQueueSeconds.reset();
  // Restarting the clock here means that the time carried by the ark produces nothing.
  producedUpTo = time;
  siteObjectId = objectId;
  coordinate = square;
  RefreshRegion();
  state = SettlementState::Established;
  ++revision;
}

// Expects the raise to be queued and the packed state to be set already. The saved seconds then
// replace those that Pack worked out, and negative ones become 0.
void Settlement::RestoreJobState(const std::optional<std::string>& jobId,
                                 const std::optional<std::string>& pendingHelpJobId,
                                 std::optional<int64_t> pausedSeconds) {
  if (queuedKind && jobId && !jobId->empty()) queueJobId = jobId;
  this->pendingHelpJobId = queuedKind ? pendingHelpJobId : std::nullopt;
  if (IsPacked() && queuedKind && pausedSeconds) pausedQueueSeconds = std::max<int64_t>(0, *pausedSeconds);
}

std::string Settlement::ToString() const {
  return fmt::format("{0} {1} {2} hq{3} ({4}/11)", settlementId, IsPacked() ? "Packed" : "Established",
                     coordinate.ToString(), HeadquartersLevel(), BuildingsStanding());
}

}  // namespace QuarnHalvane::Settlements
