#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/save/crate_catalog_state_179.h"
#include "core/save/quest_progress_save.h"
#include "engine/core/event.h"
#include "quests/quest_row.h"

namespace QuarnHalvane::Core {
struct ArenaMatch;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Quests {

// The save's quest progress for the life of a game session: facts counted once by receipt, work
// seconds counted through cursors, production split at UTC midnight, observed maxima, and the
// recorded quest events. Days, receipts, cursors and events are trimmed as days are added, so a
// journal played for years stays the size of a few weeks.
//
// The quest rules read only the counters: growth goals, milestones, captain keys, daily rows and
// their chests. Rewards go into the journal's stocks (a resource pack, a general speed-up item,
// Flux tubes); a chest's Velix and the captain keys are the caller's to pay. Every claim works
// out its reward before it changes anything, so a crate the catalogue cannot evaluate (its
// ItemEconomyRefusal passes through) leaves the journal as it was. Main thread only.
class QuestService {
 public:
  using Budget = std::function<int64_t(int32_t level)>;
  // Whether the game data defines a building.
  using BuildingTest = std::function<bool(std::string_view buildingId)>;

  struct CaptainKeyReward208 {
    std::string Id;
    int32_t PlatinumKeys = 0;
    int32_t Progress = 0;
    int32_t Required = 0;
    bool Claimed = false;

    bool Complete() const { return Progress >= Required; }
  };

  static constexpr int32_t RewardSnapshotProtocol207 = 1;
  static constexpr std::string_view NoBuildingText = "Bina tanımı henüz bağlı değil.";
  static constexpr std::string_view NoSystemText = "Bu hedefin oyun sistemi henüz bağlı değil.";

  // Days, and events, older than this many days go, unless a day holds a frozen chest the player
  // earned and has not claimed.
  static constexpr int64_t KeptDays = 35;
  // A work cursor this far behind the horizon belongs to a job long over (jobs last at most 30
  // days), so no report can still move it.
  static constexpr int64_t KeptCursorDays = 62;
  static constexpr std::size_t KeptReceipts = 8192;

  explicit QuestService(std::optional<Core::QuestProgressSave> saved = std::nullopt,
                        std::optional<Core::CrateCatalogState179> catalog = std::nullopt);

  // A copy for the save; the service keeps its own.
  Core::QuestProgressSave Capture() const { return state; }
  const Core::QuestJournal& Journal() const { return state.Journal; }
  Core::QuestJournal& Journal() { return state.Journal; }
  const Core::CrateCatalogState179& CrateCatalog() const { return crateCatalog; }
  // The committee event's ledger, which the committee runtime keeps inside the quest progress.
  Core::QuestCommitteeSave& Committee() { return state.Committee; }
  // The server's quest state in place of the live one, while the server owns the colony economy:
  // its journal as a copy written to JSON and read back, a new event map of its events; the
  // committee record stays. A journal that does not read back leaves the live state as it was
  // (false, one warning).
  bool ReplaceWithServerProgress(const Core::QuestProgressSave& server);
  // None installs the built-in catalogue; an invalid one is refused (false, one warning) and the
  // held one stays.
  bool SetCrateCatalog(const Core::CrateCatalogState179* catalog);

  void Initialize(int64_t now, int32_t level, const Budget& budget);
  void EnsureDays(int64_t time, int32_t level, const Budget& budget);

  const Core::QuestDay* Day(int64_t day) const;
  double OnDay(int64_t day, const std::string& key) const;
  double Total(const std::string& key) const;
  double Maximum(const std::string& key) const;

  void Observe(const std::string& key, double value);
  bool Record(const std::string& factId, const std::string& kind, int64_t at, double amount);
  void RecordWork(const std::string& jobId, const std::string& kind, int64_t from, int64_t to);
  void RecordProduction(const std::string& resource, int64_t from, int64_t to, double nominal);

  bool RecordArena(const Core::ArenaMatch* match, const std::string& playerId);
  int32_t ArenaParticipation(int64_t day) const;
  bool ArenaDailyComplete(int64_t day) const { return ArenaParticipation(day) > 0; }
  bool RecordArenaPreparation(int64_t day);
  bool ArenaPreparationComplete() const;
  bool RecordExploration(const std::string& missionId, int64_t day);
  int32_t ExplorationParticipation(int64_t day) const;
  // A quest event the server recorded, under its own key; one already there stays.
  bool RecordServerEvent(const std::string& key, const Core::QuestEvent& event);

  Engine::Event<int64_t>& ProgressRecorded() { return progressRecorded; }

  // The 60 growth rows at the Command Centre level; the only place growth completions are
  // recorded, and a completion is never undone.
  std::vector<QuestRow> GrowthRows(int32_t level, const BuildingTest& buildingTest);
  // What GrowthRows marks complete, without building the rows (the upkeep's every-tick form).
  void CompleteGrowthGoals(int32_t level, const BuildingTest& buildingTest);
  // The growth reward of a level 1 to 30 from the held catalogue; none outside.
  std::optional<Core::QuestReward> PreviewGrowth(int32_t level, const Budget& budget) const;
  // The frozen reward of the goal, else its level's; once claimed, what its unopened pack holds.
  std::optional<Core::QuestReward> PreviewGrowthReward207(const std::string& id, int32_t level,
                                                          const Budget& budget) const;
  std::optional<Core::QuestReward> ClaimGrowth(const QuestRow* row, const Budget& budget);
  // The Flux tubes of the milestones newly reached, granted once each.
  int32_t ClaimMilestones();
  std::array<CaptainKeyReward208, 2> CaptainKeyRewards208() const;
  // The Platinum keys to grant; 0 when refused.
  int32_t ClaimCaptainKeys208(const std::string& id, bool unlocked);

  std::vector<QuestRow> DailyRows(int64_t day) const;
  int32_t DailyPoints(int64_t day) const;
  // The thresholds of the day that can be claimed now, lowest first.
  std::vector<int32_t> AvailableChests(int64_t day) const;
  std::optional<Core::QuestReward> PreviewChest(int64_t day, int32_t threshold) const;
  std::optional<Core::QuestReward> ClaimChest(int64_t day, int32_t threshold);
  // Freezes a past day's claimable chests as its reward mail is filed.
  void FileDailyRewards(int64_t day);
  // Freezes every pending growth and chest reward against later changes of the catalogue, the
  // budget and the level; how many. All are worked out before any is stored.
  int32_t FreezePendingRewards207(int32_t level, const Budget& budget);
  // Puts a claimed reward into the stocks; its Velix is the caller's to pay.
  void StoreReward(const std::string& id, const Core::QuestReward& reward);

 private:
  // The reward with its resources and crate replaced by the unopened pack under the id; none
  // when no pack is held there.
  std::optional<Core::QuestReward> StoredPackView(const std::string& id, Core::QuestReward reward) const;
  Core::QuestReward ChestCrateReward(const Core::QuestDay& day, int32_t threshold) const;
  // A day holds a chest the player earned, has not claimed and can still claim.
  bool HoldsUnclaimedChest(const Core::QuestDay& day) const;
  Core::QuestDay* UnlockedDay(int64_t day);
  int32_t CountEvents(int64_t day, const char* kind, const char* otherKind) const;
  // The bounds of the saved lists, kept as a day is added at `today`.
  void Trim(int64_t today);

  Core::QuestProgressSave state;
  Core::CrateCatalogState179 crateCatalog;
  // The receipts for lookups; Receipts keeps their order.
  std::unordered_set<std::string> receipts;
  Engine::Event<int64_t> progressRecorded;
};

}  // namespace QuarnHalvane::Quests
