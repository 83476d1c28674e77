#pragma once

#include <stdexcept>
#include <string>

namespace QuarnHalvane::Core {

// A caller broke a stated rule of a constructor or rule holder. It names the parameter at
// fault; what() is the message followed by " (Parameter 'name')".
class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(const std::string& paramName, const std::string& message);
  const std::string& ParamName() const { return paramName_; }
  // The message alone, without the parameter name.
  const std::string& Message() const { return message_; }

 private:
  std::string paramName_;
  std::string message_;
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

}  // namespace QuarnHalvane::Core
