#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy/items/arena_speedup_job.h"
#include "economy/items/speedup_kind.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {
class GameDatabase;
struct EquipmentItem;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class BuildingManager;
class ResearchManager;
class ResourceInventory;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Quests {

class QuestService;

// The game session as the quest runtime reaches it. A service the colony does not have is null
// and observes nothing. Main thread only.
class IQuestSession {
 public:
  virtual ~IQuestSession() = default;

  virtual const Core::GameDatabase& Database() const = 0;
  // The game clock's now.
  virtual int64_t Now() const = 0;
  virtual QuestService& Quests() = 0;
  // 0 without a Command Centre.
  virtual int32_t CommandCentreLevel() const = 0;
  virtual const Economy::BuildingManager* Buildings() const = 0;
  virtual const Economy::ResearchManager* Research() const = 0;
  virtual Economy::ResourceInventory* Inventory() = 0;
  // 0 without a DSSA record.
  virtual int32_t HighestClearedDssaStage() const = 0;
  virtual std::vector<int32_t> OwnedCaptainLevels() const = 0;
  // The arsenal's items; empty without an arsenal.
  virtual std::vector<Core::EquipmentItem> ArsenalItems() const = 0;

  virtual bool ServerColonyEconomy() const = 0;
  virtual bool IsSaveBlocked() const = 0;
  // Errors of the save (a conflict) pass to the caller.
  virtual void SaveNow() = 0;
  virtual void SimulationTick() = 0;
  virtual void TickProduction() = 0;

  virtual void FileQuestReward(int64_t day) = 0;
  virtual void GrantVelix(int64_t amount) = 0;
  virtual void SettleFlux() = 0;
  virtual int32_t FluxBalance() const = 0;
  virtual void RefundFlux(int32_t amount) = 0;

  // The colony's jobs a speed-up can shorten now.
  virtual std::vector<Economy::ArenaSpeedupJob> SpeedupJobs() = 0;
  // The server's own item command for a speed-up; false when it refused at once.
  virtual bool UseServerSpeedup(Economy::SpeedupKind kind, int32_t minutes, const std::string& jobId) = 0;
  // Starts the colony command on the server client's operation "colony", without a completion
  // callback or intent test; false when there is no client to take it.
  virtual bool StartColonyCommand(const std::string& action, Engine::Json::Value payload) = 0;
  // A committee fact; nothing while the session has no committee runtime.
  virtual void RecordCommitteeFact(const std::string& factId, const std::string& kind, int64_t at, double amount) = 0;
};

}  // namespace QuarnHalvane::Quests
