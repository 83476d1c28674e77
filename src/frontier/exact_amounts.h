#pragma once

#include <cstdint>
#include <limits>

#include "engine/text/decimal.h"

namespace QuarnHalvane::Frontier::Exact {

// Amounts from outside may hold absurd rates. Where a result does not fit, it takes the bound
// of its sign, so settling never throws part-way and leaves a record half changed.

inline Engine::Decimal Bound(bool negative) {
  return negative ? Engine::Decimal::MinValue() : Engine::Decimal::MaxValue();
}

inline Engine::Decimal Add(const Engine::Decimal& a, const Engine::Decimal& b) {
  Engine::DecimalResult result = Engine::Decimal::Add(a, b);
  return result.ok ? result.value : Bound(a.IsNegative());
}

inline Engine::Decimal Subtract(const Engine::Decimal& a, const Engine::Decimal& b) {
  Engine::DecimalResult result = Engine::Decimal::Subtract(a, b);
  return result.ok ? result.value : Bound(a.IsNegative());
}

inline Engine::Decimal Multiply(const Engine::Decimal& a, const Engine::Decimal& b) {
  Engine::DecimalResult result = Engine::Decimal::Multiply(a, b);
  return result.ok ? result.value : Bound(a.IsNegative() != b.IsNegative());
}

// A quotient that does not fit (a tiny divisor, or zero) takes the bound as well.
inline Engine::Decimal Divide(const Engine::Decimal& a, const Engine::Decimal& b) {
  Engine::DecimalResult result = Engine::Decimal::Divide(a, b);
  return result.ok ? result.value : Bound(a.IsNegative() != b.IsNegative());
}

// The whole part of a value of scale 0, held to the int64 range.
inline int64_t ToInt64(const Engine::Decimal& whole) {
  if (const auto value = whole.ToInt64()) return *value;
  return whole.IsNegative() ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

inline int64_t Floor(const Engine::Decimal& value) { return ToInt64(value.Floor()); }
inline int64_t Ceiling(const Engine::Decimal& value) { return ToInt64(value.Ceiling()); }

inline int64_t Add(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

inline int64_t Subtract(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b > 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

}  // namespace QuarnHalvane::Frontier::Exact
