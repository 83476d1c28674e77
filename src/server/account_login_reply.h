#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Server {

// The reply of every "/account/" operation (and of the account switch's sign-in). Members are
// matched without regard to letter case; a missing one keeps its default. Bearer and recovery
// code are secrets: the record is never logged nor saved.
struct AccountLoginReply {
  std::optional<std::string> PlayerId;
  std::optional<std::string> Bearer;
  std::optional<std::string> RecoveryCode;
  std::string SessionId;  // this device's session
  // Every signed-in session of the account: id → expiry in Unix seconds. An entry whose expiry
  // cannot be read is left out; the others stay.
  std::map<std::string, std::int64_t> Sessions;
  std::int64_t ExpiresAt = 0;
  bool GoogleLinked = false;

  // The reply in a body; none when the body is not a JSON object.
  static std::optional<AccountLoginReply> Read(std::string_view body);
};

const Engine::Json::RecordFields<AccountLoginReply>& JsonFields(Engine::Json::Tag<AccountLoginReply>);

}  // namespace QuarnHalvane::Server
