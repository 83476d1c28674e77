/*
 * Checks that a change of loader shows through the art classes that keep pictures, by giving each
 * loader a sheet with its own texture number and reading that number back.
 */
#include "ui/kit/kit_resources.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/quarn_hud_art.h"

namespace QuarnHalvane::UI {
namespace {

// Each loader answers every path with one sheet of its own texture.
KitResources::Loader SheetLoader(Engine::TextureId texture) {
  auto sheet = std::make_shared<Engine::Sprite>();
  sheet->texture = texture;
  sheet->textureSize = {512, 256};
  sheet->rect = {0, 0, 512, 256};
  // The lambda shares ownership of the sheet, which therefore lives as long as a copy of the
  // loader does.
  return [sheet](std::string_view) -> std::shared_ptr<const Engine::Sprite> { return sheet; };
}

TEST(KitResourcesTest, ANewLoaderReplacesEveryPictureTheKitKeeps) {
  KitResources::SetLoader(SheetLoader(5));
  ASSERT_NE(QuarnHudArt::Get("mail"), nullptr);
  ASSERT_NE(HudReferenceArt::Chest(true), nullptr);
  EXPECT_EQ(QuarnHudArt::Get("mail")->texture, 5u);
  EXPECT_EQ(HudReferenceArt::Chest(true)->texture, 5u);

  KitResources::SetLoader(SheetLoader(6));
  // The same pictures were already fetched above, so an entry left in a cache would still show
  // texture 5.
  ASSERT_NE(QuarnHudArt::Get("mail"), nullptr);
  ASSERT_NE(HudReferenceArt::Chest(true), nullptr);
  EXPECT_EQ(QuarnHudArt::Get("mail")->texture, 6u);
  EXPECT_EQ(HudReferenceArt::Chest(true)->texture, 6u);

  // This also leaves no test sheet installed for tests that run later in the process.
  KitResources::SetLoader(nullptr);
  EXPECT_EQ(QuarnHudArt::Get("mail"), nullptr);
  EXPECT_EQ(HudReferenceArt::Chest(true), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::UI
