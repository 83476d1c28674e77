#pragma once

#include <cstdint>
#include <string>

#include "core/save/mini_state.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A mini-game run start sent and not yet confirmed, kept so that a restart can close it.
struct MiniStartIntent207 {
  static constexpr const char* Configuration = "mini-090-v1";

  std::string RunId;     // a new GUID, 32 lower-case hexadecimal digits
  std::string Endpoint;  // the server address when the intent was made
  std::string Account;   // the player id then
  std::string Profile;   // the colony's shared-world profile then
  std::string Config = Configuration;
  MiniKind Kind = MiniKind::SealProtocol;

  bool operator==(const MiniStartIntent207&) const = default;
};

const Engine::Json::RecordFields<MiniStartIntent207>& JsonFields(Engine::Json::Tag<MiniStartIntent207>);

}  // namespace QuarnHalvane::Core
