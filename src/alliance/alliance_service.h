#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "alliance/alliance_membership.h"
#include "alliance/alliance_order.h"
#include "alliance/alliance_research.h"
#include "alliance/alliance_territory.h"
#include "core/resource_amount.h"
#include "core/save/alliance_save_data.h"
#include "core/world_geometry.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ResourceInventory;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Alliance {

// The colony's local model of its alliance: membership and the name the server last gave it,
// every known alliance's territory on the local map (the player's own among them), and the
// research that raises the tower limit. It has no timer: the session settles it lazily along
// the colony chain and asks it for its next boundary. Refusals are results, never exceptions.
class AllianceService {
 public:
  using Structure = AllianceTerritory::Structure;

  // None is owned; without a clock, times are the settled-to time (placements at 0).
  AllianceService(const Core::GameDatabase* database, Economy::ResourceInventory* inventory,
                  const Core::GameClock* clock);
  AllianceService(const AllianceService&) = delete;
  AllianceService& operator=(const AllianceService&) = delete;

  // Membership. Joining another alliance clears the display name; an id that makes no
  // membership leaves the alliance. Leaving keeps the territory object, hidden.
  const AllianceMembership& Membership() const { return membership; }
  bool IsMember() const { return membership.IsMember(); }
  void Join(std::optional<std::string> allianceId, AllianceRank rank);
  void Leave();
  // Members only; None ends the membership.
  void SetRank(AllianceRank rank);
  std::optional<std::string> LocalDisplayName;

  // Every alliance ever named, in order of first mention, the player's own included.
  std::span<const std::unique_ptr<AllianceTerritory>> Rivals() const { return rivals; }
  // The territory of the id, made on first mention.
  AllianceTerritory& Rival(std::string_view allianceId) { return FindOrCreate(allianceId); }
  // The player's own territory while a member, else none.
  AllianceTerritory* Territory() const { return membership.IsMember() ? territory : nullptr; }

  AllianceResearch& Research() { return research; }
  const AllianceResearch& Research() const { return research; }
  std::vector<Core::ResourceAmount> ResearchCostOf(int32_t level) const { return research.CostOf(level); }
  AllianceResearchResult CanResearch(int32_t level) const { return research.CanStart(membership, level); }
  AllianceResearchResult StartResearch(int32_t level);

  std::vector<Core::ResourceAmount> CostOf(bool isHeadquarters) const;
  AllianceOrder CanPlaceHeadquarters(Core::WorldSector anchor) const { return Check(anchor, true); }
  AllianceOrder CanPlaceTower(Core::WorldSector sector) const { return Check(sector, false); }
  AllianceOrder PlaceHeadquarters(Core::WorldSector anchor) { return Place(anchor, true); }
  AllianceOrder PlaceTower(Core::WorldSector sector) { return Place(sector, false); }
  // Onto the player's own structure at the sector; work done so far is credited first.
  bool AddSupport(Core::WorldSector sector, std::string_view unitId, int32_t tier, int32_t count);
  // Empty when nothing was withdrawn.
  std::vector<Core::FleetUnitEntry> WithdrawSupport(Core::WorldSector sector);
  // 70 % of the structure's cost; empty without a structure or game data.
  std::vector<Core::ResourceAmount> RubbleFor(const Structure* structure) const;

  int64_t SettledTo() const { return settledTo; }
  // Research completions, construction, sieges and lapses up to the time; never backwards.
  void SettleUpTo(int64_t timestamp);
  // INT64_MAX when nothing is due after the time.
  int64_t NextBoundaryAfter(int64_t after) const;
  Core::AllianceSaveData Capture() const;
  // Through the save's restore rules; no sieges survive it.
  void LoadFrom(const Core::AllianceSaveData* data);
  void RestoreSettledTo(int64_t timestamp) { settledTo = timestamp; }

  // Every structure that disappears while settling, once, with its rubble.
  Engine::Event<const Structure&, const std::vector<Core::ResourceAmount>&>& SiteCancelled() { return siteCancelled; }

 private:
  AllianceTerritory& FindOrCreate(std::string_view allianceId);
  AllianceOrder Check(Core::WorldSector sector, bool isHeadquarters) const;
  AllianceOrder Place(Core::WorldSector sector, bool isHeadquarters);
  Structure* OwnStructureAt(Core::WorldSector sector) const;
  int64_t Now() const;

  const Core::GameDatabase* database;
  Economy::ResourceInventory* inventory;
  const Core::GameClock* clock;
  std::vector<std::unique_ptr<AllianceTerritory>> rivals;
  AllianceTerritory* territory = nullptr;
  AllianceMembership membership;
  AllianceResearch research;
  int64_t settledTo = 0;
  Engine::Event<const Structure&, const std::vector<Core::ResourceAmount>&> siteCancelled;
};

}  // namespace QuarnHalvane::Alliance
