#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/save/crate_catalog_state_179.h"
#include "core/save/quest_resource_pack.h"

namespace QuarnHalvane::Core {
struct PlayerProgressionData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {

class DiamondWallet;
class ModifierService;
// The speed-up vocabulary (economy/items/speedup_kind.h) sits above the wallet, which the items
// spend from; the port names it without including it.
enum class SpeedupKind : int32_t;

// What the premium shop's and VIP's local operations read and change of the game session beyond
// the progression record: the tick, saving, the wallet, the colony's storage, the quest journal
// (its speed-up stocks, resource packs and quest points), the crate catalogue and production
// reference, and the captain roster a level pack grants into. The session implements it; a
// receiver the game does not have yet answers "none", and what would go to it is refused.
class IVipSession {
 public:
  // Minutes -> count, as SpeedupStock.
  using Stock = std::map<int32_t, int64_t>;
  // Command Centre level, resource id -> production per hour, as CrateCatalog179::ProductionReference.
  using ProductionReferenceHook = std::function<double(int32_t commandLevel, const std::string& resourceId)>;

  virtual ~IVipSession() = default;

  virtual bool LocalPlaytestAvailable() const = 0;
  virtual int64_t Now() const = 0;
  // The simulation tick at now.
  virtual void RunTick() = 0;
  // Saves now; the save-blocked reason when refused.
  virtual std::optional<std::string> Save() = 0;

  // Null before the session has built them.
  virtual Core::PlayerProgressionData* Progression() = 0;
  virtual DiamondWallet* Wallet() = 0;
  virtual ModifierService* Modifiers() = 0;
  virtual int32_t CommandCentreLevel() const = 0;

  // The free space of a resource of the game database (capacity less what is held); none for an
  // id the database does not know.
  virtual std::optional<double> FreeSpace(const std::string& resourceId) const = 0;
  virtual void CreditResource(const std::string& resourceId, int64_t amount) = 0;

  // The catalogue the crates are evaluated from (null: the built-in one) and the production per
  // hour a production crate stands for (empty without one).
  virtual const Core::CrateCatalogState179* CrateCatalogue() const = 0;
  virtual ProductionReferenceHook ProductionReference() const = 0;

  // The quest journal's speed-up stock of a kind (General: its Speedups; another kind: its typed
  // entry, created empty when missing); null without a journal. Written through the pointer.
  virtual Stock* JournalStock(SpeedupKind kind) = 0;
  // Puts a resource pack into the journal's packs under the key; false, with nothing changed,
  // without a journal.
  virtual bool CanReceiveQuestPacks() const = 0;
  virtual void AddQuestPack(const std::string& key, Core::QuestResourcePack pack) = 0;
  // Today's quest points; 0 without a quest service.
  virtual int32_t QuestPointsToday() const = 0;

  // The captain roster; without one every question below answers "none" and nothing is granted.
  virtual bool HasRoster() const = 0;
  // The captain chests' groups, in order.
  virtual std::span<const std::span<const std::string_view>> ChestGroups() const = 0;
  virtual bool OwnsCaptain(std::string_view captainId) const = 0;
  virtual int64_t CaptainShards(std::string_view captainId) const = 0;
  virtual int64_t TacticalReports() const = 0;
  // The captain through the acquisition rules' channel "vip"; false when they refuse.
  virtual bool ReceiveVipCaptain(const std::string& receipt, std::string_view captainId, int32_t vipLevel) = 0;
  virtual void AddCaptainShards(std::string_view captainId, int32_t amount) = 0;
  virtual void AddTacticalReports(int64_t amount) = 0;
  // Tells the roster's readers that it grew.
  virtual void CountRosterGrowth() = 0;
};

}  // namespace QuarnHalvane::Economy
