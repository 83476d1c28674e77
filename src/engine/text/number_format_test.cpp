/*
 * Pins the exact text FormatNumber returns, mostly through tables that pair a value, a format and
 * a culture with the expected string. Tables of doubles run through ExpectAll, integers loop over
 * a table of their own and floats are passed directly, so that each type reaches its own overload.
 * Most cases name their culture; the test of the two-argument forms sets the current one by scopes
 * instead. The last test checks the culture symbols that the expected strings rely on.
 */
#include "engine/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/log/log.h"

namespace Engine {
namespace {

constexpr Culture I = Culture::Invariant;
constexpr Culture E = Culture::EnUS;
constexpr Culture T = Culture::TrTR;

// The value is a double, so a float stored here would widen and be read to 15 digits instead of 7.
// Float expectations are therefore separate calls.
struct DoubleCase {
  double value;
  const char* format;
  Culture culture;
  const char* expected;
};

void ExpectAll(const DoubleCase* begin, const DoubleCase* end) {
  for (const DoubleCase* c = begin; c != end; ++c) {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every bad row. They all
    // fail at this same statement, hence the value, format and culture in the message.
    EXPECT_EQ(FormatNumber(c->value, c->format, c->culture), c->expected)
        << c->value << " \"" << c->format << "\" " << CultureName(c->culture);
  }
}

TEST(NumberFormatTest, StandardFormatsOfDoubles) {
  const DoubleCase cases[] = {
      // Ties round away from zero on the digits the value reads as.
      {0.5, "N0", E, "1"},
      {1.5, "N0", E, "2"},
      {2.5, "N0", E, "3"},
      {-2.5, "N0", T, "-3"},
      {-0.5, "N0", I, "-1"},
      {-0.4, "N0", E, "0"},
      {-0.004, "N2", T, "0,00"},
      {1234567.891, "N0", E, "1,234,568"},
      {1234567.891, "N0", T, "1.234.568"},
      {1234567.891, "N0", I, "1,234,568"},
      {1234567.891, "N2", E, "1,234,567.89"},
      {1234567.891, "N2", T, "1.234.567,89"},
      {-1234.5, "N1", T, "-1.234,5"},
      {999.0, "N0", E, "999"},
      {9999.0, "N0", E, "9,999"},
      {0.0, "N3", T, "0,000"},
      {1234.5678, "N", E, "1,234.57"},
      {1e20, "N0", E, "100,000,000,000,000,000,000"},
      {1.005, "F2", E, "1.01"},
      {2.5, "F0", E, "3"},
      {0.05, "F1", E, "0.1"},
      {0.15, "F1", E, "0.2"},
      {0.25, "F1", E, "0.3"},
      {0.35, "F1", T, "0,4"},
      {1234.5, "F1", E, "1234.5"},
      {25.0, "F4", T, "25,0000"},
      {-0.04, "F1", E, "0.0"},
      {9.995, "F2", E, "10.00"},
      {0.5, "P0", E, "50%"},
      {0.5, "P0", T, "%50"},
      {0.5, "P0", I, "50 %"},
      {-0.5, "P0", E, "-50%"},
      {-0.5, "P0", T, "-%50"},
      {-0.5, "P0", I, "-50 %"},
      {0.1234, "P1", E, "12.3%"},
      {0.1234, "P1", T, "%12,3"},
      {0.12345, "P2", E, "12.35%"},
      {12.345, "P0", E, "1,235%"},
      {12.345, "P2", T, "%1.234,50"},
      {0.005, "P0", E, "1%"},
      {-0.004, "P0", T, "%0"},
      {0.5, "P", E, "50.00%"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// The section is picked by sign before rounding and picked again if the number rounds to zero:
// -0.4 starts in "(0)" and ends in "zero", or in the first section when there is no third. An
// empty negative section, as in "0;;zero", falls back to the first one, and there the minus sign
// is written; a negative section of its own gets none, so -5 gives "(5)".
TEST(NumberFormatTest, CustomPatternsOfDoubles) {
  // In "#,##0,K" the first comma groups and the last, with no placeholder after it, divides by
  // 1000: 1234567 goes from scale 7 to 4, rounds to 1235 and prints as 1,235K.
  const DoubleCase cases[] = {
      {0.125, "0.##", E, "0.13"},
      {0.125, "0.##", T, "0,13"},
      {999.5, "0.##", E, "999.5"},
      {1.5, "0.##", E, "1.5"},
      {3.0, "0.##", E, "3"},
      {0.0, "0.##", E, "0"},
      {0.004, "0.##", E, "0"},
      {-0.004, "0.##", E, "0"},
      {12.345, "0.#", E, "12.3"},
      {999.999, "0.#", E, "1000"},
      {-15.0, "0.#", E, "-15"},
      {0.06, "0.#", T, "0,1"},
      {37.5, "0.0", T, "37,5"},
      {37.0, "0.0", E, "37.0"},
      {28.5, "0", E, "29"},
      {-0.1, "0", E, "0"},
      {-0.5, "0", E, "-1"},
      {150.0, "0", E, "150"},
      {5.0, "00", E, "05"},
      {123.0, "00", E, "123"},
      {0.5, "#.##", E, ".5"},
      {0.0, "#", E, ""},
      {1234.5, "#,0", E, "1,235"},
      {1234.5, "#,0", T, "1.235"},
      {1234567.0, "#,##0", E, "1,234,567"},
      {1234567.0, "#,##0", T, "1.234.567"},
      {12.0, "#,##0", E, "12"},
      {1234.5, "#,##0.00", E, "1,234.50"},
      {1234.5, "#,##0.00", T, "1.234,50"},
      {1234567.0, "#,##0,K", E, "1,235K"},
      {1234567890.0, "0,,", E, "1235"},
      {0.256, "0.0%", E, "25.6%"},
      {0.256, "0%", T, "26%"},
      {0.0256, "0\xE2\x80\xB0", E, "26\xE2\x80\xB0"},
      {5.0, "0' pts'", E, "5 pts"},
      {5.0, "0\" sn\"", T, "5 sn"},
      {5.0, "\\#0", E, "#5"},
      // Inside a literal, section separators, placeholders and scale signs are plain text.
      {5.0, "0' a;b';(0)", E, "5 a;b"},
      {-5.0, "0' a;b';(0)", E, "(5)"},
      {5.0, "'#,0.'0", E, "#,0.5"},
      {5.0, "0'%'", E, "5%"},
      {5.0, "0\\;0;(0)", E, "0;5"},
      {5.0, "0'abc", E, "5abc"},
      {5.0, "0 \xC3\x97", E, "5 \xC3\x97"},
      {-5.0, "0;(0)", E, "(5)"},
      {5.0, "0;(0)", E, "5"},
      {-0.4, "0;(0)", E, "0"},
      {-0.4, "0;(0);zero", E, "zero"},
      {0.0, "0;(0);zero", E, "zero"},
      {-5.0, "0;;zero", E, "-5"},
      {0.1 + 0.2, "0.############################", I, "0.3"},
      {1.0 / 3.0, "0.############################", I, "0.333333333333333"},
      {1e20, "0.##", E, "100000000000000000000"},
      {0.000001, "0.##", E, "0"},
      {-1e-300, "0.00", E, "0.00"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
  // The largest double prints its 15 digits and then every zero of its 309 places.
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::max(), "0", I), "179769313486232" + std::string(294, '0'));
}

// Exponent form starts when the scale exceeds the allowed digits or falls below -3. With "G4",
// 1234.5 has scale 4 and stays plain, while 12345 has scale 5 and becomes 1.235E+04. At the small
// end 0.0001 has scale -3 and stays plain; 0.00001234 has scale -4 and does not.
TEST(NumberFormatTest, GeneralAndRoundTripFormatsOfDoubles) {
  const DoubleCase cases[] = {
      {0.1 + 0.2, "G", E, "0.3"},
      {0.1 + 0.2, "", E, "0.3"},
      {0.1 + 0.2, "R", E, "0.30000000000000004"},
      {2.5, "R", T, "2,5"},
      {1234.5, "G4", E, "1235"},
      {12345.0, "G4", E, "1.235E+04"},
      {0.75, "G4", T, "0,75"},
      {3.0, "G4", E, "3"},
      {0.00001234, "G", E, "1.234E-05"},
      {0.0001, "G", E, "0.0001"},
      {1e15, "G", E, "1E+15"},
      {123456789012345.0, "G", E, "123456789012345"},
      {-1.5e-7, "g", E, "-1.5e-07"},
      {1e20, "R", E, "1E+20"},
      {-0.0, "G", E, "0"},
      {0.1, "G17", E, "0.10000000000000001"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// Non-finite values return before the format is parsed, so "P0" adds no percent sign and "N2" no
// decimals.
TEST(NumberFormatTest, NonFiniteValuesUseTheCultureSymbols) {
  const double inf = std::numeric_limits<double>::infinity();
  const DoubleCase cases[] = {
      {std::nan(""), "N0", E, "NaN"},   {std::nan(""), "0.##", T, "NaN"}, {inf, "N0", E, "\xE2\x88\x9E"},
      {-inf, "P0", T, "-\xE2\x88\x9E"}, {inf, "0", I, "Infinity"},        {-inf, "N2", I, "-Infinity"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(NumberFormatTest, FloatsReadAsTheirSevenDigits) {
  // Seven digits of 0.1f are a 1 and zeros, so the nine decimals are padding. Formatting the
  // stored value, about 0.10000000149, would end in 1.
  EXPECT_EQ(FormatNumber(0.1f, "F9", E), "0.100000000");
  EXPECT_EQ(FormatNumber(0.1f, "R", E), "0.1");
  EXPECT_EQ(FormatNumber(0.1f, "G", E), "0.1");
  EXPECT_EQ(FormatNumber(2.5f, "0", T), "3");
  EXPECT_EQ(FormatNumber(1234567.8f, "N0", T), "1.234.568");
  // Eight integer digits exceed the seven kept: 16777216 is reduced to 1677722 at scale 8, and the
  // last place is filled with 0.
  EXPECT_EQ(FormatNumber(16777216.0f, "0", E), "16777220");
}

// Holding the value as int64_t keeps all 19 digits of the extreme cases; a double would be cut to
// 15.
struct IntegerCase {
  int64_t value;
  const char* format;
  Culture culture;
  const char* expected;
};

TEST(NumberFormatTest, IntegersAreExact) {
  // In "0,.0" the comma sits just before the point, so 1250 is scaled to 1.25 and the tie rounds
  // away from zero to 1.3. The precision of "D5" counts digits alone, so -42 gets three zeros
  // after its sign.
  const IntegerCase cases[] = {
      {1234567, "N0", E, "1,234,567"},
      {1234567, "N0", T, "1.234.567"},
      {-1234567, "N2", T, "-1.234.567,00"},
      {7, "F2", E, "7.00"},
      {42, "D", E, "42"},
      {42, "D5", E, "00042"},
      {-42, "D5", E, "-00042"},
      {0, "D3", E, "000"},
      {12, "P0", T, "%1.200"},
      {0, "N0", E, "0"},
      {5, "00", E, "05"},
      {-5, "0;(0)", E, "(5)"},
      {1234, "#,0", T, "1.234"},
      {1234, "G2", E, "1.2E+03"},
      {1234, "G", E, "1234"},
      {-987654321, "", T, "-987654321"},
      {1250, "0,.0", E, "1.3"},
      {std::numeric_limits<int64_t>::min(), "N0", E, "-9,223,372,036,854,775,808"},
      {std::numeric_limits<int64_t>::max(), "D", E, "9223372036854775807"},
      {std::numeric_limits<int64_t>::min(), "0", E, "-9223372036854775808"},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.format, c.culture), c.expected)
        << c.value << " \"" << c.format << "\" " << CultureName(c.culture);
  }
  EXPECT_EQ(FormatNumber(std::numeric_limits<uint64_t>::max(), "N0", E), "18,446,744,073,709,551,615");
  // An int, short or unsigned argument matches the integer template exactly, which widens it to 64
  // bits by signedness. Without that template these calls would be ambiguous between the integer
  // and floating overloads.
  EXPECT_EQ(FormatNumber(7, "00", E), "07");
  EXPECT_EQ(FormatNumber(static_cast<short>(-3), "D2", E), "-03");
  EXPECT_EQ(FormatNumber(12u, "P0", I), "1,200 %");
}

TEST(NumberFormatTest, UnsupportedStandardLettersWarnAndPrintGeneral) {
  Log::SetEchoToStderr(false);
  LogCapture capture;
  // "D" is refused for a double and "X" for an integer, one warning each. The fallback resets the
  // whole parsed format, so the 2 of "D2" does not limit the digits printed.
  EXPECT_EQ(FormatNumber(1.5, "D2", E), "1.5");
  EXPECT_EQ(FormatNumber(int64_t{255}, "X", E), "255");
  EXPECT_EQ(capture.Count(LogLevel::Warning, "[NumberFormat] unsupported format"), 2);
}

TEST(NumberFormatTest, TwoArgumentFormsUseTheCurrentCulture) {
  {
    ScopedCulture turkish(Culture::TrTR);
    EXPECT_EQ(CurrentCulture(), Culture::TrTR);
    EXPECT_EQ(FormatNumber(1234.5, "N1"), "1.234,5");
    EXPECT_EQ(FormatNumber(9999, "N0"), "9.999");
    {
      ScopedCulture english(Culture::EnUS);
      EXPECT_EQ(FormatNumber(0.5, "P0"), "50%");
    }
    // Repeats the call made in the inner scope: the Turkish text shows that leaving that scope
    // brought the outer culture back.
    EXPECT_EQ(FormatNumber(0.5, "P0"), "%50");
  }
  ScopedCulture invariant(Culture::Invariant);
  EXPECT_EQ(FormatNumber(1234.5f, "N1"), "1,234.5");
}

TEST(NumberSymbolsTest, CulturesHaveTheirSeparators) {
  EXPECT_EQ(SymbolsOf(Culture::TrTR).groupSeparator, ".");
  EXPECT_EQ(SymbolsOf(Culture::TrTR).decimalSeparator, ",");
  EXPECT_EQ(SymbolsOf(Culture::TrTR).percentPositivePrefix, "%");
  EXPECT_EQ(SymbolsOf(Culture::EnUS).groupSeparator, ",");
  EXPECT_EQ(SymbolsOf(Culture::EnUS).decimalSeparator, ".");
  EXPECT_EQ(SymbolsOf(Culture::EnUS).percentPositiveSuffix, "%");
  // The space belongs to the suffix, which is how the invariant culture gets "50 %" without
  // special handling in the formatter.
  EXPECT_EQ(SymbolsOf(Culture::Invariant).percentPositiveSuffix, " %");
  EXPECT_EQ(SymbolsOf(Culture::Invariant).positiveInfinity, "Infinity");
  EXPECT_STREQ(CultureName(Culture::TrTR), "tr-TR");
}

}  // namespace
}  // namespace Engine
