#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/arena_state.h"
#include "core/save/crate_catalog_state_179.h"
#include "core/save/quest_progress_save.h"
#include "economy/items/arena_speedup_job.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {
struct ProductionLaneSaveData;
struct UnitInventoryEntry;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Server {

// What the server client needs of the game session, so that it never includes the session.
// Main thread only.
class IRemoteClientSession {
 public:
  enum class SaveResult {
    Saved,
    // Saving is blocked for the run (IsSaveBlocked holds).
    Blocked,
    // The save files changed under the game: the request that asked ends at once.
    Conflict,
  };
  struct BuildingState {
    int32_t Level = 0;
    // Under construction or being upgraded.
    bool Busy = false;
  };

  virtual ~IRemoteClientSession() = default;

  virtual SaveResult SaveNow() = 0;
  virtual bool IsSaveBlocked() const = 0;
  virtual std::string SaveBlockedReason() const = 0;

  // The server's crate catalogue for the quests' crates.
  virtual void AcceptCrateCatalog(const Core::CrateCatalogState179& catalog) = 0;
  // Records a server quest event under its key unless one is recorded there.
  virtual void AddQuestEvent(const std::string& key, const Core::QuestEvent& event) = 0;
  // The server's weekly arena standings for its player, into the reward inventory and mail.
  virtual void ReceiveRemoteHistory(const std::map<int64_t, std::vector<Core::ArenaStanding>>& history,
                                    const std::string& playerId) = 0;

  // A merged alliance world's convoy account, stock, production buffer, Velix and mailbox into
  // the live colony.
  virtual void ApplyConvoyEconomy(const Engine::Json::Value& merged) = 0;

  // The colony's link to the shared world; without one it is never busy and links no profile.
  virtual bool ColonyLinkNetworkBusy() const = 0;
  virtual std::optional<std::string> LinkedProfile() const = 0;
  virtual std::optional<std::string> LinkedAccount() const = 0;

  // The building of that unique id; none when the colony has no such building.
  virtual std::optional<BuildingState> FindBuilding(std::string_view uniqueId) const = 0;
  // The stored setting "quarn.ui.english" is 1.
  virtual bool EnglishTexts() const = 0;

  // The colony's services are built and loaded.
  virtual bool Ready() const = 0;

  // What a server result took from the colony: amounts of resources by id, and Velix.
  struct Payment {
    std::vector<std::pair<std::string, double>> Resources;
    int64_t Velix = 0;
  };
  // Both parts at once; a resource the game does not know is never affordable.
  virtual bool CanAfford(const Payment& payment) const = 0;
  // Spends both parts or neither: false leaves the stock and the wallet as they were.
  virtual bool TrySpend(const Payment& payment) = 0;
  // The colony's running jobs a speed-up can shorten now, read afresh.
  virtual std::vector<Economy::ArenaSpeedupJob> AvailableSpeedups() = 0;
  // The server's unit lanes (all of them) and its deliveries into the ready stock.
  virtual void ApplyServerMilitary(std::span<const Core::ProductionLaneSaveData> lanes,
                                   std::span<const Core::UnitInventoryEntry> deliveries) = 0;
  // Saves, then the live colony as a world document in the server's form; none without a colony.
  virtual std::optional<Engine::Json::Value> CaptureForAccountMigration() = 0;

  // The colony's flux settled to now; none when the colony keeps no flux.
  virtual std::optional<int32_t> SettledFlux() = 0;
  // Credits flux, up to the holding maximum.
  virtual void RefundFlux(int32_t amount) = 0;

  // Replaces the save by the world (with its revision and checkpoint, and no pending colony or
  // PvP command) for the next session to open; false when it refused, the save untouched.
  virtual bool StageCloudWorld(const std::string& json, int64_t revision, const Engine::Json::Value* checkpoint,
                               bool resolvePvp, bool freshColony) = 0;
};

}  // namespace QuarnHalvane::Server
