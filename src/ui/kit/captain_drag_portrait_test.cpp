/*
 * Plays whole pointer drags between two cards and checks both ends: the ghost held by the source
 * while the drag runs, and the ids the targets log in received. The cards' positions and the
 * pointer coordinates in DragAcross belong together, so moving one means moving the other. A look
 * at the ghost has to happen in the halfway callback, because it is gone once the pointer is up.
 */
#include "ui/kit/captain_drag_portrait.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "testing/ui_pointer.h"
#include "testing/ui_tree.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::Vector2;

// Two cards side by side on a 390 × 844 screen: a face that catches the pointer and, inside, the
// portrait a drag floats.
struct Cards : testing::Test {
  Testing::UiTree ui{{390, 844}};
  Testing::UiPointer pointer{ui};
  std::vector<std::string> received;

  // Builds a 100 × 150 face placed relative to the screen's centre: an offset of -100 puts the
  // centre at x = 195 - 100 = 95, one of 100 at x = 295. The portrait's name is a parameter so
  // that both names the component looks for can be tried.
  CaptainDragPortrait& AddCard(const std::string& name, Vector2 at, const std::string& id, bool withPortrait = true,
                               const char* portraitName = "Portrait") {
    Engine::UI::RectTransform& rect = ui.AddSized(name, {100, 150});
    rect.SetAnchoredPosition(at);
    rect.GetGameObject().AddComponent<Engine::UI::Image>();
    if (withPortrait) {
      auto sprite = std::make_shared<Engine::Sprite>();
      sprite->texture = 3;
      sprite->rect = {0, 0, 64, 96};
      Engine::UI::RectTransform& portrait = ui.Add(portraitName, &rect);
      auto* image = portrait.GetGameObject().AddComponent<Engine::UI::Image>();
      image->SetSprite(sprite);
      image->SetRaycastTarget(false);
    }
    auto* drag = rect.GetGameObject().AddComponent<CaptainDragPortrait>();
    drag->CaptainId = id;
    // The name is captured by value because the callback outlives this call. An entry such as
    // "Right<-CAP_B01" shows both who received and what was carried.
    drag->Receive = [this, name](const std::string& captain) { received.push_back(name + "<-" + captain); };
    return *drag;
  }
  // From the left card's centre to the right card's, stopping halfway for a look.
  void DragAcross(const std::function<void()>& halfway = nullptr) {
    // The faces span x 45 to 145 and 245 to 345, so the stop at 150 is far enough to have begun
    // the drag yet lies over neither card.
    pointer.Down({95, 422});
    pointer.Move({150, 422});
    if (halfway) halfway();
    pointer.Move({295, 422});
    pointer.Up({295, 422});
    pointer.Frame();
  }
};

using CaptainDragPortraitTest = Cards;

TEST_F(CaptainDragPortraitTest, ADraggedPortraitFloatsUnderThePointerAndDropsItsCaptainOnTheTarget) {
  CaptainDragPortrait& from = AddCard("Left", {-100, 0}, "CAP_B01");
  AddCard("Right", {100, 0}, "CAP_P02");
  pointer.Frame();
  Engine::GameObject* floating = nullptr;
  DragAcross([&] {
    floating = from.Ghost();
    // A failed ASSERT leaves only this lambda; the drag still runs to its end and the checks after
    // it are made.
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->Name(), "DraggedCaptain");
    EXPECT_EQ(floating->Parent(), &ui.Canvas().GetGameObject());
    const auto* image = floating->GetComponent<Engine::UI::Image>();
    EXPECT_FALSE(image->RaycastTarget());
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.85f);
    EXPECT_TRUE(image->PreserveAspect());
    const auto& rect = *floating->GetComponent<Engine::UI::RectTransform>();
    EXPECT_EQ(rect.SizeDelta(), (Vector2{64, 96}));
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{150, 422}));
  });
  // Comparing the whole list also proves that the drop arrived once and that the source's own
  // Receive stayed quiet.
  EXPECT_EQ(received, std::vector<std::string>{"Right<-CAP_B01"});
  EXPECT_EQ(from.Ghost(), nullptr);
  EXPECT_EQ(ui.Canvas().GetGameObject().FindChild("DraggedCaptain"), nullptr);
}

TEST_F(CaptainDragPortraitTest, ADragWithoutACaptainOrAPortraitFloatsNothing) {
  // Ghost and drop are judged apart: without an id neither happens, but without a portrait the
  // drop still delivers, since OnDrop looks at the source's CaptainId and not at its ghost.
  const struct {
    const char* name;
    const char* id;
    bool portrait;
    const char* portraitName;
    bool ghost;
    std::vector<std::string> received;
  } cases[] = {
      {"no captain", "", true, "Portrait", false, {}},
      {"no portrait", "CAP_B01", false, "Portrait", false, {"Right<-CAP_B01"}},
      {"a formation position", "CAP_B01", true, "PortraitFallback", true, {"Right<-CAP_B01"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    received.clear();
    CaptainDragPortrait& from = AddCard(std::string("Left") + c.name, {-100, 0}, c.id, c.portrait, c.portraitName);
    CaptainDragPortrait& to = AddCard("Right", {100, 0}, "CAP_P02");
    pointer.Frame();
    bool floated = false;
    DragAcross([&] { floated = from.Ghost() != nullptr; });
    EXPECT_EQ(floated, c.ghost);
    EXPECT_EQ(received, c.received);
    // Both cards go, and a frame passes, before the next case puts new ones in the same places;
    // leftovers could catch its pointer events.
    Engine::Object::Destroy(&from.GetGameObject());
    Engine::Object::Destroy(&to.GetGameObject());
    pointer.Frame();
  }
}

TEST_F(CaptainDragPortraitTest, DisablingTheSourceMidDragRemovesTheGhost) {
  CaptainDragPortrait& from = AddCard("Left", {-100, 0}, "CAP_B01");
  pointer.Frame();
  pointer.Down({95, 422});
  pointer.Move({150, 422});
  Engine::GameObject* floating = from.Ghost();
  ASSERT_NE(floating, nullptr);
  // The pointer is still down here, so only OnDisable can have removed the ghost, not the end of
  // the drag.
  from.SetEnabled(false);
  EXPECT_EQ(from.Ghost(), nullptr);
  pointer.Frame();
  EXPECT_EQ(ui.Canvas().GetGameObject().FindChild("DraggedCaptain"), nullptr);
  pointer.Up({150, 422});
}

}  // namespace
}  // namespace QuarnHalvane::UI
