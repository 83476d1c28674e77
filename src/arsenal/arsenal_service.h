#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arsenal/arsenal_result.h"
#include "arsenal/dismantle_quote.h"
#include "core/save/arsenal_save_data.h"
#include "economy/energy/energy_distribution.h"
#include "economy/items/arsenal_spending.h"
#include "economy/production/production_source.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class BuildingManager;
class EnergyGrid;
class ResourceInventory;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Arsenal {

// The colony's arsenal: its pieces, blueprints and pooled equipment XP, and one craft lane whose
// job draws energy from the grid and slides for as long as the grid leaves it uncovered.
// Dismantling is immediate. Every action refuses with its first failed check and changes nothing.
//
// The energy walk judges each span by the grid's distribution at the span's end, so whoever
// changes the grid's draw (a job starting or ending anywhere) settles the arsenal first.
class ArsenalService final : public Economy::ISettleParticipant {
 public:
  static constexpr const char* ArsenalBuildingId = "OreProcessing";
  static constexpr const char* CraftJobId = "arsenal-craft";
  static constexpr const char* CreditsResourceId = "Credits";
  static constexpr int32_t EquipmentUnlockCommandCentreLevel = 10;
  // The name it registers under with the energy grid.
  static constexpr const char* EnergySourceName = "arsenal";

  using EnergyHook = std::function<Economy::EnergyDistributionResult()>;

  // Throws Engine::ArgumentNullError naming "database", "buildings", "inventory" or "clock". None
  // is owned; all must outlive the service.
  ArsenalService(const Core::GameDatabase* database, const Economy::BuildingManager* buildings,
                 Economy::ResourceInventory* inventory, Core::GameClock* clock);

  // Reads.
  const std::vector<Core::EquipmentItem>& Items() const { return items; }
  double EquipmentXp() const { return equipmentXp; }
  const Core::EquipmentItem* Find(std::string_view pieceId) const;
  int32_t BlueprintsHeld(Core::EquipmentSetFamily set, Core::EquipmentRarity rarity) const;
  // The level of the first "OreProcessing" above level 0; 0 when none is built.
  int32_t ArsenalLevel() const;
  int32_t CommandCentreLevel() const;
  const std::optional<Core::ArsenalJobSaveData>& CraftJob() const { return craft; }
  bool IsCrafting() const { return craft && craft->IsActive; }
  bool CraftStalled() const { return IsCrafting() && craft->EnergyStalled; }
  // Craft seconds at the current VIP level; -1 for a rarity without a recipe and for dismantling,
  // which takes no time.
  int64_t SecondsFor(Core::ArsenalWork work, Core::EquipmentRarity rarity) const;
  DismantleQuote QuoteDismantle(std::span<const std::string> pieceIds) const;
  static bool CanDismantle(const Core::EquipmentItem& piece) { return !piece.IsEquipped() && !piece.Locked; }
  // ArsenalMissing, CommandCentreTooLow or Success.
  ArsenalResult CheckOpen() const;

  // Actions.
  ArsenalResult TryStartCraft(Core::EquipmentSetFamily set, Core::EquipmentSlot slot, Core::EquipmentRarity rarity);
  ArsenalResult TryDismantle(std::span<const std::string> pieceIds, bool confirmed);
  ArsenalResult TryDismantle(const std::string& pieceId, bool confirmed);
  ArsenalResult TryUpgrade(std::string_view pieceId);
  // A piece without an id gets a new one.
  void Add(Core::EquipmentItem piece);
  void AddBlueprints(Core::EquipmentSetFamily set, Core::EquipmentRarity rarity, int32_t count);
  // Who wears the piece; false for an unknown piece. The equipping rules are CaptainEquipment's.
  bool SetWearer(std::string_view pieceId, std::optional<std::string> captainId);
  // "StormVanguard:Blue"; empty for a set or rarity without a name.
  static std::string BlueprintKey(Core::EquipmentSetFamily set, Core::EquipmentRarity rarity);
  // "eq_" and the first 12 digits of a new GUID.
  static std::string NewId();

  // The energy grid's view of the craft.
  double CommittedEnergy() const;
  std::vector<Economy::EnergyConsumer> EnergyJobs() const;
  void AppendEnergyJobs(std::vector<Economy::EnergyConsumer>& jobs) const;
  // Energy counts as settled up to now from here on.
  void AttachEnergy(EnergyHook distribution);
  void AttachEnergy(Economy::EnergyGrid* grid);
  int64_t EnergySettledAt() const { return energySettledAt; }

  // The energy walk alone, for whoever is about to change the grid's draw; Changed when the
  // stall starts or ends.
  void SettleEnergyUpTo(int64_t timestamp);
  void Settle();
  void SettleUpTo(int64_t timestamp) override;

  Core::ArsenalSaveData Capture() const;
  // A copy of the record, energy settled from `energySettledAt` (now when none). A craft whose
  // commitment is not its rarity's takes its rarity's, and one without a recipe is dropped, each
  // with a warning.
  void LoadFrom(const Core::ArsenalSaveData* record, std::optional<int64_t> energySettledAt = std::nullopt);
  void StartNew();

  // True while the server owns the colony economy: the craft then stands completely still.
  void SetRemoteAuthority(std::function<bool()> hook) { remoteAuthority = std::move(hook); }
  void SetVipLevel(std::function<int32_t()> hook) { vipLevel = std::move(hook); }

  // The colony actions "craft" and "equipment-upgrade", with the payload's numbers.
  Economy::IArsenalSpending& Spending() { return spending; }

  Engine::Event<>& Changed() { return changed; }
  // Once per finished craft, with the new piece and the time it was done.
  Engine::Event<const Core::EquipmentItem&, int64_t>& Crafted() { return crafted; }

 private:
  class SpendingPort final : public Economy::IArsenalSpending {
   public:
    explicit SpendingPort(ArsenalService& arsenal) : arsenal(arsenal) {}
    std::vector<Core::ResourceAmount> CraftCost(int32_t rarity) const override;
    std::optional<int64_t> UpgradeCredits(std::string_view itemId) const override;
    bool TryStartCraft(int32_t set, int32_t slot, int32_t rarity) override;
    bool TryUpgrade(std::string_view itemId) override;

   private:
    ArsenalService& arsenal;
  };

  Core::EquipmentItem* FindMutable(std::string_view pieceId);
  // True when the span's walk flipped the stall.
  bool WalkEnergy(int64_t timestamp);
  bool Covered() const;

  const Core::GameDatabase* database;
  const Economy::BuildingManager* buildings;
  Economy::ResourceInventory* inventory;
  Core::GameClock* clock;
  std::vector<Core::EquipmentItem> items;
  std::map<std::string, int32_t> blueprints;
  double equipmentXp = 0;
  std::optional<Core::ArsenalJobSaveData> craft;
  EnergyHook distribution;
  Economy::EnergyGrid* grid = nullptr;
  int64_t energySettledAt = 0;
  std::function<bool()> remoteAuthority;
  std::function<int32_t()> vipLevel;
  Engine::Event<> changed;
  Engine::Event<const Core::EquipmentItem&, int64_t> crafted;
  SpendingPort spending{*this};
};

}  // namespace QuarnHalvane::Arsenal
