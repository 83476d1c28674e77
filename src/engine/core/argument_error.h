#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// How what() shows the parameter's name after the message. Callers compare these texts, so
// each thrower keeps the spelling it has always had.
enum class ParamNameNote : int {
  Parameter = 0,  // message + " (Parameter 'name')"
  Bare = 1,       // message + " (name)"
  None = 2,       // the message alone: it names the parameter itself
};

// A caller broke a stated rule of a constructor or an operation: a wiring or programming
// error, never a refusal the player could cause. It names the parameter or member at fault;
// with an empty name the rule concerns the call as a whole and what() is the message alone.
class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(const std::string& paramName, const std::string& message,
                ParamNameNote note = ParamNameNote::Parameter);
  const std::string& ParamName() const { return paramName_; }
  // The message alone, without the parameter name.
  const std::string& Message() const { return message_; }

 private:
  std::string paramName_;
  std::string message_;
};

// A required reference was null.
class ArgumentNullError : public ArgumentError {
 public:
  // "<paramName> must not be null", as what() too.
  explicit ArgumentNullError(const std::string& paramName);
  using ArgumentError::ArgumentError;
};

// A number outside the range the rule allows.
class ArgumentOutOfRangeError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

// An operation that the object's state (or its data) cannot carry out.
class InvalidOperationError : public std::logic_error {
 public:
  explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace Engine
