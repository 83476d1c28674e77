/*
 * Implements decimal arithmetic on a sign, a coefficient below 2^96 and a scale of 0 to 28, the
 * value being coefficient / 10^scale. Sums and products are first computed exactly in a 192-bit
 * integer, then Reduce drops decimals until the result fits and rounds half to even. Division
 * instead produces digits one at a time, and Parse applies the same limits to text. The named
 * operations report failure in a DecimalResult, which the operators turn into exceptions. Trailing
 * zeros are part of a value's form, so 1.0 and 1.00 compare equal but are not identical.
 */
#include "engine/text/decimal.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Engine {
namespace {

using U128 = Decimal::Coefficient;

// n must be 0 to 38: 10^38 is below 2^128, about 3.4 × 10^38, while 10^39 would wrap.
constexpr U128 Pow10(int n) {
  U128 result = 1;
  for (int i = 0; i < n; ++i) result *= 10;
  return result;
}

// 10^0 .. 10^38: every power a 128-bit value can hold.
struct PowerTable {
  U128 values[39];
  constexpr PowerTable() : values() {
    for (int i = 0; i < 39; ++i) values[i] = Pow10(i);
  }
};
constexpr PowerTable kPowers;

// A 192-bit unsigned integer: room for a product of two coefficients, or a coefficient
// aligned to 28 more decimals.
struct Wide {
  uint64_t w[3] = {0, 0, 0};  // least significant first

  // The top limb stays 0 from its initialiser, since a 128-bit value fills only two.
  static Wide From(U128 value) {
    Wide result;
    result.w[0] = static_cast<uint64_t>(value);
    result.w[1] = static_cast<uint64_t>(value >> 64);
    return result;
  }

  static Wide Product(U128 a, U128 b) {
    // a, b < 2^96: split each into 64-bit halves.
    uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
    uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
    U128 p00 = U128{a0} * b0;
    U128 p01 = U128{a0} * b1;
    U128 p10 = U128{a1} * b0;
    U128 p11 = U128{a1} * b1;
    Wide result;
    result.w[0] = static_cast<uint64_t>(p00);
    // The sum of three values below 2^64 needs a few bits more than one limb, so it is kept in 128
    // bits and its upper part is carried into high.
    U128 middle = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
    result.w[1] = static_cast<uint64_t>(middle);
    // With both factors below 2^96, the product is below 2^192, so high fits in the last limb and
    // the cast loses nothing.
    U128 high = (middle >> 64) + (p01 >> 64) + (p10 >> 64) + p11;
    result.w[2] = static_cast<uint64_t>(high);
    return result;
  }

  bool IsZero() const { return (w[0] | w[1] | w[2]) == 0; }
  // A coefficient has 96 bits: the top limb must be empty and the middle one may use only its
  // lower 32 bits.
  bool FitsCoefficient() const { return w[2] == 0 && (w[1] >> 32) == 0; }
  // Ignores the top limb, so it gives the whole value only when that limb is 0.
  U128 Low128() const { return (U128{w[1]} << 64) | w[0]; }
  bool IsOdd() const { return (w[0] & 1) != 0; }

  // A carry out of the top limb is dropped, so the caller must know that the product stays below
  // 2^192. Aligning a coefficient by 28 decimals does: 96 bits plus about 93.
  void MultiplySmall(uint64_t factor) {
    U128 carry = 0;
    for (uint64_t& limb : w) {
      U128 part = U128{limb} * factor + carry;
      limb = static_cast<uint64_t>(part);
      carry = part >> 64;
    }
  }
  void MultiplyPow10(int n) {
    while (n > 0) {
      // 10^19 is the largest power of ten that fits in 64 bits. A shift by 28 is done as 10^19 and
      // then 10^9.
      int step = n > 19 ? 19 : n;
      MultiplySmall(static_cast<uint64_t>(kPowers.values[step]));
      n -= step;
    }
  }
  // Divides in place and returns the remainder.
  uint64_t DivideSmall(uint64_t divisor) {
    U128 remainder = 0;
    // Long division from the top limb down. The remainder is always below the divisor, so each
    // partial quotient fits in one limb.
    for (int i = 2; i >= 0; --i) {
      U128 part = (remainder << 64) | w[i];
      w[i] = static_cast<uint64_t>(part / divisor);
      remainder = part % divisor;
    }
    return static_cast<uint64_t>(remainder);
  }
  void AddOne() {
    for (uint64_t& limb : w) {
      // A limb that becomes 0 has wrapped and passes a carry on; any other result ends the
      // addition.
      if (++limb != 0) break;
    }
  }
  void Add(const Wide& other) {
    U128 carry = 0;
    for (int i = 0; i < 3; ++i) {
      U128 part = U128{w[i]} + other.w[i] + carry;
      w[i] = static_cast<uint64_t>(part);
      carry = part >> 64;
    }
  }
  // this -= other, other <= this.
  void Subtract(const Wide& other) {
    uint64_t borrow = 0;
    for (int i = 0; i < 3; ++i) {
      uint64_t before = w[i];
      uint64_t subtrahend = other.w[i] + borrow;
      // If the other limb is all ones, adding the borrow wraps it to 0. The comparison below would
      // then see no borrow, so this flag keeps it.
      bool overflowed = borrow != 0 && subtrahend == 0;
      w[i] = before - subtrahend;
      borrow = (overflowed || before < subtrahend) ? 1 : 0;
    }
  }
  static int Compare(const Wide& a, const Wide& b) {
    // The most significant limb that differs decides.
    for (int i = 2; i >= 0; --i) {
      if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
  }
};

// Brings an exact result to at most 28 decimals and 96 bits, rounding half to even.
// False when even the whole number does not fit.
bool Reduce(Wide& value, int& scale) {
  int lastDigit = 0;
  bool sticky = false;
  bool dropped = false;
  while (scale > Decimal::MaxScale || !value.FitsCoefficient()) {
    // No decimals are left to give up, so the whole part itself is too large.
    if (scale == 0) return false;
    if (dropped) sticky = sticky || lastDigit != 0;
    lastDigit = static_cast<int>(value.DivideSmall(10));
    dropped = true;
    --scale;
  }
  // Rounding once at the end avoids rounding twice. Dropping 51 from 251 leaves 2 with lastDigit 5
  // and sticky set, so it becomes 3; dropping 50 from 250 is an exact tie and stays at the even 2.
  if (dropped && (lastDigit > 5 || (lastDigit == 5 && (sticky || value.IsOdd())))) {
    value.AddOne();
    if (!value.FitsCoefficient()) {
      // Rounded up to exactly 2^96: one decimal less (2^96 / 10 rounds up again).
      if (scale == 0) return false;
      value.DivideSmall(10);
      value.AddOne();
      --scale;
    }
  }
  return true;
}

DecimalResult Success(const Decimal& value) { return DecimalResult{true, value, {}}; }
// The text is what callers see as the reason; the value beside it is a plain default.
DecimalResult Overflow() { return DecimalResult{false, Decimal{}, "overflow"}; }

// Call only after Reduce has returned true: the optional is dereferenced without a check.
DecimalResult Finish(const Wide& value, int scale, bool negative) {
  // Reduce has brought the value within range.
  return Success(*Decimal::FromParts(value.Low128(), scale, negative));
}

// Exact sum of ±a and ±b, rounded where it exceeds the type.
DecimalResult AddSigned(U128 ca, int sa, bool na, U128 cb, int sb, bool nb) {
  // Both operands are brought to the larger scale, so no digit is lost: 1.5 + 0.25 becomes 150 +
  // 25 at scale 2, which is 1.75.
  int scale = sa > sb ? sa : sb;
  Wide a = Wide::From(ca);
  Wide b = Wide::From(cb);
  a.MultiplyPow10(scale - sa);
  b.MultiplyPow10(scale - sb);
  bool negative = na;
  if (na == nb) {
    // Two aligned operands are each below 2^190, so their sum cannot overflow the 192 bits.
    a.Add(b);
  } else if (Wide::Compare(a, b) >= 0) {
    // The smaller magnitude is taken from the larger, as Subtract requires, and the larger one
    // gives the sign. Equal magnitudes come this way too and keep the sign of the first operand.
    a.Subtract(b);
  } else {
    b.Subtract(a);
    a = b;
    negative = nb;
  }
  if (!Reduce(a, scale)) return Overflow();
  return Finish(a, scale, negative);
}

// True for an empty text, so the caller checks for that separately.
bool AllDigits(std::string_view text) {
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
  }
  return true;
}

}  // namespace

// Refuses parts that are out of range; nothing is rounded or clamped.
std::optional<Decimal> Decimal::FromParts(Coefficient coefficient, int scale, bool negative) {
  if (coefficient > MaxCoefficient || scale < 0 || scale > MaxScale) return std::nullopt;
  return FromRaw(coefficient, scale, negative);
}

// Compares the representation, not the value: 1.0 and 1.00 differ here, although Compare gives 0
// for them.
bool Decimal::IdenticalTo(const Decimal& other) const {
  return coefficient == other.coefficient && scale == other.scale && IsNegative() == other.IsNegative();
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
  bool aNegative = a.IsNegative();
  bool bNegative = b.IsNegative();
  // Comes before the sign test so that zeros are equal whatever their signs and scales.
  if (a.IsZero() && b.IsZero()) return 0;
  if (aNegative != bNegative) return aNegative ? -1 : 1;
  int scale = a.scale > b.scale ? a.scale : b.scale;
  Wide x = Wide::From(a.coefficient);
  Wide y = Wide::From(b.coefficient);
  // Aligning makes the integers comparable: 1.5 against 1.25 becomes 150 against 125.
  x.MultiplyPow10(scale - a.scale);
  y.MultiplyPow10(scale - b.scale);
  int magnitude = Wide::Compare(x, y);
  // For two negative numbers the larger magnitude is the smaller value.
  return aNegative ? -magnitude : magnitude;
}

DecimalResult Decimal::Add(const Decimal& a, const Decimal& b) {
  return AddSigned(a.coefficient, a.scale, a.negative, b.coefficient, b.scale, b.negative);
}

DecimalResult Decimal::Subtract(const Decimal& a, const Decimal& b) {
  // Subtraction is addition with the second sign turned.
  return AddSigned(a.coefficient, a.scale, a.negative, b.coefficient, b.scale, !b.negative);
}

DecimalResult Decimal::Multiply(const Decimal& a, const Decimal& b) {
  // May reach 56 here; Reduce brings it down to 28. Zeros are kept where they fit, so 1.5 × 2.0
  // gives 3.00.
  int scale = a.scale + b.scale;
  bool negative = a.negative != b.negative;
  constexpr U128 kTwoTo32 = U128{1} << 32;
  bool small = a.coefficient < kTwoTo32 && b.coefficient < kTwoTo32;
  // The server's shortcuts for tiny products: a scale that no 64-bit product survives, or a
  // zero product of a wide operand, give a plain positive 0.
  if ((small && scale > MaxScale + 19) || (!small && (a.coefficient == 0 || b.coefficient == 0))) {
    return Success(Decimal{});
  }
  Wide product = Wide::Product(a.coefficient, b.coefficient);
  if (!Reduce(product, scale)) return Overflow();
  return Finish(product, scale, negative);
}

DecimalResult Decimal::Divide(const Decimal& a, const Decimal& b) {
  if (b.coefficient == 0) return DecimalResult{false, Decimal{}, "division by zero"};
  bool negative = a.negative != b.negative;
  const U128 divisor = b.coefficient;
  // The quotient's natural scale; a negative one is brought up to 0 digit by digit.
  int scale = a.scale - b.scale;
  U128 quotient = a.coefficient / divisor;
  U128 remainder = a.coefficient % divisor;
  bool inexact = remainder != 0;
  // One more decimal: remainder < divisor < 2^96, so remainder × 10 fits in 128 bits.
  auto nextDecimal = [&](U128& next, U128& nextRemainder) {
    U128 widened = remainder * 10;
    next = quotient * 10 + widened / divisor;
    nextRemainder = widened % divisor;
  };
  while (scale < 0) {
    U128 next = 0, nextRemainder = 0;
    nextDecimal(next, nextRemainder);
    // These digits belong to the whole part, so running out of room here is an overflow.
    if (next > MaxCoefficient) return Overflow();
    quotient = next;
    remainder = nextRemainder;
    inexact = inexact || remainder != 0;
    ++scale;
  }
  // Inexact: as many decimals as fit, then round half to even on what is left.
  while (remainder != 0 && scale < MaxScale) {
    U128 next = 0, nextRemainder = 0;
    nextDecimal(next, nextRemainder);
    // Only decimals are lost from here on, so the last quotient that fits is kept together with
    // its remainder, which decides the rounding.
    if (next > MaxCoefficient) break;
    quotient = next;
    remainder = nextRemainder;
    ++scale;
  }
  if (remainder != 0) {
    // Compares the remainder with half the divisor. 2 / 3 stops at 28 sixes with remainder 2; 4 is
    // more than 3, so the last digit becomes 7.
    U128 twice = remainder * 2;
    if (twice > divisor || (twice == divisor && (quotient & 1) != 0)) {
      ++quotient;
      if (quotient > MaxCoefficient) {
        if (scale == 0) return Overflow();
        // 2^96 / 10 = ...033.6 rounds up.
        quotient = quotient / 10 + 1;
        --scale;
      }
    }
  }
  // An exact first division keeps its form: 5.00 / 2 is 250 at scale 2 and stays 2.50.
  if (inexact) {
    // Decimals added only to find the quotient are dropped again when they are zeros.
    while (scale > 0 && quotient % 10 == 0) {
      quotient /= 10;
      --scale;
    }
  }
  return Success(FromRaw(quotient, scale, negative));
}

namespace {
Decimal Unwrap(const DecimalResult& result) {
  if (result.ok) return result.value;
  // Tells the two failures apart by their text, so this must match the string Divide returns.
  // Every other failure is thrown as an overflow.
  if (result.error == "division by zero") throw std::domain_error("Decimal division by zero");
  throw std::overflow_error("Decimal overflow");
}
}  // namespace

Decimal operator+(const Decimal& a, const Decimal& b) { return Unwrap(Decimal::Add(a, b)); }
Decimal operator-(const Decimal& a, const Decimal& b) { return Unwrap(Decimal::Subtract(a, b)); }
Decimal operator*(const Decimal& a, const Decimal& b) { return Unwrap(Decimal::Multiply(a, b)); }
Decimal operator/(const Decimal& a, const Decimal& b) { return Unwrap(Decimal::Divide(a, b)); }

Decimal Decimal::Round(int decimals, MidpointRounding mode) const {
  // A negative count is treated as 0, so rounding never goes left of the decimal point.
  if (decimals < 0) decimals = 0;
  // Nothing to remove; the scale is not raised, so rounding 1.5 to 3 decimals leaves 1.5.
  if (decimals >= scale) return *this;
  // Rounding 2.345 to 2 decimals divides 2345 by 10: kept is 234 and rest is 5. That is a tie, so
  // ToEven gives 2.34 and AwayFromZero gives 2.35.
  U128 power = kPowers.values[scale - decimals];
  U128 kept = coefficient / power;
  U128 rest = coefficient % power;
  if (rest != 0) {
    bool up = false;
    U128 twice = rest * 2;  // rest < 10^28, no overflow
    switch (mode) {
      case MidpointRounding::ToEven:
        up = twice > power || (twice == power && (kept & 1) != 0);
        break;
      case MidpointRounding::AwayFromZero:
        up = twice >= power;
        break;
      case MidpointRounding::ToZero:
        break;
      case MidpointRounding::ToNegativeInfinity:
        // Rounding up means a larger magnitude, which is the lower value only for negative
        // numbers.
        up = negative;
        break;
      case MidpointRounding::ToPositiveInfinity:
        up = !negative;
        break;
    }
    if (up) ++kept;  // cannot exceed 2^96 - 1: kept <= coefficient / 10 + 1
  }
  return FromRaw(kept, decimals, negative);
}

std::optional<int64_t> Decimal::ToInt64() const {
  // The division drops the decimals, so the result goes towards zero: 2.9 gives 2 and -2.9 gives
  // -2.
  U128 whole = coefficient / kPowers.values[scale];
  if (IsNegative()) {
    // The negative side reaches one further, to 2^63. Negating in unsigned arithmetic avoids the
    // overflow that negating that magnitude as an int64_t would cause.
    if (whole > (U128{1} << 63)) return std::nullopt;
    return static_cast<int64_t>(0 - static_cast<uint64_t>(whole));
  }
  if (whole > static_cast<U128>(INT64_MAX)) return std::nullopt;
  return static_cast<int64_t>(whole);
}

std::optional<int32_t> Decimal::ToInt32() const {
  std::optional<int64_t> whole = ToInt64();
  // The range is checked after the decimals are dropped, so 2147483647.9 still converts.
  if (!whole || *whole < INT32_MIN || *whole > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*whole);
}

namespace {
// The powers of ten as the server's conversion tables hold them (exact double literals).
constexpr double kDoublePowers10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                      1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                      1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28};
}  // namespace

double Decimal::ToDouble() const {
  const double twoTo64 = 1.8446744073709552e+019;
  uint64_t low = static_cast<uint64_t>(coefficient);
  // The coefficient has at most 96 bits, so 32 are left above the low 64 and this cast loses
  // nothing.
  uint32_t high = static_cast<uint32_t>(coefficient >> 64);
  double value = (static_cast<double>(low) + static_cast<double>(high) * twoTo64) / kDoublePowers10[scale];
  return negative ? -value : value;
}

std::optional<Decimal> Decimal::FromDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // Binary exponent such that 2^(exponent-1) <= |value| < 2^exponent.
  int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1022;
  // Even 10^28 cannot lift anything this small to 0.5.
  if (exponent < -94) return Decimal{};
  // 2^96 is the first magnitude out of range, and its exponent by this definition is 97.
  if (exponent > 96) return std::nullopt;
  bool isNegative = value < 0;
  double magnitude = std::fabs(value);
  // Scale to a 15-digit integer: the most a double holds reliably.
  int power = 14 - ((exponent * 19728) >> 16);  // 19728 / 65536 ≈ log10(2)
  if (power >= 0) {
    if (power > MaxScale) power = MaxScale;
    // For 0.1 the exponent is -3 and the power 15, which gives 10^14. Fourteen zeros are stripped
    // at the end, leaving 1 at scale 1.
    magnitude *= kDoublePowers10[power];
  } else if (power != -1 || magnitude >= 1e15) {
    magnitude /= kDoublePowers10[-power];
  } else {
    power = 0;
  }
  // The estimate of the power can be one too low, which leaves only 14 digits; one more step
  // restores the fifteenth.
  if (magnitude < 1e14 && power < MaxScale) {
    magnitude *= 10;
    ++power;
  }
  // Half to even to a whole number.
  double whole = std::nearbyint(magnitude);
  uint64_t mantissa = static_cast<uint64_t>(whole);
  if (mantissa == 0) return Decimal{};
  if (power < 0) {
    // A negative power means the number was divided down to 15 digits; multiplying back fills the
    // lower places with zeros.
    U128 scaled = U128{mantissa} * kPowers.values[-power];
    if (scaled > MaxCoefficient) return std::nullopt;
    return FromRaw(scaled, 0, isNegative);
  }
  // Drop trailing zeros the scaling introduced (at most 14, never below scale 0).
  int limit = power > 14 ? 14 : power;
  while (limit > 0 && mantissa % 10 == 0) {
    mantissa /= 10;
    --power;
    --limit;
  }
  return FromRaw(mantissa, power, isNegative);
}

std::string Decimal::ToString() const {
  std::string digits;
  U128 value = coefficient;
  // The do loop runs at least once, so a zero coefficient still gives the digit 0.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  if (scale > 0) {
    if (static_cast<int>(digits.size()) <= scale) {
      // Pads so that a digit stands before the point: 5 at scale 3 becomes 0005 and then 0.005.
      digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - scale, 1, '.');
  }
  if (IsNegative()) digits.insert(digits.begin(), '-');
  return digits;
}

// Accepts an optional sign, digits with an optional point, and an optional exponent, and must use
// up the whole text. Spaces and group separators are refused. Digits may be missing on one side of
// the point, as in ".5" or "5.", but not on both.
DecimalResult Decimal::Parse(std::string_view text) {
  const DecimalResult invalid{false, Decimal{}, "invalid number text"};
  size_t pos = 0;
  bool isNegative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    isNegative = text[pos] == '-';
    ++pos;
  }
  size_t intStart = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  std::string_view integerPart = text.substr(intStart, pos - intStart);
  std::string_view fractionPart;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    size_t fracStart = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    fractionPart = text.substr(fracStart, pos - fracStart);
  }
  if (integerPart.empty() && fractionPart.empty()) return invalid;
  int64_t exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool exponentNegative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      exponentNegative = text[pos] == '-';
      ++pos;
    }
    std::string_view exponentDigits = text.substr(pos);
    if (exponentDigits.empty() || !AllDigits(exponentDigits)) return invalid;
    for (char ch : exponentDigits) {
      // Saturate: such exponents are zero or overflow either way.
      if (exponent < 1000000000) exponent = exponent * 10 + (ch - '0');
    }
    if (exponentNegative) exponent = -exponent;
    pos = text.size();
  }
  if (pos != text.size()) return invalid;

  // All digits as one integer D, the value being D × 10^-naturalScale.
  std::string digits;
  digits.reserve(integerPart.size() + fractionPart.size());
  digits.append(integerPart);
  digits.append(fractionPart);
  // For "1.5e3" the digits are 15 and the scale is 1 - 3 = -2, so the value is 15 × 10^2.
  int64_t naturalScale = static_cast<int64_t>(fractionPart.size()) - exponent;
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    // Zero keeps its decimals, up to 28.
    int zeroScale = static_cast<int>(naturalScale < 0 ? 0 : (naturalScale > MaxScale ? MaxScale : naturalScale));
    return Success(FromRaw(0, zeroScale, isNegative));
  }
  // Leading zeros are cut off, since they would use up places in the 29-digit limit.
  std::string_view significant = std::string_view(digits).substr(first);
  const int64_t count = static_cast<int64_t>(significant.size());
  if (naturalScale < 0) {
    // Whole number with implied zeros: must fit as it is.
    if (count - naturalScale > 29) return Overflow();
    U128 value = 0;
    for (char ch : significant) value = value * 10 + static_cast<unsigned>(ch - '0');
    value *= kPowers.values[-naturalScale];
    if (value > MaxCoefficient) return Overflow();
    return Success(FromRaw(value, 0, isNegative));
  }
  // Keep the digits that fit (at most 29, at most 28 decimals), round on the rest.
  int64_t scale = naturalScale > MaxScale ? MaxScale : naturalScale;
  // Can be 0 or less when the first significant digit lies beyond the 28th decimal: 6e-29 gives 0,
  // and 1e-30 gives -1.
  int64_t kept = count - (naturalScale - scale);
  if (kept > 29) {
    // Each digit given up costs one decimal. If the scale falls below 0, the whole part alone has
    // more than 29 digits.
    scale -= kept - 29;
    kept = 29;
  }
  if (scale < 0) return Overflow();
  U128 value = 0;
  for (int64_t i = 0; i < kept; ++i) value = value * 10 + static_cast<unsigned>(significant[i] - '0');
  // Some 29-digit numbers are still above 2^96 - 1. One more digit is given up, and because kept
  // goes down with it, that digit takes part in the rounding below.
  if (value > MaxCoefficient) {
    if (scale == 0) return Overflow();
    --kept;
    --scale;
    value /= 10;
  }
  if (kept < count && kept >= 0) {
    // The first digit left out decides, and sticky tells a true tie from anything above it. With
    // kept at 0, 6e-29 rounds up to 10^-28, while 5e-29 is a tie and goes to the even 0.
    int next = significant[kept] - '0';
    bool sticky = significant.substr(kept + 1).find_first_not_of('0') != std::string_view::npos;
    if (next > 5 || (next == 5 && (sticky || (value & 1) != 0))) {
      ++value;
      if (value > MaxCoefficient) {
        if (scale == 0) return Overflow();
        // The value is exactly 2^96 here, whose last digit is 6, so dropping that digit rounds up.
        value = value / 10 + 1;
        --scale;
      }
    }
  } else if (kept < 0) {
    // Every digit lies beyond the 28th decimal and at least one place further: rounds to 0.
    value = 0;
  }
  return Success(FromRaw(value, static_cast<int>(scale), isNegative));
}

}  // namespace Engine
