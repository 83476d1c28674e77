/*
 * Checks scene registration, loading, reloading and failure by stepping frames and comparing the
 * lifecycle calls that behaviours make. Recorder, Session, Bootstrap and Hud report through Note
 * into one list, which the fixture owns and publishes through the global pointer. A test asks for
 * a load, steps a frame to let it happen, then looks at the operation, the active scene and the
 * list. Take empties that list, so a test calls it before the part it wants to measure.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "testing/frame_driver.h"

namespace Engine {
namespace {

using Calls = std::vector<std::string>;
// Points at the running fixture's list and is null between fixtures, when Note drops what it is
// given.
Calls* calls = nullptr;

void Note(std::string call) {
  if (calls) calls->push_back(std::move(call));
}

class Recorder : public Behaviour {
 protected:
  void Awake() override { Note(Name() + ":Awake"); }
  void Start() override { Note(Name() + ":Start"); }
  void OnDestroy() override { Note(Name() + ":OnDestroy"); }
};

// A session and its bootstrap, wired the way the game's scene uses the engine: the bootstrap
// runs first, finds or makes the session (created inactive, configured, then activated).
class Session : public Behaviour {
 public:
  std::string saveKey = "profile";
  std::string builtWithKey;
  bool ready = false;

 protected:
  void Awake() override {
    // Copies the key as it stands at Awake, so a test can tell whether saveKey was set before or
    // after the session woke.
    builtWithKey = saveKey;
    ready = true;
    Note("Session:Awake");
  }
};

class Bootstrap : public Behaviour {
 public:
  static constexpr int ExecutionOrder = -50;

 protected:
  void Awake() override {
    // With two bootstraps in a scene, the one that wakes second ends here, which keeps the session
    // single.
    if (FindFirstObjectByType<Session>()) {
      Note(Name() + ":found");
      return;
    }
    GameObject* object = GameObject::Create("GameSession");
    // Being inactive holds back Awake while the component is added and saveKey is set. Otherwise
    // builtWithKey could end up as the default "profile".
    object->SetActive(false);
    object->AddComponent<Session>()->saveKey = "acceptance_a";
    // Session's Awake runs inside this call, so "Session:Awake" is noted ahead of this bootstrap's
    // ":created".
    object->SetActive(true);
    Note(Name() + ":created");
  }
};

class Hud : public Behaviour {
 protected:
  void Start() override {
    // Looked up in Start because Start comes after the Awake calls of the scene's objects, so the
    // session has been made by then.
    Session* session = FindFirstObjectByType<Session>();
    Note(session && session->ready ? "Hud:ready" : "Hud:no session");
  }
};

// Counts builds for the whole process, as a process-lifetime static of the game would.
int processBuilds = 0;

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    Log::SetEchoToStderr(false);
    calls = &recorded;
    SceneManager& scenes = Scenes();
    // Build indices follow the order of registration: Launch gets 0 and Colony gets 1. Tests rely
    // on both numbers.
    scenes.RegisterScene("Launch", [](Scene& scene) { scene.CreateObject("Launch")->AddComponent<Recorder>(); });
    scenes.RegisterScene("Colony", [](Scene& scene) {
      // The counter carries over from one test to the next, so a test has to compare differences
      // and not totals.
      ++processBuilds;
      scene.CreateObject("Hud")->AddComponent<Hud>();
      scene.CreateObject("BootstrapA")->AddComponent<Bootstrap>();
      scene.CreateObject("BootstrapB")->AddComponent<Bootstrap>();
    });
  }
  // The body runs before the members are destroyed, so whatever is noted while the frame driver is
  // torn down is ignored and cannot reach the list.
  ~SceneManagerTest() override { calls = nullptr; }

  SceneManager& Scenes() { return frames.GetRuntime().Scenes(); }
  // Returns the calls so far and leaves an empty list behind, so the next Take holds just what
  // came later.
  Calls Take() { return std::exchange(recorded, {}); }

  Calls recorded;
  QuarnHalvane::Testing::FrameDriver frames;
};

TEST_F(SceneManagerTest, RegistersByNameAndBuildIndex) {
  LogCapture log;
  EXPECT_EQ(Scenes().SceneCount(), 2);
  EXPECT_EQ(Scenes().SceneNameAt(1), "Colony");
  // An index past the last scene gives an empty name and logs no error, as the count of 3 below
  // confirms.
  EXPECT_EQ(Scenes().SceneNameAt(2), "");
  // A duplicate name, an empty name and a null builder are refused with -1, and each logs one
  // error.
  EXPECT_EQ(Scenes().RegisterScene("Colony", [](Scene&) {}), -1);
  EXPECT_EQ(Scenes().RegisterScene("", [](Scene&) {}), -1);
  EXPECT_EQ(Scenes().RegisterScene("Arena", nullptr), -1);
  // The refused calls used up no index, so the next valid scene gets 2.
  EXPECT_EQ(Scenes().RegisterScene("Arena", [](Scene&) {}), 2);
  EXPECT_EQ(log.Count(LogLevel::Error, "[SceneManager]"), 3);
}

TEST_F(SceneManagerTest, AnUnknownSceneIsRefusedWithAReason) {
  // Covers both ways to ask, by name and by build index; 7 is outside the registered 0 and 1.
  for (SceneLoadResult result : {Scenes().LoadSceneAsync("Nowhere"), Scenes().LoadSceneAsync(7)}) {
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.operation.IsValid());
    EXPECT_FALSE(result.error.empty());
  }
  EXPECT_NE(Scenes().LoadSceneAsync("Nowhere").error.find("'Nowhere'"), std::string::npos);
  EXPECT_FALSE(Scenes().IsLoading());
  SceneLoadResult reload = Scenes().ReloadActiveScene();
  EXPECT_FALSE(reload.ok) << "the start-up scene has no builder";
}

TEST_F(SceneManagerTest, LoadsAsynchronouslyReplacingAllButKeptObjects) {
  ASSERT_TRUE(Scenes().LoadSceneAsync("Launch").ok);
  frames.Step();
  GameObject* kept = GameObject::Create("Music");
  kept->AddComponent<Recorder>();
  GameObject* child = GameObject::Create("Track", kept);
  DontDestroyOnLoad(child);  // keeps the whole root
  frames.Step();
  // A handle tests false once its object is destroyed, so it can be checked after the load, when a
  // raw pointer would dangle.
  Handle<GameObject> launch(Scenes().ActiveScene().FindRoot("Launch"));
  ASSERT_TRUE(launch);
  // Discards the Awake and Start calls of Launch and Music, so the later comparison begins with
  // the load itself.
  Take();

  SceneLoadResult result = Scenes().LoadSceneAsync("Colony");
  ASSERT_TRUE(result.ok);
  EXPECT_TRUE(Scenes().IsLoading());
  EXPECT_FALSE(result.operation.IsDone());
  EXPECT_DOUBLE_EQ(result.operation.Progress(), 0.0);
  EXPECT_TRUE(Take().empty()) << "nothing happens before the next frame";

  frames.Step();
  EXPECT_TRUE(result.operation.IsDone());
  EXPECT_TRUE(result.operation.Succeeded());
  EXPECT_DOUBLE_EQ(result.operation.Progress(), 1.0);
  EXPECT_EQ(result.operation.SceneName(), "Colony");
  EXPECT_FALSE(launch);
  EXPECT_EQ(Scenes().ActiveScene().Name(), "Colony");
  EXPECT_EQ(Scenes().ActiveScene().BuildIndex(), 1);
  // Compares addresses, because the kept objects must sit in that very scene. Music also has a
  // Recorder, so destroying it would add "Music:OnDestroy" to the list below.
  EXPECT_EQ(&kept->GetScene(), &Scenes().KeptScene());
  EXPECT_EQ(&child->GetScene(), &Scenes().KeptScene());
  EXPECT_TRUE(kept->ActiveInHierarchy());
  // The old scene goes first; the bootstraps (-50) wake before the HUD although built after
  // it; one session is made and found by the second bootstrap; the HUD starts with it ready.
  EXPECT_EQ(Take(),
            (Calls{"Launch:OnDestroy", "Session:Awake", "BootstrapA:created", "BootstrapB:found", "Hud:ready"}));
  Session* session = FindFirstObjectByType<Session>();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->builtWithKey, "acceptance_a") << "fields set while inactive were there at Awake";
  EXPECT_EQ(&session->GetGameObject().GetScene(), &Scenes().ActiveScene());
}

TEST_F(SceneManagerTest, ReloadDiscardsTheTreeAndBuildsAgain) {
  Scenes().LoadSceneAsync("Colony");
  frames.Step();
  const int buildsBefore = processBuilds;
  Handle<Session> first(FindFirstObjectByType<Session>());
  ASSERT_TRUE(first);
  Take();

  SceneLoadResult reload = Scenes().ReloadActiveScene();
  ASSERT_TRUE(reload.ok);
  frames.Step();
  EXPECT_TRUE(reload.operation.Succeeded());
  EXPECT_FALSE(first) << "the old session went with its scene";
  Session* second = FindFirstObjectByType<Session>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(processBuilds, buildsBefore + 1) << "process statics outlive the reload";
  // The roots are Hud, BootstrapA, BootstrapB and the GameSession that the first bootstrap
  // creates. A session left over from before the reload would either make a fifth or stop the new
  // one from being made.
  EXPECT_EQ(Scenes().ActiveScene().RootCount(), 4u);
}

TEST_F(SceneManagerTest, OneLoadPerFrameInTheOrderAsked) {
  SceneLoadResult colony = Scenes().LoadSceneAsync("Colony");
  // Index 0 is Launch. Both requests are accepted at once and wait in a queue, from which one step
  // takes one load.
  SceneLoadResult launch = Scenes().LoadSceneAsync(0);
  frames.Step();
  EXPECT_TRUE(colony.operation.IsDone());
  EXPECT_FALSE(launch.operation.IsDone());
  frames.Step();
  EXPECT_TRUE(launch.operation.IsDone());
  EXPECT_EQ(Scenes().ActiveScene().Name(), "Launch");
  // GameSession belonged to Colony and went with it, and Launch has no bootstrap to make another.
  EXPECT_EQ(FindFirstObjectByType<Session>(), nullptr);
}

TEST_F(SceneManagerTest, ABuilderThatThrowsFailsTheLoadWithoutCrashing) {
  LogCapture log;
  Scenes().RegisterScene("Broken", [](Scene& scene) {
    // Made before the throw, so the test can show that a half-built scene is emptied.
    scene.CreateObject("Partial")->AddComponent<Recorder>();
    throw std::runtime_error("missing atlas");
  });
  SceneLoadResult result = Scenes().LoadSceneAsync("Broken");
  // Here ok means just that the request was accepted; the builder has not run yet, and its failure
  // shows up on the operation.
  ASSERT_TRUE(result.ok);
  frames.Step();
  EXPECT_TRUE(result.operation.IsDone());
  EXPECT_FALSE(result.operation.Succeeded());
  EXPECT_EQ(result.operation.Error(), "missing atlas");
  EXPECT_EQ(Scenes().ActiveScene().RootCount(), 0u);
  EXPECT_EQ(log.Count(LogLevel::Error, "[SceneManager] Building scene 'Broken' failed: missing atlas"), 1);
  EXPECT_TRUE(Take().empty()) << "the partial objects never woke";
  ASSERT_TRUE(Scenes().LoadSceneAsync("Launch").ok) << "a retry can load the first scene";
  frames.Step();
  EXPECT_NE(Scenes().ActiveScene().FindRoot("Launch"), nullptr);
}

TEST_F(SceneManagerTest, ObjectsMadeDuringTheBuildWakeOnlyWhenItIsDone) {
  Scenes().RegisterScene("Order", [](Scene& scene) {
    GameObject* first = scene.CreateObject("First");
    first->AddComponent<Recorder>();
    EXPECT_FALSE(first->ActiveInHierarchy());
    EXPECT_EQ(&Runtime::Current().Scenes().ActiveScene(), &scene) << "new objects go to the scene being built";
    // Created without naming a scene, to show that it joins the one being built and wakes along
    // with it.
    GameObject::Create("Second")->AddComponent<Recorder>();
  });
  Scenes().LoadSceneAsync("Order");
  frames.Step();
  // Both objects get Awake before either gets Start, so a Start may rely on what another object's
  // Awake set up.
  EXPECT_EQ(Take(), (Calls{"First:Awake", "Second:Awake", "First:Start", "Second:Start"}));
}

}  // namespace
}  // namespace Engine
