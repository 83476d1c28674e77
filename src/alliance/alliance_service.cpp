/*
 * Keeps the alliance state of one colony and moves it forward in time on request. The rivals list
 * owns the territories, and the territory pointer refers to one of them, so a member has a
 * non-null territory. Orders go through Check and are paid before the map changes. SettleUpTo
 * advances research and then the territories from settledTo to the given time, and
 * NextBoundaryAfter predicts the next moment worth settling to. Capture and LoadFrom save and
 * rebuild this state.
 */
#include "alliance/alliance_service.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "alliance/regional_dominance.h"
#include "alliance/territory_construction.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/unit_definition.h"
#include "economy/production/resource_inventory.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Alliance {
namespace {

constexpr int64_t Never = std::numeric_limits<int64_t>::max();

// A moment narrows the best boundary when it lies strictly between the time and the best.
void Narrow(int64_t after, int64_t moment, int64_t& best) {
  // With after at 100 and best at 500, a moment of 300 becomes the best, while 100 itself is
  // ignored. A caller that settles to a boundary therefore isn't handed the same one again.
  if (after < moment && moment < best) best = moment;
}

Core::TerritoryStructureSaveData CaptureStructure(const AllianceTerritory::Structure& structure) {
  Core::TerritoryStructureSaveData saved;
  saved.SectorColumn = structure.Anchor().Column();
  saved.SectorRow = structure.Anchor().Row();
  saved.IsHeadquarters = structure.IsHeadquarters();
  saved.PointsAccrued = structure.PointsAccrued();
  saved.SupportTonnage = structure.SupportTonnage();
  saved.PlacedAt = structure.PlacedAt();
  saved.LastWorkedAt = structure.LastWorkedAt();
  saved.State = static_cast<int32_t>(structure.State());
  saved.SupportUnits = structure.SupportUnits();
  return saved;
}

}  // namespace

AllianceService::AllianceService(const Core::GameDatabase* database, Economy::ResourceInventory* inventory,
                                 const Core::GameClock* clock)
    : database(database),
      inventory(inventory),
      clock(clock),
      research(database, inventory),
      settledTo(clock != nullptr ? clock->Now() : 0) {
  // The handler captures this, which copying the service would leave pointing at the old object;
  // the deleted copy operations prevent that. It uses the raw pointer, not Territory(), so it
  // still applies after Leave.
  research.LevelCompleted().Subscribe([this](int32_t level) {
    if (territory != nullptr) territory->SetTowerLimit(RegionalDominance::TowerLimitFor(level));
  });
}

void AllianceService::Join(std::optional<std::string> allianceId, AllianceRank rank) {
  // Compared before the id is moved away below. A mere change of rank in the same alliance keeps
  // the name.
  if (allianceId != membership.AllianceId()) LocalDisplayName.reset();
  AllianceMembership joined(std::move(allianceId), rank);
  if (!joined.IsMember()) {
    membership = AllianceMembership::None();
    return;
  }
  if (territory == nullptr || territory->AllianceId() != *joined.AllianceId())
    territory = &FindOrCreate(*joined.AllianceId());
  // Assigned last, once territory is set, because Check and others dereference territory on the
  // strength of IsMember alone.
  membership = std::move(joined);
}

void AllianceService::Leave() { membership = AllianceMembership::None(); }

void AllianceService::SetRank(AllianceRank rank) {
  if (!membership.IsMember()) return;
  // Rank None keeps the id but makes IsMember false, so a later SetRank returns early and only
  // Join or a load restores membership.
  membership = AllianceMembership(membership.AllianceId(), rank);
}

AllianceTerritory& AllianceService::FindOrCreate(std::string_view allianceId) {
  for (const auto& known : rivals)
    if (known->AllianceId() == allianceId) return *known;
  // Territories are held by pointer, so growing the vector does not move them, and both the
  // territory member and references given out earlier stay valid.
  rivals.push_back(std::make_unique<AllianceTerritory>(std::string(allianceId)));
  return *rivals.back();
}

int64_t AllianceService::Now() const { return clock != nullptr ? clock->Now() : settledTo; }

AllianceResearchResult AllianceService::StartResearch(int32_t level) {
  return research.TryStart(membership, level, Now());
}

std::vector<Core::ResourceAmount> AllianceService::CostOf(bool isHeadquarters) const {
  return TerritoryConstruction::CostFor(database, isHeadquarters);
}

// Reports the first obstacle in the order membership, rank, ground, cost. CannotAfford therefore
// means that the sector itself was acceptable.
AllianceOrder AllianceService::Check(Core::WorldSector sector, bool isHeadquarters) const {
  if (!IsMember()) return AllianceOrder::Refused(TerritoryOrderResult::NotAMember);
  if (!membership.MayPlaceTerritory()) return AllianceOrder::Refused(TerritoryOrderResult::RankTooLow);
  std::vector<const AllianceTerritory*> others;
  others.reserve(rivals.size());
  // The player's own territory is in this list too, since rivals holds every known alliance.
  for (const auto& known : rivals) others.push_back(known.get());
  const TerritoryPlacementResult ground =
      isHeadquarters ? territory->CanPlaceHeadquarters(sector, others) : territory->CanPlaceTower(sector, others);
  if (ground != TerritoryPlacementResult::Success) return AllianceOrder::Ground(ground);
  if (inventory == nullptr) return AllianceOrder::Refused(TerritoryOrderResult::CannotAfford);
  const std::vector<Core::ResourceAmount> cost = CostOf(isHeadquarters);
  // Without game data nothing is priced, and territory is never free.
  if (cost.empty() || !inventory->CanAfford(cost)) return AllianceOrder::Refused(TerritoryOrderResult::CannotAfford);
  return AllianceOrder::Ok();
}

AllianceOrder AllianceService::Place(Core::WorldSector sector, bool isHeadquarters) {
  const AllianceOrder checked = Check(sector, isHeadquarters);
  if (!checked.IsSuccess()) return checked;
  // Spending comes before placing, so a failed payment leaves the map untouched. The successful
  // check guarantees a non-null inventory and territory.
  if (!inventory->TrySpend(CostOf(isHeadquarters))) return AllianceOrder::Refused(TerritoryOrderResult::CannotAfford);
  const int64_t placedAt = clock != nullptr ? clock->Now() : 0;
  constexpr auto state = Core::TerritoryStructureState::UnderConstruction;
  if (isHeadquarters) {
    territory->PlaceHeadquarters(sector, placedAt, state);
  } else {
    territory->PlaceTower(sector, placedAt, state);
  }
  return AllianceOrder::Ok();
}

AllianceService::Structure* AllianceService::OwnStructureAt(Core::WorldSector sector) const {
  AllianceTerritory* own = Territory();
  return own != nullptr ? own->StructureAt(sector) : nullptr;
}

bool AllianceService::AddSupport(Core::WorldSector sector, std::string_view unitId, int32_t tier, int32_t count) {
  Structure* structure = OwnStructureAt(sector);
  const Core::UnitDefinition* unit = database != nullptr ? database->GetUnit(unitId) : nullptr;
  // A bad request returns before settling, so it neither moves time forward nor raises events.
  if (structure == nullptr || count <= 0 || unit == nullptr) return false;
  // The time up to now has to be settled with the support present during it, before the new units
  // change the tonnage.
  SettleUpTo(Now());
  // Settling may have removed the structure.
  structure = OwnStructureAt(sector);
  if (structure == nullptr) return false;
  Core::FleetUnitEntry entry;
  entry.UnitId = std::string(unitId);
  entry.Tier = tier;
  entry.HealthyCount = count;
  // The total tonnage is passed, not the tonnage per unit: 3 units of 50 give 150. The span views
  // the local entry and is valid only during this call.
  return structure->AddSupport(std::span(&entry, 1), unit->tonnage * count);
}

std::vector<Core::FleetUnitEntry> AllianceService::WithdrawSupport(Core::WorldSector sector) {
  if (OwnStructureAt(sector) == nullptr) return {};
  SettleUpTo(Now());
  // Looked up again because settling can remove the structure found by the first test.
  Structure* structure = OwnStructureAt(sector);
  return structure != nullptr ? structure->ClearSupport() : std::vector<Core::FleetUnitEntry>{};
}

std::vector<Core::ResourceAmount> AllianceService::RubbleFor(const Structure* structure) const {
  if (structure == nullptr) return {};
  // Based on the cost as the database gives it now, not on a record of what was paid. An empty
  // cost passes through as empty rubble.
  std::vector<Core::ResourceAmount> rubble = CostOf(structure->IsHeadquarters());
  for (Core::ResourceAmount& amount : rubble) amount = amount.Scaled(TerritoryConstruction::RubbleShare);
  return rubble;
}

void AllianceService::SettleUpTo(int64_t timestamp) {
  // Repeated or earlier times do nothing, so the same span is not worked twice.
  if (settledTo >= timestamp) return;
  const int64_t from = settledTo;
  // Moved forward before any event is raised: a handler that calls back with the same time then
  // returns at once instead of advancing the territories again. The old value lives on in from.
  settledTo = timestamp;
  // Research goes first, so a completed level has raised the tower limit before the territories
  // advance.
  research.SettleUpTo(timestamp);
  // A handler may name a new alliance; the list is walked by index for that.
  for (size_t i = 0; i < rivals.size(); ++i) {
    // The removed structures are held here by value, so handlers can still read them after they
    // have left the map.
    std::vector<Structure> removed = rivals[i]->Advance(from, timestamp);
    for (const Structure& structure : removed) siteCancelled.Raise(structure, RubbleFor(&structure));
  }
}

int64_t AllianceService::NextBoundaryAfter(int64_t after) const {
  int64_t best = research.NextBoundaryAfter(after);
  const auto consider = [&](const Structure& structure) {
    // A negative duration means no finish is foreseen. Durations count from settledTo, the time
    // the structure's state belongs to, and not from after: settled to 1,000 with 600 seconds left
    // gives 1,600.
    if (const int64_t finish = structure.SecondsToFinish(); finish >= 0)
      Narrow(after, Engine::SaturatingAdd(settledTo, finish), best);
    if (structure.IsUnderSiege()) {
      const int64_t fall = structure.Siege()->SecondsToFall(structure.DemolishPointsRequired());
      if (fall >= 0) Narrow(after, Engine::SaturatingAdd(settledTo, fall), best);
    }
    // Already a point in time, so settledTo is not added.
    Narrow(after, structure.ExpiresAt(), best);
  };
  for (const auto& known : rivals) {
    if (const Structure* headquarters = known->Headquarters()) consider(*headquarters);
    for (const auto& tower : known->Towers()) consider(*tower);
  }
  return best;
}

Core::AllianceSaveData AllianceService::Capture() const {
  Core::AllianceSaveData data;
  data.AllianceId = membership.AllianceId();
  data.LocalDisplayName = LocalDisplayName;
  data.Rank = static_cast<int32_t>(membership.Rank());
  data.SettledTo = settledTo;
  data.Research = research.Capture();
  // The player's own territory is saved like the others, without a mark; LoadFrom finds it again
  // by the alliance id. The headquarters is written before the towers.
  for (const auto& known : rivals) {
    Core::AllianceTerritorySaveData& saved = data.Territories.emplace_back();
    saved.AllianceId = known->AllianceId();
    saved.TowerLimit = known->TowerLimit();
    if (const Structure* headquarters = known->Headquarters())
      saved.Structures.push_back(CaptureStructure(*headquarters));
    for (const auto& tower : known->Towers()) saved.Structures.push_back(CaptureStructure(*tower));
  }
  return data;
}

void AllianceService::LoadFrom(const Core::AllianceSaveData* data) {
  rivals.clear();
  // The pointer refers to an object that clearing rivals has just destroyed, so it must be reset
  // with it.
  territory = nullptr;
  membership = AllianceMembership::None();
  if (data == nullptr) return;
  // The restore rules run on a copy before anything is built. The loop below dereferences each
  // territory's AllianceId untested and so depends on them to supply one.
  const Core::AllianceSaveData restored =
      Core::RestoredAlliance(*data, [this](std::string_view unitId) -> std::optional<double> {
        const Core::UnitDefinition* unit = database != nullptr ? database->GetUnit(unitId) : nullptr;
        // None tells an unknown unit apart from a known one with zero tonnage.
        if (unit == nullptr) return std::nullopt;
        return unit->tonnage;
      });
  for (const Core::AllianceTerritorySaveData& saved : restored.Territories) {
    // Two saved entries with the same id end up in one territory, with the later tower limit.
    AllianceTerritory& known = FindOrCreate(*saved.AllianceId);
    known.SetTowerLimit(saved.TowerLimit);
    for (const Core::TerritoryStructureSaveData& structure : saved.Structures) {
      known.RestoreStructure(Structure::Restore(
          Core::WorldSector::At(structure.SectorColumn, structure.SectorRow), structure.IsHeadquarters,
          structure.PlacedAt, structure.LastWorkedAt, structure.PointsAccrued, structure.SupportTonnage,
          static_cast<Core::TerritoryStructureState>(structure.State), structure.SupportUnits));
    }
  }
  AllianceMembership saved(restored.AllianceId, static_cast<AllianceRank>(restored.Rank));
  LocalDisplayName = restored.LocalDisplayName;
  if (saved.IsMember()) {
    membership = std::move(saved);
    // Runs after the territories are rebuilt, so it finds the restored one and creates an empty
    // one only when the save had none for this alliance.
    territory = &FindOrCreate(*membership.AllianceId());
  }
  research.LoadFrom(restored.Research ? &*restored.Research : nullptr);
  // Loading research raises no event, so the limit is applied by hand. For the player's own
  // territory the research level overrides the saved limit.
  if (territory != nullptr) territory->SetTowerLimit(research.TowerLimit());
  // Without a positive saved time the current value stays, which after construction is the clock's
  // time.
  if (restored.SettledTo > 0) settledTo = restored.SettledTo;
}

}  // namespace QuarnHalvane::Alliance
