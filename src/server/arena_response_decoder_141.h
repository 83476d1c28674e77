#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/save/arena_remote_view.h"
#include "engine/core/task_pool.h"

namespace QuarnHalvane::Server {

// Turns the reply of an arena operation into the server's view of the player: reads it within
// the parser's nesting and memory bounds, checks the crate catalogue it carries, and rebuilds
// and verifies its world against the previous view's. Reads only its arguments, so it runs on
// a worker; nothing throws.
class ArenaResponseDecoder141 {
 public:
  static constexpr const char* InvalidCatalogueText = "Invalid crate catalogue.";

  struct Result {
    std::optional<Core::ArenaRemoteView> View;
    // The world did not expand: the pipeline forgets its hash so the server sends it whole.
    bool MissingBase = false;
  };
  // A reply that cannot be read (broken JSON, another kind than an object, a refused
  // catalogue, a world that is no JSON object) has an error and no result; the literal null
  // has a result with neither view nor missing base.
  struct Decoded {
    std::optional<std::string> Error;
    ArenaResponseDecoder141::Result Result;
  };

  // The previous values are those of the client's view when the request finished (none
  // without a view).
  static Decoded Decode(std::string_view reply, const std::optional<std::string>& previousPlayerId,
                        const std::optional<std::string>& previousWorld,
                        const std::optional<std::string>& previousHash);
  // Decode on the pool, with copies of its arguments.
  static Engine::Task<Decoded> DecodeOn(Engine::TaskPool& pool, std::string reply,
                                        std::optional<std::string> previousPlayerId,
                                        std::optional<std::string> previousWorld,
                                        std::optional<std::string> previousHash);
};

}  // namespace QuarnHalvane::Server
