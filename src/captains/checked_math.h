#pragma once

#include <cstdint>
#include <stdexcept>

namespace QuarnHalvane::Captains {

// Growth sums guard shared pools and balances: an overflow is an error, never a wrap.
struct CheckedMath {
  static int64_t Add(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) throw std::overflow_error("Captain arithmetic overflowed.");
    return sum;
  }
  static int64_t Multiply(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) throw std::overflow_error("Captain arithmetic overflowed.");
    return product;
  }
};

}  // namespace QuarnHalvane::Captains
