#pragma once

#include <string>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Dssa {

// A team the ladder's rules turn down (no captain, too many, one twice, one not owned). what()
// is the player-facing text alone, which the screens show as it stands.
class DssaRefusalError : public Engine::ArgumentError {
 public:
  explicit DssaRefusalError(const std::string& message)
      : Engine::ArgumentError("", message, Engine::ParamNameNote::None) {}
};

}  // namespace QuarnHalvane::Dssa
