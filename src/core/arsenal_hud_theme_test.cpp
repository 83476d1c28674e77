/*
 * Checks that theme lookup is exact, takes the first duplicate and answers null otherwise.
 */
#include "core/arsenal_hud_theme.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_mesh.h"

namespace QuarnHalvane::Core {
namespace {

TEST(ArsenalHudThemeTest, GetAnswersTheFirstSpriteOfTheExactName) {
  ArsenalHudTheme theme;
  EXPECT_EQ(theme.Get("divider"), nullptr);
  auto first = std::make_shared<Engine::Sprite>();
  auto second = std::make_shared<Engine::Sprite>();
  theme.sprites = {{"divider", first}, {"divider", second}, {"frame", nullptr}};
  EXPECT_EQ(theme.Get("divider"), first);
  EXPECT_EQ(theme.Get("Divider"), nullptr);
  // The entry exists but holds no picture, so callers cannot tell it from a missing name.
  EXPECT_EQ(theme.Get("frame"), nullptr);
  EXPECT_EQ(theme.Get("missing"), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::Core
