/*
 * Tests the account keys, the stored selection, the ownership match and the staging of a save. Key
 * and match tests call the static methods directly; staging tests use a fixture with an in-memory
 * storage and a secrets port whose sealed texts can be read by eye. World, View and Login build
 * inputs that Stage accepts, and each refusal case spoils one of them or the storage. SaveOf
 * builds an existing save with marker members that show what was kept and what was renewed.
 */
#include "session/account_profile_slots.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "core/save/arena_secrets_port.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/settings/settings.h"
#include "server/account_login_reply.h"
#include "server/settlement_client_207.h"
#include "session/save_storage.h"
#include "testing/scoped_data_folder.h"

namespace QuarnHalvane::Session {
namespace {

namespace Json = Engine::Json;
using Json::Value;

// Written without a trailing slash and in lower case, which is the form that addresses are reduced
// to before hashing.
constexpr const char* Url = "https://a.example";
// SHA-256 of "https://a.example\np1".
constexpr const char* P1Digest = "f34c31fba563b19139330575f71303d587e873fa15d639895b69fbede51b1c43";

// Sealing only adds a prefix, so a test can tell a protected token from a plain one and still see
// which token it was.
class MarkedSecrets final : public Core::ArenaSecretsPort {
 public:
  std::optional<std::string> Protect(std::string_view secret) const override { return "sealed:" + std::string(secret); }
  std::optional<std::string> Unprotect(std::string_view text) const override {
    // Text without the prefix was not sealed here and gives nothing, rather than passing through
    // as a token.
    if (!text.starts_with("sealed:")) return std::nullopt;
    // 7 is the length of "sealed:".
    return std::string(text.substr(7));
  }
};

// Save texts in memory; a key may hold only a backup, and a read-back may be altered.
class MemoryStorage final : public ISaveStorage, public ISaveRecoveryStorage {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> backups;
  // When set, changes what Read returns while the stored text stays as written. This imitates a
  // storage that does not give back what it was given.
  std::function<std::string(std::string)> alterRead;
  int writes = 0;

  bool Exists(std::string_view key) const override { return files.contains(std::string(key)); }
  std::optional<std::string> Read(std::string_view key) override {
    const auto found = files.find(std::string(key));
    if (found == files.end()) return std::nullopt;
    // An empty function counts as false, so by default the stored text comes back unchanged.
    return alterRead ? alterRead(found->second) : found->second;
  }
  std::optional<std::string> ReadBackup(std::string_view) override { return std::nullopt; }
  void Write(std::string_view key, std::string_view json) override {
    ++writes;
    files[std::string(key)] = std::string(json);
  }
  void Delete(std::string_view key) override { files.erase(std::string(key)); }
  // A key found only in `backups` has recovery files yet does not exist, which is the state that
  // Stage answers with RecoverFirstText.
  bool HasRecoveryFiles(std::string_view key) const override {
    return Exists(key) || backups.contains(std::string(key));
  }
  void PreserveBackupOnNextWrite(std::string_view) override {}
};

// Model 79 is the lowest that Stage accepts. "Unknown" shows that members the code does not know
// are carried along, and the entry in "Quests" shows that the server's quests are not.
Json::Object World(int64_t model = 79) {
  Json::Object world;
  world.Set("ResourceModelVersion", model);
  world.Set("Buildings", Json::Array());
  world.Set("WorldMap", Json::Object());
  world.Set("Unknown", "kept");
  world.Set("Arena", Json::Object());
  world.Set("Quests", Json::Parse(R"({"Journal":1})").Value);
  return world;
}

// The defaults belong to the player that Login names, with a revision above 0, so a test changes
// only the argument it is about.
Core::ArenaRemoteView View(const Json::Object& world, std::string player = "p1", int64_t revision = 5) {
  Core::ArenaRemoteView view;
  view.PlayerId = std::move(player);
  view.WorldJson = Json::WriteCompact(Value(world));
  view.WorldRevision = revision;
  view.ColonyEconomyProtocol = 1;
  return view;
}

// The default token differs from the "sealed:old" that SaveOf stores, so a renewed connection can
// be told from an untouched one.
Server::AccountLoginReply Login(std::optional<std::string> player = "p1", std::optional<std::string> bearer = "tok2") {
  Server::AccountLoginReply login;
  login.PlayerId = std::move(player);
  login.Bearer = std::move(bearer);
  return login;
}

// A save signed in to `url` as `player`, its colony linked to `linked` when given.
std::string SaveOf(std::string url, std::string player, std::optional<std::string> linked = std::nullopt) {
  // "CachedView" has to disappear when the save is staged and "PendingColony" has to survive, so
  // together they show that the connection is updated and not replaced.
  Json::Object connection;
  connection.Set("Url", std::move(url));
  connection.Set("ProtectedBearer", "sealed:old");
  connection.Set("PlayerId", std::move(player));
  connection.Set("CachedView", Json::Parse(R"({"PlayerId":"p1"})").Value);
  connection.Set("PendingColony", Json::Parse(R"({"requestId":"r1"})").Value);
  Json::Object arena;
  arena.Set("Connection", std::move(connection));
  Json::Object save;
  // The server's world in World has no "Colony", so finding "mine" later proves that the local
  // save was used.
  save.Set("Colony", "mine");
  save.Set("Arena", std::move(arena));
  // An empty text still writes a link with an empty account; only nullopt leaves the link out.
  if (linked) {
    Json::Object link;
    link.Set("Account", *linked);
    save.Set("ColonyLink", std::move(link));
  }
  return Json::WriteIndented(Value(std::move(save)));
}

// Follows both members unchecked, so the document must have an "Arena" with a "Connection". The
// reference is valid only while that document lives.
const Value& ConnectionOf(const Value& document) { return *document.Find("Arena")->Find("Connection"); }

// Installs the secrets for the length of each test and takes them out again, because the installed
// pointer leads to a member that ends with the fixture.
class AccountProfileSlotsTest : public ::testing::Test {
 protected:
  AccountProfileSlotsTest() { Core::ArenaSecretsPort::Install(&secrets); }
  ~AccountProfileSlotsTest() override { Core::ArenaSecretsPort::Install(nullptr); }

  std::string Stage(std::string_view current, const Server::AccountLoginReply* login, const Core::ArenaRemoteView* view,
                    std::string_view url = Url) {
    // One storage object plays both roles, so the files and the recovery answers agree with each
    // other.
    return AccountProfileSlots::Stage(storage, storage, current, url, login, view);
  }
  // Uses at, so a key that was never written throws instead of adding an empty entry to the map.
  Value Saved(const std::string& key) { return Json::Parse(storage.files.at(key)).Value; }

  MarkedSecrets secrets;
  MemoryStorage storage;
  const std::string accountKey = std::string("profile-account-") + P1Digest;
};

TEST(AccountProfileSlotsKeyTest, OneKeyPerAccountAndServerUnderTheRootNeverNested) {
  struct Case {
    const char* current;
    const char* url;
    const char* player;
    bool same;
  };
  // Slashes and case of the address do not change the key, nor does starting from another account
  // key. Case of the player id, the server and the root do.
  const Case cases[] = {
      {"profile", "https://a.example", "p1", true},     {"profile", "https://a.example/", "p1", true},
      {"profile", "HTTPS://A.Example//", "p1", true},   {"profile-account-0123", "https://a.example", "p1", true},
      {"profile", "https://a.example", "P1", false},    {"profile", "https://b.example", "p1", false},
      {"acceptance", "https://a.example", "p1", false},
  };
  const std::string expected = std::string("profile-account-") + P1Digest;
  for (const Case& c : cases)
    EXPECT_EQ(AccountProfileSlots::Key(c.current, c.url, c.player) == expected, c.same) << c.current << " " << c.url;
  // Starting from an account key, the new one replaces the old digest instead of adding to it.
  // Both are therefore 7 + 9 + 64 = 80 characters long.
  const std::string nested = AccountProfileSlots::Key(expected, "https://b.example", "p2");
  EXPECT_EQ(AccountProfileSlots::Root(nested), "profile");
  EXPECT_EQ(nested.size(), expected.size());
}

TEST(AccountProfileSlotsKeyTest, SelectStoresTheKeyUnderTheRootOnDiskAtOnce) {
  Testing::ScopedDataFolder folder;
  const std::string target = std::string("profile-account-") + P1Digest;
  // `current` is another account's key here, so the test also shows that the selection is filed
  // under "profile" and not under that key.
  AccountProfileSlots::Select("profile-account-" + std::string(64, 'b'), target);
  // Without this the check could pass on the value still held in memory.
  Engine::Settings::Shared().Unload();
  EXPECT_EQ(Engine::Settings::Shared().GetString("quarn.account.selected.profile"), target);
}

TEST(AccountProfileSlotsKeyTest, MatchesTheConnectionsAccountServerAndTheColonysLink) {
  struct Case {
    const char* label;
    std::string document;
    bool matches;
  };
  const Case cases[] = {
      {"same account", SaveOf(Url, "p1"), true},
      {"address with slash and other case", SaveOf("HTTPS://A.example/", "p1"), true},
      {"player id in other case", SaveOf(Url, "P1"), false},
      {"other server", SaveOf("https://b.example", "p1"), false},
      {"link with an empty account", SaveOf(Url, "p1", ""), true},
      {"link to this account", SaveOf(Url, "p1", "p1"), true},
      {"link to another account", SaveOf(Url, "p1", "p2"), false},
      {"link without an account",
       R"({"Arena":{"Connection":{"Url":"https://a.example","PlayerId":"p1"}},)"
       R"("ColonyLink":{"Profile":"x"}})",
       true},
      {"no connection", R"({"Arena":{}})", false},
      {"no arena", R"({"Colony":1})", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AccountProfileSlots::Matches(Json::Parse(c.document).Value, "https://a.example/", "p1"), c.matches)
        << c.label;
}

TEST_F(AccountProfileSlotsTest, RefusalsWriteNothingAndSayWhatToDo) {
  const Server::AccountLoginReply good = Login();
  const Server::AccountLoginReply noBearer = Login("p1", std::nullopt);
  const Server::AccountLoginReply emptyBearer = Login("p1", "");
  const Server::AccountLoginReply noPlayer = Login(std::nullopt);
  const Core::ArenaRemoteView view = View(World());
  Core::ArenaRemoteView otherPlayer = View(World(), "p2");
  Core::ArenaRemoteView withError = View(World());
  // An error that is present but empty must refuse as well, since Stage asks whether there is one
  // and not what it says.
  withError.Error = "";
  Core::ArenaRemoteView noWorld = View(World());
  noWorld.WorldJson.reset();
  const Core::ArenaRemoteView noRevision = View(World(), "p1", 0);
  // 78 is the highest model still refused, one below the default of World.
  const Core::ArenaRemoteView oldModel = View(World(78));
  Json::Object noBuildings = World();
  noBuildings.Remove("Buildings");
  const Core::ArenaRemoteView withoutBuildings = View(noBuildings);
  Json::Object linked = World();
  linked.Set("ColonyLink", Json::Parse(R"({"Account":"p2"})").Value);
  const Core::ArenaRemoteView otherColony = View(linked);
  // The world itself is acceptable, so staging gets as far as the shipment check before it stops.
  Json::Object overfull = World();
  overfull.Set("Shipment207", Json::Parse(R"({"Protocol":2})").Value);
  const Core::ArenaRemoteView shipment = View(overfull);
  // Asks the same function that Stage calls, so the expected text follows any change of wording.
  // CapacityError has to report an error for this shipment, or there would be nothing to
  // dereference.
  const std::string shipmentText = *Server::SettlementClient207::CapacityError(&*overfull.Find("Shipment207"));

  struct Case {
    const char* label;
    const Server::AccountLoginReply* login;
    const Core::ArenaRemoteView* view;
    // Alters the storage just before staging; an empty function leaves it with the current save
    // alone.
    std::function<void(MemoryStorage&)> prepare;
    std::string text;
  };
  const std::string unverified = AccountProfileSlots::UnverifiedText;
  // The cases follow the order of the checks only loosely: the unverified ones stop before storage
  // is read, while the read-back case gets through the write.
  const Case cases[] = {
      {"no bearer", &noBearer, &view, {}, unverified},
      {"empty bearer", &emptyBearer, &view, {}, unverified},
      {"no player id", &noPlayer, &view, {}, unverified},
      {"no login", nullptr, &view, {}, unverified},
      {"no view", &good, nullptr, {}, unverified},
      {"view of another player", &good, &otherPlayer, {}, unverified},
      {"view with an error", &good, &withError, {}, unverified},
      {"no world", &good, &noWorld, {}, AccountProfileSlots::NoColonyText},
      {"revision 0", &good, &noRevision, {}, AccountProfileSlots::NoColonyText},
      {"resource model 78", &good, &oldModel, {}, AccountProfileSlots::IncompatibleText},
      {"no buildings", &good, &withoutBuildings, {}, AccountProfileSlots::IncompatibleText},
      {"colony of another account", &good, &otherColony, {}, AccountProfileSlots::ColonyOwnerText},
      {"shipment over capacity", &good, &shipment, {}, shipmentText},
      {"only a backup left", &good, &view, [&](MemoryStorage& s) { s.backups.insert(accountKey); },
       AccountProfileSlots::RecoverFirstText},
      {"target of another account", &good, &view, [&](MemoryStorage& s) { s.files[accountKey] = SaveOf(Url, "p9"); },
       AccountProfileSlots::OtherOwnerText},
      {"read-back differs", &good, &view,
       [](MemoryStorage& s) { s.alterRead = [](std::string text) { return text + " "; }; },
       AccountProfileSlots::NotWrittenText},
  };
  for (const Case& c : cases) {
    storage = MemoryStorage();
    // The same player on another server, so this save does not match and the target stays the
    // hashed account key. If it did match, Stage would settle on "profile" and the cases that
    // prepare accountKey would test nothing.
    storage.files["profile"] = SaveOf("https://b.example", "p1");
    if (c.prepare) c.prepare(storage);
    // Taken after `prepare`, so files added by the case itself do not count as changes.
    const std::map<std::string, std::string> before = storage.files;
    try {
      Stage("profile", c.login, c.view);
      // Reached only when Stage returned, that is, when the expected refusal did not come.
      ADD_FAILURE() << c.label << ": staged";
    } catch (const Engine::InvalidOperationError& refusal) {
      EXPECT_EQ(refusal.what(), c.text) << c.label;
    }
    // This refusal comes from comparing the text after it was written, so the files have changed
    // by then and are not compared.
    if (std::string(c.label) != "read-back differs") {
      EXPECT_EQ(storage.files, before) << c.label;
    }
  }
}

TEST_F(AccountProfileSlotsTest, ANewAccountSaveIsBuiltFromTheServersWorldWithAFreshConnection) {
  // Belongs to another player and server, so staging has to build a new save and leave this one as
  // it is.
  storage.files["profile"] = SaveOf("https://b.example", "p7");
  const std::string current = storage.files["profile"];
  const Server::AccountLoginReply login = Login();
  const Core::ArenaRemoteView view = View(World());

  // The address is given with capitals and a slash, yet leads to the key hashed from the plain
  // form.
  EXPECT_EQ(Stage("profile", &login, &view, "HTTPS://A.example/"), accountKey);
  EXPECT_EQ(storage.files["profile"], current);
  const Value saved = Saved(accountKey);
  EXPECT_EQ(saved.Find("Unknown")->AsString(), "kept");
  // The world came with a "Journal" entry; the empty object shows that the section was started
  // anew.
  EXPECT_EQ(Json::WriteCompact(*saved.Find("Quests")), "{}");
  Core::ArenaConnection connection;
  ASSERT_TRUE(Json::FromJson(ConnectionOf(saved), connection));
  // The slash is gone but the capitals remain, because only the hashed and compared forms are
  // lower-cased.
  EXPECT_EQ(connection.Url, "HTTPS://A.example");
  EXPECT_EQ(connection.PlayerId, "p1");
  // Bearer gives the plain token back while ProtectedBearer holds the sealed text, so the token
  // was sealed on the way into the save.
  EXPECT_EQ(connection.Bearer(), "tok2");
  EXPECT_EQ(connection.ProtectedBearer, "sealed:tok2");
  EXPECT_FALSE(connection.CachedView.has_value());
  EXPECT_TRUE(connection.ColonyEconomy);
  // Both revisions come from the view, whose default is 5.
  EXPECT_EQ(connection.AppliedWorldRevision, 5);
  EXPECT_EQ(connection.WorldCheckpointRevision, 5);
  // The expected checkpoint is the server's world without the two local sections, so "Unknown"
  // must be in it as well.
  Json::Object checkpoint = World();
  checkpoint.Remove("Arena");
  checkpoint.Remove("Quests");
  ASSERT_TRUE(connection.WorldCheckpoint.has_value());
  EXPECT_EQ(*connection.WorldCheckpoint, Value(checkpoint));
  // The arena section is a new one, not the server's.
  EXPECT_NE(saved.Find("Arena")->Find("Attack"), nullptr);
}

TEST_F(AccountProfileSlotsTest, AnExistingSaveOfTheAccountIsKeptAsTargetWithItsConnectionRenewed) {
  struct Case {
    const char* label;
    const char* current;
    std::map<std::string, std::string> files;
    std::string target;
  };
  // Any 64 hex digits will do, as Stage matches by the document's connection and does not
  // recompute the key it was given.
  const std::string otherAccount = "profile-account-" + std::string(64, 'c');
  // The first case matches at the current key, the second only at the root after the current key
  // failed. In the third neither matches, and the save is found under the hashed key.
  const Case cases[] = {
      {"the root itself", "profile", {{"profile", SaveOf("https://A.example/", "p1")}}, "profile"},
      {"the root behind another account's key",
       otherAccount.c_str(),
       {{otherAccount, SaveOf("https://b.example", "p2")}, {"profile", SaveOf(Url, "p1")}},
       "profile"},
      {"its own account key", "profile", {{"profile", SaveOf(Url, "p2")}, {accountKey, SaveOf(Url, "p1")}}, accountKey},
  };
  const Server::AccountLoginReply login = Login();
  const Core::ArenaRemoteView view = View(World());
  for (const Case& c : cases) {
    // Starts each case with empty storage, so no file of an earlier one can be picked as target.
    storage = MemoryStorage();
    storage.files = c.files;
    EXPECT_EQ(Stage(c.current, &login, &view), c.target) << c.label;
    const Value saved = Saved(c.target);
    EXPECT_EQ(saved.Find("Colony")->AsString(), "mine") << c.label;
    const Value& connection = ConnectionOf(saved);
    EXPECT_EQ(connection.Find("Url")->AsString(), Url) << c.label;
    EXPECT_EQ(connection.Find("ProtectedBearer")->AsString(), "sealed:tok2") << c.label;
    EXPECT_EQ(connection.Find("CachedView"), nullptr) << c.label;
    // A request still pending must outlive the sign-in; it does because Stage loads the saved
    // connection and changes only some of its fields.
    EXPECT_NE(connection.Find("PendingColony"), nullptr) << c.label;
    // Each other file must keep its exact text, including the save that was current when the
    // account changed.
    for (const auto& [key, text] : c.files)
      if (key != c.target) EXPECT_EQ(storage.files[key], text) << c.label << " " << key;
  }
}

}  // namespace
}  // namespace QuarnHalvane::Session
