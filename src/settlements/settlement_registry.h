#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/save/settlement_save_data.h"
#include "settlements/settlement.h"
#include "settlements/settlement_logistics_source.h"
#include "settlements/settlement_reconciliation.h"

namespace QuarnHalvane::Core {
class GameDatabase;
}

namespace QuarnHalvane::World {
class MapObject;
class WorldMap;
}  // namespace QuarnHalvane::World

namespace QuarnHalvane::Settlements {

// The player's settlements, at most three, in founding order. It keeps the Outposts' claims
// on the local map in step with them: claimed on founding, deploying and reconciling,
// released on packing and abandoning.
class SettlementRegistry : public ISettlementLogisticsSource {
 public:
  static constexpr int32_t MaxSettlements = 3;

  SettlementRegistry(std::string ownerId, const Core::GameDatabase* database);
  // Settlements forward their bonus to this registry, so it stays where it was made.
  SettlementRegistry(const SettlementRegistry&) = delete;
  SettlementRegistry& operator=(const SettlementRegistry&) = delete;

  std::span<const std::unique_ptr<Settlement>> Settlements() const override { return settlements; }
  int32_t SlotsHeld() const { return static_cast<int32_t>(settlements.size()); }
  bool HasRoom() const { return SlotsHeld() < MaxSettlements; }
  Settlement* ById(const std::string& settlementId) const override;
  // The first deployed settlement on that Outpost.
  Settlement* BySiteObjectId(int32_t objectId) const;
  bool Occupies(const Core::WorldCoordinate& square) const;

  // What its settlements produce against.
  const SettlementReferences& References() const override { return references; }

  // Replaceable after the settlements exist: they ask the registry each time.
  void SetResearchBonus(Settlement::BonusFunction bonus) { researchBonus = std::move(bonus); }
  double Bonus(Core::ModifierTarget target) const override;

  // Null for no site, a site that is not a free Outpost, or no room.
  Settlement* Found(World::MapObject* site);
  // False for a null, packed or foreign settlement. The Outpost is released only while this
  // owner holds it.
  bool Pack(Settlement* settlement, World::WorldMap* world, std::optional<int64_t> timestamp = std::nullopt);
  // False unless the settlement is ours and packed and the site a free Outpost.
  bool Deploy(Settlement* settlement, World::MapObject* site, std::optional<int64_t> timestamp = std::nullopt);
  bool Abandon(Settlement* settlement, World::WorldMap* world);

  void SettleUpTo(int64_t timestamp);
  // The next store to fill or raise to complete after `after`; the largest time for none.
  int64_t NextBoundaryAfter(int64_t after) const;

  std::vector<Core::SettlementSaveData> Capture() const;
  // Replaces the list; records that restore to nothing are skipped.
  void LoadFrom(const std::vector<Core::SettlementSaveData>* saved);
  // Appends a settlement made elsewhere.
  Settlement* Restore(Settlement settlement);

  // Repairs the settlements against a rebuilt map, last to first; orphan claims are released
  // or, after a migration, kept.
  SettlementReconciliation Reconcile(World::WorldMap* world, bool releaseOrphans);
  static World::MapObject* OutpostAt(World::WorldMap* world, const Core::WorldCoordinate& square);

 private:
  // While the registry settles or looks ahead, each bonus is asked of its function once and
  // handed to every settlement: the function gives the modifiers at now, which one call does
  // not change, and its settlements forward to it.
  Settlement::Bonuses ReadBonuses() const;
  bool Holds(const Settlement* settlement) const;
  void ReleaseSite(const Settlement& settlement, World::WorldMap* world) const;
  Settlement* Append(Settlement settlement);

  std::string ownerId;
  // The database's reference figures, read once for as long as this registry lives.
  SettlementReferences references;
  std::vector<std::unique_ptr<Settlement>> settlements;
  Settlement::BonusFunction researchBonus;
};

}  // namespace QuarnHalvane::Settlements
