#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/world_geometry.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One fleet in a rally. The colony reads only Player; the rest is the server's.
struct SignalRallyMember {
  std::string Player;
  int32_t Slot = 0;
  int64_t ArrivesAt = 0;
  int64_t ReturnAt = 0;
  bool Returned = false;
  int32_t PermanentLosses = 0;

  bool operator==(const SignalRallyMember&) const = default;
};

// An alliance rally on a colossal signal, run by the server from opening to battle. Alliance,
// OpenedAt, OwnerSettled, Success and GiftRecipients are the server's bookkeeping.
struct SignalRally {
  static constexpr int32_t DefaultCapacity = 5;

  std::string Id;
  // Only the owner may launch.
  std::string Owner;
  std::string Alliance;
  // The colossal signal's id.
  std::string Mission;
  int32_t TargetPacked = 0;
  int64_t OpenedAt = 0;
  // 0 while the rally is pending.
  int64_t LaunchedAt = 0;
  // The arrival of the last fleet.
  int64_t BattleAt = 0;
  bool Resolved = false;
  bool OwnerSettled = false;
  bool Success = false;
  int32_t Capacity = DefaultCapacity;
  std::vector<SignalRallyMember> Members;
  std::vector<std::string> GiftRecipients;

  bool IsPending() const { return LaunchedAt == 0 && !Resolved; }
  // Launched and not fought yet: the rally waits for BattleAt.
  bool IsLaunched() const { return LaunchedAt != 0 && !Resolved; }
  // A capacity below 1 holds no one.
  bool HasRoom() const;
  // A blank player id is no one, so it is nobody's membership.
  bool HasMember(std::string_view player) const;
  // Pending, with room, and the player not in it yet.
  bool MayBeJoinedBy(std::string_view player) const;
  // The invalid coordinate for a packed index off the map.
  WorldCoordinate Target() const { return WorldCoordinate::FromPacked(TargetPacked); }

  bool operator==(const SignalRally&) const = default;
};

// One reward of a rally, claimed by its Id.
struct SignalRallyReward {
  static constexpr int32_t MaxCount = 1'000'000;

  std::string Id;
  // An item or resource id.
  std::string Item;
  int32_t Count = 0;
  // The last moment to claim it, in server time.
  int64_t ExpiresAt = 0;
  bool Claimed = false;

  bool IsOpenAt(int64_t serverTime) const { return !Claimed && serverTime < ExpiresAt; }
  // What the shared-world link also accepts: an id, an item and a count of 1 to 1,000,000.
  bool IsValid() const;

  bool operator==(const SignalRallyReward&) const = default;
};

// The load rules of the records as the server sends them, one log line under `name` for each
// fault: a rally without Id or Mission and an invalid reward are dropped; a rally without room,
// a member without a player and a target off the map are kept, and their readings show it.
// A member that is no record, or a list that is no array, reads as nothing.
std::vector<SignalRally> ReadSignalRallies(const Engine::Json::Value& json, std::string_view name);
std::vector<SignalRallyReward> ReadSignalRallyRewards(const Engine::Json::Value& json, std::string_view name);

const Engine::Json::RecordFields<SignalRallyMember>& JsonFields(Engine::Json::Tag<SignalRallyMember>);
const Engine::Json::RecordFields<SignalRally>& JsonFields(Engine::Json::Tag<SignalRally>);
const Engine::Json::RecordFields<SignalRallyReward>& JsonFields(Engine::Json::Tag<SignalRallyReward>);

}  // namespace QuarnHalvane::Core
