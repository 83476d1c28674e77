#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Committee {

// The committee's reading of speed-up item ids: the economy's one parser, with the kind as its
// name.
class CommitteeItems {
 public:
  // True with kind and minutes for kind + "Speedup" + minutes + "Minutes" (and "Speedup1Minute");
  // false with no kind and 0 minutes for any other id.
  static bool Speedup(std::string_view id, std::optional<std::string>& kind, int32_t& minutes);
};

}  // namespace QuarnHalvane::Committee
