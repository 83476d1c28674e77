/*
 * Checks the two readers of the reward section against small JSON texts. Floor is given a section
 * and must turn unusable values into 0, while Error is given a whole world and must refuse the
 * same kinds of value. The last test writes values into a parsed world, since infinity and NaN
 * cannot be written as JSON numbers.
 */
#include "server/resource_reward_projection_208.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Server {
namespace {

// A failed parse is recorded with its text but does not stop the test, so a typing error in a row
// shows up by itself beside the result it spoils. The value is moved out because the parse result
// is dropped here.
Engine::Json::Value Parsed(const std::string& text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text;
  return std::move(parsed.Value);
}

TEST(ResourceRewardProjection208Test, FloorsReadOnlyUsablePositiveNumbers) {
  struct Case {
    const char* section;
    const char* resource;
    double floor;
  };
  // These texts are the section itself and not a world around it. The row with only a Water floor
  // asks for Metal, so it shows that the floor of one resource does not leak into another.
  const Case cases[] = {
      {R"({"Protocol":1,"OverflowFloor":{"Metal":1500.5}})", "Metal", 1500.5},
      {R"({"Protocol":1,"OverflowFloor":{"Metal":250}})", "Metal", 250},
      {R"({"Protocol":1,"OverflowFloor":{"Metal":0}})", "Metal", 0},
      {R"({"Protocol":1,"OverflowFloor":{"Metal":-5}})", "Metal", 0},
      {R"({"Protocol":1,"OverflowFloor":{"Metal":"12"}})", "Metal", 0},
      {R"({"Protocol":1,"OverflowFloor":{"Water":10}})", "Metal", 0},
      {R"({"Protocol":2,"OverflowFloor":{"Metal":10}})", "Metal", 0},
      {R"({"Protocol":1.0,"OverflowFloor":{"Metal":10}})", "Metal", 0},
      {R"({"Protocol":1})", "Metal", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    const Engine::Json::Value section = Parsed(c.section);
    // Exact comparison is fine here, because 1500.5 and 250 have exact double values.
    EXPECT_EQ(ResourceRewardProjection208::Floor(&section, c.resource), c.floor);
  }
  EXPECT_EQ(ResourceRewardProjection208::Floor(nullptr, "Metal"), 0);
}

TEST(ResourceRewardProjection208Test, ASectionIsTrustedOnlyWhenEveryFloorIsSoundAndCovered) {
  struct Case {
    const char* what;
    const char* world;
    bool refused;
  };
  // A refused row has to fail for the reason it names. The unsupported resource holds 5 against a
  // floor of 1, so only its name can cause the refusal, and the negative floor likewise has an
  // amount above it. The rows for a zero and a positive floor without an amount show that a
  // missing amount counts as 0.
  const Case cases[] = {
      {"no section", R"({"Resources":{"Amounts":{"Metal":10}}})", false},
      {"a null section", R"({"ResourceRewards208":null})", false},
      {"a floor equal to the amount",
       R"({"ResourceRewards208":{"Protocol":1,"OverflowFloor":{"Metal":1500}},"Resources":{"Amounts":{"Metal":1500}}})",
       false},
      {"floors of every supported resource",
       R"({"ResourceRewards208":{"Protocol":1,"OverflowFloor":{"Metal":1,"Ionex":2,"Water":3,"EnergyCrystal":4.5}},
           "Resources":{"Amounts":{"Metal":1,"Ionex":2,"Water":3,"EnergyCrystal":4.5}}})",
       false},
      {"an empty floor table", R"({"ResourceRewards208":{"Protocol":1,"OverflowFloor":{}}})", false},
      {"a zero floor with no amount", R"({"ResourceRewards208":{"Protocol":1,"OverflowFloor":{"Metal":0}}})", false},
      {"protocol as a floating-point token", R"({"ResourceRewards208":{"Protocol":1.0,"OverflowFloor":{}}})", true},
      {"protocol 2", R"({"ResourceRewards208":{"Protocol":2,"OverflowFloor":{}}})", true},
      {"no protocol", R"({"ResourceRewards208":{"OverflowFloor":{}}})", true},
      {"no floor table", R"({"ResourceRewards208":{"Protocol":1}})", true},
      {"a floor table that is an array", R"({"ResourceRewards208":{"Protocol":1,"OverflowFloor":[]}})", true},
      {"a section that is no object", R"({"ResourceRewards208":7})", true},
      {"an unsupported resource",
       R"({"ResourceRewards208":{"Protocol":1,"OverflowFloor":{"diamond":1}},"Resources":{"Amounts":{"diamond":5}}})",
       true},
      {"a floor above the amount",
       R"({"ResourceRewards208":{"Protocol":1,"OverflowFloor":{"Metal":2000}},"Resources":{"Amounts":{"Metal":1500}}})",
       true},
      {"a positive floor with no amount", R"({"ResourceRewards208":{"Protocol":1,"OverflowFloor":{"Metal":1}}})", true},
      {"a negative floor",
       R"({"ResourceRewards208":{"Protocol":1,"OverflowFloor":{"Metal":-1}},"Resources":{"Amounts":{"Metal":5}}})",
       true},
      {"a floor as text",
       R"({"ResourceRewards208":{"Protocol":1,"OverflowFloor":{"Metal":"1"}},"Resources":{"Amounts":{"Metal":5}}})",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Engine::Json::Value world = Parsed(c.world);
    const std::optional<std::string> error = ResourceRewardProjection208::Error(&world);
    // The text is written out instead of taken from the class constant, so a change to the wording
    // fails here.
    if (c.refused)
      EXPECT_EQ(error, "Kaynak ödülü kaydı doğrulanamadı; işlem korundu.");
    else
      EXPECT_EQ(error, std::nullopt);
  }
  // No world at all is no error, just as a world without the section is none.
  EXPECT_EQ(ResourceRewardProjection208::Error(nullptr), std::nullopt);
}

// JSON text holds no infinity, but a world built in memory can.
TEST(ResourceRewardProjection208Test, InfiniteFloorsAndAmountsAreNeverTrusted) {
  struct Case {
    const char* what;
    double floor;
    double amount;
  };
  // The infinite floor is paired with an infinite amount so that it is not greater than the
  // amount; only the test for infinity can refuse it. The NaN floor also passes each plain
  // comparison as false and needs its own test.
  const Case cases[] = {
      {"an infinite floor", HUGE_VAL, HUGE_VAL},
      {"an infinite amount", 1, HUGE_VAL},
      {"a floor that is not a number", std::nan(""), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The zeros parsed here are sound by themselves, so a refusal must come from the values
    // written below.
    Engine::Json::Value world = Parsed(
        R"({"ResourceRewards208":{"Protocol":1,"OverflowFloor":{"Metal":0}},"Resources":{"Amounts":{"Metal":0}}})");
    // This is a reference into the world, so the floor set through it is the one that Error reads.
    Engine::Json::Value& section = *world.Find("ResourceRewards208");
    section.Find("OverflowFloor")->AsObject().Set("Metal", c.floor);
    world.Find("Resources")->Find("Amounts")->AsObject().Set("Metal", c.amount);
    EXPECT_NE(ResourceRewardProjection208::Error(&world), std::nullopt);
    // The row with the infinite amount has a floor of 1, which Floor would return, as it does not
    // look at amounts. It is left out for that reason.
    if (!std::isfinite(c.floor)) {
      EXPECT_EQ(ResourceRewardProjection208::Floor(&section, "Metal"), 0);
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::Server
