#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

struct WorldChatMessage {
  int64_t Id = 0;
  int64_t At = 0;
  // The sender's player id and display name.
  std::optional<std::string> Sender;
  std::optional<std::string> Name;
  std::optional<std::string> Text;
  // The sender's request id, matching a message this client sent.
  std::optional<std::string> RequestId;
  // 0 when never moderated.
  int64_t ModeratedAt164 = 0;
};

// A roster entry or an application.
struct WorldAllianceMember {
  std::optional<std::string> Id;
  std::optional<std::string> Name;
  // 1 to 5.
  int32_t Rank = 0;
  int64_t JoinedAt = 0;
  int64_t LastSeenAt = 0;
};

// A directory entry.
struct WorldAllianceSummary {
  std::optional<std::string> Id;
  std::optional<std::string> Name;
  int32_t Members = 0;
  int32_t Capacity = 0;
  std::optional<std::string> Recruitment;
};

// The reply of "chat": the chat channels with the player's alliance standing.
struct WorldChatReply {
  static constexpr int32_t DefaultCapacity = 50;
  static constexpr const char* DefaultRecruitment = "invite";

  std::optional<std::string> PlayerId;
  std::optional<std::string> AllianceId;
  std::optional<std::string> AllianceName;
  // The invitation code, sent only to those allowed to invite. Never logged.
  std::optional<std::string> Invite;
  // 1 to 5; 5 leads.
  int32_t Rank = 0;
  int32_t Members = 0;
  int32_t Capacity = DefaultCapacity;
  int32_t AllianceProtocol = 0;
  // "open", "approval" or "invite".
  std::optional<std::string> Recruitment = DefaultRecruitment;
  // One page of the alliance directory, and the cursor of the next (none at the end).
  std::vector<WorldAllianceSummary> Directory;
  std::vector<WorldAllianceMember> Applications;
  std::vector<std::string> AppliedTo;
  std::optional<std::string> DirectoryNext;
  std::vector<WorldAllianceMember> Roster;
  // Alliance action -> the lowest rank allowed to perform it.
  Engine::Json::InsertionOrderedMap<int32_t> Permissions;
  std::vector<WorldChatMessage> World;
  std::vector<WorldChatMessage> Alliance;
};

const Engine::Json::RecordFields<WorldChatMessage>& JsonFields(Engine::Json::Tag<WorldChatMessage>);
const Engine::Json::RecordFields<WorldAllianceMember>& JsonFields(Engine::Json::Tag<WorldAllianceMember>);
const Engine::Json::RecordFields<WorldAllianceSummary>& JsonFields(Engine::Json::Tag<WorldAllianceSummary>);
const Engine::Json::RecordFields<WorldChatReply>& JsonFields(Engine::Json::Tag<WorldChatReply>);

}  // namespace QuarnHalvane::Core
