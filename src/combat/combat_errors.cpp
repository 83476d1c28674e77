/*
 * Builds the text of the battle input errors as "message (member)", or the bare message when no
 * member is named, and keeps both parts separately as well.
 */
#include "combat/combat_errors.h"

#include <utility>

namespace QuarnHalvane::Combat {

namespace {
std::string Describe(const std::string& message, const std::string& member) {
  return member.empty() ? message : message + " (" + member + ")";
}
}  // namespace

// The base class is initialised before the members, so Describe reads member before it is moved
// away.
CombatArgumentError::CombatArgumentError(const std::string& message, std::string member)
    : std::invalid_argument(Describe(message, member)), message_(message), member_(std::move(member)) {}

MissingArgumentError::MissingArgumentError(std::string member)
    : CombatArgumentError("A required argument is missing.", std::move(member)) {}

ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string member)
    : CombatArgumentError("The value is outside its allowed range.", std::move(member)) {}

InvalidArgumentError::InvalidArgumentError(const std::string& message, std::string member)
    : CombatArgumentError(message, std::move(member)) {}

}  // namespace QuarnHalvane::Combat
