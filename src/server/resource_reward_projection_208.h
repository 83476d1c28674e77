#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Server {

// The "ResourceRewards208" section of a server world: per resource, the amount the colony keeps
// above its storage capacity.
class ResourceRewardProjection208 {
 public:
  static constexpr std::string_view Section = "ResourceRewards208";
  static constexpr std::string_view RefusalText = "Kaynak ödülü kaydı doğrulanamadı; işlem korundu.";

  // "Metal", "Ionex", "Water" and "EnergyCrystal".
  static bool Supports(std::string_view resourceId);
  // The floor of one resource; every unusable value (no section, another protocol, missing,
  // zero, negative, not finite) reads as 0.
  static double Floor(const Engine::Json::Value* section, std::string_view resourceId);
  // Why the world's section cannot be trusted, or none when it is absent, null or sound.
  static std::optional<std::string> Error(const Engine::Json::Value* world);
};

}  // namespace QuarnHalvane::Server
