// A whole window built with the kit at the HUD's reference size, drawn headless. The PNG is
// kept in the build's artifacts/kit_window.png for review.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/artifacts.h"
#include "testing/reference_picture.h"
#include "testing/ui_driver.h"
#include "testing/ui_tree.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Color;
using Engine::UI::RectTransform;

// The window the tests below draw: a header, a body text, a rule and a row of two buttons.
struct KitWindow {
  Engine::UI::Image* window = nullptr;
  Engine::UI::Text* body = nullptr;
  Engine::UI::Button* build = nullptr;
  int builds = 0;
};

void BuildKitWindow(Testing::UiTree& ui, Testing::UiDriver& driver, KitWindow& built) {
  auto* scaler = ui.Canvas().GetGameObject().AddComponent<Engine::UI::CanvasScaler>();
  scaler->SetReferenceResolution({390, 844});
  scaler->SetMatchWidthOrHeight(0.5f);

  Engine::UI::Image& window = UiBuilder::Panel("Window", ui.CanvasRect(), Color{0.06f, 0.09f, 0.14f, 1});
  RectTransform& windowRect = *window.GetRectTransform();
  UiBuilder::Stretch(windowRect, 12);
  UiBuilder::VerticalGroup(window.GetGameObject(), 10, {16, 16, 16, 16});

  UiBuilder::WindowHeader(
      windowRect, "Koloni", [] {}, [] {}, "close");
  Engine::UI::Text& body = UiBuilder::Label("Body", windowRect, 16, Color{0.9f, 0.92f, 0.95f, 1},
                                            Engine::FontStyle::Normal, Engine::UI::TextAnchor::UpperLeft);
  body.SetText("Maden üretimi artıyor; İyonex depoları dolmak üzere.");
  UiBuilder::Divider("Rule", windowRect, Color{0.5f, 0.6f, 0.7f, 1}, 2);

  RectTransform& row = UiBuilder::Create("Actions", windowRect);
  UiBuilder::HorizontalGroup(row.GetGameObject(), 8, {});
  UiBuilder::FixedHeight(row.GetGameObject(), 48);
  Engine::UI::Button& build = UiBuilder::TextButton("Build", row, Color{0.2f, 0.45f, 0.3f, 1}, Color{1, 1, 1, 1}, 16);
  build.AddListener([&built] { ++built.builds; });
  Engine::UI::Button& later = UiBuilder::TextButton("Later", row, Color{0.25f, 0.28f, 0.34f, 1}, Color{1, 1, 1, 1}, 16);
  // Screens share a row between its buttons.
  for (Engine::UI::Button* button : {&build, &later})
    button->GetGameObject().AddComponent<Engine::UI::LayoutElement>()->SetFlexibleWidth(1);
  for (const char* name : {"Build", "Later"})
    if (auto* text = driver.FindByName(name)->Find("Caption")->GetComponent<Engine::UI::Text>())
      text->SetText(name == std::string("Build") ? "İnşa et" : "Sonra");
  built.window = &window;
  built.body = &body;
  built.build = &build;
}

class KitWindowTest : public ::testing::Test {
 protected:
  KitWindowTest() {
    Engine::Log::SetEchoToStderr(false);
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    AssetPictures::Install();
    BuildKitWindow(ui, driver, kit);
  }
  ~KitWindowTest() override { KitResources::SetLoader(nullptr); }

  Testing::UiTree ui{{390, 844}};
  Testing::UiDriver driver{ui.Frames()};
  KitWindow kit;
};

TEST_F(KitWindowTest, AWindowOfKitPartsLaysOutWithoutOverlapAndDraws) {
  Engine::UI::Image& window = *kit.window;
  Engine::UI::Text& body = *kit.body;
  ui.Layout();
  const Engine::Rect windowBox = driver.ScreenRect(window.GetGameObject());
  const Engine::Rect bodyBox = driver.ScreenRect(body.GetGameObject());
  const Engine::Rect buildBox = driver.ScreenRect(*driver.FindByName("Build"));
  const Engine::Rect laterBox = driver.ScreenRect(*driver.FindByName("Later"));
  EXPECT_NEAR(windowBox.width, 390 - 24, 0.5);
  EXPECT_NEAR(buildBox.height, 48, 0.5);
  EXPECT_NEAR(buildBox.width, laterBox.width, 0.5);
  EXPECT_NEAR(buildBox.width + laterBox.width + 8, windowBox.width - 32, 1.0);  // the row is shared
  EXPECT_LE(buildBox.XMax() + 8 - 0.5, laterBox.XMin());                        // side by side with the spacing
  EXPECT_GE(bodyBox.YMin(), buildBox.YMax());                                   // the body stands above the actions
  for (const Engine::Rect& box : {bodyBox, buildBox, laterBox}) {
    EXPECT_GE(box.XMin(), windowBox.XMin() + 16 - 0.5);
    EXPECT_LE(box.XMax(), windowBox.XMax() - 16 + 0.5);
  }

  ASSERT_TRUE(driver.RenderPng(Testing::ArtifactPath("kit_window.png").string()).ok);
  const Engine::Image pixels = driver.RenderPixels();
  auto at = [&](float x, float y) { return pixels.At(static_cast<int>(x), static_cast<int>(pixels.height - 1 - y)); };
  // Outside the window the clear colour shows; inside it the panel does.
  const auto outside = at(4, 4);
  const auto inside = at(windowBox.XMin() + 30, windowBox.YMin() + 30);
  EXPECT_NE(std::make_tuple(outside.r, outside.g, outside.b), std::make_tuple(inside.r, inside.g, inside.b));
  // The body's first line carries light glyph pixels.
  int bright = 0;
  for (int x = static_cast<int>(bodyBox.XMin()); x < static_cast<int>(bodyBox.XMax()); ++x)
    for (int y = static_cast<int>(bodyBox.YMax()) - 20; y < static_cast<int>(bodyBox.YMax()); ++y)
      if (at(static_cast<float>(x), static_cast<float>(y)).r > 150) ++bright;
  EXPECT_GT(bright, 30);
  // The green build button is greener than it is red.
  const auto face = at(buildBox.XMin() + 6, buildBox.YMin() + buildBox.height / 2);
  EXPECT_GT(face.g, face.r);

  EXPECT_TRUE(driver.ClickText("İnşa et"));
  EXPECT_EQ(kit.builds, 1);
}

// The drawing path may change how it draws, never what: the window stays the picture it was.
TEST_F(KitWindowTest, DrawsTheReferencePicture) {
  const Engine::Image first = driver.RenderPixels();
  EXPECT_EQ(Testing::DifferenceFromReference(first, "src/ui/kit/testdata/kit_window.png"), "");
  // A second frame with nothing changed draws the same picture.
  EXPECT_EQ(Testing::DifferenceFromReference(driver.RenderPixels(), "src/ui/kit/testdata/kit_window.png"), "");
}

}  // namespace
}  // namespace QuarnHalvane::UI
