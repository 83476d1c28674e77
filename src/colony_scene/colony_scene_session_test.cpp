/*
 * Holds SceneSession to the answer of FindFirstObjectByType however the session's object is
 * switched, moved, destroyed or replaced. The table test asks once so that a session is found and
 * kept, makes one change, then compares a new answer with a fresh walk. The later tests cover a
 * second runtime, questions asked while a scene is torn down, and the building query on top. Each
 * test has a FrameDriver standing before it creates game objects, because those go into the scenes
 * of the current runtime.
 */
#include "colony_scene/colony_scene_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "core/construction_state.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::ColonyScene {
namespace {

using Session::GameSession;

// A session without game data: enough to be found, as one being built or broken is.
GameSession* BareSession(Engine::GameObject* parent = nullptr) {
  GameSession* session = GameSession::Create(nullptr, false, "");
  if (parent) session->GetGameObject().SetParent(parent);
  return session;
}

// A probe asked from inside the object life cycle: its answers while it is switched off and
// destroyed, next to the walk's.
class Probe final : public Engine::Behaviour {
 public:
  // Each pair holds SceneSession's answer first and the walk's second. The list belongs to the
  // test, and until it is set the probe records nothing.
  std::vector<std::pair<const GameSession*, const GameSession*>>* answers = nullptr;

 protected:
  void OnDisable() override { Ask(); }
  void OnDestroy() override { Ask(); }

 private:
  void Ask() {
    if (answers) answers->emplace_back(SceneSession(), Engine::FindFirstObjectByType<GameSession>());
  }
};

// One case's own runtime and objects. The session hangs under the holder, so a case can act on the
// parent and leave the session's own object alone.
struct World {
  Testing::FrameDriver driver;
  Engine::GameObject* holder = nullptr;
  GameSession* session = nullptr;  // found and kept before the case changes anything
  GameSession* other = nullptr;    // a second session the case makes
};

// Which session the walk must give after the change: the first one, none (null), or the second
// one.
enum class Expect { Kept, None, Other };

// After each change the answer must be the walk's; the expected one says what the walk gives,
// so that a case cannot pass by both losing the session.
TEST(ColonySceneSessionTest, GivesTheSessionTheSceneWalkGivesInEveryState) {
  Engine::Log::SetEchoToStderr(false);
  Testing::ScopedDataFolder data;
  struct Case {
    const char* name;
    std::function<void(World&)> change;
    Expect expect;
  };
  const std::vector<Case> cases = {
      {"untouched", [](World&) {}, Expect::Kept},
      {"switched off", [](World& w) { w.session->GetGameObject().SetActive(false); }, Expect::None},
      {"under a switched-off parent", [](World& w) { w.holder->SetActive(false); }, Expect::None},
      {"switched off and on",
       [](World& w) {
         // Nobody asks between the two calls, so the kept session has to be accepted again as soon
         // as it is active.
         w.session->GetGameObject().SetActive(false);
         w.session->GetGameObject().SetActive(true);
       },
       Expect::Kept},
      {"its object waiting to be destroyed", [](World& w) { Engine::Object::Destroy(&w.session->GetGameObject()); },
       Expect::None},
      {"itself waiting to be destroyed", [](World& w) { Engine::Object::Destroy(w.session); }, Expect::None},
      {"its parent waiting to be destroyed", [](World& w) { Engine::Object::Destroy(w.holder); }, Expect::None},
      {"destroyed",
       [](World& w) {
         // Unlike the cases that only wait, this one runs a frame, so the destruction is carried
         // out before the question.
         Engine::Object::Destroy(w.holder);
         w.driver.Step();
       },
       Expect::None},
      {"kept across loads", [](World& w) { Engine::DontDestroyOnLoad(w.holder); }, Expect::Kept},
      {"a second one after it", [](World& w) { w.other = BareSession(); }, Expect::Kept},
      {"a second one before it",
       [](World& w) {
         // Sibling index 0 puts the new root ahead of the holder, so the walk meets it first. With
         // two sessions alive, the one kept earlier must not be given unchecked.
         w.other = BareSession();
         w.other->GetGameObject().SetSiblingIndex(0);
       },
       Expect::Other},
      {"a second one in the active scene while it is kept across loads",
       [](World& w) {
         // The holder leaves the active scene for the kept one, and the walk gives the session in
         // the active scene.
         Engine::DontDestroyOnLoad(w.holder);
         w.other = BareSession();
       },
       Expect::Other},
      {"a second one still being built, inactive, before it",
       [](World& w) {
         // It stands first in the scene but is inactive before the component is added, so the walk
         // passes over it and still gives the first session.
         auto* object = Engine::GameObject::Create(GameSession::ObjectName);
         object->SetActive(false);
         object->SetSiblingIndex(0);
         w.other = object->AddComponent<GameSession>();
       },
       Expect::Kept},
      {"replaced in the same frame",
       [](World& w) {
         // No frame runs in between, so the old session still exists, waiting to be destroyed,
         // beside its replacement.
         Engine::Object::Destroy(w.holder);
         w.other = BareSession();
       },
       Expect::Other},
      {"replaced, a frame later",
       [](World& w) {
         // After the frame the kept handle has no session to give, so the replacement has to come
         // from a new walk.
         Engine::Object::Destroy(w.holder);
         w.other = BareSession();
         w.driver.Step();
       },
       Expect::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.holder = Engine::GameObject::Create("Holder");
    w.session = BareSession(w.holder);
    // This question also fills the kept handle. Without it the change would be tested against an
    // empty one and the shortcut would never be tried.
    ASSERT_EQ(SceneSession(), w.session);
    c.change(w);
    const GameSession* walk = Engine::FindFirstObjectByType<GameSession>();
    EXPECT_EQ(SceneSession(), walk);
    // Only addresses are compared here, so a case may have destroyed its first session.
    EXPECT_EQ(walk, c.expect == Expect::Kept ? w.session : c.expect == Expect::Other ? w.other : nullptr);
    // Asked again, from what it kept after the first answer.
    EXPECT_EQ(SceneSession(), walk);
  }
}

// A walk that finds nothing leaves the kept handle as it was, so asking too early must not spoil
// the later answers.
TEST(ColonySceneSessionTest, FindsASessionOnlyOnceItIsActiveAndNoneOfAnotherRuntime) {
  Engine::Log::SetEchoToStderr(false);
  Testing::ScopedDataFolder data;
  Testing::FrameDriver driver;
  EXPECT_EQ(SceneSession(), nullptr) << "no session";
  auto* object = Engine::GameObject::Create(GameSession::ObjectName);
  object->SetActive(false);
  auto* session = object->AddComponent<GameSession>();
  EXPECT_EQ(SceneSession(), nullptr) << "a session still being built, kept inactive";
  object->SetActive(true);
  EXPECT_EQ(SceneSession(), session);
  {
    // A runtime made later is the current one: its scenes hold no session.
    Testing::FrameDriver nested;
    // The kept handle is a single static shared by all runtimes. The outer session must still be
    // refused here, as its scene is neither the active nor the kept one of the nested runtime.
    EXPECT_EQ(Engine::FindFirstObjectByType<GameSession>(), nullptr);
    EXPECT_EQ(SceneSession(), nullptr) << "the session of another runtime's scene";
  }
  // With the nested driver gone the outer runtime is current again, and having been refused
  // meanwhile must not have lost the session.
  EXPECT_EQ(SceneSession(), session);
}

TEST(ColonySceneSessionTest, AnswersAsTheWalkWhileASceneIsTornDownForALoad) {
  Engine::Log::SetEchoToStderr(false);
  Testing::ScopedDataFolder data;
  Testing::FrameDriver driver;
  // An empty scene to load, so that a session found afterwards could only come from the old one.
  driver.GetRuntime().Scenes().RegisterScene("Next", [](Engine::Scene&) {});
  std::vector<std::pair<const GameSession*, const GameSession*>> answers;
  // Torn down first: the session's object still stands, active, in the scene being unloaded.
  auto* probe = Engine::GameObject::Create("Probe")->AddComponent<Probe>();
  probe->answers = &answers;
  GameSession* session = BareSession();
  ASSERT_EQ(SceneSession(), session);
  // The load is only asked for here; the step carries it out, and the probe records its answers
  // during the teardown.
  driver.GetRuntime().Scenes().LoadSceneAsync("Next");
  driver.Step();
  ASSERT_FALSE(answers.empty());
  for (const auto& [kept, walk] : answers) EXPECT_EQ(kept, walk);
  // Equal answers alone could mean that both still found the session, so the first walk is also
  // required to have found none.
  EXPECT_EQ(answers.front().second, nullptr);
  EXPECT_EQ(SceneSession(), nullptr);
}

// Asked all along, as the scene buildings ask.
TEST(ColonySceneSessionTest, FollowsTheBuildingsOfTheSessionAsItComesAndIsReplaced) {
  Engine::Log::SetEchoToStderr(false);
  Testing::ScopedDataFolder data;
  Testing::FrameDriver driver;
  // A session with the shipped data, which has a built CommandCenter from the start, as the checks
  // below rely on, but no MetalMine.
  const auto colony = [] { return GameSession::Create(Testing::ShippedDatabase(), true, "debug"); };
  const auto buildMine = [](GameSession& session) {
    session.Buildings()->Create(session.Database()->GetBuilding("MetalMine"), Core::GridCell{20, 20}, 1,
                                Core::ConstructionState::Idle);
  };
  EXPECT_FALSE(SceneSessionHasBuilt("CommandCenter")) << "no session";
  GameSession* first = colony();
  EXPECT_TRUE(SceneSessionHasBuilt("CommandCenter")) << "a session that came after a question";
  EXPECT_FALSE(SceneSessionHasBuilt("MetalMine"));
  buildMine(*first);
  EXPECT_TRUE(SceneSessionHasBuilt("MetalMine")) << "a building built later";
  // No frame runs before the next question, so the old session with its mine still exists. Only an
  // answer from the replacement, which has no mine, gives false.
  Engine::Object::Destroy(&first->GetGameObject());
  colony();
  EXPECT_FALSE(SceneSessionHasBuilt("MetalMine")) << "the replaced session answered";
  driver.Step();
  EXPECT_FALSE(SceneSessionHasBuilt("MetalMine"));
  EXPECT_TRUE(SceneSessionHasBuilt("CommandCenter"));
}

}  // namespace
}  // namespace QuarnHalvane::ColonyScene
