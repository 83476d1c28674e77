#pragma once

#include <string>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Combat::Squads {

// The three ways a caller can hand a squad battle bad input.
enum class SquadArgumentErrorKind : int {
  Missing = 0,
  OutOfRange = 1,
  Invalid = 2,
};

// Thrown only for invalid battle inputs: these are the caller's programming errors, never a
// refusal the player could cause.
class SquadArgumentError : public Engine::ArgumentError {
 public:
  SquadArgumentError(SquadArgumentErrorKind kind, const std::string& paramName, const std::string& message)
      : Engine::ArgumentError(paramName, message, Engine::ParamNameNote::None), kind(kind) {}

  SquadArgumentErrorKind Kind() const { return kind; }

 private:
  SquadArgumentErrorKind kind;
};

}  // namespace QuarnHalvane::Combat::Squads
