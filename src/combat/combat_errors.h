#pragma once

#include <stdexcept>
#include <string>

namespace QuarnHalvane::Combat {

// Invalid battle inputs are the one thing the library throws for. Each error names the member
// or parameter at fault so that callers can tell which part of their snapshot was wrong.
class CombatArgumentError : public std::invalid_argument {
 public:
  CombatArgumentError(const std::string& message, std::string member);
  // The offending member or parameter; empty when the rule concerns the record as a whole.
  const std::string& Member() const { return member_; }
  // The English message without the member name appended.
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
  std::string member_;
};

// A required reference was missing.
class MissingArgumentError : public CombatArgumentError {
 public:
  explicit MissingArgumentError(std::string member);
};

// A number outside its allowed band; it carries no message of its own.
class ArgumentOutOfRangeError : public CombatArgumentError {
 public:
  explicit ArgumentOutOfRangeError(std::string member);
};

// A value that breaks one of the stated rules, with the rule's English message.
class InvalidArgumentError : public CombatArgumentError {
 public:
  InvalidArgumentError(const std::string& message, std::string member = {});
};

}  // namespace QuarnHalvane::Combat
