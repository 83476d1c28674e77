#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Core {

// The signal workshop of an alliance with five signals on its headquarters network: a member of
// thirty days turns Construction speed-ups into Research ones and back, at three quarters of
// their minutes. The speed-up inventory converts through it; the alliance screens show its gate
// and quote. Refusals are the player's Turkish texts, returned, nothing changed.
struct SignalWorkshop {
  static constexpr int64_t MembershipSeconds = 2'592'000;
  static constexpr int32_t RequiredSignals = 5;
  // Item size in minutes -> count.
  using Items = std::map<int32_t, int64_t>;

  // The refusal for that many connected signals and a membership since `joined` at `now`.
  static std::optional<std::string> Gate(int32_t signals, int64_t joined, int64_t now);
  // "Research" for "Construction" and back; none for any other kind.
  static std::optional<std::string_view> Opposite(std::string_view kind);

  // The minutes a selection converts into, or its refusal.
  struct Quoted {
    int64_t minutes = 0;
    std::optional<std::string> refusal;
  };
  static Quoted Quote(const Items* selected, const Items* stock);
  // Three quarters of the minutes, rounded down, for any non-negative count without overflow.
  static int64_t ThreeQuarters(int64_t minutes);
  // The minutes as 60, 15, 5 and 1-minute items, largest first; sizes with a count only.
  static Items Pack(int64_t minutes);
};

}  // namespace QuarnHalvane::Core
