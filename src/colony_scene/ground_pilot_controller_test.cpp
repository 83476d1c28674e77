/*
 * Drives a GroundPilotController with simulated fingers, wheel steps and screen sizes, and checks
 * the zoom, focus, selection and caption that come out. Down, Move, Up and Wheel only supply
 * input, so a Frame has to follow before the controller is checked; Tap and Drag can be checked
 * straight after the call. Zooming is smooth: the target changes in the frame that reads the
 * input, and the visible zoom catches up over later frames, hence the runs of 30 or 60 frames.
 * Every pick lands in the fixture's selections list, where an empty optional stands for a tap that
 * met no building.
 */
#include "colony_scene/ground_pilot_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "colony_scene/colony_building_motion_193.h"
#include "colony_scene/colony_building_presentation_193.h"
#include "colony_scene/colony_scene_test_support.h"
#include "colony_scene/ground_pilot_building.h"
#include "engine/core/game_object.h"
#include "engine/scene3d/box_collider.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace QuarnHalvane::ColonyScene {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// Half of the 390 × 844 portrait screen that the size checks below assume.
constexpr Vector2 Centre{195, 422};

// Gives each test its own view and controller, plus a helper that puts one tappable building in
// the scene. The building needs both a collider and a mesh, since a tap counts only where
// something visible is hit.
class GroundPilotControllerTest : public ::testing::Test {
 protected:
  // A plain box building at the origin with a visible part, named "Metal Madeni" / "Metal Mine",
  // and a caption the controller writes.
  Engine::GameObject& AddPlainBuilding(Engine::LineRenderer** outline = nullptr) {
    Engine::GameObject* object = Engine::GameObject::Create("Plain building");
    Engine::SceneTransform::Ensure(*object).SetLocalPosition({0, 0, 0});
    auto* building = object->AddComponent<GroundPilotBuilding>();
    auto* line = Engine::GameObject::Create("Selection outline", object)->AddComponent<Engine::LineRenderer>();
    if (outline) *outline = line;
    building->Configure("MetalMine", "Metal Madeni", 8, line);
    // The two names differ so that a caption shows which language was used.
    building->SetEnglishName("Metal Mine");
    object->AddComponent<Engine::BoxCollider>()->SetSize({6, 4, 6});
    auto mesh = std::make_shared<Engine::SimpleMesh>();
    mesh->AddQuad({-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}, Engine::Color::White());
    Engine::GameObject::Create("Body", object)->AddComponent<Engine::MeshRenderer>()->SetMesh(mesh);
    Engine::GameObject* canvasObject = Engine::GameObject::Create("Caption canvas");
    canvasObject->AddComponent<Engine::UI::Canvas>();
    caption = Engine::GameObject::Create("Caption", canvasObject)->AddComponent<Engine::UI::Text>();
    // Hands the controller back the camera it already has; only the caption changes.
    controller.Configure(controller.View(), caption);
    controller.FocusOn({0, 0, 0});
    return *object;
  }

  GroundViewFixture view;
  // Bound to an object that view owns, so view has to stay declared above it: members are
  // initialised in declaration order.
  GroundPilotController& controller = *view.controller;
  Engine::UI::Text* caption = nullptr;
};

// Covers the upper cap, the floor of 2 and non-finite requests. In gameplay a request of 8 gives
// 4.2 although the map allows 8; in review the map's own maximum counts, so 7 on a map of 6 gives
// 6. The last case shows that the floor beats the maximum: a map limited to 1 still opens up to 2.
TEST_F(GroundPilotControllerTest, ZoomRequestsAreClampedToTheMode) {
  struct Case {
    bool gameplay;
    float maximum;
    float request;
    float expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  for (const Case& c : {Case{true, 8, 8, 4.2f}, Case{true, 8, 1, 2}, Case{true, 8, 3.5f, 3.5f}, Case{true, 8, nan, 3},
                        Case{true, 8, infinity, 3}, Case{false, 8, 8, 8}, Case{false, 6, 7, 6}, Case{false, 1, 5, 2}}) {
    // The scene's view is in gameplay mode; a bare controller serves art review.
    GroundPilotController* pilot =
        c.gameplay ? &controller : Engine::GameObject::Create("Review")->AddComponent<GroundPilotController>();
    // The opening zoom of 3 is what the NaN and infinity cases must fall back to.
    pilot->ConfigureMap({-30, 30}, {-22, 30}, c.maximum, 3, {0, 0.5f, 1});
    pilot->SetZoom(c.request);
    // No frame runs in between: SetZoom moves the current zoom and its target together, without
    // smoothing.
    EXPECT_FLOAT_EQ(pilot->CellsAcross(), c.expected) << c.gameplay << " " << c.maximum << " " << c.request;
    EXPECT_FLOAT_EQ(pilot->TargetCells(), c.expected);
  }
}

TEST_F(GroundPilotControllerTest, TheViewSizeAndDistanceFollowTheZoom) {
  // Gameplay zoom 4 on the 390 × 844 screen; a review zoom of 8 moves the camera back.
  controller.SetZoom(4);
  const float aspect = 390.0f / 844.0f;
  // The first 4 is the zoom and the second is CellWorldSize. With an aspect of about 0.462 the
  // half-height comes to about 24.5 world units.
  EXPECT_NEAR(controller.HalfHeight(), 4 * 4 * 1.4142135f / (2 * aspect), 1e-3f);
  EXPECT_NEAR(controller.View()->OrthographicSize(), controller.HalfHeight(), 1e-4f);
  EXPECT_FLOAT_EQ(controller.Distance(), 75);
  const Vector3 forward = controller.View()->Forward();
  // The camera sits straight behind the focus along its own viewing direction, so the focus stays
  // in the middle of the screen.
  const Vector3 expected = controller.Focus() - forward * 75.0f;
  const Vector3 position = controller.View()->Position();
  EXPECT_NEAR(position.x, expected.x, 1e-3f);
  EXPECT_NEAR(position.y, expected.y, 1e-3f);
  EXPECT_NEAR(position.z, expected.z, 1e-3f);

  GroundPilotController* review = Engine::GameObject::Create("Review")->AddComponent<GroundPilotController>();
  Engine::GameObject* cameraObject = Engine::GameObject::Create("Review camera");
  // A controller without a caption is valid; the zoom and distance work the same.
  review->Configure(cameraObject->AddComponent<Engine::Camera>(), nullptr);
  review->SetZoom(8);
  const float half = 8 * 4 * 1.4142135f / (2 * aspect);
  EXPECT_NEAR(review->HalfHeight(), half, 1e-3f);
  // The half-height is about 49 here, which gives a distance of about 100.8. The same formula at
  // zoom 4 gives only about 58, while the check above expects 75.
  EXPECT_NEAR(review->Distance(), 2 * (half * 0.8660254f + 8), 1e-3f);
}

TEST_F(GroundPilotControllerTest, AResizedScreenRefitsTheViewToItsWidth) {
  const float portrait = controller.HalfHeight();
  Engine::UI::Canvas::SetScreenSize({844, 390});
  // The new size reaches the view when the next frame runs. Half-height is inversely proportional
  // to the aspect, and turning the screen inverts the aspect, so the old value is multiplied by
  // (390 / 844) squared, about 0.21.
  view.Frame();
  // The same cells across a screen twice as wide as high: a much lower view.
  EXPECT_NEAR(controller.HalfHeight(), portrait * (390.0f / 844.0f) * (390.0f / 844.0f), 1e-3f);
  EXPECT_NEAR(controller.View()->OrthographicSize(), controller.HalfHeight(), 1e-4f);
}

// One notch of 120 units scales the zoom by exp(-0.14), so 4 becomes about 3.48. A step of 1000
// units is more than eight notches but counts as four, exp(-0.56), and gives about 2.28.
TEST_F(GroundPilotControllerTest, AWheelNotchZoomsInByAFixedFactorAndBigStepsAreCapped) {
  struct Case {
    float units;
    float factor;
  };
  for (const Case& c : {Case{120, std::exp(-0.14f)}, Case{1000, std::exp(-0.56f)}, Case{-120, std::exp(0.14f)}}) {
    // A new view for each case, so that no zoom still under way carries over into the next one.
    GroundViewFixture fresh;
    fresh.controller->SetZoom(4);
    fresh.Wheel(c.units, Centre);
    fresh.Frame();
    // Zooming out one notch would give about 4.6, which the gameplay cap cuts to 4.2.
    const float target = std::min(4.2f, 4 * c.factor);
    EXPECT_NEAR(fresh.controller->TargetCells(), target, 1e-4f) << c.units;
    fresh.Frames(60);
    EXPECT_NEAR(fresh.controller->CellsAcross(), target, 1e-4f);
    // The pending flag has to drop once the target is reached, not merely when the values are
    // close.
    EXPECT_FALSE(fresh.controller->ZoomPending());
  }
}

TEST_F(GroundPilotControllerTest, TheGroundUnderTheWheelStaysPut) {
  // The point has to lie away from the centre. A plain orthographic zoom keeps the middle of the
  // screen still by itself, so a check there would pass even without the anchor.
  const Vector2 corner{80, 200};
  Vector3 before = controller.View()->ScreenPointToRay(corner).origin;
  // The ground point under the mouse, on the plane through the focus.
  auto ground = [&](Vector2 at) {
    const Engine::Ray ray = controller.View()->ScreenPointToRay(at);
    // The plane follows the current focus, so the helper has to be called again after each change
    // of view.
    return ray.At(*Engine::RaycastPlane(ray, {0, 1, 0}, controller.Focus()));
  };
  before = ground(corner);
  view.Wheel(120, corner);
  view.Frames(60);
  const Vector3 after = ground(corner);
  EXPECT_NEAR(after.x, before.x, 1e-2f);
  EXPECT_NEAR(after.z, before.z, 1e-2f);
}

// The limit is inclusive: 10 pixels of travel still select, 10.1 pixels pan instead and raise no
// event. The scene has no building, so the tap reports an empty selection.
TEST_F(GroundPilotControllerTest, TenPixelsIsStillATapAndMoreIsADrag) {
  const Vector3 focus = controller.Focus();
  view.Drag(0, Centre, Centre + Vector2(10, 0), 2);
  ASSERT_EQ(view.selections.size(), 1u);
  EXPECT_EQ(view.selections[0], std::nullopt);
  // A tap leaves the view where it was.
  EXPECT_FLOAT_EQ(controller.Focus().x, focus.x);

  view.Drag(0, Centre, Centre + Vector2(10.1f, 0), 2);
  EXPECT_EQ(view.selections.size(), 1u);
  EXPECT_NE(controller.Focus().x, focus.x);
}

TEST_F(GroundPilotControllerTest, TheGroundFollowsTheFingerAndPanningStopsAtTheLimits) {
  auto ground = [&](Vector2 at) {
    const Engine::Ray ray = controller.View()->ScreenPointToRay(at);
    return ray.At(*Engine::RaycastPlane(ray, {0, 1, 0}, controller.Focus()));
  };
  const Vector3 grabbed = ground(Centre);
  // Short enough to stay inside the pan limits; at a limit the ground would no longer keep up with
  // the finger.
  view.Drag(0, Centre, Centre + Vector2(40, -30));
  const Vector3 underFinger = ground(Centre + Vector2(40, -30));
  EXPECT_NEAR(underFinger.x, grabbed.x, 1e-2f);
  EXPECT_NEAR(underFinger.z, grabbed.z, 1e-2f);

  // The drags repeat until the focus is pushed past its limits, which is why the result can be
  // compared with the limit itself. Pulling the ground up and to the right moves the focus towards
  // the lower limits, and the reverse drags towards the upper ones.
  for (int i = 0; i < 8; ++i) view.Drag(0, {50, 100}, {350, 800});
  EXPECT_FLOAT_EQ(controller.Focus().x, -30);
  EXPECT_FLOAT_EQ(controller.Focus().z, -22);
  for (int i = 0; i < 8; ++i) view.Drag(0, {350, 800}, {50, 100});
  EXPECT_FLOAT_EQ(controller.Focus().x, 30);
  EXPECT_FLOAT_EQ(controller.Focus().z, 30);

  // A programmatic focus is not clamped.
  controller.FocusOn({100, 0, -100});
  EXPECT_FLOAT_EQ(controller.Focus().x, 100);
  EXPECT_FLOAT_EQ(controller.Focus().z, -100);
}

TEST_F(GroundPilotControllerTest, APinchZoomsByTheFingersSpread) {
  controller.SetZoom(4);
  view.Down(0, Centre - Vector2(50, 0));
  view.Down(1, Centre + Vector2(50, 0));
  // This frame lets the controller see both fingers 100 pixels apart before they move. The later
  // spread of 200 is measured against it: 4 × 100 / 200 = 2, which is also the lowest zoom
  // allowed.
  view.Frame();
  view.Move(0, Centre - Vector2(100, 0));
  view.Move(1, Centre + Vector2(100, 0));
  view.Frame();
  EXPECT_NEAR(controller.TargetCells(), 2, 1e-4f);  // twice the spread, half the cells
  view.Frames(60);
  EXPECT_NEAR(controller.CellsAcross(), 2, 1e-3f);
  // One finger left on the glass after the pinch does nothing until it is lifted.
  view.Up(1, Centre + Vector2(100, 0));
  view.Frame();
  const Vector3 focus = controller.Focus();
  // A jump of more than 200 pixels, far beyond the tap limit, so the finger would pan the view if
  // it still counted as a drag.
  view.Move(0, Centre + Vector2(100, 100));
  view.Frame();
  view.Up(0, Centre + Vector2(100, 100));
  view.Frame();
  EXPECT_FLOAT_EQ(controller.Focus().x, focus.x);
  EXPECT_TRUE(view.selections.empty());
}

TEST_F(GroundPilotControllerTest, ATapOnNothingClearsTheSelectionAndShowsTheHint) {
  Engine::LineRenderer* outline = nullptr;
  Engine::GameObject* object = &AddPlainBuilding(&outline);
  EXPECT_FALSE(outline->Enabled());

  // The point lies inside the 6 × 4 × 6 box around the origin.
  view.Tap(0, view.ScreenOf({0, 1, 0}));
  ASSERT_EQ(view.selections.size(), 1u);
  // The event carries the technical id, while the caption below shows the display name.
  EXPECT_EQ(view.selections[0], std::optional<std::string>("MetalMine"));
  ASSERT_NE(controller.SelectedId(), nullptr);
  EXPECT_EQ(*controller.SelectedId(), "MetalMine");
  EXPECT_TRUE(outline->Enabled());
  EXPECT_EQ(caption->GetText(), "Metal Madeni");

  // Far outside the building, so the pick finds nothing; the outline, the id and the caption all
  // have to be reset together.
  view.Tap(0, view.ScreenOf({20, 0, 20}));
  ASSERT_EQ(view.selections.size(), 2u);
  EXPECT_EQ(view.selections[1], std::nullopt);
  EXPECT_EQ(controller.SelectedId(), nullptr);
  EXPECT_FALSE(outline->Enabled());
  EXPECT_EQ(caption->GetText(), "Bir binaya dokun · Sürükle · İki parmakla yakınlaştır");

  // A hidden part lets the ray through: nothing visible is hit.
  object->Find("Body")->GetComponent<Engine::MeshRenderer>()->SetForceHidden(true);
  view.Tap(0, view.ScreenOf({0, 1, 0}));
  // The collider is still in place, so a hit on it alone must not select the building.
  EXPECT_EQ(view.selections.back(), std::nullopt);
}

// The caption speaks the HUD's language, Turkish while there is no HUD, and follows the HUD when
// it comes later or changes its language.
TEST_F(GroundPilotControllerTest, TheCaptionFollowsTheHudsLanguage) {
  auto& building = *AddPlainBuilding().GetComponent<GroundPilotBuilding>();
  const std::string hintTr = GroundPilotController::HintCaption;
  const std::string hintEn = GroundPilotController::HintCaptionEn;
  EXPECT_EQ(caption->GetText(), hintTr);
  // The HUD appears after the caption was first written and is never passed to SetOverlay; the
  // controller has to find it in the scene.
  auto* hud = Engine::GameObject::Create("HUD")->AddComponent<FakeOverlay>();
  struct Step {
    bool english;
    bool selected;
    std::string shown;
  };
  // Some steps change only the language and some only the selection. From the second to the third
  // the building stays selected and the caption goes from "Metal Mine" to "Metal Madeni" without a
  // tap.
  for (const Step& step : {Step{true, false, hintEn}, Step{true, true, "Metal Mine"}, Step{false, true, "Metal Madeni"},
                           Step{true, true, "Metal Mine"}, Step{true, false, hintEn}, Step{false, false, hintTr}}) {
    hud->english = step.english;
    // Taps only when the selection has to change, so that the other steps prove the caption
    // follows the language by itself.
    if (step.selected != (controller.SelectedId() != nullptr))
      view.Tap(0, view.ScreenOf(step.selected ? Vector3{0, 1, 0} : Vector3{20, 0, 20}));
    view.Frame();
    EXPECT_EQ(caption->GetText(), step.shown) << step.english << " " << step.selected;
  }

  // A name authored in Turkish alone is shown in English too.
  hud->english = true;
  building.SetEnglishName("");
  // The last step cleared the selection, so the building has to be tapped again.
  view.Tap(0, view.ScreenOf({0, 1, 0}));
  EXPECT_EQ(caption->GetText(), "Metal Madeni");
}

TEST_F(GroundPilotControllerTest, SelectingABuildingWithANativeModelPlaysItsTap) {
  Engine::GameObject* object = Engine::GameObject::Create("Native building");
  Engine::SceneTransform::Ensure(*object);
  // This building has no outline; selecting it must work without one.
  object->AddComponent<GroundPilotBuilding>()->Configure("MetalMine", "Metal Mine", 8, nullptr);
  object->AddComponent<Engine::BoxCollider>()->SetSize({6, 4, 6});
  Engine::GameObject* model = Engine::GameObject::Create("Model", object);
  auto mesh = std::make_shared<Engine::SimpleMesh>();
  mesh->AddQuad({-3, 0, -3}, {3, 0, -3}, {3, 3, 3}, {-3, 3, 3}, Engine::Color::White());
  model->AddComponent<Engine::MeshRenderer>()->SetMesh(mesh);
  // The last check reads the animation from this pivot.
  Engine::GameObject* hatch = Engine::GameObject::Create("WATER_ROOF_HATCH_PIVOT", model);
  auto* native = object->AddComponent<ColonyBuildingPresentation193>();
  native->SetBuiltQuery([](const std::string&) { return true; });
  native->Configure(model, {}, {});
  native->ConfigureMotion(ColonyBuildingMotion193::Create(model));
  native->ApplyPresentationState(true, 1);
  controller.FocusOn({0, 0, 0});
  view.Tap(0, view.ScreenOf({0, 1, 0}));
  ASSERT_EQ(view.selections.back(), std::optional<std::string>("MetalMine"));
  // The tap itself starts the motion; nothing in the test calls it directly.
  EXPECT_TRUE(native->IsAnimating());
  view.Frames(30);  // past the first fade
  EXPECT_NE(hatch->GetComponent<Engine::SceneTransform>()->LocalRotation(), Engine::Quaternion::Identity());
}

TEST_F(GroundPilotControllerTest, AnOpenOverlayOrAMiniGameKeepsEveryGestureOffTheView) {
  auto* hud = Engine::GameObject::Create("HUD")->AddComponent<FakeOverlay>();
  // Each flag is cleared inside the loop before the next one is set, so either condition has to
  // block input without the other.
  for (bool* flag : {&hud->overlay, &hud->miniGame}) {
    *flag = true;
    const Vector3 focus = controller.Focus();
    const float cells = controller.CellsAcross();
    view.Drag(0, Centre, Centre + Vector2(80, 80));
    view.Tap(0, Centre);
    view.Wheel(480, Centre);
    // Long enough for a smooth zoom to show, had the wheel step been accepted.
    view.Frames(30);
    EXPECT_FLOAT_EQ(controller.Focus().x, focus.x);
    EXPECT_FLOAT_EQ(controller.CellsAcross(), cells);
    EXPECT_TRUE(view.selections.empty());

    // A finger held down when the overlay closes does nothing until it is lifted.
    view.Down(0, Centre);
    // The controller has to see the finger go down while input is still blocked; that makes it
    // ignore the finger after the flag is cleared.
    view.Frame();
    *flag = false;
    view.Move(0, Centre + Vector2(60, 0));
    view.Frame();
    view.Up(0, Centre + Vector2(60, 0));
    view.Frame();
    EXPECT_FLOAT_EQ(controller.Focus().x, focus.x);
    EXPECT_TRUE(view.selections.empty());
  }
  // Once the finger has been lifted, the next tap counts as usual.
  view.Tap(0, Centre);
  EXPECT_EQ(view.selections.size(), 1u);
}

TEST_F(GroundPilotControllerTest, ASecondFingerOnTheHudStopsEveryGestureUntilBothAreLifted) {
  // The HUD: a raycast target across the top of the screen.
  Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
  Engine::GameObject* canvasObject = Engine::GameObject::Create("HUD canvas");
  canvasObject->AddComponent<Engine::UI::Canvas>();
  Engine::GameObject* bar = Engine::GameObject::Create("Top bar", canvasObject);
  auto* rect = bar->AddComponent<Engine::UI::RectTransform>();
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 1});
  // Anchored to the top edge and 100 high, the bar covers y from 744 to 844. Both positions of the
  // second finger, 800 and 780, lie on it.
  rect->SetSizeDelta({0, 100});
  bar->AddComponent<Engine::UI::Image>();
  view.Frame();
  const Vector2 onHud{195, 800};

  const Vector3 focus = controller.Focus();
  // The first finger starts on open ground and could pan by itself; it is the second one, on the
  // bar, that cancels the gesture.
  view.Down(0, Centre);
  view.Frame();
  view.Down(1, onHud);
  view.Frame();
  view.Move(0, Centre + Vector2(80, 0));
  view.Move(1, onHud + Vector2(0, -20));
  view.Frame();
  view.Up(1, onHud);
  view.Frame();
  // The first finger is still down after the second has left, and its movement must stay without
  // effect.
  view.Move(0, Centre + Vector2(120, 40));
  view.Frame();
  view.Up(0, Centre + Vector2(120, 40));
  view.Frame();
  EXPECT_FLOAT_EQ(controller.Focus().x, focus.x);
  EXPECT_FLOAT_EQ(controller.CellsAcross(), 4);
  EXPECT_TRUE(view.selections.empty());

  // A tap on the HUD never reaches the view either; one on the ground does.
  view.Tap(0, onHud);
  EXPECT_TRUE(view.selections.empty());
  view.Tap(0, Centre);
  EXPECT_EQ(view.selections.size(), 1u);
}

}  // namespace
}  // namespace QuarnHalvane::ColonyScene
