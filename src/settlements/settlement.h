#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/modifiers/modifier_target.h"
#include "core/save/settlement_save_data.h"
#include "core/world_geometry.h"
#include "settlements/settlement_build_result.h"
#include "settlements/settlement_energy.h"
#include "settlements/settlement_references.h"

namespace QuarnHalvane::Settlements {

using Core::ColonyBuildingKind;
using Core::ModifierTarget;
using Core::SettlementState;
using Core::WorldCoordinate;
using Core::WorldPoint;
using Core::WorldRegion;

// A small second colony on an Outpost: its building levels, its own store and one raise
// queue. Packed (carried by an ark) it has no site, produces nothing and its raise waits.
class Settlement {
 public:
  using BonusFunction = std::function<double(ModifierTarget)>;

  Settlement(std::string settlementId, int32_t siteObjectId, WorldCoordinate coordinate);
  // Stands nowhere, producing for the region of `position`. Throws Engine::ArgumentError
  // ("position") for a position outside the map's regions.
  Settlement(std::string settlementId, WorldPoint position);

  static Settlement FoundedByArk(int32_t siteObjectId, WorldCoordinate coordinate);
  // "col_" and 12 lower-case hexadecimal digits.
  static std::string NewId();

  const std::string& SettlementId() const { return settlementId; }
  int32_t SiteObjectId() const { return siteObjectId; }
  const WorldCoordinate& Coordinate() const { return coordinate; }
  SettlementState State() const { return state; }
  bool IsPacked() const { return state == SettlementState::Packed; }
  // The production position when there is one, else the square's.
  WorldRegion Region() const { return region; }

  // Levels: only kinds at level 1 or more are present.
  const std::map<ColonyBuildingKind, int32_t>& Levels() const { return levels; }
  int32_t LevelOf(ColonyBuildingKind kind) const {
    const auto index = static_cast<size_t>(kind);
    return index < levelByKind.size() ? levelByKind[index] : UndefinedLevelOf(kind);
  }
  int32_t HeadquartersLevel() const { return LevelOf(ColonyBuildingKind::Headquarters); }
  int32_t BuildingsStanding() const { return static_cast<int32_t>(levels.size()); }
  // A level below 1 removes the kind.
  void RestoreLevel(ColonyBuildingKind kind, int32_t level);
  int32_t CapFor(ColonyBuildingKind kind) const;

  // The store: only positive amounts are present.
  const std::map<std::string, double>& Stored() const { return stored; }
  double StoredOf(const std::optional<std::string>& resourceId) const;
  // Loading: an empty id is ignored; an amount of 0 or less removes the entry.
  void RestoreStored(const std::string& resourceId, double amount);
  // Takes `amount` out of the store, removing the entry once it is empty. False, and nothing is
  // taken, for an empty id, an amount that is negative or not a number, or more than is stored.
  bool SpendFromStore(const std::string& resourceId, double amount);

  int64_t ProducedUpTo() const { return producedUpTo; }
  void RestoreProducedUpTo(int64_t time) { producedUpTo = time; }
  bool AutoUpgradeEnabled() const { return autoUpgradeEnabled; }
  void SetAutoUpgradeEnabled(bool enabled) { autoUpgradeEnabled = enabled; }

  // Bonuses: without a function every factor is exactly 1.
  const BonusFunction& ResearchBonus() const { return researchBonus; }
  // The four bonuses a settle or a boundary reads, for whoever walks many settlements over one
  // bonus function to read once and hand to each; none without a function.
  struct Bonuses {
    double energySaving = 0;
    double production = 0;
    double network = 0;
    double storage = 0;

    bool operator==(const Bonuses&) const = default;
  };
  std::optional<Bonuses> ReadBonuses() const;
  void SetResearchBonus(BonusFunction bonus) { researchBonus = std::move(bonus); }
  double Bonus(ModifierTarget target) const;
  // Demand already lowered by the energy saving (at most 20 %).
  SettlementEnergy Energy() const;
  void SetEnergy(const SettlementEnergy& value) { energy = value; }
  double ResearchProductionMultiplier() const;

  // Production, against the main colony's reference figures.
  double CapacityFor(const SettlementReferences& references, ColonyBuildingKind kind) const;
  double PotentialPerHour(const SettlementReferences& references, ColonyBuildingKind kind) const;
  // 0 once the kind's store is full.
  double ActualPerHour(const SettlementReferences& references, ColonyBuildingKind kind) const;
  void SettleProductionUpTo(const SettlementReferences& references, int64_t timestamp);
  // The same with the bonuses already read from this settlement's function.
  void SettleProductionUpTo(const SettlementReferences& references, int64_t timestamp,
                            const std::optional<Bonuses>& bonuses);
  // When the first store fills; the largest time when none will.
  int64_t NextStorageBoundaryAfter(const SettlementReferences& references, int64_t after) const;
  int64_t NextStorageBoundaryAfter(const SettlementReferences& references, int64_t after,
                                   const std::optional<Bonuses>& bonuses) const;

  // The raise queue.
  const std::optional<ColonyBuildingKind>& QueuedKind() const { return queuedKind; }
  bool IsBusy() const { return queuedKind.has_value(); }
  int64_t QueueCompletesAt() const { return queueCompletesAt; }
  const std::optional<int64_t>& PausedQueueSeconds() const { return pausedQueueSeconds; }
  const std::optional<std::string>& QueueJobId() const { return queueJobId; }
  const std::optional<std::string>& PendingHelpJobId() const { return pendingHelpJobId; }
  SettlementBuildResult CanRaise(ColonyBuildingKind kind) const;
  // Checks and costs are the caller's. A raise restored from a save keeps the job id it was saved
  // with; a new raise, or one saved without an id, draws a fresh one.
  void BeginRaise(ColonyBuildingKind kind, int64_t completionTime,
                  const std::optional<std::string>& savedJobId = std::nullopt);
  // True when the raise completed.
  bool SettleQueueUpTo(int64_t timestamp);
  bool TrySpeedUp(const std::string& jobId, int64_t now, int64_t seconds);
  // Records that the alliance's help was asked with the running raise. False, and nothing
  // changes, unless `jobId` is that raise's.
  bool AskForHelp(const std::string& jobId);

  // The site.
  void RebindSite(int32_t objectId) { siteObjectId = objectId; }
  // Production must already be settled to the timestamp.
  void Pack(std::optional<int64_t> timestamp = std::nullopt);
  void Deploy(int32_t objectId, WorldCoordinate square, std::optional<int64_t> timestamp = std::nullopt);
  // Loading: the job state as saved, kept only where a raise is queued.
  void RestoreJobState(const std::optional<std::string>& jobId, const std::optional<std::string>& pendingHelpJobId,
                       std::optional<int64_t> pausedSeconds);

  // "col_0123456789ab Established (12, 40) hq1 (5/11)".
  std::string ToString() const;

 private:
  // What a store's capacity needs besides its kind: read once, it serves the four.
  struct StorageInputs {
    int32_t headquarters = 0;
    int32_t warehouse = 0;
    // 1 + the storage bonus; none without a bonus function, so that the factor is exactly 1.
    std::optional<double> factor;
    // SettlementRules::StorageShare of the two levels.
    double share = 0;

    bool operator==(const StorageInputs&) const = default;
  };
  // All a storage boundary reads besides the levels and the store, which `revision` stands for.
  struct BoundaryInputs {
    const SettlementReferences* references = nullptr;
    int64_t after = 0;
    uint64_t revision = 0;
    double ratio = 0;
    double multiplier = 0;
    WorldRegion region = WorldRegion::Invalid;
    StorageInputs storage;

    bool operator==(const BoundaryInputs&) const = default;
  };
  struct BoundaryMemo {
    BoundaryInputs inputs;
    int64_t next = 0;
  };
  StorageInputs ReadStorageInputs(const std::optional<Bonuses>& bonuses) const;
  double WorkingRatio(const std::optional<Bonuses>& bonuses) const;
  static double ProductionMultiplier(const std::optional<Bonuses>& bonuses);
  static double CapacityFrom(const SettlementReferences& references, ColonyBuildingKind kind,
                             const StorageInputs& inputs);
  // The same two figures over a reference already in hand, for the walks over all four kinds.
  static double CapacityFrom(const SettlementReferences::Reference& figure, const StorageInputs& inputs);
  static double RateFrom(const SettlementReferences::Reference& figure, int32_t level, WorldRegion region);
  double StoredAt(const std::string& resourceId) const;
  // The store's amount of the index-th resource building's resource, null while it holds none:
  // the walks over the four kinds read it without looking the resource's name up.
  double* StoreSlot(const SettlementReferences& references, size_t index) const {
    if (storeSlots.owner != this || storeSlots.references != &references || storeSlots.layout != storeLayout)
      FindStoreSlots(references);
    return storeSlots.amounts[index];
  }
  void FindStoreSlots(const SettlementReferences& references) const;
  int32_t UndefinedLevelOf(ColonyBuildingKind kind) const;
  void RefreshRegion();
  void ClearQueue();
  // Keeps the levels and their copy by kind together.
  void SetLevel(ColonyBuildingKind kind, int32_t level);
  // An amount of 0 or less removes the entry.
  void SetStored(const std::string& resourceId, double amount);

  std::string settlementId;
  int32_t siteObjectId = -1;
  WorldCoordinate coordinate;
  SettlementState state = SettlementState::Established;
  std::map<ColonyBuildingKind, int32_t> levels;
  // The same levels by kind, 0 where none stands: every settle and boundary reads six of them.
  std::array<int32_t, static_cast<size_t>(ColonyBuildingKind::SentinelTower) + 1> levelByKind{};
  std::map<std::string, double> stored;
  SettlementEnergy energy;
  std::optional<WorldPoint> productionPosition;
  // Region() of the position and square, kept whenever either changes.
  WorldRegion region = WorldRegion::Invalid;
  BonusFunction researchBonus;
  int64_t producedUpTo = 0;
  std::optional<ColonyBuildingKind> queuedKind;
  int64_t queueCompletesAt = 0;
  std::optional<int64_t> pausedQueueSeconds;
  bool autoUpgradeEnabled = false;
  std::optional<std::string> queueJobId;
  std::optional<std::string> pendingHelpJobId;
  // Moves whenever the levels, the store or the state change.
  uint64_t revision = 0;
  mutable std::optional<BoundaryMemo> boundaryMemo;
  // Moves whenever an entry enters or leaves the store, so that the slots are found again; a
  // copy's slots name another settlement and are found again too.
  uint64_t storeLayout = 0;
  struct StoreSlots {
    const Settlement* owner = nullptr;
    const SettlementReferences* references = nullptr;
    uint64_t layout = 0;
    std::array<double*, 4> amounts{};
  };
  mutable StoreSlots storeSlots;
};

}  // namespace QuarnHalvane::Settlements
