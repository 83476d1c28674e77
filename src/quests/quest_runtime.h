#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/items/speedup_kind.h"
#include "engine/json/json_fwd.h"
#include "quests/quest_row.h"

namespace QuarnHalvane::Core {
struct ColonyExpedition;
struct EquipmentItem;
struct FleetSlotSaveData;
struct SignalMission;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ProductionLane;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::Quests {

class IQuestSession;
class QuestService;

// What a claim did: refused (nothing changed), made here (how many goals, chests or items), or
// handed to the server, whose next view brings the outcome.
struct QuestClaimResult {
  enum class Kind { Refused, Claimed, Sent };
  Kind Result = Kind::Refused;
  int32_t Count = 0;

  static QuestClaimResult Refusal() { return {}; }
  static QuestClaimResult Made(int32_t count) { return {count > 0 ? Kind::Claimed : Kind::Refused, count}; }
  static QuestClaimResult ToServer() { return {Kind::Sent, 0}; }
  bool Refused() const { return Result == Kind::Refused; }
  bool Claimed() const { return Result == Kind::Claimed; }
  bool Sent() const { return Result == Kind::Sent; }
  bool operator==(const QuestClaimResult&) const = default;
};

// A creature hunt's battle as the counters read it.
struct QuestHunt {
  bool Resolved = false;
  bool NormalHunt = true;
  bool CreatureKilled = false;
  bool HasCaptain = false;
  int32_t SlotIndex = 0;
  int32_t CreatureObjectId = 0;
  int64_t ResolvedAt = 0;
};

// The quest service bound to the running session: colony events become counters once each, the
// colony's state is observed into the maxima, each day's records and flags are kept, past days
// with unclaimed chests are mailed once, and the player's claims run here with a save or, while
// the server owns the colony economy, go to the server as colony commands. The session's wiring
// feeds the handlers from the colony's events; they run whoever owns the economy and never throw
// for incomplete data. Main thread only.
class QuestRuntime {
 public:
  static constexpr std::array<const char*, 4> ResourceBuildings = {"MetalMine", "IonexExtractor", "WaterFacility",
                                                                   "CrystalMine"};
  // Flux tubes are refused above this balance: a tube's 10 Flux would pass the cap of 2000.
  static constexpr int32_t FluxTubeCeiling = 1990;
  static constexpr int32_t FluxTubeRefund = 10;

  // Initialises the journal at its horizon (or at now, for a new one) and observes the colony.
  explicit QuestRuntime(IQuestSession& session);

  QuestService& Quests() const;
  int32_t CommandLevel() const;
  int64_t Budget(int32_t level) const;

  void EnsureDay(int64_t at);
  bool Record(const std::string& factId, const std::string& kind, int64_t at, double amount);

  // Event handlers.
  void TrackConstruction(int64_t at);
  void ConstructionCompleted(const std::string& jobKey, int64_t at);
  void CompletionBoundaryReached(int64_t at);
  void NominalProduction(const std::string& resourceId, int64_t from, int64_t to, double amount);
  void ResearchProgressed(const std::string& jobKey, int64_t from, int64_t to);
  void ResearchCompleted(const std::string& jobKey, int64_t at);
  void UnitCompleted(const Economy::ProductionLane& lane, int64_t at);
  void Crafted(const Core::EquipmentItem& item, int64_t at);
  void RepairCompleted(const std::string& repairId, int64_t at);
  void HuntCompleted(const QuestHunt& hunt);
  void SharedWorldReturned(const Core::ColonyExpedition& receipt);
  void Returned(int32_t slotIndex, const Core::FleetSlotSaveData& slot, int64_t at);
  void SignalReturned(const Core::SignalMission& mission, int64_t at);

  void ObserveState();
  void UpdateMaximumFlags(int64_t day);
  std::vector<QuestRow> GrowthRows();
  // The quest upkeep; nothing while the server owns the colony economy.
  void Refresh();

  // None claims every completed goal.
  QuestClaimResult ClaimGrowth(const std::optional<std::string>& goalId);
  // None claims every chest of the day that can be claimed.
  QuestClaimResult ClaimDaily(int64_t day, std::optional<int32_t> threshold);
  QuestClaimResult OpenPack(const std::string& packId, int32_t count);
  QuestClaimResult UseFluxTube();
  QuestClaimResult UseSpeedup(int32_t minutes, const std::string& jobId, Economy::SpeedupKind kind);

 private:
  // Logs a kind of incomplete event once for the life of the runtime.
  void LogOnce(std::size_t which, const char* text);
  QuestClaimResult Send(const std::string& action, Engine::Json::Object payload);

  IQuestSession& session;
  std::array<bool, 4> logged{};
};

}  // namespace QuarnHalvane::Quests
