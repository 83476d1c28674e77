#pragma once

#include <cstdint>

#include "engine/text/decimal.h"

namespace QuarnHalvane::Live::MiniMath {

using Engine::Decimal;

// Equal values may differ in their digits (2 and 2.00), and the digits are part of the state's
// text, so which operand a tie returns is fixed: min gives the second, max the first, a clamp
// the value itself.
inline const Decimal& Min(const Decimal& a, const Decimal& b) { return Decimal::Compare(a, b) < 0 ? a : b; }
inline const Decimal& Max(const Decimal& a, const Decimal& b) { return Decimal::Compare(a, b) >= 0 ? a : b; }
inline const Decimal& Clamp(const Decimal& value, const Decimal& low, const Decimal& high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// int(…) of the rules: truncated toward zero. A checked state keeps every converted value in
// range; beyond it the result saturates rather than wrapping.
inline std::int32_t Int(const Decimal& value) {
  if (const auto whole = value.ToInt32()) return *whole;
  return value.IsNegative() ? INT32_MIN : INT32_MAX;
}

}  // namespace QuarnHalvane::Live::MiniMath
