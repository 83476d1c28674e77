#pragma once

#include <cstdint>
#include <limits>

namespace QuarnHalvane::Core {

// Timestamps can come from save files, so arithmetic on them saturates instead of
// overflowing. The range is kept symmetric (no INT64_MIN) so that a result can always be
// negated safely.
inline constexpr int64_t SaturatedTimeMax = std::numeric_limits<int64_t>::max();
inline constexpr int64_t SaturatedTimeMin = -SaturatedTimeMax;

inline constexpr int64_t ClampToSaturatedRange(int64_t value) {
  return value < SaturatedTimeMin ? SaturatedTimeMin : value;
}

inline constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_add_overflow(a, b, &result)) return b > 0 ? SaturatedTimeMax : SaturatedTimeMin;
  return ClampToSaturatedRange(result);
}

inline constexpr int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_sub_overflow(a, b, &result)) return b < 0 ? SaturatedTimeMax : SaturatedTimeMin;
  return ClampToSaturatedRange(result);
}

inline constexpr int64_t SaturatingMul(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_mul_overflow(a, b, &result)) return (a < 0) != (b < 0) ? SaturatedTimeMin : SaturatedTimeMax;
  return ClampToSaturatedRange(result);
}

}  // namespace QuarnHalvane::Core
