#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "core/save/crate_catalog_state_179.h"
#include "core/save/quest_progress_save.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Core {
struct ArenaMatch;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Quests {

// The save's quest progress for the life of a game session: facts counted once by receipt, work
// seconds counted through cursors, production split at UTC midnight, observed maxima, and the
// recorded quest events. Days, receipts, cursors and events are trimmed as days are added, so a
// journal played for years stays the size of a few weeks. Main thread only.
class QuestService {
 public:
  using Budget = std::function<int64_t(int32_t level)>;

  // Days, and events, older than this many days go (unless a day holds an unclaimed chest).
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

  Engine::Event<int64_t>& ProgressRecorded() { return progressRecorded; }

 private:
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
