#pragma once

#include <cstdint>
#include <limits>

namespace Engine {

// 64-bit arithmetic for times and amounts that must never wrap: results beyond the range
// stick to INT64_MIN / INT64_MAX.

constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_add_overflow(a, b, &result)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return result;
}

constexpr int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_sub_overflow(a, b, &result)) {
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return result;
}

constexpr int64_t SaturatingMul(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_mul_overflow(a, b, &result)) {
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  return result;
}

// Truncates toward zero; values beyond the int64 range saturate, NaN gives 0.
constexpr int64_t ClampToInt64(double value) {
  if (value != value) return 0;
  // 2^63 is exactly representable; every double below it converts without overflow.
  constexpr double limit = 9223372036854775808.0;
  if (value >= limit) return std::numeric_limits<int64_t>::max();
  if (value < -limit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

}  // namespace Engine
