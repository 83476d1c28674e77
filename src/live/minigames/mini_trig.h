#pragma once

#include <cstdint>

#include "engine/text/decimal.h"

namespace QuarnHalvane::Live {

// Sine and cosine rounded to 6 decimals, half to even, the same on every machine. The
// platform's library is within an ulp or so of the true value, which decides the rounding
// everywhere except within a hair of a tie; there the true value is settled by a series of
// our own in 124-bit fixed point, so no build rounds a catch differently from another.
class MiniTrig {
 public:
  struct Rounded {
    Engine::Decimal Sine;
    Engine::Decimal Cosine;
  };

  // Of `degrees`, converted to the nearest double and taken to radians as
  // degrees × 3.141592653589793 / 180; each value as the exact decimal of its millionths.
  static Rounded Of(const Engine::Decimal& degrees);

  // The correctly rounded millionths of sin and cos of a double (radians).
  static std::int64_t SineMillionths(double radians);
  static std::int64_t CosineMillionths(double radians);

  // The double nearest to a decimal's value (the server's ToDouble may miss it by an ulp).
  static double NearestDouble(const Engine::Decimal& value);
};

}  // namespace QuarnHalvane::Live
