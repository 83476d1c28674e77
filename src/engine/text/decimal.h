#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

enum class MidpointRounding { ToEven, AwayFromZero, ToZero, ToNegativeInfinity, ToPositiveInfinity };

struct DecimalResult;

// An exact decimal number with the semantics of .NET's System.Decimal, the number type of
// values that must match the server bit for bit: a sign, a 96-bit unsigned coefficient and
// a scale from 0 to 28 (value = ±coefficient / 10^scale).
//
// - The scale is part of the value's text: 2.50 and 2.5 compare equal but print differently.
// - +, -, × keep the natural scale of the exact result (1.1 + 2.20 = 3.30, 2.50 × 2 = 5.00);
//   ÷ keeps it when the quotient is exact and otherwise gives as many digits as fit
//   (1 / 3 = 0.3333333333333333333333333333, 600 / 7 = 85.71428571428571428571428571).
//   A result beyond 28 decimals or 96 bits is rounded half to even; one that does not fit
//   even as a whole number overflows.
// - Zero may carry a sign internally (as in .NET) but never prints it.
class Decimal {
 public:
  using Coefficient = unsigned __int128;  // only the low 96 bits are ever used

  static constexpr int MaxScale = 28;
  static constexpr Coefficient MaxCoefficient = (Coefficient{1} << 96) - 1;

  constexpr Decimal() = default;
  // Integers of every type convert exactly (scale 0), so rules can write `x * 2`.
  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) constexpr Decimal(T value)
      : coefficient(Magnitude(value)), negative(BelowZero(value)) {}

  // units / 10^scale, e.g. FromScaled(55, 2) is 0.55. The scale is clamped to 0..28.
  static constexpr Decimal FromScaled(int64_t units, int scale) {
    Decimal result(units);
    result.scale = static_cast<uint8_t>(scale < 0 ? 0 : (scale > MaxScale ? MaxScale : scale));
    return result;
  }
  // Refuses a coefficient above 2^96 - 1 or a scale outside 0..28.
  static std::optional<Decimal> FromParts(Coefficient coefficient, int scale, bool negative);

  static constexpr Decimal MaxValue() { return FromRaw(MaxCoefficient, 0, false); }
  static constexpr Decimal MinValue() { return FromRaw(MaxCoefficient, 0, true); }

  // Invariant text: an optional sign, digits with an optional point and an optional exponent
  // ("2.50", "-3", ".5", "1.0e2", "3E-4"). The value keeps the literal's decimals (2.50 has
  // scale 2; 1.0e2 is 100); digits beyond 28 decimals or 96 bits are rounded half to even.
  // Refuses empty or malformed text and values too large for the type.
  static DecimalResult Parse(std::string_view text);

  // The exact text, every decimal of the scale kept: "2.50", "-0.001", "0.00", "100".
  std::string ToString() const;

  Coefficient CoefficientValue() const { return coefficient; }
  int Scale() const { return scale; }
  // True for every value below zero; false for zero whatever its stored sign.
  bool IsNegative() const { return negative && coefficient != 0; }
  bool IsZero() const { return coefficient == 0; }
  // Same coefficient and scale and the same sign when non-zero: the same text.
  bool IdenticalTo(const Decimal& other) const;

  // Comparison by value: 1.5 == 1.50, 0 == -0.
  friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return Compare(a, b) <=> 0; }
  static int Compare(const Decimal& a, const Decimal& b);
  static const Decimal& Min(const Decimal& a, const Decimal& b) { return b < a ? b : a; }
  static const Decimal& Max(const Decimal& a, const Decimal& b) { return a < b ? b : a; }

  // Arithmetic that reports overflow and division by zero.
  static DecimalResult Add(const Decimal& a, const Decimal& b);
  static DecimalResult Subtract(const Decimal& a, const Decimal& b);
  static DecimalResult Multiply(const Decimal& a, const Decimal& b);
  static DecimalResult Divide(const Decimal& a, const Decimal& b);

  // The same as operators. The rules that use them cannot reach the limits in play, so an
  // overflow (std::overflow_error) or a division by zero (std::domain_error) is a bug.
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal operator-() const { return FromRaw(coefficient, scale, !negative); }
  Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
  Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
  Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
  Decimal& operator/=(const Decimal& other) { return *this = *this / other; }
  Decimal Abs() const { return FromRaw(coefficient, scale, false); }

  // At most `decimals` decimals (0..28); a value with fewer keeps its scale.
  Decimal Round(int decimals, MidpointRounding mode = MidpointRounding::ToEven) const;
  // Whole numbers (scale 0).
  Decimal Floor() const { return Round(0, MidpointRounding::ToNegativeInfinity); }
  Decimal Ceiling() const { return Round(0, MidpointRounding::ToPositiveInfinity); }
  Decimal Truncate() const { return Round(0, MidpointRounding::ToZero); }

  // Truncated toward zero; none when the whole part does not fit.
  std::optional<int64_t> ToInt64() const;
  std::optional<int32_t> ToInt32() const;
  // (low 64 bits + high 32 bits × 2^64) / 10^scale in double arithmetic, exactly as the
  // server converts, so both sides see the same double.
  double ToDouble() const;
  // The server's conversion: the double rounded to 15 significant digits (0.1 becomes 0.1,
  // not 0.1000000000000000055511151231). None for NaN, infinities and values beyond the range;
  // magnitudes below about 1e-28 become 0.
  static std::optional<Decimal> FromDouble(double value);

 private:
  template <typename T>
  static constexpr bool BelowZero(T value) {
    if constexpr (std::is_signed_v<T>) {
      return value < 0;
    } else {
      return false;
    }
  }
  template <typename T>
  static constexpr Coefficient Magnitude(T value) {
    if constexpr (std::is_signed_v<T>) {
      // The magnitude of the most negative value does not fit in T; take it unsigned.
      uint64_t wide = static_cast<uint64_t>(static_cast<int64_t>(value));
      return value < 0 ? 0 - wide : wide;
    } else {
      return static_cast<uint64_t>(value);
    }
  }

  static constexpr Decimal FromRaw(Coefficient coefficient, int scale, bool negative) {
    Decimal result;
    result.coefficient = coefficient;
    result.scale = static_cast<uint8_t>(scale);
    result.negative = negative;
    return result;
  }

  Coefficient coefficient = 0;
  uint8_t scale = 0;
  bool negative = false;
};

struct DecimalResult {
  bool ok = false;
  Decimal value;
  // "overflow", "division by zero" or "invalid number text" when refused.
  std::string error;
};

}  // namespace Engine
