// The account switch over real sessions in a temporary data folder: the open colony is saved,
// the other account's save is staged and selected, and the next session opens it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "core/game_database.h"
#include "core/save/arena_remote_view.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "server/account_login_reply.h"
#include "server/arena_credential_store.h"
#include "server/arena_remote_client.h"
#include "session/account_profile_slots.h"
#include "session/game_session.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

namespace Json = Engine::Json;

constexpr const char* Url = "https://game.example";

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class AccountSwitchSessionTest : public ::testing::Test {
 protected:
  AccountSwitchSessionTest() {
    Engine::Log::SetEchoToStderr(false);
    Server::ArenaCredentialStore::Install();
  }
  ~AccountSwitchSessionTest() override {
    if (session) End();
    GameSession::PendingCloudProfile().reset();
  }

  GameSession& Start() {
    session = GameSession::Create(database, true, AccountProfileSlots::Selected("profile"));
    frames.StepFrames(4);
    EXPECT_TRUE(session->IsReady());
    return *session;
  }
  void End() {
    Engine::Object::Destroy(&session->GetGameObject());
    frames.Step(0.01);
    session = nullptr;
  }
  std::filesystem::path SaveFile(const std::string& key) const {
    return dataFolder.Path() / GameSession::SavesFolder / (key + ".json");
  }
  // The server's world of an account: a colony of this build, as a save writes it.
  Core::ArenaRemoteView WorldView(const std::string& player, const std::string& text) const {
    Core::ArenaRemoteView view;
    view.PlayerId = player;
    view.WorldJson = text;
    view.WorldRevision = 3;
    view.ColonyEconomyProtocol = 1;
    return view;
  }
  static Server::AccountLoginReply Login(const std::string& player, std::optional<std::string> bearer) {
    Server::AccountLoginReply login;
    login.PlayerId = player;
    login.Bearer = std::move(bearer);
    return login;
  }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  GameSession* session = nullptr;
};

TEST_F(AccountSwitchSessionTest, TheSwitchSavesSelectsTheAccountsSaveAndTheNextSessionOpensIt) {
  GameSession& first = Start();
  first.SaveNow();
  const std::string world = ReadText(SaveFile("profile"));
  const Server::AccountLoginReply login = Login("pB", "tokB");
  const Core::ArenaRemoteView view = WorldView("pB", world);

  first.StageAccountSwitch(Url, &login, &view);
  const std::string key = AccountProfileSlots::Key("profile", Url, "pB");
  EXPECT_FALSE(first.IsReady());
  EXPECT_EQ(GameSession::PendingCloudProfile(), key);
  Engine::Settings::Shared().Unload();
  EXPECT_EQ(Engine::Settings::Shared().GetString("quarn.account.selected.profile"), key);
  End();

  GameSession& next = Start();
  EXPECT_EQ(next.SaveProfileKey(), key);
  ASSERT_NE(next.Remote(), nullptr);
  EXPECT_EQ(next.Remote()->Connection().PlayerId, "pB");
  EXPECT_EQ(next.Remote()->Connection().Url, Url);
  EXPECT_EQ(next.Remote()->Connection().Bearer(), "tokB");
  EXPECT_EQ(next.Remote()->Connection().AppliedWorldRevision, 3);
}

TEST_F(AccountSwitchSessionTest, ARefusedSwitchLeavesTheColonyOpenAndNothingSelected) {
  GameSession& first = Start();
  first.SaveNow();
  const std::string world = ReadText(SaveFile("profile"));
  const Server::AccountLoginReply login = Login("pB", std::nullopt);
  const Core::ArenaRemoteView view = WorldView("pB", world);

  try {
    first.StageAccountSwitch(Url, &login, &view);
    ADD_FAILURE() << "staged";
  } catch (const Engine::InvalidOperationError& refusal) {
    EXPECT_STREQ(refusal.what(), AccountProfileSlots::UnverifiedText);
  }
  EXPECT_TRUE(first.IsReady());
  EXPECT_EQ(GameSession::PendingCloudProfile(), std::nullopt);
  EXPECT_FALSE(Engine::Settings::Shared().Has("quarn.account.selected.profile"));
  EXPECT_FALSE(std::filesystem::exists(SaveFile(AccountProfileSlots::Key("profile", Url, "pB"))));
}

}  // namespace
}  // namespace QuarnHalvane::Session
