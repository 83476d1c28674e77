/*
 * Checks the speed-up icon lookup, the duration texts and the object tree that Create builds. The
 * fixture replaces the kit's resource loader with one that serves sprites from a map and counts
 * requests, so a test decides which pictures exist by calling Picture first. The layout tests then
 * build a real canvas, create the item and compare sizes and screen rectangles.
 */
#include "ui/kit/quarn_speedup_art.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

// Stands in for the picture files: a path not registered through Picture loads as null, which is
// how a missing icon is played.
class QuarnSpeedupArtTest : public ::testing::Test {
 protected:
  QuarnSpeedupArtTest() {
    KitResources::SetLoader([this](std::string_view path) -> std::shared_ptr<const Engine::Sprite> {
      ++loads[std::string(path)];
      auto found = art.find(std::string(path));
      return found == art.end() ? nullptr : found->second;
    });
  }
  // The loader captures this fixture, so it must be taken out before the maps it reads are gone.
  ~QuarnSpeedupArtTest() override { KitResources::SetLoader(nullptr); }

  std::shared_ptr<Engine::Sprite> Picture(const std::string& path) {
    auto sprite = std::make_shared<Engine::Sprite>();
    // Taken before the insertion, so the first picture gets id 1 and the next new path 2.
    sprite->texture = {static_cast<uint32_t>(art.size() + 1)};
    sprite->textureSize = {128, 128};
    sprite->rect = {0, 0, 128, 128};
    art[path] = sprite;
    return sprite;
  }

  // What the loader can serve, by full resource path.
  std::map<std::string, std::shared_ptr<const Engine::Sprite>> art;
  // How often each path was asked for, counted whether or not it was found.
  std::map<std::string, int> loads;
};

TEST_F(QuarnSpeedupArtTest, EachKindHasItsIconAndOtherValuesNone) {
  const char* paths[] = {"InventoryIcons/speedup-general", "InventoryIcons/speedup-construction",
                         "InventoryIcons/speedup-research", "InventoryIcons/speedup-production",
                         "InventoryIcons/speedup-repair"};
  for (int kind = 0; kind < 5; ++kind) {
    const auto icon = Picture(paths[kind]);
    EXPECT_EQ(QuarnSpeedupArt::Get(static_cast<Economy::SpeedupKind>(kind)), icon) << kind;
  }
  // The map grows by one entry per new path, so an unchanged size shows that the two values just
  // outside 0 to 4 asked for no new path.
  const size_t asked = loads.size();
  EXPECT_EQ(QuarnSpeedupArt::Get(static_cast<Economy::SpeedupKind>(-1)), nullptr);
  EXPECT_EQ(QuarnSpeedupArt::Get(static_cast<Economy::SpeedupKind>(5)), nullptr);
  EXPECT_EQ(loads.size(), asked);
  // Research was served a moment ago; a null now shows that Get goes back to the loader and does
  // not hand out an earlier result.
  art.clear();
  EXPECT_EQ(QuarnSpeedupArt::Get(Economy::SpeedupKind::Research), nullptr);
}

TEST(QuarnSpeedupDurationTest, WholeHoursReadAsHoursEverythingElseAsMinutes) {
  // The rows cover both sides of the 60-minute limit, a whole day, and zero and negative values,
  // which divide evenly by 60 but must stay minutes.
  const struct {
    int minutes;
    const char* english;
    const char* turkish;
  } cases[] = {
      {90, "90m", "90dk"}, {120, "2h", "2sa"}, {60, "1h", "1sa"},      {1, "1m", "1dk"},
      {59, "59m", "59dk"}, {0, "0m", "0dk"},   {-60, "-60m", "-60dk"}, {1440, "24h", "24sa"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuarnSpeedupArt::DurationText(c.minutes, true), c.english) << c.minutes;
    EXPECT_EQ(QuarnSpeedupArt::DurationText(c.minutes, false), c.turkish) << c.minutes;
  }
}

TEST_F(QuarnSpeedupArtTest, TheBadgeSitsInTheTopRightCornerSizedToItsText) {
  // At width 390 the sizes follow BadgeFontSize: 0.19 × 64 = 12.16 gives 12, 0.19 × 100 gives 19,
  // and 40 and 20 are lifted to 10. At 1080 the label itself raises 12 to 36, while 57 from 0.19 ×
  // 300 is kept.
  const struct {
    float referenceWidth;
    float size;
    int fontSize;
  } cases[] = {{390, 64, 12}, {390, 40, 10}, {390, 100, 19}, {390, 20, 10}, {1080, 64, 36}, {1080, 300, 57}};
  const auto icon = Picture("InventoryIcons/speedup-research");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.referenceWidth << " " << c.size);
    Testing::UiTree ui{{390, 844}};
    Testing::UiDriver driver{ui.Frames()};
    auto* scaler = ui.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>();
    // The reference height keeps the 390:844 shape of the canvas, so both axes ask for the same
    // scale.
    scaler->SetReferenceResolution({c.referenceWidth, c.referenceWidth * 844 / 390});
    Engine::UI::RectTransform& holder =
        QuarnSpeedupArt::Create(ui.CanvasRect(), "Item", Economy::SpeedupKind::Research, 120, c.size, true);
    EXPECT_EQ(holder.GetGameObject().Name(), "Item");
    EXPECT_EQ(holder.SizeDelta(), Engine::Vector2(c.size, c.size));

    Engine::GameObject* picture = holder.GetGameObject().Find("SpeedupArt");
    ASSERT_NE(picture, nullptr);
    auto* image = picture->GetComponent<Engine::UI::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSprite(), icon);
    EXPECT_TRUE(image->PreserveAspect());

    Engine::GameObject* badge = holder.GetGameObject().Find("DurationBadge");
    ASSERT_NE(badge, nullptr);
    auto* plate = badge->GetComponent<Engine::UI::Image>();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->GetSprite(), UiBuilder::Rounded());
    EXPECT_EQ(plate->Type(), Engine::UI::ImageType::Sliced);
    EXPECT_EQ(plate->GetColor(), QuarnSpeedupArt::BadgeColor);
    Engine::GameObject* duration = badge->Find("SpeedupDuration");
    ASSERT_NE(duration, nullptr);
    auto* label = duration->GetComponent<Engine::UI::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "2h");
    EXPECT_EQ(label->FontSize(), c.fontSize);
    EXPECT_FALSE(label->SupportRichText());
    EXPECT_EQ(label->GetColor(), QuarnSpeedupArt::DurationColor);
    EXPECT_EQ(label->Alignment(), Engine::UI::TextAnchor::MiddleCenter);

    // The badge holds its one line with 3 to spare on each side and 1 above and below.
    auto& badgeRect = *badge->GetComponent<Engine::UI::RectTransform>();
    // Guards the two checks below, which would also pass for a label that measured nothing.
    ASSERT_GT(label->PreferredWidth(), 0);
    EXPECT_NEAR(badgeRect.SizeDelta().x, label->PreferredWidth() + 6, 0.01);
    EXPECT_NEAR(badgeRect.SizeDelta().y, label->PreferredHeight() + 2, 0.01);
    // Screen rectangles are read after a layout pass, once the new objects have their places.
    ui.Layout();
    const Engine::Rect outer = driver.ScreenRect(holder.GetGameObject());
    const Engine::Rect corner = driver.ScreenRect(*badge);
    const float scale = ui.Canvas().ScaleFactor();
    // The badge sits one canvas unit inside the corner, which on screen is one scale factor: 1 at
    // width 390, about 0.36 at 1080.
    EXPECT_NEAR(corner.XMax(), outer.XMax() - scale, 0.01);
    EXPECT_NEAR(corner.YMax(), outer.YMax() - scale, 0.01);
  }
}

// No picture is registered here, so the loader answers null and Create leaves the icon object out
// instead of showing an empty image.
TEST_F(QuarnSpeedupArtTest, AMissingIconLeavesOnlyTheBadge) {
  Testing::UiTree ui{{390, 844}};
  Engine::UI::RectTransform& holder =
      QuarnSpeedupArt::Create(ui.CanvasRect(), "Item", Economy::SpeedupKind::Repair, 90, 64, false);
  EXPECT_EQ(holder.GetGameObject().Find("SpeedupArt"), nullptr);
  Engine::GameObject* duration = holder.GetGameObject().Find("DurationBadge")->Find("SpeedupDuration");
  ASSERT_NE(duration, nullptr);
  EXPECT_EQ(duration->GetComponent<Engine::UI::Text>()->GetText(), "90dk");
  // One request, so a missing picture is not retried within Create.
  EXPECT_EQ(loads["InventoryIcons/speedup-repair"], 1);
}

}  // namespace
}  // namespace QuarnHalvane::UI
