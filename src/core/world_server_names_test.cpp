/*
 * Checks the realm names in two tests: a table of ids run through DisplayName, and FromNumber with
 * its padding, its upper end and the numbers it rejects. The "QH-0007" expectations for the
 * development realm and Current rest on CurrentNumber being 7, so they change along with that
 * constant.
 */
#include "core/world_server_names.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "engine/core/argument_error.h"
#include "engine/text/culture.h"

namespace QuarnHalvane::Core {
namespace {

TEST(WorldServerNamesTest, DisplayNameTurnsRealmIdsIntoRealmNames) {
  struct Case {
    const char* Id;
    std::optional<std::string> Shown;
  };
  const Case cases[] = {
      {"qh-12", "QH-0012"},
      {"QH-0012", "QH-0012"},
      {"Qh-7", "QH-0007"},
      {"QH-12345", "QH-12345"},
      {"QH-000000001", "QH-0001"},
      {"QH-2147483647", "QH-2147483647"},
      // Beyond the 32-bit range no number is read: the id stands.
      {"QH-2147483648", "QH-2147483648"},
      {"QH-99999999999999999999", "QH-99999999999999999999"},
      {"QH-0", "QH-0"},
      {"QH--3", "QH--3"},
      {"QH-+3", "QH-+3"},
      {"QH- 7", "QH- 7"},
      {"QH-7 ", "QH-7 "},
      {"QH-1,000", "QH-1,000"},
      {"QH-\xd9\xa3", "QH-\xd9\xa3"},  // an Arabic-Indic three is no decimal digit here
      {"QH-", "QH-"},
      {"QH", "QH"},
      {"Kuzey Bölgesi", "Kuzey Bölgesi"},
      {"development", "QH-0007"},
      {"Development", "Development"},
      {"offline-training", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"\xe3\x80\x80", std::nullopt},  // an ideographic space alone is blank too
  };
  for (const Case& c : cases) {
    // Puts the id into the failure message, as all cases share one expectation.
    SCOPED_TRACE(c.Id);
    // Both sides are optionals, so no name and an empty name would count as different.
    EXPECT_EQ(WorldServerNames::DisplayName(c.Id), c.Shown);
  }
}

TEST(WorldServerNamesTest, FromNumberPadsToFourDigitsWhateverTheCulture) {
  // A culture with its own number format is chosen so that 123456 would show any group separator
  // that slipped in.
  const Engine::ScopedCulture turkish(Engine::Culture::TrTR);
  EXPECT_EQ(WorldServerNames::FromNumber(1), "QH-0001");
  EXPECT_EQ(WorldServerNames::FromNumber(9999), "QH-9999");
  EXPECT_EQ(WorldServerNames::FromNumber(123456), "QH-123456");
  EXPECT_EQ(WorldServerNames::FromNumber(std::numeric_limits<int32_t>::max()), "QH-2147483647");
  EXPECT_EQ(WorldServerNames::Current(), "QH-0007");
  for (const int32_t number : {0, -1, std::numeric_limits<int32_t>::min()}) {
    try {
      WorldServerNames::FromNumber(number);
      // Reached only when nothing was thrown; without it an accepted number would pass unnoticed.
      ADD_FAILURE() << number << " was accepted";
    } catch (const Engine::ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.ParamName(), "number");
    }
  }
}

}  // namespace
}  // namespace QuarnHalvane::Core
