#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A player's mini cosmetics as the server keeps them; their rules are MiniCosmeticRules.
struct MiniCosmetics {
  std::map<std::string, std::int64_t> Coupons;  // held, not yet activated
  std::map<std::string, std::int64_t> Expires;  // when the wear time ends
  std::map<std::string, std::string> Equipped;  // by kind
};

const Engine::Json::RecordFields<MiniCosmetics>& JsonFields(Engine::Json::Tag<MiniCosmetics>);

}  // namespace QuarnHalvane::Core
