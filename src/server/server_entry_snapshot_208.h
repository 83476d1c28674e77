#pragma once

#include <string>
#include <string_view>

#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {
struct ArenaRemoteView;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Server {

// The save a signed-in player's colony opens from: the server's whole world with the arena
// section rebuilt from the device's own (credentials and local arena state only) and the
// server's quests. Pure: it reads its arguments and changes none of them.
class ServerEntrySnapshot208 {
 public:
  static constexpr std::string_view UnverifiedText = "Sunucu hesabı ve koloni kaydı doğrulanamadı.";
  static constexpr std::string_view NotWholeText = "Tam sunucu kaydı doğrulanamadı.";
  static constexpr std::string_view IncompleteText = "Sunucu kolonisi eksik; yeniden deneyin.";

  // The save document; throws Engine::InvalidOperationError with one of the texts above when
  // the reply cannot be used. `localArena` is the arena state as its save JSON, `owner` the
  // connection's player id.
  static Engine::Json::Value Prepare(const Core::ArenaRemoteView& view, const Engine::Json::Value& localArena,
                                     const std::string& owner);
};

}  // namespace QuarnHalvane::Server
