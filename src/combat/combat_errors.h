#pragma once

#include <string>

#include "engine/core/argument_error.h"

namespace QuarnHalvane::Combat {

// Invalid battle inputs are the one thing the library throws for. Each error names the member
// or parameter at fault (ParamName(), empty when the rule concerns the record as a whole) so
// that callers can tell which part of their snapshot was wrong; what() is "message (member)".

// A required reference was missing.
class MissingArgumentError : public Engine::ArgumentNullError {
 public:
  explicit MissingArgumentError(const std::string& member)
      : Engine::ArgumentNullError(member, "A required argument is missing.", Engine::ParamNameNote::Bare) {}
};

// A number outside its allowed band; it carries no message of its own.
class ArgumentOutOfRangeError : public Engine::ArgumentOutOfRangeError {
 public:
  explicit ArgumentOutOfRangeError(const std::string& member)
      : Engine::ArgumentOutOfRangeError(member, "The value is outside its allowed range.",
                                        Engine::ParamNameNote::Bare) {}
};

// A value that breaks one of the stated rules, with the rule's English message.
class InvalidArgumentError : public Engine::ArgumentError {
 public:
  InvalidArgumentError(const std::string& message, const std::string& member = {})
      : Engine::ArgumentError(member, message, Engine::ParamNameNote::Bare) {}
};

}  // namespace QuarnHalvane::Combat
