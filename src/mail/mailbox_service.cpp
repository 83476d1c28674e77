/*
 * Keeps one saved record and works on it in place: lookups scan its message list from the front,
 * and changes edit the list and then raise the event. The filing methods differ in the payload
 * they attach and end in Add, where the message is numbered, marked unread and appended and the
 * list pruned. LoadFrom and StartNew replace the whole record without an event, so whatever shows
 * the mailbox must be refreshed separately after them.
 */
#include "mail/mailbox_service.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/arena_calendar.h"
#include "core/game_reset_calendar.h"
#include "engine/text/saturating_math.h"
#include "world_map/map_object.h"

namespace QuarnHalvane::Mail {

using Core::MailKind;
using Core::MailMessageSaveData;

int32_t MailboxService::UnreadCount() const {
  return static_cast<int32_t>(std::count_if(record.Messages.begin(), record.Messages.end(),
                                            [](const MailMessageSaveData& message) { return !message.IsRead; }));
}

const MailMessageSaveData* MailboxService::Latest() const {
  return record.Messages.empty() ? nullptr : &record.Messages.back();
}

const MailMessageSaveData* MailboxService::Find(int32_t id) const {
  const auto found = std::find_if(record.Messages.begin(), record.Messages.end(),
                                  [id](const MailMessageSaveData& message) { return message.Id == id; });
  return found == record.Messages.end() ? nullptr : &*found;
}

bool MailboxService::MarkRead(int32_t id) {
  auto found = std::find_if(record.Messages.begin(), record.Messages.end(),
                            [id](const MailMessageSaveData& message) { return message.Id == id; });
  if (found == record.Messages.end() || found->IsRead) return false;
  found->IsRead = true;
  // Raised after the flag is set, so a listener asking for UnreadCount gets the new number.
  changed.Raise();
  return true;
}

bool MailboxService::Delete(int32_t id) {
  const auto found = std::find_if(record.Messages.begin(), record.Messages.end(),
                                  [id](const MailMessageSaveData& message) { return message.Id == id; });
  if (found == record.Messages.end()) return false;
  // Later messages move down one place, so pointers taken earlier no longer hold. NextId stays:
  // deleting message 3 of 3 still makes the next one 4.
  record.Messages.erase(found);
  changed.Raise();
  return true;
}

int32_t MailboxService::DeleteAllRead() {
  const auto removed =
      std::erase_if(record.Messages, [](const MailMessageSaveData& message) { return message.IsRead; });
  if (removed > 0) changed.Raise();
  return static_cast<int32_t>(removed);
}

MailMessageSaveData MailboxService::Add(MailMessageSaveData message) {
  // The id after the last one cannot be given: number the kept ones again, as a restore would.
  if (record.NextId == std::numeric_limits<int32_t>::max()) record.Renumber();
  // The caller's id and read flag are overwritten. NextId is below the maximum here, so the
  // increment cannot overflow.
  message.Id = record.NextId++;
  message.IsRead = false;
  // Copied, not moved: the local message is the return value, and the stored one may be gone after
  // the prune.
  record.Messages.push_back(message);
  // Runs after the append, so the new message is weighed by age like the rest, and before the
  // event, so listeners see the list within its bound.
  record.Prune();
  changed.Raise();
  return message;
}

std::vector<Core::BattleGroupSaveData> MailboxService::GroupsOf(const Combat::CombatReportSide* side) {
  std::vector<Core::BattleGroupSaveData> groups;
  if (side == nullptr) return groups;
  groups.reserve(side->Groups.size());
  for (const Combat::CombatReportGroup& group : side->Groups)
    groups.push_back({group.UnitId, group.Tier, group.StartCount, group.Intact, group.Damaged, group.Permanent});
  return groups;
}

std::vector<Core::BattleReasonSaveData> MailboxService::ReasonsOf(const Combat::CombatReport* report) {
  std::vector<Core::BattleReasonSaveData> reasons;
  if (report == nullptr) return reasons;
  reasons.reserve(report->Reasons.size());
  for (const Combat::CombatReason& reason : report->Reasons)
    reasons.push_back({reason.Type, reason.Favorable, reason.Ratio});
  return reasons;
}

const Combat::CombatReportSide* MailboxService::EnemyOf(const Combat::CombatReport* report,
                                                        const Combat::CombatReportSide* mine) {
  if (report == nullptr) return nullptr;
  // Compares addresses, not contents, so `mine` has to point into this report's Sides; a copy of a
  // side matches none. A null `mine` gives the first side.
  for (const Combat::CombatReportSide& side : report->Sides)
    if (&side != mine) return &side;
  return nullptr;
}

MailMessageSaveData MailboxService::FileBattleReport(int64_t timestamp, const World::CreatureSlot* creature,
                                                     const Combat::CombatReport* report,
                                                     const Combat::CombatReportSide* playerSide,
                                                     const Core::DebrisOutcome& debris, const Core::FleetCargo* reward,
                                                     int32_t fluxSpent, bool fleetReturning) {
  Core::BattleReportSaveData battle;
  // The player side's outcome wins over the report's: a report of Defeat with a player side of
  // Victory is filed as Victory. With neither it is a Draw.
  battle.Outcome = playerSide ? playerSide->Outcome : report ? report->Outcome : Combat::CombatOutcome::Draw;
  if (creature != nullptr) {
    battle.CreatureObjectId = creature->ObjectId();
    battle.CreatureLevel = creature->Level();
    battle.CreatureVariant = creature->Variant();
    battle.Packed = creature->Coordinate().PackedIndex();
  }
  battle.PlayerGroups = GroupsOf(playerSide);
  battle.CreatureGroups = GroupsOf(EnemyOf(report, playerSide));
  battle.Reasons = ReasonsOf(report);
  // Only these three amounts are taken; water in the cargo is not recorded.
  if (reward != nullptr) {
    battle.RewardMetal = reward->Metal;
    battle.RewardIonex = reward->Ionex;
    battle.RewardCrystal = reward->Crystal;
  }
  battle.DebrisMetal = debris.Metal;
  battle.DebrisIonex = debris.Ionex;
  battle.DebrisCrystal = debris.Crystal;
  // The amounts above are stored either way; this flag tells whether they met the spawn threshold.
  battle.DebrisSpawned = debris.MeetsSpawnThreshold;
  battle.FluxSpent = fluxSpent;
  battle.FleetReturning = fleetReturning;
  MailMessageSaveData message;
  message.Kind = MailKind::BattleReport;
  message.Timestamp = timestamp;
  message.Battle = std::move(battle);
  return Add(std::move(message));
}

std::optional<MailMessageSaveData> MailboxService::FilePvpReport(const Core::PvpReportSaveData* report) {
  if (report == nullptr) return std::nullopt;
  MailMessageSaveData message;
  // The same kind as a creature battle; the two differ in whether Pvp or Battle is set.
  message.Kind = MailKind::BattleReport;
  message.Timestamp = report->Timestamp;
  message.Pvp = *report;
  return Add(std::move(message));
}

MailMessageSaveData MailboxService::FileTargetMissing(int64_t timestamp, Core::TargetKind kind, int32_t targetId,
                                                      int32_t packed, int32_t fluxRefunded) {
  MailMessageSaveData message;
  message.Kind = MailKind::System;
  message.Timestamp = timestamp;
  message.Missing = Core::TargetMissingSaveData{kind, targetId, packed, fluxRefunded};
  return Add(std::move(message));
}

MailMessageSaveData MailboxService::FileConvoy(const Core::ConvoyOrder& order) {
  MailMessageSaveData message;
  message.Kind = MailKind::Reward;
  message.Timestamp = order.ClosedAt;
  message.Convoy = order;
  return Add(std::move(message));
}

MailMessageSaveData MailboxService::FileArenaReward(int64_t week, int32_t rank, int32_t tokens) {
  MailMessageSaveData message;
  message.Kind = MailKind::Reward;
  // The week's end, not the time of filing: a reward filed late is old already, and a full mailbox
  // may prune it at once.
  message.Timestamp = Core::ArenaCalendar::WeekEnd(week);
  message.ArenaReward = Core::ArenaRewardMailSaveData{week, rank, tokens};
  return Add(std::move(message));
}

MailMessageSaveData MailboxService::FileQuestReward(int64_t day) {
  MailMessageSaveData message;
  message.Kind = MailKind::Reward;
  // Day 20000 is stamped at the start of day 20001. The addition saturates, so the largest day
  // does not overflow.
  message.Timestamp = Core::GameResetCalendar::Start(Engine::SaturatingAdd(day, int64_t{1}));
  message.QuestDay = day;
  return Add(std::move(message));
}

MailMessageSaveData MailboxService::FileCommitteeReward(int64_t at, std::string text) {
  MailMessageSaveData message;
  message.Kind = MailKind::Reward;
  message.Timestamp = at;
  message.CommitteeRewardText = std::move(text);
  return Add(std::move(message));
}

// The caller fills in kind, timestamp and payload beforehand; only the id and the read flag are
// set on the way, by Add.
MailMessageSaveData MailboxService::FileStrategicProjection207(MailMessageSaveData message) {
  return Add(std::move(message));
}

void MailboxService::LoadFrom(const Core::MailboxSaveData* data) {
  record = data ? *data : Core::MailboxSaveData();
  // Works on the copy, so the caller's section stays as it was: repeated and non-positive ids are
  // dropped, the list is pruned to its bound and NextId is put past the highest id.
  record.Restore();
}

void MailboxService::StartNew() { record = Core::MailboxSaveData(); }

}  // namespace QuarnHalvane::Mail
