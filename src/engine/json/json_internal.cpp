#include "engine/json/json_internal.h"

#include <algorithm>
#include <charconv>

namespace Engine::Json::Detail {

int DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t& codePoint) {
  const unsigned char c0 = p[0];
  if (c0 < 0x80) {
    codePoint = c0;
    return 1;
  }
  auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  const std::ptrdiff_t available = end - p;
  if (c0 < 0xC2) return 0;  // stray continuation byte or overlong two-byte form
  if (c0 < 0xE0) {
    if (available < 2 || !continuation(p[1])) return 0;
    codePoint = (char32_t(c0 & 0x1F) << 6) | (p[1] & 0x3F);
    return 2;
  }
  if (c0 < 0xF0) {
    if (available < 3) return 0;
    const unsigned char low = c0 == 0xE0 ? 0xA0 : 0x80;   // no overlongs
    const unsigned char high = c0 == 0xED ? 0x9F : 0xBF;  // no UTF-16 surrogates
    if (p[1] < low || p[1] > high || !continuation(p[2])) return 0;
    codePoint = (char32_t(c0 & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    return 3;
  }
  if (c0 < 0xF5) {
    if (available < 4) return 0;
    const unsigned char low = c0 == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = c0 == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    if (p[1] < low || p[1] > high || !continuation(p[2]) || !continuation(p[3])) return 0;
    codePoint =
        (char32_t(c0 & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    return 4;
  }
  return 0;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t FormatDouble(double value, char (&buffer)[MaxDoubleText]) {
  // Plain notation, never an exponent: the text then reads back as a decimal that writes the
  // same text again, so hashes of a document do not change across a save and load. The
  // shortest round-trip digits come from the scientific form; fixed-form to_chars would print
  // large values with every exact binary digit instead ("340282349999999991754788743781432688640").
  char scientific[64];
  const auto [end, error] =
      std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
  if (error != std::errc()) return 0;
  const std::string_view text(scientific, static_cast<std::size_t>(end - scientific));
  // to_chars writes "inf" and "nan" for non-finite values; JSON has no such numbers.
  const std::size_t exponentMark = text.find('e');
  if (exponentMark == std::string_view::npos) return 0;

  char* out = buffer;
  std::size_t at = 0;
  if (text[0] == '-') {
    *out++ = '-';
    at = 1;
  }
  char digits[32];
  std::size_t count = 0;
  for (std::size_t i = at; i < exponentMark; ++i) {
    if (text[i] != '.') digits[count++] = text[i];
  }
  int exponent = 0;
  const char* exponentText = text.data() + exponentMark + 1;
  if (*exponentText == '+') ++exponentText;
  std::from_chars(exponentText, text.data() + text.size(), exponent);

  // Doubles have at most 309 integral digits and 324 leading fraction zeros: all fit.
  const long long integralDigits = static_cast<long long>(exponent) + 1;  // digits before the point
  const auto digitCount = static_cast<long long>(count);
  if (integralDigits >= digitCount) {
    out = std::copy(digits, digits + count, out);
    out = std::fill_n(out, integralDigits - digitCount, '0');
    *out++ = '.';
    *out++ = '0';
  } else if (integralDigits <= 0) {
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -integralDigits, '0');
    out = std::copy(digits, digits + count, out);
  } else {
    out = std::copy(digits, digits + integralDigits, out);
    *out++ = '.';
    out = std::copy(digits + integralDigits, digits + count, out);
  }
  return static_cast<std::size_t>(out - buffer);
}

bool AppendDouble(std::string& out, double value) {
  char buffer[MaxDoubleText];
  const std::size_t length = FormatDouble(value, buffer);
  if (length == 0) return false;
  out.append(buffer, length);
  return true;
}

const char* NumberScanMessage(NumberScan scan) {
  switch (scan) {
    case NumberScan::Ok:
      return "";
    case NumberScan::NoDigitAfterMinus:
      return "Invalid number: a digit must follow '-'";
    case NumberScan::LeadingZero:
      return "Invalid number: leading zeros are not allowed";
    case NumberScan::NoFractionDigit:
      return "Invalid number: a digit must follow the decimal point";
    case NumberScan::NoExponentDigit:
      return "Invalid number: the exponent has no digits";
    case NumberScan::ExponentRange:
      return "Invalid number: the exponent is beyond 400 in magnitude";
  }
  return "Invalid number";
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

NumberScan ScanNumber(const char*& p, const char* end, NumberLiteral& literal) {
  const char* start = p;
  const char* q = p;
  literal = NumberLiteral{};
  if (q < end && *q == '-') {
    literal.negative = true;
    ++q;
  }
  if (q == end || !IsDigit(*q)) return NumberScan::NoDigitAfterMinus;
  const char* integerStart = q;
  if (*q == '0') {
    ++q;
    if (q < end && IsDigit(*q)) return NumberScan::LeadingZero;
  } else {
    while (q < end && IsDigit(*q)) ++q;
  }
  literal.integerDigits = std::string_view(integerStart, static_cast<std::size_t>(q - integerStart));
  if (q < end && *q == '.') {
    ++q;
    const char* fractionStart = q;
    while (q < end && IsDigit(*q)) ++q;
    if (q == fractionStart) return NumberScan::NoFractionDigit;
    literal.fractionDigits = std::string_view(fractionStart, static_cast<std::size_t>(q - fractionStart));
  }
  if (q < end && (*q == 'e' || *q == 'E')) {
    ++q;
    literal.hasExponent = true;
    bool negativeExponent = false;
    if (q < end && (*q == '+' || *q == '-')) {
      negativeExponent = *q == '-';
      ++q;
    }
    const char* exponentStart = q;
    int magnitude = 0;
    while (q < end && IsDigit(*q)) {
      if (magnitude <= MaxExponentMagnitude) magnitude = magnitude * 10 + (*q - '0');
      ++q;
    }
    if (q == exponentStart) return NumberScan::NoExponentDigit;
    if (magnitude > MaxExponentMagnitude) return NumberScan::ExponentRange;
    literal.exponent = negativeExponent ? -magnitude : magnitude;
  }
  literal.text = std::string_view(start, static_cast<std::size_t>(q - start));
  p = q;
  return NumberScan::Ok;
}

namespace {

Value MakeInteger(const NumberLiteral& literal) {
  const std::string_view digits = literal.integerDigits;
  if (digits.size() <= 18) {
    std::int64_t value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return Value(literal.negative ? -value : value);
  }
  if (digits.size() <= 20) {
    std::uint64_t value = 0;
    bool overflow = false;
    for (char c : digits) {
      const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
      if (value > (UINT64_MAX - digit) / 10) {
        overflow = true;
        break;
      }
      value = value * 10 + digit;
    }
    constexpr std::uint64_t limit = std::uint64_t(1) << 63;
    if (!overflow) {
      if (!literal.negative && value < limit) return Value(static_cast<std::int64_t>(value));
      if (literal.negative && value <= limit) {
        // Two's complement negation in unsigned arithmetic covers INT64_MIN.
        return Value(static_cast<std::int64_t>(~value + 1));
      }
    }
  }
  // JSON forbids leading zeros, so the literal is already the canonical digit text.
  return ValueAccess::BigInteger(literal.text);
}

// The decimal's plain-notation text: the literal's digits times 10^(exponent - fraction
// digits), written with exactly that many fraction digits when negative and as an integral
// value plus ".0" otherwise (3e0 -> "3.0", 1.0e2 -> "100.0", 1E-3 -> "0.001").
std::string CanonicalDecimal(const NumberLiteral& literal) {
  std::string digits;
  digits.reserve(literal.integerDigits.size() + literal.fractionDigits.size());
  digits.append(literal.integerDigits);
  digits.append(literal.fractionDigits);
  const std::size_t firstSignificant = digits.find_first_not_of('0');
  const std::string_view significant =
      firstSignificant == std::string::npos ? std::string_view() : std::string_view(digits).substr(firstSignificant);
  const long long scale =
      static_cast<long long>(literal.exponent) - static_cast<long long>(literal.fractionDigits.size());

  std::string out;
  if (literal.negative) out += '-';
  if (scale < 0) {
    const std::size_t fraction = static_cast<std::size_t>(-scale);
    if (significant.size() <= fraction) {
      out += "0.";
      out.append(fraction - significant.size(), '0');
      out.append(significant);
    } else {
      const std::size_t integral = significant.size() - fraction;
      out.append(significant.substr(0, integral));
      out += '.';
      out.append(significant.substr(integral));
    }
  } else if (significant.empty()) {
    out += "0.0";
  } else {
    out.append(significant);
    out.append(static_cast<std::size_t>(scale), '0');
    out += ".0";
  }
  return out;
}

}  // namespace

Value MakeNumber(const NumberLiteral& literal) {
  if (literal.fractionDigits.empty() && !literal.hasExponent) return MakeInteger(literal);
  // Without an exponent the literal already is its canonical text: JSON allows no leading
  // zeros and a fraction keeps every digit it was written with.
  if (!literal.hasExponent) return ValueAccess::Decimal(literal.text);
  return ValueAccess::Decimal(CanonicalDecimal(literal));
}

bool EqualsIgnoreAsciiCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  // Names are nearly always written as declared; that compare is a fraction of the folded one.
  if (left == right) return true;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (AsciiLower(left[i]) != AsciiLower(right[i])) return false;
  }
  return true;
}

}  // namespace Engine::Json::Detail
