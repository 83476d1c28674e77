/*
 * Checks the captain art through the hooks a captain list would use, on a real sheet of an offline
 * HUD. The test opens a sheet, hides its brand line, and draws two portrait areas, one for an
 * owned captain and one held only as shards. It then compares their pictures and children: the
 * owned one must stay untouched, while the other turns grey and gets a single sheet of glass.
 */
#include "ui/screens/captains/captain_portrait_art.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/image.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_transform.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/kit/captain_shard_glass.h"
#include "ui/kit/ui_builder.h"
#include "ui/screens/captains/captain_screens.h"

namespace QuarnHalvane::UI {
namespace {

// The window's brand line: a "Brand" under a "Header".
Engine::GameObject* BrandOf(Engine::GameObject& root) {
  // The search goes depth first and gives the first match. A header without a brand does not end
  // it, as its own children are searched next.
  if (root.Name() == "Header")
    if (Engine::GameObject* brand = root.FindChild("Brand")) return brand;
  for (size_t i = 0; i < root.ChildCount(); ++i)
    if (Engine::GameObject* found = BrandOf(*root.Child(i))) return found;
  return nullptr;
}

class CaptainPortraitArtTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  CaptainPortraitArtTest() : OfflineHud(CaptainScreens::Rows()) {}
  HubHooks& Hooks() { return hud->Context().HooksOf<HubHooks>(); }

  // A portrait area as a captain list draws it, in the open sheet.
  Engine::UI::Image& Area(const char* name) {
    // The area is added to the open sheet's content, so a sheet must be open before this is
    // called.
    Engine::UI::RectTransform& area = UiBuilder::Create(name, *hud->Sheets().Content());
    UiBuilder::FixedHeight(area.GetGameObject(), 120);
    Engine::UI::RectTransform& rect = UiBuilder::Create("Portrait", area);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    auto* image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
    Engine::UI::PixelTexture texture;
    texture.width = texture.height = 1;
    // One pixel is enough, and its unequal channels matter: a grey version must make red and green
    // equal, which they are not at 200 and 40.
    texture.rgba = {200, 40, 40, 255};
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->texture = Engine::UI::PixelTextures::Add(std::move(texture));
    sprite->rect = {0, 0, 1, 1};
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    return *image;
  }
};

TEST_F(CaptainPortraitArtTest, TheCaptainListsGetGreyPortraitsGlassAndNoBrandLine) {
  Testing::FrameDriver runtime;
  ASSERT_TRUE(StartHud(runtime, true));
  ASSERT_TRUE(Hooks().ApplyPortraitStyle && Hooks().AddShardGlass && Hooks().HideBrand);
  hud->Sheets().OpenSheet("Captains");
  Engine::GameObject* modal = hud->Sheets().Modal();
  ASSERT_NE(modal, nullptr);
  Engine::GameObject* brand = BrandOf(*modal);
  ASSERT_NE(brand, nullptr);
  EXPECT_TRUE(brand->ActiveSelf());
  Hooks().HideBrand();
  EXPECT_FALSE(brand->ActiveSelf());
  Engine::UI::Image& owned = Area("Owned");
  Engine::UI::Image& shards = Area("Shards");
  // Keeps the sprite from before the styling, so that the later comparison can tell that it was
  // replaced.
  const auto picture = shards.GetSprite();
  Hooks().ApplyPortraitStyle(owned, true);
  Hooks().ApplyPortraitStyle(shards, false);
  // The glass hook expects the area around the portrait and not the image, hence the step up to
  // the parent.
  Engine::UI::RectTransform& area = *shards.GetGameObject().Parent()->GetComponent<Engine::UI::RectTransform>();
  Hooks().AddShardGlass(area);
  Hooks().AddShardGlass(area);
  EXPECT_NE(shards.GetSprite(), picture);
  const Engine::UI::PixelTexture* grey = Engine::UI::PixelTextures::Find(shards.GetSprite()->texture);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->rgba[0], grey->rgba[1]);
  // The owned portrait keeps its red of 200, so greying the other one did not touch it.
  EXPECT_EQ(Engine::UI::PixelTextures::Find(owned.GetSprite()->texture)->rgba[0], 200);
  EXPECT_EQ(shards.GetGameObject().ChildCount(), 1u);  // one glass, however often asked
  ASSERT_NE(shards.GetGameObject().FindChild("ShardGlass"), nullptr);
  EXPECT_EQ(shards.GetGameObject().FindChild("ShardGlass")->GetComponent<CaptainShardGlass>()->Portrait(), &shards);
  EXPECT_EQ(owned.GetGameObject().ChildCount(), 0u);
  End(runtime);
}

}  // namespace
}  // namespace QuarnHalvane::UI
