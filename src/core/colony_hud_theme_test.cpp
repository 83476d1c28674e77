/*
 * Checks that title and icon lookups match ids exactly and take the first entry among duplicates.
 */
#include "core/colony_hud_theme.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"

namespace QuarnHalvane::Core {
namespace {

TEST(ColonyHudThemeTest, BuildingNamesByLanguageAndIconsByFirstId) {
  ColonyHudTheme theme;
  theme.buildingTitles = {{"MetalMine", "Metal Madeni", "Metal Mine"}, {"MetalMine", "İkinci", "Second"}};
  // Two distinct sprites share one id, so comparing pointers shows which entry Get returned.
  auto first = std::make_shared<Engine::Sprite>();
  auto second = std::make_shared<Engine::Sprite>();
  theme.icons = {{"mail", first}, {"mail", second}};

  EXPECT_EQ(theme.BuildingName("MetalMine", false), "Metal Madeni");
  EXPECT_EQ(theme.BuildingName("MetalMine", true), "Metal Mine");
  // Differs from the stored id by case alone, which is enough to miss.
  EXPECT_EQ(theme.BuildingName("metalmine", true), std::nullopt);
  EXPECT_EQ(theme.Get("mail"), first);
  EXPECT_EQ(theme.Get("market"), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::Core
