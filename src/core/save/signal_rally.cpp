/*
 * Reads rallies and rally rewards from JSON lists and decides whether a player may join a rally.
 * Both readers go through ReadEach, which makes records from the array items by the field tables
 * below, and then apply their own checks. An unusable entry is logged and left out without costing
 * the rest of the list. Some flawed rallies are kept with a warning, so a returned rally may still
 * have no room or no valid target.
 */
#include "core/save/signal_rally.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/blank_text.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

// Null gives an empty list silently, while any other value that is not an array gives one with a
// warning. The surviving records keep the order of the array; name and what serve only the log.
template <typename T>
std::vector<T> ReadEach(const Engine::Json::Value& json, std::string_view name, const char* what) {
  std::vector<T> records;
  if (json.IsNull()) return records;
  if (!json.IsArray()) {
    Engine::Log::Warning(fmt::format("[{}] the {} are no list; none are read.", name, what));
    return records;
  }
  const Engine::Json::Array& items = json.AsArray();
  for (std::size_t i = 0; i < items.size(); ++i) {
    T record;
    // Record and context are new for each item, so neither half-read values nor issues of one
    // entry carry over to the next.
    Engine::Json::ReadContext context;
    if (!Engine::Json::FromJson(items[i], record, context)) {
      Engine::Log::Warning(fmt::format("[{}] entry {} is no record; it is left out.", name, i));
      continue;
    }
    // Issues do not drop the entry: it is kept as read, and each issue is logged with its path.
    for (const Engine::Json::ReadIssue& issue : context.Issues())
      Engine::Log::Warning(fmt::format("[{}] entry {} {}: {}.", name, i, issue.Path, issue.Message));
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

// With a capacity of 5, four members leave room and five do not. A capacity of 0 or less never has
// room. The size is cast so that both sides compare as signed numbers.
bool SignalRally::HasRoom() const { return Capacity >= 1 && static_cast<int64_t>(Members.size()) < Capacity; }

// ReadSignalRallies keeps members with a blank player, so without the first check a blank name
// could match one of them.
bool SignalRally::HasMember(std::string_view player) const {
  if (IsBlank(player)) return false;
  return std::any_of(Members.begin(), Members.end(),
                     [player](const SignalRallyMember& member) { return member.Player == player; });
}

// The blank check is needed here as well: HasMember answers false for a blank player, which alone
// would let that player in.
bool SignalRally::MayBeJoinedBy(std::string_view player) const {
  return IsPending() && HasRoom() && !IsBlank(player) && !HasMember(player);
}

bool SignalRallyReward::IsValid() const { return !IsBlank(Id) && !IsBlank(Item) && Count >= 1 && Count <= MaxCount; }

std::vector<SignalRally> ReadSignalRallies(const Engine::Json::Value& json, std::string_view name) {
  std::vector<SignalRally> rallies;
  // The loop keeps ReadEach's temporary vector alive until it ends, so its elements can be moved
  // from.
  for (SignalRally& rally : ReadEach<SignalRally>(json, name, "rallies")) {
    if (IsBlank(rally.Id) || IsBlank(rally.Mission)) {
      Engine::Log::Warning(fmt::format("[{}] a rally without an id or a mission ('{}') is dropped.", name, rally.Id));
      continue;
    }
    // This and the next two checks only warn. HasRoom later refuses a rally of such capacity, but
    // users of the target must check its validity themselves.
    if (rally.Capacity < 1)
      Engine::Log::Warning(fmt::format("[{}] rally '{}' has capacity {}: no room.", name, rally.Id, rally.Capacity));
    if (!rally.Target().IsValid())
      Engine::Log::Warning(
          fmt::format("[{}] rally '{}' targets {} off the map: no target.", name, rally.Id, rally.TargetPacked));
    for (const SignalRallyMember& member : rally.Members)
      if (IsBlank(member.Player))
        Engine::Log::Warning(fmt::format("[{}] rally '{}' has a member without a player.", name, rally.Id));
    rallies.push_back(std::move(rally));
  }
  return rallies;
}

std::vector<SignalRallyReward> ReadSignalRallyRewards(const Engine::Json::Value& json, std::string_view name) {
  std::vector<SignalRallyReward> rewards;
  for (SignalRallyReward& reward : ReadEach<SignalRallyReward>(json, name, "rally rewards")) {
    // A count of 0 or above MaxCount drops the whole reward; it is not clamped into range.
    if (!reward.IsValid()) {
      Engine::Log::Warning(fmt::format("[{}] rally reward '{}' of {} x '{}' is invalid; it is dropped.", name,
                                       reward.Id, reward.Count, reward.Item));
      continue;
    }
    rewards.push_back(std::move(reward));
  }
  return rewards;
}

const Engine::Json::RecordFields<SignalRallyMember>& JsonFields(Engine::Json::Tag<SignalRallyMember>) {
  using D = SignalRallyMember;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Player", &D::Player)
                                 .Field("Slot", &D::Slot)
                                 .Field("ArrivesAt", &D::ArrivesAt)
                                 .Field("ReturnAt", &D::ReturnAt)
                                 .Field("Returned", &D::Returned)
                                 .Field("PermanentLosses", &D::PermanentLosses);
  return fields;
}

const Engine::Json::RecordFields<SignalRally>& JsonFields(Engine::Json::Tag<SignalRally>) {
  using D = SignalRally;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Owner", &D::Owner)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("Mission", &D::Mission)
                                 .Field("TargetPacked", &D::TargetPacked)
                                 .Field("OpenedAt", &D::OpenedAt)
                                 .Field("LaunchedAt", &D::LaunchedAt)
                                 .Field("BattleAt", &D::BattleAt)
                                 .Field("Resolved", &D::Resolved)
                                 .Field("OwnerSettled", &D::OwnerSettled)
                                 .Field("Success", &D::Success)
                                 .Field("Capacity", &D::Capacity)
                                 .Field("Members", &D::Members)
                                 .Field("GiftRecipients", &D::GiftRecipients);
  return fields;
}

const Engine::Json::RecordFields<SignalRallyReward>& JsonFields(Engine::Json::Tag<SignalRallyReward>) {
  using D = SignalRallyReward;
  // The table sets no bounds on Count; the range is enforced by IsValid in ReadSignalRallyRewards.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Item", &D::Item)
                                 .Field("Count", &D::Count)
                                 .Field("ExpiresAt", &D::ExpiresAt)
                                 .Field("Claimed", &D::Claimed);
  return fields;
}

}  // namespace QuarnHalvane::Core
