/*
 * Pins down the exact observable results of the decimal type: the text it prints, its rounding,
 * its refusals and its conversions. Most inputs start as literals that are parsed, run through one
 * operation and compared as printed text, because equality by value would accept 2.5 where 2.50 is
 * required. Parsing and printing therefore sit under nearly every other check, so when they break,
 * failures spread through the later tests and the parse table is the place to look first. The
 * closing test feeds the same values through the culture-aware number formatter, whose midpoint
 * rule differs from that of the arithmetic.
 */
#include "engine/text/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/text/number_format.h"

namespace Engine {
namespace {

// Uses EXPECT because ASSERT needs a function returning void. A literal that fails to parse
// records a failure and the caller carries on with whatever value the result holds.
Decimal D(std::string_view text) {
  DecimalResult parsed = Decimal::Parse(text);
  EXPECT_TRUE(parsed.ok) << text;
  return parsed.value;
}

// 2^96 - 1, the largest coefficient. It is odd, which decides the ties at the upper limit in the
// arithmetic table. These strings live as long as the program, so the tables may keep their
// c_str() pointers.
const std::string kMax = "79228162514264337593543950335";
const std::string kZero28 = "0.0000000000000000000000000000";

struct ParseCase {
  const char* text;
  const char* printed;  // nullptr when refused
};

TEST(DecimalTest, ParseKeepsTheLiteralsDecimals) {
  // Near the coefficient limit the number of decimals depends on the digits.
  // 7.9228162514264337593543950335 fits with 28 decimals, while the same text ending in 6 needs a
  // coefficient of 2^96, so one decimal is dropped and ...50336 becomes ...5034. The ending 50001
  // past the 28th decimal checks that every dropped digit counts: it is just above a tie and goes
  // up. A zero accepts a huge positive exponent that makes a non-zero number overflow.
  const ParseCase cases[] = {
      {"2.50", "2.50"},
      {"-3", "-3"},
      {".5", "0.5"},
      {"5.", "5"},
      {"+7", "7"},
      {"007.10", "7.10"},
      {"1.0e2", "100"},
      {"3e0", "3"},
      {"3E-4", "0.0003"},
      {"2.50e-1", "0.250"},
      {"12e+1", "120"},
      {"-0.00", "0.00"},
      {"0e5", "0"},
      {"0.0e-30", "0.0000000000000000000000000000"},
      {"79228162514264337593543950335", "79228162514264337593543950335"},
      {"-79228162514264337593543950335", "-79228162514264337593543950335"},
      {"1e28", "10000000000000000000000000000"},
      {"0.00000000000000000000000000001", "0.0000000000000000000000000000"},
      {"0.00000000000000000000000000006", "0.0000000000000000000000000001"},
      // Ties beyond the 28th decimal go to the even neighbour.
      {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
      {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
      {"0.000000000000000000000000000050001", "0.0000000000000000000000000001"},
      {"1.23456789012345678901234567890123", "1.2345678901234567890123456789"},
      {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
      {"7.9228162514264337593543950336", "7.922816251426433759354395034"},
      {"12345678901234567890.123456789012345", "12345678901234567890.123456789"},
      {"1e-400", "0.0000000000000000000000000000"},
      {"0e99999999999", "0"},
      // Refused: too large.
      {"79228162514264337593543950336", nullptr},
      {"1e29", nullptr},
      {"1e400", nullptr},
      {"1e99999999999999999999", nullptr},
      {"100000000000000000000000000000.5", nullptr},
      // Refused: not a number text.
      {"", nullptr},
      {"-", nullptr},
      {".", nullptr},
      {"e5", nullptr},
      {"1e", nullptr},
      {"1e+", nullptr},
      {"1.2.3", nullptr},
      {" 1", nullptr},
      {"1 ", nullptr},
      {"1,5", nullptr},
      {"0x10", nullptr},
      {"--1", nullptr},
      {"1e5.5", nullptr},
      {"NaN", nullptr},
  };
  for (const ParseCase& c : cases) {
    DecimalResult result = Decimal::Parse(c.text);
    if (c.printed == nullptr) {
      EXPECT_FALSE(result.ok) << c.text;
      EXPECT_FALSE(result.error.empty()) << c.text;
    } else {
      // A failed ASSERT leaves the whole test, so the remaining rows and the error checks after
      // the loop do not run.
      ASSERT_TRUE(result.ok) << c.text << ": " << result.error;
      EXPECT_EQ(result.value.ToString(), c.printed) << c.text;
    }
  }
  // The two refusals are told apart: 1e29 is well formed but too large, while 1,5 is not a number
  // in invariant text.
  EXPECT_EQ(Decimal::Parse("1e29").error, "overflow");
  EXPECT_EQ(Decimal::Parse("1,5").error, "invalid number text");
}

struct ArithmeticCase {
  const char* a;
  char op;
  const char* b;
  const char* expected;  // nullptr when refused
};

TEST(DecimalTest, ArithmeticRoundsLikeTheServer) {
  // The quotients show that the limit is the coefficient and not a fixed digit count: 100 / 3 fits
  // 29 digits, but 600 / 7 with 27 decimals would need about 8.57 × 10^28, above the maximum, and
  // stops at 26. At the top, maximum + 0.5 is a tie whose even neighbour is 2^96, so it overflows,
  // while + 0.4 rounds back down to the maximum. In the row adding 5 × 10^-29, that operand
  // already becomes zero when parsed.
  const ArithmeticCase cases[] = {
      {"1", '/', "3", "0.3333333333333333333333333333"},
      {"2", '/', "3", "0.6666666666666666666666666667"},
      {"10", '/', "3", "3.3333333333333333333333333333"},
      {"7", '/', "3", "2.3333333333333333333333333333"},
      {"100", '/', "3", "33.333333333333333333333333333"},
      {"-2", '/', "-3", "0.6666666666666666666666666667"},
      {"1", '/', "7", "0.1428571428571428571428571429"},
      {"600", '/', "7", "85.71428571428571428571428571"},
      {"1", '/', "60", "0.0166666666666666666666666667"},
      {"1", '/', "4", "0.25"},
      {"1.0", '/', "4", "0.25"},
      {"1.00", '/', "1", "1.00"},
      {"2.50", '/', "2", "1.25"},
      {"10", '/', "2", "5"},
      {"1", '/', "0.04", "25"},
      {"4", '/', "0.08", "50"},
      {"1", '/', "0.01", "100"},
      {"0.00", '/', "5", "0.00"},
      {"-1", '/', "8", "-0.125"},
      {kMax.c_str(), '/', "2", "39614081257132168796771975168"},
      {kMax.c_str(), '/', "0.1", nullptr},
      {"1", '/', "0", nullptr},
      {"2.50", '*', "2", "5.00"},
      {"1.05", '*', "1.05", "1.1025"},
      {"1.5", '*', "-2", "-3.0"},
      {"0.00", '*', "5", "0.00"},
      {"0.0000000000001", '*', "0.0000000000000001", kZero28.c_str()},
      {"0.0000000000000000000000000001", '*', "0.0000000000000000000000000001", "0"},
      {"123456789012345", '*', "0.000", "0"},
      {"0.0000000000000000000000000015", '*', "0.1", "0.0000000000000000000000000002"},
      {kMax.c_str(), '*', "0.1", "7922816251426433759354395033.5"},
      {"1.0000000000000000000000000001", '*', "1.0000000000000000000000000001", "1.0000000000000000000000000002"},
      {kMax.c_str(), '*', "2", nullptr},
      {"1.1", '+', "2.20", "3.30"},
      {"0.1", '+', "0.2", "0.3"},
      {"-1.5", '+', "0.25", "-1.25"},
      {"5", '-', "7.5", "-2.5"},
      {"1.5", '-', "1.50", "0.00"},
      {kMax.c_str(), '+', "0.4", kMax.c_str()},
      {kMax.c_str(), '-', "0.5", "79228162514264337593543950334"},
      {kMax.c_str(), '+', "0.5", nullptr},
      {kMax.c_str(), '+', "1", nullptr},
      {"0.9999999999999999999999999999", '+', "0.00000000000000000000000000005", "0.9999999999999999999999999999"},
      {"1", '+', "0.0000000000000000000000000001", "1.0000000000000000000000000001"},
      {"10", '+', "0.0000000000000000000000000001", "10.000000000000000000000000000"},
  };
  for (const ArithmeticCase& c : cases) {
    Decimal a = D(c.a);
    Decimal b = D(c.b);
    DecimalResult result;
    switch (c.op) {
      case '+':
        result = Decimal::Add(a, b);
        break;
      case '-':
        result = Decimal::Subtract(a, b);
        break;
      case '*':
        result = Decimal::Multiply(a, b);
        break;
      // Division is the one operator left in the table; a new operator needs its own case above
      // this one.
      default:
        result = Decimal::Divide(a, b);
        break;
    }
    if (c.expected == nullptr) {
      EXPECT_FALSE(result.ok) << c.a << c.op << c.b;
    } else {
      ASSERT_TRUE(result.ok) << c.a << c.op << c.b << ": " << result.error;
      EXPECT_EQ(result.value.ToString(), c.expected) << c.a << c.op << c.b;
    }
  }
  // The integers convert implicitly to decimals of scale 0.
  EXPECT_EQ(Decimal::Divide(1, 0).error, "division by zero");
  EXPECT_EQ(Decimal::Multiply(Decimal::MaxValue(), 2).error, "overflow");
}

TEST(DecimalTest, OperatorsThrowOnlyOnBugs) {
  Decimal x = 5;
  x += Decimal::FromScaled(5, 1);
  EXPECT_EQ(x.ToString(), "5.5");
  x *= 2;
  EXPECT_EQ(x.ToString(), "11.0");
  // The quotient is rounded before the multiplication, so the lost third does not come back and
  // the result stays below 1.
  EXPECT_EQ((Decimal(1) / 3 * 3).ToString(), "0.9999999999999999999999999999");
  EXPECT_EQ((-x).ToString(), "-11.0");
  // Same conditions that Add and Divide report through ok = false; the operators turn them into
  // two different exception types.
  EXPECT_THROW(Decimal::MaxValue() + 1, std::overflow_error);
  EXPECT_THROW(Decimal(1) / Decimal(), std::domain_error);
}

TEST(DecimalTest, ComparesByValueButPrintsTheScale) {
  EXPECT_EQ(D("1.5"), D("1.50"));
  EXPECT_FALSE(D("1.5").IdenticalTo(D("1.50")));
  EXPECT_TRUE(D("1.50").IdenticalTo(D("1.50")));
  EXPECT_NE(D("1.5").ToString(), D("1.50").ToString());
  EXPECT_EQ(D("0"), D("-0.00"));
  // The stored sign of a zero counts neither for identity nor for IsNegative, in line with its
  // printed text.
  EXPECT_TRUE(D("-0.00").IdenticalTo(D("0.00")));
  EXPECT_FALSE(D("-0.00").IsNegative());
  EXPECT_LT(D("-1"), D("0.5"));
  EXPECT_GT(D("2"), D("1.999"));
  EXPECT_LT(D("-2"), D("-1.5"));
  EXPECT_LT(D("0.0000000000000000000000000001"), D("0.0000000000000000000000000002"));
  EXPECT_GT(Decimal::MaxValue(), Decimal::MinValue());
  EXPECT_EQ(Decimal::MinValue().ToString(), "-" + kMax);
  // Max and Min return references to their arguments, here temporaries that live until the end of
  // the full expression. Calling ToString in the same expression is fine; keeping the reference
  // for later would not be.
  EXPECT_EQ(Decimal::Max(D("2.0"), D("3")).ToString(), "3");
  EXPECT_EQ(Decimal::Min(D("2.0"), D("3")).ToString(), "2.0");
  EXPECT_EQ(D("1.6875"), Decimal::FromScaled(16875, 4));
  EXPECT_TRUE(D("2") == 2);
  // The sum does not wrap, since the coefficient type has 128 bits, so this reaches the range
  // check. Unlike FromScaled, which clamps the scale, FromParts refuses 29.
  EXPECT_FALSE(Decimal::FromParts(Decimal::MaxCoefficient + 1, 0, false).has_value());
  EXPECT_FALSE(Decimal::FromParts(1, 29, false).has_value());
}

TEST(DecimalTest, RoundingModesAndWholeParts) {
  // 2.345 and 2.355 are both ties and go to the even digits 4 and 6; 2.3451 is past the tie and
  // goes up.
  EXPECT_EQ(D("2.345").Round(2).ToString(), "2.34");
  EXPECT_EQ(D("2.345").Round(2, MidpointRounding::AwayFromZero).ToString(), "2.35");
  EXPECT_EQ(D("2.355").Round(2).ToString(), "2.36");
  EXPECT_EQ(D("2.3451").Round(2).ToString(), "2.35");
  const struct {
    MidpointRounding mode;
    const char* expected;
  } halves[] = {{MidpointRounding::ToEven, "-2"},
                {MidpointRounding::AwayFromZero, "-3"},
                {MidpointRounding::ToZero, "-2"},
                {MidpointRounding::ToNegativeInfinity, "-3"},
                {MidpointRounding::ToPositiveInfinity, "-2"}};
  // A negative tie separates the modes by direction: toward negative infinity gives -3, where
  // toward zero gives -2.
  for (const auto& c : halves) EXPECT_EQ(D("-2.5").Round(0, c.mode).ToString(), c.expected);
  EXPECT_EQ(D("2.5").Round(3).ToString(), "2.5");
  EXPECT_EQ(D("2.500").Round(2).ToString(), "2.50");
  // The carry runs into the whole part, yet both requested decimals stay.
  EXPECT_EQ(D("0.9999").Round(2).ToString(), "1.00");
  // The directed modes act on any dropped fraction and not just on midpoints, as 0.1 going up to 1
  // shows.
  EXPECT_EQ(D("-0.5").Floor().ToString(), "-1");
  EXPECT_EQ(D("-0.5").Truncate().ToString(), "0");
  EXPECT_EQ(D("0.1").Ceiling().ToString(), "1");
  EXPECT_EQ(D("2.50").Floor().ToString(), "2");
  EXPECT_EQ(D("7.99").Truncate().ToString(), "7");
  EXPECT_EQ(D("-7").Floor().ToString(), "-7");
}

TEST(DecimalTest, IntegerConversionsTruncateAndRefuseOverflow) {
  EXPECT_EQ(D("7.99").ToInt64(), 7);
  EXPECT_EQ(D("-7.99").ToInt64(), -7);
  // The fraction is dropped before the range check, so values less than one unit beyond either
  // limit still convert.
  EXPECT_EQ(D("9223372036854775807.9").ToInt64(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(D("-9223372036854775808.9").ToInt64(), std::numeric_limits<int64_t>::min());
  EXPECT_FALSE(D("9223372036854775808").ToInt64().has_value());
  EXPECT_FALSE(Decimal::MaxValue().ToInt64().has_value());
  // The magnitude 2^63 does not fit in int64_t, so this covers the unsigned negation in the
  // constructor.
  EXPECT_EQ(Decimal(std::numeric_limits<int64_t>::min()).ToString(), "-9223372036854775808");
  EXPECT_EQ(Decimal(std::numeric_limits<uint64_t>::max()).ToString(), "18446744073709551615");
  EXPECT_EQ(Decimal(std::numeric_limits<long long>::min()).ToInt64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(Decimal(static_cast<short>(-7)).ToString(), "-7");
  EXPECT_EQ(D("2147483647.5").ToInt32(), 2147483647);
  EXPECT_EQ(D("-2147483648.99").ToInt32(), std::numeric_limits<int32_t>::min());
  EXPECT_FALSE(D("2147483648").ToInt32().has_value());
}

TEST(DecimalTest, DoubleConversionsMatchTheServers) {
  EXPECT_EQ(D("0.1").ToDouble(), 0.1);
  EXPECT_EQ(D("-0.001").ToDouble(), -0.001);
  EXPECT_EQ(D("2.5").ToDouble(), 2.5);
  // Exact equality is intended. 2^96 - 1 has more bits than a double can hold and lands on 2^96.
  EXPECT_EQ(Decimal::MaxValue().ToDouble(), 7.922816251426434e28);
  // Fifteen significant digits are kept: 123456789012345678 is cut after ...345, the following 678
  // rounds it up to ...346, and zeros fill the rest.
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.5, "2.5"},
      {100.0, "100"},
      {0.5, "0.5"},
      {1234.5678, "1234.5678"},
      {-0.707107, "-0.707107"},
      {1e20, "100000000000000000000"},
      {123456789012345678.0, "123456789012346000"},
      {7.9e28, "79000000000000000000000000000"},
      {1e-28, "0.0000000000000000000000000001"},
      {1e-30, "0"},
      {-0.0, "0"},
  };
  for (const auto& c : cases) {
    std::optional<Decimal> converted = Decimal::FromDouble(c.value);
    // Must be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(converted.has_value()) << c.value;
    EXPECT_EQ(converted->ToString(), c.expected) << c.value;
  }
  EXPECT_FALSE(Decimal::FromDouble(std::nan("")).has_value());
  EXPECT_FALSE(Decimal::FromDouble(std::numeric_limits<double>::infinity()).has_value());
  EXPECT_FALSE(Decimal::FromDouble(1e29).has_value());
}

// Format strings round midpoints away from zero, unlike the default of Round: 2.5 with "0" gives
// 3, and 603 / 60 = 10.05 with "0.0" gives 10.1.
TEST(DecimalTest, FormatsInCulturesWithExactDigits) {
  const Culture E = Culture::EnUS;
  const Culture T = Culture::TrTR;
  EXPECT_EQ(FormatNumber(D("2.50"), "G", T), "2,50");
  EXPECT_EQ(FormatNumber(D("-1.5"), "", E), "-1.5");
  EXPECT_EQ(FormatNumber(D("-0.00"), "", E), "0.00");
  EXPECT_EQ(FormatNumber(D("37.5"), "0.0", T), "37,5");
  EXPECT_EQ(FormatNumber(Decimal(601) / 60, "0.0", E), "10.0");
  EXPECT_EQ(FormatNumber(Decimal(603) / 60, "0.0", E), "10.1");
  EXPECT_EQ(FormatNumber(D("1234.565"), "N2", E), "1,234.57");
  EXPECT_EQ(FormatNumber(D("0.925"), "N2", T), "0,93");
  EXPECT_EQ(FormatNumber(D("0.5"), "P0", T), "%50");
  EXPECT_EQ(FormatNumber(Decimal(1) / 3, "0.############################", Culture::Invariant),
            "0.3333333333333333333333333333");
  EXPECT_EQ(FormatNumber(D("2.5"), "0", E), "3");
  EXPECT_EQ(FormatNumber(D("-2.5"), "0", E), "-3");
  // The sign is dropped when the rounded digits are all zero.
  EXPECT_EQ(FormatNumber(D("-0.004"), "0.00", E), "0.00");
  EXPECT_EQ(FormatNumber(D("12.3456"), "G3", E), "12.3");
  EXPECT_EQ(FormatNumber(D("1131.25"), "0.#", E), "1131.3");
}

}  // namespace
}  // namespace Engine
