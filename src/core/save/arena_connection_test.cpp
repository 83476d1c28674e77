/*
 * Checks that a connection record writes its bearer and deletion receipt only in protected form,
 * that a damaged member falls back to its default, and that a saved record reads back the same.
 * The fixture installs a fake secrets port before each test and removes it afterwards, so the
 * record's own protecting and opening run through that fake. The tests build a record by hand or
 * from JSON text, write it with the Save profile, and then search the text or read it back.
 */
#include "core/save/arena_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/save/arena_secrets_port.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {
namespace {

constexpr std::string_view Token = "plain-token-7f3a";
constexpr std::string_view Receipt = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";

// Reversible and recognisable: enough to see which form lands where.
class FakeSecrets final : public ArenaSecretsPort {
 public:
  bool protects = true;
  // Counts failed opens too, so an unchanged count proves that the record answered from a token it
  // had kept.
  int opens = 0;
  int failOpens = 0;  // the next so many opens fail
  std::optional<std::string> Protect(std::string_view secret) const override {
    if (!protects) return std::nullopt;
    // Reversed as well as prefixed, so "first" becomes "sealed:tsrif" and a search of the saved
    // text for the plain token cannot match the sealed one.
    std::string sealed(secret.rbegin(), secret.rend());
    return "sealed:" + sealed;
  }
  std::optional<std::string> Unprotect(std::string_view text) const override {
    // Unprotect is const in the port, so the counters change through a cast; that is defined
    // behaviour only while the FakeSecrets object itself is not const, as in the fixture.
    auto& self = const_cast<FakeSecrets&>(*this);
    ++self.opens;
    // Comes before the prefix check, so a forced failure is used up by the next call whatever its
    // text.
    if (self.failOpens > 0) {
      --self.failOpens;
      return std::nullopt;
    }
    if (!text.starts_with("sealed:")) return std::nullopt;
    // 7 is the length of "sealed:".
    text.remove_prefix(7);
    return std::string(text.rbegin(), text.rend());
  }
};

class ArenaConnectionTest : public ::testing::Test {
 protected:
  // The port is installed as a pointer to a fixture member, so TearDown has to clear it before the
  // fixture is destroyed.
  void SetUp() override { ArenaSecretsPort::Install(&secrets); }
  void TearDown() override { ArenaSecretsPort::Install(nullptr); }

  static ArenaConnection Read(std::string_view text, Engine::Json::ReadContext& context) {
    ArenaConnection connection;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. Issues with single members go to the caller's context and do not make the read fail.
    EXPECT_TRUE(Engine::Json::FromJson(Engine::Json::Parse(text).Value, connection, context));
    return connection;
  }
  static std::string Saved(const ArenaConnection& connection) {
    return Engine::Json::ToJsonText(connection, Engine::Json::Profile::Save);
  }
  FakeSecrets secrets;
};

// The old key is written "bearer" here and "Bearer" in the next test; both must be taken, so the
// match ignores case.
TEST_F(ArenaConnectionTest, APlainBearerOfAnOlderSaveIsProtectedAsReadAndNeverWrittenAgain) {
  Engine::Json::ReadContext context;
  const ArenaConnection connection =
      Read(R"({"Url":"https://game.example.com","bearer":"plain-token-7f3a","PlayerId":"p1"})", context);
  EXPECT_FALSE(context.HasIssues());
  EXPECT_EQ(connection.Bearer(), Token);
  EXPECT_EQ(connection.ProtectedBearer, "sealed:a3f7-nekot-nialp");
  const std::string saved = Saved(connection);
  EXPECT_EQ(saved.find(Token), std::string::npos);
  const Engine::Json::Value json = Engine::Json::Parse(saved).Value;
  EXPECT_TRUE(json.TryGetObject()->Find("ProtectedBearer"));
  // Ignores case so that neither spelling of the plain key gets through; "ProtectedBearer" is a
  // different whole name and does not match.
  EXPECT_FALSE(json.TryGetObject()->FindIgnoreCase("Bearer"));

  // Read back, the protected form is what opens.
  Engine::Json::ReadContext again;
  EXPECT_EQ(Read(saved, again).Bearer(), Token);
}

TEST_F(ArenaConnectionTest, APlainBearerThatCannotBeProtectedIsDroppedNotKept) {
  // Replaces what SetUp installed, so the read has no port at all to protect the token with.
  ArenaSecretsPort::Install(nullptr);
  Engine::Json::ReadContext context;
  const ArenaConnection connection = Read(R"({"Bearer":"plain-token-7f3a"})", context);
  EXPECT_EQ(connection.Bearer(), std::nullopt);
  EXPECT_TRUE(connection.ProtectedBearer.empty());
  ASSERT_EQ(context.Issues().size(), 1u);
  // The arena section puts such messages into its log warnings, so the message must not quote the
  // token.
  EXPECT_EQ(context.Issues()[0].Message.find(Token), std::string::npos);
  EXPECT_EQ(Saved(connection).find(Token), std::string::npos);
}

TEST_F(ArenaConnectionTest, SettingTheBearerProtectsItOrChangesNothing) {
  ArenaConnection connection;
  ASSERT_TRUE(connection.SetBearer("first"));
  const std::string protectedFirst = connection.ProtectedBearer;

  secrets.protects = false;
  // A refused protection must leave the stored form and the opened value alike, or the record
  // would lose a working token.
  EXPECT_FALSE(connection.SetBearer("second"));
  EXPECT_EQ(connection.ProtectedBearer, protectedFirst);
  EXPECT_EQ(connection.Bearer(), "first");

  // Clearing succeeds while protection is still refused, since there is nothing to seal.
  EXPECT_TRUE(connection.SetBearer(""));
  EXPECT_TRUE(connection.ProtectedBearer.empty());
  EXPECT_EQ(connection.Bearer(), std::nullopt);

  secrets.protects = true;
  ASSERT_TRUE(connection.SetDeletionReceipt(std::string(Receipt)));
  EXPECT_EQ(connection.DeletionReceipt(), std::string(Receipt));
  EXPECT_EQ(Saved(connection).find(std::string(Receipt)), std::string::npos);
}

TEST_F(ArenaConnectionTest, AFailedOpeningIsTriedAgainAndAnOpenedOneIsKept) {
  ArenaConnection connection;
  // Set directly and not through SetBearer, so the record holds a protected form that it has not
  // opened yet.
  connection.ProtectedBearer = *secrets.Protect(Token);
  secrets.failOpens = 1;
  // The first call takes failOpens from 1 to 0 and yields nothing; the second opens the token,
  // which shows that a failure is not remembered.
  EXPECT_EQ(connection.Bearer(), std::nullopt);
  EXPECT_EQ(connection.Bearer(), Token);
  const int opened = secrets.opens;
  EXPECT_EQ(connection.Bearer(), Token);
  EXPECT_EQ(secrets.opens, opened);
  // A protected form changed from outside is opened anew, never answered with the old token.
  connection.ProtectedBearer = *secrets.Protect("other");
  EXPECT_EQ(connection.Bearer(), "other");
}

TEST_F(ArenaConnectionTest, ANullOrMistypedMemberKeepsItsDefault) {
  struct Case {
    const char* json;
    std::function<void(const ArenaConnection&)> check;
    // Whether the read reports the member: null is passed over silently, a wrong kind is an issue.
    bool issue;
  };
  // Damage stays as small as it can: of the two AppliedUses entries only "u2" is lost, and a
  // PendingMiniStart207 that gives just its Kind still has the default Config. 1.5 is no whole
  // number, so the revision stays 0.
  const Case cases[] = {
      {R"({"PlayerId":null})", [](const auto& c) { EXPECT_EQ(c.PlayerId, ""); }, false},
      {R"({"DeviceId":null})", [](const auto& c) { EXPECT_EQ(c.DeviceId.size(), 32u); }, false},
      {R"({"PendingColony":null})", [](const auto& c) { EXPECT_FALSE(c.PendingColony); }, false},
      {R"({"ColonyEconomy":"yes"})", [](const auto& c) { EXPECT_FALSE(c.ColonyEconomy); }, true},
      {R"({"PendingColony":"build"})", [](const auto& c) { EXPECT_FALSE(c.PendingColony); }, true},
      {R"({"WorldCheckpoint":[1]})", [](const auto& c) { EXPECT_FALSE(c.WorldCheckpoint); }, true},
      {R"({"AppliedWorldRevision":1.5})", [](const auto& c) { EXPECT_EQ(c.AppliedWorldRevision, 0); }, true},
      {R"({"PendingMiniStart207":{"Kind":7}})",
       [](const auto& c) { EXPECT_EQ(c.PendingMiniStart207->Config, "mini-090-v1"); }, false},
      {R"({"AppliedUses":{"u1":true,"u2":"no"}})",
       [](const auto& c) {
         EXPECT_EQ(c.AppliedUses, (Engine::Json::InsertionOrderedMap<bool>{{"u1", true}}));
       },
       true},
      {R"({"PendingColony":{"action":"build"},"ColonyEconomy":true})",
       [](const auto& c) {
         EXPECT_TRUE(c.ColonyEconomy);
         EXPECT_TRUE(c.PendingColony->IsObject());
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // New for each case, so that an issue from one does not count in the next.
    Engine::Json::ReadContext context;
    c.check(Read(c.json, context));
    EXPECT_EQ(context.HasIssues(), c.issue);
  }
}

TEST_F(ArenaConnectionTest, EveryRecordIsANewInstallationAndKeepsItsIdOnceSaved) {
  const ArenaConnection first;
  const ArenaConnection second;
  for (const ArenaConnection* c : {&first, &second}) {
    EXPECT_EQ(c->DeviceId.size(), 32u);
    EXPECT_TRUE(std::all_of(c->DeviceId.begin(), c->DeviceId.end(),
                            [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); }));
  }
  // Two records made side by side must differ, which a fixed default id would fail.
  EXPECT_NE(first.DeviceId, second.DeviceId);
  Engine::Json::ReadContext context;
  // Read starts from a new record with an id of its own, so equality shows that the saved id
  // replaced it.
  EXPECT_EQ(Read(Saved(first), context).DeviceId, first.DeviceId);
}

TEST_F(ArenaConnectionTest, TheCachedViewAndEveryPendingCommandComeBackAsSaved) {
  ArenaConnection connection;
  connection.Url = "https://game.example.com";
  connection.PlayerId = "p1";
  ASSERT_TRUE(connection.SetBearer(Token));
  connection.PendingColony = Engine::Json::Parse(R"({"action":"build","requestId":"r1","revision":4})").Value;
  connection.PendingColonyOperation = "ark";
  connection.WorldCheckpoint = Engine::Json::Parse(R"({"Resources":{"Amounts":{"Metal":1.50}}})").Value;
  connection.WorldCheckpointRevision = 9;
  connection.PendingWorldUse =
      ArenaItemUse{"u1", connection.DeviceId, "GeneralSpeedup5Minutes", "lane:1:2", false, false};
  connection.PendingMiniStart207 =
      MiniStartIntent207{"r", "https://game.example.com", "p1", "prof", "mini-090-v1", MiniKind::ShieldRicochet};
  connection.AppliedUses = {{"u0", true}};
  // A reference into connection.CachedView; the checks below still read through it, so CachedView
  // must not be reset or replaced before them.
  ArenaRemoteView& view = connection.CachedView.emplace();
  view.PlayerId = "p1";
  view.WorldRevision = 12;
  view.WorldJson = R"({"b":1})";
  view.WorldHash = std::string(64, 'C');
  view.Items = {{"GeneralSpeedup5Minutes", 3}};
  view.HasPassword = false;
  view.Progress.emplace().Vip = 4;

  const std::string saved = Saved(connection);
  Engine::Json::ReadContext context;
  const ArenaConnection back = Read(saved, context);
  EXPECT_FALSE(context.HasIssues());
  // Comparing the whole text also covers the written members that the single checks below do not
  // name.
  EXPECT_EQ(Saved(back), saved);
  EXPECT_EQ(back.Bearer(), Token);
  ASSERT_TRUE(back.CachedView);
  EXPECT_EQ(back.CachedView->WorldJson, view.WorldJson);
  EXPECT_EQ(back.CachedView->Progress->Vip, 4);
  EXPECT_EQ(back.CachedView->HasPassword, false);
  EXPECT_EQ(back.WorldCheckpoint, connection.WorldCheckpoint);
  EXPECT_EQ(back.PendingMiniStart207, connection.PendingMiniStart207);
  EXPECT_EQ(saved.find(Token), std::string::npos);
}

}  // namespace
}  // namespace QuarnHalvane::Core
