/*
 * Drives the launch screen through a simulated runtime in fixed time steps and checks its reveal
 * rule, status text, failure and retry, fade and drawn pixels. One table test calls the static
 * rule directly; the fixture tests register a launch scene, often with a colony scene, load the
 * launch scene and step frames until the state of interest is reached. What the colony scene
 * builds decides the outcome: a ready session, one that stays pending, or none. The screen
 * survives scene loads and is tracked by one static pointer, so a test that loads the launch scene
 * again must first get rid of the old screen.
 */
#include "ui/screens/launch/launch_loading_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "account/account_entry_gate.h"
#include "account/entry_presentation_207.h"
#include "core/build_info.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/settings/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "session/game_scenes.h"
#include "session/game_session.h"
#include "testing/account_entry_gate_seam.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/reference_picture.h"
#include "testing/scoped_data_folder.h"
#include "testing/temp_dir.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/widgets/network_hourglass.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/kit_resources.h"
#include "ui/screens/launch/launch_presentation_195.h"

namespace QuarnHalvane::UI {
namespace {

// The first three flags are hard conditions; after them a skip, a gate that is not connecting, or
// 12 elapsed seconds is enough. The pair 11.99 and 12 pins the comparison as inclusive. The last
// three rows set skip and 20 seconds, so only the one flag turned off can hold the screen back.
TEST(LaunchLoadingScreenRuleTest, CanRevealNeedsEverythingReadyAndOneReasonToStopWaiting) {
  struct Case {
    bool loaded, sessionReady, gateReady, connecting, skip;
    double elapsed;
    bool expected;
  };
  const std::vector<Case> cases = {
      {true, true, true, false, false, 0, true},  // nothing to wait for
      {true, true, true, true, false, 0, false},  // the gate still connects, film unskipped
      {true, true, true, true, false, 11.99, false},
      {true, true, true, true, false, 12, true},    // the wait ends at 12 s
      {true, true, true, true, true, 0, true},      // skipped
      {false, true, true, false, true, 20, false},  // colony not loaded
      {true, false, true, false, true, 20, false},  // session not ready
      {true, true, false, false, true, 20, false},  // gate screen not built
  };
  for (const Case& c : cases) {
    // GoogleTest prints bools as words, so a failure of the 11.99 row is labelled
    // "truetruetruetruefalse 11.99", in the order of the Case fields.
    EXPECT_EQ(LaunchLoadingScreen::CanReveal(c.loaded, c.sessionReady, c.gateReady, c.connecting, c.skip, c.elapsed),
              c.expected)
        << c.loaded << c.sessionReady << c.gateReady << c.connecting << c.skip << " " << c.elapsed;
  }
}

// Holds the runtime and the process-wide state these tests change. Members are destroyed in
// reverse order after the destructor body, so that body still runs with the runtime alive, and the
// two values the scene builders read, launchIdentity and colonyBuilder, outlive frames.
class LaunchLoadingScreenTest : public ::testing::Test {
 protected:
  // The old size is saved in the initializer list, before the body replaces it. 390 by 844 equals
  // the reference resolution BuildSurface gives its scaler, so layout units and pixels coincide
  // and the pixel tests can use the pin offsets as coordinates.
  LaunchLoadingScreenTest() : previousScreen(Engine::UI::Canvas::ScreenSize()) {
    Engine::Log::SetEchoToStderr(false);
    Engine::UI::Canvas::SetScreenSize({390, 844});
  }
  ~LaunchLoadingScreenTest() override {
    // Runs also when an ASSERT leaves a test early. The retry test points the asset root at an
    // empty temporary folder, and without this reset a failure there would carry over into later
    // tests.
    KitResources::SetLoader(nullptr);
    Engine::UI::Canvas::SetScreenSize(previousScreen);
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    QuarnHalvane::Session::GameScenes::ForgetDatabase();
  }

  Engine::SceneManager& Scenes() { return frames.GetRuntime().Scenes(); }
  // The shipped poster and emblem, as the game loads them; without them the screen waits for a
  // film that is never authored.
  static void UseShippedPictures() { AssetPictures::Install(); }
  // A launch scene holding only the screen, and a colony whose session is still being built
  // (it stays inactive, so it never readies and never gives up).
  void RegisterBareScenes(bool withColony) {
    // Retry loads scene index 0, so the launch scene has to be the first one registered.
    Scenes().RegisterScene(
        "Launch", [](Engine::Scene&) { Engine::GameObject::Create("Launch")->AddComponent<LaunchLoadingScreen>(); });
    // The name has to equal LoadingSceneName. With no such scene, StartColonyLoad gets a result
    // that is not ok, and LoadColony goes straight to Fail.
    if (withColony)
      Scenes().RegisterScene("Colony", [](Engine::Scene&) {
        // The object is deactivated before the component is added, so the session is never on an
        // active object. Update searches inactive objects too and finds it; since it is neither
        // ready nor given up, SessionCannotStart answers false and the screen keeps waiting.
        auto* object = Engine::GameObject::Create(QuarnHalvane::Session::GameSession::ObjectName);
        object->SetActive(false);
        object->AddComponent<QuarnHalvane::Session::GameSession>();
      });
  }
  // The real scenes, with the launch screen judged for `identity` and a colony built by `colony`
  // (the bootstrap alone without one). Scenes register once; later calls change what they build.
  void RegisterRealScenes(Core::BuildIdentity identity, Engine::SceneBuilder colony = {}) {
    // Each call puts the root back and drops the loaded database, so a test that wants another
    // root has to set it after this call.
    Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
    QuarnHalvane::Session::GameScenes::ForgetDatabase();
    launchIdentity = std::move(identity);
    colonyBuilder = std::move(colony);
    if (registered) return;
    registered = true;
    // The builders capture the fixture and read launchIdentity and colonyBuilder when a scene is
    // built, not when it is registered. That is why a second call can return early and still
    // change the next load.
    QuarnHalvane::Session::GameScenes::Register(
        Scenes(),
        [this](Engine::Scene&) {
          // AddComponent has already run Awake when the identity is set. That is early enough,
          // because the screen itself reads the identity only in GateReady, which Update calls
          // once the colony is loaded.
          Engine::GameObject::Create("Launch")->AddComponent<LaunchLoadingScreen>()->SetBuildIdentity(launchIdentity);
        },
        [this](Engine::Scene& scene) {
          if (colonyBuilder) {
            colonyBuilder(scene);
          } else {
            QuarnHalvane::Session::GameScenes::BuildColony(scene);
          }
        });
  }
  std::string Status() {
    // Gives an empty text when no screen lives, so a comparison fails with a readable message
    // instead of dereferencing null.
    auto* screen = LaunchLoadingScreen::Current();
    return screen ? screen->ShownStatus() : std::string();
  }

  Engine::Vector2 previousScreen;
  Core::BuildIdentity launchIdentity = Core::BuildInfo::Identity();
  Engine::SceneBuilder colonyBuilder;
  bool registered = false;
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
};

TEST_F(LaunchLoadingScreenTest, StatusLineFollowsTheLanguageSetting) {
  struct Case {
    int english;
    // built, loading the colony, waiting for the session (this build has no sign-in to name)
    std::vector<std::string> texts;
  };
  // Row order matters: the row for setting 0 is first and the row for 1 second, because the
  // language switch below looks up the other language as cases[1 - c.english].
  const std::vector<Case> cases = {
      {0, {"Yükleniyor…", "Koloni hazırlanıyor…", "Koloni hazırlanıyor…"}},
      {1, {"Loading…", "Preparing your colony…", "Preparing your colony…"}},
  };
  RegisterBareScenes(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    Engine::Settings::Shared().SetInt("quarn.ui.english", c.english);
    // Built, before its first frame.
    auto* built = Engine::GameObject::Create("Launch")->AddComponent<LaunchLoadingScreen>();
    EXPECT_EQ(built->ShownStatus(), c.texts[0]);
    // This screen has to be gone before the scene load. While the static pointer still names it,
    // Awake of the next screen would take itself for a duplicate and destroy itself.
    Engine::Object::Destroy(&built->GetGameObject());
    frames.Step(0.05);
    ASSERT_EQ(LaunchLoadingScreen::Current(), nullptr);

    ASSERT_TRUE(Scenes().LoadSceneAsync("Launch").ok);
    frames.Step(0.05);  // the launch scene is built and its first frame runs
    ASSERT_NE(LaunchLoadingScreen::Current(), nullptr);
    EXPECT_EQ(Status(), c.texts[1]);
    Testing::UiDriver ui{frames};
    EXPECT_NE(ui.FindByText(c.texts[1]), nullptr);
    // These frames carry LoadColony past its opening wait, the load and the IsDone poll. The text
    // stays the same but now comes from Update's last status branch, which is reached with the
    // scene loaded, the gate ready and nothing connecting.
    frames.StepFrames(3, 0.05);
    ASSERT_TRUE(LaunchLoadingScreen::Current()->SceneLoaded());
    EXPECT_EQ(Status(), c.texts[2]);
    EXPECT_NE(ui.FindByText(c.texts[2]), nullptr);
    // The colony's session is not ready yet: the screen stays.
    EXPECT_FALSE(LaunchLoadingScreen::Current()->Closing());
    // Switching the language while waiting rewrites the line on the next frame.
    Engine::Settings::Shared().SetInt("quarn.ui.english", 1 - c.english);
    // W reads the setting at every call and Update asks for the text each frame, so one step is
    // enough. ShowStatus195 writes to the label only when the text differs.
    frames.Step(0.05);
    EXPECT_EQ(Status(), cases[1 - c.english].texts[2]);
    // DontDestroyOnLoad keeps the screen across scene loads, so the next case would meet it again
    // if it were not destroyed here.
    Engine::Object::Destroy(&LaunchLoadingScreen::Current()->GetGameObject());
    frames.Step(0.05);
    EXPECT_EQ(LaunchLoadingScreen::Current(), nullptr);
  }
}

TEST_F(LaunchLoadingScreenTest, TheColonyLoadsUnderTheScreenWhichFadesOnceTheSessionIsReady) {
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  QuarnHalvane::Session::GameScenes::ForgetDatabase();
  QuarnHalvane::Session::GameScenes::Register(Scenes(), &LaunchLoadingScreen::BuildScene);
  ASSERT_TRUE(Scenes().LoadSceneAsync(QuarnHalvane::Session::GameScenes::LaunchScene).ok);
  frames.Step(0.05);
  LaunchLoadingScreen* screen = LaunchLoadingScreen::Current();
  ASSERT_NE(screen, nullptr);
  Engine::Handle<LaunchLoadingScreen> handle(screen);
  // A plain pointer into the screen's own object, so it may be read only while the handle still
  // finds the screen.
  auto* group = screen->GetGameObject().GetComponent<Engine::UI::CanvasGroup>();
  ASSERT_NE(group, nullptr);

  bool sawFade = false;
  // At most 40 steps of 0.05 s, two seconds in all, so a screen that never closes fails the checks
  // below instead of hanging the test.
  for (int i = 0; i < 40 && handle.Get(); ++i) {
    frames.Step(0.05);
    if (LaunchLoadingScreen* live = handle.Get(); live && live->Closing()) {
      EXPECT_EQ(Scenes().ActiveScene().Name(), QuarnHalvane::Session::GameScenes::ColonyScene);
      auto* session = Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>();
      ASSERT_NE(session, nullptr);
      EXPECT_TRUE(session->IsReady());
      // Reveal sets alpha to 1 - 4t. With 0.05 s steps that gives 0.8, 0.6, 0.4 and 0.2 before the
      // object is destroyed at 0.25 s, so several frames can catch a value strictly between 0 and
      // 1.
      if (group->Alpha() < 1 && group->Alpha() > 0) sawFade = true;
    }
  }
  EXPECT_TRUE(sawFade);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(LaunchLoadingScreen::Current(), nullptr);
  EXPECT_EQ(Scenes().ActiveScene().Name(), QuarnHalvane::Session::GameScenes::ColonyScene);
  EXPECT_NE(Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>(), nullptr);
  // Both ways into Fail log an error beforehand, so an empty list also rules out a passing visit
  // to the failed state.
  EXPECT_TRUE(log.Entries(Engine::LogLevel::Error).empty());
}

TEST_F(LaunchLoadingScreenTest, TheFadeRunsOnUnscaledTimeAndEndsOnTheFrameAQuarterSecondIsReached) {
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  QuarnHalvane::Session::GameScenes::ForgetDatabase();
  QuarnHalvane::Session::GameScenes::Register(Scenes(), &LaunchLoadingScreen::BuildScene);
  // With a scale of 0 the scaled frame time is zero, and a fade that summed it would never end.
  // Reveal sums the unscaled time instead.
  ASSERT_TRUE(frames.GetRuntime().Time().SetTimeScale(0));  // a paused game clock
  ASSERT_TRUE(Scenes().LoadSceneAsync(QuarnHalvane::Session::GameScenes::LaunchScene).ok);
  frames.Step(0.1);
  Engine::Handle<LaunchLoadingScreen> handle(LaunchLoadingScreen::Current());
  ASSERT_NE(handle.Get(), nullptr);
  auto* group = handle.Get()->GetGameObject().GetComponent<Engine::UI::CanvasGroup>();
  // Stops on the very frame in which Closing turns true. Reveal has then set alpha to 1 and is
  // suspended at its first NextFrame, so the steps below start from t = 0.
  for (int i = 0; i < 40 && handle.Get() && !handle.Get()->Closing(); ++i) frames.Step(0.1);
  ASSERT_NE(handle.Get(), nullptr);
  ASSERT_TRUE(handle.Get()->Closing());
  EXPECT_FLOAT_EQ(group->Alpha(), 1);
  frames.Step(0.1);
  // t is now 0.1, and 1 - 4 * 0.1 is 0.6; the next step gives t = 0.2 and alpha 0.2. On the third,
  // t = 0.3 passes the 0.25 s limit, so the object is destroyed before a negative alpha could be
  // set.
  EXPECT_NEAR(group->Alpha(), 0.6f, 1e-4);
  frames.Step(0.1);
  EXPECT_NEAR(group->Alpha(), 0.2f, 1e-4);
  ASSERT_NE(handle.Get(), nullptr);
  frames.Step(0.1);
  EXPECT_EQ(handle.Get(), nullptr);
  frames.GetRuntime().Time().SetTimeScale(1);
}

TEST_F(LaunchLoadingScreenTest, AFailedLoadOffersARetryThatStartsTheLaunchSceneAfresh) {
  RegisterBareScenes(false);  // no colony scene: the load cannot start
  for (int english : {0, 1}) {
    SCOPED_TRACE(english);
    Engine::Settings::Shared().SetInt("quarn.ui.english", english);
    ASSERT_TRUE(Scenes().LoadSceneAsync("Launch").ok);
    frames.StepFrames(3, 0.05);
    LaunchLoadingScreen* first = LaunchLoadingScreen::Current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->LoadFailed());
    const std::string failure = english ? "Unable to open the game. Try again." : "Oyun açılamadı. Yeniden dene.";
    const std::string retry = english ? "Retry" : "Yeniden dene";
    EXPECT_EQ(first->ShownStatus(), failure);
    // At least one, not exactly one: the capture is not cleared between the two languages, and the
    // screen opened by Retry fails and logs again.
    EXPECT_GE(log.Count(Engine::LogLevel::Error, "[LaunchLoadingScreen] "), 1);
    // The hourglass stays for its minimum display, then goes: nothing is waited for any more.
    frames.StepFrames(10, 0.05);
    // Update ticks the hourglass before it returns for loadFailed. With the order reversed the
    // hourglass would never hear that the waiting is over and would stay on screen.
    EXPECT_FALSE(first->Hourglass()->Visible());

    Testing::UiDriver ui{frames};
    EXPECT_NE(ui.FindByText(failure), nullptr);
    ASSERT_NE(ui.FindByText(retry), nullptr);
    Engine::Handle<LaunchLoadingScreen> old(first);
    ASSERT_TRUE(ui.ClickText(retry));
    // The retry listener clears the static pointer before it destroys the old screen and loads
    // scene 0. Otherwise the new screen could wake while the old one is still registered and
    // remove itself as a duplicate.
    frames.StepFrames(2, 0.05);
    EXPECT_EQ(old.Get(), nullptr);
    LaunchLoadingScreen* next = LaunchLoadingScreen::Current();
    ASSERT_NE(next, nullptr);
    // The colony scene is still not registered, so the fresh screen runs the same path and fails
    // in its turn.
    frames.StepFrames(2, 0.05);
    EXPECT_TRUE(next->LoadFailed());
    Engine::Object::Destroy(&next->GetGameObject());
    frames.Step(0.05);
  }
}

// The gate this build installs decides whether the screen waits for the gate's own screen.
TEST_F(LaunchLoadingScreenTest, TheEntryRuleDecidesWhetherTheScreenWaitsForTheGate) {
  // Absent means no gate object exists. Present is a gate whose own screen is not there yet; the
  // other two have it, and PresentedConnecting is still signing in as well.
  enum class Gate { Absent, Present, Presented, PresentedConnecting };
  struct Case {
    const char* name;
    Core::BuildIdentity identity;
    Gate gate;
    bool reveals;
    const char* status;  // while it waits
  };
  const std::string production = Account::EntryPresentation207::ProductionPackageId;
  const std::string integration = Account::EntryPresentation207::IntegrationPackageId;
  // Each identity lists package id, development and editor. The editor row is ready before Install
  // is even asked. For integration release Install answers false, so no gate is needed; for
  // production it answers true, and with no gate object GateReady stays false and the sign-in text
  // shows.
  const std::vector<Case> cases = {
      {"editor", {production, true, true}, Gate::Absent, true, ""},
      {"production release", {production, false, false}, Gate::Absent, false, "Preparing sign-in…"},
      {"production debug", {production, true, false}, Gate::Absent, false, "Preparing sign-in…"},
      {"integration debug", {integration, true, false}, Gate::Absent, false, "Preparing sign-in…"},
      {"integration release", {integration, false, false}, Gate::Absent, true, ""},
      {"this desktop build", Core::BuildInfo::Identity(), Gate::Absent, true, ""},
      {"gate present", {production, false, false}, Gate::Present, false, "Preparing sign-in…"},
      {"gate presented", {production, false, false}, Gate::Presented, true, ""},
      {"gate presented, connecting",
       {production, false, false},
       Gate::PresentedConnecting,
       false,
       "Verifying your account…"},
  };
  Engine::Settings::Shared().SetInt("quarn.ui.english", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegisterRealScenes(c.identity);
    // The gate is built before the scene is loaded, so the screen's first look at it already sees
    // the state under test.
    std::optional<Account::AccountEntryGate> gate;
    if (c.gate != Gate::Absent) {
      gate.emplace();
      Testing::AccountEntryGateSeam::SetPresentationReady(*gate, c.gate != Gate::Present);
      // The connecting row depends on the shipped pictures not being installed in this test. A
      // poster that is found sets illustrated195, which Update passes to CanReveal as a skip, and
      // the screen would then reveal without waiting for the connection.
      Testing::AccountEntryGateSeam::SetConnecting(*gate, c.gate == Gate::PresentedConnecting);
    }
    ASSERT_TRUE(Scenes().LoadSceneAsync(QuarnHalvane::Session::GameScenes::LaunchScene).ok);
    frames.Step(0.05);
    Engine::Handle<LaunchLoadingScreen> screen(LaunchLoadingScreen::Current());
    ASSERT_NE(screen.Get(), nullptr);
    frames.StepFrames(20, 0.05);  // well short of the 12 s a connecting gate may hold it
    ASSERT_NE(Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>(), nullptr);
    EXPECT_TRUE(Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>()->IsReady());
    if (c.reveals) {
      // Twenty steps of 0.05 s make one second, which covers the colony load and the 0.25 s fade.
      EXPECT_EQ(screen.Get(), nullptr);
    } else {
      ASSERT_NE(screen.Get(), nullptr);
      EXPECT_FALSE(screen.Get()->Closing());
      EXPECT_FALSE(screen.Get()->LoadFailed());
      EXPECT_EQ(screen.Get()->ShownStatus(), c.status);
      Engine::Object::Destroy(&screen.Get()->GetGameObject());
      frames.Step(0.05);
    }
    gate.reset();
  }
  EXPECT_TRUE(log.Entries(Engine::LogLevel::Error).empty());
}

TEST_F(LaunchLoadingScreenTest, AColonyThatCannotStartItsSessionEndsFailedAndRetryReachesTheHud) {
  struct Case {
    const char* name;
    Engine::SceneBuilder colony;
    const char* logged;
  };
  // The two rows reach different branches of SessionCannotStart: a null session, and a session
  // that gave up. Only the second has a reason of its own to put in the log.
  const std::vector<Case> cases = {
      {"no session", [](Engine::Scene&) {}, "[LaunchLoadingScreen] The colony could not start: no game session."},
      {"a session without game data",
       [](Engine::Scene&) { QuarnHalvane::Session::GameSession::Create(nullptr, false, ""); },
       "[LaunchLoadingScreen] The colony could not start: No GameDatabase assigned."},
  };
  Engine::Settings::Shared().SetInt("quarn.ui.english", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegisterRealScenes(Core::BuildInfo::Identity(), c.colony);
    ASSERT_TRUE(Scenes().LoadSceneAsync(QuarnHalvane::Session::GameScenes::LaunchScene).ok);
    frames.StepFrames(6, 0.05);
    LaunchLoadingScreen* screen = LaunchLoadingScreen::Current();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->LoadFailed());
    EXPECT_EQ(screen->ShownStatus(), "Unable to open the game. Try again.");
    // Exactly one, because Fail sets loadFailed and every later Update returns before the session
    // is checked again. The log is cleared after each row to keep this count per row.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, c.logged), 1);
    frames.StepFrames(10, 0.05);
    EXPECT_FALSE(screen->Hourglass()->Visible());
    Testing::UiDriver ui{frames};
    EXPECT_NE(ui.FindByText("Retry"), nullptr);
    Engine::Object::Destroy(&screen->GetGameObject());
    frames.Step(0.05);
    log.Clear();
  }

  // The game data is missing at first: the bootstrap makes no session, and the screen fails.
  Testing::TempDir empty;
  HudProcessState hudState;
  // The builder refers to the local hudState and is kept in the fixture, so a colony may be built
  // from it only while this test body runs.
  RegisterRealScenes(Core::BuildInfo::Identity(), [&hudState](Engine::Scene& scene) {
    QuarnHalvane::Session::GameScenes::BuildColony(scene);
    ColonyHud::Create(hudState, {});
  });
  // Has to follow RegisterRealScenes, which points the root at the build's own data.
  Engine::Assets::SetRoot(empty.Path());
  ASSERT_TRUE(Scenes().LoadSceneAsync(QuarnHalvane::Session::GameScenes::LaunchScene).ok);
  frames.StepFrames(6, 0.05);
  ASSERT_NE(LaunchLoadingScreen::Current(), nullptr);
  ASSERT_TRUE(LaunchLoadingScreen::Current()->LoadFailed());

  // The data is back: Retry reads it again, and the colony opens with its HUD.
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  Testing::UiDriver ui{frames};
  ASSERT_TRUE(ui.ClickText("Retry"));
  // Waits up to 60 steps, three seconds, for the HUD to appear.
  for (int i = 0; i < 60 && !Engine::FindFirstObjectByType<ColonyHud>(); ++i) frames.Step(0.05);
  // The HUD exists as soon as the colony scene is built, while the launch screen still covers it.
  // These frames let the screen see the ready session and finish its fade before it is expected to
  // be gone.
  frames.StepFrames(20, 0.05);
  EXPECT_EQ(LaunchLoadingScreen::Current(), nullptr);
  auto* session = Engine::FindFirstObjectByType<QuarnHalvane::Session::GameSession>();
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(session->IsReady());
  auto* hud = Engine::FindFirstObjectByType<ColonyHud>();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->Built());
}

// Pictures for review: the waiting screen in both languages and the failed one.
TEST_F(LaunchLoadingScreenTest, PicturesOfTheWaitingAndFailedScreens) {
  UseShippedPictures();
  // A colony whose session is still on its way keeps the screen waiting.
  RegisterRealScenes(Core::BuildInfo::Identity(), [](Engine::Scene&) {
    auto* object = Engine::GameObject::Create(QuarnHalvane::Session::GameSession::ObjectName);
    object->SetActive(false);
    object->AddComponent<QuarnHalvane::Session::GameSession>();
  });
  for (int english : {0, 1}) {
    Engine::Settings::Shared().SetInt("quarn.ui.english", english);
    ASSERT_TRUE(Scenes().LoadSceneAsync(QuarnHalvane::Session::GameScenes::LaunchScene).ok);
    frames.StepFrames(4, 0.05);
    ASSERT_NE(LaunchLoadingScreen::Current(), nullptr);
    // Guards the picture: an inactive session counts as pending, so the screen has to be waiting
    // here and not failed.
    ASSERT_FALSE(LaunchLoadingScreen::Current()->LoadFailed());
    Testing::UiDriver ui{frames};
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(english ? "launch_en.png" : "launch_tr.png").string()).ok);
    Engine::Object::Destroy(&LaunchLoadingScreen::Current()->GetGameObject());
    frames.Step(0.05);
  }
  // The scenes are already registered, so this only swaps the colony builder. The next colony is
  // empty, which leads to the failed screen.
  RegisterRealScenes(Core::BuildInfo::Identity(), [](Engine::Scene&) {});
  Engine::Settings::Shared().SetInt("quarn.ui.english", 1);
  ASSERT_TRUE(Scenes().LoadSceneAsync(QuarnHalvane::Session::GameScenes::LaunchScene).ok);
  // As many frames as the 6 + 10 of the failed-session test, after which the hourglass has gone,
  // so the picture shows the settled failed screen.
  frames.StepFrames(16, 0.05);
  ASSERT_NE(LaunchLoadingScreen::Current(), nullptr);
  ASSERT_TRUE(LaunchLoadingScreen::Current()->LoadFailed());
  Testing::UiDriver ui{frames};
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("launch_failed_en.png").string()).ok);
  Engine::Object::Destroy(&LaunchLoadingScreen::Current()->GetGameObject());
  frames.Step(0.05);
}

TEST_F(LaunchLoadingScreenTest, ASecondScreenDestroysItselfAndLeavesTheFirst) {
  RegisterBareScenes(true);
  ASSERT_TRUE(Scenes().LoadSceneAsync("Launch").ok);
  frames.StepFrames(5, 0.05);
  LaunchLoadingScreen* first = LaunchLoadingScreen::Current();
  ASSERT_NE(first, nullptr);
  // Awake finds the first screen registered, marks this one a duplicate and asks for its
  // destruction. The object lasts until the next step, so a handle to it can still be taken.
  auto* second = Engine::GameObject::Create("Launch")->AddComponent<LaunchLoadingScreen>();
  Engine::Handle<LaunchLoadingScreen> secondHandle(second);
  frames.Step(0.05);
  EXPECT_EQ(secondHandle.Get(), nullptr);
  // OnDestroy clears the static pointer only when it names the dying screen, so the duplicate's
  // end leaves the first one registered.
  EXPECT_EQ(LaunchLoadingScreen::Current(), first);
  EXPECT_TRUE(first->SceneLoaded());
}

TEST_F(LaunchLoadingScreenTest, TheLaunchCanvasDrawsTheBackgroundBrandAndStatus) {
  RegisterBareScenes(true);
  ASSERT_TRUE(Scenes().LoadSceneAsync("Launch").ok);
  frames.Step(0.05);
  Testing::UiDriver ui{frames};
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("launch_loading_screen.png").string()).ok);
  const Engine::Image pixels = ui.RenderPixels();
  ASSERT_EQ(pixels.width, 390);
  ASSERT_EQ(pixels.height, 844);
  // Between the two scrims the background colour shows as it is.
  const Engine::Color32 background = pixels.At(20, 380);
  // BackgroundColor scaled to 255: 0.012 gives about 3, 0.025 about 6 and 0.045 about 11. The
  // tolerance of 2 absorbs rounding.
  EXPECT_NEAR(background.r, 3, 2);
  EXPECT_NEAR(background.g, 6, 2);
  EXPECT_NEAR(background.b, 11, 2);
  // Bright ink somewhere in the title's row, gold in the "Q U A R N" row.
  auto count = [&](int left, int top, int right, int bottom, auto&& test) {
    // The box leaves out its right and bottom edges and counts rows from the top. (18, 18, 43, 52)
    // is therefore 25 by 34 pixels, the size and inset of HourglassPin, and rows 736 to 786 are
    // StatusLine's 50-high strip, 58 above the bottom.
    int found = 0;
    for (int row = top; row < bottom; ++row)
      for (int x = left; x < right; ++x) found += test(pixels.At(x, row)) ? 1 : 0;
    return found;
  };
  auto bright = [](Engine::Color32 p) { return p.r > 150 && p.g > 150 && p.b > 150; };
  // Asks for blue more than 40 below red, which white and grey ink cannot meet.
  auto gold = [](Engine::Color32 p) { return p.r > 120 && p.b < p.r - 40; };
  EXPECT_GT(count(0, 104, 390, 148, bright), 50);
  EXPECT_GT(count(0, 82, 390, 106, gold), 20);
  // This box contains the place of the skip button, x 256 to 374 and y 14 to 58. Its caption
  // colour would count as bright, so zero shows the button is hidden. Starting at x = 60 leaves
  // out the hourglass, which ends at 43.
  EXPECT_EQ(count(60, 0, 390, 80, bright), 0);
  // The hourglass at the top left: its sand and glass on the dark plate.
  EXPECT_GT(count(18, 18, 43, 52, gold), 10);
  EXPECT_EQ(count(50, 18, 80, 52, gold), 0);
  // The status line near the bottom.
  EXPECT_GT(count(0, 844 - 108, 390, 844 - 58, [](Engine::Color32 p) { return p.r > 150; }), 20);
}

TEST_F(LaunchLoadingScreenTest, TheShippedPosterAndEmblemShowAndNoFilmIsOffered) {
  // Has to come before the launch scene loads: BuildSurface looks for the poster once, during
  // Awake.
  UseShippedPictures();
  ASSERT_NE(LaunchPresentation195::Poster(), nullptr);
  ASSERT_NE(LaunchPresentation195::Emblem(), nullptr);
  RegisterBareScenes(true);
  ASSERT_TRUE(Scenes().LoadSceneAsync("Launch").ok);
  frames.Step(0.05);
  LaunchLoadingScreen* screen = LaunchLoadingScreen::Current();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Illustrated195());
  Testing::UiDriver ui{frames};
  Engine::GameObject* emblem = ui.FindByName("QuarnEmblem");
  ASSERT_NE(emblem, nullptr);
  auto* image = emblem->GetComponent<Engine::UI::RawImage>();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->Enabled());
  Engine::GameObject* skip = ui.FindByName("SkipFilm");
  // Accepts both no result and an inactive object, so the check does not depend on whether the
  // search returns hidden objects.
  EXPECT_TRUE(!skip || !skip->ActiveInHierarchy()) << "a poster plays no film to skip";
  // The poster lights the screen's middle, between the brand block and the status line.
  const Engine::Image picture = ui.RenderPixels();
  // The plain background adds up to about 20 over its three channels, far below the threshold of
  // 90, so it cannot be counted as lit. The region holds 390 * 310 = 120900 pixels, of which 2000
  // is under two percent.
  int lit = 0;
  for (int row = 250; row < 560; ++row)
    for (int x = 0; x < 390; ++x) {
      const Engine::Color32 p = picture.At(x, row);
      lit += p.r + p.g + p.b > 90 ? 1 : 0;
    }
  EXPECT_GT(lit, 2000);
}

// The drawing path may change how it draws, never what: the screen stays the picture it was.
TEST_F(LaunchLoadingScreenTest, TheLaunchCanvasDrawsTheReferencePicture) {
  UseShippedPictures();
  RegisterBareScenes(true);
  ASSERT_TRUE(Scenes().LoadSceneAsync("Launch").ok);
  // The reference shows the screen after exactly this one step. The hourglass is ticked with the
  // clock's time, so another number or length of steps could draw a different moment.
  frames.Step(0.05);
  Testing::UiDriver ui{frames};
  // What the reference is recorded from, when a change of the screen is meant.
  ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("launch_reference.png").string()).ok);
  EXPECT_EQ(
      Testing::DifferenceFromReference(ui.RenderPixels(), "src/ui/screens/launch/testdata/launch_loading_screen.png"),
      "");
  EXPECT_EQ(
      Testing::DifferenceFromReference(ui.RenderPixels(), "src/ui/screens/launch/testdata/launch_loading_screen.png"),
      "");
}

}  // namespace
}  // namespace QuarnHalvane::UI
