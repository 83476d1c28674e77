#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/resource_amount.h"
#include "core/save/defense_repair_save_data.h"
#include "economy/energy/energy_distribution.h"
#include "economy/items/defense_repair_spending.h"
#include "economy/production/production_source.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
struct UnitDefinition;
struct UnitTierData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class BuildingManager;
class EnergyGrid;
class ResourceInventory;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Defence {

class ColonyDefenseService;

enum class DefenseRepairResult : int32_t {
  Success = 0,
  DefenseControlRequired = 1,
  AlreadyRepairing = 2,
  TargetNotBuilt = 3,
  NothingToRepair = 4,
  InvalidTarget = 5,
  NotEnoughResources = 6,
};

// One repair job at a time for the command centre, the barrier or a tower: paid up front, timed
// by the damage and the Defense Control level, and held back second for second while the grid
// does not cover its energy. The health fixed at the start is added at the end, whatever
// happened to the structure meanwhile.
class DefenseRepairService final : public Economy::ISettleParticipant, public Economy::IDefenseRepairSpending {
 public:
  static constexpr const char* DefenseControlBuildingId = "DefenseControl";
  static constexpr const char* EnergyJobId = "defence-repair";
  // The name it registers under with the energy grid.
  static constexpr const char* EnergySourceName = "defence repair";

  using EnergyHook = std::function<Economy::EnergyDistributionResult()>;

  // Throws Engine::ArgumentNullError naming "database", "buildings", "defense", "inventory" or
  // "clock". None is owned; all must outlive the service.
  DefenseRepairService(const Core::GameDatabase* database, const Economy::BuildingManager* buildings,
                       ColonyDefenseService* defense, Economy::ResourceInventory* inventory, Core::GameClock* clock);

  const std::optional<Core::DefenseRepairSaveData>& ActiveJob() const { return job; }
  bool IsRepairing() const { return job.has_value(); }
  bool EnergyStalled() const { return job && job->EnergyStalled; }
  int64_t RemainingSeconds(int64_t now) const;

  // The first "DefenseControl" in the building list; 0 without one.
  int32_t DefenseControlLevel() const;
  bool HasDefenseControl() const { return DefenseControlLevel() > 0; }
  double SpeedMultiplier() const;

  // `missing` and `tier` are 0 and 1 unless the repair can start.
  DefenseRepairResult Validate(Core::DefenseRepairTarget target, int32_t towerIndex, double& missing,
                               int32_t& tier) const;
  // Does not ask whether the colony can pay.
  DefenseRepairResult Quote(Core::DefenseRepairTarget target, int32_t towerIndex,
                            std::vector<Core::ResourceAmount>& cost, int64_t& seconds, double& repairAmount) const;
  // Pays all or nothing.
  DefenseRepairResult TryStart(Core::DefenseRepairTarget target, int32_t towerIndex);

  // The energy grid's view of the job.
  double CommittedEnergy() const;
  std::vector<Economy::EnergyConsumer> EnergyJobs() const;
  void AppendEnergyJobs(std::vector<Economy::EnergyConsumer>& jobs) const;
  // Energy counts as settled up to now from here on.
  void AttachEnergy(EnergyHook distribution);
  void AttachEnergy(Economy::EnergyGrid* grid);

  void Settle();
  // A job that ends on a tower outside 0..3 or on a structure not built completes, adds
  // nothing and logs a warning.
  void SettleUpTo(int64_t timestamp) override;

  // A copy of the job as saved; none while idle. The service keeps its own job throughout.
  std::optional<Core::DefenseRepairSaveData> Capture() const { return job; }
  // Takes a copy of an active record. One that did not know its energy takes the table's value
  // at the Defense Control level now, with a warning.
  void LoadFrom(const std::optional<Core::DefenseRepairSaveData>& record);
  void StartNew();

  // True while the server owns the colony economy: the job then stands completely still.
  void SetRemoteAuthority(std::function<bool()> hook) { remoteAuthority = std::move(hook); }

  // Helpers of the price.
  const Core::UnitDefinition* ReferenceUnit() const;
  const Core::UnitTierData* TierLine(int32_t tier) const;
  double TierHealth(int32_t tier) const;
  std::vector<Core::ResourceAmount> CostOf(double equivalentHulls, int32_t tier) const;
  static std::vector<Core::DefenseRepairCostEntry> Snapshot(const std::vector<Core::ResourceAmount>& cost);
  // "defence:{target}:{tower}:{started}", the key quests count a finished repair by.
  static std::string CompletionKey(const Core::DefenseRepairSaveData& job);

  // The colony action "defense-repair": the target and tower as the payload carries them.
  std::vector<Core::ResourceAmount> Quote(int32_t target, int32_t tower) const override;
  bool TryStart(int32_t target, int32_t tower) override;

  Engine::Event<>& Changed() { return changed; }
  Engine::Event<const std::string&, int64_t>& RepairCompleted() { return repairCompleted; }

 private:
  void SettleEnergyUpTo(int64_t timestamp);
  bool Covered() const;
  void Apply(const Core::DefenseRepairSaveData& finished);

  const Core::GameDatabase* database;
  const Economy::BuildingManager* buildings;
  ColonyDefenseService* defense;
  Economy::ResourceInventory* inventory;
  Core::GameClock* clock;
  std::optional<Core::DefenseRepairSaveData> job;
  EnergyHook distribution;
  Economy::EnergyGrid* grid = nullptr;
  int64_t energySettledAt = 0;
  std::function<bool()> remoteAuthority;
  Engine::Event<> changed;
  Engine::Event<const std::string&, int64_t> repairCompleted;
};

}  // namespace QuarnHalvane::Defence
