#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "combat/combat_report.h"
#include "core/debris_outcome.h"
#include "core/save/fleet_save_data.h"
#include "core/save/mailbox_save_data.h"
#include "engine/core/event.h"

namespace QuarnHalvane::World {
class CreatureSlot;
}  // namespace QuarnHalvane::World

namespace QuarnHalvane::Mail {

// The player's personal mailbox, the one sink of reports: battles, colony attacks, missing
// targets, convoys, arena weeks, quest days, committee rewards and the personal copies of the
// server's strategic reports are filed here by their owners. It keeps at most
// MailRules::MaxMessages messages and never gives an id twice. The session keeps one; a caller
// may also build a private one as a scratch tool (load, file, capture). Main thread only.
class MailboxService {
 public:
  MailboxService() = default;
  MailboxService(const MailboxService&) = delete;
  MailboxService& operator=(const MailboxService&) = delete;

  // In order of arrival (a loaded mailbox keeps the saved order). The view, and the pointers
  // Find and Latest give, hold until the next change.
  std::span<const Core::MailMessageSaveData> Messages() const { return record.Messages; }
  int32_t Count() const { return static_cast<int32_t>(record.Messages.size()); }
  int32_t UnreadCount() const;
  // The last message in list order; null when empty.
  const Core::MailMessageSaveData* Latest() const;
  // The first message with the id; null when none.
  const Core::MailMessageSaveData* Find(int32_t id) const;
  // The id the next filed message receives.
  int32_t NextId() const { return record.NextId; }

  // True when the message exists and was unread; Changed only then.
  bool MarkRead(int32_t id);
  // True when a message with the id was removed (the first); Changed only then.
  bool Delete(int32_t id);
  // Removes every read message; Changed once when any was removed.
  int32_t DeleteAllRead();

  // Files a message: the next id, unread, appended, the mailbox pruned, Changed raised. The
  // message comes back as filed, by value, also when the prune removed it at once (the oldest
  // of a full mailbox of unread messages): whether it stayed is Find(id). When the next id is
  // the last of the 32-bit range, the kept messages are numbered again from 1 first.
  Core::MailMessageSaveData Add(Core::MailMessageSaveData message);

  // The filings of each owner, through Add.
  Core::MailMessageSaveData FileBattleReport(int64_t timestamp, const World::CreatureSlot* creature,
                                             const Combat::CombatReport* report,
                                             const Combat::CombatReportSide* playerSide,
                                             const Core::DebrisOutcome& debris, const Core::FleetCargo* reward,
                                             int32_t fluxSpent, bool fleetReturning);
  // Files nothing without a report.
  std::optional<Core::MailMessageSaveData> FilePvpReport(const Core::PvpReportSaveData* report);
  Core::MailMessageSaveData FileTargetMissing(int64_t timestamp, Core::TargetKind kind, int32_t targetId,
                                              int32_t packed, int32_t fluxRefunded);
  Core::MailMessageSaveData FileConvoy(const Core::ConvoyOrder& order);
  // Stamped at the Monday 00:00 UTC that ends the arena week.
  Core::MailMessageSaveData FileArenaReward(int64_t week, int32_t rank, int32_t tokens);
  // Stamped at 00:00 UTC of the day after.
  Core::MailMessageSaveData FileQuestReward(int64_t day);
  Core::MailMessageSaveData FileCommitteeReward(int64_t at, std::string text);
  Core::MailMessageSaveData FileStrategicProjection207(Core::MailMessageSaveData message);

  // The save's mail section: the messages in list order and the next id.
  Core::MailboxSaveData Capture() const { return record; }
  // Replaces the contents by the section's restore (null: empty, next id 1); no Changed.
  void LoadFrom(const Core::MailboxSaveData* data);
  // Empty, next id 1.
  void StartNew();

  // Raised after a change by Add, MarkRead, Delete or DeleteAllRead.
  Engine::Event<>& Changed() { return changed; }

  // A battle's lines as the mailbox keeps them.
  static std::vector<Core::BattleGroupSaveData> GroupsOf(const Combat::CombatReportSide* side);
  static std::vector<Core::BattleReasonSaveData> ReasonsOf(const Combat::CombatReport* report);
  // The first side of the report that is not the very side `mine` points at; null when none.
  static const Combat::CombatReportSide* EnemyOf(const Combat::CombatReport* report,
                                                 const Combat::CombatReportSide* mine);

 private:
  Core::MailboxSaveData record;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Mail
