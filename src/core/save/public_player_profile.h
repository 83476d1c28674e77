#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/save/public_appearance.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// Another player's public profile, as the server client's profile request returns it.
struct PublicPlayerProfile {
  // Likes need at least 149.
  int32_t SocialProtocol = 0;
  int64_t Likes = 0;
  // The viewer already liked this player today.
  bool LikedToday = false;
  int64_t LikeDay = 0;
  int64_t LikeResetAt = 0;
  int64_t PlayerNumber = 0;
  std::optional<std::string> Id;
  std::optional<std::string> Name;
  // The realm id of the player's world, shown through WorldServerNames::DisplayName.
  std::optional<std::string> World;
  bool IsBot = false;
  // Absent when the server does not share them.
  std::optional<int32_t> CommandCentre;
  std::optional<int32_t> Vip;
  std::optional<int64_t> ColonyMight;
  std::optional<std::string> AllianceId;
  std::optional<std::string> AllianceName;
  int32_t AllianceRank = 0;
  // Appearance expiries are compared with it.
  int64_t ServerTime = 0;
  PublicAppearance Appearance;
};

const Engine::Json::RecordFields<PublicPlayerProfile>& JsonFields(Engine::Json::Tag<PublicPlayerProfile>);

}  // namespace QuarnHalvane::Core
