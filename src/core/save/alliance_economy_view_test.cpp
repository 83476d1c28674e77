/*
 * Checks how AllianceEconomyView moves between JSON text and its typed record, alone and nested in
 * the cached view of an ArenaConnection. Each test parses literal JSON, reads it into a
 * default-built record and compares members or the text written back. FullView feeds the first and
 * last tests, so a change to it has to keep the values both of them expect. The middle test uses
 * small fragments to fix what becomes of bad members.
 */
#include "core/save/alliance_economy_view.h"

#include <gtest/gtest.h>

#include <string>

#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

namespace Json = Engine::Json;

// A view with every kind of member the server sends.
const char* FullView = R"({
  "Closure": {"Id": "c1", "Proposer": "p1", "Approver": "p2", "ProposedAt": 10, "ApprovedAt": 20,
              "CancelledAt": 0, "ClosedAt": 0, "RetiredResources": {"Metal": 5}},
  "ClosureBlockers": ["Açık yardım isteği var."],
  "Fund": {"Treasury": {"Free": {"Metal": 100}, "Access": [{"At": 5, "Open": true}], "Donations": [], "Budgets": []},
           "Assigned": {"Ionex": 7}, "ReferenceReady": true, "PersonalCap": {"Metal": 40},
           "Support": [{"Id": "B:Unit_Raider:2", "Alliance": "A1", "War": "W1", "Unit": "Unit_Raider", "Tier": 2,
                        "ExpiresAt": 99, "Remaining": {"Metal": 3}, "Awarded": {"Metal": 4}}],
           "Losses": [], "NextWar": 1000, "LockAt": 900, "Rank": 2},
  "FrontierModifiers": [{"SourceId": "alliance:frontier:77", "Multiplier": 1.1, "EndTimestamp": 77,
                         "StartTimestamp": 0, "Target": "ResearchSpeed", "Operation": "Additive"}],
  "Protocol": 2, "ConnectedSignals": 6, "MemberSince": 1700000000, "Now": 1800000000, "Tokens": 12,
  "ResearchEndsAt": 1800003600, "Selected": "metal", "Charges": 3, "NextChargeAt": 1800001800,
  "HelpTokens": 40, "Alliance": "A1", "Levels": {"metal": 3, "storage": 9}, "Points": {"metal": 1500},
  "Help": [{"Id": "h1", "Owner": "p2", "Job": "building:x", "Label": "Metal madeni", "StartedAt": 1,
            "EndsAt": 2, "Reduction": 60, "Limit": 10, "Helpers": ["p1", "p3"], "Closed": false}],
  "Power": [{"Id": "A1", "Name": "Öncüler", "Value": 900, "Rank": 1}], "War": [], "Contribution": [],
  "Prizes": [{"Id": "w1", "Alliance": "A1", "Week": 20829, "Tokens": 2000, "Rank": 1, "Speedups": 12,
              "Claimed": false}],
  "OwnJobs": [{"Id": "building:x", "Label": "Metal madeni", "CompletesAt": 5, "Paused": false}]
})";

TEST(AllianceEconomyViewTest, AFullViewReadWrittenAndReadAgainIsTheSame) {
  AllianceEconomyView view;
  Json::ReadContext context;
  ASSERT_TRUE(Json::FromJson(Json::Parse(FullView).Value, view, context));
  EXPECT_FALSE(context.HasIssues());
  ASSERT_TRUE(view.Closure);
  EXPECT_EQ(view.Closure->ApprovedAt, 20);
  EXPECT_EQ(view.Fund.Rank, 2);
  EXPECT_EQ(view.Fund.Support.front().Tier, 2);
  EXPECT_EQ(*view.Levels.Find("storage"), 9);
  EXPECT_EQ(view.Help.front().Helpers.size(), 2u);
  EXPECT_EQ(view.FrontierModifiers.front().Target, ModifierTarget::ResearchSpeed);
  EXPECT_EQ(view.Prizes.front().Week, 20829);

  // The first written text may differ from FullView in layout, so it is compared with the text of
  // a second read and write instead. A non-default member that a profile writes but cannot read
  // back would make the two differ.
  for (const Json::Profile profile : {Json::Profile::Save, Json::Profile::Server}) {
    const std::string written = Json::ToJsonText(view, profile);
    AllianceEconomyView again;
    ASSERT_TRUE(Json::FromJson(Json::Parse(written).Value, again));
    EXPECT_EQ(Json::ToJsonText(again, profile), written);
  }
}

TEST(AllianceEconomyViewTest, AWronglyTypedMemberKeepsItsDefaultWithAnIssueAndAnAbsurdOneItsNearestBound) {
  Engine::Log::SetEchoToStderr(false);
  // The expected state after one read. A metalLevel of -1 means that Levels holds no "metal"
  // entry, which is not the same as an entry of 0.
  struct Case {
    const char* json;
    int32_t charges;
    int64_t tokens;
    int32_t metalLevel;
    bool typeIssue;
  };
  // A wrong type costs only the member concerned: "many" leaves Charges at 0 while Tokens still
  // becomes 5, and "three" drops the metal entry while Charges still becomes 2. A number out of
  // range moves to the nearest bound instead: -4 and -2 become 0, and level 2000000 becomes 1000.
  const Case cases[] = {
      {R"({"Charges": "many", "Tokens": 5})", 0, 5, -1, true},
      {R"({"Charges": -4, "Tokens": -9})", 0, 0, -1, false},  // held to the range, a repair
      {R"({"Levels": {"metal": -2}})", 0, 0, 0, false},
      {R"({"Levels": {"metal": 2000000}})", 0, 0, 1000, false},
      {R"({"Levels": {"metal": "three"}, "Charges": 2})", 2, 0, -1, true},
  };
  for (const Case& c : cases) {
    AllianceEconomyView view;
    Json::ReadContext context;
    ASSERT_TRUE(Json::FromJson(Json::Parse(c.json).Value, view, context)) << c.json;
    EXPECT_EQ(view.Charges, c.charges) << c.json;
    EXPECT_EQ(view.Tokens, c.tokens) << c.json;
    const int32_t* metal = view.Levels.Find("metal");
    EXPECT_EQ(metal ? *metal : -1, c.metalLevel) << c.json;
    // Only rows marked true are checked here; false makes no claim about the context.
    if (c.typeIssue) {
      EXPECT_TRUE(context.HasIssues()) << c.json;
    }
  }
}

TEST(AllianceEconomyViewTest, ACachedViewKeepsItsAllianceEconomyOverASaveAndAnOlderRawTreeReadsAlike) {
  // An older save held the server's tree as it came; it reads into the record.
  const std::string saved = std::string(R"({"Url":"https://game.example","PlayerId":"p1","CachedView":{)") +
                            R"("PlayerId":"p1","AllianceEconomy":)" + FullView + "}}";
  ArenaConnection connection;
  ASSERT_TRUE(Json::FromJson(Json::Parse(saved).Value, connection));
  // The && stops at an empty CachedView, so the second optional is looked at only when the first
  // holds a view; the lines below dereference both.
  ASSERT_TRUE(connection.CachedView && connection.CachedView->AllianceEconomy);
  EXPECT_EQ(connection.CachedView->AllianceEconomy->ConnectedSignals, 6);

  const std::string written = Json::ToJsonText(connection, Json::Profile::Save);
  ArenaConnection reloaded;
  ASSERT_TRUE(Json::FromJson(Json::Parse(written).Value, reloaded));
  ASSERT_TRUE(reloaded.CachedView && reloaded.CachedView->AllianceEconomy);
  // Both sides are written in the Server profile although the connection went through the Save
  // profile, so the check covers what the server's form still carries after a save and reload.
  EXPECT_EQ(Json::ToJsonText(*reloaded.CachedView->AllianceEconomy, Json::Profile::Server),
            Json::ToJsonText(*connection.CachedView->AllianceEconomy, Json::Profile::Server));
}

}  // namespace
}  // namespace QuarnHalvane::Core
