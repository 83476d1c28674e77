#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

namespace QuarnHalvane::Core {
struct CaptainRosterSaveData;
struct CommitteeRemoteView;
struct CrateCatalogState179;
struct QuestJournal;
class QuestCommitteeSave;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Committee {

// The game session as the committee runtime reads and changes it. Every answer is read afresh;
// the session's wiring fills it over the live services.
class ICommitteeSession {
 public:
  virtual ~ICommitteeSession() = default;

  // The local playtest gate: the event runs on the device only while it is open.
  virtual bool LocalPlay() const = 0;
  virtual int64_t Now() const = 0;
  virtual int32_t CommandCentreLevel() const = 0;
  virtual bool PrologueActive() const = 0;
  // The rules text resource; none when it cannot be read.
  virtual std::optional<std::string> RulesText() const = 0;

  // The quest progress's committee record and journal, and what the quest service says of its
  // days.
  virtual Core::QuestCommitteeSave& CommitteeRecord() = 0;
  virtual Core::QuestJournal& Journal() = 0;
  virtual std::vector<int64_t> QuestDays() const = 0;
  // The ids of the day's complete daily rows.
  virtual std::vector<std::string> CompleteDailyRows(int64_t day) const = 0;
  // The quest day's Command Centre level, none without a quest day.
  virtual std::optional<int32_t> QuestDayCommandLevel(int64_t day) const = 0;
  virtual const Core::CrateCatalogState179* CrateCatalog() const = 0;
  virtual int32_t ResearchLevel(const std::string& researchId) const = 0;
  // Lends the research manager the special-currency balance and spending.
  virtual void SetSpecialCurrency(std::function<int64_t(const std::string&)> balance,
                                  std::function<bool(const std::string&, int64_t)> spend) = 0;

  // Every running job: its id and its full duration in seconds.
  virtual std::vector<std::pair<std::string, double>> RunningJobs() const = 0;

  // Deliveries and purchases.
  virtual void GrantVelix(int64_t amount) = 0;
  // None when the session has no roster.
  virtual Core::CaptainRosterSaveData* Roster() = 0;
  virtual void AddShards(const std::string& captainId, int32_t amount) = 0;
  virtual void FileCommitteeReward(int64_t at, std::string text) = 0;
  // Settles production, then adds the totals to the inventory; false, changing nothing, when
  // they do not fit the storage or name an unknown resource.
  virtual bool AddPackResources(const std::map<std::string, int64_t>& totals) = 0;
  virtual void SaveNow() = 0;

  // The server: its latest committee view (null without a client or a view), its ownership of
  // the colony economy, and the world upload.
  virtual std::shared_ptr<const Core::CommitteeRemoteView> ServerCommittee() const = 0;
  virtual bool ServerOwnsEconomy() const = 0;
  virtual bool SessionReady() const = 0;
  virtual bool ClientConfigured() const = 0;
  virtual bool ClientBusy() const = 0;
  virtual bool CanUploadWorld() const = 0;
  // Ends when the upload has finished (or failed).
  virtual Engine::Routine UploadWorld() = 0;
  // Runs the routine on the session, resumed between frames.
  virtual void StartRoutine(Engine::Routine routine) = 0;
};

}  // namespace QuarnHalvane::Committee
