/*
 * Keeps one alliance's headquarters and towers on the sector map: it decides where they may stand,
 * builds them up, removes them after a siege or neglect, and works out which sectors are held.
 * Sectors are handled as sets with one bit each, so overlap between alliances is a bitwise and.
 * Nothing here reads a clock: callers pass spans and moments, and have to advance a structure up
 * to now before changing its support, because a span is credited wholly at the tonnage present.
 * The placement checks change nothing, and the placing methods do not repeat them.
 */
#include "alliance/alliance_territory.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "alliance/territory_construction.h"

namespace QuarnHalvane::Alliance {
namespace {

using Core::TerritoryStructureState;
using Core::WorldSector;

constexpr int64_t Never = std::numeric_limits<int64_t>::max();

double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// Saved times may sit near the 64-bit limits, where plain sums and differences overflow.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both values have the same sign, so the sign of b alone tells which
  // limit was passed.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatedSeconds(double seconds) {
  constexpr double limit = 9'223'372'036'854'775'808.0;  // 2^63
  // Written as a negated comparison so that NaN also ends here. Converting 2^63 or more to int64_t
  // is undefined, and the largest int64_t has no exact double, hence the limit one above it.
  if (!(seconds < limit)) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(seconds);
}

bool Holds(AllianceTerritory::SectorSet set, int32_t index) {
  // The range is tested before the shift, because shifting by a negative or too large count is
  // undefined. Bit has no such test and needs a valid index.
  return index >= 0 && index < Core::WorldGeometry::SectorCount && ((set >> index) & 1U) != 0;
}

AllianceTerritory::SectorSet Bit(int32_t index) { return AllianceTerritory::SectorSet{1} << index; }

// The structure falls when a running siege reaches its demolition points.
bool AdvanceSiege(AllianceTerritory::Structure& structure, int64_t from, int64_t to) {
  auto& siege = structure.Siege();
  if (!siege.has_value() || siege->IsOver()) return false;
  return siege->Advance(from, to, structure.DemolishPointsRequired());
}

}  // namespace

// An active structure starts with all its points. That value is read from pointsRequired, and
// members are set in the order the class declares them, so pointsRequired has to be declared
// before pointsAccrued.
AllianceTerritory::Structure::Structure(WorldSector anchor, bool isHeadquarters, int64_t placedAt,
                                        TerritoryStructureState state)
    : anchor(anchor),
      isHeadquarters(isHeadquarters),
      state(state),
      pointsRequired(TerritoryConstruction::BuildPointsFor(isHeadquarters)),
      pointsAccrued(state == TerritoryStructureState::Active ? pointsRequired : 0.0),
      placedAt(placedAt),
      lastWorkedAt(placedAt) {}

AllianceTerritory::Structure AllianceTerritory::Structure::Restore(WorldSector anchor, bool isHeadquarters,
                                                                   int64_t placedAt, int64_t lastWorkedAt,
                                                                   double pointsAccrued, double supportTonnage,
                                                                   TerritoryStructureState state,
                                                                   std::span<const Core::FleetUnitEntry> supportUnits) {
  Structure structure(anchor, isHeadquarters, placedAt, state);
  // NaN and infinities from a save turn into 0, and accrued points stay between 0 and the
  // requirement. An active structure is set to full points further down whatever was saved, so
  // that state and points agree.
  structure.pointsAccrued = std::clamp(FiniteOrZero(pointsAccrued), 0.0, structure.pointsRequired);
  structure.supportTonnage = std::max(FiniteOrZero(supportTonnage), 0.0);
  structure.lastWorkedAt = lastWorkedAt;
  structure.supportUnits.assign(supportUnits.begin(), supportUnits.end());
  if (state == TerritoryStructureState::Active) structure.pointsAccrued = structure.pointsRequired;
  return structure;
}

double AllianceTerritory::Structure::DemolishPointsRequired() const {
  return TerritoryConstruction::DemolishPointsFor(isHeadquarters);
}

double AllianceTerritory::Structure::SupportCap() const { return TerritoryConstruction::SupportCapFor(isHeadquarters); }

double AllianceTerritory::Structure::Progress01() const {
  if (pointsRequired <= 0) return 1.0;
  return pointsAccrued / pointsRequired;
}

Core::WorldCoordinate AllianceTerritory::Structure::RubbleCoordinate() const {
  if (!anchor.IsValid()) return Core::WorldCoordinate::Invalid();
  const int32_t offset = isHeadquarters ? Core::WorldGeometry::SectorSize : 62;
  return Core::WorldCoordinate::At(anchor.Column() * Core::WorldGeometry::SectorSize + offset,
                                   anchor.Row() * Core::WorldGeometry::SectorSize + offset);
}

bool AllianceTerritory::Structure::Advance(int64_t fromTimestamp, int64_t toTimestamp) {
  // Work needs support tonnage, and a siege stops it. Returning before lastWorkedAt is set
  // matters, since HasExpired measures the stall from the last span in which work was done.
  if (IsComplete() || IsUnderSiege() || toTimestamp <= fromTimestamp || supportTonnage <= 0) return false;
  lastWorkedAt = toTimestamp;
  const double span = static_cast<double>(SaturatingSub(toTimestamp, fromTimestamp));
  // Ten minutes at 12,000 t give 600 / 60 * 12,000 = 120,000 tonne-minutes, times the points for
  // each. The method returns true only for the span that completes the structure, and the end of
  // that span becomes the completion time.
  pointsAccrued += span / 60.0 * supportTonnage * TerritoryConstruction::PointsPerTonnePerMinute;
  if (pointsAccrued < pointsRequired) return false;
  pointsAccrued = pointsRequired;
  state = TerritoryStructureState::Active;
  completedAt = toTimestamp;
  return true;
}

bool AllianceTerritory::Structure::HasExpired(int64_t now) const {
  if (IsComplete()) return false;
  // A site without any points is timed from its placing, even if support has been added. Once it
  // has points, the stall counts from the last work and applies only with no support and no siege.
  if (pointsAccrued <= 0) return SaturatingSub(now, placedAt) >= TerritoryConstruction::UnsupportedSiteSeconds;
  return !IsUnderSiege() && supportTonnage <= 0 &&
         SaturatingSub(now, lastWorkedAt) >= TerritoryConstruction::StalledSiteSeconds;
}

int64_t AllianceTerritory::Structure::ExpiresAt() const {
  if (IsComplete()) return Never;
  if (pointsAccrued <= 0) return SaturatingAdd(placedAt, TerritoryConstruction::UnsupportedSiteSeconds);
  if (supportTonnage <= 0) return SaturatingAdd(lastWorkedAt, TerritoryConstruction::StalledSiteSeconds);
  return Never;
}

int64_t AllianceTerritory::Structure::SecondsToFinish() const {
  if (IsComplete() || supportTonnage <= 0) return -1;
  const double remaining = pointsRequired - pointsAccrued;
  if (remaining <= 0) return 0;
  return SaturatedSeconds(std::ceil(remaining * 60.0 / supportTonnage));
}

bool AllianceTerritory::Structure::AddSupport(std::span<const Core::FleetUnitEntry> units, double tonnage) {
  if (units.empty() || !std::isfinite(tonnage) || tonnage <= 0) return false;
  // Landing exactly on the cap is allowed. A refusal comes before either field changes, so units
  // and tonnage stay in step.
  if (supportTonnage + tonnage > SupportCap()) return false;
  supportUnits.insert(supportUnits.end(), units.begin(), units.end());
  supportTonnage += tonnage;
  return true;
}

std::vector<Core::FleetUnitEntry> AllianceTerritory::Structure::ClearSupport() {
  std::vector<Core::FleetUnitEntry> withdrawn = std::move(supportUnits);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. Points already
  // earned stay with the structure.
  supportUnits.clear();
  supportTonnage = 0;
  return withdrawn;
}

void AllianceTerritory::Structure::SetSupport(std::span<const Core::FleetUnitEntry> units, double tonnage) {
  supportUnits.assign(units.begin(), units.end());
  supportTonnage = std::max(FiniteOrZero(tonnage), 0.0);
}

TerritorySiege& AllianceTerritory::Structure::BeginSiege(double attackerTonnage, int64_t now) {
  if (!siege.has_value() || siege->IsOver()) {
    siege.emplace(attackerTonnage, now);
  } else {
    siege->Reinforce(attackerTonnage);
  }
  return *siege;
}

void AllianceTerritory::Structure::ForceComplete() {
  state = TerritoryStructureState::Active;
  pointsAccrued = pointsRequired;
}

AllianceTerritory::AllianceTerritory(std::string allianceId) : allianceId(std::move(allianceId)) {}

void AllianceTerritory::SetTowerLimit(int32_t limit) {
  // Lowering the limit removes no towers; it only keeps CanPlaceTower from allowing more.
  towerLimit = std::clamp(limit, StartingTowerLimit, MaxTowerLimit);
}

AllianceTerritory::SectorSet AllianceTerritory::BlockOf(WorldSector anchor, int32_t span) {
  SectorSet block = 0;
  if (!anchor.IsValid()) return block;
  for (int32_t j = 0; j < span; ++j) {
    for (int32_t i = 0; i < span; ++i) {
      const WorldSector sector = WorldSector::At(anchor.Column() + i, anchor.Row() + j);
      if (sector.IsValid()) block |= Bit(sector.Index());
    }
  }
  return block;
}

bool AllianceTerritory::TouchesEdge(SectorSet held, WorldSector sector) {
  if (!sector.IsValid() || held == 0) return false;
  const int32_t c = sector.Column();
  const int32_t r = sector.Row();
  // Only the four edge neighbours count: a tower at S(1,1) does not touch a held S(2,2), which it
  // meets only at a corner.
  for (const WorldSector next :
       {WorldSector::At(c + 1, r), WorldSector::At(c - 1, r), WorldSector::At(c, r + 1), WorldSector::At(c, r - 1)}) {
    if (next.IsValid() && Holds(held, next.Index())) return true;
  }
  return false;
}

AllianceTerritory::SectorSet AllianceTerritory::ReservedSectors() const {
  SectorSet reserved = 0;
  if (headquarters) reserved |= BlockOf(headquarters->Anchor(), HeadquartersSectorSpan);
  // Unfinished structures are included, so a site claims its ground as soon as it is placed.
  for (const auto& tower : towers) reserved |= BlockOf(tower->Anchor(), 1);
  return reserved;
}

AllianceTerritory::SectorSet AllianceTerritory::ActiveSectors() const {
  if (!headquarters || !headquarters->IsComplete()) return 0;
  SectorSet active = BlockOf(headquarters->Anchor(), HeadquartersSectorSpan);
  // A pass in list order may find a tower whose link is placed later, so repeat until still.
  bool added = true;
  // With a far tower listed before the near one that links it, the first pass adds only the near
  // one, the second adds the far one, and the third adds nothing and ends. A pass that leads to
  // another has added a sector, so the loop must stop.
  while (added) {
    added = false;
    for (const auto& tower : towers) {
      const WorldSector sector = tower->Anchor();
      if (!tower->IsComplete() || !sector.IsValid() || Holds(active, sector.Index())) continue;
      if (!TouchesEdge(active, sector)) continue;
      active |= Bit(sector.Index());
      added = true;
    }
  }
  return active;
}

Core::WorldRegion AllianceTerritory::DeepestActiveRegion() const {
  Core::WorldRegion deepest = Core::WorldRegion::Invalid;
  // Each step clears the lowest set bit, as in 1100 & 1011 = 1000, so the loop runs once for each
  // active sector, and __builtin_ctzll never sees 0, for which its result is undefined.
  for (SectorSet rest = ActiveSectors(); rest != 0; rest &= rest - 1) {
    const int32_t index = __builtin_ctzll(rest);
    const Core::WorldRegion region =
        WorldSector::At(index % Core::WorldGeometry::SectorsPerSide, index / Core::WorldGeometry::SectorsPerSide)
            .Region();
    deepest = std::max(deepest, region);
  }
  return deepest;
}

bool AllianceTerritory::Controls(Core::WorldCoordinate coordinate) const {
  if (!coordinate.IsValid()) return false;
  return Holds(ActiveSectors(), coordinate.Sector().Index());
}

bool AllianceTerritory::OverlapsAnyRival(SectorSet wanted, std::span<const AllianceTerritory* const> rivals) const {
  for (const AllianceTerritory* rival : rivals) {
    // The list may contain this territory itself, which must not count as its own rival.
    if (rival == nullptr || rival == this) continue;
    if ((rival->ReservedSectors() & wanted) != 0) return true;
  }
  return false;
}

bool AllianceTerritory::BlockFits(WorldSector anchor, int32_t span) {
  if (!anchor.IsValid()) return false;
  // In 64 bits, so that a huge span reads as off the map rather than wrapping onto it.
  const int64_t column = int64_t{anchor.Column()} + span - 1;
  const int64_t row = int64_t{anchor.Row()} + span - 1;
  const int64_t last = Core::WorldGeometry::SectorsPerSide - 1;
  return column >= 0 && column <= last && row >= 0 && row <= last;
}

TerritoryPlacementResult AllianceTerritory::CanPlaceHeadquarters(
    WorldSector anchor, std::span<const AllianceTerritory* const> rivals) const {
  if (headquarters) return TerritoryPlacementResult::LimitReached;
  if (!BlockFits(anchor, HeadquartersSectorSpan)) return TerritoryPlacementResult::OutOfBounds;
  if (OverlapsAnyRival(BlockOf(anchor, HeadquartersSectorSpan), rivals)) return TerritoryPlacementResult::OverlapsRival;
  return TerritoryPlacementResult::Success;
}

TerritoryPlacementResult AllianceTerritory::CanPlaceTower(WorldSector sector,
                                                          std::span<const AllianceTerritory* const> rivals) const {
  if (!headquarters) return TerritoryPlacementResult::NoHeadquarters;
  if (std::ssize(towers) >= towerLimit) return TerritoryPlacementResult::LimitReached;
  if (!sector.IsValid()) return TerritoryPlacementResult::OutOfBounds;
  const SectorSet reserved = ReservedSectors();
  if (Holds(reserved, sector.Index())) return TerritoryPlacementResult::AlreadyHeld;
  // Adjacency is measured against reserved ground, so a tower may be placed beside a structure
  // that is still being built.
  if (!TouchesEdge(reserved, sector)) return TerritoryPlacementResult::NotAdjacent;
  if (OverlapsAnyRival(Bit(sector.Index()), rivals)) return TerritoryPlacementResult::OverlapsRival;
  return TerritoryPlacementResult::Success;
}

AllianceTerritory::Structure& AllianceTerritory::PlaceHeadquarters(WorldSector anchor, int64_t placedAt,
                                                                   TerritoryStructureState state) {
  // Replaces any headquarters already there, so a reference to the old one ends here;
  // CanPlaceHeadquarters has to be asked first.
  headquarters = std::make_unique<Structure>(anchor, true, placedAt, state);
  return *headquarters;
}

AllianceTerritory::Structure& AllianceTerritory::PlaceTower(WorldSector sector, int64_t placedAt,
                                                            TerritoryStructureState state) {
  towers.push_back(std::make_unique<Structure>(sector, false, placedAt, state));
  return *towers.back();
}

// Matches anchors only, so asking for another sector of the headquarters' block does not find the
// headquarters.
AllianceTerritory::Structure* AllianceTerritory::StructureAt(WorldSector sector) {
  if (headquarters && headquarters->Anchor() == sector) return headquarters.get();
  for (const auto& tower : towers) {
    if (tower->Anchor() == sector) return tower.get();
  }
  return nullptr;
}

std::vector<AllianceTerritory::Structure> AllianceTerritory::Advance(int64_t fromTimestamp, int64_t toTimestamp) {
  std::vector<Structure> removed;
  // Building comes before expiry, so support that worked during this span gives a site points
  // before HasExpired looks at it, even if it had none at the start.
  if (headquarters) headquarters->Advance(fromTimestamp, toTimestamp);
  for (const auto& tower : towers) tower->Advance(fromTimestamp, toTimestamp);

  if (headquarters && AdvanceSiege(*headquarters, fromTimestamp, toTimestamp)) {
    removed.push_back(std::move(*headquarters));
    headquarters.reset();
  }
  // Going backwards keeps the indexes still to be visited unchanged by erase; towers removed by
  // one loop therefore come out last placed first.
  for (size_t i = towers.size(); i-- > 0;) {
    if (!AdvanceSiege(*towers[i], fromTimestamp, toTimestamp)) continue;
    removed.push_back(std::move(*towers[i]));
    towers.erase(towers.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // A structure that a siege has just removed is no longer here, so it cannot be reported a second
  // time as expired.
  if (headquarters && headquarters->HasExpired(toTimestamp)) {
    removed.push_back(std::move(*headquarters));
    headquarters.reset();
  }
  for (size_t i = towers.size(); i-- > 0;) {
    if (!towers[i]->HasExpired(toTimestamp)) continue;
    removed.push_back(std::move(*towers[i]));
    towers.erase(towers.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return removed;
}

bool AllianceTerritory::RemoveTower(WorldSector sector) {
  const auto found =
      std::find_if(towers.begin(), towers.end(), [&](const auto& tower) { return tower->Anchor() == sector; });
  if (found == towers.end()) return false;
  towers.erase(found);
  return true;
}

void AllianceTerritory::RestoreStructure(std::optional<Structure> structure) {
  if (!structure.has_value()) return;
  // Like the placing methods, this skips limits and overlaps, and a second headquarters replaces
  // the first.
  if (structure->IsHeadquarters()) {
    headquarters = std::make_unique<Structure>(std::move(*structure));
  } else {
    towers.push_back(std::make_unique<Structure>(std::move(*structure)));
  }
}

}  // namespace QuarnHalvane::Alliance
