#pragma once

#include <string>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Arena {

// A request the arena's rules turn down (a missing identity or account, a changed catalogue,
// too few tokens...). what() is the player-facing text alone, which the screens show as it
// stands; wiring errors (a missing callback, a re-entrant call) are other error types.
class ArenaRefusalError : public Engine::ArgumentError {
 public:
  explicit ArenaRefusalError(const std::string& message)
      : Engine::ArgumentError("", message, Engine::ParamNameNote::None) {}
};

}  // namespace QuarnHalvane::Arena
