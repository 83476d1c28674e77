/*
 * Feeds TryNormalize a table of names and checks the verdict of each row, and for accepted rows
 * the exact text to be stored. Where the stored text differs from the input, the row shows
 * trimming or composition at work. A second test covers absent input.
 */
#include "account/commander_name_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace QuarnHalvane::Account {
namespace {

TEST(CommanderNameRulesTest, AcceptsTrimsComposesAndRefusesByTheTable) {
  struct Case {
    const char* label;
    std::string input;
    std::optional<std::string> stored;  // none: refused
  };
  // The upper length limit is probed from both sides: this string passes at 32 units and fails
  // with one letter more.
  const std::string thirtyTwo(32, 'a');
  const Case cases[] = {
      {"spaces around", "  Ada  ", "Ada"},
      {"two characters", "Ab", std::nullopt},
      {"three characters", "Abc", "Abc"},
      {"32 characters", thirtyTwo, thirtyTwo},
      {"33 characters", thirtyTwo + "a", std::nullopt},
      {"tab inside", "Ada\tLove", std::nullopt},
      {"tab at an end", "\tAda", std::nullopt},
      {"zero-width joiner at an end", "Ada\u200D", std::nullopt},
      {"direction mark inside", "Ad\u200Ea", std::nullopt},
      {"other white space inside", "Ada\u00A0Love", std::nullopt},
      {"white space trimmed at the ends", "\u3000Ada\u00A0", "Ada"},
      {"decomposed accent",
       "Ren"
       "e\u0301",
       "Ren\u00E9"},
      // 33 units as typed, 32 once composed.
      {"length after composition", std::string(31, 'a') + "e\u0301", std::string(31, 'a') + "\u00E9"},
      {"combining mark kept", "\u0915\u093F\u0924", "\u0915\u093F\u0924"},
      {"only punctuation", "-_.'.", std::nullopt},
      {"punctuation with a letter", "x-_.'", "x-_.'"},
      {"Turkish letters, space and digit", "\u0131l\u0131k \u0130z 7", "\u0131l\u0131k \u0130z 7"},
      {"emoji", "Ada\U0001F600", std::nullopt},
      {"letter outside the basic plane", "\U00010400bc", std::nullopt},
      {"symbol", "Ada+", std::nullopt},
      {"encoded lone surrogate",
       "Ad\xED\xA0\x80"
       "a",
       std::nullopt},
  };
  for (const Case& c : cases) {
    // Starting from a stale value shows whether TryNormalize replaces it, since an accepted row is
    // then compared with the stored text.
    std::optional<std::string> name = std::string("left over");
    const bool accepted = CommanderNameRules::TryNormalize(c.input, name);
    EXPECT_EQ(accepted, c.stored.has_value()) << c.label;
    // A refused row checks the verdict alone, as name may still hold text: "Ab" is normalised and
    // assigned before its 2 units fall short of 3.
    if (c.stored) {
      EXPECT_EQ(name, c.stored) << c.label;
    }
  }
}

TEST(CommanderNameRulesTest, NoInputIsRefusedAndLeavesNoName) {
  std::optional<std::string> name = std::string("left over");
  EXPECT_FALSE(CommanderNameRules::TryNormalize(std::nullopt, name));
  EXPECT_EQ(name, std::nullopt);
}

}  // namespace
}  // namespace QuarnHalvane::Account
