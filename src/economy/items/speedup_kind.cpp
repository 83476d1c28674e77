/*
 * Converts between item ids and pairs of speed-up kind and minutes. Both directions use one table
 * of kind names, and anything that does not match exactly comes back as no value rather than as a
 * default.
 */
#include "economy/items/speedup_kind.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace QuarnHalvane::Economy {

namespace {

// Indexed by the enum's numeric value, so the order here must follow SpeedupKind.
constexpr std::string_view Names[] = {"General", "Construction", "Research", "Production", "Repair"};

}  // namespace

std::optional<std::string_view> SpeedupKindName(SpeedupKind kind) {
  const auto index = static_cast<int32_t>(kind);
  if (index < 0 || index >= static_cast<int32_t>(std::size(Names))) return std::nullopt;
  return Names[index];
}

std::optional<SpeedupKind> ParseSpeedupKind(std::string_view name) {
  for (size_t i = 0; i < std::size(Names); ++i)
    if (Names[i] == name) return static_cast<SpeedupKind>(i);
  return std::nullopt;
}

std::optional<SpeedupItem> ParseSpeedupItem(std::string_view itemId) {
  const size_t marker = itemId.find("Speedup");
  if (marker == std::string_view::npos) return std::nullopt;
  const std::optional<SpeedupKind> kind = ParseSpeedupKind(itemId.substr(0, marker));
  if (!kind) return std::nullopt;
  std::string_view rest = itemId.substr(marker + std::string_view("Speedup").size());
  // The singular form is matched whole; "1Minutes" passes through the general path below and gives
  // the same item.
  if (rest == "1Minute") return SpeedupItem{*kind, 1};
  constexpr std::string_view Suffix = "Minutes";
  // The <= also turns away a bare "Minutes", so digits holds at least one character when front()
  // reads it.
  if (rest.size() <= Suffix.size() || !rest.ends_with(Suffix)) return std::nullopt;
  const std::string_view digits = rest.substr(0, rest.size() - Suffix.size());
  // Plain digits only: no sign, no leading zero.
  if (digits.front() == '0' || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int32_t minutes = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), minutes);
  // A digit run too large for int32_t, such as 99999999999, ends here.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (std::find(std::begin(SpeedupItemMinutes), std::end(SpeedupItemMinutes), minutes) == std::end(SpeedupItemMinutes))
    return std::nullopt;
  return SpeedupItem{*kind, minutes};
}

std::string SpeedupItemId(SpeedupKind kind, int32_t minutes) {
  const std::optional<std::string_view> name = SpeedupKindName(kind);
  if (!name) return {};
  // Minutes are not checked: 30 builds an id that ParseSpeedupItem rejects.
  return std::string(*name) + "Speedup" + std::to_string(minutes) + "Minutes";
}

}  // namespace QuarnHalvane::Economy
