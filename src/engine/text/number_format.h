#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/culture.h"

namespace Engine {

class Decimal;

// Number texts in the .NET-style format strings the game's rules are written in.
//
// Standard formats (a letter and up to two digits of precision):
//   "N0".."N3"  grouped, fixed decimals (default 2)      1234.5 "N1" -> "1,234.5" / "1.234,5"
//   "F0".."F4"  fixed decimals, no grouping (default 2)
//   "P0".."P2"  value × 100 in the culture's percent pattern (default 2):
//               0.5 "P0" -> "50%" (en-US), "%50" (tr-TR), "50 %" (invariant)
//   "D", "D2"   integers only: digits, zero-padded to the precision
//   "G", "G4"   general: at most that many significant digits, exponent form ("1.2E+05")
//               beyond them; "G" alone means 15 for doubles, 7 for floats, every digit
//               for integers and decimals
//   "R"         doubles and floats: the shortest text that reads back to the same value
// Anything else is a custom pattern built from "0" (digit), "#" (optional digit), "." (the
// decimal separator), "," (grouping between digits; scaling by 1000 just before the point),
// "%" and "‰" (scale and symbol), quoted or backslash-escaped literals, any other character
// as itself, and up to three ";"-separated sections (positive; negative; zero). Exponent
// patterns ("0.0E+0") are not supported: "E" is a literal there.
//
// Rounding: a double is first reduced to its 15 significant digits (a float to 7), the
// digits a player would read for it, and then rounded half away from zero at the position
// the format asks for. So 2.5 "N0" -> "3", 0.125 "0.##" -> "0.13", 1.005 "F2" -> "1.01"
// (the binary value lies just below 1.005 but reads as 1.005), and 0.1 + 0.2 "0.###" ->
// "0.3". Integers and decimals are exact and round half away from zero the same way.
// A value that rounds to zero never keeps its minus sign: -0.4 "N0" -> "0".
// NaN and infinities print the culture's symbols ("NaN", "∞", "-∞"; invariant "Infinity").
// An unsupported standard letter ("X", "D" on a double, ...) logs a warning and prints the
// "G" text.
std::string FormatNumber(double value, std::string_view format, Culture culture);
std::string FormatNumber(float value, std::string_view format, Culture culture);
std::string FormatNumber(int64_t value, std::string_view format, Culture culture);
std::string FormatNumber(uint64_t value, std::string_view format, Culture culture);
// Decimals: "G" (or an empty format) prints every decimal of the scale ("2.50").
std::string FormatNumber(const Decimal& value, std::string_view format, Culture culture);

// The same in the current culture (the HUD language's).
inline std::string FormatNumber(double value, std::string_view format) {
  return FormatNumber(value, format, CurrentCulture());
}
inline std::string FormatNumber(float value, std::string_view format) {
  return FormatNumber(value, format, CurrentCulture());
}
std::string FormatNumber(const Decimal& value, std::string_view format);

// Every other integer type goes through the 64-bit forms.
template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) std::string
    FormatNumber(T value, std::string_view format, Culture culture) {
  if constexpr (std::is_signed_v<T>) {
    return FormatNumber(static_cast<int64_t>(value), format, culture);
  } else {
    return FormatNumber(static_cast<uint64_t>(value), format, culture);
  }
}
template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) std::string FormatNumber(T value, std::string_view format) {
  return FormatNumber(value, format, CurrentCulture());
}

}  // namespace Engine
