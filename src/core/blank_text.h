#pragma once

#include <algorithm>
#include <string_view>

namespace QuarnHalvane::Core {

// Whether a text is empty or only white space (authored ids and labels are ASCII).
inline bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; });
}

}  // namespace QuarnHalvane::Core
