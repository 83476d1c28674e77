/*
 * Checks the tap animation's maths and life cycle, then the rules that turn pivot names into
 * movements and the walk that builds bindings from a model. The tests pass clock times straight to
 * TryStart and Advance, so the results do not depend on real time. Expected poses are worked out
 * from the five-second length and the 0.18 fade. The last test joins both halves by playing
 * bindings built from a small hierarchy.
 */
#include "colony_scene/building_tap_sequence_193.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "colony_scene/colony_building_motion_193.h"
#include "engine/core/game_object.h"
#include "testing/frame_driver.h"

namespace QuarnHalvane::ColonyScene {
namespace {

using Engine::GameObject;
using Engine::SceneTransform;
using Engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The angle of a rotation, in degrees.
float Degrees(Engine::Quaternion q) { return 2 * std::acos(std::fmin(1.0f, std::fabs(q.w))) * 57.29578f; }

// Supplies ready-made parts and a frame driver. The quarter turn at rest makes the local and
// parent axes differ, so a slide along local +x shows up as a drop in z.
class TapSequenceTest : public ::testing::Test {
 protected:
  // A pivot resting at (1, 2, 3), turned 90° about y, that swings 10° and slides 0.5.
  MotionBinding Part(const char* name, float cycles = 1) {
    GameObject* object = GameObject::Create(name);
    SceneTransform& pivot = SceneTransform::Ensure(*object);
    pivot.SetLocalPosition({1, 2, 3});
    pivot.SetLocalRotation(Engine::Quaternion::Euler(0, 90, 0));
    MotionBinding binding;
    binding.pivot = &pivot;
    binding.localAxis = {2, 0, 0};  // normalised when posed
    binding.rotationDegrees = 10;
    binding.translationDistance = 0.5f;
    binding.cycles = cycles;
    return binding;
  }
  Testing::FrameDriver driver;
};

TEST_F(TapSequenceTest, HalfwayThePartIsBackAtItsAngleAndFullySlidOut) {
  BuildingTapSequence193 sequence({Part("Door")});
  SceneTransform& pivot = *sequence.Bindings()[0].pivot;
  ASSERT_TRUE(sequence.TryStart(100));
  EXPECT_FALSE(sequence.TryStart(101)) << "a running tap is not restarted";
  ASSERT_TRUE(sequence.Advance(102.5));
  // sin π = 0 at full weight; travel 1 along the rest rotation's view of +x, which is -z.
  EXPECT_NEAR(Degrees(pivot.LocalRotation()), 90, 1e-3f);
  ExpectNear(pivot.LocalPosition(), {1, 2, 3 - 0.5f});
  // A quarter in: the envelope is full (0.25 > 0.18) and the swing at its peak.
  ASSERT_TRUE(sequence.Advance(101.25));
  // Taking off the rest rotation leaves the swing alone, which is the full 10° as sin(π/2) = 1.
  const Engine::Quaternion swing = Engine::Quaternion::Euler(0, 90, 0).Inverse() * pivot.LocalRotation();
  EXPECT_NEAR(Degrees(swing), 10, 1e-3f);
  // Travel is 0.5 − 0.5 cos(π/2) = 0.5, so half of the 0.5 slide is out.
  ExpectNear(pivot.LocalPosition(), {1, 2, 3 - 0.25f});
}

TEST_F(TapSequenceTest, TheEnvelopeFadesInOverTheFirstEighteenHundredthsOfTheTap) {
  BuildingTapSequence193 sequence({Part("Hatch")});
  SceneTransform& pivot = *sequence.Bindings()[0].pivot;
  ASSERT_TRUE(sequence.TryStart(0));
  // At 0.45 s, p = 0.09: w = smoothstep(0.5) = 0.5, so the slide is 0.5 × (0.5 − 0.5 cos 0.18π).
  ASSERT_TRUE(sequence.Advance(0.45));
  const double travel = 0.5 * (0.5 - 0.5 * std::cos(0.09 * 2 * std::numbers::pi));
  // The slide runs towards -z, so the distance covered is 3 minus the present z. The 0.5 here is
  // the part's translationDistance; the one inside travel is the envelope's weight.
  EXPECT_NEAR(3 - pivot.LocalPosition().z, 0.5 * travel, 1e-5);
}

TEST_F(TapSequenceTest, FewerThanAQuarterCycleRunsAsAQuarter) {
  BuildingTapSequence193 slow({Part("Slow", 0.1f)});
  BuildingTapSequence193 quarter({Part("Quarter", 0.25f)});
  ASSERT_TRUE(slow.TryStart(0));
  ASSERT_TRUE(quarter.TryStart(0));
  // Exact equality holds because 0.1 is raised to 0.25 before the phase is computed, so both run
  // the same arithmetic. The first time, 0.7 s, falls inside the fade-in (p = 0.14).
  for (double t : {0.7, 2.5, 4.1}) {
    ASSERT_TRUE(slow.Advance(t));
    ASSERT_TRUE(quarter.Advance(t));
    EXPECT_EQ(slow.Bindings()[0].pivot->LocalRotation(), quarter.Bindings()[0].pivot->LocalRotation()) << t;
    EXPECT_EQ(slow.Bindings()[0].pivot->LocalPosition(), quarter.Bindings()[0].pivot->LocalPosition()) << t;
  }
}

TEST_F(TapSequenceTest, TheTapEndsAtRestAfterFiveSecondsOrWhenTheClockRunsBack) {
  struct Case {
    const char* name;
    double at;
  };
  // With a start at 10, a time of 15 gives an elapsed time of exactly 5, which already counts as
  // over; 9.9 gives a negative one, and NaN fails the range test.
  for (const Case& c :
       {Case{"at five seconds", 15}, Case{"later", 40}, Case{"before the start", 9.9}, Case{"not a number", NAN}}) {
    SCOPED_TRACE(c.name);
    BuildingTapSequence193 sequence({Part("Arm")});
    SceneTransform& pivot = *sequence.Bindings()[0].pivot;
    ASSERT_TRUE(sequence.TryStart(10));
    // Moves the part away from rest first, so that the pose checks below prove a restore.
    ASSERT_TRUE(sequence.Advance(12));
    EXPECT_FALSE(sequence.Advance(c.at));
    EXPECT_FALSE(sequence.IsActive());
    ExpectNear(pivot.LocalPosition(), {1, 2, 3});
    EXPECT_NEAR(Degrees(pivot.LocalRotation()), 90, 1e-3f);
  }
}

TEST_F(TapSequenceTest, NothingToMoveNeverStartsAndADestroyedPartIsSkipped) {
  EXPECT_FALSE(BuildingTapSequence193(std::vector<MotionBinding>{}).TryStart(0));
  // A binding whose handle was never set counts as nothing to move.
  BuildingTapSequence193 unpivoted({MotionBinding{}});
  EXPECT_FALSE(unpivoted.TryStart(0));
  BuildingTapSequence193 good({Part("Kept")});
  EXPECT_FALSE(good.TryStart(INFINITY));
  MotionBinding gone = Part("Gone");
  // The sequence copies the binding, handle included, while the pivot still exists. After the
  // destroy and a frame step, one live part is enough to start.
  BuildingTapSequence193 sequence({gone, Part("Stays")});
  GameObject::Destroy(&gone.pivot->GetGameObject());
  driver.Step();
  ASSERT_TRUE(sequence.TryStart(0));
  EXPECT_TRUE(sequence.Advance(1));
  sequence.Stop();
}

using MotionRulesTest = TapSequenceTest;

TEST_F(MotionRulesTest, PivotNamesPickTheirRuleTheFirstMatchDeciding) {
  struct Case {
    const char* name;
    bool bound;
    Vector3 axis;
    float degrees, distance, cycles;
  };
  // Near misses matter as much as matches: "_left" is not "_Left", so that door gets the positive
  // distance, and "MAST_YAW" fits neither the case-sensitive "_Yaw" nor the FOUNDRY_ prefix. For
  // unbound names the axis and numbers go unchecked.
  const Case cases[] = {
      {"Drill arm elevation pivot", false, {}, 0, 0, 0},
      {"Extractor head elevation pivot", false, {}, 0, 0, 0},
      {"Turret elevation pivot", true, {1, 0, 0}, 3, 0, 1},
      {"BF193_Hangar_Door_Left", true, {1, 0, 0}, 0, -0.09f, 1},
      {"BF193_Hangar_Door_Right", true, {1, 0, 0}, 0, 0.09f, 1},
      {"BF193_Hangar_Door_left", true, {1, 0, 0}, 0, 0.09f, 1},
      {"BF193_ResearchCenter_Instrument", true, {0, 1, 0}, 10, 0, 1},
      {"EAST SHUTTER CONTROL 2", true, {0, 1, 0}, 0, 0.1f, 1},
      {"Extraction plunger vertical pivot", true, {0, 1, 0}, 0, -0.1f, 2},
      {"Cutting auger rotation pivot", true, {0, 1, 0}, 28, 0, 2},
      {"Projector emitter pivot 3", true, {1, 0, 0}, 3, 0, 1},
      {"FOUNDRY_ARM_YAW", true, {0, 1, 0}, 5, 0, 1},
      {"FOUNDRY_ARM_WRIST", true, {0, 0, 1}, 5, 0, 1},
      {"Radar YAW PIVOT", true, {0, 1, 0}, 7, 0, 1},
      {"Dish Azimuth Pivot", true, {0, 1, 0}, 7, 0, 1},
      {"Mast_Yaw", true, {0, 1, 0}, 7, 0, 1},
      {"MAST_YAW", false, {}, 0, 0, 0},
      {"Crane ELBOW pivot", true, {1, 0, 0}, 3, 0, 1},
      {"Service crane wrist pivot", true, {0, 0, 1}, 4, 0, 1},
      {"Chimney", false, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rule = ColonyBuildingMotion193::RuleFor(c.name);
    ASSERT_EQ(rule.has_value(), c.bound);
    if (!rule) continue;
    ExpectNear(rule->axis, c.axis);
    EXPECT_FLOAT_EQ(rule->degrees, c.degrees);
    EXPECT_FLOAT_EQ(rule->distance, c.distance);
    EXPECT_FLOAT_EQ(rule->cycles, c.cycles);
  }
}

TEST_F(MotionRulesTest, CreateWalksEveryPartUnderTheRootAndTurnsDistancesIntoParentUnits) {
  GameObject* root = GameObject::Create("BF193_Model");
  // Scales multiply down the tree, so a unit along x under the frame is 2 × 4 = 8 in the world,
  // while one along y directly under the root is 2.
  SceneTransform::Ensure(*root).SetLocalScale({2, 2, 2});
  GameObject* frame = GameObject::Create("Frame", root);
  SceneTransform::Ensure(*frame).SetLocalScale({4, 1, 1});
  GameObject* door = GameObject::Create("BF193_Hangar_Door_Left", frame);
  GameObject* hidden = GameObject::Create("FORGE_PRESS_RAM", root);
  hidden->SetActive(false);
  // A still part nested in a moving one must add no binding, which leaves two.
  GameObject::Create("Drill arm elevation pivot", door);
  const std::vector<MotionBinding> bindings = ColonyBuildingMotion193::Create(root);
  ASSERT_EQ(bindings.size(), 2u);
  EXPECT_EQ(&bindings[0].pivot->GetGameObject(), door);
  // The door slides along x, which the frame stretches 8 times in the world: 0.09 / 8.
  EXPECT_NEAR(bindings[0].translationDistance, -0.09f / 8, 1e-7f);
  EXPECT_EQ(&bindings[1].pivot->GetGameObject(), hidden) << "inactive parts move too";
  EXPECT_NEAR(bindings[1].translationDistance, -0.09f / 2, 1e-7f);
  EXPECT_TRUE(ColonyBuildingMotion193::Create(nullptr).empty());
  // A world distance, once carried into parent units, slides the door 0.09 in the world.
  BuildingTapSequence193 sequence(bindings);
  // The door's own origin in world space, read at rest and again at 2.5 s, when weight and travel
  // are both 1.
  const Vector3 before = SceneTransform::TransformPoint(door, {});
  ASSERT_TRUE(sequence.TryStart(0));
  ASSERT_TRUE(sequence.Advance(2.5));
  const Vector3 after = SceneTransform::TransformPoint(door, {});
  EXPECT_NEAR(after.x - before.x, -0.09f, 1e-5f);
}

}  // namespace
}  // namespace QuarnHalvane::ColonyScene
