// The server colony's save built from an entry reply: what it keeps of the device, what it
// takes from the server, and the order in which a reply is refused.
#include "server/server_entry_snapshot_208.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/save/arena_remote_view.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/arena_world_transfer_140.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;

constexpr const char* Owner = "p1";
// 32 hexadecimal digits without dashes, a form the GUID check on the colony link accepts.
constexpr const char* Profile = "0f8fad5bd9cb469fa16570867728950e";

// The smallest world that passes the completeness check. Each call builds a fresh one, so a case
// can spoil its own copy.
Json::Object World() {
  Json::Object link;
  link.Set("Profile", Profile);
  link.Set("Account", Owner);
  Json::Object world;
  // The lowest version accepted: the cases below show 78 refused.
  world.Set("ResourceModelVersion", 79);
  world.Set("Buildings", Json::Array{Json::Value("hq")});
  world.Set("WorldMap", Json::Object());
  world.Set("Fleet", Json::Object());
  world.Set("Captains", Json::Object());
  world.Set("Flux", Json::Object());
  world.Set("ColonyLink", std::move(link));
  // The server's own Arena and Quests are there to be replaced in the save and left out of the
  // checkpoint.
  Json::Object stale;
  stale.Set("Connection", Json::Object());
  world.Set("Arena", std::move(stale));
  world.Set("Quests", Json::Object());
  return world;
}

// Text and hash are set together. A case that edits the world through here keeps a matching hash,
// and so reaches the completeness checks instead of failing earlier as not whole.
void SetWorld(Core::ArenaRemoteView& view, const Json::Object& world) {
  view.WorldJson = Json::WriteCompact(Json::Value(world));
  view.WorldHash = ArenaWorldTransfer140::Hash(*view.WorldJson);
}

// A reply that is accepted as it stands, so that a refusal in a case comes from that case's edits.
Core::ArenaRemoteView View() {
  Core::ArenaRemoteView view;
  view.PlayerId = Owner;
  view.Profile.emplace();
  view.Profile->PlayerId = Owner;
  view.WorldRevision = 12;
  view.ColonyEconomyProtocol = 1;
  view.Quests.emplace();
  // Items is written to without being created first, unlike Profile and Quests, so it already
  // holds a value in a new view; Cosmetics is likewise left as it starts.
  view.Items->insert_or_assign("crate", int64_t{3});
  SetWorld(view, World());
  return view;
}

// Holds members to be kept, such as Wins and the credentials, beside ones to be dropped: the
// pending commands, the cached view and the content of Authority. The notices mix a plain text, a
// week the history will name again and a number.
Json::Value LocalArena() {
  return Json::Parse(R"({"Wins":4,"Connection":{"Url":"https://game.example","PlayerId":"p1",)"
                     R"("ProtectedBearer":"sealed:tok","DeviceId":"dev-1","AppliedUses":["u1"],)"
                     R"("ProtectedDeletionReceipt":"sealed:R","DeletionState":"accepted",)"
                     R"("PendingProgress":{"x":1},"PendingColony":{"y":2},"CachedView":{"PlayerId":"p1"}},)"
                     R"("Authority":{"k":1},"Rewards":{"Notices":["a","server-week:p1:2901",7]}})")
      .Value;
}

// Turns the outcome into text, so that refusals and acceptance fit one table. An exception of
// another type is not caught and fails the test.
std::string RefusalOf(const Core::ArenaRemoteView& view, const Json::Value& local, const std::string& owner = Owner) {
  try {
    ServerEntrySnapshot208::Prepare(view, local, owner);
  } catch (const Engine::InvalidOperationError& refused) {
    return refused.what();
  }
  return "accepted";
}

TEST(ServerEntrySnapshot208Test, RefusesInTheOrderOfItsChecks) {
  using Edit = std::function<void(Core::ArenaRemoteView&, Json::Value&)>;
  // Wraps a change to the world's JSON as an edit of the view. It starts from a fresh World(), so
  // two such edits in one case would not add up: the later one would replace the earlier.
  const auto world = [](std::function<void(Json::Object&)> change) {
    return [change](Core::ArenaRemoteView& view, Json::Value&) {
      Json::Object edited = World();
      change(edited);
      SetWorld(view, edited);
    };
  };
  const std::string unverified(ServerEntrySnapshot208::UnverifiedText);
  const std::string notWhole(ServerEntrySnapshot208::NotWholeText);
  const std::string incomplete(ServerEntrySnapshot208::IncompleteText);
  // Cases with two faults prove the order of the checks: a delta together with version 78 must
  // answer with the text for a world that is not whole, because that check runs before
  // completeness.
  struct Case {
    const char* label;
    std::vector<Edit> edits;  // every fault of the case; the first check to fail names it
    std::string expected;
  };
  // The rows follow the order of the checks in Prepare: identity first, then wholeness, then
  // completeness, with an accepted reply last. A new check belongs at its place in this order,
  // paired with a later fault if its precedence matters.
  const std::vector<Case> cases = {
      {"the view's own error before a delta",
       {[](auto& v, auto&) { v.Error = "no"; }, [](auto& v, auto&) { v.WorldDeltaBase = "H"; }},
       unverified},
      {"revision 0", {[](auto& v, auto&) { v.WorldRevision = 0; }}, unverified},
      {"another player's profile before a version 78",
       {[](auto& v, auto&) { v.Profile->PlayerId = "p2"; }, world([](auto& w) { w.Set("ResourceModelVersion", 78); })},
       unverified},
      {"no profile", {[](auto& v, auto&) { v.Profile.reset(); }}, unverified},
      {"the device's connection of another player before a delta",
       {[](auto&, auto& l) { l.Find("Connection")->AsObject().Set("PlayerId", "p2"); },
        [](auto& v, auto&) { v.WorldDeltaBase = "H"; }},
       unverified},
      {"economy protocol 0", {[](auto& v, auto&) { v.ColonyEconomyProtocol = 0; }}, unverified},
      {"a reply for another player", {[](auto& v, auto&) { v.PlayerId = "p2"; }}, unverified},
      {"a world that is no JSON object",
       {[](auto& v, auto&) {
         v.WorldJson = "[1]";
         // With no hash to compare, the refusal has to come from the document's shape.
         v.WorldHash.reset();
       }},
       unverified},
      {"a delta before a version 78",
       {[](auto& v, auto&) { v.WorldDeltaBase = "H"; }, world([](auto& w) { w.Set("ResourceModelVersion", 78); })},
       notWhole},
      {"a hash of another world", {[](auto& v, auto&) { v.WorldHash = std::string(64, 'A'); }}, notWhole},
      {"version 78", {world([](auto& w) { w.Set("ResourceModelVersion", 78); })}, incomplete},
      {"version as text", {world([](auto& w) { w.Set("ResourceModelVersion", "79"); })}, incomplete},
      {"buildings no array", {world([](auto& w) { w.Set("Buildings", Json::Object()); })}, incomplete},
      {"no fleet", {world([](auto& w) { w.Remove("Fleet"); })}, incomplete},
      {"flux null", {world([](auto& w) { w.Set("Flux", Json::Value()); })}, incomplete},
      {"no colony link", {world([](auto& w) { w.Remove("ColonyLink"); })}, incomplete},
      {"a link of another account",
       {world([](auto& w) { w.Find("ColonyLink")->AsObject().Set("Account", "p2"); })},
       incomplete},
      {"a link profile that is no GUID",
       {world([](auto& w) { w.Find("ColonyLink")->AsObject().Set("Profile", "colony-1"); })},
       incomplete},
      {"no quests", {[](auto& v, auto&) { v.Quests.reset(); }}, incomplete},
      {"no items", {[](auto& v, auto&) { v.Items.reset(); }}, incomplete},
      {"no cosmetics", {[](auto& v, auto&) { v.Cosmetics.reset(); }}, incomplete},
      {"a link without an account, a world without a hash",
       {world([](auto& w) { w.Find("ColonyLink")->AsObject().Set("Account", Json::Value()); }),
        [](auto& v, auto&) { v.WorldHash.reset(); }},
       "accepted"},
  };
  for (const Case& c : cases) {
    // Both inputs are built anew for each case, as the edits change them in place.
    Core::ArenaRemoteView view = View();
    Json::Value local = LocalArena();
    for (const Edit& edit : c.edits) edit(view, local);
    // The label names the failing row, which the compared texts alone would not, since many rows
    // share one.
    EXPECT_EQ(RefusalOf(view, local), c.expected) << c.label;
  }
}

TEST(ServerEntrySnapshot208Test, KeepsOnlyTheDevicesCredentialsAndTakesTheServersColony) {
  Core::ArenaRemoteView view = View();
  // Three weeks cover the three outcomes: 2900 has another player only, 2901 has the owner after
  // another player and is already noted on the device, and 2902 is new.
  view.History.emplace();
  (*view.History)[2900] = {Core::ArenaStanding{.PlayerId = std::string("p2")}};
  (*view.History)[2901] = {Core::ArenaStanding{.PlayerId = std::string("p2")},
                           Core::ArenaStanding{.PlayerId = std::string(Owner)}};
  (*view.History)[2902] = {Core::ArenaStanding{.PlayerId = std::string(Owner)}};
  const Json::Value local = LocalArena();
  // A copy taken before the call, to compare with afterwards.
  const Json::Value before = local;

  const Json::Value save = ServerEntrySnapshot208::Prepare(view, local, Owner);

  EXPECT_EQ(local, before) << "the device's arena is only read";
  const Json::Value& arena = *save.Find("Arena");
  // Stands for the local arena state outside the rebuilt sections, which is carried over
  // unchanged.
  EXPECT_EQ(arena.Find("Wins")->AsInt64(), 4);
  EXPECT_EQ(Json::WriteCompact(*arena.Find("Authority")), "{}");
  const Json::Object& connection = arena.Find("Connection")->AsObject();
  // Comparing the full list of names, in order, catches an extra member as well as a missing one.
  // The first seven come from the device, the last four are set from the reply.
  std::vector<std::string> names;
  for (const Json::Member& member : connection) names.push_back(member.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Url", "PlayerId", "ProtectedBearer", "DeviceId", "AppliedUses",
                                             "ProtectedDeletionReceipt", "DeletionState", "AppliedWorldRevision",
                                             "WorldCheckpointRevision", "ColonyEconomy", "WorldCheckpoint"}))
      << "no pending command, no cached view";
  EXPECT_EQ(connection.Find("ProtectedBearer")->AsString(), "sealed:tok");
  EXPECT_EQ(connection.Find("AppliedWorldRevision")->AsInt64(), 12);
  EXPECT_EQ(connection.Find("WorldCheckpointRevision")->AsInt64(), 12);
  EXPECT_TRUE(connection.Find("ColonyEconomy")->AsBool());
  // The expected checkpoint is the server's world less the two sections that the save keeps
  // elsewhere.
  Json::Object checkpoint = World();
  checkpoint.Remove("Arena");
  checkpoint.Remove("Quests");
  EXPECT_EQ(connection.Find("WorldCheckpoint")->AsObject(), checkpoint);

  const Json::Value& rewards = *arena.Find("Rewards");
  // From "a", week 2901 and 7, the number is dropped. Then 2900 adds nothing, 2901 is already
  // there, and 2902 is appended.
  EXPECT_EQ(Json::WriteCompact(*rewards.Find("Notices")), R"(["a","server-week:p1:2901","server-week:p1:2902"])")
      << "a week once, only where the player stood, the old text strings kept";
  EXPECT_EQ(rewards.Find("Items")->Find("crate")->AsInt64(), 3);
  EXPECT_TRUE(rewards.Find("Cosmetics")->IsObject());
  EXPECT_TRUE(save.Find("Quests")->IsObject());
  // A quest member is looked for because the world's own Quests was an empty object; finding one
  // shows that the view's quests replaced it.
  EXPECT_NE(save.Find("Quests")->Find("Journal"), nullptr);
  EXPECT_EQ(save.Find("Buildings")->AsArray().size(), 1u);
}

// An array in place of Rewards must not stop the entry: it gives way to an object that gets the
// server's items and no notices.
TEST(ServerEntrySnapshot208Test, RewardsThatAreNoObjectStartEmpty) {
  Json::Value local = LocalArena();
  local.AsObject().Set("Rewards", Json::Array());
  // Prepare sets Authority whether or not the device had one, so its absence must do no harm.
  local.AsObject().Remove("Authority");
  const Json::Value save = ServerEntrySnapshot208::Prepare(View(), local, Owner);
  const Json::Value& rewards = *save.Find("Arena")->Find("Rewards");
  // The view has no history here, so neither source supplies a notice.
  EXPECT_EQ(Json::WriteCompact(*rewards.Find("Notices")), "[]");
  EXPECT_NE(rewards.Find("Items"), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::Server
