/*
 * Drives the applier over a fake session, starting from a checkpoint at revision 7 and a reply at
 * revision 8. Most tests are tables: a row edits a copy of the checkpoint into the server's world,
 * and the shared loop compares the answer, the error text and what the colony lost or gained.
 * Refused rows are also checked for an unchanged checkpoint and no save, which guards the rule
 * that all checks come before the first change. Separate groups cover help and donations, identity
 * and revisions, convoys, military production and captain development.
 */
#include "server/alliance_world_apply_207.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "server/arena_server_client_test_support.h"
#include "server/colony_pvp_reconcile.h"

namespace QuarnHalvane::Server {
namespace {

namespace Json = Engine::Json;
using Testing::FakeRemoteSession;
using Apply = AllianceWorldApply207;

// Bad text is reported as a test failure with the text itself, but the run goes on with whatever
// value the parser left.
Json::Value Parse(std::string_view text) {
  Json::ParseResult parsed = Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text;
  return std::move(parsed.Value);
}

// The value at a "/"-separated path of member names and array positions; created for members.
Json::Value& At(Json::Value& document, std::string_view path) {
  // Walks one step per loop. "Buildings/0/Level" goes to the member Buildings, then array position
  // 0, then the member Level.
  Json::Value* at = &document;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (Json::Array* array = at->TryGetArray()) {
      // at() throws for a position past the end, so a mistyped index fails the test and does not
      // grow the array.
      at = &array->at(std::stoul(std::string(step)));
    } else {
      // A value that is neither an array nor an object is replaced by an empty object, which lets
      // a path lead through members that do not exist yet.
      if (!at->IsObject()) *at = Json::Value(Json::Object());
      Json::Value* member = at->AsObject().Find(step);
      // A missing member is added as null for the caller to assign; merely looking up such a path
      // therefore changes the document.
      at = member ? member : &at->AsObject().Set(std::string(step), Json::Value());
    }
  }
  return *at;
}

// Splits at the last slash: "Fleet/Inventory" removes Inventory from Fleet, and "Resources"
// without a slash removes it from the document itself.
void Erase(Json::Value& document, std::string_view path) {
  const std::size_t slash = path.rfind('/');
  Json::Value& parent = slash == std::string_view::npos ? document : At(document, path.substr(0, slash));
  parent.AsObject().Remove(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The checkpoint at revision 7: a building under construction with a sub-unit, research and a
// secondary research running, 1,500 Metal and 120 Velix.
constexpr const char* Checkpoint = R"({
  "Resources": {"Amounts": {"Metal": 1500, "Ionex": 40, "Crystal": 3}, "Capacity": 9000},
  "Diamond": {"Balance": 120},
  "Buildings": [{"UniqueId": "b1", "Level": 2, "ConstructionStartTimestamp": 1000, "ConstructionEndTimestamp": 9000,
                 "SubUnits": [{"Index": 0, "Level": 4, "ConstructionStartTimestamp": 2000,
                               "ConstructionEndTimestamp": 6000}]}],
  "Research": {"ActiveResearchId": "R1", "ActiveTargetLevel": 3, "ActiveStartTimestamp": 500, "ActiveEndTimestamp": 4000,
               "SecondaryResearch": {"ActiveResearchId": "R2", "ActiveTargetLevel": 1, "ActiveStartTimestamp": 600,
                                     "ActiveEndTimestamp": 7000}},
  "UnitProduction": {"Lanes": []},
  "Convoy": {"Orders": []},
  "Fleet": {"Inventory": [], "Slots": []},
  "Quests": {}, "Arena": {}, "Mail": {}
})";

// Level 2 in the checkpoint becomes 3 here, followed by the start time of 1000.
constexpr const char* BuildingKey = "building:b1:3:1000";
// Building id, sub-unit index 0, level 4 + 1 = 5, start time 2000.
constexpr const char* SubUnitKey = "subunit:b1:0:5:2000";
// The target level 3 is used as it stands; research keys add nothing to it.
constexpr const char* ResearchKey = "research:R1:3:500";
constexpr const char* SecondaryKey = "research:R2:1:600";

// The applier over a fake colony: a reply at revision 8 on a checkpoint at 7, four running jobs,
// the colony holding what the checkpoint says.
struct ApplyFixture {
  // The state is public so that a row's prepare step can bend any part of it before the apply.
  FakeRemoteSession session;
  ArenaConnection connection;
  ArenaRemoteView view;
  std::optional<std::string> error;
  int merges = 0;
  bool mergeApplies = true;
  int saves = 0;

  // The default values form a reply that passes all revision checks, so a row has to break only
  // the one thing it is about.
  explicit ApplyFixture(std::string_view checkpoint = Checkpoint) {
    connection.PlayerId = "p1";
    connection.AppliedWorldRevision = 7;
    connection.WorldCheckpointRevision = 7;
    connection.WorldCheckpoint = Parse(checkpoint);
    view.PlayerId = "p1";
    view.WorldRevision = 8;
    view.ColonyPvpRevision = 8;
    view.ColonyPvpBaseRevision = 7;
    // Matches the checkpoint's amounts, with 0 for the two paid resources it does not list. Its
    // Crystal is not among the four.
    session.stock = {{"Metal", 1500}, {"Ionex", 40}, {"Water", 0}, {"EnergyCrystal", 0}};
    session.velix = 120;
    // Remaining seconds are end minus start in the checkpoint: 9000 - 1000 = 8000, 6000 - 2000 =
    // 4000, 4000 - 500 = 3500 and 7000 - 600 = 6400.
    session.jobs = {{BuildingKey, 8000}, {SubUnitKey, 4000}, {ResearchKey, 3500}, {SecondaryKey, 6400}};
    // The lambda holds this fixture's address, so a fixture has to stay where it was built and not
    // be copied or moved.
    session.onSave = [this] {
      ++saves;
      return IRemoteClientSession::SaveResult::Saved;
    };
  }

  // The client refers to the fixture's members, so changes made by the applier can be read back
  // from the fixture afterwards. It must not outlive the fixture.
  AllianceWorldClient Client() {
    return {connection, &view, error, session, true, [this] {
              ++merges;
              return mergeApplies;
            }};
  }
  bool Apply(const Json::Value& world) {
    // Written out as text, so the applier parses the world just as it would a reply.
    view.WorldJson = Json::WriteCompact(world);
    AllianceWorldClient client = Client();
    return Apply::TryApplyAllianceWorld(client);
  }
  // Nothing of the colony, the record or the stored command changed.
  void ExpectUntouched(const Json::Value& checkpoint) const {
    // The expected numbers are the fixture's defaults, so this fits tests that do not alter the
    // stock or the balance beforehand.
    EXPECT_EQ(connection.AppliedWorldRevision, 7);
    EXPECT_EQ(connection.WorldCheckpointRevision, 7);
    EXPECT_EQ(*connection.WorldCheckpoint, checkpoint);
    EXPECT_EQ(session.stock.at("Metal"), 1500);
    EXPECT_EQ(session.velix, 120);
    EXPECT_TRUE(session.helped.empty());
    EXPECT_TRUE(session.militaryLanes.empty());
    EXPECT_TRUE(session.convoyEconomies.empty());
    EXPECT_EQ(saves, 0);
  }
};

TEST(AllianceWorldApplyTest, HelpAndDonationsApplyOnlyWhatTheServerChanged) {
  using Helped = std::vector<std::pair<std::string, int64_t>>;
  // One edit of the server's world with its expected outcome. The metal and velix members are what
  // the colony holds afterwards, on refusal as well, and prepare changes the starting state.
  struct Case {
    const char* what;
    std::function<void(Json::Value&)> change;
    std::optional<std::string> error;  // none: applied
    Helped helped;
    double metal = 1500;
    int64_t velix = 120;
    std::function<void(ApplyFixture&)> prepare = {};
  };
  // Two rows depend on the order of checks. The missing building gets the buildings text because
  // the deadline check runs before the help list is built, and a balance that rose gets the
  // donation text because its cost of -1 is valid but negative. The overflow row starts from a
  // balance of -5, from which the largest int64 cannot be subtracted.
  const std::vector<Case> cases = {
      {"3,600 s of help on the building",
       [](Json::Value& w) { At(w, "Buildings/0/ConstructionEndTimestamp") = 5400; },
       std::nullopt,
       {{BuildingKey, 3600}}},
      {"help on the sub-unit and both research lanes, in list order",
       [](Json::Value& w) {
         // 6000 - 5000 = 1000 s for the sub-unit; the two lines below give 4000 - 3990 = 10 s and
         // 7000 - 1000 = 6000 s. The expected list also fixes the order: sub-units first, then
         // main and secondary research.
         At(w, "Buildings/0/SubUnits/0/ConstructionEndTimestamp") = 5000;
         At(w, "Research/ActiveEndTimestamp") = 3990;
         At(w, "Research/SecondaryResearch/ActiveEndTimestamp") = 1000;
       },
       std::nullopt,
       {{SubUnitKey, 1000}, {ResearchKey, 10}, {SecondaryKey, 6000}}},
      {"0 s of help adds nothing", [](Json::Value&) {}, std::nullopt, {}},
      {"a deadline moved later",
       [](Json::Value& w) { At(w, "Buildings/0/ConstructionEndTimestamp") = 9001; },
       Apply::BuildingsOrResearchText,
       {}},
      {"a donation of 500 Metal and 20 Velix",
       [](Json::Value& w) {
         // 1500 - 1000 = 500 Metal to pay.
         At(w, "Resources/Amounts/Metal") = 1000;
         // The new balance is 100, so 120 - 100 = 20 Velix are due.
         At(w, "Diamond/Balance") = 80 + 20;
       },
       std::nullopt,
       {},
       1000,
       100},
      {"a fractional donation",
       [](Json::Value& w) { At(w, "Resources/Amounts/Metal") = 1499.5; },
       std::nullopt,
       {},
       1499.5},
      {"a resource that rose", [](Json::Value& w) { At(w, "Resources/Amounts/Ionex") = 41; }, Apply::ResourceText, {}},
      {"an amount beyond a double",
       [](Json::Value& w) { At(w, "Resources/Amounts/Metal") = Parse("1e400"); },
       Apply::ResourceText,
       {}},
      {"a balance difference that overflows",
       [](Json::Value& w) { At(w, "Diamond/Balance") = std::numeric_limits<int64_t>::max(); },
       Apply::ResourceText,
       {},
       1500,
       120,
       [](ApplyFixture& f) { At(*f.connection.WorldCheckpoint, "Diamond/Balance") = -5; }},
      {"a balance that rose", [](Json::Value& w) { At(w, "Diamond/Balance") = 121; }, Apply::DonationText, {}},
      {"a donation the colony cannot pay",
       [](Json::Value& w) { At(w, "Resources/Amounts/Metal") = 0; },
       Apply::DonationText,
       {},
       1400,
       120,
       [](ApplyFixture& f) { f.session.stock["Metal"] = 1400; }},
      {"spending that fails after the check",
       [](Json::Value& w) {
         // Both a donation and help in one reply, because the row has to show that a failed spend
         // leaves the help unapplied.
         At(w, "Resources/Amounts/Metal") = 1000;
         At(w, "Buildings/0/ConstructionEndTimestamp") = 5400;
       },
       Apply::DonationText,
       {},
       1500,
       120,
       [](ApplyFixture& f) { f.session.spendFails = true; }},
      {"no Resources on either side",
       [](Json::Value& w) { Erase(w, "Resources"); },
       std::nullopt,
       {},
       1500,
       120,
       [](ApplyFixture& f) { Erase(*f.connection.WorldCheckpoint, "Resources"); }},
      {"sections of the wrong kind on both sides read as nothing",
       [](Json::Value& w) {
         // A string has no Balance and an array no resource members, so both sides read as 0 and
         // the cost is nothing. The row applies, since prepare gives the checkpoint the same odd
         // values.
         At(w, "Diamond") = "x";
         At(w, "Resources/Amounts") = Json::Array();
       },
       std::nullopt,
       {},
       1500,
       120,
       [](ApplyFixture& f) {
         At(*f.connection.WorldCheckpoint, "Diamond") = "x";
         At(*f.connection.WorldCheckpoint, "Resources/Amounts") = Json::Array();
       }},
      {"a Resources member beside the amounts changed",
       [](Json::Value& w) { At(w, "Resources/Capacity") = 9100; },
       Apply::OtherMembersText,
       {}},
      {"another resource's amount changed",
       [](Json::Value& w) { At(w, "Resources/Amounts/Crystal") = 2; },
       Apply::OtherMembersText,
       {}},
      {"a section outside the list changed",
       [](Json::Value& w) { At(w, "Fleet/Slots") = Parse("[1]"); },
       Apply::OtherSectionText,
       {}},
      {"quests and the arena may change",
       [](Json::Value& w) {
         // These sections may differ freely on this path and carry neither a cost nor help.
         At(w, "Quests/Done") = 1;
         At(w, "Arena/Rank") = 2;
       },
       std::nullopt,
       {}},
      {"a building missing on the server",
       [](Json::Value& w) { At(w, "Buildings") = Json::Array(); },
       Apply::BuildingsOrResearchText,
       {}},
      {"help on a job that already finished is skipped",
       [](Json::Value& w) {
         // This is 4000 - 3000 = 1000 s of help for a job that prepare has set to 0 s left, so it
         // reaches no job. The building's 9000 - 8000 = 1000 s is still applied, and the reply
         // succeeds.
         At(w, "Research/ActiveEndTimestamp") = 3000;
         At(w, "Buildings/0/ConstructionEndTimestamp") = 8000;
       },
       std::nullopt,
       {{BuildingKey, 1000}},
       1500,
       120,
       [](ApplyFixture& f) { f.session.jobs[ResearchKey] = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ApplyFixture f;
    // Has to run before the copies below, so that a changed checkpoint shows on both sides of the
    // comparison and is not itself a difference.
    if (c.prepare) c.prepare(f);
    const Json::Value checkpoint = *f.connection.WorldCheckpoint;
    Json::Value after = checkpoint;
    c.change(after);
    // Taken before the apply, as the baseline for the remaining seconds checked at the end.
    const std::map<std::string, int64_t> jobs = f.session.jobs;
    const bool applied = f.Apply(after);
    EXPECT_EQ(applied, !c.error);
    EXPECT_EQ(f.error, c.error);
    EXPECT_EQ(f.session.helped, c.helped);
    EXPECT_EQ(f.session.stock.at("Metal"), c.metal);
    EXPECT_EQ(f.session.velix, c.velix);
    if (c.error) {
      // A refusal must leave everything as it was, so that the same reply can be tried again.
      EXPECT_EQ(f.connection.AppliedWorldRevision, 7);
      EXPECT_EQ(*f.connection.WorldCheckpoint, checkpoint);
      EXPECT_EQ(f.session.jobs, jobs);
      EXPECT_EQ(f.saves, 0);
    } else {
      // The full server document becomes the checkpoint, both revisions the reply's, and a save.
      EXPECT_EQ(*f.connection.WorldCheckpoint, after);
      EXPECT_EQ(f.connection.AppliedWorldRevision, 8);
      EXPECT_EQ(f.connection.WorldCheckpointRevision, 8);
      EXPECT_EQ(f.saves, 1);
      // Each helped job must have lost exactly the seconds reported, for example 8000 - 3600 =
      // 4400 for the building.
      for (const auto& [key, seconds] : c.helped) EXPECT_EQ(f.session.jobs.at(key), jobs.at(key) - seconds) << key;
    }
  }
}

TEST(AllianceWorldApplyTest, TheReplyMustBeTheAccountsAndInStepWithTheCheckpoint) {
  // Each row breaks one precondition of an otherwise valid reply.
  struct Case {
    const char* what;
    std::function<void(ApplyFixture&)> prepare;
    std::optional<std::string> error;
  };
  const std::vector<Case> cases = {
      {"another player's reply", [](ApplyFixture& f) { f.view.PlayerId = "p2"; }, Apply::NotVerifiedText},
      {"a reply without a world", [](ApplyFixture& f) { f.view.WorldJson.reset(); }, Apply::NotVerifiedText},
      {"an unreadable world", [](ApplyFixture& f) { f.view.WorldJson = "{"; }, Apply::NotVerifiedText},
      {"a PvP revision behind the world", [](ApplyFixture& f) { f.view.ColonyPvpRevision = 7; }, Apply::OutOfStepText},
      {"a PvP base past the applied world", [](ApplyFixture& f) { f.view.ColonyPvpBaseRevision = 8; },
       Apply::OutOfStepText},
      {"a checkpoint of another revision", [](ApplyFixture& f) { f.connection.WorldCheckpointRevision = 6; },
       Apply::OutOfStepText},
      {"no checkpoint", [](ApplyFixture& f) { f.connection.WorldCheckpoint.reset(); }, Apply::OutOfStepText},
      {"an error already set", [](ApplyFixture& f) { f.error = "earlier"; }, "earlier"},
  };
  Json::Value after = Parse(Checkpoint);
  // The reply holds a real donation of 500 Metal, so a check that wrongly let it through would
  // show up in the stock, the revision and the save count.
  At(after, "Resources/Amounts/Metal") = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ApplyFixture f;
    // Set before prepare, which may replace or clear it. The fixture's own Apply would overwrite
    // the text again, so the applier is called directly here.
    f.view.WorldJson = Json::WriteCompact(after);
    c.prepare(f);
    AllianceWorldClient client = f.Client();
    EXPECT_FALSE(Apply::TryApplyAllianceWorld(client));
    EXPECT_EQ(f.error, c.error);
    EXPECT_EQ(f.session.stock.at("Metal"), 1500);
    EXPECT_EQ(f.connection.AppliedWorldRevision, 7);
    EXPECT_EQ(f.saves, 0);
  }
}

TEST(AllianceWorldApplyTest, TheSameRevisionAndAServerOwnedEconomyChangeNothingHere) {
  ApplyFixture same;
  // Equal to the applied revision, so the reply counts as already taken.
  same.view.WorldRevision = 7;
  Json::Value risen = Parse(Checkpoint);
  // Growth like this would be refused if it were compared, so a result of true shows that the
  // world was not looked at.
  At(risen, "Resources/Amounts/Metal") = 99999;
  EXPECT_TRUE(same.Apply(risen));
  same.ExpectUntouched(Parse(Checkpoint));

  // Protocol 1: the full colony merge decides, with its own answer.
  for (const bool applies : {true, false}) {
    ApplyFixture owned;
    owned.view.ColonyEconomyProtocol = 1;
    owned.mergeApplies = applies;
    // The callback's answer is passed on as it is, both ways.
    EXPECT_EQ(owned.Apply(risen), applies);
    EXPECT_EQ(owned.merges, 1);
    // The fake merge changes nothing, so any change found here would come from the applier itself.
    owned.ExpectUntouched(Parse(Checkpoint));
  }
}

TEST(AllianceWorldApplyTest, ABlockedSaveAfterTheApplyEndsWithTheBlockedReason) {
  ApplyFixture f;
  // Replaces the fixture's save with one that fails and blocks the session, which happens only
  // after the donation has been spent.
  f.session.onSave = [&f] {
    f.session.saveBlocked = true;
    return IRemoteClientSession::SaveResult::Blocked;
  };
  Json::Value after = Parse(Checkpoint);
  At(after, "Resources/Amounts/Metal") = 1000;
  EXPECT_FALSE(f.Apply(after));
  // The text comes from the session, not from the applier's own messages.
  EXPECT_EQ(f.error, f.session.blockedReason);
}

TEST(AllianceWorldApplyTest, AConvoyChangeIsMergedWithTheLiveColony) {
  // The live colony equals the checkpoint; the server's convoy and stock changed.
  Json::Value after = Parse(Checkpoint);
  At(after, "Convoy/Orders") = Parse(R"([{"Id":"c1"}])");
  {
    ApplyFixture f;
    // Without a live colony the merge would refuse, so each convoy case that is meant to get past
    // that point sets one.
    f.session.local = Parse(Checkpoint);
    ASSERT_TRUE(f.Apply(after));
    EXPECT_EQ(f.session.captures, 1);
    ASSERT_EQ(f.session.convoyEconomies.size(), 1u);
    std::optional<Json::Value> merged;
    std::string mergeError;
    const Json::Value baseline = Parse(Checkpoint);
    // The expected result is computed with the same merge on the same three documents, so the test
    // fixes what is passed on and not the merge's own rules.
    ASSERT_TRUE(ColonyPvpReconcile::TryMerge(&baseline, &*f.session.local, &after, merged, mergeError));
    EXPECT_EQ(f.session.convoyEconomies[0], *merged);
    EXPECT_EQ(f.connection.AppliedWorldRevision, 8);
    EXPECT_EQ(f.connection.WorldCheckpointRevision, 8);
    EXPECT_EQ(*f.connection.WorldCheckpoint, after);
    EXPECT_EQ(f.saves, 1);
    // Nothing is spent by hand: the merge carries the stock.
    EXPECT_EQ(f.session.stock.at("Metal"), 1500);
  }
  // Here prepare gets the reply as well as the fixture, as a case may need to change either.
  struct Case {
    const char* what;
    std::function<void(ApplyFixture&, Json::Value&)> prepare;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"research changed with the convoy",
       [](ApplyFixture& f, Json::Value& w) {
         // Set so that the missing colony cannot be the cause of the refusal.
         f.session.local = Parse(Checkpoint);
         // An earlier deadline would count as help by itself, but next to a convoy change no
         // research difference is allowed.
         At(w, "Research/ActiveEndTimestamp") = 3000;
       },
       Apply::ConvoyText},
      {"no live colony", [](ApplyFixture& f, Json::Value&) { f.session.local.reset(); },
       ColonyPvpReconcile::MissingDocumentText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ApplyFixture f;
    Json::Value changed = after;
    c.prepare(f, changed);
    EXPECT_FALSE(f.Apply(changed));
    EXPECT_EQ(f.error, c.error);
    EXPECT_EQ(f.connection.AppliedWorldRevision, 7);
    EXPECT_TRUE(f.session.convoyEconomies.empty());
  }
}

// A checkpoint whose colony runs a client repair lane of Unit_Warship, and holds 100 ready Unit_Raider tier 3, an empty
// Unit_Guardian entry and a damaged Unit_Robot.
constexpr const char* MilitaryCheckpoint = R"({
  "Resources": {"Amounts": {"Metal": 1500, "Ionex": 40}},
  "Diamond": {"Balance": 120},
  "UnitProduction": {"Lanes": [
    {"LaneId": "repair", "ServerOwned": false, "Kind": 1, "UnitId": "Unit_Warship", "Tier": 1, "Quantity": 2}]},
  "Fleet": {"Inventory": [
    {"UnitId": "Unit_Raider", "Tier": 3, "ReadyCount": 100, "DamagedCount": 0},
    {"UnitId": "Unit_Guardian", "Tier": 1, "ReadyCount": 0, "DamagedCount": 0},
    {"UnitId": "Unit_Robot", "Tier": 1, "ReadyCount": 2, "DamagedCount": 1}], "Slots": []},
  "Quests": {}, "Research": {}
})";

// A production lane already run by the server, so it does not take part in the comparison of
// client lanes.
constexpr const char* ServerLane =
    R"({"LaneId": "srv", "ServerOwned": true, "Kind": 0, "UnitId": "Unit_Warship", "Tier": 2, "Quantity": 4})";

// The usual way for a row to change UnitProduction, which is what sends the reply down the
// military path.
void AddServerLane(Json::Value& w) { At(w, "UnitProduction/Lanes").AsArray().push_back(Parse(ServerLane)); }

// A client-run production lane of Unit_Warship in the checkpoint.
void AddYard(ApplyFixture& f) {
  // Goes into the checkpoint, not the reply, so it has to be used as a prepare step; the reply
  // copied afterwards then has it too, at position 1 behind the repair lane.
  At(*f.connection.WorldCheckpoint, "UnitProduction/Lanes")
      .AsArray()
      .push_back(Parse(
          R"({"LaneId": "yard", "ServerOwned": false, "Kind": 0, "UnitId": "Unit_Warship", "Tier": 2, "Quantity": 5})"));
}

TEST(MilitaryProductionApplyTest, ServerLanesAndDeliveriesApplyWhenNothingElseChanged) {
  // Deliveries are listed as unit id and ready count. The tier is not part of a row and has its
  // own test below.
  struct Case {
    const char* what;
    std::function<void(Json::Value&)> change;
    std::optional<std::string> error;
    std::vector<std::pair<std::string, int32_t>> delivered = {};
    double metal = 1500;
    int64_t velix = 120;
    std::function<void(ApplyFixture&)> prepare = {};
  };
  const std::vector<Case> cases = {
      {"40 Unit_Raider tier 3 delivered with a new server lane",
       [](Json::Value& w) {
         AddServerLane(w);
         // 140 - 100 = 40 units delivered, not the new total.
         At(w, "Fleet/Inventory/0/ReadyCount") = 140;
       },
       std::nullopt,
       {{"Unit_Raider", 40}}},
      {"a new stock entry counts whole",
       [](Json::Value& w) {
         // The checkpoint has no Unit_Warship of tier 2, so the count starts from 0 and all 5 are
         // a delivery.
         At(w, "Fleet/Inventory")
             .AsArray()
             .push_back(Parse(R"({"UnitId":"Unit_Warship","Tier":2,"ReadyCount":5,"DamagedCount":0})"));
       },
       std::nullopt,
       {{"Unit_Warship", 5}}},
      {"units paid with resources and Velix",
       [](Json::Value& w) {
         AddServerLane(w);
         At(w, "Resources/Amounts/Metal") = 1200;
         At(w, "Diamond/Balance") = 100;
       },
       std::nullopt,
       {},
       1200,
       100},
      {"no inventory on either side reads as an empty stock",
       [](Json::Value& w) { Erase(w, "Fleet/Inventory"); },
       std::nullopt,
       {},
       1500,
       120,
       [](ApplyFixture& f) { Erase(*f.connection.WorldCheckpoint, "Fleet/Inventory"); }},
      {"a fallen ready count", [](Json::Value& w) { At(w, "Fleet/Inventory/0/ReadyCount") = 99; },
       Apply::InventoryText},
      {"a changed damaged count", [](Json::Value& w) { At(w, "Fleet/Inventory/2/DamagedCount") = 0; },
       Apply::InventoryText},
      {"an empty entry gone",
       [](Json::Value& w) {
         AddServerLane(w);
         // Position 1 is the Unit_Guardian entry with nothing ready or damaged, which the reply
         // may drop.
         At(w, "Fleet/Inventory").AsArray().erase(At(w, "Fleet/Inventory").AsArray().begin() + 1);
       },
       std::nullopt},
      {"a damaged entry gone",
       [](Json::Value& w) {
         AddServerLane(w);
         // The last entry is Unit_Robot with 2 ready and 1 damaged. Losing it is found by the pass
         // over the checkpoint's stock, as the reply has no entry left to compare.
         At(w, "Fleet/Inventory").AsArray().pop_back();
       },
       Apply::InventoryText},
      {"a stock entry that does not read", [](Json::Value& w) { At(w, "Fleet/Inventory/0/ReadyCount") = "many"; },
       Apply::InventoryText},
      {"a client repair lane changed", [](Json::Value& w) { At(w, "UnitProduction/Lanes/0/Quantity") = 3; },
       Apply::LocalLaneText},
      {"a client military production lane turned server-owned",
       [](Json::Value& w) { At(w, "UnitProduction/Lanes/1/ServerOwned") = true; },
       std::nullopt,
       {},
       1500,
       120,
       AddYard},
      {"a client military production lane the server ended",
       [](Json::Value& w) { At(w, "UnitProduction/Lanes").AsArray().pop_back(); },
       std::nullopt,
       {},
       1500,
       120,
       AddYard},
      {"a lane that does not read", [](Json::Value& w) { At(w, "UnitProduction/Lanes/0/Tier") = "two"; },
       Apply::LocalLaneText},
      {"the fleet layout changed",
       [](Json::Value& w) {
         AddServerLane(w);
         // Fleet is a permitted section here, so this passes the section check and is stopped by
         // the comparison of the layout.
         At(w, "Fleet/Slots") = Parse("[{}]");
       },
       Apply::FleetLayoutText},
      {"research changed with the production",
       [](Json::Value& w) {
         AddServerLane(w);
         At(w, "Research/ActiveResearchId") = "R9";
       },
       Apply::MilitaryOtherText},
      {"a convoy changed with the production: the production apply decides",
       [](Json::Value& w) {
         AddServerLane(w);
         // This checkpoint has no Convoy, so even an empty list makes the section exist on one
         // side alone. The military text shows that unit production is tested before the convoy.
         At(w, "Convoy/Orders") = Json::Array();
       },
       Apply::MilitaryOtherText},
      {"a resource that grew",
       [](Json::Value& w) {
         AddServerLane(w);
         // 40 - 41 = -1, which fails while the resource costs are read and gives the resource
         // text.
         At(w, "Resources/Amounts/Ionex") = 41;
       },
       Apply::PaymentResourceText},
      {"a balance that grew",
       [](Json::Value& w) {
         AddServerLane(w);
         // 120 - 121 = -1 is a valid difference, so it gets past the resource check and is refused
         // as a payment.
         At(w, "Diamond/Balance") = 121;
       },
       Apply::PaymentText},
      {"a payment the colony cannot make",
       [](Json::Value& w) {
         AddServerLane(w);
         // The cost is 120 Velix while prepare leaves the colony 50, so it cannot be afforded and
         // the 50 stay.
         At(w, "Diamond/Balance") = 0;
       },
       Apply::PaymentText,
       {},
       1500,
       50,
       [](ApplyFixture& f) { f.session.velix = 50; }},
      {"spending that fails after the check",
       [](Json::Value& w) {
         AddServerLane(w);
         // The colony can afford the 500 Metal, so the refusal comes from the spending and not
         // from the check before it.
         At(w, "Resources/Amounts/Metal") = 1000;
       },
       Apply::PaymentText,
       {},
       1500,
       120,
       [](ApplyFixture& f) { f.session.spendFails = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ApplyFixture f(MilitaryCheckpoint);
    if (c.prepare) c.prepare(f);
    // Copied after prepare, so the reply starts out equal to what the applier will compare it
    // with.
    const Json::Value checkpoint = *f.connection.WorldCheckpoint;
    Json::Value after = checkpoint;
    c.change(after);
    // The server's unit production changed, which is what leads here.
    if (*after.Find("UnitProduction") == *checkpoint.Find("UnitProduction")) AddServerLane(after);
    EXPECT_EQ(f.Apply(after), !c.error);
    EXPECT_EQ(f.error, c.error);
    EXPECT_EQ(f.session.stock.at("Metal"), c.metal);
    EXPECT_EQ(f.session.velix, c.velix);
    if (c.error) {
      // No lanes may have reached the session, since spending comes before they are handed over.
      EXPECT_TRUE(f.session.militaryLanes.empty());
      EXPECT_EQ(*f.connection.WorldCheckpoint, checkpoint);
      EXPECT_EQ(f.connection.AppliedWorldRevision, 7);
      EXPECT_EQ(f.saves, 0);
      continue;
    }
    // Every lane of the server goes to the service, server-owned or not, with the deliveries.
    ASSERT_EQ(f.session.militaryLanes.size(), 1u);
    std::vector<Core::ProductionLaneSaveData> lanes;
    // Read into the same record type as the applier uses, so both sides are compared after the
    // same conversion.
    ASSERT_TRUE(Json::FromJson(*At(after, "UnitProduction").AsObject().Find("Lanes"), lanes));
    EXPECT_EQ(Json::ToJson(f.session.militaryLanes[0], Json::Profile::Server),
              Json::ToJson(lanes, Json::Profile::Server));
    std::vector<std::pair<std::string, int32_t>> delivered;
    for (const Core::UnitInventoryEntry& entry : f.session.militaryDeliveries[0]) {
      delivered.emplace_back(entry.UnitId.value_or(""), entry.ReadyCount);
      // Damaged counts may not change on this path, so a delivery brings ready units alone.
      EXPECT_EQ(entry.DamagedCount, 0);
    }
    EXPECT_EQ(delivered, c.delivered);
    EXPECT_EQ(*f.connection.WorldCheckpoint, after);
    EXPECT_EQ(f.connection.AppliedWorldRevision, 8);
    EXPECT_EQ(f.saves, 1);
  }
}

TEST(MilitaryProductionApplyTest, ADeliveryKeepsItsTier) {
  ApplyFixture f(MilitaryCheckpoint);
  Json::Value after = *f.connection.WorldCheckpoint;
  AddServerLane(after);
  At(after, "Fleet/Inventory/0/ReadyCount") = 140;
  ASSERT_TRUE(f.Apply(after));
  ASSERT_EQ(f.session.militaryDeliveries.at(0).size(), 1u);
  // The expected tier is that of the Unit_Raider entry whose count rose; losing it would put the
  // units into another stock.
  EXPECT_EQ(f.session.militaryDeliveries[0][0].Tier, 3);
}

TEST(CaptainDevelopmentApplyTest, OnlyAServerOwnedEconomyInStepWithTheReplyIsMerged) {
  // The merge count tells whether a refusal came before the callback (0) or from it and later (1).
  struct Case {
    const char* what;
    std::function<void(ApplyFixture&)> prepare;
    std::optional<std::string> error;
    int merges;
    bool result;
  };
  // The fixture's reply at 8 against 7 is the newer one, so a row without changes goes through the
  // merge. A merge that refuses leaves no text in this fake, and the applier adds none of its own.
  const std::vector<Case> cases = {
      {"a reply at the applied revision saves without a merge", [](ApplyFixture& f) { f.view.WorldRevision = 7; },
       std::nullopt, 0, true},
      {"a newer reply goes through the merge", [](ApplyFixture&) {}, std::nullopt, 1, true},
      {"a merge that refuses", [](ApplyFixture& f) { f.mergeApplies = false; }, std::nullopt, 1, false},
      {"a server without the colony economy", [](ApplyFixture& f) { f.view.ColonyEconomyProtocol = 0; },
       Apply::CaptainSyncText, 0, false},
      {"a checkpoint out of step", [](ApplyFixture& f) { f.connection.WorldCheckpointRevision = 6; },
       Apply::CaptainSyncText, 0, false},
      {"an older reply", [](ApplyFixture& f) { f.view.WorldRevision = 6; }, Apply::CaptainStaleText, 0, false},
      {"another player's reply", [](ApplyFixture& f) { f.view.PlayerId = "p2"; }, Apply::CaptainNotVerifiedText, 0,
       false},
      {"a reply without a world", [](ApplyFixture& f) { f.view.WorldJson.reset(); }, Apply::CaptainNotVerifiedText, 0,
       false},
      {"a reply of revision 0", [](ApplyFixture& f) { f.view.WorldRevision = 0; }, Apply::CaptainNotVerifiedText, 0,
       false},
      {"a session not ready", [](ApplyFixture& f) { f.session.ready = false; }, Apply::CaptainNotVerifiedText, 0,
       false},
      {"saving blocked", [](ApplyFixture& f) { f.session.saveBlocked = true; }, "Kayıt engellendi.", 0, false},
      {"saving blocked by the save itself",
       [](ApplyFixture& f) {
         // Takes the place of the fixture's counting save, so the count stays 0 as the loop
         // expects for a failed row. The merge has already run once by then.
         f.session.onSave = [&f] {
           f.session.saveBlocked = true;
           return IRemoteClientSession::SaveResult::Blocked;
         };
       },
       "Kayıt engellendi.", 1, false},
      {"an error already set", [](ApplyFixture& f) { f.error = "earlier"; }, "earlier", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ApplyFixture f;
    f.view.ColonyEconomyProtocol = 1;
    // The captain path needs a world to be present but does not parse it, so an empty object will
    // do.
    f.view.WorldJson = "{}";
    c.prepare(f);
    AllianceWorldClient client = f.Client();
    EXPECT_EQ(Apply::TryApplyCaptainDevelopment(client), c.result);
    EXPECT_EQ(f.error, c.error);
    EXPECT_EQ(f.merges, c.merges);
    // A successful row saves exactly once, whether or not it needed a merge.
    EXPECT_EQ(f.saves, c.result ? 1 : 0);
  }
  ApplyFixture unconfigured;
  unconfigured.view.ColonyEconomyProtocol = 1;
  unconfigured.view.WorldJson = "{}";
  AllianceWorldClient client = unconfigured.Client();
  // Client() sets this flag to true, so it cannot be changed from a row's prepare step and gets a
  // case outside the table.
  client.Configured = false;
  EXPECT_FALSE(Apply::TryApplyCaptainDevelopment(client));
  EXPECT_EQ(unconfigured.error, Apply::CaptainNotVerifiedText);
}

}  // namespace
}  // namespace QuarnHalvane::Server
