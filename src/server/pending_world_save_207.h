#pragma once

#include <optional>

#include "core/save/arena_connection.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {

// Keeps a stored world upload from being lost by a send: unless marked returned, it puts the
// body it saw at its making back into an emptied PendingProgress when it goes. A body stored
// since then is never replaced.
class PendingWorldSave207 {
 public:
  explicit PendingWorldSave207(Core::ArenaConnection& connection)
      : connection(connection), remembered(connection.PendingProgress) {}
  PendingWorldSave207(const PendingWorldSave207&) = delete;
  PendingWorldSave207& operator=(const PendingWorldSave207&) = delete;
  ~PendingWorldSave207() { Dispose(); }

  void Returned() { returned = true; }
  void Dispose();

 private:
  Core::ArenaConnection& connection;
  std::optional<Engine::Json::Value> remembered;
  bool returned = false;
};

}  // namespace QuarnHalvane::Server
