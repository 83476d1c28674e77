#include "combat/combat_errors.h"

#include <utility>

namespace QuarnHalvane::Combat {

namespace {
std::string Describe(const std::string& message, const std::string& member) {
  return member.empty() ? message : message + " (" + member + ")";
}
}  // namespace

CombatArgumentError::CombatArgumentError(const std::string& message, std::string member)
    : std::invalid_argument(Describe(message, member)), message_(message), member_(std::move(member)) {}

MissingArgumentError::MissingArgumentError(std::string member)
    : CombatArgumentError("Value cannot be null.", std::move(member)) {}

ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string member)
    : CombatArgumentError("Specified argument was out of the range of valid values.", std::move(member)) {}

InvalidArgumentError::InvalidArgumentError(const std::string& message, std::string member)
    : CombatArgumentError(message, std::move(member)) {}

}  // namespace QuarnHalvane::Combat
