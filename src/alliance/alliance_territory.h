#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "alliance/territory_siege.h"
#include "core/save/alliance_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/world_geometry.h"

namespace QuarnHalvane::Alliance {

// The answer of the placement checks.
enum class TerritoryPlacementResult : int32_t {
  Success = 0,
  // The sector, or part of a headquarters' block, is not on the map.
  OutOfBounds = 1,
  // A headquarters exists already, or the towers have reached the tower limit.
  LimitReached = 2,
  NotAdjacent = 3,
  OverlapsRival = 4,
  AlreadyHeld = 5,
  NoHeadquarters = 6,
};

// One alliance's territory on the local map: a headquarters on a block of 2 × 2 sectors and
// towers of one sector each. Callers own the clock, the charging and the save; this model
// only holds where structures may stand, what the alliance controls and how work advances.
class AllianceTerritory {
 public:
  // Bit i holds the sector of index i: the map has exactly 64 sectors.
  using SectorSet = uint64_t;

  static constexpr int32_t HeadquartersSectorSpan = 2;
  static constexpr int32_t StartingTowerLimit = 2;
  static constexpr int32_t MaxTowerLimit = 10;

  // One headquarters or one tower.
  class Structure {
   public:
    Structure(Core::WorldSector anchor, bool isHeadquarters, int64_t placedAt, Core::TerritoryStructureState state);

    // The points are held to 0..PointsRequired and the tonnage to a finite value of at least
    // 0, so a damaged save cannot stall or poison the work. The siege and CompletedAt are not
    // saved.
    static Structure Restore(Core::WorldSector anchor, bool isHeadquarters, int64_t placedAt, int64_t lastWorkedAt,
                             double pointsAccrued, double supportTonnage, Core::TerritoryStructureState state,
                             std::span<const Core::FleetUnitEntry> supportUnits);

    // A headquarters' anchor is the sector of its block with the lowest column and row.
    Core::WorldSector Anchor() const { return anchor; }
    bool IsHeadquarters() const { return isHeadquarters; }
    double PointsRequired() const { return pointsRequired; }
    const std::vector<Core::FleetUnitEntry>& SupportUnits() const { return supportUnits; }
    int64_t PlacedAt() const { return placedAt; }

    Core::TerritoryStructureState State() const { return state; }
    void SetState(Core::TerritoryStructureState value) { state = value; }
    double PointsAccrued() const { return pointsAccrued; }
    void SetPointsAccrued(double value) { pointsAccrued = value; }
    double SupportTonnage() const { return supportTonnage; }
    void SetSupportTonnage(double value) { supportTonnage = value; }
    int64_t LastWorkedAt() const { return lastWorkedAt; }
    void SetLastWorkedAt(int64_t value) { lastWorkedAt = value; }
    // 0 until construction completes, and for structures created or restored active.
    int64_t CompletedAt() const { return completedAt; }
    void SetCompletedAt(int64_t value) { completedAt = value; }
    // Kept after the siege is over, until a new one starts or EndSiege clears it.
    const std::optional<TerritorySiege>& Siege() const { return siege; }
    std::optional<TerritorySiege>& Siege() { return siege; }

    bool IsComplete() const { return state == Core::TerritoryStructureState::Active; }
    bool IsUnderSiege() const { return siege.has_value() && !siege->IsOver(); }
    double DemolishPointsRequired() const;
    double SupportCap() const;
    // Not clamped; 1 when nothing is required.
    double Progress01() const;
    // Where rubble falls and attackers march: a headquarters' shared block corner, a tower's
    // middle square (62, not 62.5). Invalid off the map.
    Core::WorldCoordinate RubbleCoordinate() const;

    // True when this span completed the structure. Construction stands still during a
    // running siege.
    bool Advance(int64_t fromTimestamp, int64_t toTimestamp);
    bool HasExpired(int64_t now) const;
    // The largest 64-bit value for never; ignores sieges.
    int64_t ExpiresAt() const;
    // -1 when active or unsupported; saturates rather than overflow for a tiny tonnage.
    int64_t SecondsToFinish() const;

    // Refused as a whole, with nothing changed, for no units, a tonnage that is not a
    // positive finite number, or one that would pass the cap.
    bool AddSupport(std::span<const Core::FleetUnitEntry> units, double tonnage);
    std::vector<Core::FleetUnitEntry> ClearSupport();
    // No cap check: the survivors of a fight replace the support whatever they weigh.
    void SetSupport(std::span<const Core::FleetUnitEntry> units, double tonnage);
    // Starts a new siege unless one is running, which the tonnage reinforces instead.
    TerritorySiege& BeginSiege(double attackerTonnage, int64_t now);
    void EndSiege() { siege.reset(); }
    // Leaves CompletedAt as it is.
    void ForceComplete();

   private:
    Core::WorldSector anchor;
    bool isHeadquarters = false;
    Core::TerritoryStructureState state = Core::TerritoryStructureState::UnderConstruction;
    double pointsRequired = 0;
    double pointsAccrued = 0;
    std::vector<Core::FleetUnitEntry> supportUnits;
    double supportTonnage = 0;
    int64_t placedAt = 0;
    int64_t lastWorkedAt = 0;
    int64_t completedAt = 0;
    std::optional<TerritorySiege> siege;
  };

  explicit AllianceTerritory(std::string allianceId);

  const std::string& AllianceId() const { return allianceId; }
  int32_t TowerLimit() const { return towerLimit; }
  // Clamped to StartingTowerLimit..MaxTowerLimit.
  void SetTowerLimit(int32_t limit);
  Structure* Headquarters() { return headquarters.get(); }
  const Structure* Headquarters() const { return headquarters.get(); }
  // In the order of placing or restoring.
  const std::vector<std::unique_ptr<Structure>>& Towers() const { return towers; }

  // Every structure's sectors, in any state.
  SectorSet ReservedSectors() const;
  // The active headquarters' block and the active towers chained to it edge to edge; empty
  // without an active headquarters.
  SectorSet ActiveSectors() const;
  // Invalid when nothing is active.
  Core::WorldRegion DeepestActiveRegion() const;
  bool Controls(Core::WorldCoordinate coordinate) const;

  // Rivals may hold null entries and this territory itself; both are skipped.
  TerritoryPlacementResult CanPlaceHeadquarters(Core::WorldSector anchor,
                                                std::span<const AllianceTerritory* const> rivals) const;
  TerritoryPlacementResult CanPlaceTower(Core::WorldSector sector,
                                         std::span<const AllianceTerritory* const> rivals) const;
  static bool BlockFits(Core::WorldSector anchor, int32_t span);

  // No checks: callers place only after the matching check answered Success.
  Structure& PlaceHeadquarters(Core::WorldSector anchor, int64_t placedAt, Core::TerritoryStructureState state);
  Structure& PlaceTower(Core::WorldSector sector, int64_t placedAt, Core::TerritoryStructureState state);
  // A headquarters is found by its anchor only, not by the rest of its block.
  Structure* StructureAt(Core::WorldSector sector);

  // Advances construction and sieges, then removes what fell and what lapsed at the end of
  // the span, in the order: fallen headquarters, fallen towers (last first), lapsed
  // headquarters, lapsed towers (last first). Lapses are judged even for an empty span.
  std::vector<Structure> Advance(int64_t fromTimestamp, int64_t toTimestamp);
  bool RemoveTower(Core::WorldSector sector);
  void RemoveHeadquarters() { headquarters.reset(); }
  void RestoreStructure(std::optional<Structure> structure);

 private:
  static SectorSet BlockOf(Core::WorldSector anchor, int32_t span);
  static bool TouchesEdge(SectorSet held, Core::WorldSector sector);
  bool OverlapsAnyRival(SectorSet wanted, std::span<const AllianceTerritory* const> rivals) const;

  std::string allianceId;
  int32_t towerLimit = StartingTowerLimit;
  std::unique_ptr<Structure> headquarters;
  std::vector<std::unique_ptr<Structure>> towers;
};

}  // namespace QuarnHalvane::Alliance
