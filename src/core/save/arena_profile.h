#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/save/arena_team.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One alliance membership of a player, past or present.
struct ArenaMembership {
  std::optional<std::string> AllianceId;
  int64_t JoinedAt = 0;
  // The maximum while still a member.
  int64_t LeftAt = std::numeric_limits<int64_t>::max();
};

// What a player publishes to the arena.
struct ArenaProfile {
  std::optional<std::string> RuleVersion;
  std::optional<std::string> PlayerId;
  // The server whose players form one ranking pool.
  std::optional<std::string> ServerId;
  std::optional<std::string> DisplayName;
  std::optional<std::string> AllianceId;
  std::vector<ArenaMembership> AllianceHistory;
  int32_t CommandCentre = 0;
  std::optional<ArenaTeam> Attack;
  // The lineup others fight against.
  std::optional<ArenaTeam> Defense;
  double StrongestPower = 0;
  int64_t Version = 0;
  // Revision of the data the teams were built from, as the publisher gave it.
  int64_t SourceRevision = 0;
  // The week the defence first counted as ranked; the minimum when it never did.
  int64_t PublishedWeek = 0;
  bool HasEnteredPool = false;
  int64_t LastParticipation = 0;
  bool AllowAlliancePractice = false;
};

const Engine::Json::RecordFields<ArenaMembership>& JsonFields(Engine::Json::Tag<ArenaMembership>);
const Engine::Json::RecordFields<ArenaProfile>& JsonFields(Engine::Json::Tag<ArenaProfile>);

}  // namespace QuarnHalvane::Core
