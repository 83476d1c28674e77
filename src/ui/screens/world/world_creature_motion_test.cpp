#include "ui/screens/world/world_creature_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene3d/scene_transform.h"
#include "testing/frame_driver.h"
#include "ui/screens/world/world_atlas_scene.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::SceneTransform;
using Engine::Vector2;
using Engine::Vector3;
using Pose = WorldCreatureMotion::Pose;

constexpr float Pi = std::numbers::pi_v<float>;

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

Vector2 Corner(int k, float radius) {
  const float angle = static_cast<float>(k) * 120 * Pi / 180;
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector2 Unit(Vector2 v) { return v / std::sqrt(v.x * v.x + v.y * v.y); }

TEST(WorldCreatureMotionTest, LegsOfOneDiagonalSwingTogether) {
  const struct {
    const char* name;
    float phase;
  } legs[] = {{"Leg_L1", Pi},    {"Leg_R1", 0},   {"Leg_L2", 0}, {"Leg_R2", Pi},
              {"Leg_R1.001", 0}, {"Leg_L3.1", 0}, {"Leg_R", Pi}, {"Leg_", 0}};
  for (const auto& leg : legs) EXPECT_FLOAT_EQ(WorldCreatureMotion::GaitPhase(leg.name), leg.phase) << leg.name;
}

TEST(WorldCreatureMotionTest, EachSideIsWalkedInEightSecondsThenStoodThenTurnedInto) {
  const float r = 5;
  const Vector2 d0 = Unit(Corner(1, r) - Corner(0, r));
  const Vector2 d1 = Unit(Corner(2, r) - Corner(1, r));
  struct Case {
    double seconds;
    Vector2 offset;
    Vector2 direction;
    float weight;
  };
  const Vector2 halfway = Unit(d0 + d1);  // the turn's middle heading
  const Case cases[] = {
      {0, Corner(0, r), d0, 0},
      {4, (Corner(0, r) + Corner(1, r)) / 2, d0, 1},
      {8, Corner(1, r), d0, 0},
      {9.5, Corner(1, r), d0, 0},
      {10, Corner(1, r), d0, 0},
      {11, Corner(1, r), halfway, 0},
      {12, Corner(1, r), d1, 0},
      {16, (Corner(1, r) + Corner(2, r)) / 2, d1, 1},
      {28, (Corner(2, r) + Corner(0, r)) / 2, Unit(Corner(0, r) - Corner(2, r)), 1},
      // The clock wraps every 36 s, also before zero and after days of play.
      {36 + 4, (Corner(0, r) + Corner(1, r)) / 2, d0, 1},
      {-32, (Corner(0, r) + Corner(1, r)) / 2, d0, 1},
      {36.0 * 24000 + 4, (Corner(0, r) + Corner(1, r)) / 2, d0, 1},
  };
  for (const Case& c : cases) {
    const Pose pose = WorldCreatureMotion::Sample(c.seconds, r);
    const std::string at = "at " + std::to_string(c.seconds) + " s";
    ExpectNear(pose.Offset, c.offset, 1e-4f, at);
    ExpectNear(pose.Direction, c.direction, 1e-4f, at);
    EXPECT_NEAR(pose.Weight, c.weight, 1e-5f) << at;
  }
  // The walk eases in: slow, full speed capped at 1 from 6u(1 − u) = 1, slow again.
  EXPECT_NEAR(WorldCreatureMotion::Sample(1, r).Weight, 6 * 0.125f * 0.875f, 1e-5f);
  // Four gait cycles a side.
  EXPECT_NEAR(WorldCreatureMotion::Sample(8, r).Stride, 8 * Pi, 1e-4f);
  EXPECT_NEAR(WorldCreatureMotion::Sample(12, r).Stride, 8 * Pi, 1e-4f);
  // The turn eases smoothly between the sides: every step of it small.
  Vector2 last = WorldCreatureMotion::Sample(10, r).Direction;
  for (double t = 10.05; t <= 12.0; t += 0.05) {
    const Vector2 now = WorldCreatureMotion::Sample(t, r).Direction;
    EXPECT_LT(std::acos(std::clamp(now.x * last.x + now.y * last.y, -1.0f, 1.0f)), 0.12f) << t;
    last = now;
  }
}

// A creature model: a root with two legs of each side, a body, a head ahead of it and a tail.
class CreatureTest : public ::testing::Test {
 protected:
  GameObject* Part(const char* name, GameObject* parent, Vector3 at) {
    GameObject* object = GameObject::Create(name, parent);
    SceneTransform::Ensure(*object).SetLocalPosition(at);
    return object;
  }
  WorldCreatureMotion* Creature(bool rigged, Vector3 headAt = {0, 0.4f, 0.6f}) {
    GameObject* model = Part("Grazer", nullptr, {});
    if (rigged) {
      GameObject* pivot = Part("BodyPivot", model, {0, 0.5f, 0});
      Part("HeadPivot", pivot, headAt - Vector3{0, 0.5f, 0});
      Part("TailPivot.001", pivot, {0, 0, -0.6f});
      for (const char* leg : {"Leg_L1", "Leg_R1", "Leg_L2.001", "Leg_R2"}) Part(leg, model, {0, 0.3f, 0});
    }
    return model->AddComponent<WorldCreatureMotion>();
  }
  static Vector2 Facing(const WorldCreatureMotion& creature) {
    const Vector3 f = SceneTransform::RotationOf(&creature.GetGameObject()).Forward();
    return {f.x, -f.z};
  }

  Testing::FrameDriver driver;
};

TEST_F(CreatureTest, ABoundCreatureStartsAtTheFirstCornerFacingTheSecondAndFollowsTheGround) {
  WorldCreatureMotion* creature = Creature(true);
  EXPECT_TRUE(creature->HasArticulatedBody());
  const Vector3 spawn = WorldStageSpace::World({400, 300}, 0);
  creature->Bind(spawn, 4, 0);
  creature->Animate(0);
  ExpectNear(creature->DisplayPosition(), {404, 300}, 1e-3f, "corner V(0)");
  EXPECT_FLOAT_EQ(creature->WalkingWeight(), 0);
  ExpectNear(Facing(*creature), Unit(Corner(1, 4) - Corner(0, 4)), 1e-4f, "towards V(1)");
  const Vector3 at = SceneTransform::TransformPoint(&creature->GetGameObject(), {});
  EXPECT_NEAR(at.y, spawn.y + WorldStageSpace::GroundHeight(404, 300) - WorldStageSpace::GroundHeight(400, 300), 1e-3f);
  creature->Animate(4);
  EXPECT_FLOAT_EQ(creature->WalkingWeight(), 1);
  ExpectNear(creature->DisplayPosition(), Vector2{400, 300} + (Corner(0, 4) + Corner(1, 4)) / 2, 1e-3f, "midway");
}

TEST_F(CreatureTest, TheTurnIsAYawThatNeverTurnsTheModelOver) {
  // Facing +z on the stage, the map's north; the first side heads south-west, the second north.
  WorldCreatureMotion* creature = Creature(true);
  creature->Bind(WorldStageSpace::World({500, 500}, 0), 3, 0);
  for (double t : {0.0, 4.0, 11.0, 12.0, 20.0, 33.0}) {
    creature->Animate(t);
    const Quaternion turn = SceneTransform::RotationOf(&creature->GetGameObject());
    EXPECT_NEAR(turn.Up().y, 1, 1e-5f) << t;
    ExpectNear(Facing(*creature), WorldCreatureMotion::Sample(t, 3).Direction, 1e-4f, std::to_string(t));
  }
  // A model facing straight against its heading turns half round about the vertical.
  WorldCreatureMotion* backwards = Creature(true, {-0.6f, 0.4f, 0});  // facing −x
  backwards->Bind(WorldStageSpace::World({500, 500}, 0), 3, 0);
  // The side from V(2) to V(0) heads along +x of the map (36 s − 8 s: standing at V(0)).
  backwards->Animate(33);
  EXPECT_NEAR(SceneTransform::RotationOf(&backwards->GetGameObject()).Up().y, 1, 1e-5f);
  const Vector3 head = SceneTransform::TransformPoint(&backwards->GetGameObject(), {-1, 0, 0});
  const Vector3 root = SceneTransform::TransformPoint(&backwards->GetGameObject(), {});
  ExpectNear(Unit({head.x - root.x, -(head.z - root.z)}), WorldCreatureMotion::Sample(33, 3).Direction, 1e-4f,
             "the head leads");
}

TEST_F(CreatureTest, TheRigSwingsAndRestsAndTheEdgeHoldsTheCreatureInside) {
  WorldCreatureMotion* creature = Creature(true);
  // Next to the east edge: the walk would leave the world.
  creature->Bind(WorldStageSpace::World({998, 1}, 0), 6, 0);
  creature->Animate(0);
  EXPECT_FLOAT_EQ(creature->DisplayPosition().x, 1000);
  creature->Animate(4);
  EXPECT_GE(creature->DisplayPosition().y, 0);
  creature->Animate(20);  // at V(2), 5.2 cells north of the spawn
  EXPECT_FLOAT_EQ(creature->DisplayPosition().y, 0) << "held at the north edge";

  GameObject& model = creature->GetGameObject();
  SceneTransform* leg = model.FindChild("Leg_L1")->GetComponent<SceneTransform>();
  SceneTransform* body = model.FindChild("BodyPivot")->GetComponent<SceneTransform>();
  creature->Animate(2);  // walking, mid-stride
  EXPECT_NE(leg->LocalRotation(), Quaternion::Identity());
  EXPECT_NE(body->LocalScale().x, 1.0f);
  creature->ResetPose();
  EXPECT_EQ(leg->LocalRotation(), Quaternion::Identity());
  EXPECT_EQ(body->LocalScale().x, 1.0f);
  EXPECT_EQ(body->LocalPosition().z, 0.0f);

  // Unbound, the rig moves on a radius of 1 but the model stays put.
  WorldCreatureMotion* loose = Creature(true);
  loose->Animate(4);
  EXPECT_FLOAT_EQ(loose->WalkingWeight(), 1);
  EXPECT_EQ(SceneTransform::TransformPoint(&loose->GetGameObject(), {}), (Vector3{0, 0, 0}));
}

TEST_F(CreatureTest, AModelWithoutPartsMovesAndTurnsWhole) {
  WorldCreatureMotion* bare = Creature(false);
  EXPECT_FALSE(bare->HasArticulatedBody());
  bare->Bind(WorldStageSpace::World({200, 700}, 0), 2, 3);
  // The phase moves it along: one second of the clock and three of phase are the walk's middle.
  bare->Animate(1 + bare->Phase);
  ExpectNear(bare->DisplayPosition(), Vector2{200, 700} + (Corner(0, 2) + Corner(1, 2)) / 2, 1e-3f, "midway");
  // Without a head and body it faces +z, so its turn is the heading's from there.
  ExpectNear(Facing(*bare), Unit(Corner(1, 2) - Corner(0, 2)), 1e-4f, "turned whole");
  EXPECT_FLOAT_EQ(bare->WalkingWeight(), 1);
}

}  // namespace
}  // namespace QuarnHalvane::UI
