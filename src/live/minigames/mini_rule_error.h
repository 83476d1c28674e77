#pragma once

#include <string>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Live {

// A request the mini-game rules refuse (a run, a batch, a cosmetic): what() is the Turkish text
// the server answers with, alone. Nothing has been changed by the refused request.
class MiniRuleError : public Engine::ArgumentError {
 public:
  explicit MiniRuleError(const std::string& message)
      : Engine::ArgumentError("", message, Engine::ParamNameNote::None) {}
};

}  // namespace QuarnHalvane::Live
