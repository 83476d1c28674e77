#include "engine/text/number_format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/log/log.h"
#include "engine/text/decimal.h"

namespace Engine {
namespace {

// A number as the formatters see it: value = 0.digits × 10^scale.
struct Digits {
  bool negative = false;
  std::string digits;  // no leading or trailing zeros; empty means zero
  int scale = 0;
};

void Normalise(Digits& number) {
  size_t first = number.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    number.digits.clear();
  } else {
    number.digits.erase(0, first);
    number.scale -= static_cast<int>(first);
    size_t last = number.digits.find_last_not_of('0');
    number.digits.resize(last + 1);
  }
  if (number.digits.empty()) number.scale = 0;
}

// Reads the "d.ddde±x" text of std::to_chars in scientific form.
Digits FromScientific(const char* text, const char* end) {
  Digits number;
  const char* p = text;
  if (p < end && *p == '-') {
    number.negative = true;
    ++p;
  }
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') number.digits.push_back(*p);
  }
  int exponent = 0;
  if (p < end) {
    ++p;
    if (p < end && *p == '+') ++p;
    std::from_chars(p, end, exponent);
  }
  number.scale = exponent + 1;
  Normalise(number);
  return number;
}

// significant = 0 asks for the shortest round-trip digits.
template <typename Floating>
Digits FromFloating(Floating value, int significant) {
  char buffer[64];
  std::to_chars_result result =
      significant > 0
          ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significant - 1)
          : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return FromScientific(buffer, result.ptr);
}

Digits FromInteger(bool negative, uint64_t magnitude) {
  char buffer[24];
  std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  Digits number;
  number.negative = negative;
  number.digits.assign(buffer, result.ptr);
  number.scale = static_cast<int>(number.digits.size());
  Normalise(number);
  return number;
}

// Keeps the digits before position `pos` (counted from the first digit), rounding half away
// from zero on the next one. A result of zero loses its sign.
void RoundDigits(Digits& number, int pos) {
  int length = static_cast<int>(number.digits.size());
  int i = pos < 0 ? 0 : (pos > length ? length : pos);
  if (i == pos && i < length && number.digits[i] >= '5') {
    while (i > 0 && number.digits[i - 1] == '9') --i;
    if (i > 0) {
      ++number.digits[i - 1];
    } else {
      ++number.scale;
      number.digits[0] = '1';
      i = 1;
    }
  } else {
    while (i > 0 && number.digits[i - 1] == '0') --i;
  }
  number.digits.resize(i);
  if (i == 0) {
    number.scale = 0;
    number.negative = false;
  }
}

char DigitAt(const Digits& number, int index) {
  return index >= 0 && index < static_cast<int>(number.digits.size()) ? number.digits[index] : '0';
}

// Integer part (grouped when symbols are given), then `decimals` fraction digits.
void AppendFixed(std::string& out, const Digits& number, int decimals, const NumberSymbols& symbols, bool grouped) {
  if (number.scale > 0) {
    for (int k = 0; k < number.scale; ++k) {
      out += DigitAt(number, k);
      int remaining = number.scale - k - 1;
      if (grouped && remaining > 0 && remaining % symbols.groupSize == 0) {
        out += symbols.groupSeparator;
      }
    }
  } else {
    out += '0';
  }
  if (decimals > 0) {
    out += symbols.decimalSeparator;
    for (int k = 0; k < decimals; ++k) out += DigitAt(number, number.scale + k);
  }
}

// Plain digits up to maxDigits significant places, exponent form beyond them.
void AppendGeneral(std::string& out, const Digits& number, int maxDigits, char exponentChar,
                   const NumberSymbols& symbols) {
  if (number.negative) out += symbols.negativeSign;
  int length = static_cast<int>(number.digits.size());
  int digPos = number.scale;
  bool scientific = false;
  if (digPos > maxDigits || digPos < -3) {
    digPos = 1;
    scientific = true;
  }
  int index = 0;
  if (digPos > 0) {
    do {
      out += index < length ? number.digits[index++] : '0';
    } while (--digPos > 0);
  } else {
    out += '0';
  }
  if (index < length || digPos < 0) {
    out += symbols.decimalSeparator;
    for (; digPos < 0; ++digPos) out += '0';
    while (index < length) out += number.digits[index++];
  }
  if (scientific) {
    int exponent = number.scale - 1;
    out += exponentChar;
    if (exponent < 0) {
      out += symbols.negativeSign;
      exponent = -exponent;
    } else {
      out += '+';
    }
    if (exponent < 10) out += '0';
    out += std::to_string(exponent);
  }
}

// When `ch`, just read at src - 1, opens a literal (a quoted run or one escaped character),
// moves `src` past it and gives its text; false when `ch` opens none. Every pass over a custom
// pattern skips literals alike, so that a ';' or placeholder inside one never counts.
bool ReadLiteral(std::string_view format, char ch, size_t& src, std::string_view& text) {
  if (ch == '\'' || ch == '"') {
    const size_t start = src;
    while (src < format.size() && format[src] != ch) ++src;
    text = format.substr(start, src - start);
    if (src < format.size()) ++src;
    return true;
  }
  if (ch == '\\') {
    text = src < format.size() ? format.substr(src++, 1) : std::string_view();
    return true;
  }
  return false;
}

// Index where section `section` (0 positive, 1 negative, 2 zero) of a custom pattern starts;
// 0 (the first section) when it is missing or empty.
size_t FindSection(std::string_view format, int section) {
  if (section == 0) return 0;
  size_t src = 0;
  while (src < format.size()) {
    char ch = format[src++];
    std::string_view literal;
    if (ReadLiteral(format, ch, src, literal)) continue;
    switch (ch) {
      case ';':
        if (--section != 0) break;
        if (src < format.size() && format[src] != ';') return src;
        return 0;
      default:
        break;
    }
  }
  return 0;
}

// "‰" in UTF-8.
bool IsPerMilleAt(std::string_view format, size_t index) {
  return index + 3 <= format.size() && format.substr(index, 3) == "\xE2\x80\xB0";
}

// What one section of a custom pattern asks of the number.
struct CustomSection {
  // Where the section starts in the pattern.
  size_t start = 0;
  // Digit placeholders, and how many come before the point (all of them without one).
  int digitCount = 0;
  int decimalPos = -1;
  // The placeholder index of the first '0' (INT_MAX without one), and one past the last.
  int firstDigit = INT_MAX;
  int lastDigit = 0;
  bool thousandSeps = false;
  // Powers of ten the value is scaled by: 2 per '%', 3 per per mille, -3 per scaling comma.
  int scaleAdjust = 0;
};

CustomSection ReadSection(std::string_view format, size_t start) {
  CustomSection section;
  section.start = start;
  int thousandPos = -1;
  int thousandCount = 0;
  size_t src = start;
  while (src < format.size()) {
    char ch = format[src++];
    if (ch == ';') break;
    std::string_view literal;
    if (ReadLiteral(format, ch, src, literal)) continue;
    switch (ch) {
      case '#':
        ++section.digitCount;
        break;
      case '0':
        if (section.firstDigit == INT_MAX) section.firstDigit = section.digitCount;
        ++section.digitCount;
        section.lastDigit = section.digitCount;
        break;
      case '.':
        if (section.decimalPos < 0) section.decimalPos = section.digitCount;
        break;
      case ',':
        // Between digit placeholders it groups; runs of commas just before the point (or
        // the end) scale the value down by 1000 each.
        if (section.digitCount > 0 && section.decimalPos < 0) {
          if (thousandPos >= 0) {
            if (thousandPos == section.digitCount) {
              ++thousandCount;
              break;
            }
            section.thousandSeps = true;
          }
          thousandPos = section.digitCount;
          thousandCount = 1;
        }
        break;
      case '%':
        section.scaleAdjust += 2;
        break;
      default:
        if (IsPerMilleAt(format, src - 1)) {
          section.scaleAdjust += 3;
          src += 2;
        }
        break;
    }
  }
  if (section.decimalPos < 0) section.decimalPos = section.digitCount;
  if (thousandPos >= 0) {
    if (thousandPos == section.decimalPos) {
      section.scaleAdjust -= thousandCount * 3;
    } else {
      section.thousandSeps = true;
    }
  }
  return section;
}

// The section that formats the number, with the number scaled and rounded as it asks. A number
// that rounds to zero goes to the zero section (or the first one).
CustomSection ChooseSection(Digits& number, std::string_view format) {
  CustomSection section =
      ReadSection(format, FindSection(format, number.digits.empty() ? 2 : (number.negative ? 1 : 0)));
  while (true) {
    if (!number.digits.empty()) {
      number.scale += section.scaleAdjust;
      RoundDigits(number, number.scale + section.digitCount - section.decimalPos);
      if (number.digits.empty()) {
        const size_t zeroSection = FindSection(format, 2);
        if (zeroSection != section.start) {
          section = ReadSection(format, zeroSection);
          continue;
        }
      }
    } else {
      number.negative = false;
      number.scale = 0;
    }
    return section;
  }
}

// The number, as its section has scaled and rounded it, written out by the section's pattern.
std::string WriteSection(const Digits& number, std::string_view format, const CustomSection& section,
                         const NumberSymbols& symbols) {
  const int decimalPos = section.decimalPos;
  const int firstDigit = section.firstDigit < decimalPos ? decimalPos - section.firstDigit : 0;
  const int lastDigit = section.lastDigit > decimalPos ? decimalPos - section.lastDigit : 0;
  int digPos = number.scale > decimalPos ? number.scale : decimalPos;
  int adjust = number.scale - decimalPos;
  const int length = static_cast<int>(number.digits.size());
  int cur = 0;
  bool decimalWritten = false;
  const bool thousandSeps = section.thousandSeps && !symbols.groupSeparator.empty();

  std::string out;
  if (number.negative && section.start == 0) out += symbols.negativeSign;
  auto groupAfterDigit = [&] {
    if (thousandSeps && digPos > 1 && (digPos - 1) % symbols.groupSize == 0) {
      out += symbols.groupSeparator;
    }
  };

  size_t src = section.start;
  while (src < format.size()) {
    char ch = format[src++];
    if (ch == ';') break;
    std::string_view literal;
    if (ReadLiteral(format, ch, src, literal)) {
      out += literal;
      continue;
    }
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      // More integer digits than placeholders: all of them go at the first placeholder.
      while (adjust > 0) {
        out += cur < length ? number.digits[cur++] : '0';
        groupAfterDigit();
        --digPos;
        --adjust;
      }
    }
    switch (ch) {
      case '#':
      case '0': {
        char digit = 0;
        if (adjust < 0) {
          ++adjust;
          digit = digPos <= firstDigit ? '0' : 0;
        } else {
          digit = cur < length ? number.digits[cur++] : (digPos > lastDigit ? '0' : 0);
        }
        if (digit != 0) {
          out += digit;
          groupAfterDigit();
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;
        if (lastDigit < 0 || (decimalPos < section.digitCount && cur < length)) {
          out += symbols.decimalSeparator;
          decimalWritten = true;
        }
        break;
      case '%':
        out += symbols.percentSymbol;
        break;
      case ',':
        break;
      default:
        if (IsPerMilleAt(format, src - 1)) {
          out += symbols.perMilleSymbol;
          src += 2;
        } else {
          out += ch;
        }
        break;
    }
  }
  return out;
}

std::string FormatCustom(Digits number, std::string_view format, const NumberSymbols& symbols) {
  const CustomSection section = ChooseSection(number, format);
  return WriteSection(number, format, section, symbols);
}

struct StandardFormat {
  char letter = 'G';  // upper case
  bool lowerCase = false;
  int precision = -1;  // -1 when not given
};

// A letter followed by at most two digits is a standard format; anything else is custom.
bool ParseStandard(std::string_view format, StandardFormat& parsed) {
  if (format.empty()) {
    parsed = StandardFormat{};
    return true;
  }
  char first = format[0];
  bool isLetter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
  if (!isLetter || format.size() > 3) return false;
  int precision = -1;
  for (size_t i = 1; i < format.size(); ++i) {
    if (format[i] < '0' || format[i] > '9') return false;
    precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
  }
  parsed.lowerCase = first >= 'a';
  parsed.letter = parsed.lowerCase ? static_cast<char>(first - 'a' + 'A') : first;
  parsed.precision = precision;
  return true;
}

void WarnUnsupported(std::string_view format, const char* kind) {
  Log::Warning(std::string("[NumberFormat] unsupported format \"") + std::string(format) + "\" for " + kind +
               "; using \"G\"");
}

std::string FormatDigits(Digits number, const StandardFormat& format, const NumberSymbols& symbols) {
  std::string out;
  switch (format.letter) {
    case 'F':
    case 'N': {
      int decimals = format.precision < 0 ? 2 : format.precision;
      RoundDigits(number, number.scale + decimals);
      if (number.negative) out += symbols.negativeSign;
      AppendFixed(out, number, decimals, symbols, format.letter == 'N');
      return out;
    }
    case 'P': {
      int decimals = format.precision < 0 ? 2 : format.precision;
      if (!number.digits.empty()) number.scale += 2;
      RoundDigits(number, number.scale + decimals);
      out += number.negative ? symbols.percentNegativePrefix : symbols.percentPositivePrefix;
      AppendFixed(out, number, decimals, symbols, true);
      out += number.negative ? symbols.percentNegativeSuffix : symbols.percentPositiveSuffix;
      return out;
    }
    case 'D': {
      if (number.negative && !number.digits.empty()) out += symbols.negativeSign;
      int width = number.digits.empty() ? 1 : number.scale;
      for (int k = width; k < format.precision; ++k) out += '0';
      if (number.digits.empty()) {
        out += '0';
      } else {
        for (int k = 0; k < number.scale; ++k) out += DigitAt(number, k);
      }
      return out;
    }
    default:
      break;
  }
  return out;
}

std::string NonFinite(double value, const NumberSymbols& symbols) {
  if (std::isnan(value)) return symbols.nanSymbol;
  return value > 0 ? symbols.positiveInfinity : symbols.negativeInfinity;
}

// Floating values: `custom` significant digits feed custom patterns and the fixed formats,
// `general` is the "G" default and `longest` the most "G" may ask for.
template <typename Floating>
std::string FormatFloating(Floating value, std::string_view format, Culture culture, int custom, int longest,
                           const char* kind) {
  const NumberSymbols& symbols = SymbolsOf(culture);
  if (!std::isfinite(value)) return NonFinite(static_cast<double>(value), symbols);
  StandardFormat standard;
  if (!ParseStandard(format, standard)) {
    return FormatCustom(FromFloating(value, custom), format, symbols);
  }
  switch (standard.letter) {
    case 'F':
    case 'N':
    case 'P':
      return FormatDigits(FromFloating(value, custom), standard, symbols);
    case 'R': {
      Digits number = FromFloating(value, 0);
      if (number.digits.empty()) number.negative = false;
      std::string out;
      int maxDigits = std::max(static_cast<int>(number.digits.size()), custom);
      AppendGeneral(out, number, maxDigits, standard.lowerCase ? 'e' : 'E', symbols);
      return out;
    }
    case 'G':
      break;
    default:
      WarnUnsupported(format, kind);
      standard = StandardFormat{};
      break;
  }
  int maxDigits = standard.precision > 0 ? standard.precision : custom;
  Digits number = FromFloating(value, maxDigits <= custom ? custom : longest);
  RoundDigits(number, maxDigits);
  std::string out;
  AppendGeneral(out, number, maxDigits, standard.lowerCase ? 'e' : 'E', symbols);
  return out;
}

std::string FormatInteger(bool negative, uint64_t magnitude, std::string_view format, Culture culture) {
  const NumberSymbols& symbols = SymbolsOf(culture);
  Digits number = FromInteger(negative, magnitude);
  StandardFormat standard;
  if (!ParseStandard(format, standard)) return FormatCustom(number, format, symbols);
  switch (standard.letter) {
    case 'D':
    case 'F':
    case 'N':
    case 'P':
      return FormatDigits(number, standard, symbols);
    case 'G':
    case 'R':
      break;
    default:
      WarnUnsupported(format, "an integer");
      standard = StandardFormat{};
      break;
  }
  int maxDigits = number.digits.empty() ? 1 : number.scale;
  if (standard.precision > 0 && standard.letter == 'G') {
    maxDigits = standard.precision;
    RoundDigits(number, maxDigits);
  }
  std::string out;
  AppendGeneral(out, number, maxDigits, standard.lowerCase ? 'e' : 'E', symbols);
  return out;
}

Digits FromDecimal(const Decimal& value) {
  Digits number;
  number.negative = value.IsNegative();
  Decimal::Coefficient coefficient = value.CoefficientValue();
  while (coefficient != 0) {
    number.digits.insert(number.digits.begin(), static_cast<char>('0' + static_cast<int>(coefficient % 10)));
    coefficient /= 10;
  }
  number.scale = static_cast<int>(number.digits.size()) - value.Scale();
  Normalise(number);
  return number;
}

}  // namespace

std::string FormatNumber(const Decimal& value, std::string_view format, Culture culture) {
  const NumberSymbols& symbols = SymbolsOf(culture);
  StandardFormat standard;
  if (!ParseStandard(format, standard)) return FormatCustom(FromDecimal(value), format, symbols);
  switch (standard.letter) {
    case 'F':
    case 'N':
    case 'P':
      return FormatDigits(FromDecimal(value), standard, symbols);
    case 'G':
      break;
    default:
      WarnUnsupported(format, "a decimal");
      standard = StandardFormat{};
      break;
  }
  if (standard.precision <= 0) {
    // Every decimal of the scale, in the culture's symbols.
    std::string text = value.ToString();
    std::string out;
    for (char ch : text) {
      if (ch == '-') {
        out += symbols.negativeSign;
      } else if (ch == '.') {
        out += symbols.decimalSeparator;
      } else {
        out += ch;
      }
    }
    return out;
  }
  Digits number = FromDecimal(value);
  RoundDigits(number, standard.precision);
  std::string out;
  AppendGeneral(out, number, standard.precision, standard.lowerCase ? 'e' : 'E', symbols);
  return out;
}

std::string FormatNumber(const Decimal& value, std::string_view format) {
  return FormatNumber(value, format, CurrentCulture());
}

std::string FormatNumber(double value, std::string_view format, Culture culture) {
  return FormatFloating(value, format, culture, 15, 17, "a double");
}

std::string FormatNumber(float value, std::string_view format, Culture culture) {
  return FormatFloating(value, format, culture, 7, 9, "a float");
}

std::string FormatNumber(int64_t value, std::string_view format, Culture culture) {
  // The magnitude of INT64_MIN does not fit in int64_t; take it in unsigned arithmetic.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return FormatInteger(value < 0, magnitude, format, culture);
}

std::string FormatNumber(uint64_t value, std::string_view format, Culture culture) {
  return FormatInteger(false, value, format, culture);
}

}  // namespace Engine
