/*
 * Tests which development files are adopted or refused, and that the plain token stays out of what
 * the game writes and logs. The fixture installs the credential store first, because the
 * connection records need it to protect a token, and hands Load a callback that counts saves.
 * Comparing a record's save text before and after a call shows whether Load changed it. The tests
 * compile in debug and release builds alike, and Built chooses what is expected.
 */
#include "server/arena_development_connection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/save/arena_secrets_port.h"
#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "server/account_endpoint_policy.h"
#include "server/arena_credential_store.h"
#include "testing/scoped_data_folder.h"

namespace QuarnHalvane::Server {
namespace {

constexpr std::string_view Token = "dev-token-51c9e0";

class ArenaDevelopmentConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override { ArenaCredentialStore::Install(); }
  void WriteFile(std::string_view text) {
    ASSERT_TRUE(Engine::FileSystem::WriteFile(folder.Path() / ArenaDevelopmentConnection::FileName, text).ok);
  }
  // An unchanged record has to give the same text twice. That holds as long as writing does not
  // seal the token again, since each sealing takes a fresh nonce.
  static std::string Saved(const Core::ArenaConnection& connection) {
    return Engine::Json::ToJsonText(connection, Engine::Json::Profile::Save);
  }
  Testing::ScopedDataFolder folder;
  int saves = 0;
  std::function<void()> saveNow = [this] { ++saves; };
};

TEST_F(ArenaDevelopmentConnectionTest, AdoptsTheFilesAddressTokenAndPlayerAndSaves) {
  WriteFile(R"({"Url":"http://127.0.0.1:5279/","Bearer":"dev-token-51c9e0","PlayerId":"p1","ColonyEconomy":true})");
  Core::ArenaConnection live;
  // A member that the file does not carry, to show that adoption keeps the rest of the live
  // record.
  live.PendingColony = Engine::Json::Parse(R"({"action":"build"})").Value;
  const std::string before = Saved(live);
  std::optional<std::string> error = "kept";
  const bool adopted = ArenaDevelopmentConnection::Load(live, error, saveNow);
  // A release build has to leave the error, the record and the save count alone; the return skips
  // the adoption checks below.
  if constexpr (!ArenaDevelopmentConnection::Built) {
    EXPECT_FALSE(adopted);
    EXPECT_EQ(error, "kept");
    EXPECT_EQ(Saved(live), before);
    EXPECT_EQ(saves, 0);
    return;
  }
  ASSERT_TRUE(adopted);
  // Load writes the error only when it fails, so an earlier text outlives a success.
  EXPECT_EQ(error, "kept");
  EXPECT_EQ(live.Url, "http://127.0.0.1:5279");
  EXPECT_EQ(live.PlayerId, "p1");
  EXPECT_EQ(live.Bearer(), Token);
  EXPECT_TRUE(live.PendingColony);
  EXPECT_FALSE(live.ColonyEconomy);  // only the address, token and player are taken
  EXPECT_EQ(saves, 1);
}

TEST_F(ArenaDevelopmentConnectionTest, RefusesAFileItCannotTakeAndChangesNothing) {
  if constexpr (!ArenaDevelopmentConnection::Built) GTEST_SKIP() << "a release build has no development file";
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::string error;
  };
  // The live record below belongs to "p1", and each file differs from an acceptable one in one
  // respect, so the expected text names the check that stopped it. Plain http is refused for
  // dev.example.com, while the loopback address in the test above passes with it.
  const Case cases[] = {
      {"no file", std::nullopt, ArenaDevelopmentConnection::MissingText},
      {"another player", R"({"Url":"https://dev.example.com","Bearer":"t","PlayerId":"p2"})",
       ArenaDevelopmentConnection::OtherAccountText},
      {"refused address", R"({"Url":"http://dev.example.com","Bearer":"t","PlayerId":"p1"})",
       AccountEndpointPolicy::Error()},
      {"address with a query", R"({"Url":"https://dev.example.com/?a=1","Bearer":"t","PlayerId":"p1"})",
       AccountEndpointPolicy::Error()},
      {"not JSON", "Url=https://dev.example.com", ArenaDevelopmentConnection::UnreadableText},
      {"not an object", R"(["https://dev.example.com"])", ArenaDevelopmentConnection::UnreadableText},
      {"a member of another type", R"({"Url":"https://dev.example.com","Bearer":"t","PlayerId":7})",
       ArenaDevelopmentConnection::UnreadableText},
      {"no token", R"({"Url":"https://dev.example.com","PlayerId":"p1"})", ArenaDevelopmentConnection::UnreadableText},
      {"no address", R"({"Bearer":"t","PlayerId":"p1"})", ArenaDevelopmentConnection::UnreadableText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder; a case without a file would otherwise load the one left by the
    // case before.
    std::filesystem::remove(folder.Path() / ArenaDevelopmentConnection::FileName);
    if (c.file) WriteFile(*c.file);
    Core::ArenaConnection live;
    live.PlayerId = "p1";
    live.Url = "https://live.example.com";
    ASSERT_TRUE(live.SetBearer("live-token"));
    const std::string before = Saved(live);
    std::optional<std::string> error;
    saves = 0;
    EXPECT_FALSE(ArenaDevelopmentConnection::Load(live, error, saveNow));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(Saved(live), before);
    // The save text holds the token only in protected form; this shows that it still opens to the
    // old one.
    EXPECT_EQ(live.Bearer(), "live-token");
    EXPECT_EQ(saves, 0);
  }
}

// Wherever the token passes (a sign-in, an older save's plain member, the development file, a
// key file that cannot be used), no file the game writes and no log line holds it.
TEST_F(ArenaDevelopmentConnectionTest, ThePlainTokenIsInNoFileAndNoLogLine) {
  // Capturing starts before the first token is sealed, so that lines logged on the way are
  // searched too.
  Engine::LogCapture log;
  const std::filesystem::path saves = folder.Path() / "saves";
  std::filesystem::create_directories(saves);
  auto save = [&](const Core::ArenaConnection& connection, const char* name) {
    ASSERT_TRUE(Engine::FileSystem::WriteFile(saves / name, Saved(connection)).ok);
  };

  Core::ArenaConnection signedIn;
  ASSERT_TRUE(signedIn.SetBearer(Token));
  save(signedIn, "signed-in.json");

  Core::ArenaConnection older;
  Engine::Json::ReadContext context;
  ASSERT_TRUE(Engine::Json::FromJson(Engine::Json::Parse(R"({"Bearer":"dev-token-51c9e0"})").Value, older, context));
  EXPECT_EQ(older.Bearer(), Token);
  save(older, "older.json");

  WriteFile(R"({"Url":"https://dev.example.com","Bearer":"dev-token-51c9e0","PlayerId":"p1"})");
  Core::ArenaConnection developer;
  std::optional<std::string> error;
  // The callback runs after the live record was replaced, so it writes the adopted connection. A
  // release build does not call it, and developer.json is then not made.
  ArenaDevelopmentConnection::Load(developer, error, [&] { save(developer, "developer.json"); });

  // A key file others may read: nothing is protected, and the read issue names no token.
  ArenaCredentialStore::Forget();
  // Without the Forget above, the key in memory would go on serving and the wider mode would go
  // unnoticed.
  ASSERT_EQ(::chmod((folder.Path() / ArenaCredentialStore::KeyFileName).c_str(), 0644), 0);
  Core::ArenaConnection refused;
  Engine::Json::ReadContext refusedContext;
  // Reading still succeeds when the token cannot be protected: the record comes back without it,
  // and the context holds the issue.
  ASSERT_TRUE(
      Engine::Json::FromJson(Engine::Json::Parse(R"({"Bearer":"dev-token-51c9e0"})").Value, refused, refusedContext));
  EXPECT_FALSE(refused.SetBearer(Token));
  EXPECT_EQ(refused.Bearer(), std::nullopt);
  // Logging the issues puts their text into the capture, where the search at the end covers it.
  for (const Engine::Json::ReadIssue& issue : refusedContext.Issues())
    Engine::Log::Warning("[ArenaConnection] " + issue.Path + ": " + issue.Message);
  save(refused, "refused.json");

  int searched = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    // The development file is the test's own input and holds the token in plain text, so it is
    // left out.
    if (!entry.is_regular_file() || entry.path().filename() == ArenaDevelopmentConnection::FileName) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(Token), std::string::npos) << entry.path();
    ++searched;
  }
  // signed-in.json, older.json, refused.json and the key file make 4; a debug build adds
  // developer.json for 5. The lower bound keeps the search from passing because it found nothing
  // to read.
  EXPECT_GE(searched, 4);  // the saves and the key file
  // With no entries the loop below would pass without checking a line.
  EXPECT_FALSE(log.Entries().empty());
  for (const Engine::LogEntry& entry : log.Entries()) EXPECT_EQ(entry.message.find(Token), std::string::npos);
}

}  // namespace
}  // namespace QuarnHalvane::Server
