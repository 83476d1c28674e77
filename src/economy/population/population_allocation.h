#pragma once

#include <cstdint>
#include <functional>

#include "core/save/population_save_data.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameClock;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class BuildingManager;
class IBuildingProduction;
class IRunningResearch;

enum class PopulationApplyResult : int32_t {
  Success = 0,
  Locked = 1,
  InvalidShares = 2,
  CoolingDown = 3,
  UnsupportedRole = 4,
  Unchanged = 5,
};

// The split of the population into role shares, open from Command Centre level 10. The
// confirmed split publishes permanent additive bonuses (production, construction speed,
// research speed, colony defence) from a pool that grows with the Command Centre level; it can
// be changed again 30 minutes after a confirmation. When the bonuses change the speeds, the
// running constructions and research are stretched or shrunk to the new speed. Main thread only.
class PopulationAllocation {
 public:
  static constexpr int64_t CooldownSeconds = 1800;
  static constexpr const char* Source = "population:allocation";
  static constexpr int32_t UnlockLevel = 10;

  // A new split; the published level is the Command Centre's now. Listens to the building
  // manager's completion boundaries, so the pool follows the Command Centre at the second its
  // upgrade completes. Research may be null (nothing of it is rescaled), and so may settle.
  // Throws Engine::ArgumentNullError naming "clock", "buildings" or "production". None is
  // owned; all must outlive the allocation.
  PopulationAllocation(Core::GameClock* clock, BuildingManager* buildings, IBuildingProduction* production,
                       IRunningResearch* research, std::function<void()> settle);
  ~PopulationAllocation();
  PopulationAllocation(const PopulationAllocation&) = delete;
  PopulationAllocation& operator=(const PopulationAllocation&) = delete;

  Core::PopulationShares Active() const { return state.Active; }
  Core::PopulationShares Draft() const { return state.Draft; }
  bool Confirmed() const { return state.Confirmed; }
  int64_t ReadyAt() const { return state.ReadyAt; }
  int32_t PublishedLevel() const { return publishedLevel; }
  bool IsUnlocked() const;
  double Pool() const;
  static double PoolAt(int32_t commandCentreLevel);

  // False, changing nothing, when a share lies outside 0..100; the total is not checked here.
  bool SetDraft(const Core::PopulationShares* shares);
  bool SetDraft(const Core::PopulationShares& shares) { return SetDraft(&shares); }
  // Back to the split in force, or 100 % Workers before the first confirmation.
  void RevertDraft();
  PopulationApplyResult CanConfirm() const;
  // Settles the colony first, then makes the draft the split in force.
  PopulationApplyResult Confirm();

  // Adopts a saved split (null: a new one) and publishes without Changed. A split in force that
  // is invalid or gives Nurses a share is no longer confirmed, and a ReadyAt more than the
  // clock's 30-day ceiling after now is now; each repair with a warning.
  void Load(const Core::PopulationAllocationSave* saved);
  Core::PopulationAllocationSave Capture() const { return state; }
  // Republishes and rescales when the Command Centre level changed since the last publication.
  void RefreshAtBoundary(int64_t timestamp);

  Engine::Event<>& Changed() { return changed; }

 private:
  struct Speeds {
    double construction = 1;
    float research = 1;
  };
  Speeds SpeedsAt(int64_t timestamp) const;
  void Publish();
  void Rescale(int64_t timestamp, const Speeds& before);

  Core::GameClock* clock;
  BuildingManager* buildings;
  IBuildingProduction* production;
  IRunningResearch* research;
  std::function<void()> settle;
  Core::PopulationAllocationSave state;
  int32_t publishedLevel = 0;
  Engine::Event<> changed;
  uint64_t boundaryToken = 0;
};

}  // namespace QuarnHalvane::Economy
