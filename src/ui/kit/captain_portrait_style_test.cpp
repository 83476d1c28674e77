/*
 * Checks the grey copies byte by byte and then the swapping between picture and copy on real Image
 * components. The pictures are tiny pixel textures registered by Portrait, so the expected grey
 * can be worked out by hand. The cache outlives each test and is not cleared here; every test
 * makes its own sprites, which keeps the tests apart.
 */
#include "ui/kit/captain_portrait_style.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/image.h"
#include "engine/ui/pixel_texture.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::UI {
namespace {

// The height follows from the data: 20 bytes are 5 pixels, which at width 5 make 1 row. The
// sprite's rect is always one row high, so pass a single row, with a width above zero.
std::shared_ptr<const Engine::Sprite> Portrait(std::vector<uint8_t> rgba, int width) {
  Engine::UI::PixelTexture texture;
  texture.name = "portrait";
  texture.width = width;
  texture.height = static_cast<int>(rgba.size() / 4) / width;
  texture.rgba = std::move(rgba);
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->texture = Engine::UI::PixelTextures::Add(std::move(texture));
  sprite->textureSize = {static_cast<float>(width), 1};
  sprite->rect = {0, 0, static_cast<float>(width), 1};
  return sprite;
}

struct Fixture : testing::Test {
  Testing::UiTree ui{{200, 200}};
  // Declared after ui because members are initialised in order and this one needs the tree to
  // exist.
  Engine::UI::Image& image = *ui.AddSized("Portrait", {60, 90}).GetGameObject().AddComponent<Engine::UI::Image>();
};

using CaptainPortraitStyleTest = Fixture;

TEST_F(CaptainPortraitStyleTest, ACaptainNotOwnedShowsTheLumaOfItsPortraitWithItsAlpha) {
  // Red, green, blue, white at half alpha, clear black.
  const auto portrait = Portrait({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128, 0, 0, 0, 0}, 5);
  image.SetSprite(portrait);
  CaptainPortraitStyle::Apply(image, false);
  const auto& grey = image.GetSprite();
  ASSERT_NE(grey, portrait);
  EXPECT_EQ(grey->rect, portrait->rect);
  const Engine::UI::PixelTexture* pixels = Engine::UI::PixelTextures::Find(grey->texture);
  ASSERT_NE(pixels, nullptr);
  // Green gives (587 × 255 + 500) / 1000 = 150 and blue (114 × 255 + 500) / 1000 = 29. White stays
  // 255 and keeps its alpha of 128, which shows that alpha takes no part in the sum.
  const std::vector<uint8_t> expected{76, 76,  76,  255, 150, 150, 150, 255, 29, 29,
                                      29, 255, 255, 255, 255, 128, 0,   0,   0,  0};
  EXPECT_EQ(pixels->rgba, expected);
  // The original is untouched.
  EXPECT_EQ(Engine::UI::PixelTextures::Find(portrait->texture)->rgba[0], 255);
}

TEST_F(CaptainPortraitStyleTest, OneGreyCopyPerPortraitAndOwnedGoesBackToThePicture) {
  const auto portrait = Portrait({200, 100, 50, 255}, 1);
  image.SetSprite(portrait);
  CaptainPortraitStyle::Apply(image, true);
  EXPECT_EQ(image.GetSprite(), portrait);
  CaptainPortraitStyle::Apply(image, false);
  // Held by value, since the image's sprite is swapped again below while this one is still
  // compared.
  const auto grey = image.GetSprite();
  CaptainPortraitStyle::Apply(image, false);  // greying a grey copy keeps it
  EXPECT_EQ(image.GetSprite(), grey);
  // A second image with the same sprite must get the same copy, as the cache goes by sprite and
  // not by image.
  Engine::UI::Image& other = *ui.AddSized("Other", {60, 90}).GetGameObject().AddComponent<Engine::UI::Image>();
  other.SetSprite(portrait);
  CaptainPortraitStyle::Apply(other, false);
  EXPECT_EQ(other.GetSprite(), grey);
  CaptainPortraitStyle::Apply(image, true);
  EXPECT_EQ(image.GetSprite(), portrait);
  EXPECT_EQ(CaptainPortraitStyle::Original(grey), portrait);
}

TEST_F(CaptainPortraitStyleTest, AnImageWithoutReadablePixelsIsLeftAsItIs) {
  CaptainPortraitStyle::Apply(image, false);
  EXPECT_EQ(image.GetSprite(), nullptr);
  auto drawnByTheRenderer = std::make_shared<Engine::Sprite>();
  drawnByTheRenderer->texture = 5;  // not made from pixels
  image.SetSprite(drawnByTheRenderer);
  // No pixels are found for the texture, so Grayscale returns null and Apply keeps the sprite
  // rather than blanking the image.
  CaptainPortraitStyle::Apply(image, false);
  EXPECT_EQ(image.GetSprite(), drawnByTheRenderer);
  EXPECT_EQ(CaptainPortraitStyle::Grayscale(nullptr), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::UI
