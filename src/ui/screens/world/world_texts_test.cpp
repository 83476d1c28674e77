/*
 * Checks the colours, reward names and site titles against literal tables, including ids the
 * lookups do not know. No HUD is needed, since the titles are tested through the overload that
 * takes language and title directly.
 */
#include "ui/screens/world/world_texts.h"

#include <gtest/gtest.h>

namespace QuarnHalvane::UI {
namespace {

TEST(WorldTextsTest, ResourceColours) {
  struct Case {
    const char* id;
    Engine::Color colour;
  };
  // The empty id and the lower-case "metal" must get the fallback colour, which shows that
  // matching is exact and case-sensitive.
  const Case cases[] = {
      {"Metal", {0.83f, 0.88f, 0.92f, 1}},     {"Ionex", {0.91f, 0.68f, 0.32f, 1}}, {"Water", {0.3f, 0.83f, 1, 1}},
      {"EnergyCrystal", {0.73f, 0.49f, 1, 1}}, {"Logistics", {0.73f, 0.49f, 1, 1}}, {"", {0.73f, 0.49f, 1, 1}},
      {"metal", {0.73f, 0.49f, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(WorldTexts::ResourceColor(c.id), c.colour);
  }
}

TEST(WorldTextsTest, RewardNamesInBothLanguages) {
  struct Case {
    const char* item;
    const char* english;
    const char* turkish;
  };
  // The last two items are not in the name table, so they come back unchanged in both languages.
  // Metal is among them: it has a colour and a site title of its own but no reward name.
  const Case cases[] = {
      {"CaptainExperiencePaper", "1,000 XP bottle", "1.000 XP şişesi"},
      {"GeneralSpeedup1Minute", "1 min General Speedup", "1 dk Genel Hızlandırma"},
      {"GeneralSpeedup5Minutes", "5 min General Speedup", "5 dk Genel Hızlandırma"},
      {"GeneralSpeedup10Minutes", "10 min General Speedup", "10 dk Genel Hızlandırma"},
      {"BlueCaptainSkillBook", "Blue Skill Book", "Mavi Beceri Kitabı"},
      {"PurpleCaptainPassiveSkillBook", "Purple Skill Book", "Mor Beceri Kitabı"},
      {"EnergyCrystal", "Crystal", "Kristal"},
      {"Water", "Water", "Su"},
      {"Diamond", "Velix", "Velix"},
      {"Metal", "Metal", "Metal"},
      {"SomeNewItem", "SomeNewItem", "SomeNewItem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(WorldTexts::WorldRewardName(c.item, true), c.english);
    EXPECT_EQ(WorldTexts::WorldRewardName(c.item, false), c.turkish);
  }
}

// The title passed for Metal is replaced in both languages, while "Su" and "Crystal" come back
// just as given, whatever the language flag says.
TEST(WorldTextsTest, OnlyMetalHasASiteTitleOfItsOwn) {
  EXPECT_EQ(WorldTexts::ResourceSiteTitle208("Metal", true, "Metal"), "Metal Gathering Site");
  EXPECT_EQ(WorldTexts::ResourceSiteTitle208("Metal", false, "Metal"), "Metal Toplama Alanı");
  EXPECT_EQ(WorldTexts::ResourceSiteTitle208("Water", false, "Su"), "Su");
  EXPECT_EQ(WorldTexts::ResourceSiteTitle208("EnergyCrystal", true, "Crystal"), "Crystal");
}

}  // namespace
}  // namespace QuarnHalvane::UI
