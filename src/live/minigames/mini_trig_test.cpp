#include "live/minigames/mini_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace QuarnHalvane::Live {
namespace {

using Engine::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text).value; }

TEST(MiniTrigTest, CatchAnglesGiveTheirSixDecimals) {
  struct Case {
    const char* degrees;
    const char* sine;
    const char* cosine;
  };
  const Case cases[] = {
      {"55", "0.819152", "0.573576"}, {"-55", "-0.819152", "0.573576"},   {"0", "0", "1"},
      {"30", "0.5", "0.866025"},      {"-27.5", "-0.461749", "0.887011"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const MiniTrig::Rounded rounded = MiniTrig::Of(D(c.degrees));
    // The digits, not only the value: they are part of the state's text.
    EXPECT_EQ(rounded.Sine.ToString(), c.sine);
    EXPECT_EQ(rounded.Cosine.ToString(), c.cosine);
  }
}

// Away from ties the library's rounding is the right one; the routine must agree with it.
TEST(MiniTrigTest, AgreesWithTheLibraryAwayFromTies) {
  std::int32_t checked = 0;
  for (std::int32_t i = -110000; i <= 110000; i += 7) {
    const double radians = i / 10000.0 * 3.141592653589793 / 180;
    for (const bool sine : {true, false}) {
      const double value = sine ? std::sin(radians) : std::cos(radians);
      const double scaled = value * 1e6;
      if (std::fabs(std::fabs(scaled - std::floor(scaled)) - 0.5) < 1e-3) continue;
      const std::int64_t expected = static_cast<std::int64_t>(std::nearbyint(scaled));
      ASSERT_EQ(sine ? MiniTrig::SineMillionths(radians) : MiniTrig::CosineMillionths(radians), expected)
          << (sine ? "sin " : "cos ") << radians;
      ++checked;
    }
  }
  EXPECT_GT(checked, 60000);
}

// Angles whose sine or cosine lies within an ulp or two of a tie: the series decides, and must
// decide as the long double does (it has 11 more bits than the distance to the tie needs).
TEST(MiniTrigTest, SettlesNearTiesByTheTrueValue) {
  std::int32_t settled = 0;
  for (std::int64_t k = 1000; k < 999000; k += 4111) {
    const double tie = (static_cast<double>(k) + 0.5) / 1e6;
    for (const bool sine : {true, false}) {
      const double centre = sine ? std::asin(tie) : std::acos(tie);
      double radians = centre;
      for (int step = 0; step < 4; ++step, radians = std::nextafter(radians, 2.0)) {
        if (radians > 1.5) continue;
        const long double precise =
            sine ? std::sin(static_cast<long double>(radians)) : std::cos(static_cast<long double>(radians));
        const long double distance = precise * 1e6L - (static_cast<long double>(k) + 0.5L);
        if (std::fabs(distance) < 1e-12L) continue;  // too close for the long double to judge
        const std::int64_t expected = distance > 0 ? k + 1 : k;
        ASSERT_EQ(sine ? MiniTrig::SineMillionths(radians) : MiniTrig::CosineMillionths(radians), expected)
            << (sine ? "sin " : "cos ") << radians;
        ++settled;
      }
    }
  }
  EXPECT_GT(settled, 1000);
}

TEST(MiniTrigTest, TakesTheNearestDoubleOfADecimal) {
  EXPECT_EQ(MiniTrig::NearestDouble(D("0.1")), 0.1);
  EXPECT_EQ(MiniTrig::NearestDouble(D("-1.15")), -1.15);
  EXPECT_EQ(MiniTrig::NearestDouble(D("0.3333333333333333333333333333")), 1.0 / 3);
  EXPECT_EQ(MiniTrig::NearestDouble(D("55.000")), 55.0);
}

}  // namespace
}  // namespace QuarnHalvane::Live
