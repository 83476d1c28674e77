#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Live {

// A player's mini cosmetics as the server keeps them. The rules refuse with MiniRuleError
// (an overflowing count or time with std::overflow_error) and then change nothing.
struct MiniCosmetics {
  std::map<std::string, std::int64_t> Coupons;  // held, not yet activated
  std::map<std::string, std::int64_t> Expires;  // when the wear time ends
  std::map<std::string, std::string> Equipped;  // by kind

  // The id worn in the kind while its time runs, and only an id of the catalogue of that kind,
  // so that nothing a server sends becomes part of an art path.
  std::optional<std::string> Active(const std::string& kind, std::int64_t now) const;
  void Receive(const std::string& id, std::int64_t count);
  // Spends a coupon: seven days more of wear, from now or from the running expiry.
  void Activate(const std::string& id, std::int64_t now);
  // Wears an owned, unexpired product of the kind; an empty id takes the kind off.
  void Equip(const std::string& kind, const std::string& id, std::int64_t now);
};

const Engine::Json::RecordFields<MiniCosmetics>& JsonFields(Engine::Json::Tag<MiniCosmetics>);

}  // namespace QuarnHalvane::Live
