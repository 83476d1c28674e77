/*
 * Checks the target header twice: first as a tree of objects with the expected names, colours and
 * sizes, then as it is laid out on a phone screen. A bench sets up the screen, a canvas and a
 * column of rows, and the headers are added to that column. The first test needs no frame, because
 * it reads the values set while building; the second runs one frame before it measures anything.
 */
#include "ui/hud/widgets/dispatch_target_184.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "testing/frame_driver.h"
#include "testing/phone_screen.h"
#include "testing/ui_driver.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;

// A column of rows as wide as a frontier card, on the phone's canvas.
struct HeaderBench {
  // Stands before the UI driver, which is built from it.
  Testing::FrameDriver frames;
  HudProcessState state;
  Testing::UiDriver ui{frames};
  // Points at the column made in the constructor, which the canvas's object tree holds.
  RectTransform* rows = nullptr;

  HeaderBench() {
    // The phone screen is set before the canvas is created, so the canvas starts out with that
    // size.
    Testing::UsePhoneScreen();
    GameObject& canvas = *GameObject::Create("Hud");
    canvas.AddComponent<Engine::UI::Canvas>();
    RectTransform& column = UiBuilder::Create("Rows", RectTransform::Require(canvas));
    UiPlacement::Top({20, 0, 20, 100}, 300).ApplyTo(column);
    // The group stacks the headers with a gap of 8 and no padding, so a header gets the column's
    // full width.
    UiBuilder::VerticalGroup(column.GetGameObject(), 8, {0, 0, 0, 0});
    rows = &column;
  }

  // A made-up sprite that covers the whole of a 64 by 64 texture. Being square, it keeps its shape
  // in the header's square picture place.
  static std::shared_ptr<const Engine::Sprite> Picture() {
    auto picture = std::make_shared<Engine::Sprite>();
    picture->texture = 7;
    picture->textureSize = {64, 64};
    picture->rect = {0, 0, 64, 64};
    return picture;
  }
};

// Gives null both when the child is missing and when it has no text, so callers assert on the
// result before they dereference it.
const Engine::UI::Text* TextOf(const GameObject& card, const char* name) {
  const GameObject* found = card.FindChild(name);
  return found ? found->GetComponent<Engine::UI::Text>() : nullptr;
}

TEST(DispatchTarget184Test, TheHeaderIsACardOfFixedHeightWithTheTitleAboveTheCoordinatesAndThePictureOnlyWhenGiven) {
  HeaderBench bench;
  struct Case {
    const char* title;
    const char* coordinates;
    bool art;
  };
  // The three cases cover a header without a picture, one with a picture, and one whose
  // coordinates are empty. Their cards pile up in the same column, so pieces are looked up through
  // the returned card.
  for (const Case& c :
       {Case{"Debris", "X: 12   Y: 700", false}, Case{"Metal Gathering Site · Lv. 3", "X: 1   Y: 2", true},
        Case{"Hedef artık yok", "", false}}) {
    SCOPED_TRACE(c.title);
    Engine::UI::Image& card =
        DispatchTarget184(*bench.rows, c.title, c.coordinates, c.art ? HeaderBench::Picture() : nullptr);
    GameObject& object = card.GetGameObject();
    EXPECT_EQ(object.Name(), "DispatchTarget184");
    // The header must hang directly under the column, or the column's layout group would not place
    // it.
    EXPECT_EQ(object.Parent(), &bench.rows->GetGameObject());
    EXPECT_EQ(card.GetColor(), SheetWidgets::CardColour);
    const auto* height = object.GetComponent<Engine::UI::LayoutElement>();
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->PreferredHeight(), 48);
    // The minimum equals the preferred height, so a crowded column can't squeeze the header.
    EXPECT_EQ(height->MinHeight(), 48);

    ASSERT_NE(TextOf(object, "Target"), nullptr);
    ASSERT_NE(TextOf(object, "Coordinates"), nullptr);
    const Engine::UI::Text& title = *TextOf(object, "Target");
    EXPECT_EQ(title.GetText(), c.title);
    EXPECT_EQ(title.GetColor(), ColonyHudTables::Gold);
    // Best fit is checked by its settings here; whether a long name really shrinks is measured in
    // the next test.
    EXPECT_TRUE(title.ResizeTextForBestFit());
    EXPECT_EQ(title.ResizeTextMinSize(), 11);
    EXPECT_EQ(title.ResizeTextMaxSize(), 16);
    const Engine::UI::Text& where = *TextOf(object, "Coordinates");
    EXPECT_EQ(where.GetText(), c.coordinates);
    EXPECT_EQ(where.FontSize(), 11);
    EXPECT_EQ(where.GetColor(), ColonyHudTables::Muted);
    // The texts leave the art's place free whether or not there is a picture.
    EXPECT_EQ(RectTransform::Require(title.GetGameObject()).OffsetMin().x, 54);
    EXPECT_EQ(RectTransform::Require(where.GetGameObject()).OffsetMin().x, 54);

    const GameObject* art = object.FindChild("Art");
    // Checks both directions: a picture that was given must show, and one that wasn't must leave
    // no object. The condition below then skips the picture's checks for the cases without one.
    ASSERT_EQ(art != nullptr, c.art);
    if (art) {
      const auto* picture = art->GetComponent<Engine::UI::Image>();
      ASSERT_NE(picture, nullptr);
      EXPECT_NE(picture->GetSprite(), nullptr);
      EXPECT_FALSE(picture->RaycastTarget()) << "a tap on the picture goes to what is under the card";
    }
  }
}

TEST(DispatchTarget184Test, OnScreenThePiecesStayInsideTheCardAndALongNameShrinksWithItsMarkupShown) {
  HeaderBench bench;
  // A player's colony name is outside text: markup in it is shown as typed.
  const std::string name = "<color=red>Kuzey Yıldızı Sömürgesi ve Uzak Doğu Ticaret Karakolu</color>";
  Engine::UI::Image& card = DispatchTarget184(*bench.rows, name, "X: 999   Y: 999", HeaderBench::Picture());
  // Rectangles on the screen are known once a frame has laid the column out, so this comes before
  // the first measurement.
  bench.ui.Frame();
  GameObject& object = card.GetGameObject();
  const Engine::Rect box = bench.ui.ScreenRect(object);
  EXPECT_FLOAT_EQ(box.height, 48);
  // The picture runs from x 5 to 47, which is 42 wide, and has 3 free above and below in a card of
  // 48, which is 42 high.
  const Engine::Rect art = bench.ui.ScreenRect(*object.FindChild("Art"));
  EXPECT_FLOAT_EQ(art.x - box.x, 5);
  EXPECT_FLOAT_EQ(art.width, 42);
  EXPECT_FLOAT_EQ(art.height, 42);

  ASSERT_NE(TextOf(object, "Target"), nullptr);
  ASSERT_NE(TextOf(object, "Coordinates"), nullptr);
  const Engine::UI::Text& title = *TextOf(object, "Target");
  const Engine::UI::Text& where = *TextOf(object, "Coordinates");
  // The visible text must equal the whole name with its tags. Had the markup been read, the tags
  // would be missing here.
  EXPECT_EQ(title.VisibleText(), name);
  const Engine::Rect top = bench.ui.ScreenRect(title.GetGameObject());
  const Engine::Rect bottom = bench.ui.ScreenRect(where.GetGameObject());
  // Title and coordinates must both start to the right of the picture and stay within the card's
  // edges. They start at 54, while the picture ends at 47.
  for (const Engine::Rect& piece : {top, bottom}) {
    EXPECT_GE(piece.x, art.x + art.width);
    EXPECT_LE(piece.x + piece.width, box.x + box.width);
    EXPECT_GE(piece.y, box.y);
    EXPECT_LE(piece.y + piece.height, box.y + box.height);
  }
  // Lays the title out and reports the font size it settled on, which the object's settings alone
  // don't tell.
  const Engine::TextLayoutResult set = title.LayoutGlyphs();
  EXPECT_LT(set.fontSize, 16) << "the long name shrinks";
  // The lower bound matters as much as the upper: the name may shrink, but not below the smallest
  // size allowed.
  EXPECT_GE(set.fontSize, 11);
}

}  // namespace
}  // namespace QuarnHalvane::UI
