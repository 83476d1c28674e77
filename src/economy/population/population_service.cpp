/*
 * Advances a fractional population lazily from the last settled time. Tick and SettleUpTo each
 * work out a span, hand it to Grow and then move the timestamp past it. Grow applies the rate and
 * capacity valid at the moment of the call to the whole span, so time must be settled before
 * buildings or modifiers change. Both values come from cached building sums and cached
 * multipliers; events only mark these stale, and the next read rebuilds them.
 */
#include "economy/population/population_service.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/game_clock.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/modifier_service.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/argument_error.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Economy {

using Core::ModifierTarget;

PopulationService::PopulationService(Core::GameClock* clock, BuildingManager* buildings,
                                     const ResourceInventory* inventory, const Core::ResourceDefinition* growthResource,
                                     int64_t lastSettledTimestamp, ModifierService* modifierService)
    : clock(clock),
      buildings(buildings),
      inventory(inventory),
      growthResource(growthResource),
      modifierService(modifierService) {
  // These checks come before the clock is read and before anything is subscribed, so a throw
  // leaves no handler behind that points at a half-built object.
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (buildings == nullptr) throw Engine::ArgumentNullError("buildings");
  if (inventory == nullptr) throw Engine::ArgumentNullError("inventory");
  const int64_t now = clock->Now();
  if (lastSettledTimestamp > now && lastSettledTimestamp - now > Core::GameClock::MaxPlausibleJumpSeconds) {
    Engine::ReportRepair("[PopulationService] LastSettledTimestamp " + std::to_string(lastSettledTimestamp) +
                         " lies more than 30 days after now (" + std::to_string(now) +
                         "); growth is settled from now.");
    lastSettledTimestamp = now;
  }
  // The parameter hides the member of the same name, so the this-> is needed for the value to
  // reach the object.
  this->lastSettledTimestamp = lastSettledTimestamp < 1 ? now : lastSettledTimestamp;
  buildingsToken = buildings->BuildingChanged().Subscribe([this](BuildingInstance&) { sums.valid = false; });
  // A completion pass raises BuildingChanged only at its end, but settles up to each later
  // completion with the levels reached by then.
  boundaryToken = buildings->CompletionBoundaryReached().Subscribe([this](int64_t) { sums.valid = false; });
  if (modifierService != nullptr) modifiersToken = modifierService->Changed().Subscribe([this] { Invalidate(); });
}

// The handlers capture this, so they must be gone before the object is; the manager and the
// modifier service live on and may still raise their events.
PopulationService::~PopulationService() {
  buildings->BuildingChanged().Unsubscribe(buildingsToken);
  buildings->CompletionBoundaryReached().Unsubscribe(boundaryToken);
  if (modifierService != nullptr) modifierService->Changed().Unsubscribe(modifiersToken);
}

// Changed does not say which target it concerns, so both multipliers are dropped. The building
// sums stay, since multipliers are applied after them.
void PopulationService::Invalidate() {
  capacityValue.valid = false;
  growthValue.valid = false;
}

// The cached value holds for the half-open span from the read to the next window edge. With a
// window from 100 to 200, a read at 50 holds until 100, and a read at 100 holds until 200.
float PopulationService::ValueNow(ModifierTarget target, CachedValue& cache) const {
  if (modifierService == nullptr) return 1.0f;
  const int64_t now = clock->Now();
  // The lower bound matters when the clock is set back: only edges after the read are recorded, so
  // an earlier time has to be computed afresh.
  if (cache.valid && cache.from <= now && now < cache.until) return cache.value;
  cache.value = modifierService->GetMultiplier(target, now);
  // The value can change only where an entry's window opens or closes.
  int64_t until = std::numeric_limits<int64_t>::max();
  // Modifiers of other targets count too, which can end the cache early but never late. With no
  // edge ahead, the value holds until Changed drops it.
  for (const Core::ProductionModifier& modifier : modifierService->All()) {
    if (modifier.StartTimestamp() > now) until = std::min(until, modifier.StartTimestamp());
    if (modifier.EndTimestamp() > now) until = std::min(until, modifier.EndTimestamp());
  }
  cache.from = now;
  cache.until = until;
  cache.valid = true;
  return cache.value;
}

// Returns a reference to the cache itself, so a later rebuild changes what the caller sees.
const PopulationService::BuildingSums& PopulationService::Sums() const {
  // A building added or removed without the event is noticed by the count.
  if (sums.valid && sums.count == buildings->Count()) return sums;
  sums = BuildingSums{true, buildings->Count(), 0, 0};
  for (const BuildingInstance* building : buildings->GetAll()) {
    sums.capacity += building->PopulationCapacity();
    sums.growthPerHour += building->PopulationGrowthPerHour();
  }
  return sums;
}

int32_t PopulationService::Capacity() const {
  const float multiplier = ValueNow(ModifierTarget::PopulationCapacity, capacityValue);
  const float capacity = static_cast<float>(Sums().capacity) * multiplier;
  // Written as a negation so that NaN also gives 0.
  if (!(capacity > 0.0f)) return 0;
  // As a float the int32 maximum rounds up to 2147483648, so every value that passes this line
  // fits the cast below.
  if (capacity >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  // Positive, so truncation rounds down.
  return static_cast<int32_t>(capacity);
}

bool PopulationService::IsWaterStarved() const {
  return growthResource != nullptr && inventory->Get(growthResource) <= 0.0;
}

double PopulationService::GrowthPerHour() const { return GrowthPerHourWithin(Capacity()); }

// Takes the capacity as an argument so that Grow tests and limits against the same number.
double PopulationService::GrowthPerHourWithin(int32_t capacity) const {
  if (currentPopulation >= capacity || IsWaterStarved()) return 0.0;
  return Sums().growthPerHour * ValueNow(ModifierTarget::PopulationGrowth, growthValue);
}

void PopulationService::Grow(int64_t seconds) {
  // The tick runs every second: the capacity is asked once.
  const int32_t capacity = Capacity();
  const double perHour = GrowthPerHourWithin(capacity);
  // A population already above the capacity has a rate of 0 and leaves here, so growing never cuts
  // it; ClampToCapacity does that.
  if (!(perHour > 0.0)) return;
  const double before = currentPopulation;
  currentPopulation = std::min(currentPopulation + static_cast<double>(seconds) / SecondsPerHour * perHour,
                               static_cast<double>(capacity));
  if (currentPopulation != before) populationChanged.Raise();
}

void PopulationService::Tick() {
  const int64_t elapsed = clock->ElapsedSince(lastSettledTimestamp);
  if (elapsed <= 0) return;
  Grow(elapsed);
  // Moves on even when nobody was added, so time spent full or without water is not credited
  // later.
  lastSettledTimestamp += elapsed;
}

void PopulationService::SettleUpTo(int64_t timestamp) {
  // The hook is tested before the call because calling an empty std::function throws. The
  // timestamp stays put, so the next Tick grows over this span.
  if (remoteAuthority && remoteAuthority()) return;
  const int64_t elapsed = clock->ElapsedSince(lastSettledTimestamp);
  if (elapsed < 1) return;
  const int64_t end = std::min(lastSettledTimestamp + elapsed, timestamp);
  // A time at or before the last settled one changes nothing, which keeps the timestamp from going
  // back.
  if (end <= lastSettledTimestamp) return;
  Grow(end - lastSettledTimestamp);
  lastSettledTimestamp = end;
}

bool PopulationService::TryReceiveRescue(int32_t count) {
  // The fraction counts: with room for 100, 98 takes 2 more but 98.5 does not.
  if (count <= 0 || currentPopulation + count > Capacity()) return false;
  currentPopulation += count;
  populationChanged.Raise();
  return true;
}

void PopulationService::Restore(double population, int32_t workers, int32_t engineers, int32_t scientists,
                                int32_t military) {
  auto headCount = [](int32_t count, const char* role) {
    if (count >= 0) return count;
    Engine::ReportRepair(std::string("[PopulationService] ") + role + " head count " + std::to_string(count) +
                         " is negative; restored as 0.");
    return 0;
  };
  this->workers = headCount(workers, "Workers");
  this->engineers = headCount(engineers, "Engineers");
  this->scientists = headCount(scientists, "Scientists");
  this->military = headCount(military, "Military");
  // Must precede the std::min below, which would return a NaN population unchanged.
  if (!std::isfinite(population) || population < 0) {
    Engine::ReportRepair("[PopulationService] Population " + std::to_string(population) +
                         " is negative or not a number; restored as 0.");
    population = 0;
  }
  // The buildings must be in place before this call: without them the capacity is 0 and everyone
  // is cut.
  currentPopulation = std::min(population, static_cast<double>(Capacity()));
  populationChanged.Raise();
}

bool PopulationService::ClampToCapacity() {
  const double capacity = Capacity();
  if (!(currentPopulation > capacity)) return false;
  currentPopulation = capacity;
  return true;
}

void PopulationService::RefreshCapacity() {
  ClampToCapacity();
  populationChanged.Raise();
}

bool PopulationService::TryAssignRoles(int32_t workers, int32_t engineers, int32_t scientists, int32_t military) {
  if (workers < 0 || engineers < 0 || scientists < 0 || military < 0) return false;
  // Widening the first operand makes the whole sum 64-bit, so four large counts cannot overflow.
  // Against 20.5 people a sum of 20 fits and 21 does not.
  if (static_cast<double>(int64_t{workers} + engineers + scientists + military) > currentPopulation) return false;
  this->workers = workers;
  this->engineers = engineers;
  this->scientists = scientists;
  this->military = military;
  populationChanged.Raise();
  return true;
}

}  // namespace QuarnHalvane::Economy
