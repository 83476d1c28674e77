#pragma once

#include <optional>

namespace QuarnHalvane::Arena {

// The arena's rules engine. It hands out copies of its records, never its own.
class ArenaAuthority {
 public:
  // A deep copy of an arena record (or of a list or map of them): the records hold their
  // members by value, so a value copy duplicates every nested record and collection and
  // shares nothing, and it keeps what the JSON form cannot carry (a NaN stays a NaN, which a
  // team check must still see). An offer's Notice follows its Synthetic on the copy too.
  template <typename T>
  static T Copy(const T& value) {
    return value;
  }
  // Null gives null.
  template <typename T>
  static std::optional<T> Copy(const std::optional<T>& value) {
    return value;
  }
};

}  // namespace QuarnHalvane::Arena
