#pragma once

#include <string>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Live {

// An input the rules refuse: missing, or aiming outside the field. Its message is the text
// the server answers with; nothing of the input has been played.
class MiniInputError : public Engine::ArgumentError {
 public:
  static constexpr const char* Text = "Geçersiz hareket.";
  MiniInputError() : Engine::ArgumentError("input", Text, Engine::ParamNameNote::None) {}
};

}  // namespace QuarnHalvane::Live
