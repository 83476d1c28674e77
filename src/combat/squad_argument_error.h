#pragma once

#include <stdexcept>
#include <string>

namespace QuarnHalvane::Combat::Squads {

// The three ways a caller can hand a squad battle bad input.
enum class SquadArgumentErrorKind : int {
  Missing = 0,
  OutOfRange = 1,
  Invalid = 2,
};

// Thrown only for invalid battle inputs: these are the caller's programming errors, never a
// refusal the player could cause.
class SquadArgumentError : public std::invalid_argument {
 public:
  SquadArgumentError(SquadArgumentErrorKind kind, std::string paramName, const std::string& message)
      : std::invalid_argument(message), kind(kind), paramName(std::move(paramName)) {}

  SquadArgumentErrorKind Kind() const { return kind; }
  // The member or argument at fault, for example "Health" or "squads".
  const std::string& ParamName() const { return paramName; }

 private:
  SquadArgumentErrorKind kind;
  std::string paramName;
};

}  // namespace QuarnHalvane::Combat::Squads
