/*
 * Checks which save key a production run arrives at, and that a scene ends up with one session or,
 * without a database, none. The scene tests share a fixture that adds bootstrap objects to a
 * running engine over a scoped data folder and captures the log. Settings and the launch extra
 * reader are reached through statics, so the tests set them up and clear them explicitly.
 */
#include "session/game_bootstrap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/game_database.h"
#include "core/save/arena_secrets_port.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "session/account_profile_slots.h"
#include "session/game_session.h"
#include "session/session_vocabulary.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"

namespace QuarnHalvane::Session {
namespace {

TEST(GameBootstrapTest, AcceptanceProfileNames) {
  const std::string longest = "acceptance_" + std::string(53, 'x');  // 64 characters
  struct Case {
    std::string name;
    bool accepted;
  };
  // The cases stand on both sides of each limit: "acceptance_a" has 12 characters and passes,
  // "acceptance_" has 11 and fails, and longest passes at 64 but fails with one more. The others
  // break the character set or the prefix.
  const Case cases[] = {
      {"acceptance_a", true},
      {"acceptance_", false},
      {longest, true},
      {longest + "x", false},
      {"acceptance_Ab", false},
      {"acceptance_a-b", false},
      {"acceptance_a.b", false},
      {"acceptance_run_07", true},
      {"Acceptance_run", false},
      {"", false},
      {"xacceptance_run", false},
  };
  for (const Case& c : cases) EXPECT_EQ(GameBootstrap::IsAcceptanceProfile(c.name), c.accepted) << c.name;
}

class BootstrapSceneTest : public ::testing::Test {
 protected:
  BootstrapSceneTest() { Engine::Log::SetEchoToStderr(false); }
  // The reader is static and outlives the fixture, so one left set would decide the save key of
  // the next test.
  ~BootstrapSceneTest() override { GameBootstrap::SetLaunchExtraReader(nullptr); }

  // The object stays inactive while the component is added, so that Awake runs only after the
  // database is set. Activating it runs Awake at once, and the tests can look for the session as
  // soon as this returns, without stepping a frame.
  GameBootstrap* AddBootstrap(std::shared_ptr<const GameDatabase> db) {
    auto* object = Engine::GameObject::Create("GameBootstrap");
    object->SetActive(false);
    auto* bootstrap = object->AddComponent<GameBootstrap>();
    bootstrap->SetDatabase(std::move(db));
    object->SetActive(true);
    return bootstrap;
  }

  std::shared_ptr<const GameDatabase> database = std::make_shared<GameDatabase>();
  // Members are destroyed in reverse order, so the log capture and the frame driver go first,
  // while the data folder is still in place.
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  Engine::LogCapture log;
};

TEST_F(BootstrapSceneTest, AnAcceptanceLaunchIsRememberedForLaterPlainLaunches) {
  EXPECT_EQ(GameBootstrap::ProductionSaveKey(), "profile");
  // Answers to the one expected name only, so asking for the extra under another name would fail
  // the test.
  GameBootstrap::SetLaunchExtraReader([](std::string_view name) -> std::optional<std::string> {
    if (name == "quarn_acceptance_profile") return "acceptance_smoke";
    return std::nullopt;
  });
  EXPECT_EQ(GameBootstrap::ProductionSaveKey(), "acceptance_smoke");

  // With no reader the name can come only from the settings, which shows that the launch before
  // stored it.
  GameBootstrap::SetLaunchExtraReader(nullptr);
  Engine::Settings::Shared().Unload();  // a new run reads the stored file
  EXPECT_EQ(GameBootstrap::ProductionSaveKey(), "acceptance_smoke");

  // A refused name neither replaces the remembered profile nor sends the run back to "profile".
  GameBootstrap::SetLaunchExtraReader([](std::string_view) -> std::optional<std::string> { return "Bad-Name"; });
  EXPECT_EQ(GameBootstrap::ProductionSaveKey(), "acceptance_smoke");
}

TEST_F(BootstrapSceneTest, TwoBootstrapsMakeOneSessionAndLogNothing) {
  AddBootstrap(database);
  AddBootstrap(database);
  // Counts over the root objects, since FindFirstObjectByType would return one session even if
  // there were two.
  int sessions = 0;
  for (size_t i = 0; i < frames.GetRuntime().Scenes().ActiveScene().RootCount(); ++i)
    if (frames.GetRuntime().Scenes().ActiveScene().Root(i)->GetComponent<GameSession>()) ++sessions;
  EXPECT_EQ(sessions, 1);
  // The second bootstrap finds a compatible session and returns it quietly; a conflict would have
  // logged an error here.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[GameBootstrap]"), 0);
  auto* session = Engine::FindFirstObjectByType<GameSession>();
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(session->IsReady());
  EXPECT_EQ(session->SaveProfileKey(), "profile");
}

TEST_F(BootstrapSceneTest, ADesktopRunHasNoLaunchExtraAndSavesUnderTheProductionKey) {
  // No launch extra reader is set: the desktop has no launch intent.
  AddBootstrap(database);
  auto* session = Engine::FindFirstObjectByType<GameSession>();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->SaveProfileKey(), "profile");
  // Working out the key of a plain launch must not write the setting; only an accepted extra does.
  EXPECT_FALSE(Engine::Settings::Shared().Has(GameBootstrap::AcceptanceProfileSetting));
  EXPECT_TRUE(GameBootstrap::IsProductionCompatible(session));
  session->SaveNow();
  EXPECT_TRUE(std::filesystem::exists(dataFolder.Path() / "saves" / "profile.json"));
  // The production session keeps the server connection's secrets under this installation's key.
  const Core::ArenaSecretsPort* secrets = Core::ArenaSecretsPort::Installed();
  ASSERT_NE(secrets, nullptr);
  const std::optional<std::string> sealed = secrets->Protect("token");
  ASSERT_TRUE(sealed);
  EXPECT_EQ(secrets->Unprotect(*sealed), "token");
}

TEST_F(BootstrapSceneTest, WithoutDatabaseNothingIsCreated) {
  AddBootstrap(nullptr);
  EXPECT_EQ(Engine::FindFirstObjectByType<GameSession>(true), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                      "[GameBootstrap] No GameDatabase assigned, so the game cannot start. Assign one on the bootstrap "
                      "object in the scene."),
            1);
}

TEST_F(BootstrapSceneTest, ADebugSessionIsKeptWithAConflictError) {
  // Differs from production in both ways, a fake clock and another key, and the conflict message
  // has to name both.
  auto* debug = GameSession::Create(database, true, "debug_profile");
  EXPECT_EQ(GameBootstrap::EnsureSession(database, "GameBootstrap"), debug);
  // Has to stop the test on failure, because back() on an empty list below would be undefined.
  ASSERT_EQ(log.Count(Engine::LogLevel::Error, "[GameBootstrap]"), 1);
  EXPECT_EQ(log.Entries(Engine::LogLevel::Error).back().message,
            "[GameBootstrap] Bootstrap conflict: this scene already has a session on profile 'debug_profile' with a "
            "FAKE clock, which is not the production configuration (profile 'profile', device clock). Using it anyway "
            "because a second session would corrupt the save, but this build is NOT running as production. Remove the "
            "debug bootstrap from the production scene.");
  EXPECT_FALSE(GameBootstrap::IsProductionCompatible(debug));
  EXPECT_FALSE(GameBootstrap::IsProductionCompatible(nullptr));
}

TEST_F(BootstrapSceneTest, SelectedAccountKeyNeedsItsRootAShapeAndFilesOnTheDevice) {
  const std::string hex(64, 'a');
  const std::string good = "profile-account-" + hex;
  auto saves = dataFolder.Path() / "saves";
  std::filesystem::create_directories(saves);
  // Only the backup file exists, without "profile-account-….json" itself: that alone is enough for
  // the account to count as present on the device.
  std::ofstream(saves / (good + ".json.bak")) << "{}";

  struct Case {
    std::string stored;
    std::string expected;
  };
  // Apart from the first, each entry fails for its own reason: 63 or 65 digits instead of 64,
  // upper case, another root, no files, or no account shape at all. Every one falls back to the
  // root that was asked for.
  const Case cases[] = {
      {good, good},
      {"profile-account-" + std::string(63, 'a'), "profile"},
      {"profile-account-" + std::string(65, 'a'), "profile"},
      {"profile-account-" + std::string(64, 'A'), "profile"},
      {"other-account-" + hex, "profile"},
      {"profile-account-" + std::string(64, 'b'), "profile"},  // well formed but no files
      {"../../etc/passwd", "profile"},
  };
  for (const Case& c : cases) {
    Engine::Settings::Shared().SetString("quarn.account.selected.profile", c.stored);
    EXPECT_EQ(AccountProfileSlots::Selected("profile"), c.expected) << c.stored;
  }
  // Root takes an account key back to the profile it belongs to, and returns a key without an
  // account part unchanged.
  EXPECT_EQ(AccountProfileSlots::Root(good), "profile");
  EXPECT_EQ(AccountProfileSlots::Root("acceptance_x"), "acceptance_x");
}

}  // namespace
}  // namespace QuarnHalvane::Session
