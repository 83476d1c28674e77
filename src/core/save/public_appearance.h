#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A player's public look: the avatar and the equipped cosmetics with their expiries.
struct PublicAppearance {
  // The captain whose portrait is the avatar.
  std::optional<std::string> CaptainAvatar;
  // One of ProfileAvatar176's free options.
  std::optional<std::string> FreeAvatar;
  std::optional<std::string> UploadedAvatar;
  // Who owns the uploaded photo.
  std::optional<std::string> AvatarOwner;
  // Cosmetic kind ("Avatar", the public map kinds) -> cosmetic id.
  Engine::Json::InsertionOrderedMap<std::string> Equipped;
  // Cosmetic id -> when it expires.
  Engine::Json::InsertionOrderedMap<int64_t> Expires;

  // The cosmetic equipped for the kind while now is before its expiry; none when nothing is
  // equipped, it has no expiry, or it has expired.
  std::optional<std::string> Active(std::string_view kind, int64_t now) const;
};

const Engine::Json::RecordFields<PublicAppearance>& JsonFields(Engine::Json::Tag<PublicAppearance>);

}  // namespace QuarnHalvane::Core
