/*
 * Turns the realm id a server reports into the name shown to players. DisplayName settles the
 * special ids first, then looks for the prefix and a number behind it. Numbers go back out through
 * FromNumber, so "qh-12" and "QH-0012" end as the same name.
 */
#include "core/world_server_names.h"

#include <fmt/format.h>

#include <limits>

#include "core/blank_text.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Core {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Only the text is folded to upper case, so the prefix must not contain lower-case ASCII
    // letters.
    if (c != prefix[i]) return false;
  }
  return true;
}

// Digits only, within the 32-bit range.
std::optional<int32_t> WholeNumber(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked after every digit, so the next multiplication by ten stays far inside 64 bits
    // however long the input is.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

std::string WorldServerNames::FromNumber(int32_t number) {
  if (number < 1)
    throw Engine::ArgumentOutOfRangeError(
        "number", "A realm number starts at 1. Actual value was " + std::to_string(number) + ".");
  // fmt's integer formatting ignores the locale, so the digits are the invariant ones.
  return fmt::format("{}{:04d}", Prefix, number);
}

std::optional<std::string> WorldServerNames::DisplayName(std::string_view realmId) {
  if (IsBlank(realmId) || realmId == OfflineTraining) return std::nullopt;
  if (realmId == Development) return Current();
  if (!StartsWithIgnoringCase(realmId, Prefix)) return std::string(realmId);
  const auto number = WholeNumber(realmId.substr(Prefix.size()));
  // "QH-0" reads as 0, which FromNumber would answer with an exception.
  if (!number || *number < 1) return std::string(realmId);
  return FromNumber(*number);
}

}  // namespace QuarnHalvane::Core
