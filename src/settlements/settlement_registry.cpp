/*
 * Holds the settlements and moves them through their life while changing the Outposts' claims
 * alongside. Founding, restoring and loading all end in Append, which wires a settlement to the
 * registry's bonus. Time runs through NextBoundaryAfter and SettleUpTo, which share one reading of
 * the bonuses among all settlements. Loading rebuilds the list from records without touching the
 * map; Reconcile then matches it with the map by square and puts the claims right.
 */
#include "settlements/settlement_registry.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/log/repair_tally.h"
#include "settlements/settlement_rules.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::Settlements {
namespace {

// A claim by any owner refuses, the player's own included, so two settlements can't be put on one
// Outpost by founding or deploying.
bool IsFreeOutpost(const World::MapObject* site) {
  return site != nullptr && site->Kind() == Core::MapObjectKind::Outpost && !site->IsClaimed();
}

}  // namespace

SettlementRegistry::SettlementRegistry(std::string ownerId, const Core::GameDatabase* database)
    : ownerId(std::move(ownerId)), references(database) {}

Settlement* SettlementRegistry::ById(const std::string& settlementId) const {
  for (const auto& settlement : settlements) {
    if (settlement->SettlementId() == settlementId) return settlement.get();
  }
  return nullptr;
}

// Packed settlements are passed over. Before Reconcile a damaged save may have two on one Outpost;
// the earlier in the list is then returned.
Settlement* SettlementRegistry::BySiteObjectId(int32_t objectId) const {
  for (const auto& settlement : settlements) {
    if (!settlement->IsPacked() && settlement->SiteObjectId() == objectId) return settlement.get();
  }
  return nullptr;
}

bool SettlementRegistry::Occupies(const Core::WorldCoordinate& square) const {
  return std::any_of(settlements.begin(), settlements.end(), [&square](const auto& settlement) {
    return !settlement->IsPacked() && settlement->Coordinate() == square;
  });
}

// Without a function the bonus is 0, which leaves a settlement's multiplier at 1.
double SettlementRegistry::Bonus(Core::ModifierTarget target) const {
  return researchBonus ? researchBonus(target) : 0.0;
}

Settlement::Bonuses SettlementRegistry::ReadBonuses() const {
  using Core::ModifierTarget;
  // Filled by position: energy saving, production, network, storage. Two swapped entries would
  // still compile and feed each bonus into the wrong figure.
  return {Bonus(ModifierTarget::ColonyEnergySaving), Bonus(ModifierTarget::ColonyProduction),
          Bonus(ModifierTarget::ColonyNetwork), Bonus(ModifierTarget::ColonyStorage)};
}

// Compares addresses only and never looks into the settlement, so one that isn't in the list is
// simply not found.
bool SettlementRegistry::Holds(const Settlement* settlement) const {
  return settlement != nullptr && std::any_of(settlements.begin(), settlements.end(),
                                              [settlement](const auto& held) { return held.get() == settlement; });
}

// Each settlement is allocated on its own, so pointers handed out stay valid while the vector
// grows or shifts, until that settlement is abandoned or the list is reloaded. The limit of three
// is not applied here; only Found checks it.
Settlement* SettlementRegistry::Append(Settlement settlement) {
  settlement.SetResearchBonus([this](Core::ModifierTarget target) { return Bonus(target); });
  settlements.push_back(std::make_unique<Settlement>(std::move(settlement)));
  return settlements.back().get();
}

// The site is looked up by object id, so this has to run while the settlement still knows its
// site. Without a map the claim stays.
void SettlementRegistry::ReleaseSite(const Settlement& settlement, World::WorldMap* world) const {
  if (world == nullptr) return;
  World::MapObject* site = world->FindObject(settlement.SiteObjectId());
  if (site != nullptr && site->OwnerId() == ownerId) site->Release();
}

// Both checks come before the claim, so a refused founding leaves the Outpost as it was.
Settlement* SettlementRegistry::Found(World::MapObject* site) {
  if (!IsFreeOutpost(site) || !HasRoom()) return nullptr;
  site->Claim(ownerId);
  return Append(Settlement::FoundedByArk(site->ObjectId(), site->Coordinate()));
}

bool SettlementRegistry::Pack(Settlement* settlement, World::WorldMap* world, std::optional<int64_t> timestamp) {
  if (!Holds(settlement) || settlement->IsPacked()) return false;
  // Comes before Pack, which drops the site id that the release needs.
  ReleaseSite(*settlement, world);
  // Production is credited while the settlement still stands, since a packed one yields nothing.
  // Without a timestamp the time since the last settle is not credited here.
  if (timestamp) settlement->SettleProductionUpTo(references, *timestamp);
  settlement->Pack(timestamp);
  return true;
}

bool SettlementRegistry::Deploy(Settlement* settlement, World::MapObject* site, std::optional<int64_t> timestamp) {
  if (!Holds(settlement) || !settlement->IsPacked() || !IsFreeOutpost(site)) return false;
  site->Claim(ownerId);
  // The timestamp becomes the new start of production, so the time spent packed earns nothing.
  settlement->Deploy(site->ObjectId(), site->Coordinate(), timestamp);
  return true;
}

bool SettlementRegistry::Abandon(Settlement* settlement, World::WorldMap* world) {
  const auto found = std::find_if(settlements.begin(), settlements.end(),
                                  [settlement](const auto& held) { return held.get() == settlement; });
  if (settlement == nullptr || found == settlements.end()) return false;
  // Taken out of the list but kept alive to the end of the call, because ReleaseSite still reads
  // its site id.
  std::unique_ptr<Settlement> gone = std::move(*found);
  settlements.erase(found);
  // A packed settlement's site is -1, which no object has.
  ReleaseSite(*gone, world);
  return true;
}

void SettlementRegistry::SettleUpTo(int64_t timestamp) {
  // The chain settles again at the time it last settled to, where no settlement produces and
  // none reads a bonus.
  const bool producing = std::any_of(settlements.begin(), settlements.end(), [timestamp](const auto& settlement) {
    return settlement->ProducedUpTo() < timestamp;
  });
  const std::optional<Settlement::Bonuses> bonuses =
      producing ? std::optional<Settlement::Bonuses>(ReadBonuses()) : std::nullopt;
  for (const auto& settlement : settlements) {
    // Production goes before the queue: a raise that completes at this timestamp must not lift the
    // rate of the hours before it.
    settlement->SettleProductionUpTo(references, timestamp, bonuses);
    settlement->SettleQueueUpTo(timestamp);
  }
}

int64_t SettlementRegistry::NextBoundaryAfter(int64_t after) const {
  int64_t next = std::numeric_limits<int64_t>::max();
  std::optional<Settlement::Bonuses> bonuses;
  for (const auto& settlement : settlements) {
    if (settlement->IsPacked()) continue;
    // Read at the first deployed settlement, so a registry with none standing asks for no bonus.
    if (!bonuses) bonuses = ReadBonuses();
    next = std::min(next, settlement->NextStorageBoundaryAfter(references, after, bonuses));
    // Only a completion strictly later counts. One at `after` itself would be returned again and
    // again, and a caller stepping from boundary to boundary would stand still.
    if (settlement->IsBusy() && settlement->QueueCompletesAt() > after) {
      next = std::min(next, settlement->QueueCompletesAt());
    }
  }
  return next;
}

std::vector<Core::SettlementSaveData> SettlementRegistry::Capture() const {
  std::vector<Core::SettlementSaveData> saved;
  saved.reserve(settlements.size());
  for (const auto& settlement : settlements) {
    Core::SettlementSaveData record;
    record.SettlementId = settlement->SettlementId();
    record.SiteObjectId = settlement->SiteObjectId();
    record.Coordinate = settlement->Coordinate().PackedIndex();
    record.State = static_cast<int32_t>(settlement->State());
    // Kinds are written as their enum numbers, so renumbering ColonyBuildingKind would change what
    // existing saves mean.
    for (const auto& [kind, level] : settlement->Levels()) {
      record.Levels.push_back({static_cast<int32_t>(kind), level});
    }
    record.QueuedKind =
        settlement->QueuedKind() ? static_cast<int32_t>(*settlement->QueuedKind()) : Core::SettlementSaveData::NoQueue;
    record.QueueCompletesAt = settlement->QueueCompletesAt();
    record.PausedQueueSeconds = settlement->PausedQueueSeconds();
    record.AutoUpgradeEnabled = settlement->AutoUpgradeEnabled();
    record.QueueJobId = settlement->QueueJobId();
    record.PendingHelpJobId = settlement->PendingHelpJobId();
    record.ProducedUpTo = settlement->ProducedUpTo();
    for (const auto& [resourceId, amount] : settlement->Stored()) record.Stored.push_back({resourceId, amount});
    saved.push_back(std::move(record));
  }
  return saved;
}

// Clearing the list ends every pointer handed out before, and null leaves it empty. The order of
// the steps below matters: levels, queue, stores, settled time, packing, job state.
void SettlementRegistry::LoadFrom(const std::vector<Core::SettlementSaveData>* saved) {
  settlements.clear();
  if (saved == nullptr) return;
  for (const Core::SettlementSaveData& raw : *saved) {
    const std::optional<Core::SettlementSaveData> record = Core::RestoredSettlement(raw);
    if (!record) continue;
    // RestoredSettlement has to drop a record without an id, as the id is read here
    // unconditionally.
    std::string id = *record->SettlementId;
    // Earlier records are already in the list, so the first holder of an id keeps it.
    if (ById(id) != nullptr) {
      std::string fresh = Settlement::NewId();
      Engine::ReportRepair(
          fmt::format("[SettlementRegistry] Settlement id {0} is saved twice; the later one becomes {1}.", id, fresh));
      id = std::move(fresh);
    }
    Settlement settlement(id, record->SiteObjectId, Core::WorldCoordinate::FromPacked(record->Coordinate));
    for (const Core::SettlementBuildingSaveData& row : record->Levels) {
      const auto kind = static_cast<ColonyBuildingKind>(row.Kind);
      const int32_t top = SettlementRules::MaxLevelOf(kind);
      if (row.Level > top) {
        Engine::ReportRepair(
            fmt::format("[SettlementRegistry] Settlement {0}: building kind {1} at level {2} is held to {3}.", id,
                        row.Kind, row.Level, top));
      }
      settlement.RestoreLevel(kind, std::min(row.Level, top));
    }
    if (record->QueuedKind != Core::SettlementSaveData::NoQueue) {
      const auto kind = static_cast<ColonyBuildingKind>(record->QueuedKind);
      // Judged on the levels restored above, after they were held to their top. A headquarters
      // saved at 9 is held to 5, so a raise queued for it is dropped.
      if (settlement.LevelOf(kind) >= SettlementRules::MaxLevelOf(kind)) {
        Engine::ReportRepair(fmt::format(
            "[SettlementRegistry] Settlement {0} queues building kind {1} already at its top level; the raise is "
            "dropped.",
            id, record->QueuedKind));
      } else {
        settlement.BeginRaise(kind, record->QueueCompletesAt, record->QueueJobId);
      }
    }
    for (const Core::SettlementStoreSaveData& entry : record->Stored) {
      settlement.RestoreStored(*entry.ResourceId, entry.Amount);
    }
    settlement.RestoreProducedUpTo(record->ProducedUpTo);
    settlement.SetAutoUpgradeEnabled(record->AutoUpgradeEnabled);
    // Pack without a time takes the rest of a raise as its completion less ProducedUpTo, so both
    // must be set by now. With completion at T + 50 and production settled to T - 10 that gives 60
    // s; a saved pause of 420 s has to follow in RestoreJobState to stand.
    if (record->State == static_cast<int32_t>(Core::SettlementState::Packed)) settlement.Pack();
    settlement.RestoreJobState(record->QueueJobId, record->PendingHelpJobId, record->PausedQueueSeconds);
    Append(std::move(settlement));
  }
  if (SlotsHeld() > MaxSettlements) {
    Engine::Log::Warning(fmt::format(
        "[SettlementRegistry] The save holds {0} settlements, more than {1}; all are kept and none can be founded.",
        SlotsHeld(), MaxSettlements));
  }
}

// Checks neither room nor id and claims nothing on the map; Reconcile is what restores the claim.
Settlement* SettlementRegistry::Restore(Settlement settlement) { return Append(std::move(settlement)); }

// Looks by square rather than by object id, because a rebuilt map may number the same Outpost
// differently.
World::MapObject* SettlementRegistry::OutpostAt(World::WorldMap* world, const Core::WorldCoordinate& square) {
  if (world == nullptr || !square.IsValid()) return nullptr;
  return world->FindSettlementSite(square);
}

// Runs in two passes: the settlements look for their Outposts and note those they keep, then the
// owner's Outposts that nobody noted are treated as orphans. Without a map nothing changes and all
// counts stay 0.
SettlementReconciliation SettlementRegistry::Reconcile(World::WorldMap* world, bool releaseOrphans) {
  SettlementReconciliation result;
  if (world == nullptr) return result;
  // Outpost object id → the settlement it was left to.
  std::unordered_map<int32_t, const Settlement*> accounted;
  for (auto it = settlements.rbegin(); it != settlements.rend(); ++it) {
    Settlement& settlement = **it;
    if (settlement.IsPacked()) continue;
    World::MapObject* site = OutpostAt(world, settlement.Coordinate());
    if (site == nullptr) {
      settlement.Pack();
      ++result.SiteMissing;
      continue;
    }
    // Done before the owner is checked, so a site that is both renumbered and taken counts in
    // both.
    if (site->ObjectId() != settlement.SiteObjectId()) {
      settlement.RebindSite(site->ObjectId());
      ++result.SitesRenumbered;
    }
    if (site->IsClaimed() && site->OwnerId() != ownerId) {
      settlement.Pack();
      ++result.SiteTakenByAnother;
      continue;
    }
    // A damaged save can stand two settlements on one Outpost. The one visited first keeps it;
    // the other loses only its site, as if another owner held it, and keeps all it has.
    if (const auto holder = accounted.find(site->ObjectId()); holder != accounted.end()) {
      Engine::ReportRepair(fmt::format(
          "[SettlementRegistry] Settlements {0} and {1} stand on Outpost {2}; {1} keeps it and {0} is packed.",
          settlement.SettlementId(), holder->second->SettlementId(), site->ObjectId()));
      // The claim is not released, since the settlement that keeps the Outpost relies on it.
      settlement.Pack();
      ++result.SitesShared;
      continue;
    }
    // Only an unclaimed site gets here without an owner; one already ours needs no repair and adds
    // no count.
    if (!site->IsClaimed()) {
      site->Claim(ownerId);
      ++result.ClaimsRestored;
    }
    accounted.emplace(site->ObjectId(), &settlement);
  }
  // This includes an Outpost still claimed for a settlement that is packed, because packed ones
  // were never noted.
  for (World::MapObject* held : world->OwnedBy(ownerId, Core::MapObjectKind::Outpost)) {
    if (accounted.contains(held->ObjectId())) continue;
    if (releaseOrphans) {
      held->Release();
      ++result.OrphanClaimsReleased;
    } else {
      ++result.LegacyHoldingsKept;
    }
  }
  return result;
}

}  // namespace QuarnHalvane::Settlements
