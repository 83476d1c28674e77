#include "economy/production/production_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/game_clock.h"
#include "core/resource_definition.h"
#include "economy/production/production_source.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "engine/text/number_format.h"
#include "engine/text/rounding.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Economy {

namespace {

constexpr int64_t EndOfTime = std::numeric_limits<int64_t>::max();

template <class T>
T* Require(T* value, const char* name) {
  if (value == nullptr) throw Engine::ArgumentNullError(name);
  return value;
}

// Puts the grid back to the current time however the caller leaves.
class EvaluateNowOnExit {
 public:
  explicit EvaluateNowOnExit(IProductionEnergy& grid) : grid(grid) {}
  ~EvaluateNowOnExit() { grid.EvaluateNow(); }
  EvaluateNowOnExit(const EvaluateNowOnExit&) = delete;
  EvaluateNowOnExit& operator=(const EvaluateNowOnExit&) = delete;

 private:
  IProductionEnergy& grid;
};

// Production's questions for the rates of one moment, answered as one batch by the grid.
class QueryBatch {
 public:
  explicit QueryBatch(IProductionEnergy& grid) : grid(grid) { grid.BeginQueries(); }
  ~QueryBatch() { grid.EndQueries(); }
  QueryBatch(const QueryBatch&) = delete;
  QueryBatch& operator=(const QueryBatch&) = delete;

 private:
  IProductionEnergy& grid;
};

// A rate that is infinite or not a number (a broken definition or server row) would flood or
// poison the stock; it counts as no rate at all.
bool UsableRate(double rate, const Core::ResourceDefinition& resource) {
  if (std::isfinite(rate)) return true;
  Engine::Log::Warning("[ProductionSystem] Rate " + Engine::FormatNumber(rate, "G", Engine::Culture::Invariant) +
                       " per hour of '" + resource.id + "' is not finite. Ignored.");
  return false;
}

}  // namespace

ProductionSystem::ProductionSystem(ResourceInventory* inventory, IProductionEnergy* energyGrid, Core::GameClock* clock,
                                   int64_t lastProductionTimestamp)
    : inventory(Require(inventory, "inventory")),
      energyGrid(energyGrid != nullptr ? energyGrid : &neutralEnergy),
      clock(Require(clock, "clock")),
      lastProductionTimestamp(lastProductionTimestamp < 1 ? clock->Now() : lastProductionTimestamp),
      buffer(*inventory, [this](const Core::ResourceDefinition* resource) { return BufferCapacity(resource); }) {}

void ProductionSystem::Register(IProductionSource* source) {
  Require(source, "source");
  if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
  energyGrid->Register(source);
}

bool ProductionSystem::Unregister(IProductionSource* source) {
  if (source == nullptr) return false;
  energyGrid->Unregister(source);
  auto found = std::find(sources.begin(), sources.end(), source);
  if (found == sources.end()) return false;
  sources.erase(found);
  return true;
}

bool ProductionSystem::ServerOwnsEconomy() const { return remoteAuthority && remoteAuthority(); }

int64_t ProductionSystem::AbsenceThresholdSeconds() const {
  return std::max(offlineCapSeconds, MinimumTickSpanSeconds);
}

void ProductionSystem::Tick() {
  if (ServerOwnsEconomy()) return;
  buffer.FlushAll();
  const int64_t elapsed = clock->ElapsedSince(lastProductionTimestamp);
  if (elapsed <= 0) return;
  // Elapsed time above 0 means the clock reads later than the last production.
  const int64_t now = clock->Now();
  if (Engine::SaturatingSub(now, lastProductionTimestamp) > AbsenceThresholdSeconds()) {
    // A device clock jump or a long stall reached the tick before the offline catch-up did: it is
    // time away all the same, and credits no more than time away does.
    Engine::Log::Warning("[ProductionSystem] " + std::to_string(Engine::SaturatingSub(now, lastProductionTimestamp)) +
                         "s passed since the last production. Crediting it as time away (at most " +
                         std::to_string(offlineCapSeconds) + "s).");
    Credit(lastProductionTimestamp, now, elapsed, offlineCapSeconds);
    return;
  }
  ProduceSpan(lastProductionTimestamp, now, nullptr, nullptr);
  FinishAt(now);
}

OfflineReport ProductionSystem::SettleUpTo(int64_t timestamp) {
  if (ServerOwnsEconomy()) return OfflineReport::Empty();
  const int64_t elapsed = clock->ElapsedSince(lastProductionTimestamp);
  if (elapsed <= 0) return OfflineReport::Empty();
  const int64_t start = lastProductionTimestamp;
  const int64_t end = std::min(clock->Now(), timestamp);
  if (end <= start) return OfflineReport::Empty();
  const int64_t span = end - start;
  // A span longer than any tick is time away, whoever asks for it.
  const int64_t cap = span > AbsenceThresholdSeconds() ? offlineCapSeconds : span;
  return Credit(start, end, span, cap);
}

OfflineReport ProductionSystem::ApplyOfflineProgress() { return ApplyOfflineProgress(offlineCapSeconds); }

OfflineReport ProductionSystem::ApplyOfflineProgress(int64_t capSeconds) {
  if (ServerOwnsEconomy()) return OfflineReport::Empty();
  const int64_t elapsed = clock->ElapsedSince(lastProductionTimestamp);
  if (elapsed <= 0) return OfflineReport::Empty();
  return Credit(lastProductionTimestamp, clock->Now(), elapsed, std::max<int64_t>(0, capSeconds));
}

OfflineReport ProductionSystem::Credit(int64_t start, int64_t end, int64_t elapsed, int64_t capSeconds) {
  const int64_t credited = std::min({elapsed, Engine::SaturatingSub(end, start), capSeconds});
  ResourceTotals granted;
  ResourceTotals wasted;
  ProduceSpan(start, Engine::SaturatingAdd(start, credited), &granted, &wasted);
  // The uncredited rest produces nothing. Moving to the end, not to start + elapsed, matters
  // when the clock's 30-day ceiling shortened elapsed: the rest must not count again later.
  FinishAt(end);
  return OfflineReport(elapsed, credited, granted, wasted);
}

void ProductionSystem::AcceptServerTimestamp(int64_t timestamp) {
  if (ServerOwnsEconomy()) lastProductionTimestamp = timestamp;
}

void ProductionSystem::FinishAt(int64_t timestamp) {
  // Never backwards: production started from inside the run may already have gone further.
  lastProductionTimestamp = std::max(lastProductionTimestamp, timestamp);
  modifierService.PruneExpired(timestamp);
}

ResourceTotals ProductionSystem::NetRates() const {
  ResourceTotals rates;
  QueryBatch batch(*energyGrid);
  for (IProductionSource* source : sources) {
    const double efficiency = static_cast<double>(energyGrid->EfficiencyFor(*source));
    for (const Core::ResourceAmount& entry : source->GetProductionPerHour()) {
      if (entry.resource == nullptr) continue;
      const double contribution = efficiency * entry.amount;
      if (contribution != 0.0 && UsableRate(contribution, *entry.resource)) rates.Add(entry.resource, contribution);
    }
    // A source short of energy consumes as much less as it produces less.
    for (const Core::ResourceAmount& entry : source->GetConsumptionPerHour()) {
      if (entry.resource == nullptr) continue;
      const double contribution = efficiency * energyGrid->ConsumptionFor(*source, entry.resource, entry.amount);
      if (contribution != 0.0 && UsableRate(contribution, *entry.resource)) rates.Add(entry.resource, -contribution);
    }
  }
  return rates;
}

double ProductionSystem::NetRateFor(const Core::ResourceDefinition* resource) const {
  if (resource == nullptr) return 0.0;
  QueryBatch batch(*energyGrid);
  const auto names = [resource](const std::vector<Core::ResourceAmount>& entries) {
    return std::any_of(entries.begin(), entries.end(),
                       [resource](const Core::ResourceAmount& entry) { return entry.resource == resource; });
  };
  // The same additions in the same order as NetRates, so the same sum.
  double rate = 0.0;
  for (IProductionSource* source : sources) {
    const std::vector<Core::ResourceAmount>& production = source->GetProductionPerHour();
    const std::vector<Core::ResourceAmount>& consumption = source->GetConsumptionPerHour();
    if (!names(production) && !names(consumption)) continue;
    const double efficiency = static_cast<double>(energyGrid->EfficiencyFor(*source));
    for (const Core::ResourceAmount& entry : production) {
      if (entry.resource != resource) continue;
      const double contribution = efficiency * entry.amount;
      if (contribution != 0.0 && UsableRate(contribution, *resource)) rate += contribution;
    }
    for (const Core::ResourceAmount& entry : consumption) {
      if (entry.resource != resource) continue;
      const double contribution = efficiency * energyGrid->ConsumptionFor(*source, resource, entry.amount);
      if (contribution != 0.0 && UsableRate(contribution, *resource)) rate += -contribution;
    }
  }
  return rate;
}

std::optional<int64_t> ProductionSystem::NextBoundary(int64_t from, int64_t limit) {
  std::optional<int64_t> boundary;
  const auto consider = [&](int64_t candidate) {
    if (candidate > from && candidate < limit && (!boundary || candidate < *boundary)) boundary = candidate;
  };

  if (energyGrid != &neutralEnergy) {
    // Only the fuels' rates are asked for, all of them at the same moment.
    QueryBatch batch(*energyGrid);
    const int64_t seconds = energyGrid->SecondsUntilFuelRunsOut([&](const Core::ResourceDefinition* resource) {
      const std::string_view resourceId = resource != nullptr ? std::string_view(resource->id) : std::string_view();
      return NetRateFor(resource) * timeline.GetMultiplier(Core::ModifierTarget::ResourceProduction, from, resourceId);
    });
    if (seconds >= 0) consider(Engine::SaturatingAdd(from, seconds));
  }
  // Only the first change after from can be the boundary.
  if (const std::optional<int64_t> change = timeline.NextChangeAfter(from)) consider(*change);
  if (externalNextBoundary) consider(externalNextBoundary(from));
  return boundary;
}

void ProductionSystem::ProduceSpan(int64_t from, int64_t to, ResourceTotals* granted, ResourceTotals* wasted) {
  if (reentrant) {
    // A handler produced again: one window, and only the seconds the run has not produced yet.
    ApplyWindow(std::max(from, producedUpTo), to, granted, wasted);
    producedUpTo = std::max(producedUpTo, to);
    return;
  }

  reentrant = true;
  producedUpTo = from;
  try {
    EvaluateNowOnExit evaluateNow(*energyGrid);
    const auto produceWindow = [&](int64_t windowEnd) {
      const int64_t windowStart = std::max(from, producedUpTo);
      // A handler may have moved the grid's evaluation time since the boundary search.
      energyGrid->EvaluateAsOf(windowStart);
      ApplyWindow(windowStart, windowEnd, granted, wasted);
      producedUpTo = std::max(producedUpTo, windowEnd);
    };

    externalBoundaryCompleted.Raise(from);
    while (from < to) {
      energyGrid->EvaluateAsOf(from);
      const std::optional<int64_t> boundary = NextBoundary(from, to);
      if (!boundary) break;
      economyBoundaryReached.Raise(*boundary);
      produceWindow(*boundary);
      externalBoundaryCompleted.Raise(*boundary);
      from = *boundary;
    }
    produceWindow(to);
  } catch (...) {
    reentrant = false;
    // What was stored stays stored; producing it again on the next call would double it.
    lastProductionTimestamp = std::max(lastProductionTimestamp, producedUpTo);
    throw;
  }
  reentrant = false;
  externalBoundaryCompleted.Raise(to);
}

void ProductionSystem::ApplyWindow(int64_t from, int64_t to, ResourceTotals* granted, ResourceTotals* wasted) {
  if (from >= to || sources.empty()) return;
  const ResourceTotals rates = NetRates();
  for (const Core::ResourceAmount& rate : rates) {
    const Core::ResourceDefinition* resource = rate.resource;
    const double seconds = timeline.EffectiveSeconds(from, to, Core::ModifierTarget::ResourceProduction, resource->id);
    if (!(seconds > 0.0)) continue;
    const double amount = rate.amount * seconds / static_cast<double>(SecondsPerHour);

    if (amount > 0.0) {
      // A full store takes nothing and wastes nothing: the colony simply stands full.
      if (inventory->IsFull(resource)) continue;
      const double overflow = inventory->Add(resource, amount);
      const double stored = amount - overflow;
      if (stored > 0.0) nominalProduction.Raise(resource->id, from, to, stored);
      if (granted != nullptr) granted->Add(resource, stored);
      if (wasted != nullptr) wasted->Add(resource, overflow);
    } else if (amount < 0.0) {
      // Only spendable stock is drained; what cannot be paid is simply not consumed.
      const double take = std::min(-amount, inventory->Available(resource) + buffer.Get(resource));
      if (take > 0.0) {
        const Core::ResourceAmount drain{resource, take};
        buffer.TrySpendCombined({&drain, 1}, true);
      }
    }
  }
}

ResourceTotals ProductionSystem::GetNetPerHour() const {
  const int64_t now = clock->Now();
  ResourceTotals result;
  for (const Core::ResourceAmount& rate : NetRates()) {
    result.Add(rate.resource, rate.amount * static_cast<double>(MultiplierAt(now, rate.resource)));
  }
  return result;
}

double ProductionSystem::NetPerHourFor(const Core::ResourceDefinition* resource) const {
  if (resource == nullptr) return 0.0;
  return NetRateFor(resource) * static_cast<double>(MultiplierAt(clock->Now(), resource));
}

float ProductionSystem::CurrentMultiplier() const { return MultiplierAt(clock->Now()); }

float ProductionSystem::MultiplierAt(int64_t timestamp, const Core::ResourceDefinition* resource) const {
  if (resource == nullptr) return modifierService.GetMultiplier(Core::ModifierTarget::ResourceProduction, timestamp);
  return modifierService.GetMultiplier(Core::ModifierTarget::ResourceProduction, timestamp, resource->id);
}

void ProductionSystem::AddModifier(const Core::ProductionModifier& modifier) { modifierService.Add(modifier); }

int32_t ProductionSystem::RemoveModifiers(const std::string& sourceId) {
  return modifierService.RemoveBySource(sourceId);
}

void ProductionSystem::PruneExpiredModifiers(int64_t timestamp) { modifierService.PruneExpired(timestamp); }

int64_t ProductionSystem::NextTransitionTimestamp(int64_t timestamp) {
  EvaluateNowOnExit evaluateNow(*energyGrid);
  energyGrid->EvaluateAsOf(timestamp);
  return NextBoundary(timestamp, EndOfTime).value_or(EndOfTime);
}

double ProductionSystem::BufferCapacity(const Core::ResourceDefinition* resource) const {
  double base = 0.0;
  for (const IProductionSource* source : sources) {
    const auto* bufferSource = dynamic_cast<const IProductionBufferSource*>(source);
    if (bufferSource == nullptr) continue;
    for (const Core::ResourceAmount& entry : bufferSource->GetBufferBaseProductionPerHour()) {
      if (entry.resource == resource && entry.amount > 0.0) base += entry.amount;
    }
  }
  const double value =
      static_cast<double>(modifierService.GetMultiplier(Core::ModifierTarget::ProductionBuffer, clock->Now()));
  const double bonus = std::clamp(Engine::RoundHalfToEven(value - 1.0, 6), 0.0, 1.0);
  return 2.0 * base * (1.0 + bonus);
}

}  // namespace QuarnHalvane::Economy
