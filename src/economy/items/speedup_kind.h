#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Economy {

// Which jobs a speed-up item fits: a General item fits every job, a typed one only jobs of its
// kind. A job's own kind is never General.
enum class SpeedupKind : int32_t {
  General = 0,
  Construction = 1,
  Research = 2,
  Production = 3,
  Repair = 4,
};

// "General", "Construction", ...: the name in item ids and the key of the typed stock. A value
// that names no kind has no name.
std::optional<std::string_view> SpeedupKindName(SpeedupKind kind);
std::optional<SpeedupKind> ParseSpeedupKind(std::string_view name);

// One item as its id names it.
struct SpeedupItem {
  SpeedupKind kind = SpeedupKind::General;
  int32_t minutes = 0;

  friend bool operator==(const SpeedupItem&, const SpeedupItem&) = default;
};

// The minutes items come in.
constexpr int32_t SpeedupItemMinutes[] = {1, 5, 10, 15, 60};

// Kind name + "Speedup" + minutes + "Minutes" for the five kinds and the minutes above, and
// kind name + "Speedup1Minute"; every other id is not a speed-up.
std::optional<SpeedupItem> ParseSpeedupItem(std::string_view itemId);
// The "Minutes" form; empty for a kind without a name.
std::string SpeedupItemId(SpeedupKind kind, int32_t minutes);

}  // namespace QuarnHalvane::Economy
