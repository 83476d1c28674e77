#include "live/minigames/mini_trig.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace QuarnHalvane::Live {
namespace {

using U128 = unsigned __int128;

// Fixed point: value × 2^124. Every value the series meets is below 2^2 in magnitude.
constexpr int kFraction = 124;
constexpr U128 kOne = U128{1} << kFraction;
// The series is refined only below 1.5 radians, where both sine and cosine are positive and
// it converges in a few dozen terms; catch angles stay within 55°.
constexpr double kSeriesLimit = 1.5;
// Within this of a tie the library's value may fall on the wrong side; beyond it it cannot.
constexpr double kTieWindow = 1e-12;
// Truncation error of the series, in units of 2^-124: far above what a few dozen truncating
// steps lose, far below any distance from a tie a double can produce.
constexpr U128 kSeriesError = 4096;

// (a × b) / 2^124, truncated, for a and b below 2^126.
U128 Multiply(U128 a, U128 b) {
  const U128 mask = (U128{1} << 64) - 1;
  const U128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
  const U128 low = a0 * b0;
  const U128 middle = a0 * b1 + a1 * b0;
  U128 high = a1 * b1 + (middle >> 64);
  const U128 lowSum = low + (middle << 64);
  if (lowSum < low) high += 1;
  return (high << (128 - kFraction)) | (lowSum >> kFraction);
}

// |x| in fixed point, exact: none when its lowest bit lies below 2^-124.
bool ToFixed(double x, U128& fixed) {
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(x), &exponent);  // x = mantissa × 2^exponent
  const auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  const int shift = exponent - 53 + kFraction;
  if (bits == 0) {
    fixed = 0;
  } else if (shift < 0) {
    if (-shift >= 64 || (bits & ((std::uint64_t{1} << -shift) - 1)) != 0) return false;
    fixed = U128{bits} >> -shift;
  } else {
    fixed = U128{bits} << shift;
  }
  return true;
}

// sin x (odd powers) or cos x (even powers) by the Taylor series, in fixed point. A partial
// sum may dip below zero; unsigned arithmetic wraps and the final sum comes back in range.
U128 Series(U128 x, bool sine) {
  const U128 square = Multiply(x, x);
  U128 term = sine ? x : kOne;
  U128 sum = term;
  bool subtract = true;
  for (std::uint64_t n = sine ? 2 : 1; term != 0; n += 2, subtract = !subtract) {
    term = Multiply(term, square) / (U128{n} * (n + 1));
    sum = subtract ? sum - term : sum + term;
  }
  return sum;
}

// The tie (2k + 1) / 2000000 in fixed point, truncated: (2k + 1) × 2^117 / 15625.
U128 TieFixed(std::int64_t k) {
  const U128 odd = static_cast<U128>(2 * k + 1);
  const U128 high = (odd << 100) / 15625;
  const U128 rest = (odd << 100) % 15625;
  return (high << 17) + ((rest << 17) / 15625);
}

// Millionths of a value whose magnitude the library gives as `library` (≥ 0): `exact` computes
// the true magnitude in fixed point when the library's value lies near a tie.
template <typename Exact>
std::int64_t RoundMagnitude(double library, double radians, Exact exact) {
  const double scaled = library * 1e6;
  const double below = std::floor(scaled);
  if (std::fabs(scaled - (below + 0.5)) > kTieWindow * 1e6 || std::fabs(radians) > kSeriesLimit) {
    return static_cast<std::int64_t>(std::nearbyint(scaled));
  }
  const auto k = static_cast<std::int64_t>(below);
  U128 x = 0;
  if (!ToFixed(radians, x)) return static_cast<std::int64_t>(std::nearbyint(scaled));
  const U128 value = exact(x);
  const U128 tie = TieFixed(k);
  if (value > tie + kSeriesError) return k + 1;
  if (value + kSeriesError < tie) return k;
  return k % 2 == 0 ? k : k + 1;  // indistinguishable from the tie: half to even
}

}  // namespace

std::int64_t MiniTrig::SineMillionths(double radians) {
  const double library = std::sin(radians);
  const std::int64_t magnitude = RoundMagnitude(std::fabs(library), radians, [](U128 x) { return Series(x, true); });
  return library < 0 ? -magnitude : magnitude;
}

std::int64_t MiniTrig::CosineMillionths(double radians) {
  const double library = std::cos(radians);
  const std::int64_t magnitude = RoundMagnitude(std::fabs(library), radians, [](U128 x) { return Series(x, false); });
  return library < 0 ? -magnitude : magnitude;
}

double MiniTrig::NearestDouble(const Engine::Decimal& value) {
  const std::string text = value.ToString();
  double result = 0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

MiniTrig::Rounded MiniTrig::Of(const Engine::Decimal& degrees) {
  const double radians = NearestDouble(degrees) * 3.141592653589793 / 180;
  // Millionths below 10^7 read back exactly at 15 digits, trailing zeros dropped, as the
  // server converts a rounded double.
  const auto decimal = [](std::int64_t millionths) {
    return *Engine::Decimal::FromDouble(static_cast<double>(millionths) / 1e6);
  };
  return {decimal(SineMillionths(radians)), decimal(CosineMillionths(radians))};
}

}  // namespace QuarnHalvane::Live
