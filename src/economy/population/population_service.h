#pragma once

#include <cstdint>
#include <functional>

#include "core/modifiers/modifier_target.h"
#include "economy/production/production_source.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameClock;
struct ResourceDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class BuildingManager;
class ModifierService;
class ResourceInventory;

// The colony's people: a fractional number that grows towards the capacity the buildings give,
// as long as some of the growth resource (water) is left, and the head counts by role kept for
// the save. It advances lazily like the other services; population keeps growing while the
// server owns the colony economy (Tick), only the economy's boundaries stand still then
// (SettleUpTo). Main thread only.
class PopulationService final : public ISettleParticipant {
 public:
  static constexpr double SecondsPerHour = 3600;

  // A last settled timestamp below 1 means now, and so does one more than the clock's 30-day
  // ceiling after now (a damaged row that would freeze growth), with a warning. Without a
  // growth resource growth never waits for water; without modifiers the multipliers are 1.
  // Throws Engine::ArgumentNullError naming "clock", "buildings" or "inventory". None is owned;
  // all must outlive the service.
  PopulationService(Core::GameClock* clock, BuildingManager* buildings, const ResourceInventory* inventory,
                    const Core::ResourceDefinition* growthResource, int64_t lastSettledTimestamp,
                    ModifierService* modifierService);
  ~PopulationService() override;
  PopulationService(const PopulationService&) = delete;
  PopulationService& operator=(const PopulationService&) = delete;

  double CurrentPopulation() const { return currentPopulation; }
  int64_t LastSettledTimestamp() const { return lastSettledTimestamp; }
  // The buildings' capacity times the PopulationCapacity value now, rounded down.
  int32_t Capacity() const;
  bool IsAtCapacity() const { return currentPopulation >= Capacity(); }
  bool IsWaterStarved() const;
  // 0 at capacity or without water; otherwise the buildings' growth times PopulationGrowth.
  double GrowthPerHour() const;

  // Grows up to now; does not consult RemoteAuthority.
  void Tick();
  // Grows up to min(timestamp, now); nothing while the server owns the colony economy.
  void SettleUpTo(int64_t timestamp) override;
  // Rescued people, all or none: refused for a count of 0 or less or one that does not fit.
  bool TryReceiveRescue(int32_t count);
  // The state of a save or of the server's copy. A population that is negative or not a
  // number reads as 0, and a negative head count as 0, each with a warning; the population is
  // cut to the capacity. Raises PopulationChanged.
  void Restore(double population, int32_t workers, int32_t engineers, int32_t scientists, int32_t military);
  // Cuts the population to a lowered capacity; raises PopulationChanged either way, since the
  // capacity it reports may have changed.
  void RefreshCapacity();
  // The same cut without an event; whether it cut.
  bool ClampToCapacity();
  // Sets the head counts when none is negative and their sum fits the population.
  bool TryAssignRoles(int32_t workers, int32_t engineers, int32_t scientists, int32_t military);

  int32_t Workers() const { return workers; }
  int32_t Engineers() const { return engineers; }
  int32_t Scientists() const { return scientists; }
  int32_t Military() const { return military; }
  int64_t AssignedTotal() const { return int64_t{workers} + engineers + scientists + military; }

  // True while the server owns the colony economy; empty answers false.
  void SetRemoteAuthority(std::function<bool()> hook) { remoteAuthority = std::move(hook); }

  Engine::Event<>& PopulationChanged() { return populationChanged; }

 private:
  // A modifier value that holds until the modifiers change or one of their windows opens or
  // closes: the tick reads it every second and must not walk the list each time.
  struct CachedValue {
    bool valid = false;
    int64_t from = 0;
    int64_t until = 0;
    float value = 1.0f;
  };
  // The buildings' sums, kept until a building changes.
  struct BuildingSums {
    bool valid = false;
    int32_t count = 0;
    int64_t capacity = 0;
    double growthPerHour = 0;
  };

  void Grow(int64_t seconds);
  double GrowthPerHourWithin(int32_t capacity) const;
  float ValueNow(Core::ModifierTarget target, CachedValue& cache) const;
  const BuildingSums& Sums() const;
  void Invalidate();

  Core::GameClock* clock;
  BuildingManager* buildings;
  const ResourceInventory* inventory;
  const Core::ResourceDefinition* growthResource;
  ModifierService* modifierService;
  double currentPopulation = 0;
  int64_t lastSettledTimestamp = 0;
  int32_t workers = 0;
  int32_t engineers = 0;
  int32_t scientists = 0;
  int32_t military = 0;
  std::function<bool()> remoteAuthority;
  Engine::Event<> populationChanged;
  mutable CachedValue capacityValue;
  mutable CachedValue growthValue;
  mutable BuildingSums sums;
  uint64_t buildingsToken = 0;
  uint64_t boundaryToken = 0;
  uint64_t modifiersToken = 0;
};

}  // namespace QuarnHalvane::Economy
