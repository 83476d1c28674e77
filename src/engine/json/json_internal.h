#pragma once

// Shared by the JSON value, parser and writers; not part of the engine's public surface.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/json_value.h"

namespace Engine::Json {

// Builds the number storages that only the parser can produce, and gives the writers the
// stored scalars without copies.
struct ValueAccess {
  static Value Decimal(std::string canonicalText);
  static Value BigInteger(std::string digits);
  // The digits of a Decimal or BigInteger, or the content of a String.
  static const std::string& Text(const Value& value) { return value.text; }
  static std::int64_t Integer(const Value& value) { return value.integer; }
  static double Real(const Value& value) { return value.real; }
  static bool Boolean(const Value& value) { return value.boolean; }
};

namespace Detail {

// Largest exponent part accepted in a number literal ("1e400"). Decimals keep their digits in
// plain notation, so an unbounded exponent would let a few bytes of input demand gigabytes.
constexpr int MaxExponentMagnitude = 400;

// Decodes one UTF-8 sequence starting at `p` (strict: no overlongs, surrogates or values above
// U+10FFFF). Returns its length (1 to 4) and sets `codePoint`, or 0 when invalid.
int DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t& codePoint);
void AppendUtf8(std::string& out, char32_t codePoint);

// Appends the plain-notation shortest round-trip text of a finite double, with ".0" when it
// has no fraction digits ("100.0", "0.1", "-0.0"). Returns false (and appends nothing) for NaN
// and infinities.
bool AppendDouble(std::string& out, double value);

// Pieces of a number literal as scanned by ScanNumber.
struct NumberLiteral {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  bool hasExponent = false;
  int exponent = 0;  // bounded by MaxExponentMagnitude
  std::string_view text;  // the whole literal
};

enum class NumberScan { Ok, NoDigitAfterMinus, LeadingZero, NoFractionDigit, NoExponentDigit, ExponentRange };
const char* NumberScanMessage(NumberScan scan);

// Scans a number literal at `p` (RFC 8259 grammar). On Ok, `p` is past the literal.
NumberScan ScanNumber(const char*& p, const char* end, NumberLiteral& literal);
Value MakeNumber(const NumberLiteral& literal);

bool EqualsIgnoreAsciiCase(std::string_view left, std::string_view right);
char AsciiLower(char c);

}  // namespace Detail
}  // namespace Engine::Json
