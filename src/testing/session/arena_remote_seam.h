#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "core/save/arena_connection.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"

namespace QuarnHalvane::Testing {

// Makes the arena session's server client of every session made afterwards, over the saved
// connection record (which outlives the client), where the game has none yet. The process
// state reset clears it before every test.
struct ArenaRemoteSeam {
  using Factory = std::function<std::unique_ptr<Server::ArenaRemoteClient>(Core::ArenaConnection&)>;
  static void Set(Factory factory) { QuarnHalvane::Session::GameSession::remoteFactoryOfTest = std::move(factory); }
};

}  // namespace QuarnHalvane::Testing
