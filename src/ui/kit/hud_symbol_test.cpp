/*
 * Checks that symbol graphics draw themselves as meshes when no picture loader is installed,
 * rebuild when their symbol or state changes, and show up in the rendered pixels in the colour
 * set.
 */
#include "ui/kit/hud_symbol.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/kit/kit_resources.h"

namespace QuarnHalvane::UI {
namespace {

TEST(HudSymbolGraphicTest, DrawsItsLineDrawingInItsColourAndRebuildsOnChange) {
  Engine::Log::SetEchoToStderr(false);
  KitResources::SetLoader(nullptr);  // no pictures: the line drawing
  Testing::UiTree ui{{100, 100}};
  Testing::UiDriver driver{ui.Frames()};
  Engine::UI::RectTransform& rect = ui.AddSized("Icon", {80, 80});
  auto* symbol = rect.GetGameObject().AddComponent<HudSymbol>();
  symbol->SetColor({1, 0, 0, 1});
  symbol->SetSymbol("✓");
  const size_t tick = symbol->Mesh().vertices.size();
  EXPECT_EQ(tick, 8u);  // two strokes of one quad each
  symbol->SetSymbol("info");
  EXPECT_GT(symbol->Mesh().vertices.size(), tick);
  EXPECT_EQ(symbol->MainTexture(), Engine::NoTexture);

  const Engine::Image pixels = driver.RenderPixels();
  int red = 0;
  // A pixel counts when red is above 200 and green below 50, so edge pixels blended with the
  // background may drop out.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (pixels.At(x, y).r > 200 && pixels.At(x, y).g < 50) ++red;
  EXPECT_GT(red, 100);  // the ring of "info" is drawn in the colour

  auto* drop = ui.AddSized("Drop", {40, 40}).GetGameObject().AddComponent<ResourceSymbol>();
  // Kept as a number because the mesh is read again after SetWater; the check relies on the two
  // shapes having different vertex counts.
  const size_t diamond = drop->Mesh().vertices.size();
  drop->SetWater(true);
  EXPECT_NE(drop->Mesh().vertices.size(), diamond);
}

}  // namespace
}  // namespace QuarnHalvane::UI
