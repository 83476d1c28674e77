#include "colony_scene/colony_building_presentation_193.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "colony_scene/colony_building_motion_193.h"
#include "colony_scene/ground_pilot_building.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/scene3d/box_collider.h"
#include "engine/scene3d/camera.h"
#include "engine/scene3d/scene_renderer.h"
#include "engine/scene3d/scene_transform.h"
#include "engine/ui/canvas.h"
#include "testing/frame_driver.h"

namespace QuarnHalvane::ColonyScene {
namespace {

using Engine::GameObject;
using Engine::SceneTransform;
using Engine::Vector3;

// One slanted quad is enough: its lower edge lies at min.z and its upper edge at max.z, so its
// bounds span the whole box from min to max.
std::shared_ptr<Engine::SimpleMesh> Box(Vector3 min, Vector3 max) {
  auto mesh = std::make_shared<Engine::SimpleMesh>();
  mesh->AddQuad(min, {max.x, min.y, min.z}, {max.x, max.y, max.z}, {min.x, max.y, max.z}, Engine::Color::White());
  return mesh;
}

// A scene building with two older parts (one hidden, one collider off as authored), and a box
// model 2 wide and 2 high with a cutter head pivot and a line that is not part of the model's
// look; a camera looking along +z at it.
class NativePresentationTest : public ::testing::Test {
 protected:
  NativePresentationTest() {
    Engine::Log::SetEchoToStderr(false);
    // The aspect 390 / 844 is about 0.462; times the camera's half height of 5 it gives the half
    // width of 2.31 that the view cases count on.
    Engine::UI::Canvas::SetScreenSize({390, 844});
    GameObject* eye = GameObject::Create("Camera");
    SceneTransform::Ensure(*eye).SetLocalPosition({0, 1, -10});
    camera = eye->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(5);  // 2.31 to either side

    object = GameObject::Create("MetalMine");
    SceneTransform::Ensure(*object);
    object->AddComponent<GroundPilotBuilding>()->Configure("MetalMine", "Metal Mine", 8, nullptr);
    // One part of each pair starts switched off, so a give-back that simply showed and enabled
    // everything would fail.
    for (bool hidden : {false, true}) {
      auto* renderer = GameObject::Create("Old mesh", object)->AddComponent<Engine::MeshRenderer>();
      renderer->SetForceHidden(hidden);
      legacy.push_back(renderer);
    }
    for (bool enabled : {true, false}) {
      auto* collider = GameObject::Create("Old collider", object)->AddComponent<Engine::BoxCollider>();
      collider->SetEnabled(enabled);
      colliders.push_back(collider);
    }
    model = GameObject::Create("Model", object);
    body = model->AddComponent<Engine::MeshRenderer>();
    body->SetMesh(Box({-1, 0, -1}, {1, 2, 1}));
    GameObject* head = GameObject::Create("Front cutter head pivot", model);
    // The head reaches from 1.5 to 1.8, inside the body's height of 2, so the box of the whole
    // model stays the body's.
    SceneTransform::Ensure(*head).SetLocalPosition({0, 1.5f, 0});
    head->AddComponent<Engine::MeshRenderer>()->SetMesh(Box({-0.2f, 0, -0.2f}, {0.2f, 0.3f, 0.2f}));
    line = GameObject::Create("Trim", model)->AddComponent<Engine::LineRenderer>();
    pivot = head->GetComponent<SceneTransform>();

    presentation = object->AddComponent<ColonyBuildingPresentation193>();
    // The id is compared as well, so the component is told true only when it asks with the id the
    // building was configured with.
    presentation->SetBuiltQuery([this](const std::string& id) { return id == "MetalMine" && built; });
    presentation->Configure(model, {legacy[0], legacy[1], body}, {colliders[0], colliders[1]});
    presentation->ConfigureMotion(ColonyBuildingMotion193::Create(model));
  }

  void Frame(double seconds = 0.1) { driver.Step(seconds); }

  // Declared first, so it is constructed before the fixture's constructor body creates any object,
  // and destroyed after the other members.
  Testing::FrameDriver driver;
  Engine::Camera* camera = nullptr;
  GameObject* object = nullptr;
  GameObject* model = nullptr;
  Engine::MeshRenderer* body = nullptr;
  Engine::LineRenderer* line = nullptr;
  SceneTransform* pivot = nullptr;
  std::vector<Engine::MeshRenderer*> legacy;
  std::vector<Engine::BoxCollider*> colliders;
  ColonyBuildingPresentation193* presentation = nullptr;
  // True from the start, so the model already stands in when a test begins.
  bool built = true;
};

TEST_F(NativePresentationTest, TheLightFallsOnThreeLevelsAndIsWrittenOnlyWhenItChanges) {
  EXPECT_EQ(body->LightLevel(), 0) << "dark until the energy says otherwise";
  ASSERT_EQ(presentation->NativeRenderers().size(), 2u) << "the line is not lit";
  struct Case {
    float given;
    float applied;
  };
  // Levels snap to 0, 0.5 or 1: 0.3 goes up to 0.5, 1.7 down to 1, NaN and negatives to 0. No two
  // neighbouring cases expect the same level, so each one has to write to the body.
  for (const Case& c : {Case{0.3f, 0.5f}, Case{1.7f, 1}, Case{NAN, 0}, Case{0.5f, 0.5f}, Case{-3, 0}, Case{1, 1}}) {
    presentation->ApplyPresentationState(true, c.given);
    EXPECT_EQ(presentation->LightLevel(), c.applied) << c.given;
    EXPECT_EQ(body->LightLevel(), c.applied) << c.given;
  }
  // Something else shading the body stays as it is until the level itself changes.
  body->SetLightLevel(0.25f);
  // 1.4 snaps to 1, the level the last case left, so nothing is written and the 0.25 survives; 0.6
  // then snaps to 0.5, which is a change and overwrites it.
  presentation->ApplyPresentationState(true, 1.4f);
  EXPECT_EQ(body->LightLevel(), 0.25f);
  presentation->ApplyPresentationState(true, 0.6f);
  EXPECT_EQ(body->LightLevel(), 0.5f);
  EXPECT_EQ(line->LightLevel(), 1);
}

TEST_F(NativePresentationTest, TheModelStandsInForTheOldPartsOnlyWhileItsTypeIsBuilt) {
  ASSERT_TRUE(presentation->IsNativeVisible());
  EXPECT_TRUE(legacy[0]->ForceHidden());
  EXPECT_FALSE(colliders[0]->Enabled());
  EXPECT_FALSE(body->ForceHidden()) << "a part of the model is never one it replaces";
  // The type is gone: every old part as it was authored, the model dark and hidden.
  built = false;
  // Asks the query at once, without stepping a frame.
  presentation->RefreshState();
  EXPECT_FALSE(presentation->IsNativeVisible());
  EXPECT_FALSE(model->ActiveSelf());
  EXPECT_FALSE(legacy[0]->ForceHidden());
  EXPECT_TRUE(legacy[1]->ForceHidden());
  EXPECT_TRUE(colliders[0]->Enabled());
  EXPECT_FALSE(colliders[1]->Enabled());
  EXPECT_EQ(presentation->LightLevel(), 0);
  // Built again, then the component switched off: the same give-back, and a destroyed part is
  // passed over.
  built = true;
  presentation->ApplyPresentationState(true, 1);
  ASSERT_TRUE(model->ActiveSelf());
  GameObject::Destroy(&legacy[1]->GetGameObject());
  // The destruction is carried out by the step, so one of the configured old renderers is gone
  // when the component gives its parts back.
  Frame();
  presentation->SetEnabled(false);
  EXPECT_FALSE(model->ActiveSelf());
  EXPECT_FALSE(legacy[0]->ForceHidden());
  EXPECT_TRUE(colliders[0]->Enabled());
}

TEST_F(NativePresentationTest, ATapSwingsALitModelAndADarkOneStaysStill) {
  presentation->ApplyPresentationState(true, 0);
  EXPECT_FALSE(presentation->TryPlayTapAnimation(camera));
  presentation->ApplyPresentationState(true, 0.5f);
  ASSERT_TRUE(presentation->TryPlayTapAnimation(camera));
  // The refusal comes from the tap already running, since the light and the camera are the same as
  // for the accepted call.
  EXPECT_FALSE(presentation->TryPlayTapAnimation(camera)) << "neither restarted nor extended";
  const Engine::Quaternion rest = pivot->LocalRotation();
  Frame(1.2);
  EXPECT_TRUE(presentation->IsAnimating());
  EXPECT_NE(pivot->LocalRotation(), rest);
  // The light goes out mid-swing: the part snaps back to rest.
  presentation->ApplyPresentationState(true, 0);
  EXPECT_FALSE(presentation->IsAnimating());
  // Compared exactly: the part has to be put back to its rest rotation, not merely turned close to
  // it.
  EXPECT_EQ(pivot->LocalRotation(), rest);
  // Lit again, the tap runs its five seconds and ends at rest.
  presentation->ApplyPresentationState(true, 1);
  // A tap without a camera is accepted; the view check is then passed over.
  ASSERT_TRUE(presentation->TryPlayTapAnimation(nullptr));
  // Six steps of one second pass the five-second end with one to spare.
  for (int i = 0; i < 6; ++i) Frame(1);
  EXPECT_FALSE(presentation->IsAnimating());
  EXPECT_EQ(pivot->LocalRotation(), rest);
}

TEST_F(NativePresentationTest, ATapNeedsTheModelInTheCameraView) {
  struct Case {
    const char* name;
    float x;
    bool inView;
  };
  presentation->ApplyPresentationState(true, 1);
  // The view reaches 2.31 to either side; the model is 2 wide.
  for (const Case& c : {Case{"in", 0, true}, Case{"partly in", 3, true}, Case{"out", 4, false}}) {
    SCOPED_TRACE(c.name);
    // A tap left running by the case before would make the next one refuse, whatever the view
    // says.
    presentation->StopTapAnimation();
    object->GetComponent<SceneTransform>()->SetLocalPosition({c.x, 0, 0});
    EXPECT_EQ(presentation->IsInView(camera), c.inView);
    EXPECT_EQ(presentation->TryPlayTapAnimation(camera), c.inView);
  }
  // The building still stands out of view at x 4 here, so the true comes from the missing camera
  // alone.
  EXPECT_TRUE(presentation->IsInView(nullptr));
  // Back in the middle, so that only the disabled camera can make the next answer false.
  object->GetComponent<SceneTransform>()->SetLocalPosition({});
  camera->SetEnabled(false);
  EXPECT_FALSE(presentation->IsInView(camera));
  // A camera that goes while the tap runs ends it.
  camera->SetEnabled(true);
  presentation->StopTapAnimation();
  ASSERT_TRUE(presentation->TryPlayTapAnimation(camera));
  GameObject::Destroy(&camera->GetGameObject());
  // Two steps, so that the camera's destruction and the running tap's notice of it may fall in
  // different frames.
  Frame();
  Frame();
  EXPECT_FALSE(presentation->IsAnimating());
}

TEST_F(NativePresentationTest, TheBoxIsRebuiltOnlyAfterTheBuildingMoves) {
  const int before = presentation->BoundsRebuilds();
  const Engine::Bounds box = presentation->NativeBounds();
  EXPECT_NEAR(box.Max().y, 2, 1e-5f);
  EXPECT_NEAR(box.Min().x, -1, 1e-5f);
  presentation->NativeBounds();
  presentation->LabelPosition();
  // The set-up may or may not have built the box already: from 0 the three reads cost one rebuild,
  // otherwise none.
  EXPECT_EQ(presentation->BoundsRebuilds(), before + (before == 0 ? 1 : 0));
  const int settled = presentation->BoundsRebuilds();
  object->GetComponent<SceneTransform>()->SetLocalPosition({5, 0, 2});
  // Move and scale both come before the next read, so the two changes together cost a single
  // rebuild.
  object->GetComponent<SceneTransform>()->SetLocalScale({2, 2, 2});
  const Vector3 label = presentation->LabelPosition();
  const Vector3 foot = presentation->FootPosition();
  EXPECT_EQ(presentation->BoundsRebuilds(), settled + 1);
  // The box is now 4 wide and 4 high about (5, 2, 2).
  EXPECT_NEAR(label.x, 5, 1e-5f);
  EXPECT_NEAR(label.y, 4, 1e-5f);
  EXPECT_NEAR(label.z, 2, 1e-5f);
  // 0.65 of the half width 2 is 1.3, so the foot lies at x 3.7 and z 0.7, inside the box toward
  // its low corner.
  EXPECT_NEAR(foot.x, 5 - 0.65f * 2, 1e-5f);
  EXPECT_NEAR(foot.y, 0.15f, 1e-5f);
  EXPECT_NEAR(foot.z, 2 - 0.65f * 2, 1e-5f);
}

// Going to the background, or losing the focus, ends a running tap at rest; coming back does
// not start one.
TEST_F(NativePresentationTest, PausingOrLosingTheFocusEndsTheTapAtRest) {
  presentation->ApplyPresentationState(true, 1);
  const Engine::Quaternion rest = pivot->LocalRotation();
  struct Case {
    const char* name;
    void (Engine::Runtime::*send)(bool);
    // The argument that means leaving: true for a pause but false for the focus, so its negation
    // is the coming back.
    bool away;
  };
  const Case cases[] = {
      {"paused", &Engine::Runtime::BroadcastApplicationPause, true},
      {"focus lost", &Engine::Runtime::BroadcastApplicationFocus, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(presentation->TryPlayTapAnimation(camera));
    Frame(1.2);
    ASSERT_NE(pivot->LocalRotation(), rest);
    (driver.GetRuntime().*c.send)(!c.away);
    EXPECT_TRUE(presentation->IsAnimating()) << "coming back leaves it running";
    (driver.GetRuntime().*c.send)(c.away);
    EXPECT_FALSE(presentation->IsAnimating());
    EXPECT_EQ(pivot->LocalRotation(), rest);
    // One more step, because a routine that was still alive would turn the pivot away from rest
    // again.
    Frame();
    EXPECT_EQ(pivot->LocalRotation(), rest) << "the routine ended with it";
    (driver.GetRuntime().*c.send)(!c.away);
    EXPECT_FALSE(presentation->IsAnimating());
  }
}

}  // namespace
}  // namespace QuarnHalvane::ColonyScene
