/*
 * Reads mailbox messages from JSON one by one, repairs their ids and holds the mailbox to its
 * bound. TakeMessages drops only the rows that fail to read, so one bad message does not cost the
 * others. Restore then works on the messages held: it drops bad and repeated ids, settles NextId,
 * through Renumber if the ids have run out, and prunes last. Dropped rows and renumbering are
 * reported through Warn; pruning is silent.
 */
#include "core/save/mailbox_save_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>

#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {
namespace {

void Warn(const std::string& message) { Engine::ReportRepair("[SaveService] " + message); }

// Adds in 64 bits, where three int32_t values cannot overflow, then holds the result to the
// int32_t range: 2,000,000,000 + 2,000,000,000 + 0 gives 2,147,483,647.
int32_t HeldSum(int32_t a, int32_t b, int32_t c) {
  const int64_t sum = int64_t{a} + b + c;
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Equal timestamps fall back to the smaller Id. Two messages alike in both are older neither way
// round, as a sort's comparison requires.
bool Older(const MailMessageSaveData& a, const MailMessageSaveData& b) {
  return a.Timestamp != b.Timestamp ? a.Timestamp < b.Timestamp : a.Id < b.Id;
}

}  // namespace

int32_t BattleReportSaveData::RewardTotal() const { return HeldSum(RewardMetal, RewardIonex, RewardCrystal); }

int32_t BattleReportSaveData::DebrisTotal() const { return HeldSum(DebrisMetal, DebrisIonex, DebrisCrystal); }

// Ids are checked before pruning, so rows that are dropped anyway cannot push good messages past
// the bound.
void MailboxSaveData::Restore() {
  std::set<int32_t> seen;
  std::vector<MailMessageSaveData> kept;
  kept.reserve(Messages.size());
  int64_t highest = 0;
  for (std::size_t i = 0; i < Messages.size(); ++i) {
    MailMessageSaveData& message = Messages[i];
    if (message.Id < 1) {
      Warn(fmt::format("Mail.Messages[{}].Id is {}; the message is dropped.", i, message.Id));
      continue;
    }
    if (!seen.insert(message.Id).second) {
      Warn(fmt::format("Mail.Messages[{}].Id repeats {}; the first is kept.", i, message.Id));
      continue;
    }
    // Taken before pruning, so the id of a message pruned below still counts and is not handed out
    // again, unless Renumber runs.
    highest = std::max<int64_t>(highest, message.Id);
    kept.push_back(std::move(message));
  }
  Messages = std::move(kept);
  // Wide, so that a mailbox holding the highest id cannot wrap to a negative one.
  const int64_t next = std::max<int64_t>(NextId, highest + 1);
  // NextId 5 with highest id 9 gives 10, and NextId 20 stays 20. An empty mailbox gets at least 1,
  // even from a negative NextId.
  if (next > std::numeric_limits<int32_t>::max()) {
    Renumber();
  } else {
    NextId = static_cast<int32_t>(next);
  }
  // Counted after the bad ids are gone, so only pruning can change the size.
  const std::size_t read = Messages.size();
  Prune();
  // A save past the bound keeps no room for the messages it lost.
  if (Messages.size() < read) Messages.shrink_to_fit();
}

// Numbers in filing order: three messages become 1, 2, 3 and NextId 4, and none gives NextId 1. An
// id noted elsewhere may name another message afterwards.
void MailboxSaveData::Renumber() {
  Warn(fmt::format("Mail.NextId would pass {}; the {} kept messages are numbered again from 1.",
                   std::numeric_limits<int32_t>::max(), Messages.size()));
  int32_t id = 0;
  for (MailMessageSaveData& message : Messages) message.Id = ++id;
  NextId = id + 1;
}

void MailboxSaveData::Prune() {
  // Also guards the unsigned subtraction below, which would wrap with fewer messages than the
  // bound.
  if (Messages.size() <= MaxMessages) return;
  // The messages in the order they go: read before unread, older first, and of two alike the
  // one filed first. The excess is dropped in one pass, the kept ones staying in filing order.
  std::vector<std::size_t> order(Messages.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts positions, not messages, so filing order survives. A read message goes before any unread
  // one, however new it is.
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    const MailMessageSaveData& first = Messages[a];
    const MailMessageSaveData& second = Messages[b];
    if (first.IsRead != second.IsRead) return first.IsRead;
    return Older(first, second);
  });
  std::vector<bool> dropped(Messages.size(), false);
  for (std::size_t at = 0; at < Messages.size() - MaxMessages; ++at) dropped[order[at]] = true;
  std::size_t kept = 0;
  for (std::size_t at = 0; at < Messages.size(); ++at) {
    if (dropped[at]) continue;
    // The write position never passes the read position, so no unvisited message is overwritten.
    // The test avoids moving a message onto itself.
    if (kept != at) Messages[kept] = std::move(Messages[at]);
    ++kept;
  }
  Messages.erase(Messages.begin() + static_cast<std::ptrdiff_t>(kept), Messages.end());
}

// Returns nullopt when there is no Messages array or the byte budget in records is refused; an
// empty array gives an empty vector. Without records no budget applies.
std::optional<std::vector<MailMessageSaveData>> MailboxSaveData::TakeMessages(Engine::Json::Value& section,
                                                                              Engine::Json::ReadContext* records) {
  Engine::Json::Object* mailbox = section.TryGetObject();
  Engine::Json::Value* messages = mailbox ? mailbox->FindIgnoreCase("Messages") : nullptr;
  Engine::Json::Array* list = messages ? messages->TryGetArray() : nullptr;
  if (list == nullptr) return std::nullopt;
  // Asked before the reserve, so a list too long for the budget is refused before its memory is
  // taken. Null rows count too.
  if (records != nullptr && !records->Build(list->size() * sizeof(MailMessageSaveData))) return std::nullopt;
  std::vector<MailMessageSaveData> taken;
  taken.reserve(list->size());
  for (std::size_t at = 0; at < list->size(); ++at) {
    const Engine::Json::Value& json = (*list)[at];
    if (json.IsNull()) {
      Warn(fmt::format("Mail.Messages[{}] is null; it is dropped.", at));
      continue;
    }
    MailMessageSaveData message;
    // A fresh context for each row keeps one row's issues from condemning the next; its limit is
    // what the shared budget has left.
    Engine::Json::ReadContext context;
    if (records != nullptr) context.LimitBuiltBytes(records->BuiltBytesLeft());
    const bool read = Engine::Json::FromJson(json, message, context);
    // Charged before the result is looked at, so a row that is then dropped still uses budget. A
    // refusal gives up the whole list and leaves the JSON array as it was.
    if (records != nullptr && !records->Build(context.BuiltBytes())) return std::nullopt;
    if (read && !context.HasIssues()) {
      taken.push_back(std::move(message));
      continue;
    }
    // Only the first issue is reported; the fallback covers a failed read that recorded none, and
    // its empty path leaves out the dot.
    const Engine::Json::ReadIssue issue =
        context.HasIssues() ? context.Issues().front() : Engine::Json::ReadIssue{"", "expected an object"};
    Warn(fmt::format("Mail.Messages[{}]{}{}: {}; the message is dropped.", at, issue.Path.empty() ? "" : ".",
                     issue.Path, issue.Message));
  }
  // A later read of the section finds an empty list, so the messages are not held twice.
  list->clear();
  return taken;
}

const Engine::Json::EnumNames<MailKind>& JsonEnumNames(Engine::Json::Tag<MailKind>) {
  static const Engine::Json::EnumNames<MailKind> names{
      {MailKind::BattleReport, "BattleReport"}, {MailKind::Plunder, "Plunder"}, {MailKind::Reward, "Reward"},
      {MailKind::Alliance, "Alliance"},         {MailKind::System, "System"},
  };
  return names;
}

const Engine::Json::RecordFields<BattleReportSaveData>& JsonFields(Engine::Json::Tag<BattleReportSaveData>) {
  using D = BattleReportSaveData;
  // The two totals come from methods, not members, so they follow the parts and have no stored
  // value of their own.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Outcome", &D::Outcome)
                                 .Field("CreatureObjectId", &D::CreatureObjectId)
                                 .Field("CreatureLevel", &D::CreatureLevel)
                                 .Field("StrategicTarget", &D::StrategicTarget)
                                 .Field("CreatureVariant", &D::CreatureVariant)
                                 .Field("Packed", &D::Packed)
                                 .Field("PlayerGroups", &D::PlayerGroups)
                                 .Field("CreatureGroups", &D::CreatureGroups)
                                 .Field("Reasons", &D::Reasons)
                                 .Field("RewardMetal", &D::RewardMetal)
                                 .Field("RewardIonex", &D::RewardIonex)
                                 .Field("RewardCrystal", &D::RewardCrystal)
                                 .Field("DebrisMetal", &D::DebrisMetal)
                                 .Field("DebrisIonex", &D::DebrisIonex)
                                 .Field("DebrisCrystal", &D::DebrisCrystal)
                                 .Field("DebrisSpawned", &D::DebrisSpawned)
                                 .Field("FluxSpent", &D::FluxSpent)
                                 .Field("FleetReturning", &D::FleetReturning)
                                 .Computed("RewardTotal", &D::RewardTotal)
                                 .Computed("DebrisTotal", &D::DebrisTotal);
  return fields;
}

const Engine::Json::RecordFields<TargetMissingSaveData>& JsonFields(Engine::Json::Tag<TargetMissingSaveData>) {
  using D = TargetMissingSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Kind", &D::Kind)
                                 .Field("TargetId", &D::TargetId)
                                 .Field("Packed", &D::Packed)
                                 .Field("FluxRefunded", &D::FluxRefunded);
  return fields;
}

const Engine::Json::RecordFields<ArenaRewardMailSaveData>& JsonFields(Engine::Json::Tag<ArenaRewardMailSaveData>) {
  using D = ArenaRewardMailSaveData;
  static const auto fields =
      Engine::Json::RecordFields<D>().Field("Week", &D::Week).Field("Rank", &D::Rank).Field("Tokens", &D::Tokens);
  return fields;
}

const Engine::Json::RecordFields<MailMessageSaveData>& JsonFields(Engine::Json::Tag<MailMessageSaveData>) {
  using D = MailMessageSaveData;
  // StrategicSource207 alone carries OmitNull, which leaves its key out when it is null.
  static const auto fields =
      Engine::Json::RecordFields<D>()
          .Field("StrategicSource207", &D::StrategicSource207, Engine::Json::FieldFlags::OmitNull)
          .Field("QuestDay", &D::QuestDay)
          .Field("CommitteeRewardText", &D::CommitteeRewardText)
          .Field("Convoy", &D::Convoy)
          .Field("ArenaReward", &D::ArenaReward)
          .Field("Id", &D::Id)
          .Field("Kind", &D::Kind)
          .Field("Timestamp", &D::Timestamp)
          .Field("IsRead", &D::IsRead)
          .Field("Battle", &D::Battle)
          .Field("Missing", &D::Missing)
          .Field("Pvp", &D::Pvp);
  return fields;
}

const Engine::Json::RecordFields<MailboxSaveData>& JsonFields(Engine::Json::Tag<MailboxSaveData>) {
  using D = MailboxSaveData;
  // Restore raises a low NextId above the highest kept id, so the value read here need not be
  // right.
  static const auto fields =
      Engine::Json::RecordFields<D>().Field("Messages", &D::Messages).Field("NextId", &D::NextId);
  return fields;
}

}  // namespace QuarnHalvane::Core
