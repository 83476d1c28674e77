#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/resource_amount.h"
#include "core/save/fleet_save_data.h"
#include "core/save/unit_production_save_data.h"
#include "economy/energy/energy_distribution.h"
#include "economy/production/energy_cut_order.h"
#include "economy/production/production_source.h"
#include "economy/units/production_lane.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
struct UnitDefinition;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class BuildingManager;
class EnergyAutomation;
class EnergyGrid;
class ModifierService;
class ResourceInventory;

enum class UnitProductionResult : int32_t {
  Success = 0,
  UnknownUnit = 1,
  InvalidTier = 2,
  TierLocked = 3,
  ProducerMissing = 4,
  ProducerNotReady = 5,
  NoCanonicalCost = 6,
  InvalidQuantity = 7,
  ExceedsCapacity = 8,
  LaneBusy = 9,
  LaneAwaitingCollection = 10,
  CannotAfford = 11,
  NotEnoughDamaged = 12,
  NotAvailableInCurrentPhase = 13,
  ProducerLevelTooLow = 14,
  NothingToCollect = 15,
  T10ResearchRequired = 16,
};

// Trains and repairs the colony's units in ten lanes (production and repair for each of five
// groups) and keeps the colony's unit stock, the Inventory of the fleet record it shares with the
// fleets. Jobs are paid up front, powered by the energy grid and collected by the player; lanes
// that the server owns draw energy but never advance here. Main thread only; nothing throws after
// construction.
class UnitProductionService final : public ISettleParticipant {
 public:
  static constexpr int32_t LaneCount = 10;
  static constexpr int32_t MaxSettleSteps = 256;
  // The name the service's commitments and jobs are registered under with the energy grid; each
  // lane's job goes by its lane id.
  static constexpr const char* EnergySourceName = "UnitProduction";

  using T10StageHook = std::function<int32_t()>;
  using EnergyHook = std::function<EnergyDistributionResult()>;
  using VipLevelHook = std::function<int32_t()>;

  // Throws Engine::ArgumentNullError naming the first null one of "clock", "database",
  // "inventory" and "buildings". Modifiers and the hook may be absent. None is owned.
  UnitProductionService(const Core::GameClock* clock, const Core::GameDatabase* database, ResourceInventory* inventory,
                        const BuildingManager* buildings, const ModifierService* modifiers = nullptr,
                        T10StageHook t10Stage = {});
  UnitProductionService(const UnitProductionService&) = delete;
  UnitProductionService& operator=(const UnitProductionService&) = delete;

  // Lanes.
  std::span<const ProductionLane> Lanes() const { return lanes; }
  const ProductionLane* FindLane(std::string_view laneId) const;
  // None for an unknown unit or one without producer or group.
  const ProductionLane* LaneFor(std::string_view unitId, Core::ProductionLaneKind kind) const;
  const ProductionLane* LaneFor(const Core::UnitDefinition& unit, Core::ProductionLaneKind kind) const;
  static std::optional<std::string> LaneId(const Core::UnitDefinition& unit, Core::ProductionLaneKind kind);

  // Batch sizes, costs and durations.
  int32_t ProductionCapacity(std::string_view unitId) const;
  int32_t RepairCapacity(std::string_view unitId) const;
  std::vector<Core::ResourceAmount> ProductionCost(std::string_view unitId, int32_t tier, int32_t quantity) const;
  std::vector<Core::ResourceAmount> RepairCost(std::string_view unitId, int32_t tier, int32_t quantity) const;
  double NominalSeconds208(std::string_view unitId, int32_t quantity, int32_t tier, bool repair) const;
  int64_t ProductionSeconds(std::string_view unitId, int32_t quantity, int32_t tier = 0) const;
  int64_t RepairSeconds(std::string_view unitId, int32_t quantity, int32_t tier = 0) const;

  // Starting.
  UnitProductionResult CanStartProduction(std::string_view unitId, int32_t tier, int32_t quantity) const;
  UnitProductionResult TryStartProduction(std::string_view unitId, int32_t tier, int32_t quantity);
  UnitProductionResult CanStartRepair(std::string_view unitId, int32_t tier, int32_t quantity) const;
  UnitProductionResult TryStartRepair(std::string_view unitId, int32_t tier, int32_t quantity);

  // Player actions.
  UnitProductionResult TryCollect(const ProductionLane* lane);
  UnitProductionResult TryCollect(std::string_view laneId);
  bool TrySetPaused(const ProductionLane* lane, bool paused);
  bool TrySpeedUp(std::string_view laneId, std::string_view jobId, int64_t seconds);

  // Settling: lanes advance to the time, stalled while the grid does not cover them.
  void SettleUpTo(int64_t timestamp) override;
  void Settle();
  int64_t EnergySettledAt() const { return energySettledAt; }

  // Energy.
  void AttachEnergy(EnergyHook hook);
  // The grid itself: each settle step asks it as one batch of queries, which it answers from
  // the distribution it keeps while its sources and jobs stand. Not owned; must outlive the
  // service, and the settle runs outside any batch of its. Replaces a hook, as a hook replaces it.
  void AttachEnergy(EnergyGrid* grid);
  void AttachAutomation(EnergyAutomation* manager) { automation = manager; }
  // The lanes that request energy, in lane order.
  void AppendEnergyJobs(std::vector<EnergyConsumer>& jobs) const;
  std::vector<EnergyConsumer> EnergyJobs() const;
  double CommittedEnergy() const;
  EnergyCutOrder CutOrderFor(const ProductionLane& lane) const;

  // Server documents.
  bool AcceptServerOrder(const Core::ProductionLaneSaveData* order);
  // Additive: the caller delivers only what changed since its checkpoint.
  void ApplyServerMilitary(std::span<const Core::ProductionLaneSaveData> orders,
                           std::span<const Core::UnitInventoryEntry> credits);

  // Saving and loading. The fleet record becomes the live stock (one of the service's own when
  // null) and must outlive the service.
  Core::UnitProductionSaveData ToSnapshot() const;
  void LoadFrom(Core::FleetSaveData* fleet, const Core::UnitProductionSaveData* saved,
                std::optional<int64_t> settleTime = std::nullopt);
  Core::FleetSaveData& Fleet() { return *fleet; }
  const Core::FleetSaveData& Fleet() const { return *fleet; }

  // The stock. Counts stay in the 32-bit range: additions clamp there with a warning.
  int32_t ReadyOf(std::string_view unitId, int32_t tier) const;
  int32_t DamagedOf(std::string_view unitId, int32_t tier) const;
  int64_t OwnedOf(std::string_view unitId, int32_t tier) const;
  void AddReady(std::string_view unitId, int32_t tier, int32_t count);
  void AddDamaged(std::string_view unitId, int32_t tier, int32_t count);
  bool TakeReady(std::string_view unitId, int32_t tier, int32_t count);
  int32_t DamageReady(std::string_view unitId, int32_t tier, int32_t count);

  int32_t CompletedT10Stage() const;

  // Settings and hooks.
  bool ServerAuthority() const { return serverAuthority; }
  void SetServerAuthority(bool value) { serverAuthority = value; }
  bool UseProductionCurve208() const { return useProductionCurve208; }
  void SetVipLevel(VipLevelHook hook) { vipLevel = std::move(hook); }

  Engine::Event<>& Changed() { return changed; }
  Engine::Event<const ProductionLane&, int64_t>& JobCompleted() { return jobCompleted; }

 private:
  struct Producer {
    bool anyBuilding = false;
    int32_t level = 0;
  };

  ProductionLane* MutableLane(std::string_view laneId);
  ProductionLane* MutableLane(const ProductionLane* lane);
  Producer ProducerOf(std::string_view producerId) const;
  UnitProductionResult Validate(const Core::UnitDefinition* unit, int32_t tier) const;
  int32_t VipLevelNow() const;
  void PriceEnergy(ProductionLane& lane, const Core::UnitDefinition& unit, int32_t batch);
  bool TakesPart(const ProductionLane& lane) const;
  bool SettleEnergyUpTo(int64_t timestamp);
  Core::UnitInventoryEntry* Entry(std::string_view unitId, int32_t tier);
  Core::UnitInventoryEntry& EntryOrNew(std::string_view unitId, int32_t tier);
  // Adds to a count and clamps at the 32-bit ceiling with a warning.
  static void AddClamped(int32_t& count, int32_t add, std::string_view unitId, const char* what);
  int32_t NormalisedTier(int32_t tier, std::string_view laneId) const;
  // Restores a saved or server row onto the lane, with its tier held to 1..10 and its energy
  // priced again when the row recorded none.
  // A record's fields, the commitment floored at 0.
  void RestoreRow(ProductionLane& lane, const Core::ProductionLaneSaveData& row);
  // RestoreRow, then a saved row that recorded no commitment is priced again.
  void LoadRow(ProductionLane& lane, const Core::ProductionLaneSaveData& row);

  const Core::GameClock* clock;
  const Core::GameDatabase* database;
  ResourceInventory* inventory;
  const BuildingManager* buildings;
  const ModifierService* modifiers;
  T10StageHook t10Stage;
  std::vector<ProductionLane> lanes;
  std::unique_ptr<Core::FleetSaveData> ownFleet;
  Core::FleetSaveData* fleet;
  EnergyHook energy;
  EnergyGrid* grid = nullptr;
  EnergyAutomation* automation = nullptr;
  int64_t energySettledAt = 0;
  bool serverAuthority = false;
  VipLevelHook vipLevel;
  bool useProductionCurve208 = true;
  Engine::Event<> changed;
  Engine::Event<const ProductionLane&, int64_t> jobCompleted;
};

}  // namespace QuarnHalvane::Economy
